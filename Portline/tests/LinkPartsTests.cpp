// The engine's pieces that need no window: the trace file, poll intervals, cable display names, RTF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Portline/AutoRichEditCtrl.h"
#include "Portline/IOBase.h"
#include "Portline/Log.h"
#include "testing/TestEnv.h"

namespace {

// Binary mode keeps line ends as they were written, so the tests can tell \n from \r\n. A file
// that can't be opened also reads as an empty string, which is why a test for absence has to ask
// the file system instead.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(TransferLog, WithDebugOffNoFileIsCreatedOrTouched) {
    const std::string folder = suitetest::MakeTempDir();
    const std::string path = folder + "/ReadIODebug.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // log sees the path. Truncating or appending would both change it.
    std::ofstream(path) << "earlier";
    {
        CLog log;
        log.OpenLog(folder, "ReadIODebug.txt", false);
        EXPECT_FALSE(log.IsOpen());
        log.WriteText("Get Data From Radio\n");
        log.WriteFormat("Ending Dialog %d\n", 2);
        const BYTE bytes[2] = {1, 2};
        log.WriteHexDump(bytes, 2);
    }
    EXPECT_EQ(ReadAll(path), "earlier");
    // The first log shows that an existing file is left alone, this one that a missing file is not
    // created.
    CLog none;
    none.OpenLog(folder, "WriteIODebug.txt", false);
    EXPECT_FALSE(std::filesystem::exists(folder + "/WriteIODebug.txt"));
}

TEST(TransferLog, LinesAre8BitWithTheirOwnEndsAndAReopenReplacesTheFile) {
    const std::string folder = suitetest::MakeTempDir();
    {
        CLog log;
        log.OpenLog(folder, "ReadIODebug.txt", true);
        ASSERT_TRUE(log.IsOpen());
        log.WriteText("first transfer\n");
    }
    {
        CLog log;
        log.OpenLog(folder, "ReadIODebug.txt", true);
        // This text has no line end and the log adds none, so the next entry follows directly as
        // "0Total".
        log.WriteFormat("Special ACK size = %d", 0);
        log.WriteFormat("Total number of bytes to read  %d\n", 100608);
        log.WriteFormat("Invalid character '%02X' should have been NACK/ACK\n", 0xAB);
        // The formatting cuts at 254 characters.
        log.WriteFormat("%s", std::string(400, 'x').c_str());
    }
    EXPECT_EQ(ReadAll(folder + "/ReadIODebug.txt"),
              "Special ACK size = 0Total number of bytes to read  100608\n"
              "Invalid character 'AB' should have been NACK/ACK\n" +
                  std::string(254, 'x'));
}

TEST(TransferLog, HexDumpBreaksAfterEvery16BytesAndEndsWithOneLineEnd) {
    const std::string folder = suitetest::MakeTempDir();
    BYTE bytes[17];
    // The 17th value is 0xF0 + 16 = 0x100, which the cast cuts to 0x00; that is the lone "00" of
    // the second dump.
    for (int i = 0; i < 17; ++i)
        bytes[i] = static_cast<BYTE>(0xF0 + i);
    {
        CLog log;
        log.OpenLog(folder, "a.txt", true);
        // A full row gets its break after byte 16 and then the closing line end, hence two \r\n in
        // a row. With 17 bytes the closing one comes after "00".
        log.WriteHexDump(bytes, 16);
        log.WriteText("|");
        log.WriteHexDump(bytes, 17);
        log.WriteText("|");
        // A zero count, a null pointer and a suspended log each write nothing, not even the
        // closing line end, so the expected text stops at the second bar.
        log.WriteHexDump(bytes, 0);
        log.WriteHexDump(nullptr, 5);
        log.Suspend();
        log.WriteHexDump(bytes, 3);
    }
    const std::string row = "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";
    EXPECT_EQ(ReadAll(folder + "/a.txt"), row + "\r\n\r\n|" + row + "\r\n00\r\n|");
}

TEST(TransferTimers, PollIntervalIsTheOwnersLow16BitsUpTo50ElseTen) {
    // Only the low word counts: 0x10032 gives 0x32 = 50, which is still accepted, while 0xFFFF
    // gives 65535 and falls back to 10.
    const struct {
        LRESULT answer;
        UINT ms;
    } cases[] = {{10, 10}, {50, 50}, {51, 10}, {60, 10}, {0x10032, 50}, {0x2000A, 10}, {0xFFFF, 10}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(portline::PollInterval(c.answer), c.ms) << c.answer;
}

TEST(CableChoice, DefaultPortNameIsEntryZeroInDisplayForm) {
    // "CT" with or without its hyphen becomes "USB-", at each place it occurs, and " Radio Cable"
    // is dropped. "FTDI USB" and the empty entry pass unchanged.
    const struct {
        const char* entry;
        const char* shown;
    } cases[] = {
        {"CT-77 Radio Cable", "USB-77"}, {"CT29B", "USB-29B"},     {"KUSB-2 Radio Cable", "USB-KUSB-2"},
        {"RT-42", "USB-RT-42"},          {"FTDI USB", "FTDI USB"}, {"", ""},
        {"CT-1 CT-2", "USB-1 USB-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portline::DefaultPortNameOf(c.entry), c.shown) << c.entry;
}

TEST(InstructionText, RtfParagraphsKeepTheirIndentsSizeAndText) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;} }"
        "\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs18 "
        "\\pard\\lang1033\\f0\\fs18  \\li600 \\ri500 \\par "
        "\\pard\\lang1033\\f0\\fs18  \\li725 \\ri500 \\fi-325 1.\tTurn the radio off.\\par "
        "\\pard\\lang1033\\f0\\fs18  \\li725 \\ri500 \\fi-325 2.\tPress \\{F\\} \\'e9t\\u233?\\par "
        "\\par}";
    const auto paragraphs = portline::ParseRtf(rtf);
    // Each \par ends a paragraph, so the bare one before the closing brace counts as the fourth,
    // with empty text.
    ASSERT_EQ(paragraphs.size(), 4u);
    // One space after a control word only ends that word. The second space after \fs18 is
    // therefore text, and the numbered paragraphs start with it too.
    EXPECT_EQ(paragraphs[0].text, " ");
    EXPECT_EQ(paragraphs[0].leftIndent, 600);
    EXPECT_EQ(paragraphs[1].text, " 1.\tTurn the radio off.");
    EXPECT_EQ(paragraphs[1].leftIndent, 725);
    EXPECT_EQ(paragraphs[1].rightIndent, 500);
    EXPECT_EQ(paragraphs[1].firstIndent, -325);
    EXPECT_EQ(paragraphs[1].fontHalfPoints, 18);
    EXPECT_EQ(paragraphs[2].text, wxString::FromUTF8(" 2.\tPress {F} \xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(paragraphs[3].text, "");
    EXPECT_TRUE(portline::ParseRtf("plain text").empty());
}
