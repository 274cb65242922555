/*
 * Checks how coordinates and UTC offsets turn into text and back. A CLongLatString holds a value,
 * a kind (latitude, longitude, none or error) and a text, and most tests set one of these and then
 * compare the others. Most conversions run through tables of cases, while some tests reuse one
 * object on purpose, because an earlier parse leaves its kind behind for the next. The packed
 * LATLNG form and CUTCOffset, which counts minutes, are checked in the same way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Sheetbase/LongLat.h"

namespace {
// The degree sign is two bytes in UTF-8. Literals are split after "\xB0" wherever a digit follows,
// since a hex escape takes in every hex digit after it.
wxString U(const char* utf8) {
    return wxString::FromUTF8(utf8);
}
} // namespace

// For 35.6894 the minutes are 0.6894 * 60 = 41.364 and the seconds 0.364 * 60 = 21.84, which
// "%02S" rounds to 22. Rounding does not carry, so 12.999999 gives 59'60" and not 13 degrees. An
// empty format means hemisphere, degrees and decimal minutes, with a last digit that may lie one
// millionth high, as in "N0 0.000001".
TEST(LongLat, FormatsByTemplate) {
    const struct {
        double value;
        eLongLat kind;
        const char* format;
        const char* text;
    } cases[] = {
        {35.6894, eLongLatLatitude, "", "N35 41.364001"},
        {35.6894, eLongLatLatitude, "%02D\xC2\xB0%02M'%02S\"%H",
         "35\xC2\xB0"
         "41'22\"N"},
        {-151.2153, eLongLatLongitude, "%03D\xC2\xB0%02M'%02S\"%H",
         "151\xC2\xB0"
         "12'55\"W"},
        {12.999999, eLongLatLatitude, "%02D\xC2\xB0%02M'%02S\"%H",
         "12\xC2\xB0"
         "59'60\"N"},
        {0.0, eLongLatLatitude, "", "N0 0.000001"},
        {-0.5, eLongLatNone, "", "W0 30.000001"},
        {35.6894, eLongLatLatitude, "%.3m", "41.364"},
        {-35.6894, eLongLatLatitude, "%+08.2c|%C|%d|%-4D|%5S", "-0035.69|-35|35.689400|35  |   22"},
        {35.6894, eLongLatLatitude, "%s", "21.840001"},
        {35.5, eLongLatLatitude, "%99H", "N"}, // anything between '%' and 'H' is ignored
        {35.5, eLongLatLatitude, "100%%", "100%"},
        {35.5, eLongLatLatitude, "%D%", "35%"},     // a trailing '%' is literal
        {35.5, eLongLatLatitude, "%D %x", "35 %x"}, // no field letter follows
        {35.5, eLongLatLatitude, "%*D/%n%s%D",
         "%*D/%s35"},                          // "%*D" is copied as it stands; "%n%" is a "%" field
        {35.5, eLongLatLatitude, "%200D", ""}, // 127 characters of padding, see below
    };
    for (const auto& c : cases) {
        CLongLatString ll(c.value, c.kind, U(c.format));
        // The table text of this case is only a placeholder; a width of 200 is cut to 127 blanks.
        if (std::string(c.format) == "%200D") {
            EXPECT_EQ(wxString(ll), wxString(' ', 127));
            continue;
        }
        EXPECT_EQ(wxString(ll), U(c.text)) << c.format;
        EXPECT_EQ(ll.GetLongLat(), c.kind);
        EXPECT_EQ(double(ll), c.value); // formatting never changes the value
    }
}

// A value beyond 180 on either side leaves the error kind, no text and the value 0, so the
// rejected number cannot be read back.
TEST(LongLat, FormattingOutOfRangeFails) {
    for (double v : {180.0001, -180.0001, 1e300}) {
        CLongLatString ll(v, eLongLatLongitude, "");
        EXPECT_TRUE(ll.IsError()) << v;
        EXPECT_EQ(wxString(ll), "");
        EXPECT_EQ(double(ll), 0.0);
    }
    // The limit itself still belongs to the range.
    CLongLatString edge(-180.0, eLongLatLongitude, "");
    EXPECT_EQ(wxString(edge), "W180 0.000001");
}

// The grid strings treat 0.0 as "no coordinate" and give an empty text, while Format on the same
// object writes it out.
TEST(LongLat, CoordinateStringsOfTheGrid) {
    CLongLatString zero(0.0, eLongLatLatitude, "");
    EXPECT_EQ(zero.GetLatitudeString(), "");
    EXPECT_EQ(zero.Format(""), "N0 0.000001");
    CLongLatString lat(12.999999, eLongLatLatitude, "");
    EXPECT_EQ(lat.GetLatitudeString(), U("12\xC2\xB0"
                                         "59'60\"N"));
    CLongLatString lon(-151.2153, eLongLatLongitude, "");
    EXPECT_EQ(lon.GetLongitudeString(), U("151\xC2\xB0"
                                          "12'55\"W"));
}

// The mask getters set the kind themselves: the object starts without one and becomes a latitude
// or a longitude by the getter called. S and W make the result negative.
TEST(LongLat, ParsesByMask) {
    CLongLatString ll;
    EXPECT_FLOAT_EQ(ll.GetLatitudeValue(U("35\xC2\xB0"
                                          "41'22\"N")),
                    35.689444f);
    EXPECT_TRUE(ll.IsLatitude());
    EXPECT_FLOAT_EQ(ll.GetLatitudeValue(U("35\xC2\xB0"
                                          "41'22\"S")),
                    -35.689444f);
    EXPECT_TRUE(ll.IsLatitude());
    // The INT getters return degrees times 10,000,000 with the rest cut off: 35 + 41/60 + 22/3600
    // = 35.68944444 gives 356894444.
    EXPECT_EQ(ll.GetLatitudeValueINT(U("35\xC2\xB0"
                                       "41'22\"N")),
              356894444);
    // 60 seconds are accepted, so the uncarried 59'60" that formatting can produce reads back as
    // 13 degrees.
    EXPECT_EQ(ll.GetLatitudeValue(U("12\xC2\xB0"
                                    "59'60\"N")),
              13.0f);
    // Shorter than the mask: every field is read one position early.
    EXPECT_DOUBLE_EQ(ll.GetLatitudeValue(U("5\xC2\xB0"
                                           "41'22\"N")),
                     float(5 + 1 / 60.0 + 2 / 3600.0));
    // The fields read here are "5", "1" and "2", as the expected sum shows. The object keeps that
    // sum as a double, while the getter returned it narrowed to float.
    EXPECT_DOUBLE_EQ(double(ll), 5 + 1 / 60.0 + 2 / 3600.0);
    EXPECT_FLOAT_EQ(ll.GetLongitudeValue(U("151\xC2\xB0"
                                           "12'55\"W")),
                    -151.21527f);
    EXPECT_TRUE(ll.IsLongitude());
    EXPECT_EQ(ll.GetLongitudeValueINT(U("151\xC2\xB0"
                                        "12'55\"W")),
              -1512152777);
    // Out of range fields fail; so does an empty text.
    EXPECT_EQ(ll.GetLatitudeValue(U("35\xC2\xB0"
                                    "61'00\"N")),
              0.0f);
    EXPECT_TRUE(ll.IsError());
    EXPECT_EQ(wxString(ll), "");
    EXPECT_EQ(ll.GetLongitudeValue(U("181\xC2\xB0"
                                     "00'00\"E")),
              0.0f);
    EXPECT_TRUE(ll.IsError());
    EXPECT_EQ(ll.GetLatitudeValue(""), 0.0f);
    EXPECT_TRUE(ll.IsError());
    // Fraction digits and skipped characters.
    CLongLatString frac(U("12.5x"), U("DD.dH"), eLongLatNone);
    // "DD" takes 12, the point is skipped, "d" adds 5 tenths, and the "x" under "H" names no
    // hemisphere, so the kind stays none.
    EXPECT_DOUBLE_EQ(double(frac), 12.5);
    EXPECT_EQ(frac.GetLongLat(), eLongLatNone);
}

// Up to three numbers count as degrees, minutes and seconds, and a leading minus applies to the
// whole sum: "-122 30" is -122.5. A hemisphere letter overrides the kind set before; without one
// the kind stays. 60 is still allowed for minutes and seconds, so "10 60 60" is 10 + 1 + 1/60, but
// 60.5 is an error. A text without digits keeps its kind with the value 0, whereas an empty text
// is an error.
TEST(LongLat, ParsesFreeForm) {
    const struct {
        const char* text;
        eLongLat kindBefore;
        double value;
        eLongLat kindAfter;
    } cases[] = {
        {"N35 41.364", eLongLatNone, 35.6894, eLongLatLatitude},
        {"35 41 21.84 N", eLongLatNone, 35.6894, eLongLatLatitude},
        {"-122 30", eLongLatLongitude, -122.5, eLongLatLongitude},
        {"  \t-122 30", eLongLatNone, -122.5, eLongLatNone},
        {"W 122\xC2\xB0"
         "30'",
         eLongLatNone, -122.5, eLongLatLongitude},
        {"35 s", eLongLatLatitude, 35.0, eLongLatLatitude}, // lower-case letters are no hemisphere
        {"35.5.6", eLongLatNone, 35.5, eLongLatNone},
        {"S 33 51 54", eLongLatLongitude, -(33 + 51 / 60.0 + 54 / 3600.0), eLongLatLatitude},
        {"E . 1", eLongLatNone, 1 / 60.0, eLongLatLongitude},
        {"no digits", eLongLatLatitude, 0.0, eLongLatLatitude},
        {"", eLongLatLatitude, 0.0, eLongLatError},
        {"181", eLongLatLatitude, 0.0, eLongLatError},
        {"10 60 60", eLongLatLatitude, 11.0 + 1 / 60.0, eLongLatLatitude},
        {"10 60.5", eLongLatLatitude, 0.0, eLongLatError},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999",
         eLongLatLatitude, 0.0, eLongLatError},
    };
    for (const auto& c : cases) {
        CLongLatString ll(c.kindBefore);
        ll = U(c.text);
        EXPECT_NEAR(double(ll), c.value, 1e-9) << c.text;
        EXPECT_EQ(ll.GetLongLat(), c.kindAfter) << c.text;
        // The text stays exactly as it was typed, leading blanks included, and is dropped only on
        // error.
        EXPECT_EQ(wxString(ll), c.kindAfter == eLongLatError ? wxString() : U(c.text)) << c.text;
    }
    // The letter is joined to the degrees without a blank, and empty parts leave no stray
    // separator behind.
    CLongLatString joined("N", "35", "41.364", "");
    EXPECT_EQ(wxString(joined), "N35 41.364");
    EXPECT_TRUE(joined.IsLatitude());
    CLongLatString noLetter("", "35", "41", "22");
    EXPECT_EQ(wxString(noLetter), "35 41 22");
    EXPECT_EQ(noLetter.GetLongLat(), eLongLatNone);
}

// The error kind is sticky: "35" after "200" sets the value but names no hemisphere, so the error
// remains. A hemisphere letter or Clear ends it.
TEST(LongLat, ErrorLastsUntilTheKindIsSetAgain) {
    CLongLatString ll(eLongLatLatitude);
    ll = wxString("200");
    EXPECT_TRUE(ll.IsError());
    ll = wxString("35");
    EXPECT_TRUE(ll.IsError());
    EXPECT_EQ(double(ll), 35.0);
    ll = 10.5; // formatting depends on the value alone
    EXPECT_EQ(wxString(ll), "E10 30.000001");
    ll = wxString("35 N");
    EXPECT_TRUE(ll.IsLatitude());
    ll.Clear();
    EXPECT_EQ(ll.GetLongLat(), eLongLatNone);
    EXPECT_EQ(wxString(ll), "");
}

// The flag of SetLatLng picks the form: true stores the minutes in thousandths across two bytes,
// false stores whole minutes and seconds in one byte each.
TEST(LongLat, PackedForm) {
    LATLNG p{};
    CLongLatString::SetLatLng(35.6894, &p, eLongLatLatitude, true);
    EXPECT_EQ(p.degrees, 35);
    // 41.364 minutes are stored as 41364, which is 0xA194, high byte first.
    EXPECT_EQ((p.minutesOrHigh << 8) | p.secondsOrLow, 41364);
    EXPECT_EQ(p.hemisphere, 'N');
    EXPECT_FLOAT_EQ(CLongLatString::GetDecimalDegree(&p, true), 35.6894f);

    CLongLatString::SetLatLng(-151.2153, &p, eLongLatLongitude, false);
    EXPECT_EQ(p.degrees, 151);
    EXPECT_EQ(p.minutesOrHigh, 12);
    // 0.2153 * 60 = 12.918 minutes, and 0.918 * 60 = 55.08 gives 55 seconds.
    EXPECT_EQ(p.secondsOrLow, 55);
    EXPECT_EQ(p.hemisphere, 'W');
    EXPECT_FLOAT_EQ(CLongLatString::GetDecimalDegree(&p, false), -(151 + 12 / 60.0f + 55 / 3600.0f));
    CLongLatString fromPacked(&p);
    EXPECT_TRUE(fromPacked.IsLongitude());
    EXPECT_EQ(wxString(fromPacked), "W151 12.916667");

    // The minutes byte alone picks the form; a lower-case hemisphere counts for the sign only here.
    const LATLNG thousandths{10, 0xA1, 0x94, 's'};
    EXPECT_FLOAT_EQ(CLongLatString::GetDecimalDegree(&thousandths, false), -(10 + 41.364f / 60));
    // The constructor does not take the lower-case "s" as a hemisphere, so the same bytes give a
    // positive value without a kind.
    CLongLatString lower(&thousandths);
    EXPECT_EQ(lower.GetLongLat(), eLongLatNone);
    EXPECT_DOUBLE_EQ(double(lower), 10 + 41.364 / 60);

    // Without a kind there is no hemisphere to store, so the whole structure is zeroed; the values
    // of the previous call must not survive.
    CLongLatString::SetLatLng(35.0, &p, eLongLatNone, false);
    EXPECT_EQ(p.degrees, 0);
    EXPECT_EQ(p.minutesOrHigh, 0);
    EXPECT_EQ(p.secondsOrLow, 0);
    EXPECT_EQ(p.hemisphere, 0);

    CLongLatString parts(L'S', 33, 51, 54, U("%02D\xC2\xB0%02M'%02S\"%H"));
    EXPECT_TRUE(parts.IsLatitude());
    EXPECT_EQ(wxString(parts), U("33\xC2\xB0"
                                 "51'54\"S"));
    CLongLatString partsThousandths(L'E', 10, 0xA1, 0x94, "");
    EXPECT_DOUBLE_EQ(double(partsThousandths), 10 + 41.364 / 60);
}

// The offset is hours * 60 + minutes with the sign applied to both, so "-3:30" is -210. Only a
// colon starts the minutes, which is why "5.30" is five hours. 14 hours and 60 minutes are the
// largest fields accepted here; 15 hours or 61 minutes give 0 and also clear the text. A text
// without digits gives 0 as well but is kept.
TEST(UTCOffset, ParsesAndFormats) {
    const struct {
        const char* text;
        int offset;
        const char* keptText; // the text after parsing
        const char* formatted;
    } cases[] = {
        {"-3:30", -210, "-3:30", "-03:30"},
        {"+05:30", 330, "+05:30", "+05:30"},
        {"UTC-8", -480, "UTC-8", "-08:00"},
        {"5.30", 300, "5.30", "+05:00"},
        {"+5.30", 300, "+5.30", "+05:00"},
        {"14:60", 900, "14:60", "+15:00"},
        {"+15:00", 0, "", "+00:00"},
        {"3:61", 0, "", "+00:00"},
        {"65545", 540, "65545", "+09:00"}, // kept to 16 bits: 9 hours
        {"", 0, "", "+00:00"},
        {"no digits", 0, "no digits", "+00:00"},
    };
    for (const auto& c : cases) {
        CUTCOffset u{wxString(c.text)};
        EXPECT_EQ(u.GetUTCOffset(), c.offset) << c.text;
        EXPECT_EQ(u.GetText(), c.keptText) << c.text;
        EXPECT_EQ(u.GetUTCOffsetString(), c.formatted) << c.text;
    }
}

// "%D" and "%d" write the sign apart from the hours, and "%H" and "%M" pad to two digits where
// "%h" and "%m" do not.
TEST(UTCOffset, FormatsMinutes) {
    const struct {
        int minutes;
        const char* format;
        const char* text;
    } cases[] = {
        {330, "", "+05:30"},
        {-480, "", "-08:00"},
        {0, "", "+00:00"},
        {1000, "", "+16:40"},
        {9000, "", "+150:00"},
        {-9000, "%D%H", "-150"},
        {-75, "%d %h h %m min", "- 1 h 15 min"},
        {90, "%3H|%-3M|%%|%", "  1|30 |%|%"},
        {90, "%q%H", "%H"}, // 'q' is not a field letter and '%' is: "%q%" gives "%", then "H"
    };
    for (const auto& c : cases) {
        CUTCOffset u(c.minutes);
        EXPECT_EQ(u.Format(c.format), c.text) << c.format;
        EXPECT_EQ(u.GetUTCOffset(), c.minutes);
    }
    // Minutes given as a number may reach 9000 either way, far beyond the 14 hours accepted in a
    // text; one more minute resets the offset to 0.
    for (int bad : {9001, -9001}) {
        CUTCOffset u(bad);
        EXPECT_EQ(u.GetText(), "");
        EXPECT_EQ(u.GetUTCOffset(), 0);
    }
    CUTCOffset u;
    u.SetUTCOffset(L'-', 5, 30);
    EXPECT_EQ(u.GetUTCOffset(), -330);
    EXPECT_EQ(u.GetText(), ""); // not touched
    EXPECT_EQ(u.GetDirection(), L'-');
    EXPECT_EQ(u.GetHour(), 5);
    EXPECT_EQ(u.GetMinute(), 30);
    // A direction other than minus counts as plus.
    u.SetUTCOffset(L'x', 1, 0);
    EXPECT_EQ(u.GetUTCOffset(), 60);
}
