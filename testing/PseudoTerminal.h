#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace suitetest {

// Both ends of a raw pseudo-terminal: the program under test opens slavePath as its serial port, the
// simulated radio speaks on master (non-blocking).
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    std::string slavePath;
};

// Throws std::runtime_error when the pseudo-terminal cannot be made.
PseudoTerminal OpenPseudoTerminal();

// Closes whichever ends are open and marks both closed.
void ClosePseudoTerminal(int& master, int& slave);

// Writes all of data to the non-blocking fd, waiting sliceMs at a time while it is full; false when the
// line fails or interrupted() says to give up.
bool WriteAll(int fd, const uint8_t* data, size_t count, int sliceMs,
              const std::function<bool()>& interrupted);

} // namespace suitetest
