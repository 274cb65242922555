/*
 * Drives SerialPort over the device path of a RadioSimulator, covering transfer, settings,
 * exclusive use, reset, hang-up and time-out. Each test declares the simulator before the port, so
 * the port is closed first. Read does not wait for data, so tests that expect bytes collect them
 * with ReadFor. Failures show as false or -1, with an errno value in Error().
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Platform/SerialPort.h"
#include "testing/RadioSimulator.h"

using namespace plat;
using suitetest::RadioSimulator;

namespace {

// The fields are baud rate, parity, data bits and stop bits, in that order.
const LineSettings k38400_8N2{38400, 0, 8, 2};

// Reads until count bytes arrived or two seconds passed.
std::vector<uint8_t> ReadFor(SerialPort& port, size_t count) {
    std::vector<uint8_t> got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    uint8_t buffer[64];
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        // Asks for no more than is still missing, so later bytes stay in the line. With a 64-byte
        // buffer, 256 bytes take at least four reads.
        const long n = port.Read(buffer, std::min(sizeof buffer, count - got.size()));
        // On a failed read the bytes so far are returned, and the caller's comparison reports the
        // shortfall.
        if (n < 0)
            break;
        got.insert(got.end(), buffer, buffer + n);
        if (n == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

} // namespace

TEST(SerialPort, EveryByteValuePassesUnchanged) {
    RadioSimulator radio;
    radio.Echo();
    SerialPort port;
    ASSERT_TRUE(port.Open(radio.DevicePath(), k38400_8N2)) << port.Error();
    // The range includes carriage return, Ctrl-C and the XON/XOFF bytes, which a terminal line not
    // in raw mode would translate or swallow.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(port.Write(all.data(), all.size()), 256);
    EXPECT_EQ(ReadFor(port, 256), all);
}

TEST(SerialPort, ReadReturnsAtOnceWhenNothingArrived) {
    RadioSimulator radio;
    SerialPort port;
    ASSERT_TRUE(port.Open(radio.DevicePath(), k38400_8N2));
    uint8_t b;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(&b, 1), 0);
    // The bound is generous so that a busy machine does not fail the test, yet a blocking read
    // would.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(SerialPort, RefusesSettingsTheLineCannotTake) {
    RadioSimulator radio;
    // Each row has one value that must be refused: baud 12345, parity 5, data bits 9, data bits 4
    // and stop bits 3.
    const LineSettings bad[] = {
        {12345, 0, 8, 2}, {38400, 5, 8, 2}, {38400, 0, 9, 2}, {38400, 0, 4, 1}, {38400, 0, 8, 3}};
    for (const auto& s : bad) {
        SerialPort port;
        EXPECT_FALSE(port.Open(radio.DevicePath(), s))
            << s.baud << " " << int(s.parity) << " " << int(s.dataBits) << " " << int(s.stopBits);
        EXPECT_EQ(port.Error(), EINVAL);
    }
    SerialPort port;
    EXPECT_FALSE(port.Open("/nonexistent/ttyUSB9", k38400_8N2));
    EXPECT_EQ(port.Error(), ENOENT);
}

TEST(SerialPort, ALineIsOpenedByOneUserOnly) {
    RadioSimulator radio;
    SerialPort first, second;
    ASSERT_TRUE(first.Open(radio.DevicePath(), k38400_8N2));
    EXPECT_FALSE(second.Open(radio.DevicePath(), k38400_8N2));
    EXPECT_EQ(second.Error(), EBUSY);
    // Close has to give up the claim on the line, or the second Open would still fail with EBUSY.
    first.Close();
    EXPECT_TRUE(second.Open(radio.DevicePath(), k38400_8N2));
}

TEST(SerialPort, ResetDiscardsWhatArrived) {
    RadioSimulator radio;
    radio.Echo();
    SerialPort port;
    ASSERT_TRUE(port.Open(radio.DevicePath(), k38400_8N2));
    const uint8_t bytes[] = {1, 2, 3, 4};
    ASSERT_EQ(port.Write(bytes, 4), 4);
    // Gives the echo time to arrive; bytes that came in after Reset would be read below and fail
    // the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(port.Reset());
    uint8_t b;
    EXPECT_EQ(port.Read(&b, 1), 0);
    // Sends only the value 4, so a leftover 1 from the first write would show up in its place.
    ASSERT_EQ(port.Write(bytes + 3, 1), 1);
    EXPECT_EQ(ReadFor(port, 1), std::vector<uint8_t>{4});
}

TEST(SerialPort, AHungUpLineFailsReadsAndWrites) {
    RadioSimulator radio;
    SerialPort port;
    ASSERT_TRUE(port.Open(radio.DevicePath(), k38400_8N2));
    radio.DropLine();
    uint8_t b = 0;
    // -1 tells a dead line from a quiet one, for which Read returns 0.
    EXPECT_EQ(port.Read(&b, 1), -1);
    EXPECT_EQ(port.Write(&b, 1), -1);
}

TEST(SerialPort, AWriteNobodyTakesEndsWithATimeOut) {
    RadioSimulator radio; // never reads: the queue fills up
    SerialPort port;
    ASSERT_TRUE(port.Open(radio.DevicePath(), k38400_8N2));
    // 1 << 20 is 1,048,576 bytes, far more than a terminal queue holds. The write fails as a whole
    // with -1, even though the queue took some of them.
    std::vector<uint8_t> lots(1 << 20, 0x55);
    EXPECT_EQ(port.Write(lots.data(), lots.size(), 200), -1);
    EXPECT_EQ(port.Error(), ETIMEDOUT);
}
