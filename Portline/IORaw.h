// Dialog-less access to the programming cable: finds the cable as the transfer engine does (asking the
// owner window, honouring a forced COM port), then opens it, writes and reads raw bytes with time-outs,
// changes the baud rate and closes it. Synchronous, on the calling (UI) thread, whose windows go on while a
// read waits for the radio (plat::WaitPaced); a failing port service raises plat::ComError out of every
// operation.
#pragma once

#include <memory>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/IPortService.h"

class DebugLogSender;

class CIORaw {
public:
    // Result of SendData and GetData while the port is not open.
    static constexpr int kNotOpen = -25;
    // FindComPort: no serial-port device matched the prefix.
    static constexpr int kNoPortFound = -333;

    // Finds the cable through the owner's answers; opens nothing (a forced port is test-opened and closed).
    CIORaw(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CIORaw();
    // A copy shares the port service and has a debug-log sender of its own when the original has one.
    CIORaw(const CIORaw& other);
    CIORaw& operator=(const CIORaw& other);

    // Bytes written; 0 after a line reset (null data); kNotOpen.
    virtual int SendData(const unsigned char* data, int count);
    // Waits for count bytes (3 s after the last byte); a negative count: -count bytes, 2 s; upper 16 bits
    // 0x7000: the lower 16 bits as bytes, 0 s. The bytes received, or kNotOpen.
    virtual int GetData(unsigned char* buffer, int count);
    // As above, also ending at the end byte (unless it is 0). Count 0 takes the bytes waiting one by one
    // until none is or the end byte came (at most kMaxWaitingBytes); non-zero upper 16 bits are the time-out
    // in seconds for the lower 16 bits as bytes; a negative count is -count bytes with 2 s.
    virtual int GetData(unsigned char* buffer, int count, unsigned char endByte);
    virtual bool OpenUSB();
    virtual bool CloseUSB();
    // Port -1: the port remembered for the radio. Fails silently.
    virtual bool OpenSerial(int port);
    // A cable entry: "serial|<n>|", "<id prefix>|..." or an id prefix.
    virtual bool OpenSerial(const wxString& entry);
    virtual bool CloseSerial();

    // The open state after the change; a closed port is opened at the new rate.
    bool ToggleBaudRate(int baud);
    // COM number of the first present serial port whose instance id begins with the prefix; kNoPortFound.
    int FindComPort(const wxString& prefix);

    bool IsOpen() const { return m_open; }
    bool UsesUsbService() const { return m_usb; }
    // The cable display name the last constructed object made (shared by all objects).
    static wxString CableDisplayName();

    // The most bytes the single-byte read (count 0) stores, as the caller's buffer gives no size.
    static constexpr int kMaxWaitingBytes = 0xFFFF;

private:
    void CreateService(bool usb);
    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    wxString RadioKey() const;
    // A new debug-log sender with a cleared window, then the port opened with the line settings.
    bool OpenNumbered(int port);
    bool OpenService();
    int ReadLoop(unsigned char* buffer, int wanted, int timeoutSeconds, bool useEnd, unsigned char endByte);
    void Trace(const unsigned char* data, int count, DWORD code);

    std::unique_ptr<DebugLogSender> m_debug;
    std::shared_ptr<svc::IPortService> m_port;
    int m_baud = 0;
    int m_dataBits = 0;
    int m_parity = 0;
    int m_stopBits = 0;
    bool m_open = false;
    bool m_usb = false;
    HWND m_owner = nullptr;
};

namespace portline {
// The display form of a cable entry in the raw port object's messages.
wxString RawCableDisplayName(const wxString& entry);
} // namespace portline
