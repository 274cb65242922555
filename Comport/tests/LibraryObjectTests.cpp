// The library object's help mode and the process's debug log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "Comport/LogMessage.h"
#include "Comport/MfcimportApp.h"
#include "testing/TestEnv.h"

namespace {

// Binary mode matters because the log mixes UTF-16 text with single-byte line ends. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Low byte first, then a zero, which is right for ASCII only: "A" becomes 41 00.
std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Runs the test in a folder of its own, since the log lies in the current folder.
class InFolder {
public:
    // The old folder is stored before the body changes the current one; the other way round there
    // would be nothing to return to.
    InFolder() : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(suitetest::MakeTempDir("cwd"));
    }
    // Runs also when an ASSERT leaves the test early, so later tests find their usual folder.
    ~InFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

} // namespace

// InitInstance looks for the book when it is called, so a book written later counts only after a
// second call. The path is set whether or not the book exists.
TEST(LibraryObject, HelpBookBesideTheLibraryChoosesTheHelpBook) {
    const std::string folder = suitetest::MakeTempDir();
    CMfcimportApp app;
    app.InitInstance(folder + "/Portwiz.so");
    EXPECT_FALSE(app.HelpFileMode());
    EXPECT_EQ(app.GetHelpFilePath(), folder + "/Portwiz.htb");
    std::ofstream(folder + "/Portwiz.htb") << "book";
    app.InitInstance(folder + "/Portwiz.so");
    EXPECT_TRUE(app.HelpFileMode());
    // The loaded library's own object looks beside the library.
    EXPECT_TRUE(TheMfcimportApp().GetHelpFilePath().EndsWith("/Portwiz.htb"));
}

// The log is one object for the whole process, so its state carries over from test to test; the
// tests here stop it before they end.
TEST(DebugLog, LinesBeforeStartAreDroppedAndRunsFollowEachOther) {
    InFolder here;
    CLogMessage* log = CLogMessage::CreateInstance();
    EXPECT_EQ(log, CLogMessage::CreateInstance());
    EXPECT_FALSE(CLogMessage::IsLogging());
    log->LogMessage(L"dropped %d", 1);
    log->LogStringData("dropped", "too");
    // Only StartLogging creates the file; messages before it leave no trace on disk.
    EXPECT_FALSE(std::filesystem::exists("Debug.log"));

    log->StartLogging();
    EXPECT_TRUE(CLogMessage::IsLogging());
    log->LogMessage(L"Port %d %ls", 3, L"open");
    log->LogStringData("raw", "bytes");
    log->StopLogging();
    EXPECT_FALSE(CLogMessage::IsLogging());
    log->LogMessage(L"after");
    // A second start appends: the first run's header must still be at offset 0 and a second header
    // must follow.
    log->StartLogging();
    log->LogMessage(L"second");
    log->StopLogging();

    const std::string text = ReadAll("Debug.log");
    const std::string crlf("\r\n");
    const std::string started = Utf16("Log File started ");
    const size_t first = text.find(started);
    ASSERT_EQ(first, 0u);
    // "MM/DD/YY HH:MM:SS" in UTF-16.
    std::string stamp;
    // Steps over two-byte units and keeps the low byte of each, up to the carriage return that
    // ends the header line.
    for (size_t k = started.size(); k + 1 < text.size() && text[k] != '\r'; k += 2)
        stamp += text[k];
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)"))) << stamp;
    // LogMessage writes UTF-16, but line ends are the two single bytes CR LF and LogStringData
    // writes its bytes unchanged. The expected text has to mix both forms in the same way.
    const std::string expectedTail = Utf16("Port 3 open") + crlf + "raw" + crlf + "bytes" + crlf +
                                     Utf16("Log File ended ==============") + crlf;
    const size_t second = text.find(started, first + 1);
    ASSERT_NE(second, std::string::npos);
    // Compares the bytes directly before the second header, so nothing may stand between the end
    // of one run and the start of the next.
    EXPECT_EQ(text.substr(second - expectedTail.size(), expectedTail.size()), expectedTail);
    const std::string lastRun = Utf16("second") + crlf + Utf16("Log File ended ==============") + crlf;
    EXPECT_EQ(text.substr(text.size() - lastRun.size()), lastRun);
    EXPECT_EQ(text.find(Utf16("after")), std::string::npos);
}

TEST(DebugLog, LongLinesAreCutAt999Characters) {
    InFolder here;
    CLogMessage* log = CLogMessage::CreateInstance();
    log->StartLogging();
    const std::wstring longText(1500, L'x');
    log->LogMessage(L"%ls", longText.c_str());
    log->StopLogging();
    const std::string text = ReadAll("Debug.log");
    // The line end must follow the 999th character at once; the check for 1000 in a row rules out
    // a longer piece.
    const std::string line = Utf16(std::string(999, 'x')) + "\r\n";
    EXPECT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(Utf16(std::string(1000, 'x'))), std::string::npos);
}

TEST(DebugLog, AnUnopenableLogDropsEverything) {
    InFolder here;
    // A folder of the log's name makes opening the file fail.
    std::filesystem::create_directory("Debug.log");
    CLogMessage* log = CLogMessage::CreateInstance();
    log->StartLogging();
    EXPECT_FALSE(CLogMessage::IsLogging());
    log->LogMessage(L"lost");
    log->StopLogging();
    EXPECT_TRUE(std::filesystem::is_directory("Debug.log"));
}
