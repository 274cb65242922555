// The port set-up behind FindPortForKey, shown: the user picks the cable's port, and the service remembers
// it for the radio key.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/listbox.h>

#include "Services/IPortService.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeSysfs.h"
#include "testing/UserActions.h"

using namespace svc;

namespace {

std::unique_ptr<IPortService> Create() {
    auto made = CreateService<IPortService>(SerialPortService);
    EXPECT_TRUE(made) << made.description;
    return std::move(made.service);
}

// Plays the user: notes what the set-up offers, then picks the entry that contains `pick` and clicks OK or,
// with an empty pick, clicks Cancel.
class PickPort {
public:
    PickPort(const wxString& pick, std::vector<wxString>* offered, int* preselected)
        : m_answer([pick, offered, preselected](wxDialog* d) {
              auto* dlg = dynamic_cast<wxSingleChoiceDialog*>(d);
              EXPECT_NE(dlg, nullptr);
              if (!dlg)
                  return wxID_ABORT;
              wxListBox* list = nullptr;
              for (wxWindow* child : dlg->GetChildren())
                  if (auto* l = dynamic_cast<wxListBox*>(child))
                      list = l;
              *offered = suitetest::Entries(list);
              *preselected = dlg->GetSelection();
              if (!pick.empty()) {
                  const auto at = std::find_if(offered->begin(), offered->end(),
                                               [&](const wxString& entry) { return entry.Contains(pick); });
                  if (at == offered->end())
                      ADD_FAILURE() << "no entry with " << pick;
                  else
                      suitetest::Choose(list, static_cast<int>(at - offered->begin()));
              }
              suitetest::ClickButton(dlg, pick.empty() ? wxID_CANCEL : wxID_OK);
              EXPECT_FALSE(dlg->IsModal()) << "the set-up is still open";
              return wxID_ABORT;
          }) {}
    int Calls() const { return m_answer.calls; }

private:
    suitetest::DialogAnswerer m_answer;
};

} // namespace

TEST(PortSetup, TheChosenPortIsRememberedForTheRadioAcrossRestarts) {
    suitetest::FakeSysfs sysfs;
    sysfs.AddUart("ttyS0", "4");
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "067b", "2303", "");

    std::vector<wxString> offered;
    int preselected = -1;
    LONG port = -1;
    {
        auto service = Create();
        PickPort user("COM3", &offered, &preselected);
        service->FindPortForKey("FTM300", &port);
        EXPECT_EQ(user.Calls(), 1);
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
    {
        PickPort user("", &offered, &preselected);
        restarted->FindPortForKey("FTM300", &port);
    }
    EXPECT_EQ(preselected, 2);
    EXPECT_EQ(port, 0); // cancelled: nothing chosen
    restarted->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 3); // and the remembered port stays

    // "None" forgets it.
    {
        PickPort user("None", &offered, &preselected);
        restarted->FindPortForKey("FTM300", &port);
    }
    EXPECT_EQ(port, 0);
    restarted->GetPortForKey("FTM300", &port);
    EXPECT_EQ(port, 0);
}
