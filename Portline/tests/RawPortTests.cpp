// The raw port object against the simulated radio on a pseudo-terminal through the real port services, and
// the USB device list over a fake sysfs tree (the cases that never reach the choice dialog).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Platform/ComError.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"
#include "Portline/IORaw.h"
#include "Portline/UsbDevices.h"
#include "testing/FakeSysfs.h"
#include "testing/RadioSimulator.h"
#include "testing/TestEnv.h"

namespace {

using suitetest::FakeSysfs;
using suitetest::RadioSimulator;

constexpr const char* kRadioKey = "RawRadio";
constexpr const char* kSettingsKey = "Software\\Vantrel V5\\RawRadio\\Settings";

// The radio view: its cable kind, its cable list and its settings section.
class RawOwner : public plat::MessageTarget {
public:
    bool usb = false;
    std::vector<wxString> entries; // past the end: empty entries
    int entriesAsked = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_USE_USB_CABLE:
            return usb ? 1 : 0;
        case UM_GET_CABLE_ENTRY: {
            ++entriesAsked;
            const wxString entry = wParam < entries.size() ? entries[wParam] : wxString();
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), 201, entry);
            return 1;
        }
        case UM_GET_RADIO_KEY:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, kRadioKey);
            return 1;
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }
};

// A COM port number that stands for the simulator while it lives.
class SimulatedPort {
public:
    SimulatedPort(int port, const RadioSimulator& radio) : m_port(port) {
        plat::SetComPortPath(port, radio.DevicePath());
    }
    ~SimulatedPort() { plat::SetComPortPath(m_port, {}); }

private:
    int m_port;
};

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Reads until count bytes came or two seconds passed.
std::vector<unsigned char> Receive(CIORaw& raw, int count) {
    std::vector<unsigned char> buffer(static_cast<size_t>(count));
    const int got = raw.GetData(buffer.data(), count);
    buffer.resize(static_cast<size_t>(std::max(got, 0)));
    return buffer;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(RawPort, SerialCableOpensTheRememberedPortMovesBytesChangesSpeedAndCloses) {
    RadioSimulator radio;
    SimulatedPort com7(7, radio);
    ASSERT_TRUE(plat::Registry::User().WriteDword(kSettingsKey, "comport", 7));
    // A forced port counts only for a USB cable.
    ASSERT_TRUE(plat::Registry::User().WriteDword(kSettingsKey, "ForceSerialPort", 9));
    RawOwner owner;
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_FALSE(raw.UsesUsbService());
    EXPECT_EQ(owner.entriesAsked, 0);

    unsigned char buffer[8] = {};
    const auto hello = Bytes("HELLO");
    EXPECT_EQ(raw.SendData(hello.data(), 5), CIORaw::kNotOpen);
    EXPECT_EQ(raw.GetData(buffer, 5), CIORaw::kNotOpen);
    EXPECT_EQ(raw.GetData(buffer, 5, '\r'), CIORaw::kNotOpen);

    radio.Echo();
    ASSERT_TRUE(raw.OpenSerial(-1));
    EXPECT_EQ(raw.SendData(hello.data(), 5), 5);
    EXPECT_EQ(Receive(raw, 5), hello);

    EXPECT_TRUE(raw.ToggleBaudRate(9600));
    const std::vector<unsigned char> again = {0x01, 0xFE, 0x00, 0x7F};
    EXPECT_EQ(raw.SendData(again.data(), 4), 4);
    EXPECT_EQ(Receive(raw, 4), again);

    // A null pointer resets the line whatever the count.
    EXPECT_EQ(raw.SendData(nullptr, 12), 0);

    EXPECT_TRUE(raw.CloseSerial());
    EXPECT_FALSE(raw.IsOpen());
    EXPECT_EQ(raw.GetData(buffer, 5), CIORaw::kNotOpen);
    // A closed port is opened again at the new rate.
    EXPECT_TRUE(raw.ToggleBaudRate(38400));
    EXPECT_TRUE(raw.IsOpen());
    EXPECT_TRUE(raw.CloseUSB());
}

TEST(RawPort, ReadsEndAtTheEndByteOrAfterTheirTimeOut) {
    RadioSimulator radio;
    SimulatedPort com7(7, radio);
    RawOwner owner;
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    radio.Echo();
    ASSERT_TRUE(raw.OpenSerial(7));
    unsigned char buffer[64] = {};

    // The end byte is looked for at the end of what each read brought.
    const auto line = Bytes("AB\r");
    ASSERT_EQ(raw.SendData(line.data(), 3), 3);
    int result = -1;
    EXPECT_LT(SecondsOf([&] { result = raw.GetData(buffer, 10, '\r'); }), 2.5);
    ASSERT_EQ(result, 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "AB\r");
    // Single bytes as they wait, up to the end byte; then up to the first empty read.
    const auto twoLines = Bytes("CD\rEF");
    ASSERT_EQ(raw.SendData(twoLines.data(), 5), 5);
    wxMilliSleep(500);
    ASSERT_EQ(raw.GetData(buffer, 0, '\r'), 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "CD\r");
    ASSERT_EQ(raw.GetData(buffer, 0, '\r'), 2);
    EXPECT_EQ(std::string(buffer, buffer + 2), "EF");
    EXPECT_EQ(raw.GetData(buffer, 0, '\r'), 0);

    // 0x7000 in the upper bits: no time-out beyond the current second.
    EXPECT_LT(SecondsOf([&] { result = raw.GetData(buffer, 0x70000010); }), 2.5);
    EXPECT_EQ(result, 0);
    // Upper bits 1 in the end-byte form: one second without a byte ends it.
    EXPECT_GE(SecondsOf([&] { result = raw.GetData(buffer, 0x10010, '\r'); }), 1.0);
    EXPECT_EQ(result, 0);
    // Bytes that came before the time-out are returned.
    const auto part = Bytes("xyz");
    ASSERT_EQ(raw.SendData(part.data(), 3), 3);
    EXPECT_EQ(raw.GetData(buffer, -8), 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "xyz");
}

TEST(RawPort, ADroppedLineRaisesTheServiceError) {
    RadioSimulator radio;
    SimulatedPort com7(7, radio);
    RawOwner owner;
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    ASSERT_TRUE(raw.OpenSerial(7));
    radio.DropLine();
    unsigned char buffer[4] = {};
    EXPECT_THROW(raw.GetData(buffer, 4), plat::ComError);
}

TEST(RawPort, UsbCableIsFoundByItsIdAndOpened) {
    FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "1234", "5678", "A1");
    const auto devices = plat::ListSerialDevices();
    ASSERT_EQ(devices.size(), 1u);
    RadioSimulator radio;
    SimulatedPort com(devices[0].port, radio);
    RawOwner owner;
    owner.usb = true;
    owner.entries = {"USB\\VID_9999&PID_0001", "USB\\VID_1234&PID_5678"};
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_TRUE(raw.UsesUsbService());
    EXPECT_EQ(owner.entriesAsked, 2);
    EXPECT_EQ(CIORaw::CableDisplayName(), "USB ");
    radio.Echo();
    ASSERT_TRUE(raw.OpenUSB());
    const auto ping = Bytes("ping");
    EXPECT_EQ(raw.SendData(ping.data(), 4), 4);
    EXPECT_EQ(Receive(raw, 4), ping);
    EXPECT_TRUE(raw.CloseUSB());
}

TEST(RawPort, AMissingUsbCableIsReportedWithItsDisplayName) {
    FakeSysfs sysfs;
    RawOwner owner;
    owner.usb = true;
    owner.entries = {"CT-99Z Radio Cable", "CT-12 Radio Cable"};
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_EQ(owner.entriesAsked, 3); // the empty third entry ends the search
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(raw.OpenUSB());
    EXPECT_FALSE(raw.IsOpen());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(boxes.Calls()[0].text,
              "Please check that the Vantrel USB-99Z cable is securely in the USB Port.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Communication Error");
}

TEST(RawPort, AForcedPortIsTriedOnceAndKeptOnlyWhenItOpens) {
    RadioSimulator radio;
    SimulatedPort com5(5, radio);
    ASSERT_TRUE(plat::Registry::User().WriteDword(kSettingsKey, "ForceSerialPort", 5));
    RawOwner owner;
    owner.usb = true;
    owner.entries = {"CT-99Z Radio Cable"};
    {
        CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
        EXPECT_EQ(owner.entriesAsked, 0);
        EXPECT_FALSE(raw.UsesUsbService());
        EXPECT_FALSE(raw.IsOpen()); // test-opened and closed again
        EXPECT_EQ(CIORaw::CableDisplayName(), "Forced Serial Port 5");
        radio.Echo();
        ASSERT_TRUE(raw.OpenUSB());
        const auto ping = Bytes("forced");
        EXPECT_EQ(raw.SendData(ping.data(), 6), 6);
        EXPECT_EQ(Receive(raw, 6), ping);
        raw.CloseUSB();
    }
    // A forced port without a device leaves the USB service and ends the search.
    ASSERT_TRUE(plat::Registry::User().WriteDword(kSettingsKey, "ForceSerialPort", 41));
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_TRUE(raw.UsesUsbService());
    EXPECT_EQ(owner.entriesAsked, 0);
}

TEST(RawPort, SerialEntriesOfTheCableListAndOfOpenSerial) {
    FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "1234", "5678", "A1");
    const auto devices = plat::ListSerialDevices();
    ASSERT_EQ(devices.size(), 1u);
    const int port = devices[0].port;
    RadioSimulator radio;
    SimulatedPort com(port, radio);
    SimulatedPort com3(23, radio);
    RawOwner owner;
    owner.usb = true;
    owner.entries = {"USB\\VID_4321|x|y", "USB\\VID_1234&PID_5678|x|y"};
    CIORaw raw(owner.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_FALSE(raw.UsesUsbService());
    EXPECT_EQ(owner.entriesAsked, 2);
    EXPECT_FALSE(raw.IsOpen());

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    EXPECT_TRUE(raw.OpenSerial(wxString("serial|23|")));
    raw.CloseSerial();
    EXPECT_TRUE(raw.OpenSerial(wxString("USB\\VID_1234|anything")));
    raw.CloseSerial();
    EXPECT_TRUE(raw.OpenSerial(wxString("USB\\VID_1234&PID")));
    raw.CloseSerial();
    EXPECT_EQ(raw.FindComPort("usb\\vid_1234"), CIORaw::kNoPortFound); // ids compare with case
    EXPECT_EQ(raw.FindComPort("USB\\VID_1234"), port);
    // serial|0| seeks a device whose id begins with the digit 0.
    EXPECT_FALSE(raw.OpenSerial(wxString("serial|0|")));
    EXPECT_FALSE(raw.OpenSerial(wxString("FTDI")));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    for (const auto& call : boxes.Calls()) {
        EXPECT_EQ(call.owner, nullptr);
        EXPECT_EQ(call.text,
                  "No connection found.\nBe sure cable is connected to the computer and radio.\nError -333");
        EXPECT_EQ(call.caption, "Communication Error");
    }
}

TEST(RawPort, CableDisplayNames) {
    const struct {
        const char* entry;
        const char* shown;
    } cases[] = {
        {"USB\\VID_1234&PID_5678", "USB "},
        {"CT-99Z Radio Cable", "USB-99Z"},
        {"KCT Radio Cable", "KUSB-"},
        {"KQ7", "USB-KQ7"},
        {"RZ", "USB-RZ"},
        {"X9", "X9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portline::RawCableDisplayName(c.entry), c.shown) << c.entry;
    EXPECT_EQ(portline::RawCableDisplayName(wxString('Z', 300)).length(), 200u);
}

TEST(UsbDeviceList, OneMatchingDeviceGivesOneEntryWithTheParentsIdWhenThatMatches) {
    FakeSysfs sysfs;
    sysfs.AddAcm("ttyACM0", "1-4", "2345", "0001", "SN9", 2);
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "1234", "5678", "");
    sysfs.AddUart("ttyS0", "4");
    const auto devices = plat::ListSerialDevices();
    ASSERT_EQ(devices.size(), 3u);
    const plat::SerialDevice* acm = nullptr;
    for (const auto& d : devices)
        if (d.instanceId.Contains("VID_2345"))
            acm = &d;
    ASSERT_NE(acm, nullptr);
    ASSERT_FALSE(acm->parentId.empty());

    EXPECT_EQ(FindUSBDevices("", "", "VID_2345&PID_0001", ""), 1);
    EXPECT_EQ(GetUSBString(0), acm->instanceId + "|" + acm->parentId + "|" + acm->PortName() + "\n");
    // A filter only the device's own id holds: the own id again in the middle.
    EXPECT_EQ(FindUSBDevices(portline::kPortsClassId, "usb", "&MI_02", ""), 1);
    EXPECT_EQ(GetUSBString(0), acm->instanceId + "|" + acm->instanceId + "|" + acm->PortName() + "\n");
    EXPECT_EQ(GetUSBString(-1), "");
    EXPECT_EQ(GetUSBString(1), "");

    // The enumerator and the class restrict the devices.
    EXPECT_EQ(FindUSBDevices("", "ACPI", "", ""), 1);
    EXPECT_TRUE(GetUSBString(0).StartsWith("ACPI\\PNP0501\\0|"));
    EXPECT_EQ(FindUSBDevices("{36FC9E60-C465-11CF-8056-444553540000}", "", "", ""), 0);
    EXPECT_EQ(GetUSBString(0), "");
    EXPECT_EQ(FindUSBDevices("", "", "VID_7777", ""), 0);

    FindUSBDevices("", "", "VID_2345", "");
    EmptyUSBArray();
    EXPECT_EQ(GetUSBString(0), "");
}
