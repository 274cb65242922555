// Test processes run side by side on one display and share its clipboard. A test that puts data on the
// clipboard and reads it back holds this lock for its whole run, so no other test takes the clipboard
// between.
#pragma once

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace suitetest {

class ClipboardLock {
public:
    ClipboardLock() {
        const char* display = std::getenv("DISPLAY");
        std::string name = "/tmp/suitetest-clipboard";
        for (const char* c = display ? display : ""; *c; ++c)
            name += (*c == '/' ? '_' : *c);
        m_fd = ::open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~ClipboardLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace suitetest
