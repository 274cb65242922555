// Print preview of a grid and its page set-up. The preview shows the pages of the owner's grid with a
// one-row toolbar of buttons above them; everything about the printing itself (margins, orientation, page
// count, job name, the print) is asked from, or handed to, the owner view through its private messages.
#pragma once

#include <array>
#include <vector>

#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include "Platform/Types.h"

class wxChoice;
class wxRadioButton;
class wxTextCtrl;
namespace plat {
class CSpreadSheet;
class SpreadEvent;
} // namespace plat

inline constexpr UINT kPreviewDialogId = 130;
inline constexpr UINT kSetupPageDialogId = 244;

// The preview control: draws the pages of a grid's shown sheet, laid out on paper as they print.
class CSpreadPreview : public wxScrolledWindow {
public:
    // View types.
    enum ViewType { WholePage = 0, Percentage = 2, PageWidth = 3, PageHeight = 4, Multiple = 5 };

    CSpreadPreview(wxWindow* parent, wxWindowID id);

    // The grid whose pages are shown (its handle, as the view answers UM_GET_SPREAD_HWND); the layout is
    // made afresh, and the first page shown.
    void SetSpreadHwnd(HWND grid);
    // Paper: orientation 1 portrait, 2 landscape; margins in twips (left, right, top, bottom).
    void SetPaper(int orientation, const std::array<long, 4>& marginsTwips);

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
    // The pages of the grid as laid out now.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    // Draws one page (from 1) in twips onto dc, whose user scale the caller has set; nothing for a page
    // that does not exist.
    void RenderPage(wxDC& dc, int page) const;
    // The paper's size in twips.
    wxSize PaperTwips() const;

private:
    struct Page {
        std::vector<int> rows; // grid rows of the page, after the header row
        std::vector<int> cols; // grid columns, after the row-header column
    };
    void Paginate();
    double Scale() const; // pixels per twip for the view
    void OnPaint(wxPaintEvent& event);
    void UpdateVirtualSize();
    void PageChanged();

    plat::CSpreadSheet* m_grid = nullptr;
    int m_orientation = 1;
    std::array<long, 4> m_margins{720, 720, 720, 720};
    ViewType m_viewType = PageHeight;
    ViewType m_savedType = PageHeight;
    int m_percent = 100;
    int m_across = 1;
    int m_down = 1;
    int m_currentPage = 1;
    std::vector<Page> m_pages;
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
    CSpreadPreview* GetPreviewControl() const { return m_preview; }
    plat::CSpreadSheet* GetToolbar() const { return m_toolbar; }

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
    void BindToGrid();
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
    void InitDialog();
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
