// The serial port utility Portwiz exports for radio modules: CSerial (a COM port by number, read and write
// with or without pacing, a probe for the suite's programming cable) and the user's port choice kept under
// a registry key as the value "comport".
#pragma once

#include <cstdint>
#include <memory>

#include <wx/dialog.h>

#include "Platform/SerialPort.h"
#include "Platform/Types.h"

class wxChoice;

// Probe states of CSerial::IsPortAvailable.
enum PortProbe {
    kProbeInUse = 0,     // another program holds the port
    kProbeMissing = 1,   // no such port
    kProbeUsable = 2,    // opens, nothing recognisable answers
    kProbeAnswers = 3,   // a device answers with more than the echo
    kProbeCable = 5,     // echoes "at\r\n" with CTS and DSR on: the suite's cable
    kProbeEchoOnly = 6,  // echoes "at\r\n" without CTS and DSR
    kProbeLinesOnly = 7, // silent with CTS and DSR on
};

class CSerial {
public:
    CSerial();
    virtual ~CSerial();
    // The object owns its line.
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Closed, port 0, 9600 baud, 8 data bits, 2 stop bits (code 2), no parity.
    void InitPort();
    // Opens the set port with the kept settings; a failure is shown (owned by owner) and answers false.
    bool OpenPort(HWND owner);
    // Keeps the settings (parity and stop bits in the Windows codes), then opens.
    bool OpenPort(HWND owner, unsigned long baud, unsigned char parity, unsigned char dataBits,
                  unsigned char stopBits);
    // Lowers DTR and request-to-send and closes.
    void ClosePort();

    // Up to count bytes that have arrived (waiting up to 3 ms for the first): the number read, or the
    // line's error negated.
    int ReadComm(void* buffer, int count);
    // One byte; 0xFF when none arrived.
    unsigned char ReadCommByte();
    // The whole block: the number written, or the system error code (shown) on failure.
    int WriteComm(const void* buffer, int count);
    int WriteCommByte(unsigned char value);
    // Byte by byte with a pause of milliseconds after each: sleeping, or busy-waiting on the
    // high-resolution clock (Ex). Answers count (0 below 1).
    int WriteCommBytes(const void* buffer, int count, int milliseconds);
    int WriteCommBytesEx(const void* buffer, int count, int milliseconds);
    // Drops what was received and not read and what was written and not sent.
    void PurgeComm();
    // The error of the last failed read (a system error number), cleared.
    int GetCommError();
    // 1 or 0 for CTS and DSR.
    void GetControlLines(int* cts, int* dsr);
    // The open line, else null.
    const plat::SerialPort* GetOpenPortID() const { return m_open ? &m_port : nullptr; }
    int GetPortNum() const { return m_portNumber; }
    void SetPortNum(int port) { m_portNumber = port; }
    bool IsPortOpen() const { return m_open; }

    // Probes one port (about 3 s when it opens) and answers its PortProbe state.
    int IsPortAvailable(int port);
    // 1 the cable, 2 a usable port, 3 not usable.
    int FindComPorts(int port);
    // The first port from 1 to 98 that holds the cable; 0 when none does.
    int FindFirstVntCable();
    // Whether the open port has the cable: its control lines, else the user's word, else a search.
    bool ValidateIsVntCable(HWND owner);

    // Top-speed text of the last probe; empty, since serial lines here do not report a top rate.
    const char* GetTopSpeedText() const { return m_topSpeed; }

private:
    bool m_performanceCounter = true;
    unsigned char m_dataBits = 8;
    unsigned char m_stopBits = 2;
    unsigned char m_parity = 0;
    unsigned long m_baud = 9600;
    int m_portNumber = 0;
    bool m_open = false;
    int64_t m_counterFrequency = 0;
    char m_topSpeed[25] = {};
    int m_commError = 0;
    plat::SerialPort m_port;
};

// "COM3" for ports 1 to 9, "\\.\COM12" from 10 on.
wxString PortName(int port);

// The port set-up dialog (template 6000): the port list and "Show only available ports.".
class CPortSetupDialog : public wxDialog {
public:
    CPortSetupDialog(wxWindow* parent, int storedPort);
    int GetStoredPort() const { return m_storedPort; }

private:
    // The list as it first shows: "None", ports 1 to 20 and the stored port beyond them.
    void FillAllPorts();
    // "None" and the ports the probe finds usable, the first cable's entry selected.
    void FillAvailablePorts();
    // OK: the chosen port (0 for "None"), or -2 while the chosen port cannot be opened (shown).
    int TryOk();
    void Add(const wxString& text, int port);

    wxChoice* m_list = nullptr;
    int m_storedPort;
};

extern "C" {

// The "comport" value under HKEY_CURRENT_USER\subkey; 0 without a subkey or value.
int GetRegComPort(const wchar_t* subkey);
// Runs the set-up dialog: the chosen port (stored as "comport" under the subkey when one is given), 0 for
// "None", -1 when cancelled.
int SetupPort(const wchar_t* subkey, HWND owner);

} // extern "C"
