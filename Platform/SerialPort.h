// A serial line over POSIX termios, set up the way programming cables need it: raw bytes, no flow control,
// no echo, reads that never wait. Every call reports failure by its result and keeps the system error for
// the caller to describe.
#pragma once

#include <cstddef>
#include <string>

#include <cstdint>

namespace plat {

// Line settings, numbered as the Windows serial interface numbers them.
struct LineSettings {
    uint32_t baud = 9600;
    uint8_t parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t dataBits = 8; // 5 to 8
    uint8_t stopBits = 2; // 0 or 1 one stop bit, 2 two; one and a half has no termios form
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for this process alone and applies the settings; false with Error() set on failure
    // (EINVAL for settings the line cannot take). An open port is closed first.
    bool Open(const std::string& device, const LineSettings& settings);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Device() const { return m_device; }

    // Changes the rate of an open line; false with Error() set when the rate is not supported.
    bool SetBaud(uint32_t baud);

    // Takes up to max bytes that have arrived, without waiting: the count (0 when none), or -1 when the line
    // is gone or failed.
    long Read(uint8_t* buffer, size_t max);
    // Writes all count bytes, waiting while the driver's queue is full: the count, or -1 on failure, or
    // when the line accepted nothing for timeoutMs (ETIMEDOUT).
    long Write(const uint8_t* data, size_t count, int timeoutMs = 5000);
    // Discards what was received and not read and what was written and not sent.
    bool Reset();
    // Bytes written and not yet sent; -1 on failure.
    long PendingOutput() const;

    // The modem lines (TIOCM_CTS, TIOCM_DSR... bits) of an open line; -1 when the line has none (a
    // pseudo-terminal) or is not open.
    int ModemLines() const;
    // Raises or lowers DTR and request-to-send together.
    bool SetControlLines(bool on);

    // Tests: the modem lines a device reports, standing in for a cable's wiring on a pseudo-terminal;
    // -1 removes the override.
    static void SetModemLinesOverride(const std::string& device, int lines);

    // The system error of the last failed call (errno value).
    int Error() const { return m_error; }

    // True when the rate has a termios form.
    static bool IsSupportedBaud(uint32_t baud);

private:
    bool Fail(int error);
    // -1 with the error set when the line hung up or reports an error condition.
    int CheckLine();

    int m_fd = -1;
    int m_error = 0;
    std::string m_device;
};

} // namespace plat
