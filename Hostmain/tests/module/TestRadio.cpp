// A radio module for the host's tests: a document of one text and a view that shows it, behind the one
// export a module has. What happens to it is written to the file $HOST_TEST_LOG, one line each, so that
// tests in other processes can follow the order of events.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Platform/CommandIds.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Sheetbase/BaseDocument.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/DocManager.h"

namespace {

void Log(const char* line) {
    // With the variable unset or empty this does nothing. Otherwise the file is opened for
    // appending and closed again within the statement, so each line is on disk before the caller
    // goes on and earlier lines stay.
    if (const char* file = std::getenv("HOST_TEST_LOG"); file && *file)
        std::ofstream(file, std::ios::app) << line << '\n';
}

// The one static object ties these two lines to the library's own life: its constructor runs as
// the library loads, before the export can be called, and its destructor as it unloads or the
// process exits.
struct ModuleLife {
    ModuleLife() { Log("module loaded"); }
    ~ModuleLife() { Log("module unloaded"); }
} g_life;

plat::ResourceModule& Resources() {
    static plat::ResourceModule module("TestRadio");
    // A static initialiser runs once, so the string is added on the first call only, however often
    // the module is asked for. It must follow the module it fills.
    static const bool filled = [] {
        module.AddString(
            130, "TestRadio Wavesmith\nTestRadio Untitled\nTestRadio Radio Data File\n"
                 "TestRadio Files (*.TESTRADIO)\n.TESTRADIO\nTestRadioRadioData\nTestRadio Radio Data");
        return true;
    }();
    (void)filled;
    return module;
}

class TestRadioDoc : public CBaseDocument {
public:
    wxString text;
    ~TestRadioDoc() override { Log("document deleted"); }

protected:
    bool DoOpenDocument(const wxString& file) override {
        std::ifstream in(file.utf8_string());
        // A file that cannot be opened leaves the old text in place and logs nothing.
        if (!in)
            return false;
        text = wxString::FromUTF8(std::string(std::istreambuf_iterator<char>(in), {}));
        Log("document opened");
        return true;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(TestRadioDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(TestRadioDoc, CBaseDocument);

class TestRadioView : public CViewEx, public plat::MessageTarget {
public:
    bool OnCreate(wxDocument*, long) override {
        // The frame is the parent and destroys the control; the view only keeps a pointer to it.
        m_text = new wxTextCtrl(GetFrame(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
        return true;
    }
    void OnUpdate(wxView*, wxObject*) override {
        auto* doc = dynamic_cast<TestRadioDoc*>(GetDocument());
        // An update may come before OnCreate has made the control.
        if (m_text && doc)
            m_text->SetValue(doc->GetTitle() + "\n\n" + doc->text);
    }
    void OnAbout(const wxString&) override { Log("module about"); }

private:
    // The temporary UTF-8 buffer lives until the call ends, long enough for Log to write it.
    void OnGetData(wxCommandEvent&) { Log(("get data " + GetDocument()->GetTitle()).utf8_str()); }
    void OnPrintDirect(wxCommandEvent&) { Log("print"); }

    wxTextCtrl* m_text = nullptr;
    wxDECLARE_DYNAMIC_CLASS(TestRadioView);
    wxDECLARE_EVENT_TABLE();
};
wxIMPLEMENT_DYNAMIC_CLASS(TestRadioView, CViewEx);
// Commands not listed here go on to the CViewEx table.
wxBEGIN_EVENT_TABLE(TestRadioView, CViewEx) EVT_MENU(plat::CommandToId(32771), TestRadioView::OnGetData)
    EVT_MENU(plat::CommandToId(57608), TestRadioView::OnPrintDirect) wxEND_EVENT_TABLE()

        class TestRadioTemplate : public CMyMultiDocTemplate {
public:
    using CMyMultiDocTemplate::CMyMultiDocTemplate;
    ~TestRadioTemplate() override { Log("template deleted"); }
};

} // namespace

extern "C" CMyMultiDocTemplate* DLLDocTemplateEx() {
    Log("template made");
    // The host shows its start-up picture while it loads the modules.
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxDialog*>(w) && w->IsShown() && w->GetSize() == wxSize(425, 266))
            Log("splash shown");
    // The id 130 must match the string added in Resources(). The template creates its document,
    // frame and view from the class infos, which is why both classes here are declared dynamic.
    return new TestRadioTemplate(&Resources(), 130, wxCLASSINFO(TestRadioDoc), wxCLASSINFO(CChildFrame),
                                 wxCLASSINFO(TestRadioView));
}
