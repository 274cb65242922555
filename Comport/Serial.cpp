/*
 * Drives serial lines that callers name by COM port number, and lets the user choose one. OpenLine
 * is the shared step: it maps the number to a device path and opens it for CSerial::OpenPort, the
 * probe and the set-up dialog's OK. The probe works on a line of its own, and FindComPorts
 * condenses its result for the cable search and the dialog's list. SetupPort reads the stored port
 * from the registry before the dialog and writes the choice after it. CSerial keeps its number and
 * settings across a close, so it can be reopened.
 */
#include "Comport/Serial.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <sys/ioctl.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/utils.h>

#include "Comport/ImportState.h"
#include "Comport/Resources.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"

namespace {

using Clock = std::chrono::steady_clock;

wxString SystemText(int code) {
    return wxString::FromUTF8(std::strerror(code));
}

void ShowSystemError(int code) {
    MessageBox(nullptr, SystemText(code), "Error", MB_OK | MB_ICONINFORMATION);
}

bool IsMissing(int error) {
    return error == ENOENT || error == ENODEV || error == ENXIO || error == ENOTDIR;
}

bool IsInUse(int error) {
    return error == EBUSY || error == EACCES || error == EPERM;
}

// What the port's open failure tells the user.
wxString OpenFailureText(int port, int error) {
    if (IsMissing(error))
        return PortName(port) + GetResString(4012);
    if (IsInUse(error))
        return PortName(port) + GetResString(4013);
    return portwiz::FillFields(GetResString(4014),
                               {wxString::Format("%d", port), wxString::Format("%d", error)});
}

// Opens a port by number; false with error set (a port that does not exist is ENOENT).
bool OpenLine(plat::SerialPort& line, int port, const plat::LineSettings& settings, int& error) {
    const std::string device = plat::ComPortDevicePath(port);
    if (device.empty()) {
        error = ENOENT;
        return false;
    }
    if (line.Open(device, settings))
        return true;
    error = line.Error();
    return false;
}

// The sign is tested first because a negative value such as -1 has every bit set and would pass
// both masks.
bool BothLinesOn(int lines) {
    return lines >= 0 && (lines & TIOCM_CTS) && (lines & TIOCM_DSR);
}

class BusyCursor {
public:
    BusyCursor() {
        if (wxTheApp && wxTheApp->IsGUI())
            m_cursor = std::make_unique<wxBusyCursor>();
    }

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};

} // namespace

wxString PortName(int port) {
    return wxString::Format(port < 10 ? "COM%d" : "\\\\.\\COM%d", port);
}

// ---- CSerial

CSerial::CSerial() {
    InitPort();
    // Clock ticks per second: with nanosecond ticks the period is 1/1000000000, which gives
    // 1000000000. WriteCommBytesEx turns milliseconds into ticks with it.
    m_counterFrequency = static_cast<int64_t>(Clock::period::den / Clock::period::num);
    m_performanceCounter = m_counterFrequency > 0;
}

CSerial::~CSerial() {
    ClosePort();
}

void CSerial::InitPort() {
    m_open = false;
    m_portNumber = 0;
    m_baud = 9600;
    m_dataBits = 8;
    m_stopBits = 2;
    m_parity = 0;
}

bool CSerial::OpenPort(HWND owner, unsigned long baud, unsigned char parity, unsigned char dataBits,
                       unsigned char stopBits) {
    m_baud = baud;
    m_parity = parity;
    m_dataBits = dataBits;
    m_stopBits = stopBits;
    return OpenPort(owner);
}

bool CSerial::OpenPort(HWND owner) {
    if (m_open)
        ClosePort();
    if (m_portNumber <= 0) {
        MessageBox(owner, GetResString(4015), GetResString(4011), MB_OK);
        return false;
    }
    const plat::LineSettings settings{static_cast<uint32_t>(m_baud), m_parity, m_dataBits, m_stopBits};
    int error = 0;
    if (!OpenLine(m_port, m_portNumber, settings, error)) {
        // EINVAL alone leads to a second try with default settings; other errors end here. The
        // kept settings are not replaced, so the next OpenPort asks for them first again.
        if (error != EINVAL) {
            MessageBox(owner, OpenFailureText(m_portNumber, error), GetResString(4011), MB_OK);
            return false;
        }
        // Settings the line cannot take are reported, and the port is used as it can be set.
        if (!OpenLine(m_port, m_portNumber, plat::LineSettings{}, error)) {
            MessageBox(owner, OpenFailureText(m_portNumber, error), GetResString(4011), MB_OK);
            return false;
        }
        ShowSystemError(EINVAL);
    }
    m_open = true;
    return true;
}

void CSerial::ClosePort() {
    if (!m_open)
        return;
    m_open = false;
    // The control lines must be lowered while the line is still open.
    m_port.SetControlLines(false);
    m_port.Close();
}

int CSerial::ReadComm(void* buffer, int count) {
    if (!m_open || count <= 0 || !buffer)
        return m_open ? 0 : -EBADF;
    auto* bytes = static_cast<uint8_t*>(buffer);
    long got = m_port.Read(bytes, static_cast<size_t>(count));
    if (got == 0) {
        // Nothing yet: wait up to 3 ms for the first byte.
        const auto until = Clock::now() + std::chrono::milliseconds(3);
        while (got == 0 && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            got = m_port.Read(bytes, static_cast<size_t>(count));
        }
    }
    if (got < 0) {
        // EIO stands in when the line gives no error number, because a negated 0 would look like
        // an empty read.
        m_commError = m_port.Error() ? m_port.Error() : EIO;
        return -GetCommError();
    }
    return static_cast<int>(got);
}

unsigned char CSerial::ReadCommByte() {
    unsigned char value = 0xFF;
    const int got = ReadComm(&value, 1);
    if (got < 0) {
        ShowSystemError(-got);
        return 0xFF;
    }
    return got == 1 ? value : 0xFF;
}

int CSerial::WriteComm(const void* buffer, int count) {
    GetCommError();
    if (count <= 0)
        return 0;
    const long written = m_open && buffer ? m_port.Write(static_cast<const uint8_t*>(buffer), count) : -1;
    if (written < 0) {
        const int error = m_open ? m_port.Error() : EBADF;
        ShowSystemError(error);
        return error;
    }
    return static_cast<int>(written);
}

int CSerial::WriteCommByte(unsigned char value) {
    const long written = m_open ? m_port.Write(&value, 1) : -1;
    if (written < 0) {
        ShowSystemError(m_open ? m_port.Error() : EBADF);
        return 0;
    }
    return static_cast<int>(written);
}

// The pause follows the last byte too, so 10 bytes at 5 ms take at least 50 ms, all on the calling
// thread.
int CSerial::WriteCommBytes(const void* buffer, int count, int milliseconds) {
    if (count < 1)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int k = 0; k < count; ++k) {
        if (!m_open || m_port.Write(bytes + k, 1) != 1)
            MessageBox(nullptr, "Error", "Error", MB_OK);
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    return count;
}

int CSerial::WriteCommBytesEx(const void* buffer, int count, int milliseconds) {
    if (!m_performanceCounter)
        return WriteCommBytes(buffer, count, milliseconds);
    if (count < 1)
        return 0;
    // Pauses shorter than the system's sleep can keep are counted out on the clock.
    const int64_t pause = m_counterFrequency / 1000 * std::max(milliseconds, 0);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int k = 0; k < count; ++k) {
        if (!m_open || m_port.Write(bytes + k, 1) != 1)
            MessageBox(nullptr, "Error", "Error", MB_OK);
        const auto start = Clock::now();
        while ((Clock::now() - start).count() < pause) {
        }
    }
    return count;
}

void CSerial::PurgeComm() {
    if (m_open)
        m_port.Reset();
}

int CSerial::GetCommError() {
    const int error = m_commError;
    m_commError = 0;
    return error;
}

void CSerial::GetControlLines(int* cts, int* dsr) {
    const int lines = m_open ? m_port.ModemLines() : -1;
    if (cts)
        *cts = lines >= 0 && (lines & TIOCM_CTS) ? 1 : 0;
    if (dsr)
        *dsr = lines >= 0 && (lines & TIOCM_DSR) ? 1 : 0;
}

// Opens a line of its own, so the object's port number and line settings stay untouched, sends
// "at\r\n" and classes the port by what comes back. Five bytes or more mean a device answered;
// exactly the four sent, in any letter case, mean an echo, which CTS and DSR split into
// kProbeCable and kProbeEchoOnly. One to three bytes, or four others, leave kProbeUsable.
int CSerial::IsPortAvailable(int port) {
    m_topSpeed[0] = 0;
    plat::SerialPort line;
    int error = 0;
    if (!OpenLine(line, port, plat::LineSettings{9600, 0, 8, 2}, error))
        return IsInUse(error) ? kProbeInUse : kProbeMissing;
    // Sampled now and kept, since the line is closed by the time the result is chosen.
    const int lines = line.ModemLines();
    static const uint8_t at[] = {'a', 't', '\r', '\n'};
    if (line.Write(at, sizeof at) != static_cast<long>(sizeof at))
        ShowSystemError(line.Error());
    uint8_t answer[20] = {};
    size_t got = 0;
    auto last = Clock::now();
    // The 3 s limit counts from the last byte, not from the start: a silent port takes 3 s, and a
    // byte that arrives restarts the wait. The 19th byte ends the loop at once.
    while (got < 19 && Clock::now() - last < std::chrono::milliseconds(3000)) {
        const long n = line.Read(answer + got, 1);
        if (n < 0)
            break;
        if (n == 1) {
            ++got;
            last = Clock::now();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    line.Close();
    if (got >= 5)
        return kProbeAnswers;
    if (got == 4 && wxString::FromAscii(reinterpret_cast<const char*>(answer), 4).CmpNoCase("at\r\n") == 0)
        return BothLinesOn(lines) ? kProbeCable : kProbeEchoOnly;
    if (got == 0 && BothLinesOn(lines))
        return kProbeLinesOnly;
    return kProbeUsable;
}

// Condenses the probe states for choosing a port. A device that answers with more than the echo
// falls under 3, together with ports in use or missing, so the set-up dialog does not list it as
// available.
int CSerial::FindComPorts(int port) {
    switch (IsPortAvailable(port)) {
    case kProbeCable:
        return 1;
    case kProbeUsable:
    case kProbeEchoOnly:
    case kProbeLinesOnly:
        return 2;
    default:
        return 3;
    }
}

// Ports are probed in turn on the calling thread, and the search stops at the first cable. A
// silent port that opens costs about 3 s, so four of them ahead of the cable add about 12 s.
int CSerial::FindFirstVntCable() {
    BusyCursor wait;
    for (int port = 1; port <= 98; ++port) {
        if (FindComPorts(port) == 1)
            return port;
    }
    return 0;
}

bool CSerial::ValidateIsVntCable(HWND owner) {
    const wxString caption = GetResString(4016);
    if (!m_open) {
        MessageBox(owner, GetResString(4017), caption, MB_OK);
        return false;
    }
    int cts = 0, dsr = 0;
    GetControlLines(&cts, &dsr);
    // One line on is enough here, while the probe asks for both.
    if (cts || dsr)
        return true;
    if (MessageBox(owner, portwiz::FillFields(GetResString(4018), {wxString::Format("%d", m_portNumber)}),
                   caption, MB_YESNO) == IDYES)
        return true;
    // Closed first so that the search can open this port like the others. If no cable is found it
    // stays closed; otherwise the object moves to the found port and opens it with its kept
    // settings.
    ClosePort();
    const int found = FindFirstVntCable();
    if (found == 0) {
        MessageBox(owner, GetResString(4019), caption, MB_OK);
        return false;
    }
    m_portNumber = found;
    return OpenPort(owner);
}

// ---- The set-up dialog

CPortSetupDialog::CPortSetupDialog(wxWindow* parent, int storedPort) : m_storedPort(storedPort) {
    portwiz::OwnResources().LoadDialog(this, parent, 6000);
    m_list = dynamic_cast<wxChoice*>(plat::GetDlgItem(this, 1000));
    FillAllPorts();
    if (auto* available = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(this, 5007))) {
        available->Bind(wxEVT_CHECKBOX, [this, available](wxCommandEvent&) {
            if (available->GetValue())
                FillAvailablePorts();
            else
                FillAllPorts();
            // Every click lists the ports anew.
            available->SetValue(false);
        });
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == wxID_OK) {
            const int result = TryOk();
            if (result != -2)
                EndModal(result);
        } else if (event.GetId() == wxID_CANCEL) {
            EndModal(-1);
        }
    });
    SetEscapeId(wxID_CANCEL);
}

// The port number itself is stored as the client pointer, so nothing is allocated or freed. TryOk
// reads it back, because in the list of available ports an entry's position need not match its
// port number.
void CPortSetupDialog::Add(const wxString& text, int port) {
    m_list->Append(text, reinterpret_cast<void*>(static_cast<intptr_t>(port)));
}

void CPortSetupDialog::FillAllPorts() {
    m_list->Clear();
    Add("None", 0);
    for (int port = 1; port <= 20; ++port)
        Add(wxString::Format("Com %d", port), port);
    if (m_storedPort > 20)
        Add(wxString::Format("Com %d", m_storedPort), m_storedPort);
    // Entry 0 is "None" and entries 1 to 20 match their ports, so stored port 7 selects entry 7. A
    // stored port 35 was appended after them as entry 21, and a negative one selects "None".
    m_list->SetSelection(m_storedPort > 20 ? 21 : std::max(m_storedPort, 0));
}

void CPortSetupDialog::FillAvailablePorts() {
    BusyCursor wait;
    m_list->Clear();
    Add("None", 0);
    int cable = 0;
    CSerial probe;
    for (int port = 1; port <= 98; ++port) {
        switch (probe.FindComPorts(port)) {
        case 1:
            Add(wxString::Format("Com %d  Vnt Cable", port), port);
            // Only the first cable is remembered, by its position just after appending: "None",
            // Com 3, then Com 5 with the cable gives 3 - 1 = 2. With no cable, 0 selects "None".
            if (cable == 0)
                cable = static_cast<int>(m_list->GetCount()) - 1;
            break;
        case 2:
            Add(wxString::Format("Com %d", port), port);
            break;
        default:
            break;
        }
    }
    m_list->SetSelection(cable);
}

// Tries the choice by opening it with default settings and closing it again. An accepted port is
// stored only after it has opened.
int CPortSetupDialog::TryOk() {
    const int entry = m_list->GetSelection();
    const int port =
        entry == wxNOT_FOUND ? 0 : static_cast<int>(reinterpret_cast<intptr_t>(m_list->GetClientData(entry)));
    if (port <= 0) {
        m_storedPort = 0;
        return 0;
    }
    plat::SerialPort line;
    int error = 0;
    if (!OpenLine(line, port, plat::LineSettings{}, error)) {
        MessageBox(nullptr, OpenFailureText(port, error), GetResString(4011), MB_OK);
        if (m_storedPort >= 0 && m_storedPort < static_cast<int>(m_list->GetCount()))
            m_list->SetSelection(m_storedPort);
        return -2;
    }
    line.Close();
    m_storedPort = port;
    return port;
}

int GetRegComPort(const wchar_t* subkey) {
    if (!subkey)
        return 0;
    const auto value = plat::Registry::User().ReadDword(wxString(subkey), "comport");
    return value ? static_cast<int>(*value) : 0;
}

int SetupPort(const wchar_t* subkey, HWND owner) {
    const int stored = GetRegComPort(subkey);
    wxWindow* parent = plat::WindowFromHandle(owner);
    CPortSetupDialog dialog(parent ? wxGetTopLevelParent(parent) : nullptr, stored);
    const int result = dialog.ShowModal();
    // Cancel gives -1 and leaves the registry as it was, while "None" gives 0 and is stored.
    if (subkey && result >= 0)
        plat::Registry::User().WriteDword(wxString(subkey), "comport",
                                          static_cast<DWORD>(dialog.GetStoredPort()));
    return result;
}
