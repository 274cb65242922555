// The serial ports present on this machine, read from sysfs and shaped as the Windows device set-up
// interface shows them: a device instance id ("USB\VID_067B&PID_2303\<serial>"), its parent's id, a
// friendly name and a COM port number, so that cable tables written against those ids keep matching.
//
// COM numbers: /dev/ttySn is COM(n+1); every other port gets a number on first sight that stays with
// its instance id (kept in the settings store), as Windows keeps a cable on its COM port.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/string.h>

namespace plat {

struct SerialDevice {
    std::string kernelName; // "ttyUSB0"
    std::string devicePath; // "/dev/ttyUSB0"
    int port = 0;           // COM number
    wxString instanceId;
    wxString parentId; // empty when there is none
    wxString friendlyName;
    bool usb = false;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    wxString serialNumber; // as the device reports it; empty when it has none
    wxString manufacturer;
    wxString product;

    // "COM3".
    wxString PortName() const { return wxString::Format("COM%d", port); }
};

// The present ttyUSB, ttyACM and (real) ttyS ports, in a stable order, with their COM numbers.
std::vector<SerialDevice> ListSerialDevices();

// The device a COM port number stands for: a test's override, else the present port with that number;
// empty when there is none.
std::string ComPortDevicePath(int port);

// Tests: read sysfs from another folder (a fake tree); empty restores "/sys".
void SetSysfsRoot(const std::string& root);
// Tests: make a COM port number stand for a device (a simulator's pseudo-terminal); an empty path
// removes the override. With a fake sysfs tree, pointing a listed adapter's number at a simulator makes
// the simulator answer as that adapter.
void SetComPortPath(int port, const std::string& path);

// The instance id of a USB function: "USB\VID_vvvv&PID_pppp[&MI_ii]\<serial>", upper case; a device
// without a usable serial number is told apart by where it is plugged in ("0&<usb path>").
wxString UsbInstanceId(uint16_t vid, uint16_t pid, int interfaceNumber, const wxString& serial,
                       const std::string& usbPath);

// COM number assignment: fixed numbers for ttyS ports, remembered numbers for known ids, and for new ids
// the lowest number from 3 up that no port and no remembered id holds. `remembered` (id -> number) gets
// the new assignments. Exposed for tests.
void AssignComNumbers(std::vector<SerialDevice>& devices, std::map<wxString, int>& remembered);

} // namespace plat
