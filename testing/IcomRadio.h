// An Icom radio on the far end of a pseudo-terminal, as it speaks on its single-wire clone and CI-V bus: it
// takes frames (FE FE ... FD), answers the clone-mode identification request, follows a speed change,
// sends its clone stream after a read request, takes the stream after a write request, and answers CI-V
// commands. With echo on, the line gives every byte the program writes back to it first, as the cable does.
// The radio runs on its own thread; the program opens DevicePath() as its serial port.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace suitetest {

struct IcomRadioSetup {
    bool echo = true;
    // The radio hears the program only while the line runs at this rate (0: at any rate).
    uint32_t lineBaud = 0;
    // Its clone-mode identification, sent after E1, and the bytes that follow it in the answer.
    uint8_t id[4] = {0x30, 0x66, 0x00, 0x01};
    std::vector<uint8_t> idExtra = {0x12, 0x34};
    bool answerIdentification = true;
    // What it sends after a read request, in pieces of `piece` bytes.
    std::vector<uint8_t> cloneOut;
    size_t piece = 64;
    // Hang the line up once this many bytes of cloneOut are sent (-1: never).
    long dropAfter = -1;
    // CI-V: the radio's address, and the answer bytes (between the addresses and FD) to each command (the
    // bytes between the addresses and FD); a command not listed is answered FB.
    uint8_t civAddress = 0x94;
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> civReplies;
    // Sent in place of every answer (identification and CI-V), when not empty.
    std::vector<uint8_t> rawAnswer;
};

struct IcomRadioLog {
    std::vector<std::vector<uint8_t>> frames; // every frame taken, from its first FE to FD
    std::vector<uint32_t> frameRates;         // the line rate when each frame ended
    std::vector<uint8_t> cloneIn;             // the frames after a write request, through the end frame
    bool endFrame = false;                    // the end frame (E5) of a write arrived
    size_t cloneOutSent = 0;                  // bytes of cloneOut sent
};

class IcomRadio {
public:
    IcomRadio();
    ~IcomRadio();
    IcomRadio(const IcomRadio&) = delete;
    IcomRadio& operator=(const IcomRadio&) = delete;

    const std::string& DevicePath() const { return m_slavePath; }

    // Starts (or restarts) the radio with the setup.
    void Start(IcomRadioSetup setup);
    void Stop();
    // What the radio has seen so far.
    IcomRadioLog Log();
    // Waits until pred holds for the log; false after timeoutMs.
    template <class Pred> bool WaitFor(Pred pred, int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(m_log); });
    }

    // The line rate the program has set, in baud (0 when it is none of the usual ones).
    uint32_t LineRate() const;

private:
    void Run();
    void TakeByte(uint8_t b);
    void Frame(const std::vector<uint8_t>& frame);
    void Answer(const std::vector<uint8_t>& bytes);
    void SendCloneOut();
    bool Write(const uint8_t* data, size_t count);
    void Hangup();

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    IcomRadioSetup m_setup;
    IcomRadioLog m_log;
    std::vector<uint8_t> m_frame;
    bool m_taking = false; // after a write request
};

} // namespace suitetest
