// The module family's document base and the FTM-300 document built on it: options read at construction,
// folders, last channels per band, offset rules, name characters, the image history stamps (whose build
// number decides whether a file's DG-IDs are repaired), kept images, debug dumps and the file header.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "Services/ISettingsStore.h"
#include "Services/ServiceFactory.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"

namespace {

using tunerdeck::kImageSize;

// The module's own options are written under this section, DebugIO and ConvertSplits under the
// plain Wavesmith one.
const wxString kSection = "Yaesu\\FTM-300 Wavesmith";

// The base alone, with the FTM-300's bands so that last channels and splits have bands to go by.
class TestRadioDoc : public CBaseRadioDoc {
public:
    using CBaseRadioDoc::m_bConvertSplits;
    using CBaseRadioDoc::m_bDebugIO;
    using CBaseRadioDoc::m_bUseSettingFiles;
    using CBaseRadioDoc::m_chModel;
    using CBaseRadioDoc::m_nAltSendSpeed;
    using CBaseRadioDoc::m_NameCharacters;
    using CBaseRadioDoc::m_nLastChannels;
    using CBaseRadioDoc::m_nSendSpeedAdjustment;
    using CBaseRadioDoc::m_nStepFlags2;
    using CBaseRadioDoc::m_nWriteByteDelay;
    using CBaseRadioDoc::m_pLastChannels;
    using CBaseRadioDoc::m_strFileLocation;
    using CBaseRadioDoc::m_strRegistrySection;
    int GetBand(DWORD frequency) override { return tunerdeck::GetBand(frequency); }
};

// Makes the step that follows opening callable from a test, so that its work on a record can be
// checked without a file.
class FtmDoc : public CFTM300Doc {
public:
    using CFTM300Doc::AfterDocumentOpened;
    using CFTM300Doc::m_chModel;
    using CFTM300Doc::m_nBcdMultiplier3;
    using CFTM300Doc::m_nBcdMultiplier4;
    using CFTM300Doc::m_strFileLocation;
    using CFTM300Doc::m_szModuleType;
};

// Documents read their options at construction, so a test must write a setting through this before
// it builds the document that is to see it.
std::unique_ptr<svc::ISettingsStore> Settings() {
    return svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
}

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fields that are not passed stay zero, so a nonzero offset frequency or DG-ID found later was put
// there by the test or by the code under test.
StdMemory Channel(DWORD rx, DWORD tx, int direction, bool reverse = false) {
    StdMemory m{};
    m.inUse = 1;
    m.rxFrequency = rx;
    m.txFrequency = tx;
    m.offsetDirection = static_cast<uint8_t>(direction);
    m.offsetReverse = reverse;
    return m;
}

class BaseRadioDocTest : public ::testing::Test {
protected:
    // As a fixture member it is in place before the test body builds a document, and it goes with
    // the fixture, so one test's override does not reach the next.
    svc::ScopedServiceOverride bandPlan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
};

TEST_F(BaseRadioDocTest, ConstructionTakesTheModuleSectionFoldersAndFtm300Values) {
    FtmDoc doc;
    EXPECT_EQ(doc.GetRegistrySection(), kSection);
    EXPECT_EQ(doc.m_chModel, 'Y');
    EXPECT_EQ(doc.m_nBcdMultiplier3, 1000);
    EXPECT_EQ(doc.m_nBcdMultiplier4, 10);
    EXPECT_EQ(doc.m_szModuleType, "FTM300");
    EXPECT_EQ(doc.GetBaudRate(), 38400);

    // The backslash of the section name is a path separator in both folders, and the constructor
    // has to create them, not just name them.
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    EXPECT_EQ(doc.m_strFileLocation, documents + "/Yaesu/FTM-300 Wavesmith");
    EXPECT_TRUE(wxFileName::DirExists(doc.m_strFileLocation));
    EXPECT_EQ(doc.GetDataFolder(), plat::GetUserDataFolder() + "/Yaesu/FTM-300 Wavesmith");
    EXPECT_TRUE(wxFileName::DirExists(doc.GetDataFolder()));

    // No radio read yet: variant 0 and its factory image as the working image.
    EXPECT_EQ(doc.GetRadioVariant(), 0);
    EXPECT_EQ(std::memcmp(doc.GetWorkingImage(), tunerdeck::GetFactoryImage(0), kImageSize), 0);
    EXPECT_STREQ(doc.GetSourceTag(), "");
}

TEST_F(BaseRadioDocTest, SettingsGiveTheOptionsAndDebugFlags) {
    // The rows agree with two separate bits: 1 sets m_bDebugIO and 16 sets image debugging. 2 sets
    // neither, and 31, which contains both bits, sets both.
    const struct {
        LONG debugIO;
        bool debug;
        bool imageDebug;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, false}, {16, false, true}, {31, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debugIO);
        Settings()->WriteInt("Wavesmith", "DebugIO", c.debugIO);
        TestRadioDoc doc;
        EXPECT_EQ(doc.m_bDebugIO, c.debug);
        EXPECT_EQ(doc.IsImageDebugging(), c.imageDebug);
    }

    // Has to come before the writes below, since defaults show only while these options have no
    // stored value. DebugIO is still 31 from the last round, which these four do not depend on.
    TestRadioDoc defaults;
    EXPECT_TRUE(defaults.m_bUseSettingFiles);
    EXPECT_TRUE(defaults.m_bConvertSplits);
    EXPECT_EQ(defaults.m_nSendSpeedAdjustment, 4);
    EXPECT_EQ(defaults.m_nWriteByteDelay, 0);

    auto settings = Settings();
    settings->WriteInt(kSection, "UseSettingFiles", 0);
    settings->WriteInt("Wavesmith", "ConvertSplits", 0);
    settings->WriteInt(kSection, "SendSpeedAdjustment", 7);
    settings->WriteInt(kSection, "WriteByteDelay", 3);
    TestRadioDoc stored;
    EXPECT_FALSE(stored.m_bUseSettingFiles);
    EXPECT_FALSE(stored.m_bConvertSplits);
    EXPECT_EQ(stored.GetSendSpeedAdjustment(), 7);
    EXPECT_EQ(stored.GetWriteByteDelay(), 3);
}

TEST_F(BaseRadioDocTest, PollingIntervalTakesOneToFortyNine) {
    // A value outside 1 to 49 is replaced by 10, not moved to the nearer end: 50 gives 10, not 49.
    // The rows 1 and 49 hold the two ends of the valid range.
    const std::pair<LONG, int> cases[] = {{0, 10}, {1, 1}, {25, 25}, {49, 49}, {50, 10}, {-3, 10}};
    for (const auto& [stored, expected] : cases) {
        Settings()->WriteInt(kSection, "IOPollingTime", stored);
        TestRadioDoc doc;
        EXPECT_EQ(doc.GetPollingInterval(), expected) << stored;
    }
}

TEST_F(BaseRadioDocTest, TransferRateIsTheAlternativeOnlyForSendSpeedTwo) {
    struct Case {
        LONG alternative;
        int sendSpeed;
        bool takesAlternative;
    };
    // Two conditions must meet: send speed 2 and an alternative rate other than 0. With {0, 2} the
    // speed is right but there is no alternative, so the normal rate stays.
    const Case cases[] = {{57600, 1, false}, {57600, 2, true}, {57600, 3, false},
                          {57600, 4, false}, {0, 2, false},    {0, 4, false}};
    TestRadioDoc doc;
    for (const Case& c : cases) {
        doc.m_nAltSendSpeed = c.alternative;
        doc.SetSendSpeedAdjustment(c.sendSpeed);
        EXPECT_EQ(doc.GetTransferBaudRate(), c.takesAlternative ? 57600 : doc.GetBaudRate())
            << c.alternative << " at send speed " << c.sendSpeed;
    }
    // Guards the loop above: if the normal rate were 57600 too, its comparisons would pass
    // whichever rate was chosen.
    EXPECT_NE(doc.GetBaudRate(), 57600);
}

TEST_F(BaseRadioDocTest, LastChannelListStartsFromTheVfoRecords) {
    // Gives each VFO record its own frequency, 10 kHz apart, so that a list entry tells which
    // record it was copied from: entry 2 must show 145020000. Bank 3 shows whether the copy kept
    // the bank or had it set to 255.
    const auto fill = [](TestRadioDoc& doc) {
        for (int i = 0; i < 5; ++i) {
            doc.GetFileData()->vfos[i] = Channel(145000000 + i * 10000, 0, 0);
            doc.GetFileData()->vfos[i].bank = 3;
        }
    };
    // The band must not be 0, because entry 0 is also the answer for a frequency outside the
    // bands; a lookup that fell back to it would otherwise look like a hit.
    const int band = tunerdeck::GetBand(446000000);
    ASSERT_GE(band, 1);

    // Built by GetLastChannel: copies of the first five VFO records, none in a bank.
    TestRadioDoc first;
    fill(first);
    EXPECT_EQ(+first.GetLastChannel(446000000)->rxFrequency, 145000000u + band * 10000);
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(+first.m_pLastChannels[b].bank, 255) << b;
        EXPECT_EQ(+first.m_pLastChannels[b].rxFrequency, 145000000u + b * 10000) << b;
    }
    // A frequency outside the bands gives the first entry.
    EXPECT_EQ(first.GetLastChannel(50000000), &first.m_pLastChannels[0]);

    // Built by SetLastChannel: entries keep their banks; the record goes under its band, 0 Hz nowhere.
    TestRadioDoc second;
    fill(second);
    StdMemory record = Channel(446000000, 446000000, 0);
    second.SetLastChannel(&record, 0);
    ASSERT_TRUE(second.m_pLastChannels);
    EXPECT_EQ(second.m_nLastChannels, 5);
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(+second.m_pLastChannels[b].bank, 3) << b;
        EXPECT_EQ(+second.m_pLastChannels[b].rxFrequency, 145000000u + b * 10000) << b;
    }
    // The list exists by now, so this replaces one entry: the band of 446 MHz gets the record,
    // while entry 0 keeps its VFO copy.
    second.SetLastChannel(&record, 446000000);
    EXPECT_EQ(+second.GetLastChannel(446000000)->rxFrequency, 446000000u);
    EXPECT_EQ(+second.m_pLastChannels[0].rxFrequency, 145000000u);
}

TEST_F(BaseRadioDocTest, OffsetDirectionsAreNormalised) {
    // Direction 5 carries its own transmit frequency. 145600000 less 145000000 is 600000, twelve
    // steps of 50 kHz, so it turns into direction 1 with that offset; transmitting above the
    // receive frequency gives 2. A difference of 610000 is no whole number of steps and stays 5.
    // Of the other codes, 3 becomes 1, 4 becomes 2, 6 and 9 become 0, and 7 is left as it is.
    const struct {
        DWORD rx;
        DWORD tx;
        int direction;
        bool reverse;
        bool convertSplits;
        int expected;
        DWORD offset;
    } cases[] = {
        {145000000, 0, 1, false, true, 1, 0},
        {145000000, 0, 3, true, true, 1, 0},
        {145000000, 0, 4, false, true, 2, 0},
        {145000000, 0, 6, false, true, 0, 0},
        {145000000, 0, 7, false, true, 7, 0},
        {145000000, 0, 9, true, true, 0, 0},
        {145600000, 145000000, 5, false, true, 1, 600000},
        {145000000, 145600000, 5, false, true, 2, 600000},
        {145610000, 145000000, 5, false, true, 5, 0}, // not a multiple of 50 kHz
        {145600000, 145000000, 5, false, false, 5, 0},
        {145000000, 145000000, 5, false, true, 0, 0},
        {145000000, 50000000, 5, false, true, 0, 0}, // transmit outside the radio's bands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rx << " " << c.tx << " " << c.direction);
        Settings()->WriteInt("Wavesmith", "ConvertSplits", c.convertSplits ? 1 : 0);
        // Built inside the loop because ConvertSplits is read at construction; a document made
        // earlier would keep the setting of another row.
        FtmDoc doc;
        StdMemory m = Channel(c.rx, c.tx, c.direction, c.reverse);
        doc.NormalizeOffsetDirection(&m);
        EXPECT_EQ(m.offsetDirection, c.expected);
        // The expected value is the one passed in: the reverse flag must survive even where the
        // direction changes, as in the rows for 3 and 9.
        EXPECT_EQ(m.offsetReverse, c.reverse);
        EXPECT_EQ(+m.offsetFrequency, c.offset);
    }
}

TEST_F(BaseRadioDocTest, OffsetsFollowTheModelLetter) {
    TestRadioDoc doc;
    // With the model letter the document starts with, an offset must be a multiple of 50 kHz and
    // stay below a limit: 610000 fails the first rule. 99950000 is 1999 steps but fails the
    // second, while 99900000 still passes.
    const std::pair<DWORD, bool> yaesu[] = {{0, true},         {50000, true},    {600000, true},
                                            {610000, false},   {99900000, true}, {99950000, false},
                                            {100000000, false}};
    for (const auto& [offset, valid] : yaesu)
        EXPECT_EQ(doc.ValidateOffsetFrequency(offset), valid) << offset;

    doc.m_chModel = 'I';
    doc.m_nStepFlags2 = 0;
    // For this letter 5 kHz and 12.5 kHz offsets pass without a flag, while 6250 and 2500 each
    // need their step flag. A flag does not admit everything: 1000 is no multiple of 2500 and
    // fails even with kStep2500Hz. 99950000 is a multiple of 5000 and still too large.
    const struct {
        DWORD offset;
        BYTE flags;
        bool valid;
    } other[] = {{5000, 0, true},           {12500, 0, true},          {6250, 0, false},
                 {6250, kStep6250Hz, true}, {2500, 0, false},          {2500, kStep2500Hz, true},
                 {99950000, 0, false},      {1000, kStep2500Hz, false}};
    for (const auto& c : other) {
        doc.m_nStepFlags2 = c.flags;
        EXPECT_EQ(doc.ValidateOffsetFrequency(c.offset), c.valid) << c.offset << " " << int(c.flags);
    }
}

TEST_F(BaseRadioDocTest, NameCharactersAreTheRadiosOwn) {
    FtmDoc doc;
    // Code 8 is the backspace key, which has to pass for a name to be edited, although it is no
    // printable character; code 0 does not pass.
    EXPECT_TRUE(doc.IsValidNameCharacter(8));
    EXPECT_TRUE(doc.IsValidNameCharacter(u'A'));
    EXPECT_TRUE(doc.IsValidNameCharacter(u'7'));
    EXPECT_FALSE(doc.IsValidNameCharacter(0));
    EXPECT_FALSE(doc.IsValidNameCharacter(u'\u20AC'));

    // A character the radio lacks becomes a space and is not dropped, so the characters after it
    // keep their places: D stays at index 3.
    char16_t name[15] = u"AB\u20ACD";
    char16_t extension[11] = u"\u20AC\u20ACx";
    // Twenty characters with no terminator among the first 15, so the pass has to stop at the
    // field's width and cannot rely on finding an end. The buffer serves as both texts; the
    // extension's 11 characters lie within the name's 15.
    std::u16string longName(20, u'\u20AC');
    doc.SanitizeNameTexts(name, extension);
    EXPECT_EQ(std::u16string(name), u"AB D");
    EXPECT_EQ(std::u16string(extension),
              std::u16string(u"  ") + (doc.IsValidNameCharacter(u'x') ? u"x" : u" "));
    // Only the first 15 and 11 characters are looked at.
    doc.SanitizeNameTexts(longName.data(), longName.data());
    EXPECT_EQ(longName.substr(0, 15), std::u16string(15, u' '));
    EXPECT_EQ(longName.substr(15), std::u16string(5, u'\u20AC'));
}

TEST_F(BaseRadioDocTest, BaseTransferImageTakesAtMostOneImage) {
    TestRadioDoc doc;
    // One byte more than an image. The two directions treat it differently: setting takes the part
    // that fits and answers 1, while getting refuses the whole request, answers 0 and leaves the
    // caller's buffer as it was.
    std::vector<BYTE> sent(kImageSize + 1, 0x5A);
    EXPECT_EQ(doc.SetSystemData(sent.data(), kImageSize + 1), 1);
    EXPECT_EQ(doc.GetTransferImage()[kImageSize - 1], 0x5A);
    std::vector<BYTE> buffer(kImageSize + 1, 0x11);
    EXPECT_EQ(doc.GetSystemData(buffer.data(), kImageSize + 1), 0);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(doc.GetSystemData(buffer.data(), kImageSize), kImageSize);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_EQ(doc.GetSystemDataSize(), kImageSize);

    // The same identity at the start and moved by two zero bytes. The base finds it only at the
    // start and answers -1 for the moved one; the FTM-300 document accepts both.
    const BYTE ours[] = {'A', 'H', '0', '7', '1', 0};
    const BYTE shifted[] = {0, 0, 'A', 'H', '0', '7', '1'};
    EXPECT_EQ(doc.CheckImageId(ours, 6), 1);
    EXPECT_EQ(doc.CheckImageId(shifted, 7), -1);
    // The FTM-300 also takes the identity after two zero bytes.
    FtmDoc ftm;
    EXPECT_EQ(ftm.CheckImageId(shifted, 7), 1);
    EXPECT_EQ(ftm.GetSystemDataSize(), 100608);
}

TEST_F(BaseRadioDocTest, StampsCarryTimeAndTheModuleBuild) {
    FtmDoc doc;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    doc.StampImageEvent(2);
    // Stamps are 9 bytes long and lie one after the other by event number, so event 2 starts at
    // byte 18.
    const BYTE* stamp = doc.GetFileData()->radioSettings + 2 * 9;
    // tm_year counts from 1900, so less 100 it is the year since 2000: 124 for 2024 is stored as
    // 24. tm_mon counts from 0, hence the 1 added to the month.
    EXPECT_EQ(stamp[0], local.tm_year - 100);
    EXPECT_EQ(stamp[1], local.tm_mon + 1);
    EXPECT_EQ(stamp[2], local.tm_mday);
    EXPECT_GE(
        tunerdeck::GetEventStampBuild(doc.GetFileData()->radioSettings, tunerdeck::ImageEvent::FileSaved),
        19);
    // Four stamps of 9 bytes take bytes 0 to 35, so this is the first byte after them.
    EXPECT_EQ(doc.GetFileData()->radioSettings[36], 1); // setting files in use at the save
    EXPECT_EQ(doc.GetFileData()->radioSettings[37], 0);

    std::vector<BYTE> image(kImageSize, 0x42);
    // The tag and the stamp are chosen separately: kind 7 falls back to the tag of kind 0 but
    // leaves no stamp, and kind 1 has its own tag and no stamp either.
    const struct {
        int kind;
        const char* tag;
        int stampedEvent; // -1 none
    } kinds[] = {{0, "NEWIMAGE-", 0}, {1, "OLDIMAGE-", -1}, {2, "READIMAGE", 1}, {7, "NEWIMAGE-", -1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        FtmDoc fresh;
        BYTE* settings = fresh.GetFileData()->radioSettings;
        fresh.KeepImageCopy(image.data(), k.kind);
        // The length is given because the 9 characters fill the tag, and reading up to a
        // terminator could run on.
        EXPECT_EQ(std::string(fresh.GetFileData()->imageTag, 9), k.tag);
        EXPECT_EQ(fresh.GetFileData()->readImage[kImageSize - 1], 0x42);
        // Byte 1 of a stamp is the month, from 1 to 12 once stamped, so a nonzero value there
        // marks the event as recorded.
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(settings[e * 9 + 1] != 0, e == k.stampedEvent) << e;
    }
}

TEST_F(BaseRadioDocTest, DgIdsOfFilesFromBuildsBefore19AreExchangedOnce) {
    enum class Saved { Never, ByBuild18, ByThisBuild };
    const auto opened = [](Saved saved) {
        FtmDoc doc;
        StdMemory& m = doc.GetFileData()->memories[0];
        m = Channel(145000000, 0, 0);
        // 84 and 85 are offsets in the record and 76 is where digitalArea begins, which makes the
        // indexes 8 and 9. The two values differ so that an exchange shows.
        m.digitalArea[84 - 76] = 11; // TX DG-ID
        m.digitalArea[85 - 76] = 22; // RX DG-ID
        if (saved != Saved::Never)
            doc.StampImageEvent(2);
        // Byte 7 of the stamp, here byte 25 of the settings, decides about the repair. It must be
        // overwritten after StampImageEvent, which puts the present build there.
        if (saved == Saved::ByBuild18)
            doc.GetFileData()->radioSettings[2 * 9 + 7] = 18;
        doc.AfterDocumentOpened();
        // The pair holds copies of the two bytes, as the document is destroyed when the lambda
        // returns.
        return std::pair{m.digitalArea[84 - 76], m.digitalArea[85 - 76]};
    };
    EXPECT_EQ(opened(Saved::ByBuild18), (std::pair<BYTE, BYTE>{22, 11}));
    // A file this module saved keeps its DG-IDs, and so do records that were never saved (decoded from an
    // image).
    EXPECT_EQ(opened(Saved::ByThisBuild), (std::pair<BYTE, BYTE>{11, 22}));
    EXPECT_EQ(opened(Saved::Never), (std::pair<BYTE, BYTE>{11, 22}));
}

TEST_F(BaseRadioDocTest, DebugDumpsOnlyWhenDebugIOAsks) {
    std::vector<BYTE> image(kImageSize);
    // The bytes count up and wrap at 256, so a shifted or shortened dump differs from the image.
    for (int i = 0; i < kImageSize; ++i)
        image[i] = static_cast<BYTE>(i);
    const BYTE data[] = {1, 2, 3};
    // 1 is enough for the two binary dumps, but the text file appears in neither the row for 1 nor
    // the one for 16, only in the one for 31.
    const struct {
        LONG debugIO;
        bool dumps;
        bool text;
    } cases[] = {{0, false, false}, {1, true, false}, {16, false, false}, {31, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debugIO);
        Settings()->WriteInt("Wavesmith", "DebugIO", c.debugIO);
        TestRadioDoc doc;
        // Sends the dumps away from the documents folder the constructor chose. The round for 16
        // expects no files although the round for 1 wrote some, so the rounds must not share a
        // folder.
        doc.m_strFileLocation = wxString::FromUTF8(suitetest::MakeTempDir("dumps"));
        doc.DumpDataToFile("Data.deb", data, 3);
        doc.DumpImageToFile("Image.deb", image.data());
        doc.WriteDebugIORead(image.data());
        const wxString folder = doc.m_strFileLocation + "/";
        EXPECT_EQ(wxFileName::FileExists(folder + "Data.deb"), c.dumps);
        EXPECT_EQ(wxFileName::FileExists(folder + "Image.deb"), c.dumps);
        EXPECT_EQ(wxFileName::FileExists(folder + "DebugIORead.txt"), c.text);
        if (c.dumps) {
            EXPECT_EQ(ReadFile(folder + "Data.deb"), std::string("\x01\x02\x03"));
            EXPECT_EQ(ReadFile(folder + "Image.deb"), std::string(image.begin(), image.end()));
        }
        if (c.text) {
            const std::string text = ReadFile(folder + "DebugIORead.txt");
            // One line of 16 bytes: each takes 6 characters, four for the number and two for comma
            // and space, with a line end in place of the last space, which makes 96.
            EXPECT_EQ(text.substr(0, 96),
                      "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, "
                      "0x0C, 0x0D, 0x0E, 0x0F,\n");
            // 6 characters for each byte of the image, and 9 for the closing words Data Read. The
            // last 17 characters checked next are the end of the final entry, 8 characters, and
            // those 9.
            EXPECT_EQ(text.size(), static_cast<size_t>(kImageSize) * 6 + 9);
            EXPECT_EQ(text.substr(text.size() - 17), ", 0xFF,\nData Read");
        }
    }
}

TEST_F(BaseRadioDocTest, RadioConfigurationIsKeptByAReadOnly) {
    FtmDoc doc;
    EXPECT_FALSE(doc.HasRadioConfiguration());
    std::vector<BYTE> image(tunerdeck::GetFactoryImage(0), tunerdeck::GetFactoryImage(0) + kImageSize);
    const int variant = doc.GetRadioVariant(image.data(), false);
    // The comparison masks the result to its low 16 bits, so a caller that wants the plain variant
    // number has to do the same.
    EXPECT_EQ(variant & 0xFFFF, 0);
    EXPECT_FALSE(doc.HasRadioConfiguration());
    // With true the document keeps the configuration it finds in the image, so the return value is
    // not needed; the call with false above only asked and left nothing behind.
    doc.GetRadioVariant(image.data(), true);
    EXPECT_TRUE(doc.HasRadioConfiguration());
}

TEST_F(BaseRadioDocTest, FileHeaderDescribesThisRadiosLayout) {
    FtmDoc doc;
    BYTE* header = doc.GetFileData()->fileHeader;
    // A marker in a byte that SetFileHeader must leave alone. It still counts in the checksum
    // tested at the end.
    header[21] = 0x77; // not ours to write
    doc.SetFileHeader();
    EXPECT_EQ(header[0], 94);
    EXPECT_STREQ(reinterpret_cast<const char*>(header + 1), "Yaesu FTM-300");
    EXPECT_EQ(header[21], 0x77);
    EXPECT_EQ(header[37], 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(header + 38), "AH071");
    // Puts four bytes together with the lowest first. Each is widened to DWORD before the shift,
    // since a BYTE would become a signed int and a value from 128 up would not fit after a shift
    // by 24.
    const auto le32 = [header](int at) {
        return DWORD{header[at]} | DWORD{header[at + 1]} << 8 | DWORD{header[at + 2]} << 16 |
               DWORD{header[at + 3]} << 24;
    };
    // These 4-byte fields and the single bytes checked below fill bytes 48 to 92 without a gap: 52
    // to 55 is followed by the single byte 56, then the field at 57. Moving one therefore moves
    // those behind it.
    const std::pair<int, DWORD> fields[] = {{48, 94}, {52, 999},    {57, 294799}, {61, 100},    {66, 327249},
                                            {70, 5},  {75, 324299}, {79, 5},      {84, 330281}, {89, 330809}};
    for (const auto& [at, value] : fields)
        EXPECT_EQ(le32(at), value) << at;
    EXPECT_EQ(header[56], 1);
    EXPECT_EQ(header[65], 1);
    EXPECT_EQ(header[74], 2);
    EXPECT_EQ(header[83], 2);
    EXPECT_EQ(header[88], 16);
    // A BYTE sum wraps at 256. It covers bytes 0 to 92 and is stored in byte 93, the last of the
    // 94, so the header must be complete before it is calculated.
    BYTE sum = 0;
    for (int i = 0; i < 93; ++i)
        sum = static_cast<BYTE>(sum + header[i]);
    EXPECT_EQ(header[93], sum);
}

} // namespace

namespace {

// Takes over the fake band plan from the base fixture and gives the file tests a suite name of
// their own.
class RadioFileTest : public BaseRadioDocTest {};

TEST_F(RadioFileTest, SavedFileOpensWithItsChannelsAndKeepsItsDgIds) {
    const wxString path = wxString::FromUTF8(suitetest::MakeTempDir("files")) + "/Mine.FTM300";
    {
        // This document is gone before the file is opened, so the channel and DG-IDs found later
        // can come only from the file.
        FtmDoc doc;
        StdMemory& m = doc.GetFileData()->memories[4];
        m = Channel(145500000, 0, 0);
        m.digitalArea[84 - 76] = 11;
        m.digitalArea[85 - 76] = 22;
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    // The exact size pins the file layout: a field added to or dropped from what is saved shows
    // here even when reading and writing still agree with each other.
    EXPECT_EQ(wxFileName::GetSize(path), wxULongLong(490428));
    FtmDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    const StdMemory& m = opened.GetFileData()->memories[4];
    EXPECT_EQ(+m.rxFrequency, 145500000u);
    EXPECT_EQ(m.digitalArea[84 - 76], 11);
    EXPECT_EQ(m.digitalArea[85 - 76], 22);
    EXPECT_GE(
        tunerdeck::GetEventStampBuild(opened.GetFileData()->radioSettings, tunerdeck::ImageEvent::FileSaved),
        19);
}

TEST_F(RadioFileTest, FileThatIsNoRadioFileLeavesTheDocumentAndSaysWhy) {
    const wxString path = wxString::FromUTF8(suitetest::MakeTempDir("files")) + "/Bad.FTM300";
    std::ofstream(path.fn_str(), std::ios::binary) << "not a radio file";
    FtmDoc doc;
    doc.GetFileData()->memories[0] = Channel(146000000, 0, 0);
    // Must be in place before the open: the error box is then answered by the script and its text
    // kept for the checks, and the test does not wait for a user.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.Contains("Bad.FTM300")) << boxes.Calls()[0].text;
    // The channel set before the failed open is still there, so a file that is refused must not
    // have overwritten the records.
    EXPECT_EQ(+doc.GetFileData()->memories[0].rxFrequency, 146000000u);
}

} // namespace

namespace {

TEST_F(BaseRadioDocTest, Ftm300AnswersTheRadioLinkFromItsTransferImage) {
    FtmDoc doc;
    EXPECT_EQ(doc.HandleSpecialIOChecksum(), 1);
    EXPECT_EQ(doc.GetTotalNumberOfBlocksToTransfer(false), 768);
    // Both calls pass no data, so the answer comes from what the document noted while taking a
    // stream: false before one has arrived, true after the good one below.
    EXPECT_FALSE(doc.AreReceivedChecksumsGood(nullptr, 0));
    // A stream of 768 blocks in the radio's order with good checksums fills the transfer image.
    std::memset(doc.GetTransferImage(), 0x33, 98304);
    // 100608 bytes are 768 blocks of 131, against 768 times 128 for the 98304 bytes of the image,
    // so the stream carries 3 more bytes a block.
    std::vector<BYTE> stream(100608, 0);
    ASSERT_EQ(doc.GetSystemData(stream.data(), static_cast<int>(stream.size())), 100608);
    // Cleared so that the 0x33 found at the end can only have come back out of the stream.
    std::memset(doc.GetTransferImage(), 0, 98304);
    EXPECT_EQ(doc.SetSystemData(stream.data(), static_cast<int>(stream.size())), 1);
    EXPECT_TRUE(doc.AreReceivedChecksumsGood(nullptr, 0));
    EXPECT_EQ(doc.GetTransferImage()[0], 0x33);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    doc.ShowReadCompleteMessage();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(
        boxes.Calls()[0].text,
        "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM300 Wavesmith");
    EXPECT_EQ(boxes.Calls()[0].style, MB_OK);
}

} // namespace
