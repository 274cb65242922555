/*
 * Runs one serial line for the programming cable: it settles which COM number to use, opens it,
 * moves bytes and raises plat::ComError when the line breaks. FindPortForKey and GetPortForKey
 * only hand a number back, which takes effect through SetPortNumber, while FindCable stores the
 * port it finds in m_portNumber itself. Open turns that number into a device path, and the
 * transfer calls need it to have succeeded. A failed transfer goes through LineFailed, which
 * closes the line, so the caller has to Open again before going on.
 */
#include "Services/PortService.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <wx/app.h>
#include <wx/choicdlg.h>

#include "Platform/ComError.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Services/SettingsStore.h"

namespace svc {
namespace {

using plat::ComError;

void CheckPointer(const void* p) {
    if (!p)
        throw ComError(E_POINTER, "Invalid pointer");
}

// Has to run before a count is cast to size_t, where -1 would become an enormous length. Zero
// passes, and the callers then accept a null buffer.
void CheckCount(LONG count) {
    if (count < 0)
        throw ComError(E_INVALIDARG, "The byte count is negative.");
}

bool ContainsNoCase(const wxString& text, const wxString& part) {
    return !part.empty() && text.Upper().Find(part.Upper()) != wxNOT_FOUND;
}

// The services register themselves when the library loads.
const bool g_registered = [] {
    // Both names build the same class; the flag only decides whether FindCable passes over devices
    // that are not USB.
    RegisterService(SerialPortService, [] { return Creation(std::make_unique<PortService>(false)); });
    RegisterService(UsbCableService, [] { return Creation(std::make_unique<PortService>(true)); });
    return true;
}();

} // namespace

void PortService::RequireOpen() const {
    if (!m_port.IsOpen())
        throw ComError(E_FAIL, wxString::Format("COM%d is not open.", static_cast<int>(m_portNumber)));
}

void PortService::LineFailed() {
    // The error and the device name are taken before Close, so the message does not depend on what
    // a closed port still reports.
    const int error = m_port.Error();
    const wxString device = m_port.Device();
    m_port.Close();
    wxString text;
    switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
        text = wxString::Format("The connection to COM%d (%s) was lost.\nCheck the cable and try again.",
                                static_cast<int>(m_portNumber), device);
        break;
    case ETIMEDOUT:
        text = wxString::Format("COM%d (%s) stopped taking data.\nCheck the cable and try again.",
                                static_cast<int>(m_portNumber), device);
        break;
    default:
        text = wxString::Format("Communication with COM%d (%s) failed: %s", static_cast<int>(m_portNumber),
                                device, wxString(std::strerror(error)));
        break;
    }
    throw ComError(plat::HresultFromErrno(error), text);
}

void PortService::FindPortForKey(const wxString& key, LONG* port) {
    CheckPointer(port);
    // Read first to preselect the present choice. The result is then 0 on every early return, so a
    // cancelled dialog answers 0 although the remembered port stays stored.
    LONG remembered = 0;
    GetPortForKey(key, &remembered);
    *port = 0;
    // The cast to wxApp below is valid only because IsGUI has been checked; a console application
    // has no window to ask in.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !app->IsGUI())
        return; // the set-up needs the user
    const auto devices = plat::ListSerialDevices();
    wxArrayString choices;
    // "None" takes entry 0, so each device sits one place further on: entry 3 is devices[2]. The
    // selection stays on "None" when the remembered port is not present.
    choices.Add("None");
    int selection = 0;
    for (const auto& dev : devices) {
        choices.Add(wxString::Format("%s - %s", dev.friendlyName, wxString(dev.devicePath)));
        if (dev.port == remembered)
            selection = static_cast<int>(choices.size()) - 1;
    }
    wxSingleChoiceDialog dialog(static_cast<wxApp*>(app)->GetTopWindow(),
                                wxString::Format("Select the serial port of the cable for %s:", key),
                                "Com port setup", choices);
    dialog.SetSelection(selection);
    if (dialog.ShowModal() != wxID_OK)
        return;
    plat::Registry& store = plat::Registry::User();
    const int chosen = dialog.GetSelection();
    // Choosing "None" forgets the remembered port, unlike Cancel, which leaves it alone.
    if (chosen <= 0) {
        store.DeleteValue(SettingsKeyOf(key), kRememberedPortValue);
        return;
    }
    *port = devices[static_cast<size_t>(chosen - 1)].port;
    if (!store.WriteDword(SettingsKeyOf(key), kRememberedPortValue, static_cast<DWORD>(*port)))
        throw ComError(E_FAIL, "The chosen port could not be stored in the settings.");
}

void PortService::GetPortForKey(const wxString& key, LONG* port) {
    CheckPointer(port);
    const auto value = plat::Registry::User().ReadDword(SettingsKeyOf(key), kRememberedPortValue);
    *port = value ? static_cast<LONG>(*value) : 0;
}

void PortService::WriteDelayed(const BYTE* data, LONG count, LONG delay, LONG* written) {
    CheckPointer(written);
    CheckCount(count);
    if (count > 0)
        CheckPointer(data);
    RequireOpen();
    // Sends byte by byte, and anything but one accepted byte ends in LineFailed, whereas Write
    // hands a count of 0 back to its caller. The pause follows the last byte too: 10 bytes with a
    // delay of 5 take at least 50 ms.
    for (LONG i = 0; i < count; ++i) {
        if (m_port.Write(data + i, 1) != 1)
            LineFailed();
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    *written = count;
}

void PortService::Close() {
    m_port.Close();
}

void PortService::BeginWrite(LONG* pending) {
    CheckPointer(pending);
    RequireOpen();
    // A negative answer is reported as nothing waiting and leaves the line open.
    const long queued = m_port.PendingOutput();
    *pending = queued < 0 ? 0 : static_cast<LONG>(queued);
}

void PortService::GetPortNumber(LONG* port) {
    CheckPointer(port);
    *port = m_portNumber;
}

void PortService::SetPortNumber(LONG port) {
    // Only stores the number; a line that is already open stays on its device until the next Open.
    m_portNumber = port;
}

void PortService::Open(HWND, LONG baud, LONG parity, LONG dataBits, LONG stopBits, LONG* ok) {
    CheckPointer(ok);
    *ok = 0;
    // A number without a device path or a rate of 0 or less leaves ok at 0 without raising. The
    // rate is tested while still signed, since the cast to DWORD would make -1 a huge one.
    const std::string device = plat::ComPortDevicePath(m_portNumber);
    if (device.empty() || baud <= 0)
        return;
    plat::LineSettings settings;
    settings.baud = static_cast<DWORD>(baud);
    settings.parity = static_cast<BYTE>(parity & 0xFF);
    settings.dataBits = static_cast<BYTE>(dataBits & 0xFF);
    settings.stopBits = static_cast<BYTE>(stopBits & 0xFF);
    *ok = m_port.Open(device, settings) ? 1 : 0;
}

void PortService::Read(BYTE* buffer, LONG max, LONG* got) {
    CheckPointer(got);
    CheckCount(max);
    if (max > 0)
        CheckPointer(buffer);
    RequireOpen();
    // Zero is a normal answer, meaning nothing has arrived; only a negative one is a failure.
    const long n = m_port.Read(buffer, static_cast<size_t>(max));
    if (n < 0)
        LineFailed();
    *got = static_cast<LONG>(n);
}

void PortService::Write(const BYTE* data, LONG count, LONG* written) {
    CheckPointer(written);
    CheckCount(count);
    if (count > 0)
        CheckPointer(data);
    RequireOpen();
    // May accept fewer bytes than asked, even none; WriteAll is the loop that sends the rest.
    const long n = m_port.Write(data, static_cast<size_t>(count));
    if (n < 0)
        LineFailed();
    *written = static_cast<LONG>(n);
}

void PortService::Reset() {
    RequireOpen();
    if (!m_port.Reset())
        LineFailed();
}

void PortService::WriteByte(BYTE value, LONG* written) {
    Write(&value, 1, written);
}

// A received 0xFF looks the same as no byte here; ReadByteCounted tells the two apart.
void PortService::ReadByte(BYTE* value) {
    CheckPointer(value);
    LONG got = 0;
    BYTE b = 0;
    Read(&b, 1, &got);
    *value = got == 1 ? b : 0xFF;
}

void PortService::ReadByteCounted(LONG* count, BYTE* value) {
    CheckPointer(count);
    CheckPointer(value);
    BYTE b = 0;
    Read(&b, 1, count);
    *value = *count == 1 ? b : 0;
}

void PortService::SetCableName(const wxString& name) {
    m_cableName = name;
}

void PortService::GetCableName(wxString* name) {
    CheckPointer(name);
    *name = m_cableName;
}

void PortService::SetBaudRate(LONG baud) {
    // On a closed port the rate is only checked, not kept, because Open brings its own.
    if (baud <= 0 || !plat::SerialPort::IsSupportedBaud(static_cast<DWORD>(baud)))
        throw ComError(E_INVALIDARG,
                       wxString::Format("The rate of %d baud is not supported.", static_cast<int>(baud)));
    if (m_port.IsOpen() && !m_port.SetBaud(static_cast<DWORD>(baud)))
        LineFailed();
}

void PortService::FindCable(LONG* result) {
    CheckPointer(result);
    *result = 0;
    // A serial cable entry ("prefix|part|part") is resolved by the caller, not sought here.
    if (m_cableName.empty() || m_cableName.Find('|') != wxNOT_FOUND)
        return;
    for (const auto& dev : plat::ListSerialDevices()) {
        if (m_usbOnly && !dev.usb)
            continue;
        // Matches the start of the instance id or any part of the product name, ignoring case, and
        // the first device in list order wins. The name cannot be empty here; an empty prefix
        // would match every device.
        if (dev.instanceId.Upper().StartsWith(m_cableName.Upper()) ||
            ContainsNoCase(dev.product, m_cableName)) {
            m_portNumber = dev.port;
            *result = 1;
            return;
        }
    }
}

std::unique_ptr<IPortService> CreatePortService(bool usb) {
    auto made = CreateService<IPortService>(usb ? UsbCableService : SerialPortService);
    if (!made)
        throw ComError(made.code, made.description);
    // The move is needed because a member is not moved implicitly on return, and a unique_ptr
    // cannot be copied.
    return std::move(made.service);
}

int WriteAll(IPortService& port, const BYTE* data, int count, int maxIdleTries) {
    int done = 0;
    int idle = 0;
    // With 10 bytes of which Write takes 4, then 0, then 6, done goes 4, 4, 10 and idle 0, 1, 0.
    // Only consecutive empty writes count, so a slow line that keeps moving is not given up; by
    // default the 1001st in a row ends the loop. A ComError from Write passes straight through,
    // and the count sent so far is lost.
    while (done < count) {
        LONG written = 0;
        port.Write(data + done, count - done, &written);
        if (written > 0) {
            done += static_cast<int>(std::min<LONG>(written, count - done));
            idle = 0;
        } else if (++idle > maxIdleTries) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return done;
}

} // namespace svc
