// The port set-up behind FindPortForKey: the user picks the cable's port, and the service remembers it for
// the radio key.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/testing.h>

#include "Services/IPortService.h"
#include "testing/FakeSysfs.h"

using namespace svc;

namespace {

std::unique_ptr<IPortService> Create() {
    auto made = CreateService<IPortService>(SerialPortService);
    EXPECT_TRUE(made) << made.description;
    return std::move(made.service);
}

// Plays the user: notes what the dialog offers, then picks the entry that contains `pick` (OK) or, with an
// empty pick, cancels.
class PickPort : public wxExpectModalBase<wxSingleChoiceDialog> {
public:
    PickPort(const wxString& pick, wxArrayString* offered, int* preselected)
        : m_pick(pick), m_offered(offered), m_preselected(preselected) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        for (wxWindow* child : dlg->GetChildren()) {
            if (auto* list = dynamic_cast<wxListBox*>(child))
                *m_offered = list->GetStrings();
        }
        *m_preselected = dlg->GetSelection();
        if (m_pick.empty())
            return wxID_CANCEL;
        for (size_t i = 0; i < m_offered->size(); ++i) {
            if ((*m_offered)[i].Contains(m_pick)) {
                dlg->SetSelection(static_cast<int>(i));
                return wxID_OK;
            }
        }
        ADD_FAILURE() << "no entry with " << m_pick;
        return wxID_CANCEL;
    }

private:
    wxString m_pick;
    wxArrayString* m_offered;
    int* m_preselected;
};

} // namespace

TEST(PortSetup, TheChosenPortIsRememberedForTheRadioAcrossRestarts) {
    suitetest::FakeSysfs sysfs;
    sysfs.AddUart("ttyS0", "4");
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "067b", "2303", "");

    wxArrayString offered;
    int preselected = -1;
    LONG port = -1;
    {
        auto service = Create();
        wxTEST_DIALOG(service->FindPortForKey("FTM300", &port), PickPort("COM3", &offered, &preselected));
        EXPECT_EQ(port, 3);
    }
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], "None");
    EXPECT_EQ(offered[1], "Communications Port (COM1) - /dev/ttyS0");
    EXPECT_EQ(offered[2], "USB Serial Port (COM3) - /dev/ttyUSB0");
    EXPECT_EQ(preselected, 0);

    // A new service object (as each transfer creates one) finds the port again, and the set-up shows it.
    auto restarted = Create();
    restarted->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 3);
    restarted->GetPortForKey("FT-991", &port);
    EXPECT_EQ(port, 0);
    wxTEST_DIALOG(restarted->FindPortForKey("FTM300", &port), PickPort("", &offered, &preselected));
    EXPECT_EQ(preselected, 2);
    EXPECT_EQ(port, 0); // cancelled: nothing chosen
    restarted->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 3); // and the remembered port stays

    // "None" forgets it.
    wxTEST_DIALOG(restarted->FindPortForKey("FTM300", &port), PickPort("None", &offered, &preselected));
    EXPECT_EQ(port, 0);
    restarted->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 0);
}
