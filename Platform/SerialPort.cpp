/*
 * Drives one serial line through a non-blocking descriptor held from Open to Close. Open builds
 * the settings, locks the device, applies them and only then keeps the descriptor, so a failed
 * Open leaves the port closed. Reading polls first to tell a quiet line from one that is gone;
 * writing polls whenever the driver takes nothing. Failures are recorded through Fail, except in
 * the two const queries, which just return -1.
 */
#include "Platform/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plat {
namespace {

struct BaudCode {
    uint32_t baud;
    speed_t code;
};

constexpr BaudCode kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool BaudToCode(uint32_t baud, speed_t* code) {
    for (const auto& b : kBauds) {
        if (b.baud == baud) {
            *code = b.code;
            return true;
        }
    }
    return false;
}

// Raw line: every byte passes unchanged, no flow control that could swallow 0x11/0x13, reads return at once.
bool MakeRawSettings(termios* t, const LineSettings& s) {
    speed_t speed;
    if (!BaudToCode(s.baud, &speed) || s.dataBits < 5 || s.dataBits > 8 || s.parity > 4 || s.stopBits > 2)
        return false;
    cfmakeraw(t);
    t->c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNBRK | PARMRK);
    // Size, parity and stop bits are cleared first, because cfmakeraw has already chosen 8 bits
    // and the lines below only add flags.
    t->c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t->c_cflag |= CLOCAL | CREAD | HUPCL;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t->c_cflag |= kSizes[s.dataBits - 5];
    // CMSPAR makes the parity bit constant: with PARODD it is always mark (3), without it always
    // space (4).
    switch (s.parity) {
    case 1:
        t->c_cflag |= PARENB | PARODD;
        break;
    case 2:
        t->c_cflag |= PARENB;
        break;
    case 3:
        t->c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 4:
        t->c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (s.stopBits == 2)
        t->c_cflag |= CSTOPB;
    t->c_cc[VMIN] = 0;
    t->c_cc[VTIME] = 0;
    cfsetispeed(t, speed);
    cfsetospeed(t, speed);
    return true;
}

} // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::IsSupportedBaud(uint32_t baud) {
    speed_t code;
    return BaudToCode(baud, &code);
}

bool SerialPort::Fail(int error) {
    m_error = error;
    return false;
}

bool SerialPort::Open(const std::string& device, const LineSettings& settings) {
    Close();
    termios t{};
    if (!MakeRawSettings(&t, settings))
        return Fail(EINVAL);
    // O_NONBLOCK keeps open from waiting for a carrier, and read and write from blocking. O_NOCTTY
    // keeps the line from becoming the controlling terminal, and O_CLOEXEC keeps an executed
    // program from inheriting the descriptor and its lock.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    // Two programs talking to one radio at once would corrupt the transfer: the line is ours alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it. A lock held elsewhere is reported
        // as EBUSY.
        const int e = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return Fail(e);
    }
    termios current{};
    if (::tcgetattr(fd, &current) != 0) {
        const int e = errno;
        ::close(fd);
        return Fail(e);
    }
    // The settings were built from zero, not from the device's current ones; just the line
    // discipline is carried over.
    t.c_line = current.c_line;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        const int e = errno;
        ::close(fd);
        return Fail(e);
    }
    // Many programming cables draw their power from DTR and RTS; lines without modem control refuse this.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIS, &lines);
    m_fd = fd;
    m_device = device;
    m_error = 0;
    return true;
}

// Closing also gives up the lock, and HUPCL has the driver drop the modem lines. m_error is kept,
// and a second call does nothing.
void SerialPort::Close() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_device.clear();
}

namespace {
std::mutex g_modemLock;
std::map<std::string, int> g_modemOverrides;
} // namespace

void SerialPort::SetModemLinesOverride(const std::string& device, int lines) {
    std::lock_guard<std::mutex> lock(g_modemLock);
    if (lines < 0)
        g_modemOverrides.erase(device);
    else
        g_modemOverrides[device] = lines;
}

int SerialPort::ModemLines() const {
    if (m_fd < 0)
        return -1;
    {
        std::lock_guard<std::mutex> lock(g_modemLock);
        auto it = g_modemOverrides.find(m_device);
        if (it != g_modemOverrides.end())
            return it->second;
    }
    int lines = 0;
    return ::ioctl(m_fd, TIOCMGET, &lines) == 0 ? lines : -1;
}

bool SerialPort::SetControlLines(bool on) {
    if (m_fd < 0)
        return Fail(EBADF);
    int lines = TIOCM_DTR | TIOCM_RTS;
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &lines) == 0 || Fail(errno);
}

// Starts from the line's present settings so that only the rate changes. TCSANOW does not wait for
// queued output, so bytes that need the old rate must have been sent before the call.
bool SerialPort::SetBaud(uint32_t baud) {
    if (m_fd < 0)
        return Fail(EBADF);
    speed_t speed;
    if (!BaudToCode(baud, &speed))
        return Fail(EINVAL);
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        return Fail(errno);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
        return Fail(errno);
    return true;
}

// Polls without waiting. Hang-up and error bits come back though only POLLIN is asked for, and the
// caller judges them. An interrupted poll gives 0, like a quiet line.
int SerialPort::CheckLine() {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 && errno != EINTR) {
        Fail(errno);
        return -1;
    }
    return p.revents;
}

long SerialPort::Read(uint8_t* buffer, size_t max) {
    if (m_fd < 0)
        return Fail(EBADF), -1;
    const int events = CheckLine();
    if (events < 0)
        return -1;
    // A hang-up alone does not fail yet, because bytes that arrived before it may still be read
    // below.
    if (events & (POLLERR | POLLNVAL))
        return Fail(EIO), -1;
    if (max == 0)
        return (events & POLLHUP) ? (Fail(EIO), -1) : 0;
    const ssize_t n = ::read(m_fd, buffer, max);
    if (n > 0)
        return static_cast<long>(n);
    if (n == 0) {
        // End of file on a line that said it was readable: the device went away.
        if (events & (POLLHUP | POLLIN))
            return Fail(EIO), -1;
        return 0;
    }
    // Having nothing to read is normal on a non-blocking line, unless poll has seen a hang-up.
    if (errno == EAGAIN || errno == EINTR)
        return (events & POLLHUP) ? (Fail(EIO), -1) : 0;
    return Fail(errno), -1;
}

// timeoutMs limits the time without progress, not the whole call: with 5000, a line that takes
// some bytes every 4 seconds does not time out. After a failure the count already accepted is not
// reported.
long SerialPort::Write(const uint8_t* data, size_t count, int timeoutMs) {
    if (m_fd < 0)
        return Fail(EBADF), -1;
    using Clock = std::chrono::steady_clock;
    size_t done = 0;
    auto lastProgress = Clock::now();
    while (done < count) {
        const ssize_t n = ::write(m_fd, data + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Fail(errno), -1;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
        if (waited >= timeoutMs)
            return Fail(ETIMEDOUT), -1;
        pollfd p{m_fd, POLLOUT, 0};
        // Waits only for what is left: 1200 ms after the last progress, with 5000 allowed, poll
        // gets 3800.
        if (::poll(&p, 1, static_cast<int>(timeoutMs - waited)) < 0 && errno != EINTR)
            return Fail(errno), -1;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
            return Fail(EIO), -1;
    }
    return static_cast<long>(done);
}

bool SerialPort::Reset() {
    if (m_fd < 0)
        return Fail(EBADF);
    if (::tcflush(m_fd, TCIOFLUSH) != 0)
        return Fail(errno);
    return true;
}

long SerialPort::PendingOutput() const {
    int queued = 0;
    if (m_fd < 0 || ::ioctl(m_fd, TIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
}

} // namespace plat
