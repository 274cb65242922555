/*
 * Gives a caller the raw line to a radio without a transfer dialog. The constructor asks the owner
 * window which cables to try and settles on a USB or a serial port service, kept in m_port, with
 * m_usb telling which. The opening methods lead to OpenService, which sets m_open, and sending and
 * receiving are refused while that is false. Trace copies the traffic to the debug log when there
 * is a sender. Reads for a given number of bytes share ReadLoop and differ in how the count
 * encodes the time-out.
 */
#include "Portline/IORaw.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "Platform/ComError.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Pace.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Portline/IOBase.h"
#include "Respack/Respack.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// Cable lists longer than this are taken to be endless.
constexpr int kMaxCableEntries = 1000;
// Write tries a millisecond apart that may take no byte before the line counts as stopped.
constexpr int kMaxIdleWrites = 1000;
// While bytes are awaited, the port is looked at again after this; the windows go on meanwhile.
constexpr std::chrono::milliseconds kReadRetry{1};
constexpr size_t kCableEntryChars = 201;
constexpr size_t kRadioKeyChars = 100;
constexpr size_t kDisplayNameChars = 200;
constexpr UINT kCableNotFoundText = 4044;
constexpr UINT kUsbOpenFailedText = 4045;
constexpr UINT kCommunicationErrorCaption = 4042;

// Shared by every object: the last constructed one sets it.
wxString& DisplayName() {
    static wxString name;
    return name;
}

// The number at the start of text, as the C library reads it; 0 for text that is no number.
int LeadingNumber(const wxString& text) {
    const std::string s = text.ToStdString();
    const long n = std::strtol(s.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

} // namespace

namespace portline {

wxString RawCableDisplayName(const wxString& entry) {
    if (entry.Contains("USB\\VID"))
        return "USB ";
    return DefaultPortNameOf(entry).Left(kDisplayNameChars);
}

} // namespace portline

// Walks the owner's cable list until an entry answers. An entry without '|' is looked up by the
// USB service; one with it, or a forced port, is tried by really opening a serial port. The
// service left in m_port, with the name and number set on it, is what OpenUSB works with later.
CIORaw::CIORaw(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : m_baud(baud), m_dataBits(dataBits), m_parity(parity), m_stopBits(stopBits), m_owner(owner) {
    const bool usbCable = Ask(UM_USE_USB_CABLE) != 0;
    const wxString key = wxString::Format("Software\\Vantrel V5\\%s\\Settings", RadioKey());
    plat::Registry& registry = plat::Registry::User();
    registry.CreateKey(key);
    const int forced = static_cast<int>(registry.ReadDword(key, "ForceSerialPort").value_or(0));

    if (!usbCable) {
        CreateService(false);
        return;
    }
    CreateService(true);
    m_usb = true;
    for (int i = 0; i < kMaxCableEntries; ++i) {
        wxString entry;
        if (forced != 0) {
            entry = wxString::Format("Forced Serial Port %d", forced);
            DisplayName() = portline::RawCableDisplayName(entry);
        } else {
            std::array<char16_t, kCableEntryChars> buffer{};
            Ask(UM_GET_CABLE_ENTRY, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
            entry = plat::ReadUtf16(buffer.data(), buffer.size() - 1);
            // Entry 0 alone names the cable in later messages, even when a further entry is the
            // one that matches.
            if (i == 0)
                DisplayName() = portline::RawCableDisplayName(entry);
        }

        const int bar = entry.Find('|');
        if (forced == 0 && bar == wxNOT_FOUND) {
            // Set before the test for an empty entry, so a list walked to its end leaves the
            // service with an empty name.
            m_port->SetCableName(entry);
            if (entry.empty())
                break;
            LONG found = 0;
            m_port->FindCable(&found);
            // Both 1 and -1 end the walk here, while OpenUSB goes on only with 1.
            if (found == 1 || found == -1)
                break;
            continue;
        }

        // A serial service is swapped in for the trial. If it fails, the USB service has to come
        // back, since the next entry may be one for FindCable.
        CreateService(false);
        const wxString head = bar == wxNOT_FOUND ? entry : entry.Left(static_cast<size_t>(bar));
        const int port = forced != 0 ? forced : FindComPort(head);
        if (OpenSerial(port)) {
            m_port->SetPortNumber(port);
            m_usb = false;
            m_port->SetCableName(head);
            CloseSerial();
            break;
        }
        CreateService(true);
        m_usb = true;
        // A forced port gives the same entry in each round, so one trial settles it.
        if (forced != 0)
            break;
    }
}

// Defined here because unique_ptr needs DebugLogSender to be a complete type. The port service is
// released with the last copy that shares it.
CIORaw::~CIORaw() = default;

CIORaw::CIORaw(const CIORaw& other) {
    *this = other;
}

CIORaw& CIORaw::operator=(const CIORaw& other) {
    if (this == &other)
        return *this;
    m_debug = other.m_debug ? std::make_unique<DebugLogSender>() : nullptr;
    m_port = other.m_port;
    m_baud = other.m_baud;
    m_dataBits = other.m_dataBits;
    m_parity = other.m_parity;
    m_stopBits = other.m_stopBits;
    m_open = other.m_open;
    m_usb = other.m_usb;
    m_owner = other.m_owner;
    return *this;
}

wxString CIORaw::CableDisplayName() {
    return DisplayName();
}

void CIORaw::CreateService(bool usb) {
    m_port = svc::CreatePortService(usb);
}

LRESULT CIORaw::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_owner, message, wParam, lParam);
}

wxString CIORaw::RadioKey() const {
    std::array<char16_t, kRadioKeyChars> key{};
    Ask(UM_GET_RADIO_KEY, key.size(), reinterpret_cast<LPARAM>(key.data()));
    return plat::ReadUtf16(key.data(), key.size() - 1);
}

void CIORaw::Trace(const unsigned char* data, int count, DWORD code) {
    if (m_debug && count > 0)
        m_debug->SendBytes(data, count, code);
}

bool CIORaw::OpenService() {
    LONG ok = 0;
    m_port->Open(m_owner, m_baud, m_parity, m_dataBits, m_stopBits, &ok);
    m_open = ok != 0;
    return m_open;
}

bool CIORaw::OpenNumbered(int port) {
    m_debug = std::make_unique<DebugLogSender>();
    m_debug->Clear();
    m_port->SetPortNumber(port);
    return OpenService();
}

bool CIORaw::OpenUSB() {
    if (!m_usb) {
        LONG port = 0;
        m_port->GetPortNumber(&port);
        return OpenSerial(static_cast<int>(port));
    }
    LONG found = 0;
    m_port->FindCable(&found);
    if (found != 1) {
        wxString text = GetResString(kCableNotFoundText);
        text.Replace("%s", DisplayName(), false);
        ::MessageBox(m_owner, text, GetResString(kCommunicationErrorCaption), MB_OK);
        return false;
    }
    m_debug = std::make_unique<DebugLogSender>();
    m_debug->Clear();
    if (!OpenService()) {
        ::MessageBox(m_owner, GetResString(kUsbOpenFailedText), GetResString(kCommunicationErrorCaption),
                     MB_OK);
        return false;
    }
    return true;
}

bool CIORaw::OpenSerial(int port) {
    m_open = false;
    // -1 stands for the port tied to the radio's key: first the remembered one, then a search.
    // Zero or less from both means there is none.
    if (port == -1) {
        const wxString key = RadioKey();
        LONG remembered = 0;
        m_port->GetPortForKey(key, &remembered);
        if (remembered <= 0)
            m_port->FindPortForKey(key, &remembered);
        if (remembered <= 0)
            return false;
        port = static_cast<int>(remembered);
    }
    return OpenNumbered(port);
}

bool CIORaw::OpenSerial(const wxString& entry) {
    int port = 0;
    const int bar = entry.Find('|');
    if (bar != wxNOT_FOUND && entry.Contains("serial")) {
        // For "serial|5|" the rest is "5" and so is the port. "serial|ABC|" leaves "ABC", which
        // reads as 0 and is then tried as the start of an instance id.
        wxString rest = entry;
        rest.Replace("serial|", "");
        rest.Replace("|", "");
        port = LeadingNumber(rest);
        if (port == 0)
            port = FindComPort(rest);
    } else if (bar != wxNOT_FOUND) {
        port = FindComPort(entry.Left(static_cast<size_t>(bar)));
    } else {
        port = FindComPort(entry);
    }
    m_open = false;
    if (port < 0) {
        ::MessageBox(
            wxString::Format(
                "No connection found.\nBe sure cable is connected to the computer and radio.\nError %d",
                port),
            "Communication Error", MB_OK);
        return false;
    }
    return OpenNumbered(port);
}

bool CIORaw::CloseUSB() {
    if (m_open) {
        m_port->Close();
        m_open = false;
    }
    // Done even when the port is not open, since a failed open leaves a sender behind.
    m_debug.reset();
    return true;
}

bool CIORaw::CloseSerial() {
    return CloseUSB();
}

int CIORaw::SendData(const unsigned char* data, int count) {
    if (!m_open)
        return kNotOpen;
    if (!data) {
        m_port->Reset();
        return 0;
    }
    LONG pending = 0;
    m_port->BeginWrite(&pending);
    // Logged before the write, so the log shows all count bytes even when the line takes fewer.
    Trace(data, count, kDebugLogBytesSent);
    // A line that takes nothing for a second has stopped: the caller sees the short count.
    return svc::WriteAll(*m_port, data, count, kMaxIdleWrites);
}

int CIORaw::ReadLoop(unsigned char* buffer, int wanted, int timeoutSeconds, bool useEnd,
                     unsigned char endByte) {
    int have = 0;
    std::time_t noted = std::time(nullptr);
    while (have < wanted) {
        LONG got = 0;
        m_port->Read(buffer + have, wanted - have, &got);
        if (got > 0) {
            const int taken = static_cast<int>(std::min<LONG>(got, wanted - have));
            Trace(buffer + have, taken, kDebugLogBytesRead);
            have += taken;
            // Each arrival restarts the wait, so the limit is on the silence and not on the whole
            // read. The clock counts whole seconds and the test is "greater than": with a limit of
            // 3 and the last byte at second 100, the read ends at second 104. A limit of 0 still
            // waits until the second changes.
            noted = std::time(nullptr);
            if (useEnd && endByte != 0 && buffer[have - 1] == endByte)
                break;
        } else if (std::time(nullptr) - noted > timeoutSeconds) {
            break;
        } else {
            plat::WaitPaced(kReadRetry);
        }
    }
    return have;
}

int CIORaw::GetData(unsigned char* buffer, int count) {
    if (!m_open)
        return kNotOpen;
    // 0x70000010 asks for 16 bytes with a limit of 0. The top bit is clear, so such a count is
    // never negative.
    const auto raw = static_cast<uint32_t>(count);
    if ((raw >> 16) == 0x7000)
        return ReadLoop(buffer, static_cast<int>(raw & 0xFFFF), 0, false, 0);
    // -16 asks for 16 bytes with a limit of 2. INT_MIN has no positive counterpart in an int, so
    // it becomes INT_MAX.
    if (count < 0)
        return ReadLoop(buffer, count == INT_MIN ? INT_MAX : -count, 2, false, 0);
    return ReadLoop(buffer, count, 3, false, 0);
}

int CIORaw::GetData(unsigned char* buffer, int count, unsigned char endByte) {
    if (!m_open)
        return kNotOpen;
    if (count == 0) {
        int have = 0;
        while (have < kMaxWaitingBytes) {
            // 0xFF is the mark for nothing waiting, so a call that stores nothing ends the loop.
            BYTE value = 0xFF;
            m_port->ReadByte(&value);
            if (value == 0xFF)
                break;
            buffer[have++] = value;
            if (value == endByte)
                break;
        }
        Trace(buffer, have, kDebugLogBytesRead);
        return have;
    }
    // A negative count means what it means to the two-argument form.
    if (count < 0)
        return ReadLoop(buffer, count == INT_MIN ? INT_MAX : -count, 2, true, endByte);
    // Negative counts have to be dealt with before this, as their upper bits are set too.
    // 0x00050010 asks for 16 bytes with a limit of 5 seconds; 0x7000 is no marker in this form but
    // 28672 seconds.
    const auto raw = static_cast<uint32_t>(count);
    if ((raw >> 16) != 0)
        return ReadLoop(buffer, static_cast<int>(raw & 0xFFFF), static_cast<int>(raw >> 16), true, endByte);
    return ReadLoop(buffer, count, 3, true, endByte);
}

bool CIORaw::ToggleBaudRate(int baud) {
    // Stored first, because OpenService passes m_baud on. A closed port is opened under the number
    // the service already holds.
    m_baud = baud;
    if (m_open) {
        m_port->SetBaudRate(baud);
        m_port->Reset();
        return true;
    }
    if (!OpenService()) {
        ::MessageBox(m_owner, wxString(), GetResString(kCommunicationErrorCaption), MB_OK);
        return false;
    }
    return true;
}

int CIORaw::FindComPort(const wxString& prefix) {
    for (const plat::SerialDevice& device : plat::ListSerialDevices()) {
        if (!device.instanceId.StartsWith(prefix))
            continue;
        // "COM12" gives 12, as the first three characters are skipped. A device whose name is no
        // longer than that is passed over and the search goes on.
        const wxString portName = device.PortName();
        if (portName.length() > 3)
            return LeadingNumber(portName.Mid(3));
    }
    return kNoPortFound;
}
