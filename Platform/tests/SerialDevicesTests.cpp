/*
 * Checks how serial devices in a fake sysfs tree become a list with Windows-style instance ids,
 * friendly names and COM numbers. Tests that list devices build the FakeSysfs first and fill it
 * before calling ListSerialDevices. Built-in ports have a number fixed by their kernel name, while
 * USB adapters get free numbers that are remembered by instance id. The remembered numbers outlast
 * a single listing, so the order of listing and replugging matters.
 */
#include <gtest/gtest.h>

#include "Platform/SerialDevices.h"
#include "testing/FakeSysfs.h"

using namespace plat;
using suitetest::FakeSysfs;

namespace {

// The pointer leads into the list and is valid only while that vector lives unchanged; null means
// that no device has this kernel name.
const SerialDevice* Find(const std::vector<SerialDevice>& list, const std::string& tty) {
    for (const auto& d : list)
        if (d.kernelName == tty)
            return &d;
    return nullptr;
}

} // namespace

TEST(SerialDevices, PortsShowWindowsStyleIdsAndNames) {
    FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "067b", "2303", "");
    sysfs.AddUsbSerial("ttyUSB1", "1-4.1", "0403", "6001", "a9xK2", "FT232R USB UART");
    sysfs.AddUsbSerial("ttyUSB2", "1-5", "10c4", "ea60", "has space");
    sysfs.AddAcm("ttyACM0", "1-3", "2e8a", "000a", "E6614103E7", 0);
    sysfs.AddUart("ttyS0", "4");
    sysfs.AddUart("ttyS1", "0"); // listed by the kernel, no hardware

    const auto list = ListSerialDevices();
    std::vector<std::string> names;
    for (const auto& d : list)
        names.push_back(d.kernelName);
    // The devices were added in another order, so this also fixes the sorting by kernel name, on
    // which the COM numbers below depend.
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1", "ttyUSB2"}));

    // ttyS0 is COM1 by its index plus one. The USB devices then take COM3 to COM6 in list order,
    // so ttyACM0 comes first. A serial number is put in upper case for the id, a9xK2 becoming
    // A9XK2, but one with a space gives way to the USB port path, as in 0&1-5.
    const struct {
        const char* tty;
        const char* id;
        const char* parent;
        const char* friendly;
        int port;
    } cases[] = {
        {"ttyS0", "ACPI\\PNP0501\\0", "", "Communications Port (COM1)", 1},
        {"ttyACM0", "USB\\VID_2E8A&PID_000A&MI_00\\E6614103E7", "USB\\VID_2E8A&PID_000A\\E6614103E7",
         "USB Serial Device (COM3)", 3},
        {"ttyUSB0", "USB\\VID_067B&PID_2303\\0&1-2", "USB\\VID_1D6B&PID_0002\\0000:00:14.0",
         "USB Serial Port (COM4)", 4},
        {"ttyUSB1", "USB\\VID_0403&PID_6001\\A9XK2", "USB\\VID_1D6B&PID_0002\\0000:00:14.0",
         "FT232R USB UART (COM5)", 5},
        {"ttyUSB2", "USB\\VID_10C4&PID_EA60\\0&1-5", "USB\\VID_1D6B&PID_0002\\0000:00:14.0",
         "USB Serial Port (COM6)", 6},
    };
    for (const auto& c : cases) {
        const SerialDevice* d = Find(list, c.tty);
        ASSERT_NE(d, nullptr) << c.tty;
        EXPECT_EQ(d->instanceId, c.id) << c.tty;
        EXPECT_EQ(d->parentId, c.parent) << c.tty;
        EXPECT_EQ(d->friendlyName, c.friendly) << c.tty;
        EXPECT_EQ(d->port, c.port) << c.tty;
        EXPECT_EQ(d->PortName(), wxString::Format("COM%d", c.port));
        EXPECT_EQ(d->devicePath, std::string("/dev/") + c.tty);
        EXPECT_EQ(ComPortDevicePath(c.port), d->devicePath);
    }
    const SerialDevice* ftdi = Find(list, "ttyUSB1");
    EXPECT_EQ(ftdi->vendorId, 0x0403);
    EXPECT_EQ(ftdi->productId, 0x6001);
    // Unlike the id, this field keeps the device's own spelling.
    EXPECT_EQ(ftdi->serialNumber, "a9xK2");
    EXPECT_EQ(ftdi->manufacturer, "Maker");
    // The cable table's prefix for a USB-serial adapter finds it.
    EXPECT_TRUE(Find(list, "ttyUSB0")->instanceId.StartsWith("USB\\VID_067B&PID_2303\\"));
    // COM2 would be ttyS1, which was left out of the list; its number stays free and is not handed
    // to a USB adapter.
    EXPECT_EQ(ComPortDevicePath(2), "");
}

TEST(SerialDevices, AnAdapterKeepsItsNumberAcrossReplugging) {
    FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "067b", "2303", "");
    sysfs.AddUsbSerial("ttyUSB1", "1-4", "0403", "6001", "FT1");
    auto list = ListSerialDevices();
    ASSERT_EQ(list.size(), 2u);
    // Numbering starts at COM3 here, so numbers remembered in another test must not carry over.
    EXPECT_EQ(list[0].port, 3);
    EXPECT_EQ(list[1].port, 4);

    // The first adapter goes away and the FTDI one comes back under another name: it keeps COM4, and a
    // new adapter does not take the absent one's COM3.
    sysfs.Remove("ttyUSB0");
    sysfs.Remove("ttyUSB1");
    sysfs.AddUsbSerial("ttyUSB0", "1-4", "0403", "6001", "FT1");
    sysfs.AddUsbSerial("ttyUSB1", "1-6", "1a86", "7523", "");
    list = ListSerialDevices();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].instanceId, "USB\\VID_0403&PID_6001\\FT1");
    // The list is sorted by the new names, so the FTDI adapter is now first. The newcomer gets 5
    // because 3 is still reserved and 4 is in use.
    EXPECT_EQ(list[0].port, 4);
    EXPECT_EQ(list[1].port, 5);
}

TEST(SerialDevices, NumberAssignmentGivesWayToFixedPorts) {
    std::vector<SerialDevice> devices(2);
    devices[0].port = 3; // ttyS2
    devices[0].instanceId = "ACPI\\PNP0501\\2";
    devices[1].usb = true;
    devices[1].instanceId = "USB\\VID_067B&PID_2303\\X";
    // The remembered 3 now belongs to the fixed port ttyS2, and 4 is reserved for an absent
    // device, so the adapter moves to 5 and the map is updated to match.
    std::map<wxString, int> remembered{{"USB\\VID_067B&PID_2303\\X", 3}, {"USB\\OTHER", 4}};
    AssignComNumbers(devices, remembered);
    EXPECT_EQ(devices[1].port, 5);
    EXPECT_EQ(remembered["USB\\VID_067B&PID_2303\\X"], 5);
}

TEST(SerialDevices, ATestCanPointAPortAtAnyDevice) {
    FakeSysfs sysfs;
    SetComPortPath(7, "/dev/pts/99");
    EXPECT_EQ(ComPortDevicePath(7), "/dev/pts/99");
    // An empty path takes the override away again, and without a device COM7 leads nowhere.
    SetComPortPath(7, {});
    EXPECT_EQ(ComPortDevicePath(7), "");
}
