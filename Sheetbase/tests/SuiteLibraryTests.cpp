/*
 * Checks how suite libraries are found and how failures reach the user, then how the radio
 * exceptions copy out their messages. The loading tests put real or broken files beside the
 * program and read the outcome from the returned handle and LastSuiteLibraryError. The delay-load
 * hook is called directly where it declines a name, and inside a death test's child process where
 * it ends the program. In that child the message boxes go to stderr, which the parent matches
 * against a pattern.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <dlfcn.h>
#include <unistd.h>

#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Sheetbase/RadioExceptions.h"
#include "Sheetbase/SuiteLibrary.h"

namespace fs = std::filesystem;

namespace {

// In a child that is about to end, the boxes cannot be inspected afterwards: they are written to stderr.
void PrintBoxesToStderr() {
    plat::SetUnexpectedMessageBoxHandler([](const plat::MessageBoxCall& box) {
        std::fprintf(stderr, "BOX owner=%d caption=[%s] text=[%s]\n", box.owner ? 1 : 0,
                     static_cast<const char*>(box.caption.utf8_str()),
                     static_cast<const char*>(box.text.utf8_str()));
        return IDOK;
    });
}

// A real shared library, copied into the program folder under a name of this process's own.
class ProgramFolderLibrary {
public:
    ProgramFolderLibrary() {
        const fs::path source = "/lib/x86_64-linux-gnu/libm.so.6";
        m_name = "Probe" + std::to_string(::getpid()) + ".so";
        m_path = fs::path(plat::GetProgramFolder().utf8_string()) / m_name;
        // Overwriting lets the copy succeed when an earlier process with the same id left its file
        // behind.
        fs::copy_file(source, m_path, fs::copy_options::overwrite_existing);
    }
    ~ProgramFolderLibrary() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    const std::string& Name() const { return m_name; }
    const fs::path& Path() const { return m_path; }

private:
    std::string m_name;
    fs::path m_path;
};

} // namespace

TEST(SuiteLibrary, LoadsOnlyFromTheProgramFolder) {
    ProgramFolderLibrary lib;
    void* byName = LoadSuiteLibrary(lib.Name());
    ASSERT_NE(byName, nullptr) << LastSuiteLibraryError().text;
    EXPECT_NE(::dlsym(byName, "cos"), nullptr);
    // The full path must give the same handle as the bare name. Both calls load the library, so
    // two dlclose calls balance them at the end.
    EXPECT_EQ(LoadSuiteLibrary(wxString::FromUTF8(lib.Path().string())), byName);
    EXPECT_EQ(LastSuiteLibraryError().code, 0);

    // The same file reached through another folder is refused, as is a library that lives elsewhere.
    const fs::path elsewhere = fs::temp_directory_path() / lib.Name();
    // The copy has the same name and bytes, so the folder alone explains the refusal.
    fs::copy_file(lib.Path(), elsewhere, fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadSuiteLibrary(wxString::FromUTF8(elsewhere.string())), nullptr);
    EXPECT_EQ(LastSuiteLibraryError().code, EACCES);
    fs::remove(elsewhere);
    EXPECT_EQ(LoadSuiteLibrary("/lib/x86_64-linux-gnu/libm.so.6"), nullptr);

    EXPECT_EQ(LoadSuiteLibrary("Missing.so"), nullptr);
    EXPECT_EQ(LastSuiteLibraryError().code, ENOENT);
    EXPECT_EQ(LastSuiteLibraryError().text, "No such file or directory");
    ::dlclose(byName);
    ::dlclose(byName);
}

TEST(SuiteLibrary, AFileThatIsNoLibraryIsReportedWithTheLoadersReason) {
    const fs::path bad =
        fs::path(plat::GetProgramFolder().utf8_string()) / ("Bad" + std::to_string(::getpid()) + ".so");
    FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("not a library", f);
    std::fclose(f);
    // Only the file name is passed, so the file has to be found in the program folder before the
    // loader rejects its contents.
    EXPECT_EQ(LoadSuiteLibrary(wxString::FromUTF8(bad.filename().string())), nullptr);
    EXPECT_EQ(LastSuiteLibraryError().code, ENOEXEC);
    EXPECT_FALSE(LastSuiteLibraryError().text.empty());
    fs::remove(bad);
}

TEST(SuiteLibrary, OtherNamesAreLeftToTheUsualBinding) {
    EXPECT_EQ(DelayLoadNotifyHook("libwhatever.so"), nullptr);
    EXPECT_EQ(DelayLoadNotifyHook("Tunerdeck.so"), nullptr);
}

TEST(SuiteLibraryDeathTest, AMissingCoreLibraryIsReportedAndEndsTheProgram) {
    // The hook is given respack.SO but the boxes say Respack, so the name is matched without
    // regard to case. The middle of the pattern also accepts newlines, because each box is printed
    // on its own line.
    EXPECT_EXIT(
        {
            PrintBoxesToStderr();
            DelayLoadNotifyHook("respack.SO");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "BOX owner=0 caption=\\[Error\\] text=\\[Respack failed with error 2: No such file or directory\\]"
        "(.|\n)*BOX owner=0 caption=\\[Error\\] text=\\[Respack.so\\]");
}

TEST(SuiteLibraryDeathTest, AnotherMissingSuiteLibraryIsReportedByName) {
    EXPECT_EXIT(
        {
            PrintBoxesToStderr();
            DelayLoadNotifyHook("Portline.so");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "BOX owner=0 caption=\\[\\] text=\\[Dll not found: Portline.so\\]");
}

TEST(RadioExceptions, CarryTheirMessage) {
    CRadioIOException io(wxString("The radio did not answer."));
    EXPECT_EQ(io.GetErrorMessage(), "The radio did not answer.");
    wchar_t buffer[10];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    unsigned help = 77;
    // Ten places hold nine characters and the terminator, and "The radio" is exactly nine long.
    // The help value starts at 77 so that the 0 written to it shows.
    EXPECT_TRUE(io.GetErrorMessage(buffer, 10, &help));
    EXPECT_EQ(std::wstring(buffer), L"The radio");
    EXPECT_EQ(help, 0u);

    wchar_t roomy[64];
    EXPECT_TRUE(io.GetErrorMessage(roomy, 64));
    EXPECT_EQ(std::wstring(roomy), L"The radio did not answer.");

    // An empty message leaves the buffer as it was.
    CMemChanException empty;
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_TRUE(empty.GetErrorMessage(buffer, 10, &help));
    EXPECT_EQ(buffer[0], L'#');
    CMemChanException mem(wxString("Channel 5"));
    // A size of 4 leaves room for "Cha" and its terminator, although the array itself is larger.
    EXPECT_TRUE(mem.GetErrorMessage(buffer, 4));
    EXPECT_EQ(std::wstring(buffer), L"Cha");
}
