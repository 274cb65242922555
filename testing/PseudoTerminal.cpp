/*
 * Makes a raw pseudo-terminal pair, closes it and writes to it without blocking for long. Opening
 * goes from the master to the slave, since the slave's name comes from the master and it cannot be
 * opened before it is unlocked. Any failure on the way closes what is already open before the
 * exception leaves. The writer relies on the master being non-blocking, which is set last.
 */
#include "testing/PseudoTerminal.h"

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace suitetest {
namespace {

void MakeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        throw std::runtime_error("pseudo-terminal: cannot read the line settings");
    cfmakeraw(&t);
    // With both at zero a read returns at once with what has arrived, even if that is nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        throw std::runtime_error("pseudo-terminal: cannot make the line raw");
}

} // namespace

PseudoTerminal OpenPseudoTerminal() {
    PseudoTerminal pty;
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    try {
        if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0)
            throw std::runtime_error("cannot create a pseudo-terminal");
        char name[128];
        if (::ptsname_r(pty.master, name, sizeof name) != 0)
            throw std::runtime_error("cannot name the pseudo-terminal");
        pty.slavePath = name;
        pty.slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (pty.slave < 0)
            throw std::runtime_error("cannot open the pseudo-terminal's slave end");
        MakeRaw(pty.slave);
        MakeRaw(pty.master);
    } catch (...) {
        // Either end may still be -1 here, which closing skips.
        ClosePseudoTerminal(pty.master, pty.slave);
        throw;
    }
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    return pty;
}

void ClosePseudoTerminal(int& master, int& slave) {
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    // Marking both closed makes a second call harmless and lets callers test for a negative
    // descriptor.
    master = slave = -1;
}

bool WriteAll(int fd, const uint8_t* data, size_t count, int sliceMs,
              const std::function<bool()>& interrupted) {
    size_t done = 0;
    while (done < count) {
        if (interrupted())
            return false;
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // A full line or a signal is no failure: both fall through to the wait and the write is
        // tried again.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The slice bounds the wait, so interrupted() is asked again at least that often even if
        // the reader never drains the line.
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, sliceMs);
    }
    return true;
}

} // namespace suitetest
