/*
 * Runs one script at a time on a thread of its own, which plays the radio's side over the master
 * end. Starting a script first stops and joins the one before, so the descriptors have one user at
 * a time. The scripts move bytes through Send and Receive, which keep asking Interrupted whether
 * to give up, and end in Finish, which wakes Wait. m_lock guards the result and the done flag,
 * while the stop and hang-up requests are atomics.
 */
#include "testing/RadioSimulator.h"

#include "testing/PseudoTerminal.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace suitetest {
namespace {

// The longest single wait on the line, and so roughly how late a script notices a stop or a
// hang-up request.
constexpr int kSliceMs = 10;
constexpr uint8_t kNak = 0x15;

std::string Hex(uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

} // namespace

RadioSimulator::RadioSimulator() {
    PseudoTerminal pty = OpenPseudoTerminal();
    m_master = pty.master;
    m_slave = pty.slave;
    m_slavePath = std::move(pty.slavePath);
}

RadioSimulator::~RadioSimulator() {
    // The thread must be joined before the descriptors are closed, or the script could still be
    // using them.
    Stop();
    Hangup();
}

void RadioSimulator::Start(std::function<void()> script) {
    // With the old thread joined, nothing else reads the flags while they are reset, and a late
    // Finish cannot write into the new result.
    Stop();
    m_stop = false;
    m_dropRequested = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_result = RadioResult{};
        m_done = false;
    }
    m_thread = std::thread(std::move(script));
}

void RadioSimulator::Stop() {
    m_stop = true;
    // A script that ended by itself still leaves a joinable thread, so this is needed even when
    // nothing is running; assigning a new thread over a joinable one would end the process.
    if (m_thread.joinable())
        m_thread.join();
}

void RadioSimulator::Hangup() {
    ClosePseudoTerminal(m_master, m_slave);
}

void RadioSimulator::DropLine() {
    bool running;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // m_done starts out true, so a line that never had a script is closed directly in the
        // other branch.
        running = !m_done;
    }
    if (running) {
        // The script's thread owns the descriptors while it runs; it hangs up at its next look.
        m_dropRequested = true;
        // Returning after the script has ended means the line is already closed when the caller
        // goes on.
        Wait();
    } else {
        Stop();
        Hangup();
    }
}

bool RadioSimulator::Interrupted() {
    // This runs on the script's thread, which may close the descriptors. The flag stays set until
    // the next Start, so later calls answer true as well; hanging up twice does nothing.
    if (m_dropRequested) {
        Hangup();
        return true;
    }
    return m_stop || m_master < 0;
}

void RadioSimulator::Finish(bool finished, const std::string& error) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_result.finished = finished;
    // The first error wins: when Receive has noted that the program went silent, the caller's
    // "stopped at block 3" does not replace it.
    if (m_result.error.empty())
        m_result.error = error;
    m_done = true;
    m_doneCv.notify_all();
}

bool RadioSimulator::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    // The predicate is checked before waiting, so a script that has already finished returns at
    // once, and a spurious wake-up does not count as the end.
    return m_doneCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; });
}

RadioResult RadioSimulator::Result() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_result;
}

bool RadioSimulator::Send(const uint8_t* data, size_t count) {
    return WriteAll(m_master, data, count, kSliceMs, [this] { return Interrupted(); });
}

bool RadioSimulator::Receive(uint8_t* data, size_t count) {
    using Clock = std::chrono::steady_clock;
    size_t done = 0;
    // Patience is measured from the last byte that arrived, not from the start of the call, so a
    // slow but steady program is never cut off.
    auto last = Clock::now();
    while (done < count) {
        if (Interrupted())
            return false;
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, kSliceMs);
        // A read is tried just when poll reports input; otherwise n is 0 and the silence check
        // below decides.
        const ssize_t n = (p.revents & POLLIN) ? ::read(m_master, data + done, count - done) : 0;
        if (n > 0) {
            {
                // Bytes are recorded as they come, so a block cut short still shows up in the
                // result.
                std::lock_guard<std::mutex> lock(m_lock);
                m_result.received.insert(m_result.received.end(), data + done, data + done + n);
            }
            done += static_cast<size_t>(n);
            last = Clock::now();
            continue;
        }
        if (Clock::now() - last > std::chrono::milliseconds(m_patienceMs.load())) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_result.error = "the program went silent";
            return false;
        }
    }
    return true;
}

void RadioSimulator::SendClone(std::vector<uint8_t> stream, CloneShape shape, RadioFaults faults) {
    // Checked on the caller's thread before anything starts: an exception leaving the script's
    // thread would end the process. Bytes beyond the last whole block are not sent.
    if (stream.size() < shape.blockSize * shape.blockCount)
        throw std::invalid_argument("the stream is shorter than its blocks");
    Start([this, stream = std::move(stream), shape, faults] {
        for (size_t b = 0; b < shape.blockCount; ++b) {
            const int index = static_cast<int>(b);
            if (index == faults.stallBlock)
                return Finish(false, "stalled as asked at block " + std::to_string(b));
            std::vector<uint8_t> block(stream.begin() + b * shape.blockSize,
                                       stream.begin() + (b + 1) * shape.blockSize);
            // Changing the checksum byte by one, with 0xFF wrapping to 0, is sure to make the
            // block fail while its data stays as given.
            if (index == faults.corruptBlock)
                block.back() = static_cast<uint8_t>(block.back() + 1);
            // With the default block of 131 bytes, 65 go out before the line closes.
            if (index == faults.dropBlock) {
                Send(block.data(), block.size() / 2);
                Hangup();
                return Finish(false, "line dropped as asked at block " + std::to_string(b));
            }
            uint8_t answer = 0;
            if (!Send(block.data(), block.size()) || !Receive(&answer, 1))
                return Finish(false, "stopped at block " + std::to_string(b));
            if (answer != shape.ack)
                return Finish(false, "block " + std::to_string(b) + " answered with " + Hex(answer));
            // The lock is taken last in the loop body and released with it. It must not be held
            // over Send or Receive, as Receive takes the same mutex, which is not recursive.
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_result.blocksDone;
        }
        // This is one more byte after the last block's own answer, so a full transfer needs
        // blockCount + 1 acknowledgements from the program.
        uint8_t last = 0;
        if (!Receive(&last, 1))
            return Finish(false, "no final acknowledgement");
        if (last != shape.ack)
            return Finish(false, "final acknowledgement was " + Hex(last));
        Finish(true, {});
    });
}

void RadioSimulator::ReceiveClone(CloneShape shape, RadioFaults faults) {
    Start([this, shape, faults] {
        std::vector<uint8_t> block(shape.blockSize);
        for (size_t b = 0; b < shape.blockCount; ++b) {
            const int index = static_cast<int>(b);
            if (index == faults.dropBlock) {
                Receive(block.data(), block.size() / 2);
                Hangup();
                return Finish(false, "line dropped as asked at block " + std::to_string(b));
            }
            if (!Receive(block.data(), block.size()))
                return Finish(false, "stopped at block " + std::to_string(b));
            // A bad checksum is noted but does not end the transfer: the block is still
            // acknowledged and counted, and the test finds its index in badBlocks.
            if (!BlockChecksumOk(block.data(), block.size())) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_result.badBlocks.push_back(b);
            }
            // The block has been read in full by now; the stall consists in leaving it without an
            // answer.
            if (index == faults.stallBlock)
                return Finish(false, "stalled as asked at block " + std::to_string(b));
            if (index == faults.refuseBlock) {
                Send(&kNak, 1);
                return Finish(false, "refused block " + std::to_string(b) + " as asked");
            }
            if (!Send(&shape.ack, 1))
                return Finish(false, "could not answer block " + std::to_string(b));
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_result.blocksDone;
        }
        uint8_t last = 0;
        if (!Receive(&last, 1))
            return Finish(false, "no final acknowledgement");
        if (last != shape.ack)
            return Finish(false, "final acknowledgement was " + Hex(last));
        Finish(true, {});
    });
}

void RadioSimulator::Echo() {
    Start([this] {
        uint8_t buffer[256];
        // Patience plays no part here, so an idle line keeps echoing for as long as the test
        // likes.
        while (!Interrupted()) {
            pollfd p{m_master, POLLIN, 0};
            ::poll(&p, 1, kSliceMs);
            if (!(p.revents & POLLIN))
                continue;
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_result.received.insert(m_result.received.end(), buffer, buffer + n);
            }
            if (!Send(buffer, static_cast<size_t>(n)))
                break;
        }
        // An echo has no end of its own, so being stopped counts as finished and a requested
        // hang-up does not.
        Finish(!m_dropRequested, m_dropRequested ? "line dropped" : "");
    });
}

// The generator's sequence is fixed by the seed, so the same shape and seed give the same stream.
// The sum keeps its low 8 bits: 0x80, 0x90 and 0x05 add up to 0x115, and the block ends in 0x15.
std::vector<uint8_t> RadioSimulator::MakeStream(const CloneShape& shape, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> stream(shape.blockSize * shape.blockCount);
    for (size_t b = 0; b < shape.blockCount; ++b) {
        uint8_t* block = stream.data() + b * shape.blockSize;
        uint8_t sum = 0;
        for (size_t i = 0; i + 1 < shape.blockSize; ++i) {
            block[i] = static_cast<uint8_t>(random());
            sum = static_cast<uint8_t>(sum + block[i]);
        }
        block[shape.blockSize - 1] = sum;
    }
    return stream;
}

bool RadioSimulator::BlockChecksumOk(const uint8_t* block, size_t size) {
    // An empty block has no checksum byte to compare, and size - 1 would wrap around.
    if (size == 0)
        return false;
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < size; ++i)
        sum = static_cast<uint8_t>(sum + block[i]);
    return sum == block[size - 1];
}

} // namespace suitetest
