// The updater program: its one window, run until it closes.
#include <wx/app.h>

#include "Platform/Exception.h"
#include "Platform/Process.h"
#include "Refresher/RefresherDlg.h"

namespace {

class CRefresherApp : public plat::App {
public:
    bool OnInit() override {
        auto* dialog = new CRefresherDlg(plat::GetProgramFolder());
        SetTopWindow(dialog);
        dialog->Run();
        dialog->Destroy();
        return false;
    }
};

} // namespace

wxIMPLEMENT_APP(CRefresherApp);
