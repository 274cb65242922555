/*
 * Finds the suite's folders, keeps one process-wide command line string and launches detached
 * programs. A launch passes through two forks: the first child only starts a second and exits, and
 * the second sets up its streams and folder and then becomes the program. A close-on-exec pipe
 * runs back to the caller, which blocks on it until the launch has either succeeded or delivered
 * an errno.
 */
#include "Platform/Process.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filefn.h>

namespace plat {

wxString GetProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return wxString();
    return wxString::FromUTF8(exe.parent_path().string());
}

wxString GetUserDataFolder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, so the next choice is tried.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::filesystem::path(h) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    return wxString::FromUTF8((base / "Vantrel V5").string());
}

namespace {
wxString g_commandLine;
}

const wxString& CommandLine() {
    return g_commandLine;
}

void SetCommandLine(const wxString& commandLine) {
    g_commandLine = commandLine;
}

bool StartProgram(const wxString& path, const std::vector<wxString>& args, bool hidden,
                  const wxString& workingFolder) {
    // A relative path would be resolved after the chdir below, against workingFolder instead of
    // the caller's folder.
    if (!wxIsAbsolutePath(path)) {
        errno = EINVAL;
        return false;
    }
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls are allowed.
    std::vector<std::string> strings;
    strings.reserve(args.size() + 1);
    strings.emplace_back(path.utf8_string());
    for (const wxString& a : args)
        strings.emplace_back(a.utf8_string());
    // These pointers lead into the buffers of strings, which must stay unchanged until execv has
    // read them.
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const std::string folder = workingFolder.utf8_string();

    // The grandchild reports a failed exec through this pipe; a successful exec closes it unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        // close may overwrite errno, so fork's reason is kept across the clean-up.
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = err;
        return false;
    }
    if (child == 0) {
        // Double fork: the program is adopted by init and never becomes our zombie.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        if (grandchild > 0)
            ::_exit(0);
        // Serial ports, sockets and files of this process stay with it.
        ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
        if (hidden) {
            const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
        }
        if (folder.empty() || ::chdir(folder.c_str()) == 0)
            ::execv(argv[0], argv.data());
        // Reached when either chdir or execv failed; errno holds the reason for whichever it was.
        // The pipe can still be written, because close_range only marked it to close at exec.
        const int err = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // Reaps the first child, which exits right after its own fork, so this wait is short.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    // A full int is the errno of a failed step; end of file gives n = 0, meaning that exec closed
    // the pipe.
    if (n == static_cast<ssize_t>(sizeof err)) {
        errno = err;
        return false;
    }
    return true;
}

} // namespace plat
