/*
 * Replaces a file's content by way of an exclusively created sibling that is filled, synced and
 * closed before it is renamed over the target, with the first error kept for errno.
 */
#include "Platform/FileWrite.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// A name in the target's folder that no other writer of this or another process picks.
std::string TempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WriteWholeFile(const wxString& path, const void* data, size_t size) {
    const std::string target = path.utf8_string();
    if (target.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempNameFor(target);
        // O_EXCL turns a name left behind by an earlier process with the same id into EEXIST, and
        // the loop then moves on to the next counter value.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    struct stat old {};
    bool ok = true;
    // The umask has already cut the mode given to open, so the old bits are set explicitly.
    if (::stat(target.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, data, size) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok) {
        if (::rename(temp.c_str(), target.c_str()) == 0)
            return true;
        failure = errno;
    }
    ::unlink(temp.c_str());
    // unlink may overwrite errno, so the saved error goes back last.
    errno = failure;
    return false;
}

} // namespace plat
