// The document manager and template through which radio modules join the program: the choice of template for
// File New and File Open, the suite's file dialogs, the last file opened at start-up, and documents created
// with their frames from the module's own resources.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/docview.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"
#include "Sheetbase/SmallDialogs.h"

class CChildFrame;
class CMyMultiDocTemplate;
class wxListBox;

// Set while the host processes its command line: a new radio document then opens the module's last file.
extern bool g_bProgramStarting;
// Set when the user picked a file through any filter but the first: the next open goes to the template
// whose file-type id is g_strForcedFileTypeId, and only that one open.
extern bool g_bForceFileType;
extern wxString g_strForcedFileTypeId;

// The framework's document errors.
inline constexpr UINT IDS_FAILED_TO_OPEN_DOC = 61697;
inline constexpr UINT IDS_FAILED_TO_CREATE_DOC = 61700;
// The framework's open and save dialog titles and all-files filter name.
inline constexpr UINT IDS_OPENFILE = 61440;
inline constexpr UINT IDS_SAVEFILE = 61441;
inline constexpr UINT IDS_ALLFILTER = 61442;
// "Untitled"
inline constexpr UINT IDS_UNTITLED = 4242;
// Where a File menu keeps the place of the recent files.
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;

class CMyDocManager : public wxDocManager {
public:
    CMyDocManager();
    ~CMyDocManager() override;

    // File New: the one template, the template the command line's "/m:" names, or the user's choice.
    void OnFileNew();
    // File Open: asks for a file of any registered type and opens it.
    void OnFileOpen();
    // A new document of the active view's type; File New when no view is active.
    void OnFileNewSameType();
    // File Open for the active document's type; File Open of any type when no view is active.
    void OnFileOpenSameType();

    // The suite's file dialog for the files of a template (without one, the user picks the type first when
    // several are registered): true when the user chose a file, whose path is then in fileName.
    virtual bool DoPromptFileName(wxString& fileName, UINT titleId, DWORD flags, bool open,
                                  CMyMultiDocTemplate* tmpl);
    // Opens a file with the template that rates it best (or the forced one); an open document of that path
    // is activated instead. Null when nothing was opened.
    virtual wxDocument* OpenDocumentFile(const wxString& path);
    // The file dialog DoPromptFileName shows.
    virtual std::unique_ptr<CFileDialogEx> OnCreateFileDialog(bool open);

    static void SetProgramStarting(bool starting);
    // A new document of template n counted from 1 (0 counts as 1); 0 when there is no such template, else 1.
    int CreateNewDocument(int n);
    // The number of registered templates.
    int GetMyDocumentCount() const;

    // The toolkit's own paths (its New and Open commands, recent files) go through the suite's choices.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    // The title the template chose for the document it is making, else the toolkit's default.
    wxString MakeNewDocumentName() override;

    // The registered templates in order of registration.
    std::vector<CMyMultiDocTemplate*> GetMyTemplates() const;

private:
    friend class CMyMultiDocTemplate;
    wxDocument* NewDocument();
    wxDocument* PromptAndOpen(CMyMultiDocTemplate* tmpl);
    void OnCloseCommand(wxCommandEvent& event);

    wxString m_pendingTitle;

    wxDECLARE_DYNAMIC_CLASS(CMyDocManager);
};

// How well a template fits a file, as the framework rates it.
enum class Confidence {
    noAttempt = 0,
    maybeAttemptForeign,
    maybeAttemptNative,
    yesAttemptForeign,
    yesAttemptNative,
    yesAlreadyOpen
};

class CMyMultiDocTemplate : public wxDocTemplate {
public:
    // The parts of the document string, in its order.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    // The template of a radio module: the document string is string resourceId of resources (seven parts
    // separated by '\n'); menu, accelerators and icon of the frames are its resources of the same id.
    CMyMultiDocTemplate(HINSTANCE resources, UINT resourceId, wxClassInfo* docClass, wxClassInfo* frameClass,
                        wxClassInfo* viewClass);
    ~CMyMultiDocTemplate() override;

    // One part of the document string; false when it is empty.
    bool GetDocString(wxString& out, DocStringIndex index) const;
    HINSTANCE GetResources() const { return m_hResources; }
    UINT GetResourceId() const { return m_nResourceId; }

    // A new untitled document (no path) or the file at path, with its frame and view; null on failure, after
    // the user was told.
    virtual wxDocument* OpenDocumentFile(const wxString& path, bool makeVisible = true);
    // How well this template fits a file; an open document of that path is returned in match.
    Confidence MatchDocType(const wxString& path, wxDocument*& match) const;
    // The frame of doc's view: a window of the frame class loaded with the template's resources; null when it
    // cannot be made.
    virtual CChildFrame* CreateNewFrame(wxDocument* doc, wxView* view);
    // The view with its frame (used by the toolkit's paths as well).
    wxView* CreateView(wxDocument* doc, long flags = 0) override;

    // The title of the next untitled document ("FTM-300 Untitled1").
    wxString DefaultTitle() const;
    int GetUntitledCount() const { return m_nUntitledCount; }

private:
    CMyDocManager* Manager() const;
    // Makes a new, or failed, document an untitled one; false when its initialisation failed.
    bool MakeUntitled(wxDocument* doc);
    // Deletes a document that failed, with its views and frames.
    void Discard(wxDocument* doc);
    void InitialUpdate(wxDocument* doc, bool makeVisible);

    HINSTANCE m_hResources;
    UINT m_nResourceId;
    wxClassInfo* m_frameClass;
    std::vector<wxString> m_docStrings;
    int m_nUntitledCount = 0;

    wxDECLARE_CLASS(CMyMultiDocTemplate);
};

// The type chooser of File New and File Open: dialog 245, the new-file names of the templates.
class CNewTypeDlg : public wxDialog {
public:
    CNewTypeDlg(wxWindow* parent, std::vector<CMyMultiDocTemplate*> templates, const wxString& title = {});

    // IDOK with a template chosen, IDCANCEL, or -1 when the dialog could not run (no template that can be
    // listed, or no dialog template).
    int DoModal();
    CMyMultiDocTemplate* GetSelectedTemplate() const { return m_selected; }

private:
    void TakeSelection();

    wxWindow* m_parentWindow;
    std::vector<CMyMultiDocTemplate*> m_templates;
    CMyMultiDocTemplate* m_selected = nullptr;
    wxString m_title;
    wxListBox* m_list = nullptr;
};

// Shows a framework document error (61697, 61700) in a message box.
void ReportDocumentError(UINT id);

// Puts a submenu that the manager's file history fills where bar keeps the place of the recent files, enabled
// on owner while there are any. Returns the submenu (nullptr when bar has no such place); the caller hands it
// back with FileHistoryRemoveMenu before the bar goes, unless the history goes first.
wxMenu* PlaceRecentFiles(wxMenuBar* bar, wxDocManager* manager, wxEvtHandler* owner);
