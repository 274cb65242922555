// The document manager with two radio templates in a tabbed main frame: File New by file-type id and by the
// type chooser, opening files of each type (native, converted, failing, already open, forced type), untitled
// titles, the last file at start-up, the close gate of the child frame and its stored placement.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <wx/docmdi.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/stdpaths.h>
#include <wx/weakref.h>

#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/BaseDocument.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/SmallDialogs.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using suitetest::DialogAnswerer;

// When set, new documents fail to initialise.
bool g_failNewDocument = false;

// A radio document reduced to a file made of one text; "BAD" in a file makes it unreadable, and "OTHER RADIO"
// makes it another radio's file, which the document takes over.
class TestDoc : public CBaseDocument {
public:
    // Holds the whole of a loaded file. DoOpenDocument fills it and SaveObject streams it out
    // again, so a test can change it in memory, save, and compare the file's text with it.
    std::string content;
    // Grows once for each OnNewDocument that was not made to fail. The start-up test reads 1 here
    // to know that the document it got was initialised as a new one instead of being a half-loaded
    // file.
    int newDocuments = 0;

    // The failure flag is looked at before anything else, so a refused document has neither
    // counted itself nor reached the base class.
    bool OnNewDocument() override {
        if (g_failNewDocument)
            return false;
        ++newDocuments;
        content.clear();
        return CBaseDocument::OnNewDocument();
    }

protected:
    bool DoOpenDocument(const wxString& file) override {
        std::ifstream in(file.utf8_string());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The buffer iterators read past the stream object and leave its state alone, so a file
        // that was opened is still good() here. A file that could not be opened has the fail bit
        // without the end bit and is turned away.
        if (!in.good() && !in.eof())
            return false;
        // Checked before content is assigned, so a failed read leaves the document's earlier
        // content in place.
        if (text.find("BAD") != std::string::npos)
            return false;
        content = text;
        // Set both ways on each successful read, so a value from an earlier file cannot linger.
        // With false the opening test expects a document without a path, marked as modified.
        m_bFileForThisRadio = text.find("OTHER RADIO") == std::string::npos;
        return true;
    }
    std::ostream& SaveObject(std::ostream& out) override { return out << content; }
};

// Differs from BravoDoc in its registry section and its run-time class, which is what a template
// needs to create it. TestDoc declares no class information, so the implementing macro names
// CBaseDocument as the base.
class AlphaDoc : public TestDoc {
public:
    // The section becomes the middle part of the settings key under which the start-up test stores
    // LastFileV3. If the two texts differ, that test writes a value the document never looks up.
    AlphaDoc() { m_strRegistrySection = "Test\\Alpha Wavesmith"; }
    wxDECLARE_DYNAMIC_CLASS(AlphaDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(AlphaDoc, CBaseDocument);

class BravoDoc : public TestDoc {
public:
    BravoDoc() { m_strRegistrySection = "Test\\Bravo Wavesmith"; }
    wxDECLARE_DYNAMIC_CLASS(BravoDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(BravoDoc, CBaseDocument);

// A radio view reduced to a panel, the hooks its frame calls and the data-folder messages; "editing" stands
// for a grid cell in edit.
class TestView : public CViewEx, public plat::MessageTarget {
public:
    // Answered to UM_GET_DATA_DIR. The file dialog test sets it to see the folder come back as the
    // dialog's initial folder.
    wxString dataDir;
    wxString oldExtension;
    // Collects each folder sent by UM_SET_DATA_DIR in order, so a test sees a missing message as
    // well as one sent twice.
    std::vector<wxString> dataDirsSet;
    // While true, CanClose answers false and the frame has to stay open. TearDown puts it back to
    // false so that a test that stopped early can still be cleaned up.
    bool editing = false;
    int closings = 0;
    int initialUpdates = 0;
    std::vector<wxString> abouts;

    // The panel is a child of the frame, so the toolkit deletes it with the frame and the view
    // keeps a plain pointer without owning it.
    bool OnCreate(wxDocument*, long) override {
        m_panel = new wxPanel(GetFrame());
        return true;
    }
    bool CanClose() override { return !editing; }
    void OnClosing() override { ++closings; }
    void OnInitialUpdate() override { ++initialUpdates; }
    void OnAbout(const wxString& text) override { abouts.push_back(text); }
    // Answers the three data-folder messages. lParam is taken as the address of a UTF-16 buffer in
    // the sender's hands, and wParam goes with it to the reading and writing helpers; other
    // messages continue to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        switch (message) {
        case UM_GET_DATA_DIR:
            plat::WriteUtf16(buffer, wParam, dataDir);
            // The answer is the length of the folder text, so a view without a folder answers 0.
            // The old-extension message answers 1 even when the extension is empty.
            return static_cast<LRESULT>(dataDir.length());
        case UM_GET_OLD_FILE_EXTENSION:
            plat::WriteUtf16(buffer, wParam, oldExtension);
            return 1;
        case UM_SET_DATA_DIR:
            dataDirsSet.push_back(plat::ReadUtf16(buffer, wParam));
            return 1;
        }
        return MessageTarget::WindowProc(message, wParam, lParam);
    }

private:
    wxPanel* m_panel = nullptr;
    wxDECLARE_DYNAMIC_CLASS(TestView);
};
wxIMPLEMENT_DYNAMIC_CLASS(TestView, CViewEx);

// A view whose window cannot be made.
class FailingView : public TestView {
public:
    // Returns before any window is made, which lets a test see what the template does with the
    // document and frame it has already set up.
    bool OnCreate(wxDocument*, long) override { return false; }
    wxDECLARE_DYNAMIC_CLASS(FailingView);
};
wxIMPLEMENT_DYNAMIC_CLASS(FailingView, TestView);

// Counts the views of the process that have closed, also after they are gone.
int g_closedViews = 0;
class CountingView : public TestView {
public:
    // Does not call TestView::OnClosing, so the view's own closings count stays 0. The global is
    // needed because the view object is gone by the time a test wants to read the count.
    void OnClosing() override { ++g_closedViews; }
    wxDECLARE_DYNAMIC_CLASS(CountingView);
};
wxIMPLEMENT_DYNAMIC_CLASS(CountingView, TestView);

// Seven parts separated by line feeds, in the order in which the first test reads them. A line
// feed too many or too few would move each later part to the wrong index.
const char* const kAlphaString =
    "Alpha Wavesmith\nAlpha Untitled\nAlpha Radio Data File\nAlpha Files (*.ALPHA)\n.ALPHA\nALPHARadioData\n"
    "Alpha Radio Data";
// The extension part is what a file's name is matched with, and the type id part is what the /m:
// switch names. Tests use both in lower case as well and expect Bravo to be found.
const char* const kBravoString =
    "Bravo Wavesmith\nBravo Untitled\nBravo Radio Data File\nBravo Files (*.BRAVO)\n.BRAVO\nBRAVORadioData\n"
    "Bravo Radio Data";

// A file dialog that records what it was given and answers as the test says.
class FakeFileDialog : public CFileDialogEx {
public:
    using CFileDialogEx::CFileDialogEx;
    using CFileDialogEx::SetChosen;
    // Has to be set before DoModal runs, because calling an empty std::function throws.
    // TestManager sets it on each dialog it makes.
    std::function<int(FakeFileDialog&)> run;
    int DoModal() override { return run(*this); }
};

// Replaces just the making of the file dialog. What fills the dialog beforehand and what is done
// with its answer stays the manager's own code, which is what the tests are after.
class TestManager : public CMyDocManager {
public:
    std::function<int(FakeFileDialog&)> fileDialog;
    // Holds copies, so a record stays readable after its dialog has been destroyed.
    std::vector<CFileDialogEx::OpenFileName> shown;
    std::unique_ptr<CFileDialogEx> OnCreateFileDialog(bool open) override {
        auto made = std::make_unique<FakeFileDialog>(open, wxString(), wxString(),
                                                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        // The dialog's fields are copied before the answer runs, so shown has what the manager
        // asked for and not what the test chose. fileDialog is looked up when the dialog is shown,
        // so a test can replace it between two opens; with none set the dialog is cancelled.
        made->run = [this](FakeFileDialog& dlg) {
            shown.push_back(dlg.m_ofn);
            return fileDialog ? fileDialog(dlg) : IDCANCEL;
        };
        return made;
    }
};

// The manager and main frame are plain pointers because TearDown must destroy them in a fixed
// order. The resource modules are members and so outlive both, which the templates need because
// they keep the modules' addresses.
class DocManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The string has to be in the module before RegisterBoth makes the templates, which are
        // given the same number, 130.
        alphaResources.AddString(130, kAlphaString);
        bravoResources.AddString(130, kBravoString);
        const char* menu = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxMenuBar" name="130">
    <object class="wxMenu"><label>&amp;Radio</label>
      <object class="wxMenuItem" name="120"><label>Get Data</label></object>
    </object>
  </object>
</resource>)";
        // Alpha alone gets a menu. The menu test uses Bravo as the case of a module that has none.
        ASSERT_TRUE(alphaResources.AddXrc(menu));
        manager = new TestManager;
        frame =
            new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(800, 600));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        // Called on the class and not on a frame, because this state is shared by all child frames
        // of the process and would otherwise carry over from one test to the next.
        CChildFrame::ResetFirstShow();
    }

    void TearDown() override {
        // Closing a modified document asks whether to save it, and nobody would answer that
        // question here. The editing flags are cleared next for a similar reason: a view in edit
        // refuses to close.
        for (wxDocument* doc : manager->GetDocumentsVector())
            doc->Modify(false);
        for (wxDocument* doc : manager->GetDocumentsVector())
            for (wxView* view : doc->GetViewsVector())
                if (auto* v = dynamic_cast<TestView*>(view))
                    v->editing = false;
        manager->CloseDocuments(true);
        // The frame goes first: it passes its events to the manager until it is gone.
        wxWeakRef<wxDocMDIParentFrame> gone(frame);
        // Destroy only schedules the deletion of a top-level window. The event loop is therefore
        // run until the weak reference is empty, and the manager is deleted after that.
        frame->Destroy();
        suitetest::RunEventLoopUntil([&] { return !gone; });
        wxTheApp->SetTopWindow(nullptr);
        // The manager deletes the templates associated with it, which is why alpha and bravo are
        // not deleted here.
        delete manager;
        // The command line belongs to the process, so a /m: switch left behind would choose the
        // template in a later test.
        plat::SetCommandLine(wxString());
    }

    // Alpha is registered first, and several tests rest on that order: it is entry 0 of the
    // chooser and the template used for a file whose extension belongs to neither. The view class
    // can be replaced to test failing or counting views.
    void RegisterBoth(wxClassInfo* view = wxCLASSINFO(TestView)) {
        alpha = new CMyMultiDocTemplate(&alphaResources, 130, wxCLASSINFO(AlphaDoc), wxCLASSINFO(CChildFrame),
                                        view);
        bravo = new CMyMultiDocTemplate(&bravoResources, 130, wxCLASSINFO(BravoDoc), wxCLASSINFO(CChildFrame),
                                        view);
        manager->AssociateTemplate(alpha);
        alpha->SetDocumentManager(manager);
        manager->AssociateTemplate(bravo);
        bravo->SetDocumentManager(manager);
    }

    // A file in a fresh folder.
    static wxString MakeFile(const std::string& name, const std::string& text) {
        const std::string path = suitetest::MakeTempDir("files") + "/" + name;
        // The unnamed stream closes at the end of this statement, so the text is complete on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return wxString::FromUTF8(path);
    }

    // Gives null for a null document and for a view of another class, so a caller can tell a wrong
    // view from a missing one by checking the document first.
    static TestView* ViewOf(wxDocument* doc) {
        return doc ? dynamic_cast<TestView*>(doc->GetFirstView()) : nullptr;
    }
    // Needs a document that has a view with a frame. A null document is allowed for, a document
    // without views is not.
    static CChildFrame* FrameOf(wxDocument* doc) {
        return doc ? dynamic_cast<CChildFrame*>(doc->GetFirstView()->GetFrame()) : nullptr;
    }

    // Any index other than 0 means Bravo, so a caller that uses -1 for no template has to sort
    // that case out first.
    CMyMultiDocTemplate* Template(int i) const { return i == 0 ? alpha : bravo; }
    size_t DocumentCount() const { return manager->GetDocumentsVector().size(); }

    // Stays in force for the whole test and makes a fresh fake for each request, so documents do
    // not share one band plan object.
    svc::ScopedServiceOverride bandPlan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
    plat::ResourceModule alphaResources{"Alpha"};
    plat::ResourceModule bravoResources{"Bravo"};
    TestManager* manager = nullptr;
    wxDocMDIParentFrame* frame = nullptr;
    CMyMultiDocTemplate* alpha = nullptr;
    CMyMultiDocTemplate* bravo = nullptr;
};

TEST_F(DocManagerTest, TemplateTakesTheSevenPartsOfItsDocumentString) {
    RegisterBoth();
    EXPECT_EQ(manager->GetMyDocumentCount(), 2);
    const std::pair<CMyMultiDocTemplate::DocStringIndex, const char*> parts[] = {
        {CMyMultiDocTemplate::windowTitle, "Alpha Wavesmith"},
        {CMyMultiDocTemplate::docName, "Alpha Untitled"},
        {CMyMultiDocTemplate::fileNewName, "Alpha Radio Data File"},
        {CMyMultiDocTemplate::filterName, "Alpha Files (*.ALPHA)"},
        {CMyMultiDocTemplate::filterExt, ".ALPHA"},
        {CMyMultiDocTemplate::regFileTypeId, "ALPHARadioData"},
        {CMyMultiDocTemplate::regFileTypeName, "Alpha Radio Data"},
    };
    // Each part is fetched by its index and compared with the text registered in SetUp, so a
    // mix-up of two indexes shows as two wrong texts.
    for (const auto& [index, text] : parts) {
        wxString out;
        EXPECT_TRUE(alpha->GetDocString(out, index));
        EXPECT_EQ(out, text);
    }
    EXPECT_EQ(alpha->GetResources(), &alphaResources);
    EXPECT_EQ(alpha->GetResourceId(), 130u);
}

TEST_F(DocManagerTest, FileNewWithFileTypeIdPicksThatTemplateWithoutAsking) {
    RegisterBoth();
    DialogAnswerer noChooser([](wxDialog* dlg) {
        ADD_FAILURE() << "chooser shown: " << dlg->GetTitle();
        return wxID_CANCEL;
    });
    // The id is written in lower case and followed by another word. It must still match
    // BRAVORadioData, so letter case is ignored in the id and the id ends at the blank.
    plat::SetCommandLine("/m:bravoradiodata somefile");
    manager->OnFileNew();
    ASSERT_EQ(DocumentCount(), 1u);
    wxDocument* doc = manager->GetDocumentsVector().front();
    EXPECT_EQ(doc->GetDocumentTemplate(), bravo);
    EXPECT_NE(dynamic_cast<BravoDoc*>(doc), nullptr);
    // The title is the template's second string part with its running number: "Bravo Untitled" and
    // 1.
    EXPECT_EQ(doc->GetTitle(), "Bravo Untitled1");

    plat::SetCommandLine("/m:ALPHARadioData");
    manager->OnFileNew();
    ASSERT_EQ(DocumentCount(), 2u);
    // New documents are appended to the manager's list, so the last entry is the one just made.
    EXPECT_EQ(manager->GetDocumentsVector().back()->GetDocumentTemplate(), alpha);
    EXPECT_EQ(noChooser.calls, 0);
}

TEST_F(DocManagerTest, FileNewAsksForTheTypeWhenTheCommandLineNamesNone) {
    RegisterBoth();
    const struct {
        const char* commandLine;
        int pick;     // -1: cancel
        int expected; // template 0 or 1; -1 none
    } cases[] = {
        {"", 1, 1},
        {"/m:NoSuchRadioData", 0, 0},
        {"/M:BRAVORadioData", 0, 0}, // the switch is case-sensitive
        {"", -1, -1},
    };
    // Documents made by earlier rows stay open, so each row compares with the count taken just
    // before its own command.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        plat::SetCommandLine(c.commandLine);
        std::vector<wxString> offered;
        DialogAnswerer chooser([&](wxDialog* dlg) {
            auto* list = dynamic_cast<wxListBox*>(plat::GetDlgItem(dlg, 100));
            if (!list)
                return wxID_ABORT;
            offered = suitetest::Entries(list);
            if (c.pick >= 0)
                suitetest::Choose(list, c.pick);
            // The chooser has to end through its own button handling. The modal check after it
            // tells a button that works from a dialog that was closed by the answer returned
            // below.
            suitetest::ClickButton(dlg, c.pick < 0 ? wxID_CANCEL : wxID_OK);
            EXPECT_FALSE(dlg->IsModal()) << "the chooser is still open";
            return wxID_ABORT;
        });
        const size_t before = DocumentCount();
        manager->OnFileNew();
        EXPECT_EQ(chooser.calls, 1);
        // The entries are the templates' fileNewName parts in the order of registration, which is
        // why a picked position can be compared with a template index.
        EXPECT_EQ(offered, (std::vector<wxString>{"Alpha Radio Data File", "Bravo Radio Data File"}));
        if (c.expected >= 0) {
            ASSERT_EQ(DocumentCount(), before + 1);
            EXPECT_EQ(manager->GetDocumentsVector().back()->GetDocumentTemplate(), Template(c.expected));
        } else {
            EXPECT_EQ(DocumentCount(), before);
        }
    }
}

TEST_F(DocManagerTest, OneTemplateNeverShowsTheChooserAndNoneReportsTheFailure) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // With no template registered there is nothing to choose from, so the command ends in one
    // message box and no chooser.
    manager->OnFileNew();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Failed to create empty document.");
    EXPECT_EQ(manager->CreateNewDocument(1), 0);

    alpha = new CMyMultiDocTemplate(&alphaResources, 130, wxCLASSINFO(AlphaDoc), wxCLASSINFO(CChildFrame),
                                    wxCLASSINFO(TestView));
    manager->AssociateTemplate(alpha);
    alpha->SetDocumentManager(manager);
    DialogAnswerer noChooser([](wxDialog*) { return wxID_CANCEL; });
    // With a single template the command makes the document at once, and the answerer must not
    // have been called.
    manager->OnFileNew();
    EXPECT_EQ(noChooser.calls, 0);
    EXPECT_EQ(DocumentCount(), 1u);
    // Counted from 1; 0 counts as 1; past the last template nothing.
    EXPECT_EQ(manager->CreateNewDocument(0), 1);
    EXPECT_EQ(manager->CreateNewDocument(2), 0);
    // One document came from the command and one from the call with 0. The call with 2 added
    // nothing.
    EXPECT_EQ(DocumentCount(), 2u);
}

TEST_F(DocManagerTest, UntitledDocumentsCountPerTemplate) {
    RegisterBoth();
    const wxString converted = MakeFile("old.icf", "clone");
    std::vector<wxString> titles;
    titles.push_back(alpha->OpenDocumentFile(wxString())->GetTitle());
    titles.push_back(alpha->OpenDocumentFile(wxString())->GetTitle());
    titles.push_back(bravo->OpenDocumentFile(wxString())->GetTitle());
    // A converted file has no name of its own yet and takes the next number. Alpha has used 1 and
    // 2, so this one becomes 3 and the next new document 4, while Bravo's single document stays at
    // 1.
    wxDocument* conv = alpha->OpenDocumentFile(converted);
    ASSERT_NE(conv, nullptr);
    EXPECT_TRUE(conv->GetTitle().StartsWith("Alpha Untitled3")) << conv->GetTitle();
    EXPECT_TRUE(conv->IsModified());
    titles.push_back(alpha->OpenDocumentFile(wxString())->GetTitle());
    EXPECT_EQ(titles, (std::vector<wxString>{"Alpha Untitled1", "Alpha Untitled2", "Bravo Untitled1",
                                             "Alpha Untitled4"}));
    EXPECT_EQ(alpha->GetUntitledCount(), 4);
    EXPECT_EQ(bravo->GetUntitledCount(), 1);
    // The frame shows the document's title.
    EXPECT_TRUE(FrameOf(manager->GetDocumentsVector().front())->GetTitle().StartsWith("Alpha Untitled1"));
}

TEST_F(DocManagerTest, OpeningFilesOfEachType) {
    RegisterBoth();
    const wxString alphaFile = MakeFile("home.ALPHA", "alpha data");
    const wxString bravoFile = MakeFile("club.bravo", "bravo data");
    const wxString clone = MakeFile("image.icf", "clone data");
    // The last extension decides. This name ends in .rdf, so it is handled as a file to convert
    // even though .ALPHA stands in the middle.
    const wxString rdf = MakeFile("older.ALPHA.rdf", "rdf data");
    const wxString other = MakeFile("taken.ALPHA", "OTHER RADIO data");

    const struct {
        wxString path;
        int tmpl;
        bool keepsPath;
    } cases[] = {
        {alphaFile, 0, true},
        {"\"" + bravoFile + "\"", 1, true}, // quoted as the shell passes it; any case
        {clone, 0, false},                  // no native template: the first one
        {rdf, 0, false},
        // Another radio's file, taken over: a save must not write over it.
        {other, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.utf8_string());
        wxDocument* doc = manager->OpenDocumentFile(c.path);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetDocumentTemplate(), Template(c.tmpl));
        EXPECT_FALSE(static_cast<TestDoc*>(doc)->content.empty());
        // Exactly one initial update must reach the view, after the document has been loaded.
        EXPECT_EQ(ViewOf(doc)->initialUpdates, 1);
        if (c.keepsPath) {
            // AfterFirst gives an empty text when the path has no quote, so a plain path is
            // expected back unchanged. For the quoted row it is not empty, and the path without
            // its quotes is expected.
            EXPECT_EQ(doc->GetFilename(), c.path.AfterFirst('"').empty() ? c.path : bravoFile);
            EXPECT_FALSE(doc->IsModified());
        } else {
            EXPECT_TRUE(doc->GetFilename().empty());
            EXPECT_TRUE(doc->GetTitle().StartsWith("Alpha Untitled"));
            EXPECT_TRUE(doc->IsModified());
        }
    }
    // Five files were opened, but only the two that kept their path are remembered. The three
    // others became untitled documents with no file to list.
    EXPECT_EQ(manager->GetHistoryFilesCount(), 2u);

    // A file already open is activated, not opened twice.
    const size_t count = DocumentCount();
    // The comparison of names has to come before a document is created, otherwise the count would
    // grow by one.
    wxDocument* again = manager->OpenDocumentFile(alphaFile);
    EXPECT_EQ(DocumentCount(), count);
    EXPECT_EQ(again->GetFilename(), alphaFile);
}

TEST_F(DocManagerTest, SaveCommandsFromTheMenuWriteTheActiveDocument) {
    RegisterBoth();
    const wxString file = MakeFile("home.ALPHA", "alpha data");
    auto* doc = static_cast<TestDoc*>(manager->OpenDocumentFile(file));
    ASSERT_NE(doc, nullptr);
    // The text is changed in memory and the document marked by hand, since no grid is there to do
    // it. The save must then put this text in place of the file's old one.
    doc->content = "changed";
    doc->Modify(true);

    wxUpdateUIEvent update(plat::CommandToId(ID_FILE_SAVE));
    // The event is given to the main frame and not to the manager, so the route from the frame's
    // menu to the active document is tested as well.
    ASSERT_TRUE(frame->ProcessWindowEvent(update));
    EXPECT_TRUE(update.GetEnabled());
    wxCommandEvent save(wxEVT_MENU, plat::CommandToId(ID_FILE_SAVE));
    ASSERT_TRUE(frame->ProcessWindowEvent(save));
    std::ifstream in(file.utf8_string());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "changed");
    EXPECT_FALSE(doc->IsModified());

    // Save As has to be available although the document has just been saved and holds no changes.
    wxUpdateUIEvent updateAs(plat::CommandToId(ID_FILE_SAVE_AS));
    ASSERT_TRUE(frame->ProcessWindowEvent(updateAs));
    EXPECT_TRUE(updateAs.GetEnabled());
}

// A window in the place of a file that cannot be opened, empty or not, would be taken for it. A program that
// is starting still gets a document to show.
TEST_F(DocManagerTest, AFileThatCannotBeOpenedOpensNothingButAtStartUpLeavesAnEmptyDocument) {
    RegisterBoth();
    // The extension matches Alpha, so a document and a frame are made before the reading fails.
    // That is the case in which something could be left over.
    const wxString bad = MakeFile("broken.ALPHA", "BAD");
    EXPECT_EQ(manager->OpenDocumentFile(bad), nullptr);
    EXPECT_EQ(DocumentCount(), 0u);
    // The window made for it goes once the toolkit has deleted it.
    EXPECT_TRUE(
        suitetest::RunEventLoopUntil([&] { return frame->GetClientWindow()->GetChildren().empty(); }));
    // A path enters the history after a successful open, so the failed one must not be offered to
    // the user again.
    EXPECT_EQ(manager->GetHistoryFilesCount(), 0u);

    // The flag belongs to the class, so it is taken back directly after the call. Left on, it
    // would change how later tests open files.
    CMyDocManager::SetProgramStarting(true);
    wxDocument* doc = manager->OpenDocumentFile(bad);
    CMyDocManager::SetProgramStarting(false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(DocumentCount(), 1u);
    // The number is still 1, so the two failed attempts did not use up any untitled titles.
    EXPECT_EQ(doc->GetTitle(), "Alpha Untitled1");
    EXPECT_TRUE(doc->GetFilename().empty());
    EXPECT_EQ(static_cast<TestDoc*>(doc)->newDocuments, 1);
    EXPECT_EQ(manager->GetHistoryFilesCount(), 0u);
}

TEST_F(DocManagerTest, ForcedTypeHoldsForOneOpenOnly) {
    RegisterBoth();
    const wxString first = MakeFile("a.ALPHA", "one");
    const wxString second = MakeFile("b.ALPHA", "two");
    const wxString bad = MakeFile("c.ALPHA", "BAD");

    // Both globals are set before the open and used up by it. The extension alone would lead to
    // Alpha, so getting Bravo shows that the forced id comes first.
    g_bForceFileType = true;
    g_strForcedFileTypeId = "BRAVORadioData";
    wxDocument* forced = manager->OpenDocumentFile(first);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->GetDocumentTemplate(), bravo);
    EXPECT_FALSE(g_bForceFileType);
    EXPECT_TRUE(g_strForcedFileTypeId.empty());
    // With the globals cleared, the extension decides again and the second file goes to Alpha.
    EXPECT_EQ(manager->OpenDocumentFile(second)->GetDocumentTemplate(), alpha);

    // Cleared also when the open fails or is refused.
    g_bForceFileType = true;
    g_strForcedFileTypeId = "BRAVORadioData";
    manager->OpenDocumentFile(bad);
    EXPECT_FALSE(g_bForceFileType);
    g_bForceFileType = true;
    // Two quotes with nothing between them leave an empty path. The open is refused early, and the
    // flag still has to be cleared on that way out.
    EXPECT_EQ(manager->OpenDocumentFile("\"\""), nullptr);
    EXPECT_FALSE(g_bForceFileType);
}

TEST_F(DocManagerTest, AtStartUpANewDocumentOpensTheLastFile) {
    RegisterBoth();
    const wxString last = MakeFile("last.ALPHA", "last data");
    const wxString bad = MakeFile("bad.ALPHA", "BAD");
    const wxString key = "Software\\Vantrel V5\\Test\\Alpha Wavesmith\\Settings";
    plat::Registry& registry = plat::Registry::User();

    // Only while the program starts.
    ASSERT_TRUE(registry.WriteString(key, "LastFileV3", last));
    // The value is already stored, but the program is not starting, so an empty untitled document
    // is made and the stored file is ignored.
    EXPECT_TRUE(alpha->OpenDocumentFile(wxString())->GetFilename().empty());

    CMyDocManager::SetProgramStarting(true);
    // Same call with the flag set: the new document is turned into the last file, with its path
    // and its content.
    wxDocument* doc = alpha->OpenDocumentFile(wxString());
    EXPECT_EQ(doc->GetFilename(), last);
    EXPECT_EQ(static_cast<TestDoc*>(doc)->content, "last data");

    // A file that no longer exists is not tried; one that fails is forgotten.
    ASSERT_TRUE(registry.WriteString(key, "LastFileV3", last + ".gone"));
    EXPECT_TRUE(alpha->OpenDocumentFile(wxString())->GetFilename().empty());
    // A missing file may be on a drive that comes back, for example, so its entry is kept. The
    // entry of a file that was tried and could not be read is removed, as the check below shows.
    EXPECT_TRUE(registry.ReadString(key, "LastFileV3").has_value());
    ASSERT_TRUE(registry.WriteString(key, "LastFileV3", bad));
    doc = alpha->OpenDocumentFile(wxString());
    EXPECT_TRUE(doc->GetFilename().empty());
    EXPECT_FALSE(registry.ReadString(key, "LastFileV3").has_value());
    CMyDocManager::SetProgramStarting(false);
}

TEST_F(DocManagerTest, NewOfTheSameTypeFollowsTheActiveView) {
    RegisterBoth();
    DialogAnswerer chooser([](wxDialog*) { return wxID_CANCEL; });
    wxDocument* doc = bravo->OpenDocumentFile(wxString());
    // The command takes its type from the current view. Without this step the manager would have
    // no view of Bravo to follow and would have two templates to choose between.
    manager->ActivateView(doc->GetFirstView());
    manager->OnFileNewSameType();
    EXPECT_EQ(chooser.calls, 0);
    ASSERT_EQ(DocumentCount(), 2u);
    EXPECT_EQ(manager->GetDocumentsVector().back()->GetDocumentTemplate(), bravo);
}

TEST_F(DocManagerTest, ChildFrameStaysOpenWhileItsGridIsEditing) {
    RegisterBoth();
    wxDocument* doc = alpha->OpenDocumentFile(wxString());
    TestView* view = ViewOf(doc);
    CChildFrame* child = FrameOf(doc);
    ASSERT_NE(child, nullptr);
    manager->ActivateView(view);

    view->editing = true;
    // Closing is tried on both routes, directly on the frame and through the File menu command,
    // and the view must be able to stop either.
    EXPECT_FALSE(child->Close());
    wxCommandEvent close(wxEVT_MENU, plat::CommandToId(ID_FILE_CLOSE));
    frame->GetEventHandler()->ProcessEvent(close);
    // The condition is never true, so the loop runs to its limit and gives a deferred close the
    // time to happen before the count is checked.
    suitetest::RunEventLoopUntil([] { return false; }, 50);
    ASSERT_EQ(DocumentCount(), 1u);
    // A refused close must not have told the view that it is closing.
    EXPECT_EQ(view->closings, 0);

    // The About command reaches the view.
    child->OnAbout(wxString());
    EXPECT_EQ(view->abouts, std::vector<wxString>{wxString()});

    view->editing = false;
    frame->GetEventHandler()->ProcessEvent(close);
    // The menu command closes the window through pending events, so the document disappears some
    // time after the call returns.
    EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return DocumentCount() == 0; }));

    // The window's placement is kept for the next run.
    const auto stored = plat::Registry::User().ReadBinary(kChildWindowKey, kChildWindowValue);
    ASSERT_TRUE(stored.has_value());
    const auto placement = CChildFrame::DecodePlacement(*stored);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->length, 44u);
}

TEST_F(DocManagerTest, ClosingTheDocumentTellsTheViewOnce) {
    RegisterBoth(wxCLASSINFO(CountingView));
    g_closedViews = 0;
    wxDocument* first = alpha->OpenDocumentFile(wxString());
    bravo->OpenDocumentFile(wxString());
    // The window route has to notify the view once. The count would become 2 if both the frame and
    // the view's own closing told it.
    ASSERT_TRUE(FrameOf(first)->Close());
    EXPECT_EQ(g_closedViews, 1);
    // The program's exit closes documents rather than windows.
    manager->CloseDocuments(true);
    EXPECT_EQ(g_closedViews, 2);
}

TEST_F(DocManagerTest, FileDialogOffersTheRadiosFilesAndRemembersTheFolder) {
    RegisterBoth();
    const wxString picked = MakeFile("club.BRAVO", "bravo data");
    const wxString folder = wxFileName(picked).GetPath();

    // No document open: the folder is the one stored for the radio's maker and title; a title that names no
    // maker ("Br...") gives the documents folder.
    wxString ignored;
    // This key has the maker's folder between the program's part and the title, unlike the section
    // the test document uses. It shows that the maker was worked out from the title.
    const wxString key = "Software\\Vantrel V5\\Anytone\\Alpha Wavesmith\\Settings";
    ASSERT_TRUE(plat::Registry::User().WriteString(key, "DataDir", "/srv/radios"));
    manager->DoPromptFileName(ignored, IDS_OPENFILE, OFN_FILEMUSTEXIST, true, alpha);
    EXPECT_EQ(manager->shown.back().initialDir, "/srv/radios");
    manager->DoPromptFileName(ignored, IDS_OPENFILE, OFN_FILEMUSTEXIST, true, bravo);
    EXPECT_EQ(manager->shown.back().initialDir, wxStandardPaths::Get().GetDocumentsDir());
    // The stored folder is taken away so that the next open has to fall back on the default one.
    ASSERT_TRUE(plat::Registry::User().DeleteValue(key, "DataDir"));

    // The type is asked first; without a stored folder the maker's folder in the documents folder.
    DialogAnswerer chooser([](wxDialog* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Open");
        suitetest::Choose(plat::GetDlgItem(dlg, 100), 0);
        suitetest::ClickButton(dlg, wxID_OK);
        return wxID_ABORT;
    });
    manager->fileDialog = [&](FakeFileDialog& dlg) {
        // The filter index counts from 1, so 2 is the "All Files" entry while the type picked in
        // the chooser is Alpha.
        dlg.SetChosen({picked}, 2); // through "All Files"
        return IDOK;
    };
    manager->OnFileOpenSameType();
    // Two dialogs came from the direct calls above and the third from this command.
    ASSERT_EQ(manager->shown.size(), 3u);
    // A reference into shown, which the next dialog may move in memory. The checks on it therefore
    // stand before the next open.
    const auto& first = manager->shown.back();
    EXPECT_EQ(first.title, "Open");
    EXPECT_EQ(first.filter, "Alpha Files (*.ALPHA)|*.ALPHA|All Files (*.*)|*.*||");
    EXPECT_EQ(first.defExt, "ALPHA");
    // No folder is stored now, so it is composed of the documents folder, the maker and the
    // radio's title.
    EXPECT_EQ(first.initialDir, wxStandardPaths::Get().GetDocumentsDir() + "/Anytone/Alpha Wavesmith");
    EXPECT_TRUE(first.flags & OFN_FILEMUSTEXIST);
    // The file went to the type whose filter list the user used, though its extension is another's.
    ASSERT_EQ(DocumentCount(), 1u);
    wxDocument* doc = manager->GetDocumentsVector().front();
    // The file ends in .BRAVO, so its extension alone would have led to Bravo. The type was forced
    // for this one open, and the flag must be clear again afterwards.
    EXPECT_EQ(doc->GetDocumentTemplate(), alpha);
    EXPECT_FALSE(g_bForceFileType);

    // With a document of the type open, its view gives the folder and the old file type, and learns the
    // folder of the file chosen through the first filter.
    TestView* view = ViewOf(doc);
    view->dataDir = folder;
    view->oldExtension = "OLD";
    // With this view current the type is known, so the second open must not bring up the chooser.
    // The total of one chooser call at the end of the test confirms it.
    manager->ActivateView(view);
    const wxString next = MakeFile("next.ALPHA", "next");
    manager->fileDialog = [&](FakeFileDialog& dlg) {
        dlg.SetChosen({next}, 1);
        return IDOK;
    };
    manager->OnFileOpenSameType();
    const auto& second = manager->shown.back();
    EXPECT_EQ(second.initialDir, folder);
    // The old extension adds an entry between the type's own files and all files, so "All Files"
    // is now the third and no longer the second.
    EXPECT_EQ(second.filter,
              "Alpha Files (*.ALPHA)|*.ALPHA|Old Radio Files (*.OLD)|*.OLD|All Files (*.*)|*.*||");
    EXPECT_EQ(view->dataDirsSet, std::vector<wxString>{wxFileName(next).GetPath()});
    EXPECT_EQ(DocumentCount(), 2u);

    // Saving an untitled document starts with an empty name and only the type's own files.
    wxString name = "Alpha Untitled1";
    manager->fileDialog = [](FakeFileDialog&) { return IDCANCEL; };
    // A cancelled dialog makes the call return false. The untitled name is dropped before the
    // dialog is shown, so the user does not start with a title that was never a file name.
    EXPECT_FALSE(manager->DoPromptFileName(name, IDS_OPENFILE, OFN_OVERWRITEPROMPT, false, alpha));
    EXPECT_TRUE(manager->shown.back().fileName.empty());
    EXPECT_EQ(manager->shown.back().filter, "Alpha Files (*.ALPHA)|*.ALPHA||");
    EXPECT_EQ(chooser.calls, 1);
}

TEST_F(DocManagerTest, FrameCarriesTheModulesMenuAndSwitchesViews) {
    RegisterBoth();
    wxDocument* doc = alpha->OpenDocumentFile(wxString());
    CChildFrame* child = FrameOf(doc);
    ASSERT_NE(child->GetMenuBar(), nullptr);
    // The menu item's name in the resource is the number 120, and it must be usable as the command
    // id.
    EXPECT_NE(child->GetMenuBar()->FindItem(120), nullptr);
    EXPECT_EQ(FrameOf(bravo->OpenDocumentFile(wxString()))->GetMenuBar(), nullptr); // Bravo has no menu

    wxView* before = child->GetView();
    // The current view is already derived from the class asked for, so the switch succeeds without
    // making a new view.
    EXPECT_TRUE(child->SwitchViews(wxCLASSINFO(CViewEx))); // already one
    EXPECT_EQ(child->GetView(), before);
    // TestView is a base of CountingView and not the other way round, so this request does need a
    // new view.
    EXPECT_TRUE(child->SwitchViews(wxCLASSINFO(CountingView)));
    ASSERT_NE(dynamic_cast<CountingView*>(child->GetView()), nullptr);
    EXPECT_NE(child->GetView(), before);
    // The old view was the document's only one. It has to go without taking the document with it,
    // and the new view must be attached to the same document and frame.
    EXPECT_EQ(doc->GetViewsVector().size(), 1u);
    EXPECT_EQ(doc->GetFirstView(), child->GetView());
    EXPECT_EQ(child->GetView()->GetDocument(), doc);
    EXPECT_FALSE(child->SwitchViews(wxCLASSINFO(wxDocument))); // not a view
    EXPECT_EQ(DocumentCount(), 2u);
}

TEST_F(DocManagerTest, ADocumentThatCannotBeMadeLeavesNothingBehind) {
    RegisterBoth(wxCLASSINFO(FailingView));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The view fails here after the document exists, so the template has to report the failure and
    // remove the document as well.
    EXPECT_EQ(alpha->OpenDocumentFile(wxString()), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Failed to create empty document.");
    EXPECT_EQ(DocumentCount(), 0u);

    // A document whose initialisation fails takes its window with it.
    CMyMultiDocTemplate* good = new CMyMultiDocTemplate(&alphaResources, 130, wxCLASSINFO(AlphaDoc),
                                                        wxCLASSINFO(CChildFrame), wxCLASSINFO(TestView));
    // The flag is global and read by each test document, so it is set for this one call and
    // cleared at once.
    g_failNewDocument = true;
    EXPECT_EQ(good->OpenDocumentFile(wxString()), nullptr);
    g_failNewDocument = false;
    EXPECT_EQ(DocumentCount(), 0u);
    // The untitled number must not grow for a document that never came to be. The next one is
    // therefore still "Alpha Untitled1".
    EXPECT_EQ(good->GetUntitledCount(), 0);
    EXPECT_EQ(good->OpenDocumentFile(wxString())->GetTitle(), "Alpha Untitled1");
}

TEST(ChildFramePlacement, RecordIsFortyFourLittleEndianBytes) {
    CChildFrame::Placement p;
    p.showCmd = 3;
    p.normalPosition = {10, 20, 810, -1};
    const auto bytes = CChildFrame::EncodePlacement(p);
    // Each field takes four bytes with the lowest first. The record's length is at offset 0, the
    // show command at 8 and the rectangle at 28, so its left edge 10 is at 28 and its bottom edge
    // at 40.
    EXPECT_EQ(bytes[0], 44);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[28], 10);
    // The bottom edge is -1, which fills all four of its bytes with 0xFF. The first and the last
    // of them are checked, so a field cut short would be noticed.
    EXPECT_EQ(bytes[40], 0xFF);
    EXPECT_EQ(bytes[43], 0xFF);
    const auto back = CChildFrame::DecodePlacement(std::vector<BYTE>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->normalPosition, p.normalPosition);
    // Records four bytes too short and four bytes too long are both refused, so a stored value of
    // another size gives no placement at all.
    EXPECT_FALSE(CChildFrame::DecodePlacement(std::vector<BYTE>(40, 0)).has_value());
    EXPECT_FALSE(CChildFrame::DecodePlacement(std::vector<BYTE>(48, 0)).has_value());
}

} // namespace
