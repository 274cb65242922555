// A latitude or longitude and an offset from UTC, each with its text form: parsed by a positional template
// or free-form, and formatted by a "%" template. Plain values: bad input never throws, it shows in the
// object's own state.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Kind of a CLongLatString.
enum eLongLat : int32_t {
    eLongLatNone = 0,
    eLongLatLongitude = 1,
    eLongLatLatitude = 2,
    eLongLatError = 3,
};

#pragma pack(push, 1)
// The packed form of one coordinate: degrees, then either whole minutes and seconds, or one big-endian
// count of thousandths of a minute; then the hemisphere letter.
struct LATLNG {
    uint8_t degrees;
    uint8_t minutesOrHigh;
    uint8_t secondsOrLow;
    char hemisphere;
};
#pragma pack(pop)
static_assert(sizeof(LATLNG) == 4);

// The library's default templates: hemisphere, whole degrees, blank, decimal minutes; and direction,
// hours, colon, minutes.
extern const wxString kDefaultLongLatFormat;   // "%H%D %m"
extern const wxString kDefaultUTCOffsetFormat; // "%d%02H:%02m"

class CLongLatString {
public:
    CLongLatString();
    explicit CLongLatString(eLongLat kind);
    CLongLatString(const wxString& text, eLongLat kind);
    CLongLatString(const wxString& text, const wxString& format, eLongLat kind);
    CLongLatString(const wxString& first, const wxString& second, const wxString& third,
                   const wxString& fourth);
    CLongLatString(double value, eLongLat kind, const wxString& format);
    explicit CLongLatString(const LATLNG* packed);
    CLongLatString(wchar_t hemisphere, int degrees, int minutes, int seconds, const wxString& format);

    CLongLatString& operator=(double value);
    CLongLatString& operator=(const wxString& text);

    void Set(const wxString& text, const wxString& format, eLongLat kind);
    void Set(double value, const wxString& format, eLongLat kind);
    wxString Format(const wxString& format);

    wxString GetLatitudeString();
    wxString GetLongitudeString();
    float GetLatitudeValue(const wxString& text);
    float GetLongitudeValue(const wxString& text);
    int GetLatitudeValueINT(const wxString& text);
    int GetLongitudeValueINT(const wxString& text);

    operator double() const { return m_value; }
    operator wxString() const { return m_text; }
    double GetDecimalDegree() const { return m_value; }
    double GetDecimalMinute() const;
    double GetDecimalSecond() const;
    int GetIntegerDegree() const;
    int GetIntegerMinute() const;
    int GetIntegerSecond() const;
    wchar_t GetHemisphere() const;

    bool IsLatitude() const { return m_kind == eLongLatLatitude; }
    bool IsLongitude() const { return m_kind == eLongLatLongitude; }
    bool IsError() const { return m_kind == eLongLatError; }
    eLongLat GetLongLat() const { return m_kind; }

    void Clear();

    static float GetDecimalDegree(const LATLNG* packed, bool thousandths);
    static void SetLatLng(double value, LATLNG* packed, eLongLat kind, bool thousandths);

private:
    void ConvertStringToDouble(const wxString& format);
    void ConvertDoubleToString(const wxString& format);
    double ParseHemisphere(wxUniChar c);
    void Fail();
    bool CheckRange(double value, double lowest, double highest);

    eLongLat m_kind = eLongLatNone;
    wxString m_text;
    double m_value = 0.0;
};

class CUTCOffset {
public:
    CUTCOffset();
    explicit CUTCOffset(const wxString& text);
    explicit CUTCOffset(int minutes);

    wchar_t GetDirection() const { return m_offset < 0 ? L'-' : L'+'; }
    int GetHour() const;
    int GetMinute() const;
    int GetUTCOffset() const { return m_offset; }
    void SetUTCOffset(wchar_t direction, int hours, int minutes);
    wxString GetUTCOffsetString();
    void SetUTCOffsetString(const wxString& text);
    wxString Format(const wxString& format);
    const wxString& GetText() const { return m_text; }
    void Clear();

private:
    void ConvertStringToINT();
    void ConvertINTToString(const wxString& format);

    wxString m_text;
    int32_t m_offset = 0;
};
