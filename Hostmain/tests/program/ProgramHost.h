// Ending the host a program test started, as the user closing its main window does.
#pragma once

#include <memory>

#include <wx/weakref.h>

#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "testing/TestEnv.h"

namespace programtest {

// Closes the main window with every document taken as saved, waits until it is gone and ends the host.
inline void CloseHost(std::unique_ptr<CDocViewFromDLLApp>& app) {
    if (CMainFrame* frame = app->GetMainFrame()) {
        for (wxDocument* doc : app->GetDocManager()->GetDocumentsVector())
            doc->Modify(false);
        wxWeakRef<CMainFrame> gone(frame);
        frame->Close(true);
        suitetest::RunEventLoopUntil([&] { return !gone; });
    }
    app->ExitInstance();
    app.reset();
}

} // namespace programtest
