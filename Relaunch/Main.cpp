// Relaunch: restarts a program of the suite after a pause, or waits for a program's window to close, puts
// its newly downloaded file in place and starts it. No window, no settings, no log; the exit code is always
// 0.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <strings.h>

#include "Platform/Messages.h"
#include "Platform/NamedWindow.h"
#include "Platform/Process.h"

namespace {

constexpr size_t kMaxTitle = 79;
constexpr size_t kMaxPath = 259;
constexpr int kRestartPauseMs = 2000;
constexpr int kPollMs = 100;
constexpr int kClosePolls = 1000;
constexpr int kReplaceAttempts = 101;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A name from the command line as a path in the own folder; empty when it is too long or is not a plain file
// name (a separator or "..", which would reach outside the program folder).
std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return std::string();
    const std::string path = folder + name;
    return path.size() <= kMaxPath ? path : std::string();
}

// Started in the own folder, shown.
void Start(const std::string& folder, const std::string& path) {
    plat::StartProgram(wxString::FromUTF8(path), {}, false, wxString::FromUTF8(folder));
}

void Restart(const std::string& folder, const std::string& name) {
    const std::string path = PathInFolder(folder, name);
    if (path.empty())
        return;
    Sleep(kRestartPauseMs);
    Start(folder, path);
}

void Replace(const std::string& folder, const std::string& title, const std::string& target,
             const std::string& fresh) {
    const std::string targetPath = PathInFolder(folder, target);
    const std::string freshPath = PathInFolder(folder, fresh);
    if (title.size() > kMaxTitle || targetPath.empty() || freshPath.empty())
        return;
    // Titles are the program's own 8-bit text; ours are UTF-8.
    wxString wxTitle = wxString::FromUTF8(title);
    if (wxTitle.empty())
        wxTitle = wxString::From8BitData(title.c_str());
    bool open = false;
    if (auto window = plat::NamedWindowLink::ConnectByTitle(wxTitle)) {
        window->SendMessage(WM_CLOSE, 0, 0);
        window.reset();
        open = true;
        for (int poll = 0; poll < kClosePolls && open; ++poll) {
            Sleep(kPollMs);
            open = plat::NamedWindowExistsWithTitle(wxTitle);
        }
    }
    Sleep(kPollMs);
    if (open)
        return;
    // The new file is renamed over the old one in one step, so there is never a moment without a program;
    // while the old program is still letting go of its file the rename is tried again.
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        if (attempt > 0)
            Sleep(kPollMs);
        if (std::rename(freshPath.c_str(), targetPath.c_str()) == 0) {
            Start(folder, targetPath);
            return;
        }
        if (errno == ENOENT)
            return; // no new file to put in place
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = plat::GetProgramFolder().utf8_string();
    if (folder.empty() || folder.size() + 1 > kMaxPath)
        return 0;
    folder += '/';
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && ::strcasecmp(args[0].c_str(), "restart") == 0)
        Restart(folder, args[1]);
    else if (args.size() == 3)
        Replace(folder, args[0], args[1], args[2]);
    return 0;
}
