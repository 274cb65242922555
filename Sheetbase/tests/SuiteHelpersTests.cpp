#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <regex>

#include <sys/stat.h>

#include "Platform/MessageBox.h"
#include "Platform/NamedWindow.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/PeProgram.h"
#include "testing/TestEnv.h"

namespace {

// A stand-in for the outside debug-log window: records what reaches it.
struct FakeDebugWindow {
    plat::NamedWindowServer server;
    // Guards the received list, which the window's handler fills and Received copies.
    std::mutex lock;
    std::vector<plat::CrossMessage> received;

    FakeDebugWindow() {
        // Class and title have to match what DebugLogSender looks for, or HasWindow is false. The
        // handler keeps a pointer to this object, so the object must stay where it is while the
        // server is open.
        server.Open("#32770", "VntDebugWindow", [this](const plat::CrossMessage& m) -> LRESULT {
            std::lock_guard<std::mutex> g(lock);
            received.push_back(m);
            return 1;
        });
    }
    // Returns a copy, so a test can go through the messages without holding the lock. The tests
    // call it straight after sending and so rely on a message having been handled by the time the
    // send returns.
    std::vector<plat::CrossMessage> Received() {
        std::lock_guard<std::mutex> g(lock);
        return received;
    }
};

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = suitetest::MakeTempDir() + "/" + name;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before its path is returned. Binary mode keeps each byte as given, zeros included.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(DebugLogSender, SplitsBytesIntoRecordsOfAtMost255) {
    FakeDebugWindow window;
    DebugLogSender sender;
    ASSERT_TRUE(sender.HasWindow());
    std::vector<uint8_t> data(600);
    // The pattern repeats after 256 bytes, not 255, so the second record starts with 249 instead
    // of 0 and sending the first piece twice would be noticed.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    sender.SendBytes(data.data(), 600, kDebugLogBytesSent);
    // Together with the negative count below, this adds a single empty record to the three that
    // carry data.
    sender.SendBytes(data.data(), 0, kDebugLogBytesRead);
    sender.SendBytes(data.data(), -1, kDebugLogBytesRead);

    const auto got = window.Received();
    ASSERT_EQ(got.size(), 4u);
    // 600 = 255 + 255 + 90.
    const size_t sizes[] = {255, 255, 90};
    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].message, 0x004Au);
        EXPECT_EQ(got[i].wParam, 0u); // no sender window
        EXPECT_EQ(got[i].dataCode, kDebugLogBytesSent);
        EXPECT_EQ(got[i].data, std::vector<uint8_t>(data.begin() + offset, data.begin() + offset + sizes[i]));
        offset += sizes[i];
    }
    EXPECT_EQ(got[3].dataCode, kDebugLogBytesRead);
    EXPECT_TRUE(got[3].data.empty());
}

// Texts travel as UTF-16, low byte first, with the terminator counted in the data: "Hi" and the
// euro sign make 8 bytes. Clearing is a message of its own without data.
TEST(DebugLogSender, TextsClearAndTheEnabledSwitch) {
    FakeDebugWindow window;
    DebugLogSender sender;
    sender.SendString(wxString::FromUTF8("Hi\xE2\x82\xAC"));
    sender.SendText(u"ok");
    sender.SendFormatted("Block %d done", 12);
    sender.Clear();
    // From here on the sender drops texts, bytes and the clear message alike, which is why four
    // messages are expected, not seven.
    sender.SetEnabled(false);
    sender.SendString("not sent");
    sender.SendBytes("x", 1, kDebugLogBytesSent);
    sender.Clear();

    const auto got = window.Received();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].dataCode, kDebugLogText);
    EXPECT_EQ(got[0].data, (std::vector<uint8_t>{'H', 0, 'i', 0, 0xAC, 0x20, 0, 0}));
    EXPECT_EQ(got[1].data, (std::vector<uint8_t>{'o', 0, 'k', 0, 0, 0}));
    const std::u16string block = u"Block 12 done";
    // Must hold before the next line, which reads that many units from the data.
    ASSERT_EQ(got[2].data.size(), 2 * block.size() + 2);
    EXPECT_EQ(plat::ReadUtf16LE(got[2].data.data(), block.size() + 1), "Block 12 done");
    EXPECT_EQ(got[3].message, kDebugLogClear);
    EXPECT_FALSE(got[3].hasData);
    EXPECT_EQ(got[3].wParam, 0u);
    EXPECT_EQ(got[3].lParam, 0);
}

TEST(DebugLogSender, WithoutAWindowNothingHappens) {
    DebugLogSender sender;
    // The sender looks for the window when it is created, so a program has to start the window
    // first.
    EXPECT_FALSE(sender.HasWindow());
    // A window started later is not seen by this sender.
    FakeDebugWindow window;
    sender.SendString("lost");
    sender.Clear();
    EXPECT_TRUE(window.Received().empty());
}

TEST(SuiteHelpers, ByteFieldConversions) {
    const BYTE ab[] = {'A', 'B', 0xFF, 0xFF};
    // The 0xFF bytes that fill up a field are not part of its text. A 0 ends the text as well, so
    // the B after it in the next field is not read.
    EXPECT_EQ(CopyBytesToString(ab, 4), "AB");
    const BYTE zero[] = {'A', 0, 'B'};
    EXPECT_EQ(CopyBytesToString(zero, 3), "A");
    const BYTE full[] = {'X', 'Y', 'Z'};
    // The length is a limit of its own: with no 0 in the field, reading stops after two bytes.
    EXPECT_EQ(CopyBytesToString(full, 2), "XY");
    const BYTE high[] = {0x80, 0xE9};
    EXPECT_EQ(CopyBytesToString(high, 2), wxString::FromUTF8("\xE2\x82\xAC\xC3\xA9"));
    EXPECT_EQ(CopyBytesToString(full, 0), "");

    BYTE field[8];
    std::memset(field, 0x77, sizeof field);
    // The rest of the given length is filled with the last argument, here spaces in bytes 3 to 5.
    // No terminator is added, and byte 6 keeps its 0x77.
    CopyStringToBytes("ABC", field, 6, 0x20);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 6), "ABC   ");
    EXPECT_EQ(field[6], 0x77);
    CopyStringToBytes("ABCDEFGH", field, 4, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 5), "ABCD "); // byte 4 kept from before
    // Characters are cut to their low byte, not converted: U+20AC becomes 0xAC, whereas
    // WideCharToAnsiChar below gives 0x80 for it.
    CopyStringToBytes(wxString::FromUTF8("\xE2\x82\xAC"), field, 2, 0);
    EXPECT_EQ(field[0], 0xAC); // the character's low byte
    EXPECT_EQ(field[1], 0);

    EXPECT_EQ(WideCharToAnsiChar(u'A'), 'A');
    EXPECT_EQ(static_cast<unsigned char>(WideCharToAnsiChar(u'\u20AC')), 0x80);
    // A character that has no place in the code page gives 0, and so does half of a surrogate
    // pair.
    EXPECT_EQ(WideCharToAnsiChar(u'\u4E2D'), 0);
    EXPECT_EQ(WideCharToAnsiChar(u'\xD800'), 0);
    EXPECT_EQ(AnsiCharToWideChar('\x80'), u'\u20AC');
    EXPECT_EQ(AnsiCharToWideChar('z'), u'z');
    EXPECT_FALSE(IsRunningOnWow64());
}

TEST(SuiteHelpers, AppendPathPutsExactlyOneSeparator) {
    EXPECT_EQ(AppendPath("/opt/suite", "Respack.so"), "/opt/suite/Respack.so");
    EXPECT_EQ(AppendPath("/opt/suite/", "Respack.so"), "/opt/suite/Respack.so");
    // An empty folder still gets the separator, so the result is an absolute path and not a bare
    // file name.
    EXPECT_EQ(AppendPath("", "a"), "/a");
}

TEST(SuiteHelpers, FileVersionSizeAndChecksum) {
    // Starting from 9 shows that the call writes each result, the zeros of a file without a
    // version included.
    WORD major = 9, minor = 9, build = 9, revision = 9, sum = 9;
    DWORD size = 9;
    // A help file needs no version information: its size and 16-bit sum (3000 x 0xFF wraps).
    const std::string help = WriteFile("Tunerdeck.chm", std::string(3000, '\xFF'));
    EXPECT_TRUE(GetFileVersionSizeChecksum(help, major, minor, build, revision, size, sum));
    EXPECT_EQ(major + minor + build + revision, 0);
    EXPECT_EQ(size, 3000u);
    // 3000 x 255 = 765000, and 765000 - 11 x 65536 = 44104.
    EXPECT_EQ(sum, (3000 * 0xFF) & 0xFFFF);
    // Exactly one piece long.
    const std::string piece = WriteFile("Exact.htb", std::string(1024, '\x01'));
    EXPECT_TRUE(GetFileVersionSizeChecksum(piece, major, minor, build, revision, size, sum));
    EXPECT_EQ(size, 1024u);
    EXPECT_EQ(sum, 1024);
    // Our own programs carry the version the build stamped into them.
    EXPECT_TRUE(GetFileVersionSizeChecksum("/proc/self/exe", major, minor, build, revision, size, sum));
    EXPECT_EQ(major, SUITE_VERSION_MAJOR);
    EXPECT_EQ(minor, SUITE_VERSION_MINOR);
    EXPECT_EQ(build, SUITE_VERSION_BUILD);
    EXPECT_EQ(revision, SUITE_VERSION_REVISION);
    struct stat st;
    ASSERT_EQ(::stat("/proc/self/exe", &st), 0);
    EXPECT_EQ(size, static_cast<DWORD>(st.st_size));
    // Failures leave the version and the sum at 0: among them a program of the system, which carries no
    // version record of ours, and one of ours cut short.
    const std::string text = WriteFile("notes.txt", "hello");
    std::ifstream own("/proc/self/exe", std::ios::binary);
    // The extra parentheres around the first iterator keep this line from being read as a function
    // declaration.
    const std::string program((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
    const std::string cut = WriteFile("Cut", program.substr(0, program.size() / 2));
    for (const wxString& bad :
         {wxString(text), wxString(), wxString(text + ".missing"), wxString("/bin/true"), wxString(cut)}) {
        // Set again for each file, because the previous failure left zeros that would hide a
        // missing write. The size is not checked for these files.
        major = minor = build = revision = sum = 9;
        EXPECT_FALSE(GetFileVersionSizeChecksum(bad, major, minor, build, revision, size, sum)) << bad;
        EXPECT_EQ(major + minor + build + revision + sum, 0);
    }
}

TEST(SuiteHelpers, WindowsProgramsAnswerTheVersionOfTheirVersionResource) {
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        FileVersionWords version;
    };
    // The version block starts at 0x258 in the made-up program. Three 16-bit words come first, so
    // its key begins 6 bytes in.
    std::string badKey = suitetest::MakePeProgram({10, 1, 2, 3});
    badKey[0x200 + 0x58 + 6] = 'X'; // the version block's key
    std::string cut = suitetest::MakePeProgram({10, 1, 2, 3});
    // Leaves the first 8 bytes of the version block and nothing after them.
    cut.resize(0x200 + 0x60); // ends inside the version block
    std::string farAway = suitetest::MakePeProgram({10, 1, 2, 3});
    // The four bytes at 0x3C give the PE header's position, low byte first, so changing the last
    // one moves it by almost 2 GB.
    farAway[0x3C + 3] = '\x7F'; // the PE header said to lie far beyond the file
    const Case cases[] = {
        {"PE32", suitetest::MakePeProgram({10, 2, 300, 4}), true, {10, 2, 300, 4}},
        {"PE32+", suitetest::MakePeProgram({12, 0, 7, 1}, true), true, {12, 0, 7, 1}},
        {"no version resource", suitetest::MakePeProgram({10, 1, 2, 3}, false, false), false, {}},
        {"wrong key", badKey, false, {}},
        {"cut short", cut, false, {}},
        {"header beyond the file", farAway, false, {}},
        {"DOS stub only", std::string("MZ") + std::string(100, '\0'), false, {}},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile("program.exe", c.bytes);
        WORD major = 9, minor = 9, build = 9, revision = 9, sum = 9;
        DWORD size = 0;
        EXPECT_EQ(GetFileVersionSizeChecksum(path, major, minor, build, revision, size, sum), c.read)
            << c.name;
        // Holds for the refused files too: their expected version is empty, so the preset 9s have
        // to be replaced by 0.
        EXPECT_EQ((std::vector<WORD>{major, minor, build, revision}),
                  (std::vector<WORD>{c.version.major, c.version.minor, c.version.build, c.version.revision}))
            << c.name;
        if (c.read) {
            EXPECT_EQ(size, c.bytes.size()) << c.name;
        }
    }
}

TEST(SuiteHelpers, PerformanceTimerReport) {
    CPerformanceTimer timer("Read", 3);
    timer.Start();
    const wxString report = timer.Stop();
    // The whole report has to match, its line end included. The number of milliseconds is left
    // open, since it depends on the machine.
    EXPECT_TRUE(std::regex_match(report.ToStdString(), std::regex("Read 3 timer ran for [0-9]+ ms\n")))
        << report;
    EXPECT_EQ(timer.GetReport(), report);
    EXPECT_GE(timer.GetElapsedMilliseconds(), 0.0);
    // A copy carries the finished report with it and does not need another run.
    CPerformanceTimer copy = timer;
    EXPECT_EQ(copy.GetReport(), report);
}

TEST(SuiteHelpers, LegalNoticeIsTheBuiltInOneForOurFiles) {
    const wxString notice = GetLegalNotice("/proc/self/exe");
    EXPECT_TRUE(notice.StartsWith(wxString::FromUTF8("Copyright \xC2\xA9"))) << notice;
    // A file that cannot be read gives the same built-in notice instead of an empty one.
    EXPECT_EQ(GetLegalNotice("/no/such/file"), notice);
}

TEST(SuiteHelpers, StringsOfTheResourceLibrary) {
    EXPECT_EQ(DocGetResString(4234),
              "Your are required to do Communication | Get Data From before you can send data to the radio.");
    // The number goes into the string's own placeholder. The string in the next check has a text
    // placeholder, which must come back unfilled, as a number formatted there would be taken for a
    // pointer.
    EXPECT_EQ(DocGetResString(5213, 3), "Common 3");
    EXPECT_EQ(DocGetResString(4219, 3), "Dat file could not be opened: %s"); // no number conversion in it
    // An unknown id gives an empty string, not an error, so the caller has to notice it.
    EXPECT_EQ(DocGetResString(999999), "");
}

TEST(SuiteHelpers, MessageBoxesByStringIdPreferTheCallersOwnStrings) {
    plat::ResourceModule own("Own");
    own.AddString(100, "Own text");
    own.AddString(101, "Own caption");
    plat::ScriptedMessageBoxes boxes;
    // One answer for each box below, used in this order; each call must return its own.
    boxes.Answer(IDYES).Answer(IDOK).Answer(IDCANCEL).Answer(IDOK);
    {
        // Makes the module the caller's own until the closing brace, after which lookups no longer
        // see its strings.
        plat::ResourceModuleGuard guard(&own);
        EXPECT_EQ(ResourceMessageBox(nullptr, 100, 101, MB_YESNO), IDYES);
        EXPECT_EQ(ResourceMessageBox(nullptr, 4043, 4042, MB_OKCANCEL), IDOK); // not in the own table
        // The text is passed directly and only the caption is looked up by id.
        EXPECT_EQ(ResourceMessageBox(nullptr, wxString("Given"), 101, MB_OKCANCEL), IDCANCEL);
    }
    EXPECT_EQ(ResourceMessageBox(nullptr, 100, 4042, MB_OK), IDOK); // no own module: neither has 100
    const auto& calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, "Own text");
    EXPECT_EQ(calls[0].caption, "Own caption");
    EXPECT_EQ(calls[0].style, MB_YESNO);
    EXPECT_EQ(calls[1].text, DocGetResString(4043));
    // Without this check the comparison above would also pass if both lookups had failed and given
    // empty strings.
    EXPECT_FALSE(calls[1].text.empty());
    EXPECT_EQ(calls[1].caption, "Communication Error");
    EXPECT_EQ(calls[2].text, "Given");
    EXPECT_EQ(calls[2].caption, "Own caption");
    // A string that is found nowhere does not hold the box back: it appears with an empty text and
    // its answer is returned as usual.
    EXPECT_EQ(calls[3].text, "");
    EXPECT_EQ(calls[3].caption, "Communication Error");
}
