// A radio on the far end of a pseudo-terminal: the program under test opens DevicePath() as its serial
// port while the simulator, on its own thread, plays the radio's side of a clone transfer as each test
// scripts it. Both ends are raw; the simulator holds one slave descriptor open so that the line survives
// the program opening and closing its port.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cstdint>

namespace suitetest {

// The block protocol's shape; the defaults are the FTM-300 clone stream's.
struct CloneShape {
    size_t blockSize = 131;
    size_t blockCount = 768;
    uint8_t ack = 0x06;
};

// Misbehaviour a test asks of the radio, each at a block index (-1 = never).
struct RadioFaults {
    int refuseBlock = -1;  // answer this block with 0x15 instead of the acknowledgement, then stop
    int stallBlock = -1;   // go silent at this block: neither send it nor answer it
    int corruptBlock = -1; // send this block with a wrong checksum
    int dropBlock = -1;    // hang up the line half-way through this block
};

// What the radio saw.
struct RadioResult {
    bool finished = false;         // the script ran to its end without a fault of the other side
    std::string error;             // why it stopped early, from the radio's point of view
    std::vector<uint8_t> received; // every byte the radio received
    size_t blocksDone = 0;         // blocks sent and acknowledged, or received and answered
    std::vector<size_t> badBlocks; // received blocks whose checksum was wrong
};

class RadioSimulator {
public:
    RadioSimulator();
    ~RadioSimulator();
    RadioSimulator(const RadioSimulator&) = delete;
    RadioSimulator& operator=(const RadioSimulator&) = delete;

    // The device path of the program's end.
    const std::string& DevicePath() const { return m_slavePath; }

    // The radio sends the stream block by block, each after the acknowledgement of the one before, and
    // then waits for the program's final acknowledgement.
    void SendClone(std::vector<uint8_t> stream, CloneShape shape = {}, RadioFaults faults = {});
    // The radio takes the blocks one by one, answering each with the acknowledgement, and then waits for
    // the program's final acknowledgement.
    void ReceiveClone(CloneShape shape = {}, RadioFaults faults = {});
    // Every byte that arrives goes straight back until the next script, DropLine or the end.
    void Echo();
    // Hangs the line up at once, as a pulled cable does.
    void DropLine();

    // Waits until the running script has ended; false when it is still running after timeoutMs.
    bool Wait(int timeoutMs = 20000);
    // The result of the last script (call after Wait).
    RadioResult Result();

    // How long the radio waits for the program before it gives up on a script.
    void SetPatience(int milliseconds) { m_patienceMs = milliseconds; }

    // A stream of whole blocks with valid checksums (the last byte of a block is the low 8 bits of the sum
    // of the others), the bytes drawn from seed.
    static std::vector<uint8_t> MakeStream(const CloneShape& shape, unsigned seed);
    static bool BlockChecksumOk(const uint8_t* block, size_t size);

private:
    void Start(std::function<void()> script);
    void Stop();
    void Hangup();
    // True when the script must end now; a requested hang-up happens here.
    bool Interrupted();
    // Sends everything; false when the line is gone or the script is stopping.
    bool Send(const uint8_t* data, size_t count);
    // Receives exactly count bytes; false on stop, hang-up or when the program is silent too long.
    bool Receive(uint8_t* data, size_t count);
    void Finish(bool finished, const std::string& error);

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dropRequested{false};
    std::atomic<int> m_patienceMs{10000};
    std::mutex m_lock;
    std::condition_variable m_doneCv;
    bool m_done = true;
    RadioResult m_result;
};

} // namespace suitetest
