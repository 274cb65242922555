/*
 * Keeps tests away from the user's own files, settings and session, and turns unexpected dialogs
 * and wx assertions into test failures. IsolateProcess must come first: it makes the root folder
 * below which MakeTempDir, and through it IsolateTest, creates folders. Redirection works through
 * environment variables, so it concerns code that reads them afterwards. CleanUpProcess removes
 * the root with everything in it.
 */
#include "testing/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "Platform/MessageBox.h"
#include "testing/DialogAnswerer.h"

namespace fs = std::filesystem;

namespace suitetest {
namespace {

std::string g_root;
// Counts on through the whole process and is never reset, so two folders with the same hint still
// get different names.
int g_counter = 0;

void MakeDir(const fs::path& p) {
    fs::create_directories(p);
    ::chmod(p.c_str(), 0700);
}

} // namespace

namespace {

// Points HOME, the XDG folders and the settings file at folders below root, made private.
void PointFoldersAt(const fs::path& root) {
    const struct {
        const char* var;
        const char* sub;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "home/.config"},
                   {"XDG_DATA_HOME", "home/.local/share"},
                   {"XDG_CACHE_HOME", "home/.cache"},
                   {"XDG_STATE_HOME", "home/.local/state"},
                   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& f : folders) {
        MakeDir(root / f.sub);
        ::setenv(f.var, (root / f.sub).c_str(), 1);
    }
    ::setenv(kRegistryEnv, (root / "registry.sqlite").c_str(), 1);
}

} // namespace

void IsolateProcess() {
    // mkdtemp replaces the six X's in place, so the template has to be a writable string and holds
    // the real path afterwards.
    std::string tmpl = (fs::temp_directory_path() / "suitetest-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create the test folder");
    g_root = tmpl;
    PointFoldersAt(g_root);
    // Keep tests away from the user's session bus and with it the user's keyring.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void IsolateTest() {
    // Each call gives a new home and a new settings file path, so nothing stored by an earlier
    // test is found there.
    PointFoldersAt(MakeTempDir("test"));
}

namespace {

// Registered first, so it sees only the modal dialogs that no wxTEST_DIALOG expectation took; a dialog a
// DialogAnswerer took is let through to be shown.
class UnexpectedDialogGuard : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        // wxID_NONE tells the toolkit to show the dialog as usual. Any other value becomes
        // ShowModal's result without the dialog appearing, so an unexpected one cannot block the
        // run.
        if (DialogAnswerer::IsAnswered(dialog))
            return wxID_NONE;
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_string() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion failed in " << func.utf8_string() << ": "
                                          << cond.utf8_string() << " " << msg.utf8_string();
}

} // namespace

void InstallTestGuards() {
    plat::SetUnexpectedMessageBoxHandler([](const plat::MessageBoxCall& box) {
        ADD_FAILURE() << "unexpected message box \"" << box.text.utf8_string() << "\" (caption \""
                      << box.caption.utf8_string() << "\")";
        // The caller still needs an answer to go on, so the box is answered as if it had been
        // dismissed.
        return plat::EscapeAnswer(box.style);
    });
    // The toolkit keeps a pointer to a registered hook, so the guard must outlive this call.
    static UnexpectedDialogGuard guard;
    guard.Register();
    wxSetAssertHandler(FailOnAssert);
}

bool RunEventLoopUntil(const std::function<bool()>& done, int limitMs) {
    // A condition that already holds needs no event loop at all.
    if (done())
        return true;
    wxGUIEventLoop loop;
    wxStopWatch watch;
    wxTimer poll;
    // The timer both polls the condition and keeps events coming, so the limit is noticed even
    // when nothing else happens.
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || watch.Time() >= limitMs)
            loop.Exit();
    });
    poll.Start(2);
    loop.Run();
    // Asked once more, so a condition that comes true just at the limit counts as success.
    return done();
}

void CleanUpProcess() {
    // An empty root means that nothing was created or that it is already removed; clearing it
    // below makes a second call harmless.
    if (g_root.empty())
        return;
    std::error_code ec;
    // The error code form does not throw, so a file that cannot be removed does not fail the run
    // at its end.
    fs::remove_all(g_root, ec);
    g_root.clear();
}

const std::string& TempRoot() {
    return g_root;
}

std::string MakeTempDir(const std::string& hint) {
    // The counter is raised before use: the first folder for the hint "test" can be "test-1", and
    // the next one, whatever its hint, ends in 2.
    fs::path p = fs::path(g_root) / (hint + "-" + std::to_string(++g_counter));
    MakeDir(p);
    return p.string();
}

} // namespace suitetest
