// The two port services over the termios line and the sysfs device list.
#pragma once

#include "Platform/SerialPort.h"
#include "Services/IPortService.h"

namespace svc {

// The registry value, under the radio key's settings key, that holds the port remembered for the radio
// (the same value the port set-up of radio modules keeps).
inline constexpr const char* kRememberedPortValue = "comport";

class PortService : public IPortService {
public:
    // usbOnly: the cable sought by FindCable is a USB device (UsbCableService), else any present port.
    explicit PortService(bool usbOnly) : m_usbOnly(usbOnly) {}

    void FindPortForKey(const wxString& key, LONG* port) override;
    void GetPortForKey(const wxString& key, LONG* port) override;
    void WriteDelayed(const BYTE* data, LONG count, LONG delay, LONG* written) override;
    void Close() override;
    void BeginWrite(LONG* pending) override;
    void GetPortNumber(LONG* port) override;
    void SetPortNumber(LONG port) override;
    void Open(HWND owner, LONG baud, LONG parity, LONG dataBits, LONG stopBits, LONG* ok) override;
    void Read(BYTE* buffer, LONG max, LONG* got) override;
    void Write(const BYTE* data, LONG count, LONG* written) override;
    void Reset() override;
    void WriteByte(BYTE value, LONG* written) override;
    void ReadByte(BYTE* value) override;
    void ReadByteCounted(LONG* count, BYTE* value) override;
    void SetCableName(const wxString& name) override;
    void GetCableName(wxString* name) override;
    void SetBaudRate(LONG baud) override;
    void FindCable(LONG* result) override;

private:
    // Raises the error unless the port is open.
    void RequireOpen() const;
    // Closes the port and raises the line's failure.
    [[noreturn]] void LineFailed();

    bool m_usbOnly;
    plat::SerialPort m_port;
    LONG m_portNumber = 0;
    wxString m_cableName;
};

} // namespace svc
