// The list view that every list window shows: a grid of channel rows above two rows of controls that
// filter the rows by band, choose the columns that feed the radio's name and comment, choose the radio
// module for a new radio file, and select or unselect all rows. Views of a list derive from it and supply
// the columns (InitSpreadSheet) and the rows (FillGrid); the base sends the rows into a new radio document
// or copies them to the clipboard.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Window.h"
#include "Services/IBandPlan.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/StdMemory.h"

class CClipBoard;
class CCheckComboBox;
class wxButton;
class wxChoice;
class wxMenuBar;
class wxProgressDialog;
class wxStaticText;

// Control ids of the form.
inline constexpr int IDC_LIST_GRID = 1000;
inline constexpr int IDC_BANDS_LABEL = 1001;
inline constexpr int IDC_MODULE_LIST = 1002;
inline constexpr int IDC_MODULES_LABEL = 1004;
inline constexpr int IDC_CREATE_FILE = 1006;
inline constexpr int IDC_NAME_SOURCE = 1009;
inline constexpr int IDC_COMMENT_SOURCE = 1012;
inline constexpr int IDC_BAND_FILTER = 1014;
inline constexpr int IDC_NAME_LABEL = 1017;
inline constexpr int IDC_COMMENT_LABEL = 1019;
inline constexpr int IDC_SELECT_ALL = 1022;
inline constexpr int IDC_UNSELECT_ALL = 1024;

class CBaseView : public wxPanel, public plat::MessageTarget {
public:
    // Creates the services; a service that cannot be made is raised as a COM error (plat::ComError).
    CBaseView();
    ~CBaseView() override;
    // Makes the form's window and its controls.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    virtual UINT GetCloseNotification() const { return UM_VIEW_FRAME_CLOSED; }
    virtual bool RunSearchDialog() { return true; }
    // Sets up the grid, the font, the rows, the module list and the band filter.
    virtual void OnInitialUpdate();
    // Whether the user cancelled the search while the directory was asked: the window is then not made.
    bool SearchCancelled() const { return m_searchCancelled; }

    // The title string id of grid column index + 2.
    virtual UINT GetColumnTitleId(int index, UINT firstTitleId) const { return index + firstTitleId; }
    // A column title from the library's own string table.
    static wxString LoadColumnTitle(UINT id);
    wxString DecorateHeader(const wxString& title) const;
    void MarkSourceColumn(const wxString& title, const wxString& marker);
    // Puts the texts of the Name and Comment source columns of a grid row into the record.
    void ApplyNameAndComment(StdMemory& rec, int row);
    bool OnBandFilterChanged();
    wxString GetRowFrequencyText(const wxString& category, const wxString& frequency, const wxString& note);
    void SetSheetFont(const wxString& face, int size);
    double ScaleSheetFont();
    // Sizes the grid for a list of rows and columns: a taller title row, whole rows selected, the font
    // scaled.
    void SetUpSheet(int rows, int cols);
    void BeginGridUpdate();
    void EndGridUpdate();

    // The location lookup (LocationLookup.cpp): the chosen place's formatted address for a place name in
    // the ANSI code page, empty when nothing was found or chosen; the chosen place's coordinates stay in the
    // view. The window that asks is disabled while the service is asked.
    wxString GeocodeLocation(const std::string& location, wxWindow* asking = nullptr);
    // Lets the user choose among the places found: the chosen index, -1 when cancelled.
    int ChooseGeocodeResult();
    const wxString& GetChosenLatitude() const { return m_chosenLatitude; }
    const wxString& GetChosenLongitude() const { return m_chosenLongitude; }

    // The rows that are sent or copied: the selected rows not hidden by the band filter, or without a
    // selection every row that is not hidden.
    std::vector<int> ChooseRows();
    // Writes the chosen rows into the radio view through its messages, then names the rows left out.
    void SendRowsToView(HWND radioView);
    // The create button: the rows go into a new document of the chosen module.
    void CreateFile();
    // Copy: the rows go on the clipboard.
    void CopyRows();
    void SelectAll();
    void UnselectAll();
    // The position of the first top-level menu of the bar titled exactly text; -1 when none is.
    static int FindMenuItem(const wxMenuBar* menu, const wxString& text);
    // The grid's context menu at a point of the grid: the Edit menu of the host's menu bar.
    void ShowContextMenu(const wxPoint& where);
    // The name source (1009) or comment source (1012) chosen from its list.
    void ChooseSource(int listId);
    // The create button's caption for the chosen module.
    void UpdateCreateButton();

    plat::CSpreadSheet* GetGrid() const { return m_grid; }
    CCheckComboBox* GetBandFilter() const { return m_bandFilter; }
    wxChoice* GetModuleList() const { return m_moduleList; }
    wxChoice* GetNameList() const { return m_nameList; }
    wxChoice* GetCommentList() const { return m_commentList; }
    wxButton* GetCreateButton() const { return m_createButton; }
    const wxString& GetNameSource() const { return m_nameSource; }
    const wxString& GetCommentSource() const { return m_commentSource; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Printing (ListPrint.cpp): the page set-up from the settings, the print command and the preview.
    virtual void PreparePrint();
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    // The print messages of the preview and its set-up; false for any other message.
    bool AnswerPrintMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    // Puts the default printer's orientation back when PreparePrint changed it.
    void RestorePrinterOrientation();

    virtual void InitSpreadSheet() {}
    virtual void FillGrid() {}
    // Shows how far FillGrid has come, with Cancel, once a list is long enough to take more than a moment:
    // called for each row with the rows done of count; false once the user has pressed Cancel, when the view
    // stops and lists the rows it has.
    bool FillProgress(int done, int count);
    // The list window's title; empty outside one.
    wxString Title() const;
    // A row as the user finds it in the list: its number, frequency and name.
    wxString RowText(int row, const StdMemory& rec) const;
    void ArrangeControls();
    void SaveSources();

    plat::CSpreadSheet* m_grid = nullptr;
    CClipBoard* m_clipboard = nullptr;
    bool m_showNamesAuto = false;
    CCheckComboBox* m_bandFilter = nullptr;
    wxChoice* m_moduleList = nullptr;
    wxChoice* m_nameList = nullptr;
    wxChoice* m_commentList = nullptr;
    wxButton* m_createButton = nullptr;
    wxString m_settingsSection = "Base";
    UINT m_firstTitleId = 141;
    // The records of the rows; each row's item data is its record's address.
    std::vector<StdMemory> m_records;
    bool m_nameChosen = false;
    bool m_commentChosen = false;
    bool m_nameCustomised = false;
    bool m_commentCustomised = false;
    wxUniChar m_decimalSeparator = '.';
    std::unique_ptr<svc::ISettingsStore> m_settings;
    std::unique_ptr<svc::IBandPlan> m_bandPlan;
    wxString m_nameSource;
    wxString m_commentSource;
    wxString m_lastFrequencyText;
    int m_recordCount = -1;
    bool m_searchCancelled = false;
    std::vector<wxString> m_bandNames;
    std::vector<BYTE> m_bandStatesNow;
    std::vector<BYTE> m_bandStatesBefore;
    std::unique_ptr<wxBusyCursor> m_busy;
    std::unique_ptr<wxProgressDialog> m_fillProgress;
    std::chrono::steady_clock::time_point m_fillUpdated;
    bool m_fillCancelled = false;
    // The places of the last location lookup, in the geocoder's order, and the coordinates chosen.
    std::vector<wxString> m_geoAddresses;
    std::vector<wxString> m_geoLatitudes;
    std::vector<wxString> m_geoLongitudes;
    wxString m_chosenLatitude;
    wxString m_chosenLongitude;
    // Print set-up: margins in twips (left, right, top, bottom), orientation (1 portrait, 2 landscape),
    // scaling, and the printer's orientation to put back after a job (0: none).
    LONG m_printMargin[4] = {720, 720, 720, 720};
    LONG m_printOrientation = 2;
    LONG m_printScaling = 0;
    int m_printerOrientation = 0;
};
