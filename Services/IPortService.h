// The port services' interface: the programming cable's line, reached through `SerialPortService` (a COM
// port by number, remembered per radio key) or `UsbCableService` (a USB cable sought by name). Every call
// that fails raises plat::ComError; out-values count only after success.
#pragma once

#include <memory>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/ServiceFactory.h"

namespace svc {

inline constexpr const char* IPortServiceId = "{CB1D0BBC-A69F-4D6B-BAE7-326A3862962D}";

class IPortService : public IService {
public:
    // The port chosen for the radio key through the service's port set-up, and remembered for it;
    // 0 when none was chosen.
    virtual void FindPortForKey(const wxString& key, LONG* port) = 0;
    // The port remembered for the radio key; 0 when none.
    virtual void GetPortForKey(const wxString& key, LONG* port) = 0;
    // Writes like Write, pausing delay milliseconds after each byte.
    virtual void WriteDelayed(const BYTE* data, LONG count, LONG delay, LONG* written) = 0;
    // Closes the port; nothing when it is not open.
    virtual void Close() = 0;
    // Called before each chunk written: the bytes still waiting to go out.
    virtual void BeginWrite(LONG* pending) = 0;
    virtual void GetPortNumber(LONG* port) = 0;
    // The COM port number the next Open opens.
    virtual void SetPortNumber(LONG port) = 0;
    // Opens the port with the line settings (only the low byte of parity, data bits and stop bits counts);
    // ok nonzero when open. A port that cannot be opened gives ok 0, not an error.
    virtual void Open(HWND owner, LONG baud, LONG parity, LONG dataBits, LONG stopBits, LONG* ok) = 0;
    // Takes 0 to max bytes that have arrived, without waiting.
    virtual void Read(BYTE* buffer, LONG max, LONG* got) = 0;
    // Writes the bytes; written tells how many were accepted.
    virtual void Write(const BYTE* data, LONG count, LONG* written) = 0;
    // Discards the bytes received and not read and those written and not sent.
    virtual void Reset() = 0;
    virtual void WriteByte(BYTE value, LONG* written) = 0;
    // One byte; 0xFF when none has arrived.
    virtual void ReadByte(BYTE* value) = 0;
    // count 1 with the byte when one has arrived, 0 when none.
    virtual void ReadByteCounted(LONG* count, BYTE* value) = 0;
    // The cable to seek.
    virtual void SetCableName(const wxString& name) = 0;
    virtual void GetCableName(wxString* name) = 0;
    // The rate for the following traffic (applied at once to an open port).
    virtual void SetBaudRate(LONG baud) = 0;
    // Seeks the cable named by SetCableName among the present ports: 1 when found (its port becomes the
    // one Open opens), 0 when not.
    virtual void FindCable(LONG* result) = 0;
};

// The USB cable service or the serial port service; raises plat::ComError with the factory's code and text
// when it cannot be made.
std::unique_ptr<IPortService> CreatePortService(bool usb);

// Writes count bytes through port.Write, waiting a millisecond whenever it takes none; gives up after more
// than maxIdleTries such writes in a row. Returns the bytes written: short when the line stopped.
int WriteAll(IPortService& port, const BYTE* data, int count, int maxIdleTries = 1000);

} // namespace svc
