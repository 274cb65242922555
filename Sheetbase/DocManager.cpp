/*
 * Creates, opens and discards the documents of a program with one template per document type. New
 * and Open first settle on a template, from the command line, the current view, a chooser dialog
 * or the file itself; CMyMultiDocTemplate::OpenDocumentFile then builds document, view and window
 * and fills them from a file or as untitled. Global flags carry state between these steps: one
 * says the program is starting, the others hold a file type that DoPromptFileName sets and the
 * manager's OpenDocumentFile uses up, so a prompt for opening has to be followed directly by its
 * open.
 */
#include "Sheetbase/DocManager.h"

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"
#include "Sheetbase/BaseDocument.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/DialogResources.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/SmallDialogs.h"

// While this is set, CMyMultiDocTemplate::OpenDocumentFile replaces an empty path by the
// document's last file, and gives an untitled document when a file fails to open.
bool g_bProgramStarting = false;
bool g_bForceFileType = false;
wxString g_strForcedFileTypeId;

wxIMPLEMENT_DYNAMIC_CLASS(CMyDocManager, wxDocManager);
wxIMPLEMENT_CLASS(CMyMultiDocTemplate, wxDocTemplate);

namespace {

constexpr UINT kNewTypeDialog = 245;
constexpr int kNewTypeList = 100;
constexpr int kNewTypeLabel = 1059;
constexpr size_t kTextBuffer = 256; // 255 characters and the terminator

// The radio maker a template's window title starts with; empty for none.
wxString MakerFromTitle(const wxString& title) {
    // Positions past the end read as 0, so empty and short titles need no length checks below;
    // letters are compared in upper case.
    const auto at = [&](size_t i) { return i < title.length() ? wxToupper(title[i]) : wxUniChar(0); };
    const wxUniChar c0 = at(0), c1 = at(1), c2 = at(2);
    if (c0 == 'F' || c0 == 'V')
        return "Yaesu";
    // TH and TM titles are split by their third character. A T followed by a letter that no T test
    // names goes on down: "TG" ends up in the last test.
    if (c0 == 'T' && (c1 == 'H' || c1 == 'M'))
        return c2 == 'U' || c2 == '9' ? "TYT" : "Kenwood";
    if (c0 == 'T' && c1 == 'D')
        return "TDXOne";
    if (c0 == 'T' && c1 == 'R')
        return "Tera";
    if (c0 == 'J')
        return "JetStream";
    if (c0 == 'I')
        return "Icom";
    if (c0 == 'K')
        return "Wouxun";
    if (c0 == 'D')
        return c1 == 'B' ? "Powerwerx" : "Alinco";
    if (c0 == 'A')
        return "Anytone";
    if (c0 == 'P')
        return c1 == 'U' ? "Puxing" : "Remtronics";
    // This test looks at the second letter alone, so it has to stay last. A title starting with
    // "KG" would pass it too, but has already returned at the K test.
    if (c0 != 0 && (c1 == 'U' || c1 == 'B' || c1 == 'G'))
        return "BaoFeng";
    return wxString();
}

// A text question to a view that answers window messages; empty when it is none or answers nothing.
wxString AskViewText(wxView* view, UINT message) {
    auto* target = dynamic_cast<plat::MessageTarget*>(view);
    if (!target)
        return wxString();
    // The buffer starts zeroed and the view is told one unit less than its size, 255 of 256, so a
    // view that keeps to that limit leaves a terminator in place.
    std::array<char16_t, kTextBuffer> buffer{};
    SendMessage(target->GetSafeHwnd(), message, buffer.size() - 1, reinterpret_cast<LPARAM>(buffer.data()));
    return plat::ReadUtf16(buffer.data(), buffer.size());
}

void TellViewText(wxView* view, UINT message, const wxString& text) {
    auto* target = dynamic_cast<plat::MessageTarget*>(view);
    if (!target)
        return;
    // A character may need two UTF-16 units, and the terminator needs one more: three characters
    // get a buffer of 7. The message carries this buffer size, not the length of the text.
    std::vector<char16_t> buffer(text.length() * 2 + 1);
    plat::WriteUtf16(buffer.data(), buffer.size(), text);
    SendMessage(target->GetSafeHwnd(), message, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
}

// The first open document of a template.
wxDocument* FirstDocumentOf(wxDocManager* manager, wxDocTemplate* tmpl) {
    for (wxObject* obj : manager->GetDocuments()) {
        auto* doc = static_cast<wxDocument*>(obj);
        if (doc->GetDocumentTemplate() == tmpl)
            return doc;
    }
    return nullptr;
}

// Only compares the pointer with the manager's list and does not look into the document, so it can
// be asked about one that may already be deleted.
bool StillOpen(wxDocManager* manager, wxDocument* doc) {
    return manager->GetDocuments().Member(doc);
}

// The radio document's last saved file while it still exists; empty for any other document.
wxString LastFileOf(wxDocument* doc) {
    auto* radio = dynamic_cast<CBaseDocument*>(doc);
    if (!radio)
        return wxString();
    const wxString file = radio->GetLastFile();
    return !file.empty() && wxFileName::FileExists(file) ? file : wxString();
}

// A last file that failed to open is not tried again at the next start.
void ForgetLastFile(wxDocument* doc) {
    auto* radio = dynamic_cast<CBaseDocument*>(doc);
    // Without a section name there is no settings key of this document to change.
    if (!radio || radio->GetRegistrySection().empty())
        return;
    const wxString key =
        wxString::Format("Software\\%s\\%s\\Settings", "Vantrel V5", radio->GetRegistrySection());
    plat::Registry& registry = plat::Registry::User();
    registry.CreateKey(key);
    registry.DeleteValue(key, "LastFileV3");
}

// The position of an item in its menu, or -1.
int PositionOf(wxMenu* menu, wxMenuItem* item) {
    int at = 0;
    for (wxMenuItem* i : menu->GetMenuItems()) {
        if (i == item)
            return at;
        ++at;
    }
    return -1;
}

} // namespace

// Replaces the placeholder item ID_FILE_MRU_FILE1 by a submenu that the manager's file history
// fills. Returns that submenu, or nullptr when the bar, the manager or the placeholder is missing.
wxMenu* PlaceRecentFiles(wxMenuBar* bar, wxDocManager* manager, wxEvtHandler* owner) {
    wxMenu* fileMenu = nullptr;
    wxMenuItem* place =
        bar && manager ? bar->FindItem(plat::CommandToId(ID_FILE_MRU_FILE1), &fileMenu) : nullptr;
    if (!place)
        return nullptr;
    // Position and label have to be read before Destroy deletes the placeholder; the submenu then
    // takes the same place under the same label.
    const int at = PositionOf(fileMenu, place);
    const wxString label = place->GetItemLabel();
    fileMenu->Destroy(place);
    auto* recent = new wxMenu;
    wxMenuItem* item = fileMenu->Insert(at, wxID_ANY, label, recent);
    manager->FileHistoryUseMenu(recent);
    manager->FileHistoryAddFilesToMenu(recent);
    // Greys the entry while the history is empty. The handler keeps the bare manager pointer, so
    // the manager has to live as long as owner handles these events.
    owner->Bind(
        wxEVT_UPDATE_UI, [manager](wxUpdateUIEvent& e) { e.Enable(manager->GetHistoryFilesCount() > 0); },
        item->GetId());
    return recent;
}

// Any id other than IDS_FAILED_TO_OPEN_DOC gives the text about creating a document.
void ReportDocumentError(UINT id) {
    // The framework's own texts, not the resource library's.
    const wxString text =
        id == IDS_FAILED_TO_OPEN_DOC ? "Failed to open document." : "Failed to create empty document.";
    MessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------------------------------------
// CMyDocManager

CMyDocManager::CMyDocManager() : wxDocManager(0, true) {
    g_bProgramStarting = false;
    g_bForceFileType = false;
    g_strForcedFileTypeId.clear();
    // Bound handlers come before the toolkit's own table, so its New and Open take the suite's way.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileNew(); }, wxID_NEW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileOpen(); }, wxID_OPEN);
    Bind(wxEVT_MENU, &CMyDocManager::OnCloseCommand, this, plat::CommandToId(ID_FILE_CLOSE));
    // Save and Save As reach the toolkit's own handlers under the suite's command numbers.
    Bind(wxEVT_MENU, &wxDocManager::OnFileSave, this, plat::CommandToId(ID_FILE_SAVE));
    Bind(wxEVT_MENU, &wxDocManager::OnFileSaveAs, this, plat::CommandToId(ID_FILE_SAVE_AS));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileSave, this, plat::CommandToId(ID_FILE_SAVE));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileSaveAs, this, plat::CommandToId(ID_FILE_SAVE_AS));
}

CMyDocManager::~CMyDocManager() = default;

void CMyDocManager::SetProgramStarting(bool starting) {
    g_bProgramStarting = starting;
}

// Keeps the order of the manager's list and leaves out templates of other classes.
// CreateNewDocument's numbers and the order of the chooser's items rest on this order.
std::vector<CMyMultiDocTemplate*> CMyDocManager::GetMyTemplates() const {
    std::vector<CMyMultiDocTemplate*> out;
    for (wxObject* obj : const_cast<CMyDocManager*>(this)->GetTemplates())
        if (auto* t = dynamic_cast<CMyMultiDocTemplate*>(obj))
            out.push_back(t);
    return out;
}

// Counts the templates, that is the document types on offer, not the documents that are open.
int CMyDocManager::GetMyDocumentCount() const {
    return static_cast<int>(GetMyTemplates().size());
}

// n counts from 1, and anything lower is taken as 1. With three templates, 3 opens an untitled
// document of the last one and 4 returns 0. The result 1 says that template n exists; whether its
// document came up is not reported.
int CMyDocManager::CreateNewDocument(int n) {
    const auto templates = GetMyTemplates();
    if (n < 1)
        n = 1;
    if (n > static_cast<int>(templates.size()))
        return 0;
    templates[n - 1]->OpenDocumentFile(wxString(), true);
    return 1;
}

// Goes from the least asking to the most: a single template is used at once, then a type named on
// the command line, and only then does the user choose. Cancelling the chooser gives nullptr
// without a message.
wxDocument* CMyDocManager::NewDocument() {
    const auto templates = GetMyTemplates();
    if (templates.empty()) {
        ReportDocumentError(IDS_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (templates.size() == 1)
        return templates.front()->OpenDocumentFile(wxString(), true);

    // The shell starts the program with "/m:" and a module's file-type id for a new file of that module.
    const wxString commandLine = plat::CommandLine().Left(259);
    const int at = commandLine.Find("/m:");
    if (at != wxNOT_FOUND) {
        // The id runs from behind "/m:" to the next space: "/m:Abc file" gives "Abc", which also
        // matches "ABC". GetDocString is false for an empty id, so a bare "/m:" matches no
        // template; an unmatched id leads to the chooser.
        const wxString wanted = commandLine.Mid(at + 3).BeforeFirst(' ');
        for (CMyMultiDocTemplate* t : templates) {
            wxString id;
            if (t->GetDocString(id, CMyMultiDocTemplate::regFileTypeId) && id.CmpNoCase(wanted) == 0)
                return t->OpenDocumentFile(wxString(), true);
        }
    }
    CNewTypeDlg dlg(sheetbase::MainWindow(), templates);
    if (dlg.DoModal() == IDOK && dlg.GetSelectedTemplate())
        return dlg.GetSelectedTemplate()->OpenDocumentFile(wxString(), true);
    return nullptr;
}

void CMyDocManager::OnFileNew() {
    NewDocument();
}

wxDocument* CMyDocManager::PromptAndOpen(CMyMultiDocTemplate* tmpl) {
    // DoPromptFileName sets this flag but does not clear it, so it is cleared first; otherwise the
    // type forced by an earlier prompt could apply to this file.
    g_bForceFileType = false;
    wxString name;
    if (!DoPromptFileName(name, IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, tmpl))
        return nullptr;
    return OpenDocumentFile(name);
}

void CMyDocManager::OnFileOpen() {
    PromptAndOpen(nullptr);
}

void CMyDocManager::OnFileNewSameType() {
    wxView* view = GetCurrentView();
    auto* tmpl = view && view->GetDocument()
                     ? dynamic_cast<CMyMultiDocTemplate*>(view->GetDocument()->GetDocumentTemplate())
                     : nullptr;
    // With no current view, or a document of another kind of template, this is the ordinary New.
    if (tmpl)
        tmpl->OpenDocumentFile(wxString(), true);
    else
        OnFileNew();
}

void CMyDocManager::OnFileOpenSameType() {
    wxView* view = GetCurrentView();
    auto* tmpl = view && view->GetDocument()
                     ? dynamic_cast<CMyMultiDocTemplate*>(view->GetDocument()->GetDocumentTemplate())
                     : nullptr;
    // A null template is allowed here: DoPromptFileName then finds one or asks for it.
    PromptAndOpen(tmpl);
}

void CMyDocManager::OnCloseCommand(wxCommandEvent& event) {
    // Close goes through the window, whose view may keep it open.
    wxView* view = GetCurrentView();
    if (auto* frame = view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr)
        frame->Close();
    else
        OnFileClose(event);
}

std::unique_ptr<CFileDialogEx> CMyDocManager::OnCreateFileDialog(bool open) {
    return std::make_unique<CFileDialogEx>(open, wxString(), wxString(),
                                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

// Settles the template first, because the folder, the filters and the default extension all come
// from it. fileName is written only after the user confirms, so it is unchanged when the result is
// false.
bool CMyDocManager::DoPromptFileName(wxString& fileName, UINT titleId, DWORD flags, bool open,
                                     CMyMultiDocTemplate* tmpl) {
    const wxString title = GetResString(titleId);
    if (!tmpl) {
        const auto templates = GetMyTemplates();
        if (templates.empty()) {
            ReportDocumentError(IDS_FAILED_TO_CREATE_DOC);
            return false;
        }
        if (templates.size() == 1) {
            tmpl = templates.front();
        } else {
            CNewTypeDlg chooser(sheetbase::MainWindow(), templates, title);
            if (chooser.DoModal() != IDOK || !chooser.GetSelectedTemplate())
                return false;
            tmpl = chooser.GetSelectedTemplate();
        }
    }

    // The initial folder: where the open document of this radio keeps its files, else the radio's folder.
    wxDocument* openDoc = FirstDocumentOf(this, tmpl);
    wxView* openView = openDoc ? openDoc->GetFirstView() : nullptr;
    wxString folder;
    wxString windowTitleText;
    tmpl->GetDocString(windowTitleText, CMyMultiDocTemplate::windowTitle);
    wxString maker;
    if (openView) {
        folder = AskViewText(openView, UM_GET_DATA_DIR);
    } else {
        // The maker is worked out only when no document of this type is open. With an open view it
        // stays empty, and an empty answer from the view leads to the plain documents folder
        // below.
        maker = MakerFromTitle(windowTitleText);
        if (!maker.empty()) {
            const wxString key =
                wxString::Format("Software\\%s\\%s\\%s\\Settings", "Vantrel V5", maker, windowTitleText);
            plat::Registry& registry = plat::Registry::User();
            registry.CreateKey(key);
            folder = registry.ReadString(key, "DataDir").value_or(wxString()).Left(255);
        }
    }
    if (folder.empty()) {
        folder = wxStandardPaths::Get().GetDocumentsDir();
        // Trailing slashes go so that the parts added below are joined by a single one; the length
        // test leaves a lone "/" standing. The result has the form documents folder, maker, window
        // title.
        while (folder.length() > 1 && folder.EndsWith("/"))
            folder.RemoveLast();
        if (!maker.empty()) {
            folder << '/' << maker;
            if (!windowTitleText.empty())
                folder << '/' << windowTitleText;
        }
    }

    std::unique_ptr<CFileDialogEx> dlg = OnCreateFileDialog(open);
    // A folder longer than 255 characters is not passed on, and the dialog gets no initial folder
    // from here.
    if (!folder.empty() && folder.length() <= 255)
        dlg->m_ofn.initialDir = folder;
    // Added to the flags OnCreateFileDialog chose, not put in their place, so its overwrite prompt
    // stays on.
    dlg->m_ofn.flags |= flags;
    dlg->m_ofn.title = title;

    wxString filterNameText, extension;
    tmpl->GetDocString(filterNameText, CMyMultiDocTemplate::filterName);
    tmpl->GetDocString(extension, CMyMultiDocTemplate::filterExt);
    wxString filter;
    if (!filterNameText.empty() && !extension.empty()) {
        // Each filter is a pair of description and pattern, both closed by a bar, and one more bar
        // ends the list. With the extension ".abc" a save prompt gets "name|*.abc||", while the
        // default extension is set without the dot as "abc".
        filter << filterNameText << '|' << '*' << extension << '|';
        dlg->m_ofn.defExt = extension.StartsWith(".") ? extension.Mid(1) : extension;
    }
    if (open) {
        // The view answers with an extension without a dot, since the pattern adds "*." itself.
        // Only an open document can name one.
        const wxString old = openView ? AskViewText(openView, UM_GET_OLD_FILE_EXTENSION) : wxString();
        if (!old.empty())
            filter << wxString::Format("Old Radio Files (*.%s)", old) << '|' << wxString::Format("*.%s", old)
                   << '|';
        filter << GetResString(IDS_ALLFILTER) << '|' << "*.*" << '|';
    }
    filter << '|';
    dlg->m_ofn.filter = filter;

    // The placeholder name of an untitled document is not offered as a file name.
    dlg->m_ofn.fileName = fileName.Contains(GetResString(IDS_UNTITLED)) ? wxString() : fileName;

    if (dlg->DoModal() != IDOK)
        return false;
    fileName = dlg->GetPathName();
    // Filter numbers start at 1, which is the template's own filter when it has one. Choosing a
    // later one means the extension says nothing about the type, so the chosen template is forced
    // for the open that follows. Only with the first filter does the open view learn the new
    // folder as its data folder.
    if (dlg->m_ofn.filterIndex > 1) {
        g_bForceFileType = true;
        tmpl->GetDocString(g_strForcedFileTypeId, CMyMultiDocTemplate::regFileTypeId);
    } else if (openView) {
        TellViewText(openView, UM_SET_DATA_DIR, dlg->GetFolderPath());
    }
    return true;
}

wxDocument* CMyDocManager::OpenDocumentFile(const wxString& pathIn) {
    // A forced type holds for this one open only, whatever comes of it.
    const bool forced = g_bForceFileType;
    const wxString forcedId = g_strForcedFileTypeId;
    g_bForceFileType = false;
    g_strForcedFileTypeId.clear();

    wxString path = pathIn;
    // A path may arrive in quotes, as on a command line: the leading quote and the last one are
    // taken out, so "/a/b.abc" in quotes becomes /a/b.abc. An empty rest opens nothing and shows
    // no message.
    if (path.StartsWith("\""))
        path.Remove(0, 1);
    const size_t quote = path.rfind('"');
    if (quote != wxString::npos)
        path.Remove(quote, 1);
    if (path.empty())
        return nullptr;
    // The absolute path is also what the document and the recent files list keep, so they do not
    // depend on the current directory.
    wxFileName name(path);
    if (!name.MakeAbsolute())
        return nullptr;
    path = name.GetFullPath();

    CMyMultiDocTemplate* best = nullptr;
    Confidence bestMatch = Confidence::noAttempt;
    wxDocument* openDoc = nullptr;
    for (CMyMultiDocTemplate* t : GetMyTemplates()) {
        wxDocument* match = nullptr;
        const Confidence c = t->MatchDocType(path, match);
        // A forced type beats any better match. The document found by an earlier template is
        // dropped again here: only one that this template itself has open counts, otherwise the
        // file is opened anew under the forced type.
        if (forced) {
            wxString id;
            t->GetDocString(id, CMyMultiDocTemplate::regFileTypeId);
            if (id == forcedId) {
                best = t;
                openDoc = c == Confidence::yesAlreadyOpen ? match : nullptr;
                break;
            }
        }
        // Relies on the Confidence values rising from noAttempt through foreign and native to
        // already open. Only a strictly better match replaces the earlier one, so the first
        // template wins a tie: foreign, native, native selects the second.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            if (c == Confidence::yesAlreadyOpen) {
                openDoc = match;
                // With a forced type the search has to go on, as the forced template may still
                // come later in the list. If none has that id, the best ordinary match stands.
                if (!forced)
                    break;
            }
        }
    }

    // A file that is already open is not loaded again; its window comes to the front and its
    // document is returned.
    if (openDoc) {
        if (wxView* view = openDoc->GetFirstView()) {
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) {
                child->Activate();
                if (wxWindow* main = sheetbase::MainWindow(); main && main != child)
                    main->Raise();
            }
        }
        return openDoc;
    }
    // MatchDocType gives at least a foreign match for any file, so this is reached when there are
    // no templates at all.
    if (!best) {
        ReportDocumentError(IDS_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return best->OpenDocumentFile(path, true);
}

// The toolkit's own callers, such as the recent files menu, come in here and so take the same ways
// as the commands. A path counts before the flags: wxDOC_NEW matters only when the path is empty.
wxDocument* CMyDocManager::CreateDocument(const wxString& path, long flags) {
    if (!path.empty())
        return OpenDocumentFile(path);
    if (flags & wxDOC_NEW)
        return NewDocument();
    return PromptAndOpen(nullptr);
}

wxString CMyDocManager::MakeNewDocumentName() {
    // wxDocument::OnNewDocument asks the manager for a name. MakeUntitled sets the pending title
    // around that call, so the document gets its template's numbered title; at other times the
    // toolkit's own name is used.
    return m_pendingTitle.empty() ? wxDocManager::MakeNewDocumentName() : m_pendingTitle;
}

// ---------------------------------------------------------------------------------------------------------
// CMyMultiDocTemplate

CMyMultiDocTemplate::CMyMultiDocTemplate(HINSTANCE resources, UINT resourceId, wxClassInfo* docClass,
                                         wxClassInfo* frameClass, wxClassInfo* viewClass)
    : wxDocTemplate(wxDocManager::GetDocumentManager(), wxString(), wxString(), wxString(), wxString(),
                    wxString(), wxString(), docClass, viewClass, wxTEMPLATE_VISIBLE),
      m_hResources(resources), m_nResourceId(resourceId), m_frameClass(frameClass) {
    // The resource string holds the parts separated by line feeds. The escape character 0 switches
    // off wxSplit's escaping, so a backslash stays an ordinary character.
    const wxString docString = resources ? resources->GetString(resourceId) : wxString();
    for (const wxString& part : wxSplit(docString, '\n', 0))
        m_docStrings.push_back(part);
    // Parts the string lacks become empty, which lets the code below index m_docStrings directly.
    m_docStrings.resize(regFileTypeName + 1);

    // What the toolkit's own dialogs and look-ups use.
    wxString text;
    m_description = GetDocString(text, fileNewName) ? text : m_docStrings[docName];
    // ".abc" gives the file filter "*.abc" and the default extension "abc".
    if (GetDocString(text, filterExt)) {
        m_fileFilter = "*" + text;
        m_defaultExt = text.StartsWith(".") ? text.Mid(1) : text;
    }
    m_docTypeName = m_docStrings[regFileTypeId];
    m_viewTypeName = m_docStrings[regFileTypeId];
}

CMyMultiDocTemplate::~CMyMultiDocTemplate() = default;

// Writes out in every case. False means the part is empty or the index lies past the end, so
// callers need not tell the two apart.
bool CMyMultiDocTemplate::GetDocString(wxString& out, DocStringIndex index) const {
    out = static_cast<size_t>(index) < m_docStrings.size() ? m_docStrings[index] : wxString();
    return !out.empty();
}

CMyDocManager* CMyMultiDocTemplate::Manager() const {
    return dynamic_cast<CMyDocManager*>(GetDocumentManager());
}

// Shows the number the next untitled document will have: with a count of 0 and the name "Radio" it
// is "Radio1". It does not raise the count; callers do so once they have used the title. Without a
// docName part the general untitled text is used, without a number.
wxString CMyMultiDocTemplate::DefaultTitle() const {
    wxString name;
    if (GetDocString(name, docName))
        return name + wxString::Format("%d", m_nUntitledCount + 1);
    return GetResString(IDS_UNTITLED);
}

// Never turns a file down: a file that is neither open here nor of this template's extension still
// counts as foreign, so the manager can offer it to a document for conversion.
Confidence CMyMultiDocTemplate::MatchDocType(const wxString& path, wxDocument*& match) const {
    match = nullptr;
    const wxFileName file(path);
    for (wxObject* obj : GetDocumentManager()->GetDocuments()) {
        auto* doc = static_cast<wxDocument*>(obj);
        // Untitled and converted documents have no file name and cannot match. SameAs compares
        // what the paths refer to, not their spelling.
        if (doc->GetDocumentTemplate() == this && !doc->GetFilename().empty() &&
            wxFileName(doc->GetFilename()).SameAs(file)) {
            match = doc;
            return Confidence::yesAlreadyOpen;
        }
    }
    wxString ext;
    if (GetDocString(ext, filterExt)) {
        const wxString own = ext.StartsWith(".") ? ext.Mid(1) : ext;
        if (file.HasExt() && file.GetExt().CmpNoCase(own) == 0)
            return Confidence::yesAttemptNative;
    }
    return Confidence::yesAttemptForeign;
}

CChildFrame* CMyMultiDocTemplate::CreateNewFrame(wxDocument* doc, wxView* view) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(sheetbase::MainWindow());
    wxObject* made = m_frameClass && parent ? m_frameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CChildFrame*>(made);
    // Reached without a frame class or an MDI main window, or when the class makes something other
    // than a CChildFrame; that object is deleted here, and deleting nullptr does nothing.
    if (!frame) {
        delete made;
        return nullptr;
    }
    // On failure view and frame are detached from each other before the frame goes. The view is
    // not deleted here, because CreateView does that when it gets nullptr.
    if (!frame->Create(doc, view, parent, doc->GetUserReadableName())) {
        view->SetDocChildFrame(nullptr);
        frame->SetView(nullptr);
        frame->Destroy();
        return nullptr;
    }
    // Menu bar, accelerators and icon share the template's resource id. Each is optional, and one
    // that does not load leaves the frame without it.
    if (m_hResources) {
        if (auto menu = m_hResources->LoadMenuBar(m_nResourceId))
            frame->UseMenuBar(menu.release());
        const wxAcceleratorTable accel = m_hResources->LoadAccelerators(m_nResourceId);
        if (accel.IsOk())
            frame->SetAcceleratorTable(accel);
        const wxBitmapBundle icon = m_hResources->LoadBitmap(m_nResourceId);
        if (icon.IsOk())
            frame->SetIcon(icon.GetIcon(wxDefaultSize));
    }
    return frame;
}

wxView* CMyMultiDocTemplate::CreateView(wxDocument* doc, long flags) {
    // Keeps the template's module current while view and window are built, so that resources they
    // take from the current module are this template's.
    plat::ResourceModuleGuard guard(m_hResources);
    wxView* view = DoCreateView();
    if (!view)
        return nullptr;
    CChildFrame* frame = CreateNewFrame(doc, view);
    if (!frame) {
        delete view;
        return nullptr;
    }
    // The document is attached only once there is a frame. Up to here the view can be deleted
    // without taking the document with it; from here on that no longer holds.
    view->SetDocument(doc);
    if (!view->OnCreate(doc, flags)) {
        // Deleting the document's only view deletes the document as well; callers check for that.
        frame->SetView(nullptr);
        view->SetDocChildFrame(nullptr);
        delete view;
        frame->Destroy();
        return nullptr;
    }
    return view;
}

bool CMyMultiDocTemplate::MakeUntitled(wxDocument* doc) {
    const wxString title = DefaultTitle();
    CMyDocManager* manager = Manager();
    // Read by MakeNewDocumentName during OnNewDocument and cleared right after, whether that
    // succeeds or not, so that no later document picks up this title.
    if (manager)
        manager->m_pendingTitle = title;
    const bool made = doc->OnNewDocument();
    if (manager)
        manager->m_pendingTitle.clear();
    if (!made)
        return false;
    doc->SetTitle(title);
    // With no file name and the saved mark off, the toolkit's Save turns into Save As.
    doc->SetFilename(wxString(), true);
    doc->SetDocumentSaved(false);
    // Raised only after success, so a failed attempt uses up no number.
    ++m_nUntitledCount;
    return true;
}

// Removes a document together with its views, for an open that failed halfway. The pointer must
// not be used afterwards.
void CMyMultiDocTemplate::Discard(wxDocument* doc) {
    // Marked as unmodified first, so that nothing on the way out sees changes to save.
    doc->Modify(false);
    wxMDIParentFrame* mainFrame = nullptr;
    // The main frame is found through a view, so this has to happen before the views are deleted.
    if (wxView* view = doc->GetFirstView())
        if (auto* child = dynamic_cast<wxMDIChildFrame*>(view->GetFrame()))
            mainFrame = child->GetMDIParent();
    // The last view to go takes the document with it.
    while (StillOpen(GetDocumentManager(), doc) && doc->GetFirstView())
        delete doc->GetFirstView();
    // A document that had no view is still in the manager's list and is deleted directly; one that
    // went with its last view is no longer there and must not be touched.
    if (StillOpen(GetDocumentManager(), doc))
        delete doc;
    // The window was inserted and is gone before the main frame's next idle, which would otherwise bring the
    // window in front, now another, to the top and attach its menu bar a second time.
    if (mainFrame)
        mainFrame->m_justInserted = false;
}

// Comes last in opening, when content, title and file name are settled: the views fill themselves
// from the document, and OnChangeFilename puts its name on the window.
void CMyMultiDocTemplate::InitialUpdate(wxDocument* doc, bool makeVisible) {
    for (wxView* view : doc->GetViewsVector()) {
        if (auto* ex = dynamic_cast<CViewEx*>(view))
            ex->OnInitialUpdate();
        else
            view->OnUpdate(nullptr, nullptr);
        view->OnChangeFilename();
        if (makeVisible) {
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) {
                child->Show(true);
                child->Activate();
            }
            // The keys go to the new document's grid at once, as if it had been clicked.
            auto* form = dynamic_cast<CFormExEx*>(view);
            // Each step may give nothing: the view need not be a form, the form may have no
            // spreadsheet, and the spreadsheet may have no active grid. The focus then stays where
            // it is.
            plat::CSpreadSheet* grid = form ? form->GetSpreadSheetPointer() : nullptr;
            if (wxGrid* sheet = grid ? grid->GetSheetGrid(grid->GetActiveSheet()) : nullptr)
                sheet->GetGridWindow()->SetFocus();
        }
    }
}

// Builds document, view and window before it looks at the path, then either starts an untitled
// document or loads the file. Returns nullptr when either fails, with what was built removed
// again. While the program is starting, a file that fails to load becomes an untitled document
// instead.
wxDocument* CMyMultiDocTemplate::OpenDocumentFile(const wxString& pathIn, bool makeVisible) {
    plat::ResourceModuleGuard guard(m_hResources);
    wxDocManager* manager = GetDocumentManager();
    wxDocument* doc = DoCreateDocument();
    if (!doc) {
        ReportDocumentError(IDS_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    doc->SetDocumentTemplate(this);
    doc->SetDocumentName(GetDocumentName());
    // From here the document is in the manager's list, which StillOpen relies on in the failure
    // paths below.
    manager->AddDocument(doc);
    doc->SetCommandProcessor(doc->OnCreateCommandProcessor());
    if (!CreateView(doc, wxDOC_NEW)) {
        ReportDocumentError(IDS_FAILED_TO_CREATE_DOC);
        // CreateView may have deleted the document along with its view, so the list is asked
        // before the pointer is used.
        if (StillOpen(manager, doc))
            delete doc;
        return nullptr;
    }

    wxString path = pathIn;
    // The last file is looked up through the document's own registry section, so the document has
    // to exist first. If it has none, the path stays empty and an untitled document follows.
    if (g_bProgramStarting && path.empty())
        path = LastFileOf(doc);

    if (path.empty()) {
        if (!MakeUntitled(doc)) {
            Discard(doc);
            return nullptr;
        }
        InitialUpdate(doc, makeVisible);
        return doc;
    }

    bool opened;
    {
        // The inner block ends the busy cursor as soon as loading is over, before failures are
        // handled or the window is shown.
        wxBusyCursor wait;
        opened = doc->OnOpenDocument(path);
    }
    if (!opened) {
        // A file that cannot be opened opens nothing: a window in its place, empty or not, would be taken for
        // it. A program that is starting still gets a document to show.
        if (!g_bProgramStarting) {
            Discard(doc);
            return nullptr;
        }
        // This also runs for a path the caller passed in while the program was starting, not only
        // for the remembered last file.
        ForgetLastFile(doc);
        if (!MakeUntitled(doc)) {
            Discard(doc);
            return nullptr;
        }
        InitialUpdate(doc, makeVisible);
        return doc;
    }

    wxString own;
    GetDocString(own, filterExt);
    if (own.StartsWith("."))
        own.Remove(0, 1);
    const wxString ext = wxFileName(path).GetExt();
    // A file the document could only take over (another radio's, or a damaged one of this radio) is not
    // written over by a save either.
    auto* radioDoc = dynamic_cast<CBaseDocument*>(doc);
    // With the own extension "abc", x.abc keeps its name while x.dat counts as converted. A name
    // without an extension is kept, and icf and rdf files count as converted even for a template
    // that uses such an extension. Whatever the extension, a radio document can still say that the
    // file was not for this radio.
    const bool converted = (!ext.empty() && ext.CmpNoCase(own) != 0) || ext.CmpNoCase("icf") == 0 ||
                           ext.CmpNoCase("rdf") == 0 || (radioDoc && !radioDoc->FileForThisRadio());
    if (converted) {
        // A converted file has no path of its own: it is saved under a new name.
        doc->SetTitle(DefaultTitle());
        ++m_nUntitledCount;
        // The views are not told here; InitialUpdate below calls OnChangeFilename for each of
        // them.
        doc->SetFilename(wxString(), false);
        doc->SetDocumentSaved(false);
        // Marked as modified because the converted content is not in any file yet, so closing
        // offers to save it.
        doc->Modify(true);
    } else {
        doc->SetFilename(path, true);
        // Only a file that keeps its name gets into the recent files; a converted one does not.
        manager->AddFileToHistory(path);
    }
    InitialUpdate(doc, makeVisible);
    return doc;
}

// ---------------------------------------------------------------------------------------------------------
// CNewTypeDlg

CNewTypeDlg::CNewTypeDlg(wxWindow* parent, std::vector<CMyMultiDocTemplate*> templates, const wxString& title)
    : m_parentWindow(parent), m_templates(std::move(templates)), m_title(title) {}

// Returns IDOK with a template chosen, IDCANCEL, or -1 when there is nothing to choose from or the
// dialog cannot be built. With a single named template it answers IDOK at once and shows no
// dialog.
int CNewTypeDlg::DoModal() {
    // Has to come before LoadDialogTemplate, which reads the current module, and stays in force
    // until the dialog has ended.
    sheetbase::DialogResourceScope resources(kNewTypeDialog);
    std::vector<std::pair<wxString, CMyMultiDocTemplate*>> items;
    for (CMyMultiDocTemplate* t : m_templates) {
        wxString name;
        // Only templates with a fileNewName part are offered; leaving that part empty keeps a type
        // out of the list.
        if (t->GetDocString(name, CMyMultiDocTemplate::fileNewName))
            items.emplace_back(name, t);
    }
    if (items.empty())
        return -1;
    if (items.size() == 1) {
        m_selected = items.front().second;
        return IDOK;
    }
    if (!sheetbase::LoadDialogTemplate(this, m_parentWindow, kNewTypeDialog))
        return -1;
    if (!m_title.empty()) {
        SetTitle(m_title);
        if (wxWindow* label = plat::GetDlgItem(this, kNewTypeLabel))
            label->SetLabel(m_title);
    }
    m_list = dynamic_cast<wxListBox*>(plat::GetDlgItem(this, kNewTypeList));
    if (!m_list)
        return -1;
    // Each row carries its template as client data, so the choice does not depend on rows and
    // m_templates having the same order.
    for (auto& [name, t] : items)
        m_list->Append(name, t);
    // A first row exists, as there are at least two items here, so OK without a click chooses it.
    m_list->SetSelection(0);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    if (ShowModal() != wxID_OK)
        return IDCANCEL;
    // The list box still exists after ShowModal returns, as it lives as long as the dialog object.
    TakeSelection();
    return IDOK;
}

// Leaves nullptr when no row is selected, which is why callers check the template as well as IDOK.
void CNewTypeDlg::TakeSelection() {
    const int at = m_list ? m_list->GetSelection() : wxNOT_FOUND;
    m_selected = at == wxNOT_FOUND ? nullptr : static_cast<CMyMultiDocTemplate*>(m_list->GetClientData(at));
}
