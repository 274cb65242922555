// Three small dialogs of the framework: the suite's file dialog, the frequency-range dialog with which a view
// fills consecutive channels, and a bare about box.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/IBandPlan.h"

// File dialog flags (the common dialog's numbers).
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

class wxChoice;
class wxFileDialog;
class wxSpinButton;
class wxTextCtrl;

// The file open and save dialog of the whole suite. Filters are written the classic way, "name|pattern|...|"
// with an empty pair at the end; flags are the common dialog's OFN_ numbers.
class CFileDialogEx {
public:
    // What the caller sets before DoModal and reads after it.
    struct OpenFileName {
        DWORD flags = 0;
        wxString filter;
        DWORD filterIndex = 1; // counted from 1
        wxString fileName;     // the initial name; after OK the chosen path
        wxString initialDir;
        wxString title;
        wxString defExt; // without the dot
    };

    CFileDialogEx(bool open, const wxString& defExt = wxString(), const wxString& fileName = wxString(),
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wxString& filter = wxString(),
                  wxWindow* parent = nullptr);
    virtual ~CFileDialogEx();

    // Runs the dialog: IDOK (1) when a file was chosen, else IDCANCEL (2).
    virtual int DoModal();

    // The chosen file (the first one when several were chosen).
    wxString GetPathName() const;
    std::vector<wxString> GetPathNames() const { return m_paths; }
    wxString GetFileName() const;
    wxString GetFileExt() const;
    wxString GetFolderPath() const;

    // The toolkit's wildcard for a classic filter; "*.*" becomes "*".
    static wxString ToWildcard(const wxString& filter);
    // The toolkit's style for the flags.
    static long ToStyle(bool open, DWORD flags);

    OpenFileName m_ofn;

protected:
    // What the user chose: the paths and the filter (counted from 1).
    void SetChosen(std::vector<wxString> paths, DWORD filterIndex);
    bool IsOpenDialog() const { return m_open; }

private:
    bool m_open;
    wxWindow* m_parent;
    std::vector<wxString> m_paths;
};

// Asks for a starting frequency, a number of channels and a step, then hands out the frequencies one by one.
class CAddFrequencyRange : public wxDialog {
public:
    // The page of the parent view's help book that F1 opens.
    static constexpr const char* kHelpTopic = "add_frequency_range.htm";

    // parent: the radio view's window.
    explicit CAddFrequencyRange(wxWindow* parent);
    ~CAddFrequencyRange() override;

    // Runs dialog 1006 with the caller's tab-separated step texts (empty: the defaults); IDOK or IDCANCEL, -1
    // when there is no dialog template.
    int DoModal(const wxString& stepList);
    // The next frequency of the range in Hz; 0 once the count is reached.
    int GetNextFrequency();

    // The step texts the step box offers for a step list.
    static std::vector<wxString> StepEntries(const wxString& stepList);

    // Reads the controls (what OK does before the dialog ends).
    bool TransferDataFromWindow() override;

private:
    void Init();

    wxSpinButton* m_spin = nullptr;
    wxChoice* m_stepBox = nullptr;
    wxTextCtrl* m_startEdit = nullptr;
    wxTextCtrl* m_countEdit = nullptr;
    wxWindow* m_parentWindow;
    wxString m_strStart;
    wxString m_strCount = "1";
    wxString m_strStepList;
    int m_nCount = 0;
    int m_nStart = 0;
    int m_nStep = 0;
    int m_nIndex = 0;
    std::unique_ptr<svc::IBandPlan> m_pBandPlan;
};

// A bare about dialog over template 1000.
class CAboutBox : public wxDialog {
public:
    explicit CAboutBox(wxWindow* parent);
    // IDOK or IDCANCEL; -1 when no resource module holds the template.
    int DoModal();

private:
    wxWindow* m_parentWindow;
};
