// The host program.
#include <wx/app.h>

#include "Hostmain/CaretakerSupport.h"
#include "Hostmain/HostApp.h"
#include "Platform/Exception.h"
#include "Platform/Process.h"

namespace {

class HostApp : public plat::App {
public:
    bool OnInit() override {
        std::vector<wxString> args;
        // The first argument is the program's own name, so it is left out.
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        m_app = std::make_unique<CDocViewFromDLLApp>(plat::GetProgramFolder());
        m_app->SetUpdateSupport(MakeCaretakerUpdateSupport);
        if (!m_app->InitInstance(args)) {
            // wxWidgets does not call OnExit after OnInit returns false, so the object is released
            // here, without a call to ExitInstance.
            m_app.reset();
            return false;
        }
        return true;
    }

    int OnExit() override {
        const int code = m_app ? m_app->ExitInstance() : 0;
        // Destroyed before the base class does its exit work; the exit code was taken while the
        // object still existed.
        m_app.reset();
        plat::App::OnExit();
        return code;
    }

private:
    std::unique_ptr<CDocViewFromDLLApp> m_app;
};

} // namespace

wxIMPLEMENT_APP(HostApp);
