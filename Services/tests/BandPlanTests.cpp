// The real band plan as its callers use it: frequency texts both ways, standard offsets and directions,
// transmit and offset frequencies, the grid's list texts and the default column titles.
#include <set>

#include <gtest/gtest.h>

#include "Services/IBandPlan.h"

using namespace svc;

namespace {

// Each test gets its own service object, so nothing one test does to a service can reach the next.
// A failed ASSERT_TRUE in SetUp makes GoogleTest skip the test body, so the bodies use bp without
// a null check.
class BandPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = CreateService<IBandPlan>(BandPlanService);
        ASSERT_TRUE(made) << made.description;
        // The creation result owns the service; moving it into bp keeps it alive until the fixture
        // is destroyed after the test.
        bp = std::move(made.service);
    }
    std::unique_ptr<IBandPlan> bp;
};

// The interface carries frequencies as signed LONG, but values above 2147483647 Hz must keep their
// bits: 3500000000 goes in as -794967296 and the service reads it as unsigned again. The tables
// therefore hold uint32_t and convert only at the call.
LONG Hz(uint32_t hz) {
    return static_cast<LONG>(hz);
}

// The third argument is the escape character. Passing 0 turns off the default backslash, so
// entries are cut at tabs alone. Blank entries stay in the array, which keeps each position equal
// to the position of its code.
wxArrayString Entries(const wxString& list) {
    return wxSplit(list, '\t', 0);
}

} // namespace

TEST_F(BandPlanTest, TheServiceIsCreatedByItsClassId) {
    // The class id must lead to the same interface as the name that SetUp uses.
    EXPECT_TRUE(CreateService<IBandPlan>("{42225985-AE1D-4A1C-99A6-4D4C259C9052}"));
}

// Formatting rounds to the nearest step, and a half goes up: 145512500 Hz at 3 decimals becomes
// 145.513. The carry may run into the whole megahertz, so 999999 Hz at 1 decimal becomes 1.0. A
// separator of 0 gives a point.
TEST_F(BandPlanTest, FormatsFrequenciesAtEachDecimalPlace) {
    const struct {
        uint32_t hz;
        LONG decimals;
        wxUniChar separator;
        const char* text;
    } cases[] = {
        {145500000, 5, '.', "145.50000"}, {145500000, 1, ',', "145,5"},
        {146520000, 2, '.', "146.52"},    {146520000, 3, ',', "146,520"},
        {145512500, 3, '.', "145.513"},   {145512500, 4, '.', "145.5125"},
        {446006250, 5, '.', "446.00625"}, {446006250, 6, ',', "446,006250"},
        {999999, 1, '.', "1.0"},          {600000, 3, '.', "0.600"},
        {1296000000, 2, '.', "1296.00"},  {3500000000u, 4, '.', "3500.0000"},
        {145500000, 5, 0, "145.50000"},   {7074000, 6, '.', "7.074000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bp->FormatFrequency(Hz(c.hz), c.decimals, c.separator), c.text)
            << c.hz << " at " << c.decimals;
}

TEST_F(BandPlanTest, FormattedFrequenciesParseBackWithEitherSeparator) {
    const uint32_t frequencies[] = {1800000,   7074000,   29620000,  52525000,  145512500, 146940000,
                                    146506250, 223940000, 446006250, 449975000, 1296000000};
    // Hertz in one step of the last decimal shown, indexed by the number of decimals. Entry 0 only
    // fills the place, as the loop starts at 1; dividing by it would fail.
    const uint32_t unit[] = {0, 100000, 10000, 1000, 100, 10, 1};
    for (uint32_t hz : frequencies) {
        for (LONG d = 1; d <= 6; ++d) {
            // Repeats the service's rounding in whole numbers, since the text can give back only
            // what it shows. For 145512500 Hz at 3 decimals, 145512500 + 500 divided by 1000 is
            // 145513, so 145513000 Hz is expected. At 6 decimals the unit is 1, half of it is 0,
            // and the value stays as it is.
            const uint32_t rounded = (hz + unit[d] / 2) / unit[d] * unit[d];
            for (wxUniChar sep : {wxUniChar('.'), wxUniChar(',')}) {
                const wxString text = bp->FormatFrequency(Hz(hz), d, sep);
                EXPECT_EQ(bp->ParseFrequency(text), Hz(rounded)) << text;
            }
        }
    }
}

// Units in full and shortened as the offset cell lets them be typed: M or k, the Hz in part or left off.
TEST_F(BandPlanTest, ParsesWhatUsersTypeAndFilesHold) {
    // A number without a unit is megahertz when small and kilohertz when large: 1296 gives 1296
    // MHz, but 146520 gives 146.52 MHz. Digits may be missing on one side of the separator, as in
    // .6 and 146. with nothing after it. Fractions of a hertz are rounded, so 145.5250005 goes up
    // to 145525001 and 145.52500049 falls to 145525000.
    const struct {
        const char* text;
        uint32_t hz;
    } cases[] = {
        {"145.5", 145500000},  {"145,5", 145500000}, {" 146.52 ", 146520000},    {"146.", 146000000},
        {"146", 146000000},    {"1296", 1296000000}, {"146520", 146520000},      {".6", 600000},
        {"0.600", 600000},     {"12.5 kHz", 12500},  {"8.33 kHz", 8330},         {"600 Khz", 600000},
        {"1010 Khz", 1010000}, {"600kHz", 600000},   {"1.60 MHz", 1600000},      {"1,60 MHz", 1600000},
        {"5 mhz", 5000000},    {"100 Hz", 100},      {"145.5250005", 145525001}, {"145.52500049", 145525000},
        {"600k", 600000},      {"600 K", 600000},    {"600kh", 600000},          {"1.6m", 1600000},
        {"5m", 5000000},       {"1.6 Mh", 1600000},  {"600khz", 600000},         {"100h", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bp->ParseFrequency(c.text), Hz(c.hz)) << c.text;
}

TEST_F(BandPlanTest, JunkIsNoFrequency) {
    // Text that is no frequency gives 0 instead of an error, so callers can't tell it from a typed
    // zero. Signs, a second separator, a gap inside the number or the unit, and a unit that is not
    // a beginning of MHz, kHz or Hz all count as junk. So do values too large for a positive LONG.
    for (const char* junk :
         {"",       " ",     "Auto",     "abc",   "-5",       "+5",          "145.500.000",   "145.5x",
          "145 5",  "1,2.3", "MHz",      ". kHz", "5000 MHz", "2147.483648", "9999999999999", "600z",
          "600 km", "5 mz",  "1.6 m hz", "k600"})
        EXPECT_EQ(bp->ParseFrequency(junk), 0) << junk;
    // The largest value that parses; one hertz more stands in the junk list above.
    EXPECT_EQ(bp->ParseFrequency("2147.483647"), INT32_MAX);
}

TEST_F(BandPlanTest, StandardOffsetsAndDirectionsAcrossBandEdges) {
    // Direction 1 is minus and 2 is plus. Direction 0 with an offset marks a part of the band that
    // has an offset but no usual direction. Inside a band a segment starts on its first hertz and
    // ends just before the next: 145499999 is minus, 145500000 has none. The top of a band still
    // belongs to it, so 148000000 keeps the 600000 offset and 148000001 loses it.
    const struct {
        uint32_t hz;
        LONG offset;
        LONG direction;
    } cases[] = {
        {29620000, 0, 0},        {52525000, 0, 0},        {143999999, 0, 0},       {144000000, 600000, 0},
        {145099999, 600000, 0},  {145100000, 600000, 1},  {145499999, 600000, 1},  {145500000, 600000, 0},
        {146000000, 600000, 2},  {146399999, 600000, 2},  {146400000, 600000, 0},  {146520000, 600000, 0},
        {146600000, 600000, 1},  {146999999, 600000, 1},  {147000000, 600000, 2},  {147399999, 600000, 2},
        {147400000, 600000, 0},  {147600000, 600000, 1},  {147999999, 600000, 1},  {148000000, 600000, 0},
        {148000001, 0, 0},       {221999999, 0, 0},       {222000000, 1600000, 0}, {223849999, 1600000, 0},
        {223850000, 1600000, 1}, {224980000, 1600000, 1}, {225000000, 1600000, 0}, {419999999, 0, 0},
        {420000000, 5000000, 0}, {439999999, 5000000, 0}, {440000000, 5000000, 2}, {444999999, 5000000, 2},
        {445000000, 5000000, 1}, {449999999, 5000000, 1}, {450000000, 5000000, 0}, {450000001, 0, 0},
        {1296000000, 0, 0},      {3500000000u, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bp->GetStandardOffset(Hz(c.hz)), c.offset) << c.hz;
        EXPECT_EQ(bp->GetStandardOffsetDirection(Hz(c.hz)), c.direction) << c.hz;
    }
}

TEST_F(BandPlanTest, TransmitFrequencyForEachDirectionCode) {
    const LONG rx = 146940000, offset = 600000;
    // Indexed by direction code: 1 and 3 subtract the offset, 2 and 4 add it, and 0, 5, 6 and 7
    // leave the receive frequency unchanged.
    const LONG expected[] = {rx, rx - offset, rx + offset, rx - offset, rx + offset, rx, rx, rx};
    for (LONG d = 0; d < 8; ++d)
        EXPECT_EQ(bp->CalcTxFrequency(rx, offset, d), expected[d]) << d;
    // A code below the known ones is treated like simplex, not as an error.
    EXPECT_EQ(bp->CalcTxFrequency(rx, offset, -1), rx);
    // A result below 0 Hz or beyond 32 bits, and an empty channel, have no transmit frequency.
    EXPECT_EQ(bp->CalcTxFrequency(100000, offset, 1), 0);
    // 4294000000 + 5000000 is 4299000000, past the largest 32-bit value 4294967295. The sum must
    // be caught before it wraps round to a small, valid-looking frequency.
    EXPECT_EQ(bp->CalcTxFrequency(Hz(4294000000u), 5000000, 2), 0);
    // A receive frequency of 0 means an empty channel, so adding the offset must not turn it into
    // 600000 Hz.
    EXPECT_EQ(bp->CalcTxFrequency(0, offset, 2), 0);
    // Frequencies above 2.147 GHz are unsigned.
    EXPECT_EQ(bp->CalcTxFrequency(Hz(2400000000u), 12000000, 1), Hz(2388000000u));
}

TEST_F(BandPlanTest, OffsetAndDirectionOfAPair) {
    // The direction goes in and comes out through the same argument. Equal frequencies give 0 even
    // when 5 went in. With a difference, 5 is kept, and other codes are replaced by 1 or 2
    // according to which frequency is lower. A pair as far apart as 146.52 and 446 MHz becomes 5,
    // while 16.03 MHz apart is still plus.
    const struct {
        uint32_t rx, tx;
        LONG directionIn;
        LONG offset;
        LONG directionOut;
    } cases[] = {
        {146940000, 146340000, 0, 600000, 1},     {146940000, 146340000, 2, 600000, 1},
        {146000000, 146600000, 0, 600000, 2},     {146520000, 146520000, 1, 0, 0},
        {146520000, 146520000, 5, 0, 0},          {146940000, 147940000, 5, 1000000, 5},
        {146520000, 446000000, 0, 299480000, 5},  {446000000, 146520000, 1, 299480000, 5},
        {162550000, 157950000, 0, 4600000, 1},    {146520000, 162550000, 0, 16030000, 2},
        {1296000000, 1284000000, 0, 12000000, 1}, {2400000000u, 2388000000u, 0, 12000000, 1},
    };
    for (const auto& c : cases) {
        LONG direction = c.directionIn;
        EXPECT_EQ(bp->CalcOffsetFrequency(0, Hz(c.rx), direction, Hz(c.tx)), c.offset) << c.rx << "/" << c.tx;
        EXPECT_EQ(direction, c.directionOut) << c.rx << "/" << c.tx;
        // Checks that the offset leads back to the transmit frequency. CalcTxFrequency ignores the
        // offset for code 5, so the sign is chosen here: for 446000000 and 146520000 it is minus,
        // and 446000000 - 299480000 gives 146520000.
        EXPECT_EQ(bp->CalcTxFrequency(Hz(c.rx), c.offset, direction == 5 ? (c.tx < c.rx ? 1 : 2) : direction),
                  Hz(c.tx));
    }
    // Without both frequencies there is no pair: offset 0, the direction stays.
    LONG direction = 2;
    EXPECT_EQ(bp->CalcOffsetFrequency(0, 146940000, direction, 0), 0);
    EXPECT_EQ(direction, 2);
}

TEST_F(BandPlanTest, AmateurBandsAndTheirEdges) {
    // Both edges belong to the band: 1800000 and 2000000 are inside, 1799999 and 2000001 are not.
    // The rows above 2147483647 Hz arrive as negative numbers and must still be found, while 0 is
    // in no band.
    const struct {
        uint32_t hz;
        bool ham;
    } cases[] = {
        {136000, true},     {1799999, false},    {1800000, true},     {2000000, true},     {2000001, false},
        {3573000, true},    {5332000, true},     {5340000, false},    {7074000, true},     {7350000, false},
        {10136000, true},   {14074000, true},    {18100000, true},    {21074000, true},    {24915000, true},
        {28074000, true},   {29700000, true},    {29700001, false},   {50000000, true},    {54000001, false},
        {88500000, false},  {143999999, false},  {144000000, true},   {148000000, true},   {148000001, false},
        {162550000, false}, {223500000, true},   {430000000, true},   {450000001, false},  {915000000, true},
        {1296000000, true}, {1300000001, false}, {2400000000u, true}, {3400000000u, true}, {0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bp->IsHamFrequency(Hz(c.hz)), c.ham) << c.hz;
}

TEST_F(BandPlanTest, EveryListTheCallersUseHasOneTextPerCodeInCodeOrder) {
    // The texts follow the order in which the caller passes the codes, so 2, 1, 0 in list 11 gives
    // High, Medium, Low. A code has meaning only within its list: 0 is Simplex in list 2 but 5 kHz
    // in list 9. Code 255 in list 3 shows a single space, not an empty text.
    const struct {
        LONG listId;
        std::vector<LONG> codes;
        const char* text;
    } cases[] = {
        {2, {0, 1, 2, 5}, "Simplex\tMinus\tPlus\tSplit"},
        {2, {0, 1, 2}, "Simplex\tMinus\tPlus"},
        {2, {7, 6, 4, 3}, "No Transmit\tARS\t+DUP\t-DUP"},
        {3,
         {255, 0, 1, 2, 3, 4, 5, 6, 7},
         " \t100 kHz\t500 kHz\t600 kHz\t1.00 MHz\t1.60 MHz\t3.00 MHz\t5.00 MHz\t7.60 MHz"},
        {3, {0xFF, 8}, " \t12.00 MHz"},
        {4, {0, 3, 1, 28, 29}, "FM\tFM Narrow\tAM\tDN\tVW"},
        {4,
         {5, 6, 7, 9, 8, 10, 1, 0, 3, 12, 11},
         "LSB\tUSB\tCW\tCW Narrow\tCW-R\tCW-R Narrow\tAM\tFM\tFM Narrow\tDIGIT\tPacket"},
        {4, {13, 27, 31, 32}, "DV\tDR\tDMR\tAuto"},
        {8, {0, 1, 2}, "Off\tSkip\tPreferential"},
        {9,
         {127, 0, 1, 3, 4, 5, 6, 7, 9, 10},
         "Auto\t5 kHz\t6.25 kHz\t10 kHz\t12.5 kHz\t15 kHz\t20 kHz\t25 kHz\t50 kHz\t100 kHz"},
        {9, {127, 0, 1, 12, 3}, "Auto\t5 kHz\t6.25 kHz\t8.33 kHz\t10 kHz"},
        {9, {15, 18, 0}, "1 kHz\t2.5 kHz\t5 kHz"},
        {9, {18, 0, 2, 3, 4, 5, 7}, "2.5 kHz\t5 kHz\t9 kHz\t10 kHz\t12.5 kHz\t15 kHz\t25 kHz"},
        {10,
         {0, 1, 2, 3, 8, 15, 14, 9, 10, 11},
         "None\tTone\tT Sql\tDCS\tRev CTCSS\tUser CTCSS\tPager\tD Code\tT DCS\tD Tone"},
        {11, {0, 1, 2}, "Low\tMedium\tHigh"},
        {11, {2, 1, 0}, "High\tMedium\tLow"},
        {13, {0, 8, 12, 49, 50}, "67.0\t88.5\t100.0\t254.1\t62.5"},
        {1, {0, 1, 2, 3}, "Both N\tTN-RR\tTR-RN\tBoth R"},
        // Lists of module values and codes a list does not know show the code.
        {1, {6, 7}, "6\t7"},
        {5, {0, 1, 10}, "0\t1\t10"},
        {4, {23}, "23"},
        {13, {51}, "51"},
        {2, {}, ""},
    };
    for (const auto& c : cases) {
        const wxString text = bp->GetComboList(c.codes, c.listId);
        EXPECT_EQ(text, c.text) << "list " << c.listId;
        // An empty text can't show whether it holds no entry or one blank entry, so entries are
        // counted only when codes were given.
        if (!c.codes.empty()) {
            EXPECT_EQ(Entries(text).size(), c.codes.size()) << "list " << c.listId;
        }
    }
}

TEST_F(BandPlanTest, TheCtcssTableIsTheStandardToneOrder) {
    std::vector<LONG> all;
    // The position in the table is the code itself. 62.5 stands last, at code 50, although it is
    // the lowest tone; sorting it to the front would move 67.0 from code 0 to 1 and shift the
    // others with it.
    for (LONG i = 0; i <= 50; ++i)
        all.push_back(i);
    const wxArrayString tones = Entries(bp->GetComboList(all, 13));
    // The loop below runs over the returned tones and indexes the expected array, so a wrong count
    // has to end the test first.
    ASSERT_EQ(tones.size(), 51u);
    const char* expected[] = {"67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",
                              "91.5",  "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8",
                              "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8",
                              "162.2", "165.5", "167.9", "171.3", "173.8", "177.3", "179.9", "183.5", "186.2",
                              "189.9", "192.8", "196.6", "199.5", "203.5", "206.5", "210.7", "218.1", "225.7",
                              "229.1", "233.6", "241.8", "250.3", "254.1", "62.5"};
    for (size_t i = 0; i < tones.size(); ++i)
        EXPECT_EQ(tones[i], expected[i]) << i;
}

TEST_F(BandPlanTest, StepTextsReadBackAsTheirStepInHertz) {
    // Ties the step texts to the parser: 8.33 kHz must read back as 8330 Hz. Code 127 shows Auto,
    // which is no frequency and therefore gives 0.
    const struct {
        LONG code;
        LONG hz;
    } steps[] = {{0, 5000},  {1, 6250},  {2, 9000},  {3, 10000}, {4, 12500},   {5, 15000},
                 {6, 20000}, {7, 25000}, {8, 30000}, {9, 50000}, {10, 100000}, {11, 200000},
                 {12, 8330}, {15, 1000}, {18, 2500}, {127, 0}};
    for (const auto& s : steps)
        EXPECT_EQ(bp->ParseFrequency(bp->GetComboList({s.code}, 9)), s.hz) << s.code;
}

TEST_F(BandPlanTest, FindListIndexAndFormatListValueAgreeWithTheOffsetList) {
    const std::vector<LONG> codes = {255, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Entry i belongs to codes[i + 1], because codes starts with 255 for the blank entry. 600000
    // is at index 2 here and at position 3 in the list.
    const LONG offsets[] = {100000, 500000, 600000, 1000000, 1600000, 3000000, 5000000, 7600000, 12000000};
    const wxString list = bp->GetComboList(codes, 3);
    wxString commaList = list;
    // The same list as it looks with a decimal comma; 1,60 MHz must be found for 1600000 just as
    // 1.60 MHz is.
    commaList.Replace(".", ",");
    const wxArrayString entries = Entries(list);
    for (size_t i = 0; i < std::size(offsets); ++i) {
        EXPECT_EQ(bp->FormatListValue(offsets[i], 2), entries[i + 1]);
        EXPECT_EQ(bp->FindListIndex(list, offsets[i]), LONG(i + 1)) << offsets[i];
        EXPECT_EQ(bp->FindListIndex(commaList, offsets[i]), LONG(i + 1)) << offsets[i];
    }
    // The blank entry stands for 0; a value the list lacks is not found.
    EXPECT_EQ(bp->FindListIndex(list, 0), 0);
    EXPECT_EQ(bp->FindListIndex(list, 700000), -1);
    EXPECT_EQ(bp->FindListIndex(list, -600000), -1);
    // An empty list holds no blank entry, so not even 0 is found in it.
    EXPECT_EQ(bp->FindListIndex("", 0), -1);
    // Every entry counts, empty ones too; texts that are no frequency match nothing.
    EXPECT_EQ(bp->FindListIndex("Off\t\t600 kHz", 600000), 2);
    // ParseFrequency gives 0 for blank text and junk alike, so the search has to tell them apart
    // itself: 0 is found at the blank entry 1, not at Off before it.
    EXPECT_EQ(bp->FindListIndex("Off\t\t600 kHz", 0), 1);
    EXPECT_EQ(bp->FindListIndex(" \t600 kHz\t5 MHz\t ", 5000000), 2);
    // An entry the grid adds with FormatListValue is found again.
    for (LONG d : {2, 3, 4, 5}) {
        // 1234500 Hz needs four decimals of a megahertz. The text must keep them even when fewer
        // are asked for, or the new entry would read back as another value. The list has entries 0
        // to 9, so the added one is found at 10.
        wxString extended = list + "\t" + bp->FormatListValue(1234500, d);
        EXPECT_EQ(bp->FindListIndex(extended, 1234500), LONG(codes.size())) << d;
    }
}

TEST_F(BandPlanTest, ListValueTexts) {
    // From 1 MHz up the format is the least number of decimals, and more follow when the value
    // needs them: 1600000 at 2 is 1.60 MHz, 1605000 at 2 is 1.605 MHz. Below 1 MHz the text is in
    // kilohertz with no padding zeros, whatever the format. A negative value gives an empty text.
    const struct {
        LONG value;
        LONG format;
        const char* text;
    } cases[] = {
        {600000, 2, "600 kHz"},
        {600000, 4, "600 kHz"},
        {606250, 5, "606.25 kHz"},
        {12500, 3, "12.5 kHz"},
        {0, 2, "0 kHz"},
        {1600000, 2, "1.60 MHz"},
        {5000000, 4, "5.0000 MHz"},
        {5000000, 0, "5 MHz"},
        {1605000, 2, "1.605 MHz"},
        {1606250, 3, "1.60625 MHz"},
        {99991000, 2, "99.991 MHz"},
        {-1, 2, ""},
    };
    for (const auto& c : cases) {
        const wxString text = bp->FormatListValue(c.value, c.format);
        EXPECT_EQ(text, c.text) << c.value;
        // The empty text for -1 would parse as 0, so only the other values are read back.
        if (c.value >= 0) {
            EXPECT_EQ(bp->ParseFrequency(text), c.value) << text;
        }
    }
}

TEST_F(BandPlanTest, DefaultHeadersForEveryColumnId) {
    EXPECT_EQ(bp->GetDefaultHeader(1), "Receive\nFrequency");
    EXPECT_EQ(bp->GetDefaultHeader(9), "Tone Mode");
    // Bank titles are numbered by id minus 26; both ends of the run, 27 and 50, are checked.
    EXPECT_EQ(bp->GetDefaultHeader(27), "Bank 1");
    EXPECT_EQ(bp->GetDefaultHeader(50), "Bank 24");
    EXPECT_EQ(bp->GetDefaultHeader(52), "Bank Channel\nNumber");
    EXPECT_EQ(bp->GetDefaultHeader(57), "User\nTone");
    EXPECT_EQ(bp->GetDefaultHeader(85), "UTC Offset");
    EXPECT_EQ(bp->GetDefaultHeader(97), "Color\nCode");
    // Ids the radio modules title themselves and unassigned ids have no default; all others have one.
    const std::set<LONG> untitled = {62, 63, 64, 65, 66, 67, 72, 73, 74,  75, 76, 77,
                                     78, 79, 80, 81, 87, 89, 95, 96, 100, 0,  104};
    std::set<wxString> seen;
    // Runs one id past each end of the titled range, so 0 and 104 show that ids outside it give an
    // empty title.
    for (LONG id = 0; id <= 104; ++id) {
        const wxString title = bp->GetDefaultHeader(id);
        EXPECT_EQ(title.empty(), untitled.count(id) == 1) << id;
        if (!title.empty()) {
            // The second part of the insert result is false when the title is already in the set,
            // which exposes two columns sharing one.
            EXPECT_TRUE(seen.insert(title).second) << "title of " << id << " is used twice";
        }
    }
}
