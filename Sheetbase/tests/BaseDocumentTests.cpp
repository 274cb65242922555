// The radio document base: codecs and checks, tone mapping, channel records, settings, the modified mark,
// saving (through a temporary file, never at the cost of the old file), the save prompt, the support mail and
// the reports of services that cannot be created.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "Platform/Exception.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/BaseDocument.h"
#include "Sheetbase/SendMailLink.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"
#include "testing/Unprivileged.h"

namespace {

// The module section the settings tests look in. Program-wide options such as OpenLastFile sit in
// a separate "Wavesmith" section, so the two must not be mixed up when a test writes a value.
const wxString kSection = "Yaesu\\FTM-300 Wavesmith";

// A module document reduced to what the tests look at: one sheet of four channels and a file made of a text.
class TestDoc : public CBaseDocument {
public:
    using CBaseDocument::AdjustCTCSSTone;
    using CBaseDocument::CorrectCTCSSTones;
    using CBaseDocument::GetBcd;
    using CBaseDocument::GetCksum;
    using CBaseDocument::GetFrequency;
    using CBaseDocument::GetTxFrequency;
    using CBaseDocument::IsCellularFrequency;
    using CBaseDocument::m_bRawBcdDigits;
    using CBaseDocument::m_chModel;
    using CBaseDocument::m_nBcdMultiplier3;
    using CBaseDocument::m_nBcdMultiplier4;
    using CBaseDocument::m_nStepFlags1;
    using CBaseDocument::m_nStepFlags2;
    using CBaseDocument::m_pBandPlan;
    using CBaseDocument::m_pSettings;
    using CBaseDocument::m_strFileError;
    using CBaseDocument::m_strRegistrySection;
    using CBaseDocument::SetBcd;
    using CBaseDocument::SetFileLocation;
    using CBaseDocument::SetFrequency;
    using CBaseDocument::SetTxFrequency;
    using CBaseDocument::StripTrailingSpaces;

    // The base constructor has already run by this point, and with it the creation of the
    // services, so this section only counts for calls made on the finished document.
    TestDoc() { m_strRegistrySection = kSection; }

    // The menu command, as the module's event table runs it.
    void SendMail() {
        wxCommandEvent command(wxEVT_MENU, 57612);
        OnFileSendMail(command);
    }
    bool SendMailEnabled() {
        wxUpdateUIEvent update(57612);
        // Starts out disabled, so a true answer can only come from the handler having enabled the
        // command.
        update.Enable(false);
        OnUpdateFileSendMail(update);
        return update.GetEnabled();
    }

    // Storage for SaveChannelData.
    StdMemory channels[4]{};
    // A value no test uses as a sheet, so a check that never ran can be told from one that saw a
    // real sheet.
    LONG sheetSeenByCheck = -99;
    int band = 0;
    // What the file holds, and a module failure while writing it.
    std::string content = "radio file";
    bool failWrite = false;
    // One log shared by the document and RecordingView, so the order of steps across both objects
    // can be compared as a single list.
    std::vector<std::string> events;

    // Sheet 1, channels 0 to 3, is the only storage. Anything else gives nullptr, which the save
    // test uses to ask for sheet 2 and for channel 9.
    StdMemory* GetMemoryChannel(int channel, int sheet) override {
        return sheet == 1 && channel >= 0 && channel < 4 ? &channels[channel] : nullptr;
    }
    // The record does not say which sheet it belongs to, so the check has to find it in
    // m_nCurrentSheet. The repair is made in place, on the record the caller handed in.
    void CheckChannelData(StdMemory* record) override {
        sheetSeenByCheck = m_nCurrentSheet;
        record->skip = 2; // the module's repair
    }
    // Ignores the frequency and answers what the test has set; -1 means outside every band.
    int GetBand(DWORD) override { return band; }
    void HandleRadioSpecificSaveDocument() override { events.push_back("module"); }
    // The step is logged before the failure is raised, so a failed attempt also shows as "write".
    // A failure leaves two traces: the text in m_strFileError, which the error box shows, and the
    // fail bit on the stream, which the caller of SaveObject can test.
    std::ostream& SaveObject(std::ostream& stream) override {
        events.push_back("write");
        if (failWrite) {
            m_strFileError = "The radio file could not be written.";
            stream.setstate(std::ios::failbit);
            return stream;
        }
        return stream << content;
    }
    // Views come and go in the tests without taking the document with them.
    void OnChangedViewList() override {}
};

// A file that cannot be opened reads as an empty string, so comparing with known text also proves
// that the file exists.
std::string ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the function returns. An existing file is replaced.
void WriteFile(const wxString& path, const std::string& text) {
    std::ofstream(path.fn_str(), std::ios::binary) << text;
}

// Hidden files are included so that a leftover temporary file with a leading dot is counted too.
// Without wxDIR_DIRS the search stays in this one folder.
wxArrayString FilesIn(const wxString& folder) {
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return files;
}

class BaseDocument : public ::testing::Test {
protected:
    // In place before a test body creates its first document, because the document asks for its
    // band plan while it is being constructed.
    svc::ScopedServiceOverride bandPlan{svc::BandPlanService,
                                        [] { return std::make_unique<suitetest::FakeBandPlan>(); }};
    // The test's own way into the settings. Values written here are seen by the documents and the
    // other way round, so tests can prepare and inspect settings without going through a document.
    std::unique_ptr<svc::ISettingsStore> settings =
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
};

// ---- Conversions and checks

TEST_F(BaseDocument, ValidateFrequencyFollowsTheStepPermissionsAndTheBand) {
    // A frequency passes when it lies on a raster that is always allowed or that a flag permits.
    // 146012500 is 11681 x 12500 and needs no flag; 146006250 is 23361 x 6250 but on neither the 5
    // nor the 12.5 kHz raster, so it needs kStep6250Hz. The 8.33 kHz steps are thirds of 25 kHz
    // cut to whole hertz: 8333 passes, while 16667, rounded up from 16666.67, does not. Zero is
    // refused although every step divides it.
    struct Case {
        DWORD f;
        BYTE flags1, flags2;
        int band;    // asked for; -1 = any
        int docBand; // what GetBand answers
        bool valid;
    } const cases[] = {
        {0, 0, 0, -1, 0, false},
        {0, 0x20, 0, -1, 0, false},
        {146012500, 0, 0, -1, 0, true}, // 12.5 kHz raster always allowed
        {146010000, 0, 0, -1, 0, true}, // 5 kHz
        {146006250, 0, 0, -1, 0, false},
        {146006250, 0, kStep6250Hz, -1, 0, true},
        {118008333, 0, kStep8333Hz, -1, 0, true},
        {118016667, 0, kStep8333Hz, -1, 0, false},
        {118008333, 0, 0, -1, 0, false},
        {1602000, 0, 0, -1, 0, false},
        {1602000, 0, kStep9kHzBelow2MHz, -1, 0, true},
        {2007000, 0, kStep9kHzBelow2MHz, -1, 0, false}, // 9 kHz steps only below 2 MHz
        {146002500, 0, 0, -1, 0, false},
        {146002500, 0, kStep2500Hz, -1, 0, true},
        {146000500, 0, 0, -1, 0, false},
        {146000500, kStep500Hz, 0, -1, 0, true},
        {146000100, 0, kStep100Hz, -1, 0, true},
        {146000010, 0, kStep100Hz, -1, 0, false},
        {146000010, kStep10Hz, 0, -1, 0, true},
        {146000001, kStepAnyFrequency, 0, -1, 0, true},
        {146012500, 0, 0, 2, 2, true},   // in the band asked for
        {146012500, 0, 0, 1, 2, false},  // valid step, other band
        {146012500, 0, 0, 1, -1, false}, // outside every band
        {146000001, kStepAnyFrequency, 0, 3, 1, false},
    };
    // One document serves all cases, so both flag bytes and the band have to be set anew each
    // time. The band test comes on top of the step test: even kStepAnyFrequency does not let a
    // frequency through in the wrong band.
    TestDoc doc;
    for (const Case& c : cases) {
        doc.m_nStepFlags1 = c.flags1;
        doc.m_nStepFlags2 = c.flags2;
        doc.band = c.docBand;
        EXPECT_EQ(doc.ValidateFrequency(c.f, c.band), c.valid)
            << c.f << " flags " << int(c.flags1) << "/" << int(c.flags2) << " band " << c.band;
    }
}

TEST_F(BaseDocument, ValidateOffsetFrequencyByModelLetter) {
    // With 'I' an offset has to be a multiple of 5 kHz: 5000 passes and 5001 fails. 99945000 is
    // the highest that passes here and 99950000 is refused. 'Y' and 'K' refuse 5000 and take
    // coarser offsets such as 600000 and 1600000. Zero, meaning no offset, is valid for both 'Y'
    // and 'I'.
    struct Case {
        wxChar model;
        DWORD offset;
        bool valid;
    } const cases[] = {
        {'Y', 0, true},         {'Y', 600000, true},    {'Y', 5000, false},    {'K', 5000, false},
        {'K', 1600000, true},   {'I', 5000, true},      {'I', 5001, false},    {'I', 0, true},
        {'Y', 99950000, false}, {'I', 99950000, false}, {'I', 99945000, true}, {'Y', 99900000, true},
    };
    TestDoc doc;
    for (const Case& c : cases) {
        doc.m_chModel = c.model;
        EXPECT_EQ(doc.ValidateOffsetFrequency(c.offset), c.valid) << char(c.model) << " " << c.offset;
    }
}

TEST_F(BaseDocument, CellularAndWeatherFrequencies) {
    TestDoc doc;
    // Both ranges include their lower edge and exclude their upper one: 824000000 up to 848999999,
    // and 869000000 up to 893999999.
    struct Case {
        DWORD f;
        bool cellular;
    } const cellular[] = {{823999999, false}, {824000000, true}, {848999999, true}, {849000000, false},
                          {868999999, false}, {869000000, true}, {893999999, true}, {894000000, false}};
    for (const Case& c : cellular)
        EXPECT_EQ(doc.IsCellularFrequency(c.f), c.cellular) << c.f;
    // With blocking off the answer is false even inside a range, so the function tells whether a
    // frequency is to be blocked, not merely where it lies.
    doc.SetBlockCellular(false);
    EXPECT_FALSE(doc.IsCellularFrequency(824000000));

    for (DWORD f : {162400000u, 162425000u, 162450000u, 162475000u, 162500000u, 162525000u, 162550000u,
                    161650000u, 161775000u, 163275000u})
        EXPECT_TRUE(doc.IsWeatherChannel(f)) << f;
    // 162412500 lies between two accepted channels and is still refused, so the check compares
    // exact frequencies and is not a range test.
    for (DWORD f : {162412500u, 162575000u, 0u, 146520000u})
        EXPECT_FALSE(doc.IsWeatherChannel(f)) << f;
}

TEST_F(BaseDocument, FrequencyFieldsWithTheBcdLetterAddBackTheHalfKilohertz) {
    // Three bytes hold six digits of whole kilohertz, so the 500 Hz of a 12.5 kHz step is lost on
    // writing and has to be restored on reading. 14 60 12 is 146012 kHz and reads as 146012500.
    // The last digit alone does not decide: 00 16 02 also ends in 2 but stays 1602000, a 9 kHz
    // step.
    struct Case {
        std::vector<BYTE> field;
        DWORD hz;
    } const cases[] = {
        {{0x14, 0x60, 0x12}, 146012500}, {{0x14, 0x60, 0x17}, 146017500}, {{0x14, 0x60, 0x20}, 146020000},
        {{0x00, 0x16, 0x02}, 1602000},   {{0x00, 0x70, 0x07}, 7007500},   {{0x43, 0x91, 0x25}, 439125000},
    };
    TestDoc doc;
    doc.m_chModel = 'Y';
    // The unit of a three-byte field. Without it the digits would count as plain hertz and no case
    // would match.
    doc.m_nBcdMultiplier3 = 1000;
    doc.m_nBcdMultiplier4 = 10;
    for (const Case& c : cases) {
        EXPECT_EQ(doc.GetFrequency(c.field.data()), c.hz);
        EXPECT_EQ(doc.GetTxFrequency(c.field.data()), c.hz);
        // 0xEE is not a pair of decimal digits, so a byte the function fails to write shows up in
        // the comparison.
        BYTE written[3] = {0xEE, 0xEE, 0xEE};
        doc.SetFrequency(written, c.hz);
        EXPECT_EQ(std::vector<BYTE>(written, written + 3), c.field) << c.hz;
        std::memset(written, 0xEE, 3);
        doc.SetTxFrequency(written, c.hz);
        EXPECT_EQ(std::vector<BYTE>(written, written + 3), c.field) << c.hz;
    }
}

TEST_F(BaseDocument, FrequencyFieldsOfOtherLettersAreBigEndian) {
    TestDoc doc;
    // The letter alone switches from BCD digits to plain binary, which is why no multipliers are
    // set here.
    doc.m_chModel = 'I';
    BYTE rx[3] = {};
    doc.SetFrequency(rx, 0x123456);
    EXPECT_EQ(rx[0], 0x12);
    EXPECT_EQ(rx[1], 0x34);
    EXPECT_EQ(rx[2], 0x56);
    EXPECT_EQ(doc.GetFrequency(rx), 0x123456u);
    doc.SetFrequency(rx, 0xAB123456); // only the low three bytes fit
    EXPECT_EQ(doc.GetFrequency(rx), 0x123456u);

    BYTE tx[3] = {0, 0, 0x77};
    // Unlike with 'Y', where receive and transmit fields have the same layout, the transmit value
    // here is 16 bits wide with the high byte first.
    doc.SetTxFrequency(tx, 0xBEEF);
    EXPECT_EQ(tx[0], 0xBE);
    EXPECT_EQ(tx[1], 0xEF);
    EXPECT_EQ(tx[2], 0x77); // a transmit field is two bytes
    EXPECT_EQ(doc.GetTxFrequency(tx), 0xBEEFu);
}

TEST_F(BaseDocument, BcdFieldsForEachWidthAndUnit) {
    // The size of bytes is the field width; a negative sign asks for the eighth digit as it is.
    // Widths up to 3 count in unit3, width 4 in unit4 and width 5 in single units. The value is
    // divided by the unit and the rest dropped: 999999999 / 1000 gives 999999, which reads back as
    // 999999000.
    struct Case {
        int bytes;
        LONG unit3, unit4;
        DWORD value;
        // In the positive widths 4 and 5 the eighth digit is replaced. 146522550 / 10 is 14652255,
        // whose final 5 is written as 8 and so reads back as 146522580. The 3 of 14652253 and the
        // 8 of 12345678 are both written as 0.
        std::vector<BYTE> field;
        DWORD readBack;
    } const cases[] = {
        {3, 1000, 10, 146520000, {0x14, 0x65, 0x20}, 146520000},
        {-3, 1000, 10, 146520000, {0x14, 0x65, 0x20}, 146520000},
        {2, 1000, 10, 600000, {0x06, 0x00}, 600000},
        {1, 1, 10, 42, {0x42}, 42},
        {4, 1000, 10, 146522500, {0x14, 0x65, 0x22, 0x50}, 146522500},
        {4, 1000, 10, 146522550, {0x14, 0x65, 0x22, 0x58}, 146522580}, // the 8th digit is the 2.5 kHz flag
        {4, 1000, 10, 146522530, {0x14, 0x65, 0x22, 0x50}, 146522500},
        {-4, 1000, 10, 146522530, {0x14, 0x65, 0x22, 0x53}, 146522530}, // negative: the digit stands plainly
        {5, 1000, 10, 1234567891, {0x12, 0x34, 0x56, 0x70, 0x91}, 1234567091}, // unit 1, flag at digit 8
        {-5, 1000, 10, 1234567891, {0x12, 0x34, 0x56, 0x78, 0x91}, 1234567891},
        {3, 1000, 10, 999999999, {0x99, 0x99, 0x99}, 999999000},
        // The excess stays in the top nibble, modulo 16 (12 -> C, which reads back as 4).
        {3, 1000, 10, 1234567000, {0xC3, 0x45, 0x67}, 434567000},
        // Multipliers the module has not set count as 1.
        {3, 0, 0, 123456, {0x12, 0x34, 0x56}, 123456},
        {4, 0, 0, 12345678, {0x12, 0x34, 0x56, 0x70}, 12345670},
    };
    TestDoc doc;
    for (const Case& c : cases) {
        doc.m_nBcdMultiplier3 = c.unit3;
        doc.m_nBcdMultiplier4 = c.unit4;
        // Filled with ones so that a nibble left over from before would spoil the comparison;
        // SetBcd has to overwrite whole bytes.
        std::vector<BYTE> field(c.field.size(), 0xFF);
        doc.SetBcd(field.data(), c.value, c.bytes);
        EXPECT_EQ(field, c.field) << c.value << " in " << c.bytes;
        // Reads the expected field and not the one just written, so a fault in writing cannot hide
        // one in reading.
        EXPECT_EQ(doc.GetBcd(c.field.data(), c.bytes), c.readBack) << c.value << " in " << c.bytes;
    }
    // Width zero must neither write through the pointer nor read from it.
    BYTE untouched = 0x5A;
    doc.SetBcd(&untouched, 99, 0);
    EXPECT_EQ(untouched, 0x5A);
    EXPECT_EQ(doc.GetBcd(&untouched, 0), 0u);
}

TEST_F(BaseDocument, BcdNibblesAboveNineCountAsValueMinusEightUnlessRaw) {
    TestDoc doc;
    doc.m_nBcdMultiplier3 = 1;
    // A counts as 2 and F as 7, giving 2 x 10000 + 7 x 1000 = 27000. In raw mode the same nibbles
    // count as 10 and 15.
    const BYTE field[3] = {0x0A, 0xF0, 0x00}; // nibbles 0 A F 0 0 0
    EXPECT_EQ(doc.GetBcd(field, 3), 27000u);
    doc.m_bRawBcdDigits = true;
    EXPECT_EQ(doc.GetBcd(field, 3), 115000u); // 10 * 10000 + 15 * 1000
}

TEST_F(BaseDocument, ChecksumIsTheByteSumOfAllButTheLastByte) {
    TestDoc doc;
    // The values i * 7 + 3 are all different and none is zero here, so leaving out one byte or
    // adding the last one would change the result. The sum runs well past 255, which checks that
    // only its low byte is kept.
    std::vector<BYTE> block(131);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7 + 3);
    unsigned sum = 0;
    for (size_t i = 0; i < 130; ++i)
        sum += block[i];
    EXPECT_EQ(doc.GetCksum(block.data(), 131), static_cast<BYTE>(sum));
    const BYTE two[2] = {0x42, 0x99};
    EXPECT_EQ(doc.GetCksum(two, 2), 0x42);
    // A block of one byte holds nothing but its checksum place, so the sum is zero. Length 0 must
    // give the same and not run on from a length of minus one.
    EXPECT_EQ(doc.GetCksum(two, 1), 0);
    EXPECT_EQ(doc.GetCksum(two, 0), 0);
}

TEST_F(BaseDocument, StripTrailingSpacesTrimsOnlyBlanksAtTheEnd) {
    TestDoc doc;
    // The all-blank text checks that trimming stops at the start of the buffer, and "A\t " that a
    // tab ends the trimming. The text is shortened in place, hence the writable copy below.
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {{"CQ DX   ", "CQ DX"}, {"   ", ""}, {"", ""}, {"A\t ", "A\t"}, {"NOSPACE", "NOSPACE"}};
    for (const Case& c : cases) {
        char buffer[16];
        std::strcpy(buffer, c.in);
        doc.StripTrailingSpaces(buffer);
        EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
    }
}

// ---- Tones

TEST_F(BaseDocument, ToneMappingBetweenTheApplicationAndTheRadios) {
    // Tones are positions in a list and kind selects the radio's list. Kind 0 passes the number
    // through, and 8 is the answer whenever there is no counterpart: an unknown kind (9), a
    // position past the list's end (39 or 200 in kind 1) or an application tone the radio lacks
    // (26 in kind 1). Kind 5 moves the application's tone 50 to the front, so 50 becomes 0 and 10
    // becomes 11. Kind 7 keeps the application's 25 at the end, as 59, and its 26 closes up to 25.
    struct Case {
        BYTE tone, kind;
        bool toApplication;
        BYTE result;
    } const cases[] = {
        {1, 4, false, 8},   {38, 8, true, 60}, {50, 5, false, 0},  {0, 5, true, 50},   {12, 0, true, 12},
        {12, 9, true, 8},   {26, 1, true, 27}, {27, 1, false, 26}, {26, 1, false, 8},  {38, 1, true, 48},
        {39, 1, true, 8},   {27, 2, true, 27}, {28, 2, true, 29},  {46, 2, true, 49},  {32, 3, true, 40},
        {41, 3, true, 49},  {1, 4, true, 2},   {37, 4, true, 48},  {60, 8, false, 38}, {60, 4, false, 8},
        {10, 5, false, 11}, {11, 5, true, 10}, {0, 6, false, 9},   {50, 6, false, 0},  {58, 6, false, 8},
        {8, 6, true, 58},   {9, 6, true, 0},   {24, 7, false, 24}, {59, 7, false, 25}, {25, 7, false, 26},
        {25, 7, true, 59},  {26, 7, true, 25}, {24, 7, true, 24},  {200, 1, true, 8},
    };
    TestDoc doc;
    for (const Case& c : cases)
        EXPECT_EQ(doc.AdjustCTCSSTone(c.tone, c.kind, c.toApplication), c.result)
            << int(c.tone) << " kind " << int(c.kind) << (c.toApplication ? " to application" : " to radio");

    // Every tone a radio has comes back as itself.
    const struct {
        // radioTones is the length of the list, so positions run from 0 to one less. The round
        // trip starts from the radio because the other direction loses tones: in kind 1 the
        // application's 26 becomes 8 and cannot be recovered.
        BYTE kind;
        int radioTones;
    } lists[] = {{1, 39}, {2, 47}, {3, 42}, {4, 38}, {5, 51}, {6, 59}, {7, 60}, {8, 39}};
    for (const auto& list : lists)
        for (int radio = 0; radio < list.radioTones; ++radio) {
            const BYTE app = doc.AdjustCTCSSTone(static_cast<BYTE>(radio), list.kind, true);
            EXPECT_EQ(doc.AdjustCTCSSTone(app, list.kind, false), radio) << int(list.kind) << " " << radio;
        }
}

TEST_F(BaseDocument, CorrectCTCSSTonesKeepsOnlyTheUpperTonesOfTheShortList) {
    TestDoc doc;
    // The kept numbers agree with kind 1 of AdjustCTCSSTone, where radio tones 26 and 38 map to 27
    // and 48 while 26 has no counterpart. Rejected tones fall back to 8, as they do there.
    EXPECT_EQ(doc.CorrectCTCSSTones(26, 0, 1), 8);
    EXPECT_EQ(doc.CorrectCTCSSTones(28, 0, 1), 8);
    EXPECT_EQ(doc.CorrectCTCSSTones(49, 0, 1), 8);
    EXPECT_EQ(doc.CorrectCTCSSTones(27, 0, 1), 27);
    EXPECT_EQ(doc.CorrectCTCSSTones(48, 0, 1), 48);
    EXPECT_EQ(doc.CorrectCTCSSTones(25, 0, 1), 25);
    // The correction needs this exact pair of arguments, 0 and 1. Changing either one leaves tone
    // 28 alone.
    EXPECT_EQ(doc.CorrectCTCSSTones(28, 1, 1), 28);
    EXPECT_EQ(doc.CorrectCTCSSTones(28, 0, 0), 28);
}

// ---- Channel records

TEST_F(BaseDocument, SimpleEditChannelIsPrefilledForTheFrequency) {
    // The tone depends on the letter, 12 for 'Y' and 8 for 'I'. The step follows the frequency:
    // the 6.25 kHz raster gives 4 and comes before the 7 that 'Y' otherwise gets around 446 MHz.
    // An 8.33 kHz channel gives 5 with 'I' only; with 'Y' it gets the step of its range. A weather
    // channel such as 162550000 is prefilled with skip 1.
    struct Case {
        wxChar model;
        DWORD f;
        BYTE tone, step, skip;
    } const cases[] = {
        {'Y', 146520000, 12, 0, 0}, {'Y', 146006250, 12, 4, 0}, {'Y', 446025000, 12, 7, 0},
        {'Y', 446006250, 12, 4, 0}, {'Y', 146008333, 12, 0, 0}, {'I', 146008333, 8, 5, 0},
        {'Y', 446008333, 12, 7, 0}, {'Y', 162550000, 12, 0, 1}, {'I', 400000000, 8, 0, 0},
    };
    TestDoc doc;
    for (const Case& c : cases) {
        doc.m_chModel = c.model;
        StdMemory* m = doc.GetSimpleEditChannel(c.f);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->txPower, 2);
        EXPECT_EQ(m->ctcssTone, c.tone) << c.f;
        EXPECT_EQ(m->rxCtcssTone, c.tone) << c.f;
        EXPECT_EQ(m->step, c.step) << char(c.model) << " " << c.f;
        EXPECT_EQ(m->skip, c.skip) << c.f;
        EXPECT_EQ(DWORD{m->rxFrequency}, 0u); // the caller fills the frequency
    }
    doc.GetSimpleEditChannel(146520000)->SetName("LEFTOVER");
    EXPECT_EQ(doc.GetSimpleEditChannel(146520000)->GetName(), ""); // cleared on every call
}

TEST_F(BaseDocument, SaveChannelDataRepairsShortLongNamesAndStoresTheRecord) {
    TestDoc doc;
    StdMemory record{};
    record.rxFrequency = 146520000;
    record.SetName("SIMPLEX 20"); // ten characters
    // Sets up a contradictory record: the name is short, but the flag says long and old text is
    // left in the extension. Saving has to clear both.
    record.longName = 1;
    const char16_t extension[] = u"XY";
    // Copies three 16-bit units, the two letters and the terminator.
    std::memcpy(record.Bytes() + offsetof(StdMemory, nameExtension), extension, sizeof extension);
    doc.SaveChannelData(&record, 1, 2);
    EXPECT_EQ(doc.sheetSeenByCheck, 1);
    EXPECT_EQ(doc.channels[2].longName, 0);
    char16_t firstOfExtension = u'?';
    // Copied out byte by byte because the extension is reached through a byte pointer, which
    // promises nothing about the alignment of a char16_t.
    std::memcpy(&firstOfExtension, doc.channels[2].Bytes() + offsetof(StdMemory, nameExtension), 2);
    EXPECT_EQ(firstOfExtension, 0);
    EXPECT_EQ(doc.channels[2].skip, 2); // the module's repair is stored too
    EXPECT_EQ(doc.channels[2].GetName(), "SIMPLEX 20");
    // The two are equal only because the repairs were made in the caller's record before it was
    // stored. Whoever calls SaveChannelData must expect its argument to change.
    EXPECT_EQ(std::memcmp(&doc.channels[2], &record, sizeof record), 0);

    StdMemory longRecord{};
    longRecord.rxFrequency = 446000000;
    longRecord.SetName("NATIONAL SIMPLEX 70CM");
    // SetName sets the flag itself for these 21 characters. If it did not, the next check would
    // not show that a genuine long name survives the repair.
    ASSERT_EQ(longRecord.longName, 1);
    doc.SaveChannelData(&longRecord, 1, 3);
    EXPECT_EQ(doc.channels[3].GetName(), "NATIONAL SIMPLEX 70CM");

    // A channel the module has no record for stores nothing; the sheet being stored is back as it was.
    const StdMemory before = doc.channels[0];
    // The check still runs and sees sheet 2, so it comes before the test for a missing record.
    doc.SaveChannelData(&record, 2, 0);
    EXPECT_EQ(doc.sheetSeenByCheck, 2);
    EXPECT_EQ(std::memcmp(&doc.channels[0], &before, sizeof before), 0);
    // Passes when the null record for channel 9 is not written through.
    doc.SaveChannelData(&record, 1, 9);
}

TEST_F(BaseDocument, NeutralAnswersOfTheBase) {
    TestDoc doc;
    // None of the functions asked below is overridden in TestDoc, so these are the answers a
    // module inherits when it adds nothing.
    CBaseDocument& base = doc;
    EXPECT_TRUE(base.FileForThisRadio());
    EXPECT_EQ(base.GetBlockCount(true, 3), 0);
    EXPECT_EQ(base.GetANICode(1), "");
    EXPECT_EQ(base.GetChModel(), 0);
    EXPECT_FALSE(base.GetDebugIO());
    EXPECT_FALSE(base.GetExpandRx());
    // One more than a byte can hold, so it can never equal a byte that was received.
    EXPECT_EQ(base.GetFirstByte(), 0x100);
    EXPECT_EQ(base.GetInterfaceCableType(), 0);
    EXPECT_EQ(base.GetModuleType(), "");
    EXPECT_EQ(base.GetNumberOfMemoryChannels(1), 1);
    EXPECT_EQ(base.GetNumberOfFixedMemoryChannelsAtTop(1), 0);
    EXPECT_EQ(base.GetNumberOfFixedMemoryChannelsAtBottom(1), 0);
    EXPECT_EQ(base.GetNumberOfSkipColumnsAllowed(), 1);
    EXPECT_EQ(base.GetPriorityChannel(), 0);
    EXPECT_EQ(base.GetRegistrySection(), kSection);
    wxString start = "unchanged";
    EXPECT_EQ(base.GetStartTransferString(start), 0);
    EXPECT_EQ(base.GetSystemDataSize(), 0);
    EXPECT_EQ(base.GetTotalNumberOfBlocksToTransfer(false), 0);
    EXPECT_EQ(base.GetTurnOnPrompt(), "");
    EXPECT_EQ(base.GetWriteByteDelay(), 0);
    EXPECT_EQ(base.HandleSpecialIOChecksum(), 0);
    EXPECT_EQ(base.IsAckNeeded(5), 0);
    for (int sheet : {1, 5})
        EXPECT_TRUE(base.IsCopyAllowed(sheet) && base.IsCutAllowed(sheet) && base.IsDeleteAllowed(sheet) &&
                    base.IsInsertAllowed(sheet) && base.IsPasteAllowed(sheet) && base.IsSortAllowed(sheet));
    EXPECT_EQ(base.SetRadioHeaderInfo(7), -1);
    EXPECT_FALSE(base.TransferFromRadio());
    // The default when nothing is stored. The support mail tests rely on it to get a settings file
    // without switching the option on.
    EXPECT_TRUE(base.UseSettingFiles());
    // The band plan's answers.
    EXPECT_EQ(base.GetOffsetForFrequency(146520000), 600000u);
    EXPECT_EQ(base.GetOffsetForFrequency(28000000), 0u);
    EXPECT_EQ(base.IsHamFrequency(146520000), 1);
    EXPECT_EQ(base.IsHamFrequency(100000000), 0);
}

// ---- Settings

TEST_F(BaseDocument, OptionSettersKeepTheValueAndStoreItInTheModuleSection) {
    TestDoc doc;
    doc.SetSendSpeedAdjustment(35);
    EXPECT_EQ(doc.GetSendSpeedAdjustment(), 35);
    // The default of -1 cannot be mistaken for a stored value, so a setter that only changes its
    // member would be caught.
    EXPECT_EQ(settings->GetInt(kSection, "SendSpeedAdjustment", -1), 35);

    // Only 1 switches the option on, yet the argument is stored as given: 2 leaves the option off
    // in the document and writes 2 to the settings.
    struct Case {
        int argument;
        bool use;
    } const cases[] = {{1, true}, {0, false}, {2, false}, {1, true}};
    for (const Case& c : cases) {
        doc.SetUseSettingFiles(c.argument);
        EXPECT_EQ(doc.UseSettingFiles(), c.use) << c.argument;
        EXPECT_EQ(settings->GetInt(kSection, "UseSettingFiles", -1), c.argument);
    }

    doc.SetRadioType(0x1203);
    doc.SetConvertSplits(true);
}

TEST_F(BaseDocument, LastFileFollowsOpenLastFile) {
    // The path lies in the module's section but the option in the program-wide one. A missing
    // option counts as on, 0 turns the file off, and without a section the answer is empty even
    // when the option is on.
    struct Case {
        int openLastFile; // -1 = not set
        const char* section;
        const char* result;
    } const cases[] = {
        {-1, "Yaesu\\FTM-300 Wavesmith", "/home/ham/club.FTM300"},
        {1, "Yaesu\\FTM-300 Wavesmith", "/home/ham/club.FTM300"},
        {0, "Yaesu\\FTM-300 Wavesmith", ""},
        {1, "", ""},
    };
    settings->WriteString(kSection, "LastFileV3", "/home/ham/club.FTM300");
    for (const Case& c : cases) {
        if (c.openLastFile < 0)
            settings->DeleteValue("Wavesmith", "OpenLastFile");
        else
            settings->WriteInt("Wavesmith", "OpenLastFile", c.openLastFile);
        TestDoc doc;
        doc.m_strRegistrySection = c.section;
        EXPECT_EQ(doc.GetLastFile(), c.result) << c.openLastFile << " [" << c.section << "]";
    }
}

TEST_F(BaseDocument, FileLocationIsMadeInTheDocumentsFolder) {
    TestDoc doc;
    // Neither level exists for certain beforehand, so both the program's folder and the one for
    // the radio have to be made.
    doc.SetFileLocation("Wavesmith", "FTM-300");
    const wxString expected = wxStandardPaths::Get().GetDocumentsDir() + "/Wavesmith/FTM-300";
    EXPECT_EQ(doc.GetFileLocation(), expected);
    EXPECT_TRUE(wxDirExists(expected));
    doc.SetFileLocation("Wavesmith", "FTM-300"); // already there
    EXPECT_EQ(doc.GetFileLocation(), expected);
}

// ---- Modified flag and title

TEST_F(BaseDocument, TheTitleMarkFollowsTheModifiedFlag) {
    // Each state is set twice because the mark must be neither doubled nor cut from a title that
    // has none. Both entries have to behave alike, since the framework calls Modify and not
    // SetModifiedFlag.
    struct Step {
        const char* how; // "set", "modify" (the framework's entry)
        bool modified;
        const char* title;
    } const steps[] = {
        {"set", true, "Club.FTM300 *"},    {"set", true, "Club.FTM300 *"},
        {"set", false, "Club.FTM300"},     {"set", false, "Club.FTM300"},
        {"modify", true, "Club.FTM300 *"}, {"modify", true, "Club.FTM300 *"},
        {"modify", false, "Club.FTM300"},
    };
    TestDoc doc;
    doc.SetTitle("Club.FTM300");
    for (const Step& s : steps) {
        if (std::strcmp(s.how, "set") == 0)
            doc.SetModifiedFlag(s.modified);
        else
            doc.Modify(s.modified);
        EXPECT_EQ(doc.IsModified(), s.modified) << s.how;
        EXPECT_EQ(doc.GetTitle(), s.title) << s.how << " " << s.modified;
    }

    // A document known only by its file takes the file's name for the mark.
    TestDoc named;
    named.SetFilename("/home/ham/Repeaters.FTM300");
    named.SetModifiedFlag(true);
    EXPECT_EQ(named.GetUserReadableName(), "Repeaters.FTM300 *");
    named.SetModifiedFlag(false);
    EXPECT_EQ(named.GetUserReadableName(), "Repeaters.FTM300");
}

// ---- Saving

// A grid view that records what saving asks of it.
class RecordingView : public wxView, public sheetbase::DocumentGridView, public plat::MessageTarget {
public:
    // SetDocument puts the view in the document's list, where saving finds it. A view must be
    // declared after its document: it takes itself off the list on destruction, so it has to go
    // first.
    explicit RecordingView(TestDoc& doc) : m_doc(doc) { SetDocument(&doc); }
    void OnDraw(wxDC*) override {}
    // False means that the entry being typed was refused. The call is logged either way.
    bool AcceptActiveCell() override {
        m_doc.events.push_back("accept");
        return !refuseCell;
    }
    void ClearAllErrors() override { m_doc.events.push_back("clear"); }
    // Fails by exception and not by return value, so the callers have to undo their changes while
    // the exception passes through them.
    void ReadSheets() override {
        m_doc.events.push_back("read");
        if (refuse)
            throw plat::Exception("A cell needs a value.");
    }
    bool refuse = false;
    bool refuseCell = false; // the cell the user is in holds an entry its check refuses

private:
    TestDoc& m_doc;
};

TEST_F(BaseDocument, SavingReadsTheGridWritesTheFileAndRecordsIt) {
    const wxString folder = suitetest::MakeTempDir("save");
    const wxString path = folder + "/Club.FTM300";
    WriteFile(path, "old contents");
    // Not a mode a new file would usually get, so finding it after the save shows that it was
    // carried over from the old file.
    chmod(path.fn_str(), 0640);

    TestDoc doc;
    RecordingView view(doc);
    doc.SetTitle("Untitled1");
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The order matters: the entry still being typed has to reach the grid before old errors are
    // cleared and the cells are read, and the module finishes its data before the file is written.
    EXPECT_EQ(doc.events, (std::vector<std::string>{"accept", "clear", "read", "module", "write"}));
    EXPECT_EQ(ReadFile(path), "radio file");
    EXPECT_EQ(FilesIn(folder).size(), 1u); // no temporary file left behind
    struct stat st {};
    stat(path.fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the old file's permissions stay
    EXPECT_FALSE(doc.IsModified());
    // Saving removes the mark but does not rename the document; only its file name follows the
    // path.
    EXPECT_EQ(doc.GetTitle(), "Untitled1");
    EXPECT_EQ(doc.GetFilename(), path);
    EXPECT_EQ(settings->GetString(kSection, "LastFileV3", ""), path);

    // With the no-record flag the file is written but not recorded.
    const wxString other = folder + "/Other.FTM300";
    // This flag shares its byte with the step permissions, so setting it by assignment also clears
    // those. The document has no use for them in the rest of this test.
    doc.m_nStepFlags2 = kNoLastFileRecord;
    ASSERT_TRUE(doc.OnSaveDocument(other));
    EXPECT_EQ(ReadFile(other), "radio file");
    EXPECT_EQ(settings->GetString(kSection, "LastFileV3", ""), path);
}

TEST_F(BaseDocument, AnEntryTheUserHasToCorrectStopsTheSaveBeforeAnythingIsReadOrWritten) {
    const wxString path = suitetest::MakeTempDir("save") + "/Club.FTM300";
    WriteFile(path, "old contents");
    TestDoc doc;
    RecordingView view(doc);
    view.refuseCell = true;
    doc.SetTitle("Club.FTM300");
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    // The list ends after the first step: the refusal comes before errors are cleared, cells are
    // read or a file is opened.
    EXPECT_EQ(doc.events, (std::vector<std::string>{"accept"}));
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_TRUE(doc.IsModified());
    // The refused path must not become the document's file, or a later save would go there without
    // asking.
    EXPECT_EQ(doc.GetFilename(), "");
}

TEST_F(BaseDocument, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    // The first case fails on creating a file in the folder, the second while the module is
    // writing. Both must leave the same state behind; only the box differs.
    struct Case {
        const char* what;
        bool readOnlyFolder;
        bool moduleFails;
        const char* caption; // nullptr: the program's name
        const char* text;    // part of the box's text
    } const cases[] = {
        {"read-only folder", true, false, nullptr, "Permission denied"},
        {"module's own error", false, true, "File Error", "The radio file could not be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the shared temporary folder, which an unprivileged user can reach.
        char pattern[] = "/tmp/vantrel-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const wxString folder = pattern;
        chmod(pattern, 0755);
        const wxString path = folder + "/Club.FTM300";
        WriteFile(path, "old contents");
        // Known beforehand so that a path recorded by the failed save would show.
        settings->WriteString(kSection, "LastFileV3", "/earlier.FTM300");

        TestDoc doc;
        doc.SetTitle("Club.FTM300");
        doc.SetModifiedFlag(true);
        doc.failWrite = c.moduleFails;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        bool saved;
        if (c.readOnlyFolder) {
            chmod(pattern, 0555);
            // Needed when the tests run as root, for whom a folder without write permission is no
            // obstacle. The object lives only in this block, so the usual rights are back before
            // the permissions are changed again.
            suitetest::Unprivileged user;
            saved = doc.OnSaveDocument(path);
        } else {
            saved = doc.OnSaveDocument(path);
        }
        // Makes the folder writable again; otherwise it could not be emptied at the end of the
        // case.
        chmod(pattern, 0755);
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFile(path), "old contents");
        EXPECT_EQ(FilesIn(folder).size(), 1u);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetTitle(), "Club.FTM300 *");
        EXPECT_EQ(doc.GetFilename(), "");
        EXPECT_EQ(settings->GetString(kSection, "LastFileV3", ""), "/earlier.FTM300");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        // A reason from the system appears under the program's name with an exclamation mark. A
        // module's own text gets "File Error" and the error icon.
        EXPECT_EQ(boxes.Calls()[0].caption,
                  c.caption ? wxString(c.caption) : wxAppConsole::GetInstance()->GetAppDisplayName());
        EXPECT_NE(boxes.Calls()[0].text.Find(c.text), wxNOT_FOUND) << boxes.Calls()[0].text;
        EXPECT_EQ(boxes.Calls()[0].style & MB_ICONMASK, c.moduleFails ? MB_ICONERROR : MB_ICONEXCLAMATION);
        // A text left standing would be shown again at the next failure, even one with a different
        // cause.
        EXPECT_TRUE(doc.m_strFileError.empty()); // shown once, then gone
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
}

TEST_F(BaseDocument, SaveModifiedAsksWithTheTitleWithoutItsMark) {
    // The result tells whether closing may go on. IDNO says yes without writing and leaves the
    // changes marked. IDYES says yes only if the save worked, so a failed save keeps the document
    // open and the changes alive.
    struct Case {
        bool modified;
        int answer; // 0 = no box expected
        bool saveFails;
        bool result;
        bool written;
        bool modifiedAfter;
    } const cases[] = {
        {false, 0, false, true, false, false},   {true, IDCANCEL, false, false, false, true},
        {true, IDNO, false, true, false, true},  {true, IDYES, false, true, true, false},
        {true, IDYES, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modified << " answer " << c.answer << " fails " << c.saveFails);
        const wxString path = suitetest::MakeTempDir("prompt") + "/Club.FTM300";
        WriteFile(path, "old contents");
        TestDoc doc;
        doc.SetFilename(path);
        // Together with the file name this lets the framework save straight to the path. Without
        // it a document counts as never saved and the framework would ask for a name.
        doc.SetDocumentSaved(true);
        doc.SetTitle("Club.FTM300");
        doc.SetModifiedFlag(c.modified);
        doc.failWrite = c.saveFails;
        plat::ScriptedMessageBoxes boxes;
        if (c.answer)
            boxes.Answer(c.answer);
        // Answers are used in the order they are queued, so the one for the error box has to
        // follow the one for the prompt.
        if (c.saveFails)
            boxes.Answer(IDOK); // the save error
        EXPECT_EQ(doc.OnSaveModified(), c.result);
        // No answer may be left over, which proves that each expected box really appeared.
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(ReadFile(path), c.written ? "radio file" : "old contents");
        EXPECT_EQ(doc.IsModified(), c.modifiedAfter);
        if (c.answer) {
            ASSERT_FALSE(boxes.Calls().empty());
            EXPECT_EQ(boxes.Calls()[0].text, "Save changes to Club.FTM300?");
            EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
        }
    }
}

TEST_F(BaseDocument, OpeningReportsTheModulesErrorOrTheReason) {
    TestDoc doc;
    plat::ScriptedMessageBoxes boxes;
    // One answer for each of the two failed openings below.
    boxes.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(doc.OnOpenDocument(suitetest::MakeTempDir("open") + "/missing.FTM300"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.Find("missing.FTM300"), wxNOT_FOUND);
    EXPECT_NE(boxes.Calls()[0].text.Find("No such file"), wxNOT_FOUND);

    // Set beforehand as a module would leave it. It takes precedence over the system's reason,
    // although this file is missing as well.
    doc.m_strFileError = "Not a radio file for this radio.";
    EXPECT_FALSE(doc.OnOpenDocument("/nonexistent/x.FTM300"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "Not a radio file for this radio.");
    EXPECT_EQ(boxes.Calls()[1].caption, "File Error");
}

// ---- Support mail

struct MailRecord {
    bool made = false;
    // Neither null nor a real window, so a parent that was never set can be told from one set to
    // null.
    HWND parent = reinterpret_cast<HWND>(1);
    wxString radioFile, settingsFile;
    bool ran = false;
    std::string copyAtRun; // the radio file's content while the dialog runs
    wxString copyFolderMode;
};

class FakeSendMail : public sheetbase::ISendMailDialog {
public:
    // The results go into the test's record because the dialog itself is gone by the time the
    // command returns.
    explicit FakeSendMail(MailRecord& r) : m_r(r) { m_r.made = true; }
    void SetMyParent(HWND parent) override { m_r.parent = parent; }
    void SetRadioFile(const wxString& path) override { m_r.radioFile = path; }
    void SetSettingsFile(const wxString& path) override { m_r.settingsFile = path; }
    // The file and its folder have to be looked at now, since a private copy is deleted once the
    // dialog closes. If the folder cannot be examined, the mode stays empty and cannot match the
    // expected one.
    int DoModal() override {
        m_r.ran = true;
        m_r.copyAtRun = ReadFile(m_r.radioFile);
        struct stat st {};
        if (stat(wxFileName(m_r.radioFile).GetPath().fn_str(), &st) == 0)
            m_r.copyFolderMode = wxString::Format("%o", st.st_mode & 0777);
        return IDOK;
    }

private:
    MailRecord& m_r;
};

class SupportMail : public BaseDocument {
protected:
    // A temporary-files folder of this test's own, so that what is left there can be seen.
    const std::string tempDir = suitetest::MakeTempDir("tmp");
    // A member only so that setenv runs before the test body. It has to follow tempDir, whose text
    // it uses.
    const int tmpSet = setenv("TMPDIR", tempDir.c_str(), 1);
    MailRecord mail;
    // Registering returns the maker used until now, which the destructor puts back. That matters
    // because the new one refers to this fixture's record and must not be called after the fixture
    // is gone.
    sheetbase::SendMailMaker previous =
        sheetbase::RegisterSendMailMaker([this](HWND) { return std::make_unique<FakeSendMail>(mail); });
    ~SupportMail() override { sheetbase::RegisterSendMailMaker(previous); }
};

TEST_F(SupportMail, ASavedDocumentGoesAsItsOwnFile) {
    const wxString path = suitetest::MakeTempDir("mail") + "/Club.FTM300";
    WriteFile(path, "saved");
    TestDoc doc;
    RecordingView view(doc);
    doc.SetFilename(path);
    doc.SetDocumentSaved(true);
    doc.SendMail();
    EXPECT_TRUE(mail.ran);
    // The dialog belongs to the window of the document's view.
    EXPECT_EQ(mail.parent, view.GetSafeHwnd());
    EXPECT_EQ(mail.radioFile, path);
    EXPECT_EQ(mail.copyAtRun, "saved");
    // Setting files are in use by default, but no current one is stored here, so none goes along.
    EXPECT_EQ(mail.settingsFile, "");
    EXPECT_TRUE(doc.events.empty()); // nothing was saved
    EXPECT_TRUE(doc.SendMailEnabled());
}

TEST_F(SupportMail, AChangedOrUntitledDocumentGoesAsAPrivateCopy) {
    // An unmodified document is copied too when it has no file yet. The name comes from the title
    // without its mark, and the extension is added only where it is missing. "Radio Untitled1"
    // loses the blank and everything after it, while a title that begins with "Untitled" is kept
    // whole.
    struct Case {
        const char* title;
        bool modified;
        const char* fileName;
    } const cases[] = {
        {"Club.FTM300", true, "Club.FTM300"},
        {"Untitled1", false, "Untitled1.FTM300"},
        {"Radio Untitled1", true, "Radio.FTM300"},
        {"AUntitled1", true, "AUntitled1.FTM300"}, // "Untitled" at position 1 is kept
    };
    wxDocManager manager;
    // The manager owns the template and deletes it, so there is no delete here. It supplies the
    // extension for the copies; the class arguments can be null because it is never asked to
    // create a document or a view.
    auto* docTemplate = new wxDocTemplate(&manager, "FTM300", "*.FTM300", "", "FTM300", "FTM300RadioData", "",
                                          nullptr, nullptr);
    settings->WriteString(kSection, "LastFileV3", "/earlier.FTM300");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The record belongs to the fixture, so results of the previous case have to be cleared
        // first.
        mail = MailRecord{};
        TestDoc doc;
        doc.SetDocumentTemplate(docTemplate);
        doc.SetTitle(c.title);
        doc.SetModifiedFlag(c.modified);
        const wxString titleBefore = doc.GetTitle();
        doc.SendMail();
        EXPECT_TRUE(mail.ran);
        EXPECT_EQ(wxFileName(mail.radioFile).GetFullName(), c.fileName);
        EXPECT_TRUE(wxFileName(mail.radioFile).GetPath().StartsWith(tempDir + "/vantrel-mail-"));
        EXPECT_EQ(mail.copyAtRun, "radio file");
        // Only the owner may enter the folder, which keeps the unsaved data from other users of a
        // shared temporary folder.
        EXPECT_EQ(mail.copyFolderMode, "700");
        // The copy and its folder are gone; the document is as it was.
        EXPECT_FALSE(wxFileExists(mail.radioFile));
        EXPECT_FALSE(wxDirExists(wxFileName(mail.radioFile).GetPath()));
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_EQ(doc.GetTitle(), titleBefore);
        EXPECT_EQ(doc.GetFilename(), "");
        // The copy goes through the normal writing path, but its temporary location must not be
        // remembered as the last file.
        EXPECT_EQ(settings->GetString(kSection, "LastFileV3", ""), "/earlier.FTM300");
    }
}

TEST_F(SupportMail, TheCurrentSettingFileGoesAlongWhenSettingFilesAreUsed) {
    settings->WriteString(kSection, "Current Setting File", "Club.rsf");
    settings->WriteString(kSection, "SettingDir", "/home/ham/Settings/");
    TestDoc doc;
    doc.SetTitle("Untitled1");
    doc.SendMail();
    // The folder's trailing slash is not doubled when the file name is joined to it.
    EXPECT_EQ(mail.settingsFile, "/home/ham/Settings/Club.rsf");

    mail = MailRecord{};
    // Both settings remain stored, so the empty path below comes from the option alone.
    doc.SetUseSettingFiles(0);
    doc.SendMail();
    EXPECT_TRUE(mail.ran);
    EXPECT_EQ(mail.settingsFile, "");
}

TEST_F(SupportMail, ACopyThatCannotBeSavedEndsTheCommand) {
    TestDoc doc;
    doc.SetTitle("Club.FTM300");
    doc.SetModifiedFlag(true);
    doc.failWrite = true;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    doc.SendMail();
    EXPECT_FALSE(mail.ran);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "File Error");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Club.FTM300 *");
    // The private folder has to go on this path too, even though the dialog never ran.
    EXPECT_FALSE(wxDir(tempDir).HasSubDirs());
}

TEST_F(SupportMail, AGridThatRefusesToBeReadLeavesTheDocumentAsItWas) {
    TestDoc doc;
    RecordingView view(doc);
    view.refuse = true;
    doc.SetTitle("Club.FTM300");
    doc.SetModifiedFlag(true);
    // This byte also carries kNoLastFileRecord. Any change made to it for the copy has to be
    // undone although an exception ends the command; a bit left behind would stop later saves from
    // being recorded.
    doc.m_nStepFlags2 = kStep6250Hz;
    EXPECT_THROW(doc.SendMail(), plat::Exception);
    EXPECT_FALSE(mail.ran);
    EXPECT_EQ(doc.m_nStepFlags2, kStep6250Hz);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Club.FTM300 *");
    EXPECT_FALSE(wxDir(tempDir).HasSubDirs());
}

// ---- Service creation

TEST(BaseDocumentServices, ABandPlanThatCannotBeCreatedIsTriedTwiceAndReportedOnce) {
    int attempts = 0;
    svc::ScopedServiceOverride failing(svc::BandPlanService, [&attempts] {
        ++attempts;
        return svc::Creation::Failure(static_cast<HRESULT>(0x80040154u), "Class not registered");
    });
    // Has to exist before the document, since the box appears during construction.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    TestDoc doc;
    EXPECT_EQ(attempts, 2);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].owner, nullptr);
    // The second line is the failure code in hexadecimal. The description passed along with it is
    // not shown.
    EXPECT_EQ(boxes.Calls()[0].text, "Control could not be created. 5500\n0x80040154");
    EXPECT_EQ(boxes.Calls()[0].caption, "Control Error");
    EXPECT_EQ(doc.m_pBandPlan.get(), nullptr);
    EXPECT_NE(doc.m_pSettings.get(), nullptr);
    // The document carries on without it.
    EXPECT_EQ(doc.GetOffsetForFrequency(146520000), 0u);
    EXPECT_EQ(doc.IsHamFrequency(146520000), 0);
    // Asking for any band needs no band plan: 146520000 is a multiple of 5000 and passes on its
    // step alone.
    EXPECT_TRUE(doc.ValidateFrequency(146520000, -1));
}

TEST(BaseDocumentServices, ABandPlanThatComesUpOnTheSecondTryIsNotReported) {
    int attempts = 0;
    // The return type has to be written out because the two returns have different types, and a
    // lambda could not deduce a common one.
    svc::ScopedServiceOverride flaky(svc::BandPlanService, [&attempts]() -> svc::Creation {
        if (++attempts == 1)
            return svc::Creation::Failure(E_FAIL);
        return std::make_unique<suitetest::FakeBandPlan>();
    });
    TestDoc doc;
    EXPECT_EQ(attempts, 2);
    EXPECT_NE(doc.m_pBandPlan.get(), nullptr);
}

TEST(BaseDocumentServices, ASettingsServiceThatCannotBeCreatedIsReportedOnceWithoutRetry) {
    // A working band plan, so that the single box below can only come from the settings service.
    svc::ScopedServiceOverride bandPlan(svc::BandPlanService,
                                        [] { return std::make_unique<suitetest::FakeBandPlan>(); });
    int attempts = 0;
    svc::ScopedServiceOverride failing(svc::SettingsService, [&attempts] {
        ++attempts;
        return svc::Creation::Failure(E_FAIL);
    });
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    TestDoc doc;
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // Unlike the band plan's message this one carries no failure code, and there is no second
    // attempt.
    EXPECT_EQ(boxes.Calls()[0].text, "Control could not be created. 68");
    EXPECT_EQ(boxes.Calls()[0].caption, "Control Error");
    EXPECT_EQ(doc.m_pSettings.get(), nullptr);
    EXPECT_EQ(doc.GetLastFile(), "");
    // With nowhere to store the option, the document still keeps it for itself.
    doc.SetUseSettingFiles(0);
    EXPECT_FALSE(doc.UseSettingFiles());
}

} // namespace

namespace {

TEST(SupportMailDeathTest, WithoutDialogkitTheFirstUseBindsItAndAMissingOneEndsTheProgram) {
    // Runs in a child process, so neither the exit nor the replaced box handler affects the other
    // tests. The SupportMail fixture is not used, as its registered maker would keep the real
    // dialog from being looked up.
    EXPECT_EXIT(
        {
            plat::SetUnexpectedMessageBoxHandler([](const plat::MessageBoxCall& box) {
                // The parent process sees only the exit code and the error output, so the box's
                // texts are printed there for the pattern below to match.
                std::fprintf(stderr, "BOX caption=[%s] text=[%s]\n", box.caption.utf8_str().data(),
                             box.text.utf8_str().data());
                return IDOK;
            });
            sheetbase::CreateSendMail(nullptr);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "BOX caption=\\[Error\\] text=\\[Dialogkit failed with error");
}

} // namespace
