/*
 * Builds a temporary directory tree shaped like the parts of Linux's sysfs that describe serial
 * ports, and points the platform code at it for the object's lifetime. Each added port gets a
 * device directory with its attribute files, then an entry under class/tty whose "device" link
 * leads there. USB devices hang below one root hub made by the constructor, while plain UARTs sit
 * on a platform branch with no USB ids above them.
 */
#include "testing/FakeSysfs.h"

#include <cstdio>
#include <fstream>

#include "Platform/SerialDevices.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;

namespace suitetest {

FakeSysfs::FakeSysfs() : m_root(MakeTempDir("sysfs")) {
    m_hub = m_root / "devices/pci0000:00/0000:00:14.0/usb1";
    Attributes(m_hub, {{"idVendor", "1d6b"}, {"idProduct", "0002"}, {"serial", "0000:00:14.0"}});
    fs::create_directories(m_root / "class/tty/tty0"); // a virtual terminal: no device behind it
    plat::SetSysfsRoot(m_root.string());
}

FakeSysfs::~FakeSysfs() {
    plat::SetSysfsRoot({});
}

void FakeSysfs::AddUsbSerial(const std::string& tty, const std::string& usbPath, const std::string& vid,
                             const std::string& pid, const std::string& serial, const std::string& product) {
    const fs::path dev = AddUsbDevice(usbPath, vid, pid, serial, product, "1");
    // For "1-2" and ttyUSB0 the link leads to 1-2/1-2:1.0/ttyUSB0, one level below the interface;
    // an ACM port links to the interface itself.
    const fs::path port = dev / (usbPath + ":1.0") / tty;
    fs::create_directories(port);
    AddClassEntry(tty, port);
}

void FakeSysfs::AddAcm(const std::string& tty, const std::string& usbPath, const std::string& vid,
                       const std::string& pid, const std::string& serial, int interfaceNumber) {
    const fs::path dev = AddUsbDevice(usbPath, vid, pid, serial, {}, "2");
    char number[8];
    // The attribute is two hex digits but the directory name is decimal: interface 10 gives "0a"
    // in "1-2:1.10".
    std::snprintf(number, sizeof number, "%02x", interfaceNumber);
    const fs::path intf = dev / (usbPath + ":1." + std::to_string(interfaceNumber));
    Attributes(intf, {{"bInterfaceNumber", number}});
    AddClassEntry(tty, intf);
}

void FakeSysfs::AddUart(const std::string& tty, const std::string& type) {
    const fs::path dev = m_root / "devices/platform/serial8250" / tty;
    fs::create_directories(dev);
    AddClassEntry(tty, dev);
    Attributes(m_root / "class/tty" / tty, {{"type", type}});
}

void FakeSysfs::Remove(const std::string& tty) {
    // The link is removed, not followed, so the device directory stays and the same tty can be
    // added again.
    fs::remove_all(m_root / "class/tty" / tty);
}

void FakeSysfs::Attributes(const fs::path& dir, Values values) {
    fs::create_directories(dir);
    for (const auto& [name, value] : values)
        std::ofstream(dir / name) << value << "\n";
}

fs::path FakeSysfs::AddUsbDevice(const std::string& usbPath, const std::string& vid, const std::string& pid,
                                 const std::string& serial, const std::string& product,
                                 const std::string& interfaces) {
    const fs::path dev = m_hub / usbPath;
    // A second call for the same usbPath rewrites these files, so several ACM interfaces can share
    // one device.
    Attributes(dev, {{"idVendor", vid}, {"idProduct", pid}, {"bNumInterfaces", " " + interfaces}});
    // Without a serial number the file is absent, not empty.
    if (!serial.empty())
        Attributes(dev, {{"serial", serial}});
    if (!product.empty())
        Attributes(dev, {{"product", product}, {"manufacturer", "Maker"}});
    return dev;
}

void FakeSysfs::AddClassEntry(const std::string& tty, const fs::path& device) {
    const fs::path entry = m_root / "class/tty" / tty;
    fs::create_directories(entry);
    // Throws if the link exists: a tty must be removed before it is added again.
    fs::create_directory_symlink(device, entry / "device");
}

} // namespace suitetest
