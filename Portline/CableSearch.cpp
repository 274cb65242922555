/*
 * Matches cable entries with serial devices and walks the owner's cable list until an entry can be
 * used. SearchCables swaps the engine's port service between USB and serial as the kind of entry
 * demands, and leaves the last one in place for the engine. FindComPort works on the device list
 * alone, without the owner or a service; CIOBase::OpenPort uses it to turn a stored entry into a
 * port number.
 */
#include "Portline/CableSearch.h"

#include <array>
#include <cstdlib>
#include <string>

#include <wx/arrstr.h>

#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"

namespace portline {

namespace {

// Ends the walk for an owner that never answers with an empty entry.
constexpr int kMaxCableEntries = 1000;

// The number at the start of text, as the C library reads it; 0 for text that is no number.
long LeadingNumber(const wxString& text) {
    const std::string s = text.ToStdString();
    return std::strtol(s.c_str(), nullptr, 10);
}

void Trace(const CableSearch& search, const wxString& text) {
    if (search.trace)
        search.trace(text);
}

} // namespace

int FindComPort(const wxString& entry, const std::function<void(const wxString&)>& trace) {
    wxArrayString parts;
    for (const wxString& part : wxSplit(entry, '|', 0))
        if (!part.empty() && parts.size() < 3)
            parts.Add(part);
    // Padding lets the tests below read parts 1 and 2 of a shorter entry.
    while (parts.size() < 3)
        parts.Add(wxString());
    if (parts[0].CmpNoCase("serial") == 0)
        return static_cast<int>(LeadingNumber(parts[1]));
    for (const plat::SerialDevice& device : plat::ListSerialDevices()) {
        if (trace)
            trace("ID: " + device.instanceId);
        wxString rest;
        // rest is the instance id behind the first part; the other parts are looked for in it
        // alone.
        if (!device.instanceId.StartsWith(parts[0], &rest))
            continue;
        if (trace)
            trace("SerialNumber: " + rest);
        if (!parts[1].empty() && !rest.Contains(parts[1]))
            continue;
        if (!parts[2].empty() && !rest.Contains(parts[2]))
            continue;
        const wxString portName = device.PortName();
        if (trace)
            trace("PortName: " + portName);
        // COM7 gives 7. A name without anything behind its first three letters is passed over and
        // the next device is tried.
        if (portName.length() > 3)
            return static_cast<int>(LeadingNumber(portName.Mid(3)));
    }
    return kNoComPort;
}

CableFound SearchCables(HWND owner, const CableSearch& search) {
    CableFound result;
    svc::IPortService* port = &search.useService(true);
    for (int i = 0; i < kMaxCableEntries; ++i) {
        std::array<char16_t, 201> buffer{};
        ::SendMessage(owner, UM_GET_CABLE_ENTRY, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(buffer.data()));
        const wxString entry = plat::ReadUtf16(buffer.data(), buffer.size() - 1);
        if (i == 0)
            result.first = entry;
        if (entry.Find('|') != wxNOT_FOUND) {
            // useService may destroy the service it replaces, so port is taken anew from each
            // call.
            port = &search.useService(false);
            Trace(search, entry + "\n");
            port->SetCableName(entry);
            if (search.serialOpens(entry)) {
                Trace(search, "Opened Port for testing\n");
                result.serial = true;
                return result;
            }
            Trace(search, "Did not opened Port for testing change to VntUSB\n");
            port = &search.useService(true);
            continue;
        }
        port->SetCableName(entry);
        // The empty name has been set by now, and CIOBase::OpenPort takes an empty name as the
        // sign to search again.
        if (entry.empty())
            return result;
        LONG found = 0;
        port->FindCable(&found);
        if (found == 1 || found == -1) {
            result.found = found;
            return result;
        }
        Trace(search, wxString::Format("%d\n", i + 1));
    }
    return result;
}

LONG RememberedPort(HWND owner, svc::IPortService& port) {
    std::array<char16_t, 100> key{};
    ::SendMessage(owner, UM_GET_RADIO_KEY, key.size(), reinterpret_cast<LPARAM>(key.data()));
    const wxString radioKey = plat::ReadUtf16(key.data(), key.size());
    LONG remembered = 0;
    port.GetPortForKey(radioKey, &remembered);
    if (remembered <= 0)
        port.FindPortForKey(radioKey, &remembered);
    return remembered;
}

} // namespace portline
