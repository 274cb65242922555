// The USB device choice: several matching devices and no preferred one let the user pick in template
// 11004; OK keeps the chosen device's entry, the close box keeps them all.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/UsbDevices.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeSysfs.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using suitetest::DialogAnswerer;

// Three adapters of one kind and a fourth of another, as the layer lists them.
class ThreeCables : public ::testing::Test {
protected:
    void SetUp() override {
        sysfs.AddUsbSerial("ttyUSB0", "1-1", "1234", "5678", "AAA1", "Cable One");
        sysfs.AddUsbSerial("ttyUSB1", "1-2", "1234", "5678", "BBB2", "Cable Two");
        sysfs.AddUsbSerial("ttyUSB2", "1-3", "9999", "0001", "ZZZ9", "Other");
        sysfs.AddUsbSerial("ttyUSB3", "1-4", "1234", "5678", "CCC3", "Cable Three");
        for (const auto& device : plat::ListSerialDevices()) {
            // The adapter with vendor 9999 is left out here, so names and entries hold the three
            // matching devices in listing order, and an index in one fits the other.
            if (!device.instanceId.Contains("VID_1234"))
                continue;
            names.push_back(device.friendlyName);
            // An entry is the instance id twice and then the port name, parted by bars and closed
            // by a newline. GetUSBString is compared with this text exactly, newline included.
            entries.push_back(device.instanceId + "|" + device.instanceId + "|" + device.PortName() + "\n");
        }
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may index
        // entries up to 2 without a check.
        ASSERT_EQ(entries.size(), 3u);
    }

    suitetest::FakeSysfs sysfs;
    std::vector<wxString> names;
    std::vector<wxString> entries;
};

} // namespace

TEST_F(ThreeCables, TheChoiceOffersTheNamesInOrderAndOkKeepsTheChosenEntry) {
    // The dialog opens inside FindUSBDevices, so the answerer has to exist before that call.
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* list = dynamic_cast<wxListBox*>(plat::GetDlgItem(d, CMultipleUSB::kListId));
        if (!list)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Multiple USB  Connections");
        EXPECT_EQ(d->GetParent(), nullptr);
        EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
        EXPECT_EQ(suitetest::Entries(list), names);
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_FALSE(d->FindWindow(wxID_CANCEL));
        // Row 1 is Cable Two, the second match, which is why entries[1] is expected at index 0
        // afterwards.
        suitetest::Choose(list, 1);
        suitetest::ClickButton(d, IDOK);
        return d->GetReturnCode();
    });
    // The return value is the number of entries kept: 1 after a choice. The index after the last
    // one gives empty text.
    EXPECT_EQ(FindUSBDevices("", "", "VID_1234&PID_5678", ""), 1);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(GetUSBString(0), entries[1]);
    EXPECT_EQ(GetUSBString(1), "");
}

TEST_F(ThreeCables, ClosingTheChoiceKeepsEveryEntry) {
    DialogAnswerer answer([&](wxDialog* d) -> int {
        d->Close();
        return d->GetReturnCode();
    });
    EXPECT_EQ(FindUSBDevices("", "USB", "VID_1234", ""), 3);
    EXPECT_EQ(answer.calls, 1);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(GetUSBString(static_cast<int>(i)), entries[i]);
}

// CCC3 is the serial number of the fourth adapter but the third match, hence entries[2]. An
// answerer call would mean that the user was asked.
TEST_F(ThreeCables, ThePreferredDeviceIsTakenWithoutAsking) {
    DialogAnswerer answer([](wxDialog*) { return wxID_ABORT; });
    EXPECT_EQ(FindUSBDevices("", "", "VID_1234", "CCC3"), 1);
    EXPECT_EQ(answer.calls, 0);
    EXPECT_EQ(GetUSBString(0), entries[2]);
}
