// A sysfs tree in a temporary folder, laid out as the kernel shows USB serial adapters, CDC modem functions
// and 8250 ports; while it lives the serial device list reads it instead of /sys.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace suitetest {

class FakeSysfs {
public:
    FakeSysfs();
    ~FakeSysfs();
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    // An adapter driven by usb-serial: the port hangs below interface 0 of the device at usbPath ("1-2").
    // An empty serial or product leaves that attribute out.
    void AddUsbSerial(const std::string& tty, const std::string& usbPath, const std::string& vid,
                      const std::string& pid, const std::string& serial, const std::string& product = {});
    // A CDC ACM function of a composite device: the port's device is the interface itself.
    void AddAcm(const std::string& tty, const std::string& usbPath, const std::string& vid,
                const std::string& pid, const std::string& serial, int interfaceNumber);
    // A built-in UART; the kernel gives type "0" to ports without hardware.
    void AddUart(const std::string& tty, const std::string& type);
    // The port is unplugged.
    void Remove(const std::string& tty);

private:
    using Values = std::initializer_list<std::pair<std::string, std::string>>;
    static void Attributes(const std::filesystem::path& dir, Values values);
    std::filesystem::path AddUsbDevice(const std::string& usbPath, const std::string& vid,
                                       const std::string& pid, const std::string& serial,
                                       const std::string& product, const std::string& interfaces);
    void AddClassEntry(const std::string& tty, const std::filesystem::path& device);

    std::filesystem::path m_root;
    std::filesystem::path m_hub;
};

} // namespace suitetest
