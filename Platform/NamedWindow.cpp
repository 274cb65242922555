/*
 * Carries messages between processes of one user over Unix stream sockets whose file names encode
 * a window's class and title. A server binds such a socket and answers requests on a thread of its
 * own; a link connects, sends one framed message and blocks until the 8-byte reply is back. Both
 * ends depend on the same 40-byte little-endian header, which Send writes and ReadMessage takes
 * apart, so the two must change together. Whether a window exists is decided by connecting, not by
 * finding the file, because a socket file outlives a program that ended without closing it.
 */
#include "Platform/NamedWindow.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "Platform/Messages.h"
#include "Platform/Packed.h"

namespace plat {
namespace {

constexpr UINT kCopyData = 0x004A;      // WM_COPYDATA
constexpr uint32_t kMagic = 0x31574E56; // "VNW1"
// Header fields by offset: 0 magic, 4 message, 8 flags, 12 data size, 16 wParam, 24 lParam, 32
// data code. The data bytes follow at 40.
constexpr size_t kHeaderSize = 40;
constexpr int kReceiveTimeoutSeconds = 5;

// A folder of ours that no one else may enter (created when missing).
bool PrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    // lstat does not follow links, so a symbolic link under this name is refused.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // A folder with mode 0755 gives 055 here and is tightened to 0700.
    return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

// Unlike PrivateFolder this only looks: the folder is neither created nor has its mode changed. A
// relative path is refused.
bool IsPrivateRuntime(const char* dir) {
    struct stat st;
    return dir && dir[0] == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// Class and title as one file name: letters, digits, '-' and '_' as they are, every other byte as %XX.
std::string FileNameOf(const wxString& className, const wxString& title) {
    // Class "A" and title "Log 1" give "A%01Log%201.sock". Slashes and percent signs are escaped
    // too, so the name stays one path component, and a literal "%01" in a title becomes "%2501",
    // distinct from the separator.
    std::string out;
    const std::string raw = std::string(className.utf8_str()) + '\x01' + std::string(title.utf8_str());
    for (unsigned char c : raw) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out + ".sock";
}

bool FillAddress(const wxString& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string p(path.utf8_str());
    // The terminating zero must fit as well, so a path as long as sun_path is already too long.
    // The empty path that NamedWindowPath returns on failure is turned down here, which lets
    // callers pass it on unchecked.
    if (p.empty() || p.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    return true;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        // send may take only part of the bytes; the loop goes on from there. MSG_NOSIGNAL makes a
        // vanished peer an error return instead of a SIGPIPE that could end the process.
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool ReadAll(int fd, uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        // 0 means that the peer closed its end; a negative result includes the receive timeout
        // that Run sets on its clients.
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

int ConnectTo(const wxString& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    // Only a socket that this user made is trusted with our messages.
    struct stat st;
    if (::lstat(addr.sun_path, &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A socket file with no listener behind it refuses the connection, which tells leftovers from
    // live windows. On success the caller owns the descriptor.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads one message; false when the sender went away or broke the format.
bool ReadMessage(int fd, CrossMessage& m) {
    uint8_t h[kHeaderSize];
    if (!ReadAll(fd, h, sizeof h) || GetLE32(h) != kMagic)
        return false;
    m.message = GetLE32(h + 4);
    m.hasData = (GetLE32(h + 8) & 1) != 0;
    const uint32_t size = GetLE32(h + 12);
    m.wParam = static_cast<WPARAM>(GetLE32(h + 16) | (uint64_t(GetLE32(h + 20)) << 32));
    m.lParam = static_cast<LPARAM>(GetLE32(h + 24) | (uint64_t(GetLE32(h + 28)) << 32));
    m.dataCode = GetLE32(h + 32) | (uint64_t(GetLE32(h + 36)) << 32);
    // Checked before the resize, so a wrong length cannot cause a huge allocation. Data without
    // the flag breaks the format.
    if (size > kMaxCrossData || (!m.hasData && size != 0))
        return false;
    m.data.resize(size);
    return size == 0 || ReadAll(fd, m.data.data(), size);
}

void Put64(uint8_t* p, uint64_t v) {
    PutLE32(p, static_cast<uint32_t>(v));
    PutLE32(p + 4, static_cast<uint32_t>(v >> 32));
}

// A live window of any class with that title: a connection to it, else -1.
int ConnectToTitle(const wxString& title);

} // namespace

// For user id 1000 without a usable runtime folder the result is "/tmp/vantrel-1000/Vantrel V5".
// Both levels go through PrivateFolder there, and mere lookups create them too.
wxString NamedWindowFolder() {
    std::string base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsPrivateRuntime(runtime)) {
        base = runtime;
    } else {
        base = "/tmp/vantrel-" + std::to_string(::geteuid());
        if (!PrivateFolder(base))
            return wxString();
    }
    const std::string folder = base + "/Vantrel V5";
    return PrivateFolder(folder) ? wxString::FromUTF8(folder) : wxString();
}

wxString NamedWindowPath(const wxString& className, const wxString& title) {
    const wxString folder = NamedWindowFolder();
    if (folder.empty())
        return wxString();
    const wxString path = folder + "/" + wxString::FromUTF8(FileNameOf(className, title));
    // The address is filled only to test that the path fits.
    sockaddr_un addr;
    return FillAddress(path, addr) ? path : wxString();
}

// ---- server

NamedWindowServer::~NamedWindowServer() {
    Close();
}

bool NamedWindowServer::Open(const wxString& className, const wxString& title, Handler handler) {
    Close();
    const wxString path = NamedWindowPath(className, title);
    sockaddr_un addr;
    if (path.empty() || !FillAddress(path, addr))
        return false;
    // The probe must come before the unlink below, which would otherwise take the name away from a
    // running window.
    if (const int probe = ConnectTo(path); probe >= 0) {
        ::close(probe); // a live window has this name
        return false;
    }
    ::unlink(addr.sun_path); // left behind by a program that ended
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The folder is owner-only, so no one can reach the socket before its mode is set.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(addr.sun_path, 0600) != 0 || ::listen(fd, 8) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(fd);
        ::unlink(addr.sun_path);
        return false;
    }
    // Set only once every system call has succeeded: m_listen is what IsOpen and Close go by, so a
    // failed Open leaves the server closed.
    m_listen = fd;
    m_path = path;
    m_handler = std::move(handler);
    // Started last, because Run reads m_listen, m_wake and m_handler without a lock.
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The byte in the pipe wakes Run out of its poll, and the descriptors are closed only after the
// join, when the thread no longer uses them. The handler must not call this, since it runs on the
// very thread being joined.
void NamedWindowServer::Close() {
    if (m_listen < 0)
        return;
    const uint8_t stop = 1;
    (void)!::write(m_wake[1], &stop, 1);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_listen = m_wake[0] = m_wake[1] = -1;
    ::unlink(m_path.utf8_str());
    m_path.clear();
}

void NamedWindowServer::Run() {
    std::vector<int> clients;
    for (;;) {
        // Rebuilt each round, since clients come and go. Entry 0 is the wake pipe, entry 1 the
        // listener, and the clients start at 2.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (int c : clients)
            fds.push_back({c, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Looked at first, so a stop request wins over messages that are waiting but not yet read.
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            ucred cred{};
            socklen_t len = sizeof cred;
            if (c >= 0 && ::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
                cred.uid == ::geteuid()) {
                // A sender that stops half-way must not hold up the window for ever.
                timeval tv{kReceiveTimeoutSeconds, 0};
                ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
                clients.push_back(c);
            } else if (c >= 0) {
                ::close(c);
            }
        }
        // Walks the snapshot that was polled; a client accepted just above gets its turn in the
        // next round.
        for (size_t i = 2; i < fds.size(); ++i) {
            // Hang-ups and errors count as well as input: the read then fails and the client is
            // dropped below.
            if (!fds[i].revents)
                continue;
            const int c = fds[i].fd;
            CrossMessage m;
            bool ok = ReadMessage(c, m);
            if (ok) {
                // Runs on the server thread, so other senders wait until the handler returns.
                const LRESULT answer = m_handler ? m_handler(m) : 0;
                uint8_t reply[8];
                Put64(reply, static_cast<uint64_t>(answer));
                ok = WriteAll(c, reply, sizeof reply);
            }
            if (!ok) {
                ::close(c);
                // Only the clients list shrinks; fds is a separate vector, so the loop index stays
                // valid.
                clients.erase(std::find(clients.begin(), clients.end(), c));
            }
        }
    }
    for (int c : clients)
        ::close(c);
}

// ---- link

NamedWindowLink::~NamedWindowLink() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<NamedWindowLink> NamedWindowLink::Connect(const wxString& className, const wxString& title) {
    const int fd = ConnectTo(NamedWindowPath(className, title));
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<NamedWindowLink>(new NamedWindowLink(fd));
}

// A result of 0 may be the window's own answer, a lost link or data over the limit. IsConnected
// tells the lost link apart; oversized data leaves the connection up.
LRESULT NamedWindowLink::Send(const CrossMessage& m) {
    if (m_fd < 0 || m.data.size() > kMaxCrossData)
        return 0;
    std::vector<uint8_t> frame(kHeaderSize + m.data.size());
    uint8_t* h = frame.data();
    PutLE32(h, kMagic);
    PutLE32(h + 4, m.message);
    PutLE32(h + 8, m.hasData ? 1 : 0);
    PutLE32(h + 12, static_cast<uint32_t>(m.data.size()));
    Put64(h + 16, m.wParam);
    Put64(h + 24, static_cast<uint64_t>(m.lParam));
    Put64(h + 32, m.dataCode);
    std::copy(m.data.begin(), m.data.end(), frame.begin() + kHeaderSize);
    uint8_t reply[8];
    // After a partial exchange the stream would be out of step with the next message, so the link
    // is given up for good.
    if (!WriteAll(m_fd, frame.data(), frame.size()) || !ReadAll(m_fd, reply, sizeof reply)) {
        ::close(m_fd);
        m_fd = -1;
        return 0;
    }
    return static_cast<LRESULT>(GetLE32(reply) | (uint64_t(GetLE32(reply + 4)) << 32));
}

LRESULT NamedWindowLink::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    CrossMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return Send(m);
}

LRESULT NamedWindowLink::SendCopyData(WPARAM wParam, uint64_t code, const void* data, size_t size) {
    CrossMessage m;
    m.message = kCopyData;
    m.wParam = wParam;
    // Set even when size is 0, so the receiver can tell an empty record from a message without
    // one.
    m.hasData = true;
    m.dataCode = code;
    const auto* p = static_cast<const uint8_t*>(data);
    m.data.assign(p, p + size);
    return Send(m);
}

std::unique_ptr<NamedWindowLink> NamedWindowLink::ConnectByTitle(const wxString& title) {
    const int fd = ConnectToTitle(title);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<NamedWindowLink>(new NamedWindowLink(fd));
}

namespace {
// For title "V5" the suffix is "%01V5.sock". It begins with the separator, so the whole title has
// to match: "A%01Refresher%20V5.sock" is passed over. With several matches, directory order
// decides.
int ConnectToTitle(const wxString& title) {
    const wxString folder = NamedWindowFolder();
    if (folder.empty())
        return -1;
    // The file name of class "" ends exactly as every class's file name with this title does.
    const std::string suffix = FileNameOf(wxString(), title);
    DIR* dir = ::opendir(folder.utf8_str());
    if (!dir)
        return -1;
    int fd = -1;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // A class holding the separator itself would make the match ambiguous; no window has one.
        if (name.substr(0, name.size() - suffix.size()).find("%01") != std::string::npos)
            continue;
        // A leftover socket fails to connect, and the search goes on to the next match.
        fd = ConnectTo(folder + "/" + wxString::FromUTF8(name));
        if (fd >= 0)
            break;
    }
    ::closedir(dir);
    return fd;
}
} // namespace

// The server sees this probe as a client that closes without sending, and drops it without calling
// the handler.
bool NamedWindowExistsWithTitle(const wxString& title) {
    const int fd = ConnectToTitle(title);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool NamedWindowExists(const wxString& className, const wxString& title) {
    const int fd = ConnectTo(NamedWindowPath(className, title));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace plat
