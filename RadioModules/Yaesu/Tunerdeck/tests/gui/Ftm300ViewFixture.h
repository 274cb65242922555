// A main frame with the FTM-300 module's template loaded as the host loads it, and helpers that put
// channels into the grid and raise the grid's events as the control does.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

#include <wx/docmdi.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include "Platform/Grid/SpreadEvents.h"
#include "Platform/Grid/SpreadSheet.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300View.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/StdMemory.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"

namespace ftm300test {

using TemplateEntry = wxDocTemplate* (*)();

class Ftm300ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new CMyDocManager;
        handle = dlopen(FTM300_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        entry = reinterpret_cast<TemplateEntry>(dlsym(handle, "DLLDocTemplateEx"));
        ASSERT_NE(entry, nullptr);
        frame =
            new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(1000, 700));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        tmpl = dynamic_cast<CMyMultiDocTemplate*>(entry());
        ASSERT_NE(tmpl, nullptr);
        manager->AssociateTemplate(tmpl);
        tmpl->SetDocumentManager(manager);
    }
    void TearDown() override {
        // What a test changed is not to be saved.
        for (wxDocument* doc : manager->GetDocumentsVector())
            doc->Modify(false);
        manager->CloseDocuments(true);
        wxWeakRef<wxDocMDIParentFrame> gone(frame);
        frame->Destroy();
        suitetest::RunEventLoopUntil([&] { return !gone; });
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
        if (handle)
            dlclose(handle);
    }

    CFTM300View* OpenView() {
        wxDocument* doc = tmpl->OpenDocumentFile(wxString());
        if (!doc)
            return nullptr;
        return dynamic_cast<CFTM300View*>(doc->GetFirstView());
    }

    CMyDocManager* manager = nullptr;
    void* handle = nullptr;
    TemplateEntry entry = nullptr;
    CMyMultiDocTemplate* tmpl = nullptr;
    wxDocMDIParentFrame* frame = nullptr;
    svc::ScopedServiceOverride bandPlan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
};

// A channel of the current sheet in row row, written into the grid and the document.
inline StdMemory Channel(DWORD hz, const wxString& name = wxString()) {
    StdMemory record{};
    record.inUse = 1;
    record.rxFrequency = hz;
    record.SetName(name);
    return record;
}

inline void PutChannel(CFTM300View* view, int row, DWORD hz, const wxString& name = wxString()) {
    StdMemory record = Channel(hz, name);
    view->SetChannelData(&record, row);
}

// Raises one of the grid's events on the control as the control raises it; the event comes back with what
// the owner answered.
inline plat::SpreadEvent RaiseGridEvent(plat::CSpreadSheet* grid, wxEventType type,
                                        const std::function<void(plat::SpreadEvent&)>& fill) {
    plat::SpreadEvent event(type, grid->GetId());
    event.SetEventObject(grid);
    fill(event);
    grid->GetEventHandler()->ProcessEvent(event);
    return event;
}

// The user moves the active cell with the grid's own cursor (not a program move), which the control asks
// its owner about.
inline void UserMovesTo(plat::CSpreadSheet* grid, int col, int row) {
    grid->GetSheetGrid(grid->GetActiveSheet())->SetGridCursor(row - 1, col - 1);
}

// The active cell of the shown sheet.
inline std::pair<int, int> ActiveCell(plat::CSpreadSheet* grid) {
    grid->SetSheet(grid->GetActiveSheet());
    return {grid->GetActiveCol(), grid->GetActiveRow()};
}

} // namespace ftm300test
