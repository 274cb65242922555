// How a transfer finds its cable: the owner's cable list walked in order, and the serial port a cable entry
// names. One search for every transfer engine of the radio link.
#pragma once

#include <functional>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/IPortService.h"

namespace portline {

// FindComPort's answer when no serial device matches the entry.
inline constexpr int kNoComPort = -12;

// The serial port a cable entry "a|b|c" names (its first three non-empty parts count). "serial|N" is port N
// itself (0 when N is no number); otherwise the first serial device whose instance id starts with a and
// holds b and c, those that are given. kNoComPort when none does. trace hears each device looked at.
int FindComPort(const wxString& entry, const std::function<void(const wxString&)>& trace = {});

// The cable the search took.
struct CableFound {
    // The USB port service's finding for the entry taken: 1 found, -1 found unusable, 0 none taken or a
    // serial entry taken.
    LONG found = 0;
    // A serial entry was taken: the service made last is a serial one.
    bool serial = false;
    // Entry 0 of the list, which names the cable in the messages.
    wxString first;
};

// What the search needs of its engine.
struct CableSearch {
    // Makes the port service of that kind the engine's and answers it.
    std::function<svc::IPortService&(bool usb)> useService;
    // Whether the serial entry's port can be used (the engine's service is then a serial one, with the
    // entry as its cable name).
    std::function<bool(const wxString& entry)> serialOpens;
    // Hears the search's steps, for the debug log; may be empty.
    std::function<void(const wxString&)> trace;
};

// The search of an engine whose port service is m_port, made by CreateService(usb), and whose serial entry
// is taken when OpenPort(false) opens the port (closed again with ClosePort()); usb follows the kind of the
// service made last. The engine befriends it, since those are its own.
template <class Engine> CableSearch EngineCableSearch(Engine& engine, bool& usb) {
    CableSearch search;
    search.useService = [&engine, &usb](bool kind) -> svc::IPortService& {
        engine.CreateService(kind);
        usb = kind;
        return *engine.m_port;
    };
    search.serialOpens = [&engine](const wxString&) {
        if (!engine.OpenPort(false))
            return false;
        engine.ClosePort();
        return true;
    };
    return search;
}

// Walks the cable list of the owner (UM_GET_CABLE_ENTRY) until an entry answers. An entry with '|' names a
// serial port and is taken when search.serialOpens says so; any other names a USB cable and is taken when the
// port service finds it or finds it unusable; the empty entry ends the list. The engine's service is the one
// made last, with the last entry tried as its cable name.
CableFound SearchCables(HWND owner, const CableSearch& search);

// The serial port remembered for the radio the owner names (UM_GET_RADIO_KEY), else the one the service
// finds for it; 0 or less when there is none.
LONG RememberedPort(HWND owner, svc::IPortService& port);

} // namespace portline
