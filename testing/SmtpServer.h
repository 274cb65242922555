// A small SMTP server on 127.0.0.1 for tests: takes mail from a thread of its own and keeps what it was sent.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace suitetest {

class LoopbackSmtpServer {
public:
    struct Mail {
        std::string user;     // the user name AUTH PLAIN gave
        std::string password; // and its password
        std::string from;     // the MAIL FROM address
        std::vector<std::string> to;
        std::string data; // the message as sent, without the final "."
    };

    // Listens on a free port of 127.0.0.1 at once.
    LoopbackSmtpServer();
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
    LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

    int Port() const { return m_port; }
    // "smtp://127.0.0.1:<port>"
    std::string Url() const;

    // The answer to RCPT TO from now on: 250 accepts, anything else (550...) refuses.
    void SetRecipientReply(int code);
    // The mails taken, in order.
    std::vector<Mail> Mails() const;

private:
    void Run();
    void Handle(int client);

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_recipientReply{250};
    mutable std::mutex m_lock;
    std::vector<Mail> m_mails;
    std::thread m_thread;
};

} // namespace suitetest
