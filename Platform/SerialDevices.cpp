/*
 * Turns the tty entries of sysfs into a list of ports with Windows-style ids and COM numbers. A
 * listing runs in a fixed order: the scan collects and sorts the ports, the stored numbers are
 * loaded, USB ports are numbered and named, and new or changed numbers are written back. Finding
 * the path of a COM number repeats that listing unless an override answers first. The sysfs root
 * and the overrides are shared by the process under one mutex.
 */
#include "Platform/SerialDevices.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "Platform/Registry.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

// Guards the two variables below. It is not recursive, so code holding it must not call
// SysfsRoot() or anything that lists ports.
std::mutex g_lock;
std::string g_sysfsRoot = "/sys";
std::map<int, std::string> g_overrides;

constexpr int kFirstFreeNumber = 3;
constexpr int kLastNumber = 255;

std::string SysfsRoot() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_sysfsRoot;
}

// The first line of a sysfs attribute, without its line end; empty when missing.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// Accepts one to four hex digits and nothing else, so a "0x" prefix fails and the value always
// fits 16 bits: "067b" gives 0x067B. On failure *value is not written.
bool ReadHex16(const fs::path& file, uint16_t* value) {
    const std::string text = ReadAttribute(file);
    if (text.empty() || text.size() > 4)
        return false;
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    *value = static_cast<uint16_t>(v);
    return true;
}

// A serial number Windows would take into an instance id: printable ASCII without ',' and '\'.
bool UsableSerial(const std::string& serial) {
    if (serial.empty() || serial.size() > 126)
        return false;
    return std::all_of(serial.begin(), serial.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F && c != ',' && c != '\\';
    });
}

// Compares component by component, so "/sys2" is not under "/sys", while the root itself counts as
// under it. Links are not followed here, so both paths must already be resolved.
bool IsUnder(const fs::path& p, const fs::path& root) {
    auto r = root.begin();
    auto i = p.begin();
    for (; r != root.end(); ++r, ++i) {
        if (i == p.end() || *i != *r)
            return false;
    }
    return true;
}

// Fills the USB part of a port: walks up from the port's device to the USB device that holds it.
bool ReadUsb(const fs::path& deviceDir, const fs::path& root, SerialDevice* dev) {
    fs::path child;
    // child trails dir by one level, on continue too, as it is set in the loop's step. When the
    // USB device is found at "1-2", child is the interface folder below it, such as "1-2:1.0".
    for (fs::path dir = deviceDir; IsUnder(dir, root) && dir != root; child = dir, dir = dir.parent_path()) {
        uint16_t vid, pid;
        if (!ReadHex16(dir / "idVendor", &vid) || !ReadHex16(dir / "idProduct", &pid))
            continue;
        dev->usb = true;
        dev->vendorId = vid;
        dev->productId = pid;
        const std::string serial = ReadAttribute(dir / "serial");
        dev->serialNumber = wxString::FromUTF8(serial);
        dev->manufacturer = wxString::FromUTF8(ReadAttribute(dir / "manufacturer"));
        dev->product = wxString::FromUTF8(ReadAttribute(dir / "product"));
        const std::string usbPath = dir.filename().string();
        const std::string interfaces = ReadAttribute(dir / "bNumInterfaces");
        int interfaceNumber = -1;
        // Only a device with several interfaces gets an interface number in its id; for the others
        // -1 keeps the "&MI_" part out.
        if (!child.empty() && !interfaces.empty() && std::atoi(interfaces.c_str()) > 1) {
            const std::string ifNumber = ReadAttribute(child / "bInterfaceNumber");
            if (!ifNumber.empty())
                interfaceNumber = static_cast<int>(std::strtol(ifNumber.c_str(), nullptr, 16));
        }
        // An unusable serial still shows in serialNumber but is kept out of the id, which then
        // falls back to usbPath.
        const wxString usable = UsableSerial(serial) ? dev->serialNumber : wxString();
        dev->instanceId = UsbInstanceId(vid, pid, interfaceNumber, usable, usbPath);
        if (interfaceNumber >= 0) {
            // A function of a composite device: its parent is the device itself.
            dev->parentId = UsbInstanceId(vid, pid, -1, usable, usbPath);
        } else {
            // For a whole device the parent is the hub it hangs on, one folder up. If that folder
            // has no USB ids, parentId stays empty.
            const fs::path hub = dir.parent_path();
            uint16_t hubVid, hubPid;
            if (IsUnder(hub, root) && ReadHex16(hub / "idVendor", &hubVid) &&
                ReadHex16(hub / "idProduct", &hubPid)) {
                const std::string hubSerial = ReadAttribute(hub / "serial");
                dev->parentId = UsbInstanceId(
                    hubVid, hubPid, -1, UsableSerial(hubSerial) ? wxString::FromUTF8(hubSerial) : wxString(),
                    hub.filename().string());
            }
        }
        return true;
    }
    return false;
}

// Sort key: kind, then the number at the end of the name.
std::pair<std::string, long> NameKey(const std::string& name) {
    // Splits "ttyUSB10" into "ttyUSB" and 10, so that it sorts after "ttyUSB2", which plain text
    // order would reverse. A name without digits gets -1.
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    return {name.substr(0, digits), digits < name.size() ? std::atol(name.c_str() + digits) : -1};
}

std::vector<SerialDevice> ScanSysfs(const fs::path& root) {
    std::vector<SerialDevice> devices;
    std::error_code ec;
    const fs::path classDir = root / "class" / "tty";
    // ReadUsb compares this root with canonical device paths, so its links have to be resolved as
    // well.
    fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    for (const auto& entry : fs::directory_iterator(classDir, ec)) {
        const std::string name = entry.path().filename().string();
        const bool isUsb = name.rfind("ttyUSB", 0) == 0;
        const bool isAcm = name.rfind("ttyACM", 0) == 0;
        const bool isS = name.rfind("ttyS", 0) == 0;
        if (!isUsb && !isAcm && !isS)
            continue;
        std::error_code e2;
        const fs::path deviceDir = fs::canonical(entry.path() / "device", e2);
        if (e2)
            continue; // a virtual terminal, not a port
        SerialDevice dev;
        dev.kernelName = name;
        dev.devicePath = "/dev/" + name;
        if (isS) {
            // The kernel lists ports that have no hardware behind them as of unknown type.
            const std::string type = ReadAttribute(entry.path() / "type");
            if (type.empty() || type == "0")
                continue;
            // "ttyS" is four characters long: "ttyS0" gives 0 and becomes COM1, while the id keeps
            // the kernel's number.
            dev.port = std::atoi(name.c_str() + 4) + 1;
            dev.instanceId = wxString::Format("ACPI\\PNP0501\\%d", dev.port - 1);
            dev.friendlyName = wxString::Format("Communications Port (COM%d)", dev.port);
            devices.push_back(std::move(dev));
            continue;
        }
        if (!ReadUsb(deviceDir, canonicalRoot, &dev))
            continue;
        devices.push_back(std::move(dev));
    }
    // The directory comes in no particular order. Sorting makes the listing repeatable and decides
    // which of two new devices gets the lower COM number.
    std::sort(devices.begin(), devices.end(), [](const SerialDevice& a, const SerialDevice& b) {
        return NameKey(a.kernelName) < NameKey(b.kernelName);
    });
    return devices;
}

void NameDevices(std::vector<SerialDevice>& devices) {
    for (auto& dev : devices) {
        if (!dev.usb)
            continue;
        wxString base = dev.product;
        if (base.empty())
            base = dev.kernelName.rfind("ttyACM", 0) == 0 ? "USB Serial Device" : "USB Serial Port";
        dev.friendlyName = wxString::Format("%s (COM%d)", base, dev.port);
    }
}

// Where the COM numbers handed out are kept: one DWORD per instance id.
const char* const kComNumbersKey = "Software\\Vantrel V5\\ComPorts";

// Keys are put in upper case to match what UsbInstanceId returns; otherwise a stored id might not
// be found and its device would get a new number. The range is checked later, in AssignComNumbers.
std::map<wxString, int> LoadComNumbers() {
    Registry& store = Registry::User();
    std::map<wxString, int> numbers;
    for (const wxString& id : store.EnumValues(kComNumbersKey)) {
        if (auto n = store.ReadDword(kComNumbersKey, id))
            numbers[id.Upper()] = static_cast<int>(*n);
    }
    return numbers;
}

// A number that cannot be stored still holds for this listing; the next one hands it out again.
void SaveComNumber(const wxString& id, int number) {
    Registry::User().WriteDword(kComNumbersKey, id, static_cast<DWORD>(number));
}

} // namespace

// With 0x067B, 0x2303, interface -1, no serial and path "1-2" the result is
// "USB\VID_067B&PID_2303\0&1-2".
wxString UsbInstanceId(uint16_t vid, uint16_t pid, int interfaceNumber, const wxString& serial,
                       const std::string& usbPath) {
    wxString id = wxString::Format("USB\\VID_%04X&PID_%04X", vid, pid);
    if (interfaceNumber >= 0)
        id += wxString::Format("&MI_%02X", interfaceNumber);
    id += "\\";
    id += serial.empty() ? "0&" + wxString::FromUTF8(usbPath) : serial;
    return id.Upper();
}

// ttyS numbers are fixed, so they are entered first and win over remembered ones. USB devices
// follow in list order: with COM4 taken by ttyS3 and COM3 held by an absent id, a new adapter gets
// COM5.
void AssignComNumbers(std::vector<SerialDevice>& devices, std::map<wxString, int>& remembered) {
    std::set<int> taken;
    for (const auto& dev : devices) {
        if (!dev.usb)
            taken.insert(dev.port);
    }
    std::set<int> held; // numbers that belong to some id, present or not
    for (const auto& [id, number] : remembered)
        held.insert(number);
    for (auto& dev : devices) {
        if (!dev.usb)
            continue;
        // A remembered number is kept only if it is in range and still free in this listing.
        // Otherwise the device is treated as new and its entry is overwritten.
        auto known = remembered.find(dev.instanceId);
        if (known != remembered.end() && known->second > 0 && known->second <= kLastNumber &&
            !taken.count(known->second)) {
            dev.port = known->second;
        } else {
            int n = kFirstFreeNumber;
            while (n <= kLastNumber && (taken.count(n) || held.count(n)))
                ++n;
            if (n > kLastNumber) {
                // Every number has been handed out once: reuse one whose device is absent.
                n = kFirstFreeNumber;
                while (n <= kLastNumber && taken.count(n))
                    ++n;
            }
            dev.port = n;
            remembered[dev.instanceId] = n;
            held.insert(n);
        }
        taken.insert(dev.port);
    }
    NameDevices(devices);
}

void SetSysfsRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_sysfsRoot = root.empty() ? "/sys" : root;
}

void SetComPortPath(int port, const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (path.empty())
        g_overrides.erase(port);
    else
        g_overrides[port] = path;
}

// The lock ends with the inner block, because ListSerialDevices() takes it again through
// SysfsRoot() and would deadlock.
std::string ComPortDevicePath(int port) {
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_overrides.find(port);
        if (it != g_overrides.end())
            return it->second;
    }
    if (port <= 0)
        return {};
    for (const auto& dev : ListSerialDevices()) {
        if (dev.port == port)
            return dev.devicePath;
    }
    return {};
}

std::vector<SerialDevice> ListSerialDevices() {
    std::vector<SerialDevice> devices = ScanSysfs(SysfsRoot());
    std::map<wxString, int> remembered = LoadComNumbers();
    const std::map<wxString, int> before = remembered;
    AssignComNumbers(devices, remembered);
    // Compares with the numbers as loaded, so a listing that assigns nothing new writes nothing to
    // the store.
    for (const auto& [id, number] : remembered) {
        auto it = before.find(id);
        if (it == before.end() || it->second != number)
            SaveComNumber(id, number);
    }
    return devices;
}

} // namespace plat
