// The host program: for now its main frame only.
#include <wx/wx.h>

namespace {

class HostApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Wavesmith", wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(HostApp);
