// Print preview of a grid and its page set-up. The preview shows the pages of the owner's grid with a
// one-row toolbar of buttons above them; everything about the printing itself (margins, orientation, page
// count, job name, the print) is asked from, or handed to, the owner view through its private messages.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include "Platform/Types.h"

class wxChoice;
class wxPrintout;
class wxRadioButton;
class wxTextCtrl;
namespace plat {
class CSpreadSheet;
class SpreadEvent;
} // namespace plat

inline constexpr UINT kPreviewDialogId = 130;
inline constexpr UINT kSetupPageDialogId = 244;

// The preview control: shows the pages of a grid's sheet as the grid's print engine lays them out and draws
// them, so that what is previewed is what prints.
class CSpreadPreview : public wxScrolledWindow {
public:
    // View types.
    enum ViewType { WholePage = 0, Percentage = 2, PageWidth = 3, PageHeight = 4, Multiple = 5 };

    CSpreadPreview(wxWindow* parent, wxWindowID id);
    ~CSpreadPreview() override;

    // The grid whose pages are shown (its handle, as the view answers UM_GET_SPREAD_HWND); its print
    // settings are taken afresh, and the first page shown.
    void SetSpreadHwnd(HWND grid);

    void SetViewType(ViewType type);
    ViewType GetViewType() const { return m_viewType; }
    void SetZoomPercent(int percent);
    int GetZoomPercent() const { return m_percent; }
    void SetPagesAcross(int n);
    void SetPagesDown(int n);
    // Switches between the chosen view and the page at 100 percent.
    void SwitchZoomState();

    // The first page shown (from 1) and how many are shown at once.
    void SetCurrentPage(int page);
    int GetCurrentPage() const { return m_currentPage; }
    int GetPagesShown() const;
    // The grid's pages as its print engine counts them.
    int GetPageCount() const { return m_pageCount; }

    // One page (from 1) as the print engine draws it at factor times 96 dots per inch; an invalid bitmap
    // for a page that does not exist.
    wxBitmap RenderPage(int page, int factor = 1) const;
    // The paper's size in twips.
    wxSize PaperTwips() const;

private:
    double Scale() const; // pixels per twip for the view
    void OnPaint(wxPaintEvent& event);
    // A page as shown at that size, drawn at factor times the engine's resolution; kept until the grid, its
    // page set-up or the view's scale changes.
    const wxBitmap& ShownPage(int page, const wxSize& shown, int factor);
    void UpdateVirtualSize();
    void PageChanged();

    plat::CSpreadSheet* m_grid = nullptr;
    std::unique_ptr<wxPrintout> m_printout;
    int m_pageCount = 0;
    short m_orientation = 1;
    ViewType m_viewType = PageHeight;
    ViewType m_savedType = PageHeight;
    int m_percent = 100;
    int m_across = 1;
    int m_down = 1;
    int m_currentPage = 1;
    std::map<int, wxBitmap> m_kept;
    wxSize m_keptSize;
    int m_keptFactor = 0;
};

// Raised by the preview control when the page it shows changes.
wxDECLARE_EVENT(EVT_PREVIEW_PAGE_CHANGE, wxCommandEvent);

class CPreview : public wxDialog {
public:
    explicit CPreview(HWND owner);
    ~CPreview() override;

    // Runs the preview modally from its template (no resource switch): 1 when Close ended it.
    int DoModal();

    // Applies a zoom choice (0-13, the zoom list's order) to the preview; other values do nothing.
    void SetZoom(int index);
    void EnableButton(int col, int pictures);
    void DisableButton(int col, int pictures);
    void UpdatePageCount();
    // Shows the owner's grid afresh (as its print settings now lay it out) from the first page.
    void BindToGrid();
    CSpreadPreview* GetPreviewControl() const { return m_preview; }

    // The zoom list's entries, whose index is the zoom choice.
    static const std::vector<wxString>& ZoomList();
    // The choice kept for the library (also the set-up dialog's) and whether a preview is showing.
    static int& CurrentZoom();
    static bool& Shown();

    // Toolbar columns of the buttons and the page text.
    enum Column {
        ColNext = 2,
        ColPrevious = 4,
        ColZoom = 6,
        ColPrint = 8,
        ColSetup = 10,
        ColPageText = 14,
        ColClose = 16
    };

private:
    void OnFirstShow();
    void SetupToolbar();
    void OnButtonClickedSpread(plat::SpreadEvent& event);
    void OnTextTipFetch(plat::SpreadEvent& event);
    // The owner's page count.
    int PageCount() const;
    // Previous and Next as the first page shown and the number shown allow.
    void UpdatePaging();
    bool IsButtonEnabled(int col) const;

    HWND m_hOwner;
    CSpreadPreview* m_preview = nullptr;
    plat::CSpreadSheet* m_toolbar = nullptr;
};

class CSetupPageDlg : public wxDialog {
public:
    CSetupPageDlg(HWND owner, CPreview* preview);
    ~CSetupPageDlg() override;
    int DoModal();

private:
    void OnInitDialog();
    void OnOK(wxCommandEvent& event);

    HWND m_hOwner;
    CPreview* m_preview;
    wxRadioButton* m_portrait = nullptr;
    wxRadioButton* m_landscape = nullptr;
    wxTextCtrl* m_margins[4] = {}; // left, right, top, bottom
    wxChoice* m_zoom = nullptr;
};

// Entry point for callers that bind the library by name: runs the preview modally for the owner view.
extern "C" void RunPreviewDialog(HWND owner);
