/*
 * Converts coordinates and UTC offsets between text and numbers, and coordinates also to and from
 * a packed record. A coordinate is held as signed degrees with a text and a kind, an offset as
 * signed minutes with a text. Constructing or assigning from one side runs a conversion that fills
 * the other, and the methods that return text format it anew from the number, replacing the stored
 * text. Text is read either against a mask, position by position, or free-form as successive
 * numbers. Failure is not thrown: the object falls back to zero and empty text, and a coordinate
 * also takes the error kind.
 */
#include "Sheetbase/LongLat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "Sheetbase/TemplateText.h"

using sheetbase::ExpandTemplate;
using sheetbase::FieldSpec;
using sheetbase::FormatFixed;
using sheetbase::FormatWhole;

// Used when a conversion to text gets an empty format: hemisphere, whole degrees, then minutes
// with their fraction.
const wxString kDefaultLongLatFormat = "%H%D %m";
const wxString kDefaultUTCOffsetFormat = "%d%02H:%02m";

namespace {

// Absorbs floating-point rounding when splitting a coordinate into its parts.
constexpr double kEpsilon = 1e-8;

// The degree sign is spelled as its two UTF-8 bytes. The character after \xB0 must not be a hex
// digit, because the escape would absorb it; here % and M end it.
const wxString kLatitudeFormat = wxString::FromUTF8("%02D\xC2\xB0%02M'%02S\"%H");
const wxString kLongitudeFormat = wxString::FromUTF8("%03D\xC2\xB0%02M'%02S\"%H");
// Masks for reading, not formats: the letter at a position says what the text holds at that same
// position, so both must line up character for character.
const wxString kLatitudeMask = wxString::FromUTF8("DD\xC2\xB0MM'SS\"H");
const wxString kLongitudeMask = wxString::FromUTF8("DDD\xC2\xB0MM'SS\"H");

// Accepts the ASCII digits alone, which keeps the subtraction in DigitOf within 0 to 9.
bool IsDigit(wxUniChar c) {
    return c >= '0' && c <= '9';
}
int DigitOf(wxUniChar c) {
    return static_cast<int>(c.GetValue() - '0');
}
bool IsNumberChar(wxUniChar c) {
    return IsDigit(c) || c == '.';
}

// The run of digits and points starting at the next such character, from pos on; pos moves past it.
// Returns the run's characters up to a second point, or nothing when no run remains.
std::string NextNumberRun(const wxString& text, size_t& pos) {
    const size_t n = text.length();
    while (pos < n && !IsNumberChar(text[pos]))
        ++pos;
    std::string run;
    bool point = false;
    bool ended = false;
    // The loop runs on after a second point so that pos passes the whole run: "1.2.3" returns
    // "1.2" and the next call starts behind the 3. A minus sign is not part of a run, so callers
    // work out the sign themselves.
    for (; pos < n && IsNumberChar(text[pos]); ++pos) {
        if (text[pos] == '.') {
            if (point)
                ended = true;
            point = true;
        }
        if (!ended)
            run += static_cast<char>(text[pos].GetValue());
    }
    return run;
}

double ParseFloat(const wxString& text, size_t& pos) {
    const std::string run = NextNumberRun(text, pos);
    double v = 0.0;
    const auto r = std::from_chars(run.data(), run.data() + run.size(), v);
    // Infinity makes the range check in ConvertStringToDouble fail, where a 0 would pass as a
    // valid part.
    if (r.ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    // A missing number gives an empty run, which counts as 0, so "45 30" has zero seconds.
    return r.ec == std::errc() ? v : 0.0;
}

// A decimal integer (stopping at a point), kept to its low 16 bits.
uint16_t ParseWORD(const wxString& text, size_t& pos) {
    const std::string run = NextNumberRun(text, pos);
    uint32_t v = 0;
    for (char c : run) {
        if (c == '.')
            break;
        // Masking at each digit keeps the value at 65535 or less, so the next step is at most
        // 655359 and cannot overflow.
        v = (v * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFF;
    }
    return static_cast<uint16_t>(v);
}

double Truncate(double v) {
    return std::trunc(v);
}

} // namespace

// ---- CLongLatString

CLongLatString::CLongLatString() {
    Clear();
}

CLongLatString::CLongLatString(eLongLat kind) {
    Clear();
    // Clear resets the kind, so the argument has to be stored after it.
    m_kind = kind;
}

CLongLatString::CLongLatString(const wxString& text, eLongLat kind) : m_kind(kind), m_text(text) {
    ConvertStringToDouble(wxString());
}

CLongLatString::CLongLatString(const wxString& text, const wxString& format, eLongLat kind) {
    Set(text, format, kind);
}

CLongLatString::CLongLatString(const wxString& first, const wxString& second, const wxString& third,
                               const wxString& fourth) {
    // The first two parts are joined without a space, the others with one: "N", "45", "30" and
    // "15" become "N45 30 15", read free-form as 45 + 30/60 + 15/3600, about 45.50417.
    m_text = first + second;
    if (!third.empty())
        m_text += " " + third;
    if (!fourth.empty())
        m_text += " " + fourth;
    ConvertStringToDouble(wxString());
}

CLongLatString::CLongLatString(double value, eLongLat kind, const wxString& format) {
    Set(value, format, kind);
}

// The two low bytes hold either minutes and seconds or a 16-bit count of thousandths of a minute.
// A high byte of 60 or more cannot be minutes, so it marks a count: 117 and 48 give 117 * 256 + 48
// = 30000, which is 30 minutes or half a degree. Counts below 15360 look like minutes and seconds
// here; GetDecimalDegree has a flag for them.
CLongLatString::CLongLatString(const LATLNG* packed) {
    const double sign = ParseHemisphere(static_cast<unsigned char>(packed->hemisphere));
    if (packed->minutesOrHigh < 60) {
        m_value =
            sign * (packed->degrees + packed->minutesOrHigh / 60.0 + packed->secondsOrLow / 60.0 / 60.0);
    } else {
        const int count = (packed->minutesOrHigh << 8) | packed->secondsOrLow;
        m_value = sign * (packed->degrees + (count / 1000.0) / 60.0);
    }
    ConvertDoubleToString(wxString());
}

// Takes the same two layouts as the packed form, but from plain integers. The hemisphere letter
// sets the kind as well as the sign.
CLongLatString::CLongLatString(wchar_t hemisphere, int degrees, int minutes, int seconds,
                               const wxString& format) {
    const double sign = ParseHemisphere(wxUniChar(static_cast<wxUint32>(hemisphere)));
    if (minutes < 60) {
        m_value = sign * (degrees + minutes / 60.0 + seconds / 60.0 / 60.0);
    } else {
        // Widened before the multiplication, so that large minutes do not overflow an int.
        const long long count = static_cast<long long>(minutes) * 256 + seconds;
        m_value = sign * (degrees + (static_cast<double>(count) / 1000.0) / 60.0);
    }
    ConvertDoubleToString(format);
}

// The kind stays as it was, and it decides which hemisphere letter the new text gets.
CLongLatString& CLongLatString::operator=(double value) {
    m_value = value;
    ConvertDoubleToString(wxString());
    return *this;
}

CLongLatString& CLongLatString::operator=(const wxString& text) {
    m_text = text;
    ConvertStringToDouble(wxString());
    return *this;
}

// The kind is stored before the conversion because the conversion may replace it, by a hemisphere
// letter in the text or by the error kind.
void CLongLatString::Set(const wxString& text, const wxString& format, eLongLat kind) {
    m_kind = kind;
    m_text = text;
    ConvertStringToDouble(format);
}

void CLongLatString::Set(double value, const wxString& format, eLongLat kind) {
    m_value = value;
    // Has to precede the conversion: %H picks N/S or E/W by the kind.
    m_kind = kind;
    ConvertDoubleToString(format);
}

wxString CLongLatString::Format(const wxString& format) {
    ConvertDoubleToString(format);
    return m_text;
}

// Zero stands for no position and gives an empty string; an out-of-range value ends the same way,
// as the conversion resets it to zero. The letter follows the stored kind, so the object has to
// hold a latitude to show N or S.
wxString CLongLatString::GetLatitudeString() {
    ConvertDoubleToString(kLatitudeFormat);
    return m_value == 0.0 ? wxString() : m_text;
}

wxString CLongLatString::GetLongitudeString() {
    ConvertDoubleToString(kLongitudeFormat);
    return m_value == 0.0 ? wxString() : m_text;
}

// Overwrites the object with the parsed text. Text that fails the range check gives 0, the same as
// a true zero.
float CLongLatString::GetLatitudeValue(const wxString& text) {
    Set(text, kLatitudeMask, eLongLatLatitude);
    return static_cast<float>(m_value);
}

float CLongLatString::GetLongitudeValue(const wxString& text) {
    Set(text, kLongitudeMask, eLongLatLongitude);
    return static_cast<float>(m_value);
}

int CLongLatString::GetLatitudeValueINT(const wxString& text) {
    Set(text, kLatitudeMask, eLongLatLatitude);
    // Units of a ten-millionth of a degree, cut toward zero: 45 degrees 30 minutes 15 seconds give
    // 455041666. Even 180 degrees, 1800000000, fits a 32-bit int.
    return static_cast<int>(Truncate(m_value * 10'000'000.0));
}

int CLongLatString::GetLongitudeValueINT(const wxString& text) {
    Set(text, kLongitudeMask, eLongLatLongitude);
    return static_cast<int>(Truncate(m_value * 10'000'000.0));
}

int CLongLatString::GetIntegerDegree() const {
    // The small addition lets a value that rounding left just under a whole number, such as
    // 45.9999999999, read as 46. GetDecimalMinute adds the same amount, so its minutes then start
    // near 0 and agree with these degrees.
    return static_cast<int>(Truncate(std::fabs(m_value) + kEpsilon));
}

double CLongLatString::GetDecimalMinute() const {
    const double w = std::fabs(m_value) + kEpsilon;
    return (w - Truncate(w)) * 60.0;
}

int CLongLatString::GetIntegerMinute() const {
    return static_cast<int>(Truncate(GetDecimalMinute()));
}

double CLongLatString::GetDecimalSecond() const {
    // Works on the total in minutes: 45.504166667 degrees are 2730.25 minutes, and the remaining
    // 0.25 gives 15 seconds.
    const double w = std::fabs(m_value) * 60.0 + kEpsilon;
    return 60.0 * (w - Truncate(w));
}

// Rounded on its own, without a carry into the minutes: 59.5 seconds or more show as 60.
int CLongLatString::GetIntegerSecond() const {
    return static_cast<int>(Truncate(GetDecimalSecond() + 0.5));
}

// Zero counts as north or east. A kind other than latitude, including none and error, gives E or
// W.
wchar_t CLongLatString::GetHemisphere() const {
    if (m_kind == eLongLatLatitude)
        return m_value >= 0 ? L'N' : L'S';
    return m_value >= 0 ? L'E' : L'W';
}

void CLongLatString::Clear() {
    m_kind = eLongLatNone;
    m_text.clear();
    m_value = 0.0;
}

float CLongLatString::GetDecimalDegree(const LATLNG* packed, bool thousandths) {
    const char h = packed->hemisphere;
    const double sign = (h == 'S' || h == 's' || h == 'W' || h == 'w') ? -1.0 : 1.0;
    // Without the flag the high byte decides, as in the constructor from a packed record; with it
    // the bytes are read as a count even when the high byte is below 60.
    if (!thousandths && packed->minutesOrHigh < 60)
        return static_cast<float>(
            sign * (packed->degrees + packed->minutesOrHigh / 60.0 + packed->secondsOrLow / 60.0 / 60.0));
    const int count = (packed->minutesOrHigh << 8) | packed->secondsOrLow;
    return static_cast<float>(sign * (packed->degrees + (count / 1000.0) / 60.0 + 3e-15));
}

// Nothing in the record tells which layout was written, so a reader has to give GetDecimalDegree
// the same flag. A kind that is neither latitude nor longitude blanks the whole record.
void CLongLatString::SetLatLng(double value, LATLNG* packed, eLongLat kind, bool thousandths) {
    if (kind != eLongLatLongitude && kind != eLongLatLatitude) {
        *packed = LATLNG{};
        return;
    }
    const bool negative = value < 0;
    if (negative)
        value = -value;
    if (kind == eLongLatLatitude)
        packed->hemisphere = negative ? 'S' : 'N';
    else
        packed->hemisphere = negative ? 'W' : 'E';
    packed->degrees = static_cast<uint8_t>(static_cast<int>(Truncate(value)));
    const double w = value + kEpsilon;
    const double fraction = w - Truncate(w);
    if (thousandths) {
        // The fraction is below 1, so the count stays below 60000 and fits 16 bits. For
        // 45.504166667 it is 30250, stored as 118 and 42; the other layout stores 30 and 15.
        const auto count = static_cast<uint16_t>(static_cast<int>(Truncate(fraction * 60.0 * 1000.0)));
        packed->minutesOrHigh = static_cast<uint8_t>(count >> 8);
        packed->secondsOrLow = static_cast<uint8_t>(count);
    } else {
        const double s = value * 60.0 + kEpsilon;
        packed->minutesOrHigh = static_cast<uint8_t>(static_cast<int>(Truncate(fraction * 60.0)));
        packed->secondsOrLow = static_cast<uint8_t>(static_cast<int>(Truncate((s - Truncate(s)) * 60.0)));
    }
}

// Also sets the kind, so a letter in the text overrides the kind the caller gave. Capitals alone
// are recognised; other characters leave the kind alone and count as positive.
double CLongLatString::ParseHemisphere(wxUniChar c) {
    switch (c.GetValue()) {
    case 'N':
        m_kind = eLongLatLatitude;
        return 1.0;
    case 'S':
        m_kind = eLongLatLatitude;
        return -1.0;
    case 'E':
        m_kind = eLongLatLongitude;
        return 1.0;
    case 'W':
        m_kind = eLongLatLongitude;
        return -1.0;
    default:
        return 1.0;
    }
}

void CLongLatString::Fail() {
    m_kind = eLongLatError;
    m_text.clear();
    m_value = 0.0;
}

// True when the value is outside; the object then takes the failed state.
bool CLongLatString::CheckRange(double value, double lowest, double highest) {
    // Asking whether the value is inside, rather than outside, makes a NaN fail too, since its
    // comparisons are false.
    if (value >= lowest && value <= highest)
        return false;
    Fail();
    return true;
}

// With a format the text is read position by position; without one, the first three numbers are
// taken as degrees, minutes and seconds whatever stands between them.
void CLongLatString::ConvertStringToDouble(const wxString& format) {
    if (m_text.empty()) {
        m_value = 0.0;
        m_kind = eLongLatError;
        return;
    }
    double sign = 1.0;
    double degrees = 0, minutes = 0, seconds = 0;
    if (!format.empty()) {
        int exponents[3] = {0, 0, 0};
        double* numbers[3] = {&degrees, &minutes, &seconds};
        // The shorter of the two sets the end, so surplus text or an unfilled tail of the mask is
        // ignored.
        const size_t n = std::min(m_text.length(), format.length());
        for (size_t i = 0; i < n; ++i) {
            const wxUniChar f = format[i];
            const wxUniChar c = m_text[i];
            if (f == 'H' || f == 'h') {
                sign = ParseHemisphere(c);
                continue;
            }
            const wxString upper = "DMS";
            const wxString lower = "dms";
            int which = upper.Find(f);
            const bool fraction = which == wxNOT_FOUND;
            if (fraction)
                which = lower.Find(f);
            // A non-digit in a digit position is passed over without shifting the number: both "
            // 5" and "5 " read as 5 against DD.
            if (which == wxNOT_FOUND || !IsDigit(c))
                continue;
            if (fraction) {
                // Small letters collect digits after the point: 2 and then 5 against "dd" add 0.2
                // and 0.05. In a mask the capitals of a part must come before its small letters,
                // since each whole digit multiplies the sum so far by ten.
                --exponents[which];
                *numbers[which] += DigitOf(c) * std::pow(10.0, exponents[which]);
            } else {
                *numbers[which] = *numbers[which] * 10 + DigitOf(c);
            }
        }
    } else {
        // A capital hemisphere letter anywhere in the text settles the sign; a leading minus is
        // looked at only when there is none.
        const size_t letter = m_text.find_first_of("NSEW");
        if (letter != wxString::npos) {
            sign = ParseHemisphere(m_text[letter]);
        } else {
            const size_t first = m_text.find_first_not_of(" \t");
            sign = (first != wxString::npos && m_text[first] == '-') ? -1.0 : 1.0;
        }
        // The position is shared by the three calls, each continuing where the one before stopped,
        // so their order gives the numbers their meaning.
        size_t pos = 0;
        degrees = ParseFloat(m_text, pos);
        minutes = ParseFloat(m_text, pos);
        seconds = ParseFloat(m_text, pos);
    }
    // Computed before the checks because a failed check sets the value to zero, which a later
    // assignment would undo. The chain stops at the first part that fails.
    m_value = (degrees + minutes / 60 + seconds / 60 / 60) * sign;
    if (!CheckRange(degrees, 0, 180) && !CheckRange(minutes, 0, 60))
        CheckRange(seconds, 0, 60);
}

void CLongLatString::ConvertDoubleToString(const wxString& format) {
    // A value out of range leaves the object failed with empty text, which the callers then
    // return.
    if (CheckRange(m_value, -180, 180))
        return;
    m_text = ExpandTemplate(format.empty() ? kDefaultLongLatFormat : format, "HDMSChdmsc%",
                            [this](wxUniChar letter, const wxString&,
                                   const std::optional<FieldSpec>& spec) -> std::optional<wxString> {
                                switch (letter.GetValue()) {
                                case 'H':
                                case 'h':
                                    return wxString(wxUniChar(static_cast<wxUint32>(GetHemisphere())));
                                case '%':
                                    return wxString("%");
                                default:
                                    break;
                                }
                                // The letters below format a number and need the parsed width and
                                // precision; the hemisphere and the percent sign do not.
                                if (!spec)
                                    return std::nullopt;
                                std::string out;
                                switch (letter.GetValue()) {
                                case 'D':
                                    out = FormatWhole(GetIntegerDegree(), *spec);
                                    break;
                                case 'M':
                                    out = FormatWhole(GetIntegerMinute(), *spec);
                                    break;
                                case 'S':
                                    out = FormatWhole(GetIntegerSecond(), *spec);
                                    break;
                                case 'C':
                                    // C and c keep the sign of the value, while D and d give its
                                    // size alone and rely on H for the direction.
                                    out = FormatWhole(static_cast<long long>(Truncate(m_value)), *spec);
                                    break;
                                case 'd':
                                    out = FormatFixed(std::fabs(m_value), *spec);
                                    break;
                                case 'm':
                                    out = FormatFixed(GetDecimalMinute(), *spec);
                                    break;
                                case 's':
                                    out = FormatFixed(GetDecimalSecond(), *spec);
                                    break;
                                default: // 'c'
                                    out = FormatFixed(m_value, *spec);
                                    break;
                                }
                                return wxString::FromAscii(out.c_str());
                            });
}

// ---- CUTCOffset

CUTCOffset::CUTCOffset() {
    Clear();
}

CUTCOffset::CUTCOffset(const wxString& text) : m_text(text) {
    ConvertStringToINT();
}

CUTCOffset::CUTCOffset(int minutes) : m_offset(minutes) {
    ConvertINTToString(wxString());
}

// Hours and minutes are taken from the size of the offset, so -330 gives 5 and 30, not negative
// parts.
int CUTCOffset::GetHour() const {
    return std::abs(m_offset) / 60;
}

int CUTCOffset::GetMinute() const {
    return std::abs(m_offset) % 60;
}

// Changes the number but not the stored text, which is rebuilt at the next GetUTCOffsetString or
// Format. A direction other than '-' counts as positive.
void CUTCOffset::SetUTCOffset(wchar_t direction, int hours, int minutes) {
    m_offset = hours * 60 + minutes;
    if (direction == L'-')
        m_offset = -m_offset;
}

wxString CUTCOffset::GetUTCOffsetString() {
    ConvertINTToString(wxString());
    return m_text;
}

void CUTCOffset::SetUTCOffsetString(const wxString& text) {
    m_text = text;
    ConvertStringToINT();
}

wxString CUTCOffset::Format(const wxString& format) {
    ConvertINTToString(format);
    return m_text;
}

void CUTCOffset::Clear() {
    m_offset = 0;
    m_text.clear();
}

// Every caller parses free-form: the sign from the first '+' or '-', then hours and minutes.
void CUTCOffset::ConvertStringToINT() {
    if (m_text.empty()) {
        m_offset = 0;
        return;
    }
    // The sign may stand after other text: "UTC-05:30" gives -1, then 5 and 30, and so -330
    // minutes.
    const size_t s = m_text.find_first_of("+-");
    const int sign = (s != wxString::npos && m_text[s] == '-') ? -1 : 1;
    size_t pos = 0;
    const int hours = ParseWORD(m_text, pos);
    const int minutes = ParseWORD(m_text, pos);
    m_offset = (minutes + hours * 60) * sign;
    // A rejected text leaves offset 0 and empty text, with no error mark; the empty text is what
    // sets it apart from a true zero.
    if (hours > 14 || minutes > 60) {
        m_text.clear();
        m_offset = 0;
    }
}

void CUTCOffset::ConvertINTToString(const wxString& format) {
    // The limit of 9000 minutes is 150 hours, much wider than the 14 hours accepted from text,
    // because offsets set as numbers arrive here unchecked.
    if (m_offset < -9000 || m_offset > 9000) {
        m_text.clear();
        m_offset = 0;
        return;
    }
    m_text = ExpandTemplate(format.empty() ? kDefaultUTCOffsetFormat : format, "HhMmDd%",
                            [this](wxUniChar letter, const wxString&,
                                   const std::optional<FieldSpec>& spec) -> std::optional<wxString> {
                                switch (letter.GetValue()) {
                                case 'D':
                                case 'd':
                                    return wxString(wxUniChar(static_cast<wxUint32>(GetDirection())));
                                case '%':
                                    return wxString("%");
                                default:
                                    break;
                                }
                                if (!spec)
                                    return std::nullopt;
                                // Unlike in the coordinate formats, capital and small letters mean
                                // the same here.
                                const int n = (letter == 'H' || letter == 'h') ? GetHour() : GetMinute();
                                return wxString::FromAscii(FormatWhole(n, *spec).c_str());
                            });
}
