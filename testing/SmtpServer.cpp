/*
 * Accepts mail over loopback on one background thread and keeps it for the test to read. The
 * constructor binds, listens and starts the thread; Run takes one client at a time and Handle
 * speaks the protocol with it until it quits or goes silent. Accepted mails are appended under
 * m_lock, from which Mails hands out a copy. The destructor sets the stop flag, wakes the thread
 * through a pipe and joins it before closing the descriptors.
 */
#include "testing/SmtpServer.h"

#include <cctype>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace suitetest {
namespace {

bool SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // test process.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads up to and including the next CR LF; false when the peer is gone or 10 s pass without a byte.
bool ReadLine(int fd, std::string& buffer, std::string& line) {
    for (;;) {
        // The buffer outlives the call: a client may send several lines in one packet, and what
        // follows the first CR LF is kept for the next call.
        const size_t end = buffer.find("\r\n");
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Base64Decode(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // bits counts the bits collected beyond a full byte, so it starts at -8 and a byte is ready
    // once it reaches 0. "QUI=" gives 16 (bits -2), 20 (bits 4, 'A' comes out) and 8 (bits 2, 'B'
    // comes out).
    int value = 0, bits = -8;
    for (char c : in) {
        // Characters outside the alphabet, the '=' padding among them, are skipped.
        const size_t pos = chars.find(c);
        if (pos == std::string::npos)
            continue;
        value = (value << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

// The address inside "MAIL FROM:<a@b>".
std::string Address(const std::string& line) {
    const size_t open = line.find('<'), close = line.find('>');
    return open != std::string::npos && close != std::string::npos && close > open
               ? line.substr(open + 1, close - open - 1)
               : std::string();
}

} // namespace

LoopbackSmtpServer::LoopbackSmtpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is zero, which lets the system choose a free one; getsockname then reads it
    // back. If a step fails here no thread is started and Port() stays 0.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_thread = std::thread([this] { Run(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    // The flag must be set before the wake-up byte is written, or the thread could wake, find it
    // unset and go back to polling.
    m_stop = true;
    if (m_wake[1] >= 0 && ::write(m_wake[1], "x", 1) < 0) {
        // The thread also stops on its next poll time-out.
    }
    if (m_thread.joinable())
        m_thread.join();
    // Descriptors are closed after the join, as the thread polls them until it ends.
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

std::string LoopbackSmtpServer::Url() const {
    return "smtp://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackSmtpServer::SetRecipientReply(int code) {
    m_recipientReply = code;
}

std::vector<LoopbackSmtpServer::Mail> LoopbackSmtpServer::Mails() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mails;
}

void LoopbackSmtpServer::Run() {
    while (!m_stop) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A time-out and a wake-up both go back to the loop condition, where the stop flag is
        // looked at. The wake-up byte is never read.
        if (::poll(fds, 2, 1000) <= 0 || (fds[1].revents & POLLIN))
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Further clients wait in the listen queue until this one is done.
        Handle(client);
        ::close(client);
    }
}

void LoopbackSmtpServer::Handle(int client) {
    std::string buffer, line;
    Mail mail;
    if (!SendAll(client, "220 127.0.0.1 ESMTP test\r\n"))
        return;
    while (!m_stop && ReadLine(client, buffer, line)) {
        // Commands are matched without regard to case; a line without a space is taken whole, as
        // substr accepts npos for its length.
        const std::string command = Upper(line.substr(0, line.find(' ')));
        if (command == "EHLO") {
            SendAll(client, "250-127.0.0.1\r\n250 AUTH PLAIN\r\n");
        } else if (command == "HELO") {
            SendAll(client, "250 127.0.0.1\r\n");
        } else if (command == "AUTH") {
            // AUTH PLAIN, with the credentials on the line or after a 334 prompt: "\0user\0password".
            std::string encoded = line.size() > 11 ? line.substr(11) : std::string();
            // "AUTH PLAIN " is 11 characters long, so anything beyond is the encoded part. A
            // shorter line gets the 334 prompt, and the client's next line is taken instead.
            if (encoded.empty() && (!SendAll(client, "334 \r\n") || !ReadLine(client, buffer, encoded)))
                return;
            const std::string plain = Base64Decode(encoded);
            // The text before the first zero byte, the identity to act as, is passed over. Without
            // any zero byte the second search starts again at 0 and finds nothing either.
            const size_t first = plain.find('\0'), second = plain.find('\0', first + 1);
            if (first != std::string::npos && second != std::string::npos) {
                mail.user = plain.substr(first + 1, second - first - 1);
                mail.password = plain.substr(second + 1);
            }
            // Any credentials are accepted; the test compares the recorded ones itself.
            SendAll(client, "235 2.7.0 Authentication successful\r\n");
        } else if (command == "MAIL") {
            mail.from = Address(line);
            SendAll(client, "250 OK\r\n");
        } else if (command == "RCPT") {
            // Read once, so that the recipient list and the reply agree even if the test changes
            // the code at this moment.
            const int reply = m_recipientReply;
            if (reply == 250)
                mail.to.push_back(Address(line));
            SendAll(client, reply == 250 ? "250 OK\r\n" : std::to_string(reply) + " No such user here\r\n");
        } else if (command == "DATA") {
            SendAll(client, "354 End data with <CR><LF>.<CR><LF>\r\n");
            std::string data;
            // A lone dot ends the message. The client doubles a dot that starts a line, so "..x"
            // is stored as ".x".
            while (ReadLine(client, buffer, line) && line != ".")
                data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
            {
                std::lock_guard<std::mutex> guard(m_lock);
                mail.data = data;
                // Stored before the reply goes out: once the client has its 250, the mail is there
                // in Mails().
                m_mails.push_back(mail);
            }
            // The login lasts for the whole connection, while sender, recipients and text start
            // afresh with the next mail.
            mail = Mail{mail.user, mail.password, {}, {}, {}};
            SendAll(client, "250 OK queued\r\n");
        } else if (command == "QUIT") {
            SendAll(client, "221 Bye\r\n");
            return;
        } else if (command == "RSET" || command == "NOOP") {
            SendAll(client, "250 OK\r\n");
        } else {
            SendAll(client, "502 Command not implemented\r\n");
        }
    }
}

} // namespace suitetest
