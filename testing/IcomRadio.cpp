/*
 * Plays the radio's side of a pseudo-terminal on a thread of its own. Run reads the master end,
 * echoes the bytes if the setup asks for it and feeds them to TakeByte, which cuts them into
 * frames; Frame logs each one and sends the reply. m_lock guards the log, and m_changed wakes
 * WaitFor when it grows. Start replaces the setup only after Stop has joined the thread, and Stop
 * leaves the line open so the radio can be restarted on the same device path.
 */
#include "testing/IcomRadio.h"

#include "testing/PseudoTerminal.h"

#include <algorithm>
#include <utility>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace suitetest {
namespace {

// Bounds each wait in Run, so a Stop is noticed within about this time on an idle line.
constexpr int kSliceMs = 5;

// The termios speed codes need not equal the baud numbers, hence the table.
uint32_t RateOf(speed_t code) {
    static const struct {
        speed_t code;
        uint32_t baud;
    } rates[] = {{B300, 300},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},    {B9600, 9600},
                 {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    for (const auto& r : rates)
        if (r.code == code)
            return r.baud;
    return 0;
}

// The command bytes of a frame after its leading FE run: to, from, then the rest before FD.
std::vector<uint8_t> Body(const std::vector<uint8_t>& frame) {
    // FE FE EE EF E0 FD gives EE EF E0, and FE FE FD gives an empty body.
    size_t i = 0;
    while (i < frame.size() && frame[i] == 0xFE)
        ++i;
    // With nothing after the FE run, the end iterator below would lie before the start.
    if (frame.size() < i + 1)
        return {};
    return std::vector<uint8_t>(frame.begin() + static_cast<long>(i), frame.end() - 1);
}

} // namespace

IcomRadio::IcomRadio() {
    PseudoTerminal pty = OpenPseudoTerminal();
    m_master = pty.master;
    m_slave = pty.slave;
    m_slavePath = std::move(pty.slavePath);
}

IcomRadio::~IcomRadio() {
    // The thread must be joined before the line it reads is closed.
    Stop();
    Hangup();
}

void IcomRadio::Start(IcomRadioSetup setup) {
    // Once the old thread is joined, the frame state below can be reset without the lock; a
    // half-received frame is dropped.
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_setup = std::move(setup);
        m_log = IcomRadioLog{};
    }
    m_frame.clear();
    m_taking = false;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
}

void IcomRadio::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void IcomRadio::Hangup() {
    ClosePseudoTerminal(m_master, m_slave);
}

IcomRadioLog IcomRadio::Log() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_log;
}

uint32_t IcomRadio::LineRate() const {
    termios t{};
    // Both sides of the slave device share one set of terminal settings, so the radio's own
    // descriptor shows the rate the program set.
    if (m_slave < 0 || ::tcgetattr(m_slave, &t) != 0)
        return 0;
    return RateOf(cfgetospeed(&t));
}

bool IcomRadio::Write(const uint8_t* data, size_t count) {
    return WriteAll(m_master, data, count, kSliceMs, [this] { return m_stop || m_master < 0; });
}

void IcomRadio::Run() {
    uint8_t buffer[512];
    while (!m_stop && m_master >= 0) {
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, kSliceMs);
        if (!(p.revents & POLLIN))
            continue;
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // The single-wire bus: whatever the program sends comes back to it first.
        if (m_setup.echo)
            Write(buffer, static_cast<size_t>(n));
        // m_master is tested for every byte because a read request among them can end in Hangup.
        for (ssize_t i = 0; i < n && m_master >= 0; ++i)
            TakeByte(buffer[i]);
    }
}

void IcomRadio::TakeByte(uint8_t b) {
    // Bytes ahead of the first FE are skipped. One read may hold part of a frame or several, so
    // m_frame carries the rest over to the next call.
    if (m_frame.empty() && b != 0xFE)
        return;
    m_frame.push_back(b);
    if (b != 0xFD)
        return;
    std::vector<uint8_t> frame;
    frame.swap(m_frame);
    Frame(frame);
}

void IcomRadio::Answer(const std::vector<uint8_t>& bytes) {
    Write(m_setup.rawAnswer.empty() ? bytes.data() : m_setup.rawAnswer.data(),
          m_setup.rawAnswer.empty() ? bytes.size() : m_setup.rawAnswer.size());
}

void IcomRadio::Frame(const std::vector<uint8_t>& frame) {
    const uint32_t rate = LineRate();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_log.frames.push_back(frame);
        m_log.frameRates.push_back(rate);
        // The write request sets m_taking further down, after this test, so its own frame stays
        // out of cloneIn. The frame holding E5 is appended before m_taking is cleared and is
        // therefore the last one in.
        if (m_taking) {
            m_log.cloneIn.insert(m_log.cloneIn.end(), frame.begin(), frame.end());
            if (std::find(frame.begin(), frame.end(), 0xE5) != frame.end()) {
                m_log.endFrame = true;
                m_taking = false;
            }
        }
    }
    m_changed.notify_all();
    // Frames at the wrong rate are already logged by now; they only go unanswered.
    if (m_setup.lineBaud && rate != m_setup.lineBaud)
        return; // noise at another rate
    const std::vector<uint8_t> body = Body(frame);
    if (body.size() < 3)
        return;
    const uint8_t to = body[0], from = body[1], command = body[2];
    if (to == 0xEE && from == 0xEF && command == 0xE0) {
        if (!m_setup.answerIdentification)
            return;
        // With the default setup this sends FE FE EF EE E1 30 66 00 01 12 34 FD.
        std::vector<uint8_t> answer;
        for (uint8_t b : {0xFE, 0xFE, 0xEF, 0xEE, 0xE1})
            answer.push_back(b);
        for (uint8_t b : m_setup.id)
            answer.push_back(b);
        for (uint8_t b : m_setup.idExtra)
            answer.push_back(b);
        answer.push_back(0xFD);
        Answer(answer);
    } else if (to == 0xEE && from == 0xEF && command == 0xE8) {
        // The speed change: the radio goes on at the rate the program sets next.
        m_setup.lineBaud = 0;
    } else if (to == 0xEE && (from == 0xEE || from == 0xEF) && command == 0xE2) {
        // Runs on the radio's thread, so incoming bytes wait until the stream has ended.
        SendCloneOut();
    } else if (to == 0xEE && (from == 0xEE || from == 0xEF) && command == 0xE3) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_taking = true;
    } else if (to == 0x00 && from == 0x00 && command == 0x19) {
        Answer({0xFE, 0xFE, 0xE0, m_setup.civAddress, 0x19, 0x00, m_setup.civAddress, 0xFD});
    } else if (to == m_setup.civAddress) {
        // The whole command with its data must match a listed one: FE FE 94 E0 03 FD looks up just
        // 03. The answer goes back with the two addresses swapped.
        const std::vector<uint8_t> cmd(body.begin() + 2, body.end());
        std::vector<uint8_t> answer;
        for (uint8_t b : {uint8_t(0xFE), uint8_t(0xFE), from, m_setup.civAddress})
            answer.push_back(b);
        const auto it = std::find_if(m_setup.civReplies.begin(), m_setup.civReplies.end(),
                                     [&](const auto& reply) { return reply.first == cmd; });
        if (it != m_setup.civReplies.end())
            for (uint8_t b : it->second)
                answer.push_back(b);
        else
            answer.push_back(0xFB);
        answer.push_back(0xFD);
        Answer(answer);
    }
}

void IcomRadio::SendCloneOut() {
    const std::vector<uint8_t>& out = m_setup.cloneOut;
    size_t sent = 0;
    while (sent < out.size() && !m_stop) {
        // With 100 bytes to send, piece 64 and dropAfter 80, the pieces are 64 and 16; then n is 0
        // and the loop ends at the drop point.
        size_t n = std::min(m_setup.piece, out.size() - sent);
        if (m_setup.dropAfter >= 0)
            n = std::min(n, static_cast<size_t>(m_setup.dropAfter) - sent);
        if (n == 0 || !Write(out.data() + sent, n))
            break;
        sent += n;
        {
            // Logged after each piece, so a WaitFor on cloneOutSent can act in the middle of the
            // stream.
            std::lock_guard<std::mutex> lock(m_lock);
            m_log.cloneOutSent = sent;
        }
        m_changed.notify_all();
        ::usleep(1000);
    }
    // A dropAfter beyond the size of cloneOut is never reached, and the line stays up.
    if (m_setup.dropAfter >= 0 && sent >= static_cast<size_t>(m_setup.dropAfter))
        Hangup();
}

} // namespace suitetest
