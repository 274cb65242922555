// The preferences dialog that a radio view opens from its Preferences command: four pages (grid display,
// memory defaults, font, other) that read and change the view's display state and options through its
// private messages, and the language choice kept in the settings.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "Platform/Types.h"
#include "Platform/Window.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxNotebook;
class wxRadioButton;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;
class CXMonoFontDialog;
namespace plat {
class CSpreadSheet;
class SpreadEvent;
} // namespace plat

inline constexpr UINT kPreferencesDialogId = 233;
inline constexpr UINT kDisplayPageId = 236;
inline constexpr UINT kGlobalSettingsPageId = 242;
inline constexpr UINT kMemoryDefaultsPageId = 243;
inline constexpr UINT kFontPageId = 258;
// The page of the owner view's help book that F1 opens.
inline constexpr const char* kPreferencesHelpTopic = "preferences.htm";

#pragma pack(push, 1)
// One entry of the hidden-column list a view passes: the column's title, its id (0 ends the list) and
// whether it is hidden now. The caller gives room for 104 entries.
struct ColumnToHideData {
    char16_t title[81];
    int32_t columnId;
    int16_t hidden;
};
#pragma pack(pop)
static_assert(sizeof(ColumnToHideData) == 168);
static_assert(offsetof(ColumnToHideData, columnId) == 162);
static_assert(offsetof(ColumnToHideData, hidden) == 166);

inline constexpr int kMaxColumnsToHide = 104;

// Runs the preferences dialog for a view (owner: the view's handle) with its hidden-column list.
extern "C" void RunPreferenceDlg(HWND owner, ColumnToHideData* columns);

// The common base of the modeless preference pages: each makes its window from its template with the
// resource switch.
class CBaseDialog : public wxPanel {
public:
    CBaseDialog(UINT templateId, wxWindow* parent);
    ~CBaseDialog() override;
    // Makes the page's window from template templateId as a child of parent; false (after a message) when
    // it cannot be made.
    virtual bool Create(UINT templateId, wxWindow* parent);

protected:
    // The switch and the creation; failure shows failureText under the program's title.
    bool CreatePage(UINT templateId, wxWindow* parent, const wxString& failureText);
    // Tells the preferences dialog that the user changed something on this page.
    void NotifyModified();

    UINT m_nIDTemplate;
    wxWindow* m_pParentWnd;
};

// Tells the preferences dialog above window that something changed (UM_PAGE_MODIFIED).
void NotifyPageModified(wxWindow* window);

// The Grid Display page: hidden columns, frozen columns, alternate-row colours, check boxes as combos and
// the language.
class CDisplay : public CBaseDialog {
public:
    CDisplay(HWND owner, wxWindow* parent);
    ~CDisplay() override;
    bool Create(UINT templateId, wxWindow* parent) override;
    void Apply();

    // What the language list offers: the text and the "Language" value of each entry.
    struct Language {
        wxString name;
        DWORD value;
    };
    static std::vector<Language> AvailableLanguages(const wxString& programFolder);

private:
    void InitPage();
    void OnColourButton(bool fore);
    void OnSpin(wxSpinEvent& event);

    HWND m_hOwner;
    plat::CSpreadSheet* m_columns = nullptr;
    plat::CSpreadSheet* m_sample = nullptr;
    wxTextCtrl* m_frozenEdit = nullptr;
    wxSpinButton* m_frozenSpin = nullptr;
    wxCheckBox* m_checkAsCombo = nullptr;
    wxChoice* m_language = nullptr;
    std::vector<DWORD> m_languageValues;
    bool m_settingsOk = false;
    COLORREF m_oddBack = 0, m_oddFore = 0, m_evenBack = 0, m_evenFore = 0;
};

// The Other page: where radio settings are kept, a new file for a read, a window per radio module.
class CGlobalSettings : public CBaseDialog {
public:
    CGlobalSettings(HWND owner, wxWindow* parent);
    ~CGlobalSettings() override;
    bool Create(UINT templateId, wxWindow* parent) override;
    void Apply();

private:
    HWND m_hOwner;
    wxRadioButton* m_separate = nullptr;
    wxRadioButton* m_single = nullptr;
    wxCheckBox* m_newFile = nullptr;
    wxCheckBox* m_windows = nullptr;
    int m_nSettingsChoice = -1;
};

// The Memory Defaults page: the standard offset list, a default offset per band and four grid options.
class CMemoryDefaults : public CBaseDialog {
public:
    CMemoryDefaults(HWND owner, wxWindow* parent);
    ~CMemoryDefaults() override;
    bool Create(UINT templateId, wxWindow* parent) override;
    // Sends the page's values to the view when the page changed; the offset list is stored when it changed.
    void Apply();

    // The longest offset list.
    static constexpr int kMaxEntries = 25;

    // The row that holds "END OF LIST" (the entry count plus one).
    int EndOfListRow() const { return m_nEndRow; }

private:
    struct Band {
        int control;
        const char* key;
        const char* defaultText;
        wxComboBox* box;
    };
    void InitPage();
    void LoadOffsetList();
    void LoadBands();
    void FillBoxes();
    void SortList();
    wxString ReadCell(int col, int row) const;
    void WriteCell(int col, int row, const wxString& text);
    // A cell's new text: a new or changed entry, accepted or refused.
    void EnterOffset(int row, const wxString& text);
    void OnKeyPress(plat::SpreadEvent& event);
    void OnBeforeEdit(plat::SpreadEvent& event);
    void OnEditMode(plat::SpreadEvent& event);
    void OnChange(plat::SpreadEvent& event);
    void OnLeaveCell(plat::SpreadEvent& event);
    void OnRemove(wxCommandEvent& event);
    void MarkChanged();
    void ShowInvalid(UINT textId);

    HWND m_hOwner;
    wxChar m_decimal = '.';
    plat::CSpreadSheet* m_grid = nullptr;
    std::array<Band, 6> m_bands;
    std::array<wxCheckBox*, 4> m_checks{};
    int m_nEndRow = 1;
    wxString m_strEditText;
    int m_nEditRow = 0;
    bool m_bChanged = false;
    bool m_bListChanged = false;
    bool m_bAdded = false;
    bool m_filling = false; // the page itself fills the band boxes
};

// The dialog: a tab control with the four pages, OK, Cancel and Apply.
class CPreferenceDlg : public wxDialog, public plat::MessageTarget {
public:
    // owner: the view; this form gives the pages no view to talk to.
    explicit CPreferenceDlg(HWND owner);
    // The form the view uses: the pages talk to the owner view, and the list of columns starts empty.
    CPreferenceDlg(HWND owner, const wxString& text);
    ~CPreferenceDlg() override;

    // Runs the dialog with the view's hidden-column list (entries up to the first column id 0).
    int DoModal(const ColumnToHideData* columns);
    static void AddColumnToHide(const wxString& title, int columnId, short hidden);

    // UM_PAGE_MODIFIED: Apply becomes possible and the default button.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The columns the Grid Display page lists, kept for the library.
    struct HideableColumn {
        wxString title;
        int columnId;
        short hidden;
    };
    static std::vector<HideableColumn>& ColumnsToHide();
    static constexpr size_t kMaxListedColumns = 75;

    // Runs every page's Apply in order, then Apply is off again.
    void ApplyPages();

private:
    void OnInitDialog();
    void OnOK(wxCommandEvent& event);

    HWND m_hOwner;
    HWND m_hPagesOwner;
    wxNotebook* m_tabs = nullptr;
    wxButton* m_apply = nullptr;
    bool m_bModified = false;
    CDisplay* m_pDisplay = nullptr;
    CMemoryDefaults* m_pMemoryDefaults = nullptr;
    CXMonoFontDialog* m_pFont = nullptr;
    CGlobalSettings* m_pGlobal = nullptr;
};
