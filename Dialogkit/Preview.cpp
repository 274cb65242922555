/*
 * Shows the print pages of a view's grid on screen, in a modal window whose toolbar is itself a
 * one-row grid. The window asks the owner view by messages for the grid's handle, the page count
 * and the job name, and the page control draws from the printout that this grid makes. Each page
 * or view change sends an event back to the window, which rewrites the page text, while the code
 * that caused the change then sets the paging buttons. The set-up dialog sends margins and
 * orientation to the owner and must then bind the control to the grid again, so that a new
 * printout takes them up. The zoom index and the shown flag are statics that outlive any one
 * window.
 */
#include "Dialogkit/Preview.h"

#include <algorithm>
#include <cmath>

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"

// Carries the first page shown in its int and is handled before PageChanged returns.
wxDEFINE_EVENT(EVT_PREVIEW_PAGE_CHANGE, wxCommandEvent);

namespace {

constexpr int kPreviewControl = 1004;
constexpr int kToolbarGrid = 1005;
constexpr int kToolbarColumns = 17;
// Longer page text is cut; "Page 100 of 250" just fits.
constexpr size_t kMaxPageText = 15;
// Characters the owner may write for the job name; the array that receives them has one more, for
// the closing zero.
constexpr size_t kJobNameBuffer = 80;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kToolbarBack = 0xC0C0C0;

// Set-up dialog controls.
constexpr int kPortrait = 1010;
constexpr int kLandscape = 1011;
// The position in this array is also the margin number in UM_GET_PRINT_MARGIN and
// UM_SET_PRINT_MARGIN, so the order must stay.
constexpr int kMarginEdits[] = {1014, 1015, 1016, 1017}; // left, right, top, bottom
constexpr int kZoomList = 1018;
constexpr size_t kMaxMarginText = 9;

constexpr double kTwipsPerInch = 1440;
// The print engine lays pages out at the resolution of a 96-dpi screen.
constexpr int kEnginePpi = 96;
constexpr int kGap = 10; // pixels around and between pages on screen

// The zoom choices: view type and its numbers.
struct ZoomSetting {
    CSpreadPreview::ViewType type;
    // Read for the Percentage type alone, just as across and down are read for Multiple alone; the
    // other types work from the window's size.
    int percent;
    int across, down;
};
// Entry i belongs to text i of CPreview::ZoomList, since the set-up list's selection is used as an
// index here. Add or move entries in both places, and keep kPageHeightZoom on the Page Height
// entry.
const ZoomSetting kZooms[] = {
    {CSpreadPreview::Percentage, 200, 1, 1}, {CSpreadPreview::Percentage, 150, 1, 1},
    {CSpreadPreview::Percentage, 100, 1, 1}, {CSpreadPreview::Percentage, 75, 1, 1},
    {CSpreadPreview::Percentage, 50, 1, 1},  {CSpreadPreview::Percentage, 25, 1, 1},
    {CSpreadPreview::Percentage, 10, 1, 1},  {CSpreadPreview::PageWidth, 0, 1, 1},
    {CSpreadPreview::PageHeight, 0, 1, 1},   {CSpreadPreview::WholePage, 0, 1, 1},
    {CSpreadPreview::Multiple, 0, 2, 1},     {CSpreadPreview::Multiple, 0, 3, 1},
    {CSpreadPreview::Multiple, 0, 2, 2},     {CSpreadPreview::Multiple, 0, 3, 2},
};
constexpr int kPageHeightZoom = 8;

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CSpreadPreview

CSpreadPreview::CSpreadPreview(wxWindow* parent, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE) {
    // wxAutoBufferedPaintDC needs this style, and OnPaint fills the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(10, 10);
    Bind(wxEVT_PAINT, &CSpreadPreview::OnPaint, this);
    // The fitted views take their scale from the client size, so a resize changes the page size
    // too. Skip lets the scrolled window do its own work on the event.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        UpdateVirtualSize();
        e.Skip();
    });
}

CSpreadPreview::~CSpreadPreview() = default;

// Starts afresh at page 1 with a new printout. A handle that is no spreadsheet leaves the control
// with no pages. The kept pictures must go here, because ShownPage looks at size and factor and
// would not notice that the contents changed.
void CSpreadPreview::SetSpreadHwnd(HWND grid) {
    m_grid = dynamic_cast<plat::CSpreadSheet*>(plat::TargetFromHandle(grid));
    m_printout.reset();
    m_pageCount = 0;
    m_kept.clear();
    if (m_grid) {
        m_printout = m_grid->CreatePrintout();
        m_orientation = m_grid->GetPrintOrientation();
        m_pageCount = m_grid->GetPrintPageCount();
    }
    m_currentPage = 1;
    UpdateVirtualSize();
    PageChanged();
}

// Asks for the paper at 1440 pixels per inch, so that one pixel is one twip: a Letter page comes
// to 12240 by 15840.
wxSize CSpreadPreview::PaperTwips() const {
    return plat::DefaultPaperPixels(m_orientation, static_cast<int>(kTwipsPerInch));
}

// Draws one page, counted from 1, on white. Factor 2 means 192 dpi, so a Letter page becomes 1632
// by 2112 pixels. A page out of range, a missing printout or a failed drawing gives an invalid
// bitmap, which callers must test with IsOk.
wxBitmap CSpreadPreview::RenderPage(int page, int factor) const {
    if (!m_printout || page < 1 || page > m_pageCount || factor < 1)
        return wxBitmap();
    // Whole multiples of the engine's own 96 dpi, so that its page breaks fall where they do on paper.
    const int ppi = kEnginePpi * factor;
    const wxSize pixels = plat::DefaultPaperPixels(m_orientation, kEnginePpi) * factor;
    wxBitmap bitmap(pixels, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!plat::RenderPrintPage(*m_printout, dc, page, pixels, ppi)) {
        dc.SelectObject(wxNullBitmap);
        return wxBitmap();
    }
    // The bitmap must leave the memory DC before others may use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CSpreadPreview::SetViewType(ViewType type) {
    m_viewType = type;
    UpdateVirtualSize();
    PageChanged();
}

// Sets the number without changing the view type, so it shows in the Percentage view alone.
void CSpreadPreview::SetZoomPercent(int percent) {
    m_percent = std::clamp(percent, 10, 400);
    UpdateVirtualSize();
}

// At least 1, because Scale divides by this count.
void CSpreadPreview::SetPagesAcross(int n) {
    m_across = std::max(1, n);
    UpdateVirtualSize();
}

void CSpreadPreview::SetPagesDown(int n) {
    m_down = std::max(1, n);
    UpdateVirtualSize();
}

// Toggles between 100% and the view type in use before: from Page Height the first call gives 100%
// and the second brings Page Height back.
void CSpreadPreview::SwitchZoomState() {
    if (m_viewType == Percentage && m_percent == 100) {
        m_viewType = m_savedType;
    } else {
        m_savedType = m_viewType;
        m_viewType = Percentage;
        m_percent = 100;
    }
    UpdateVirtualSize();
    PageChanged();
}

// Also the step of Next and Previous, and what UpdatePaging subtracts to find the last allowed
// start page.
int CSpreadPreview::GetPagesShown() const {
    return m_viewType == Multiple ? m_across * m_down : 1;
}

// Holds the lower bound alone. The upper one is kept by CPreview, which locks Next in time;
// OnPaint leaves out pages past the end.
void CSpreadPreview::SetCurrentPage(int page) {
    m_currentPage = std::max(1, page);
    PageChanged();
}

// Pixels per twip for the current view. At 100% on a 96-dpi screen this is 96 / 1440, which makes
// a 12240-twip page 816 pixels wide.
double CSpreadPreview::Scale() const {
    const wxSize paper = PaperTwips();
    const wxSize client = GetClientSize();
    // The outer gaps come off first; the floor of 1 keeps the single-page fits above zero in a
    // tiny window.
    const double w = std::max(1, client.x - 2 * kGap), h = std::max(1, client.y - 2 * kGap);
    const double screen = GetDPI().y / kTwipsPerInch;
    switch (m_viewType) {
    case Percentage:
        return screen * m_percent / 100.0;
    case PageWidth:
        return w / paper.x;
    case PageHeight:
        return h / paper.y;
    case Multiple:
        // Takes the tighter direction after removing the gaps between pages. With two Letter pages
        // across and a client width of 1020, w is 1000, 990 is left for paper, and each page gets
        // 495 pixels if the width decides.
        return std::min((w - kGap * (m_across - 1)) / (paper.x * m_across),
                        (h - kGap * (m_down - 1)) / (paper.y * m_down));
    case WholePage:
    default:
        return std::min(w / paper.x, h / paper.y);
    }
}

// Must follow every change of paper, view type, zoom or window size, or the scroll range no longer
// fits. There is one gap more than there are pages in each direction: two pages of 495 need 990 +
// 30 = 1020 pixels.
void CSpreadPreview::UpdateVirtualSize() {
    const wxSize paper = PaperTwips();
    const double s = Scale();
    const int across = m_viewType == Multiple ? m_across : 1, down = m_viewType == Multiple ? m_down : 1;
    SetVirtualSize(static_cast<int>(paper.x * s * across) + kGap * (across + 1),
                   static_cast<int>(paper.y * s * down) + kGap * (down + 1));
    Refresh();
}

// Call it after m_currentPage is set, since the listener reads the page back from this control at
// once.
void CSpreadPreview::PageChanged() {
    Refresh();
    wxCommandEvent e(EVT_PREVIEW_PAGE_CHANGE, GetId());
    e.SetEventObject(this);
    e.SetInt(m_currentPage);
    ProcessWindowEvent(e);
}

// Draws the visible group of pages in scrolled coordinates, which DoPrepareDC sets up. At 150% on
// a 96-dpi screen the factor rounds up to 2, so pages are rendered at 192 dpi and shrunk to 75% of
// that.
void CSpreadPreview::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    dc.Clear();
    const wxSize paper = PaperTwips();
    const double s = Scale();
    // At least one pixel each way, as an image cannot be scaled to nothing.
    const wxSize shown(std::max(1, static_cast<int>(paper.x * s)),
                       std::max(1, static_cast<int>(paper.y * s)));
    // Drawn at the next whole multiple of the engine's resolution, then scaled down to the view.
    const int factor = std::max(1, static_cast<int>(std::ceil(s * kTwipsPerInch / kEnginePpi)));
    const int across = m_viewType == Multiple ? m_across : 1, down = m_viewType == Multiple ? m_down : 1;
    for (int d = 0; d < down; ++d) {
        for (int a = 0; a < across; ++a) {
            // Pages run left to right, then down: three across and two down from page 4 show 4 to
            // 9. The first number past the end stops the drawing, since all later ones are higher.
            const int page = m_currentPage + d * across + a;
            if (page > GetPageCount())
                return;
            const wxPoint origin(kGap + static_cast<int>(a * (shown.x + kGap)),
                                 kGap + static_cast<int>(d * (shown.y + kGap)));
            // The reference holds until the next ShownPage call, which may drop this picture, so
            // it is drawn at once.
            const wxBitmap& drawn = ShownPage(page, shown, factor);
            // A page that could not be rendered leaves its place empty and the others still
            // appear.
            if (!drawn.IsOk())
                continue;
            dc.DrawBitmap(drawn, origin);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(wxRect(origin, shown));
        }
    }
}

// Gives the page's picture at its size on screen, from the kept ones if possible, so that
// scrolling does not render again. A failed page is kept as an invalid bitmap and is not tried
// again until the pictures are cleared.
const wxBitmap& CSpreadPreview::ShownPage(int page, const wxSize& shown, int factor) {
    // Pages kept at most, in bytes of their pictures: those nearest the current page stay.
    constexpr size_t kKeptBytes = 64 * 1024 * 1024;
    // Pictures are found by page number alone, so all of them must share one size and factor.
    if (shown != m_keptSize || factor != m_keptFactor) {
        m_kept.clear();
        m_keptSize = shown;
        m_keptFactor = factor;
    }
    auto found = m_kept.find(page);
    if (found != m_kept.end())
        return found->second;
    // Counts four bytes a pixel. At 816 by 1056 a page takes 3,446,784 bytes, so 19 fit in the
    // limit.
    const size_t pageBytes = static_cast<size_t>(shown.x) * static_cast<size_t>(shown.y) * 4;
    // Makes room before the new page is added. If one page alone is over the limit, the map is
    // emptied and that page is still kept.
    while (!m_kept.empty() && (m_kept.size() + 1) * pageBytes > kKeptBytes) {
        auto farthest = std::max_element(m_kept.begin(), m_kept.end(), [this](const auto& a, const auto& b) {
            return std::abs(a.first - m_currentPage) < std::abs(b.first - m_currentPage);
        });
        m_kept.erase(farthest);
    }
    wxBitmap scaled;
    const wxBitmap drawn = RenderPage(page, factor);
    if (drawn.IsOk())
        scaled = wxBitmap(drawn.ConvertToImage().Scale(shown.x, shown.y, wxIMAGE_QUALITY_HIGH));
    return m_kept.emplace(page, scaled).first->second;
}

// ---------------------------------------------------------------------------------------------------------
// CPreview

const std::vector<wxString>& CPreview::ZoomList() {
    // Same order as kZooms, entry for entry.
    static const std::vector<wxString> list{
        "200%",       "150%",        "100%",       "75%",       "50%",         "25%",        "10%",
        "Page Width", "Page Height", "Whole Page", "Two Pages", "Three Pages", "Four Pages", "Six Pages"};
    return list;
}

// The index last chosen, which the set-up dialog preselects. Each opening of the preview puts it
// back to Page Height.
int& CPreview::CurrentZoom() {
    static int zoom = kPageHeightZoom;
    return zoom;
}

// Set once the window is filled; cleared by the Close button and by the next CPreview constructed.
bool& CPreview::Shown() {
    static bool shown = false;
    return shown;
}

CPreview::CPreview(HWND owner) : m_hOwner(owner) {
    Shown() = false;
}

CPreview::~CPreview() = default;

// Returns -1 when the template or its toolbar grid cannot be had. Everything is bound and filled
// before ShowModal, which does not return until the window ends.
int CPreview::DoModal() {
    wxWindow* parent = dialogkit::ParentOf(m_hOwner);
    if (!dialogkit::LoadTemplate(this, parent, kPreviewDialogId))
        return -1;
    m_toolbar = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(this, kToolbarGrid));
    if (!m_toolbar)
        return -1;
    // A child window, so the dialog destroys it. The next call puts it into the template's
    // placeholder, found by the control number written as text.
    m_preview = new CSpreadPreview(this, kPreviewControl);
    wxXmlResource::Get()->AttachUnknownControl(wxString::Format("%d", kPreviewControl), m_preview, this);
    m_toolbar->Bind(plat::EVT_SPREAD_BUTTON_CLICKED, &CPreview::OnButtonClickedSpread, this);
    m_toolbar->Bind(plat::EVT_SPREAD_TEXT_TIP_FETCH, &CPreview::OnTextTipFetch, this);
    // Bound before OnFirstShow, whose zoom and grid calls already send this event.
    m_preview->Bind(EVT_PREVIEW_PAGE_CHANGE, [this](wxCommandEvent&) { UpdatePageCount(); });
    // The title bar's close box and Escape end the preview without the Close button's bookkeeping.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { dialogkit::EndDialog(this, wxID_CANCEL); });
    // The hook sees Escape before the toolbar grid, which has the focus; Close then goes through
    // the close handler above.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers())
            Close();
        else
            e.Skip();
    });
    // Pages want all the room there is: the screen that shows the owner, less the desktop's panels.
    const int display = wxDisplay::GetFromWindow(parent ? wxGetTopLevelParent(parent) : this);
    SetSize(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
    OnFirstShow();
    return dialogkit::ModalResult(ShowModal());
}

// Fetches the grid anew and returns to page 1. The set-up dialog calls it too, after sending its
// values.
void CPreview::BindToGrid() {
    // From the first page, whose text the preview's page-change event writes.
    m_preview->SetSpreadHwnd(reinterpret_cast<HWND>(::SendMessage(m_hOwner, UM_GET_SPREAD_HWND, 0, 0)));
    UpdatePaging();
}

int CPreview::PageCount() const {
    return static_cast<int>(::SendMessage(m_hOwner, UM_GET_PRINT_PAGE_COUNT, 0, 0));
}

void CPreview::UpdatePaging() {
    // Whenever the first page shown or the number shown changes, so that paging never leaves the pages.
    const int current = m_preview->GetCurrentPage();
    // With 10 pages and two shown, Next stays on at page 8, since 10 - 2 is not below 8, and goes
    // off at page 9. With no pages, both buttons are off.
    if (current > 1)
        EnableButton(ColPrevious, 1);
    else
        DisableButton(ColPrevious, 1);
    if (PageCount() - m_preview->GetPagesShown() < current)
        DisableButton(ColNext, 0);
    else
        EnableButton(ColNext, 0);
}

// The toolbar must come first, because paging locks and unlocks buttons it creates. The zoom comes
// before the grid, so that UpdatePaging counts with the right number of pages shown.
void CPreview::OnFirstShow() {
    SetupToolbar();
    CurrentZoom() = kPageHeightZoom;
    SetZoom(CurrentZoom());
    BindToGrid();
    m_toolbar->SetFocus();
    // Zeroed and one longer than the size told to the owner, so the text ends even when all 80
    // characters are used. Without a name the template's title stays.
    char16_t name[kJobNameBuffer + 1] = {};
    if (::SendMessage(m_hOwner, UM_GET_PRINT_JOB_NAME, kJobNameBuffer, reinterpret_cast<LPARAM>(name)) > 0)
        SetTitle(wxString::Format("Print Preview for %s", plat::ReadUtf16(name, kJobNameBuffer)));
    Shown() = true;
}

void CPreview::SetupToolbar() {
    m_toolbar->SetMaxRows(1);
    m_toolbar->SetMaxCols(kToolbarColumns);
    m_toolbar->SetDisplayColHeaders(false);
    m_toolbar->SetDisplayRowHeaders(false);
    m_toolbar->SetScrollBars(0);
    m_toolbar->SetRowHeight(1, 15);
    // Odd columns are narrow spacers; the page text gets its own width afterwards.
    for (int c = 1; c <= 15; c += 2)
        m_toolbar->SetColWidth(c, 0.3);
    m_toolbar->SetColWidth(ColPageText, 15);
    m_toolbar->SetFontSize(8);
    m_toolbar->SetBlockMode(true);
    m_toolbar->SetCol(-1);
    m_toolbar->SetRow(-1);
    m_toolbar->SetCol2(-1);
    m_toolbar->SetRow2(-1);
    m_toolbar->SetBackColor(kToolbarBack);
    m_toolbar->SetForeColor(kBlack);
    // Locks the whole block first; the loop below unlocks just the buttons, so the text and
    // spacers stay closed to typing once protection is on.
    m_toolbar->SetLock(true);
    m_toolbar->SetBlockMode(false);
    m_toolbar->SetTextTip(2);
    m_toolbar->SetTextTipAppearance("MS Sans Serif", 8, false, false, 0x0FFFFF, 0);
    const struct {
        int col;
        const char* text;
    } buttons[] = {{ColNext, "Next"},   {ColPrevious, "Previous"}, {ColZoom, "Zoom"},
                   {ColPrint, "Print"}, {ColSetup, "Setup"},       {ColClose, "Close"}};
    m_toolbar->SetRow(1);
    for (const auto& b : buttons) {
        m_toolbar->SetCol(b.col);
        m_toolbar->SetCellType(plat::SS_CELL_TYPE_BUTTON);
        m_toolbar->SetTypeButtonText(b.text);
        m_toolbar->SetLock(false);
    }
    m_toolbar->SetProtect(true);
}

// The lock is the real state, which IsButtonEnabled reads back; the colour merely shows it.
void CPreview::EnableButton(int col, int) {
    m_toolbar->SetRow(1);
    m_toolbar->SetCol(col);
    m_toolbar->SetLock(false);
    m_toolbar->SetForeColor(kBlack);
}

void CPreview::DisableButton(int col, int) {
    m_toolbar->SetRow(1);
    m_toolbar->SetCol(col);
    m_toolbar->SetLock(true);
    m_toolbar->SetForeColor(kGrey);
}

// Leaves the toolbar's current row and column on this cell, so callers that go on to another cell
// must set them again.
bool CPreview::IsButtonEnabled(int col) const {
    m_toolbar->SetRow(1);
    m_toolbar->SetCol(col);
    return m_toolbar->GetCellType() == plat::SS_CELL_TYPE_BUTTON && !m_toolbar->GetLock();
}

void CPreview::UpdatePageCount() {
    if (!m_toolbar || !m_preview)
        return;
    m_toolbar->SetRow(1);
    m_toolbar->SetCol(ColPageText);
    m_toolbar->SetText(
        wxString::Format("Page %d of %d", m_preview->GetCurrentPage(), PageCount()).Left(kMaxPageText));
}

// Sets the numbers before the type, so that the page event sent by SetViewType finds them in
// place. An index out of range, such as -1 for no selection, changes nothing.
void CPreview::SetZoom(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kZooms)) || !m_preview)
        return;
    const ZoomSetting& z = kZooms[index];
    if (z.type == CSpreadPreview::Percentage)
        m_preview->SetZoomPercent(z.percent);
    if (z.type == CSpreadPreview::Multiple) {
        m_preview->SetPagesAcross(z.across);
        m_preview->SetPagesDown(z.down);
    }
    m_preview->SetViewType(z.type);
}

void CPreview::OnButtonClickedSpread(plat::SpreadEvent& event) {
    // A locked button may still be clicked, so the lock is tested here.
    if (event.row != 1 || !IsButtonEnabled(event.col))
        return;
    const int current = m_preview->GetCurrentPage();
    const int shown = m_preview->GetPagesShown();
    switch (event.col) {
    case ColNext:
        if (current <= PageCount())
            m_preview->SetCurrentPage(current + shown);
        UpdatePaging();
        break;
    case ColPrevious:
        // Steps back a whole group but not before page 1: from page 2 with four shown, 2 - 4
        // becomes 1.
        if (current > 1)
            m_preview->SetCurrentPage(std::max(1, current - shown));
        UpdatePaging();
        break;
    case ColZoom:
        m_preview->SwitchZoomState();
        // The toggle may change how many pages are shown, and with it whether Next is allowed.
        UpdatePaging();
        break;
    case ColPrint:
        ::SendMessage(m_hOwner, UM_PRINT, 0, 0);
        break;
    case ColSetup: {
        // OK in this dialog calls SetZoom and BindToGrid on this window before DoModal returns.
        CSetupPageDlg setup(m_hOwner, this);
        setup.DoModal();
        break;
    }
    case ColClose:
        Shown() = false;
        dialogkit::EndDialog(this, 1);
        break;
    default:
        break;
    }
}

// An enabled button shows its caption, an edit cell its text if it has any; a disabled button
// gives no tip.
void CPreview::OnTextTipFetch(plat::SpreadEvent& event) {
    event.showTip = false;
    m_toolbar->SetRow(event.row);
    m_toolbar->SetCol(event.col);
    if (event.row == 1 && IsButtonEnabled(event.col)) {
        event.showTip = true;
        event.tipText = m_toolbar->GetTypeButtonText();
        return;
    }
    const wxString text = m_toolbar->GetText();
    if (m_toolbar->GetCellType() == plat::SS_CELL_TYPE_EDIT && !text.empty()) {
        event.showTip = true;
        event.tipText = text;
    }
}

// ---------------------------------------------------------------------------------------------------------
// CSetupPageDlg

CSetupPageDlg::CSetupPageDlg(HWND owner, CPreview* preview) : m_hOwner(owner), m_preview(preview) {}

CSetupPageDlg::~CSetupPageDlg() = default;

int CSetupPageDlg::DoModal() {
    if (!dialogkit::LoadTemplate(this, m_preview, kSetupPageDialogId))
        return -1;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

// Fills the controls from the owner's present values. A control missing from the template stays
// null and is passed over here and in OnOK.
void CSetupPageDlg::OnInitDialog() {
    m_portrait = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(this, kPortrait));
    m_landscape = dynamic_cast<wxRadioButton*>(plat::GetDlgItem(this, kLandscape));
    for (int i = 0; i < 4; ++i)
        m_margins[i] = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kMarginEdits[i]));
    m_zoom = dynamic_cast<wxChoice*>(plat::GetDlgItem(this, kZoomList));
    for (WPARAM i = 0; i < 4; ++i) {
        // Margins come in twips and are shown in inches: 1080 gives 0.75. ChangeValue sets the
        // text without a change event.
        if (m_margins[i])
            m_margins[i]->ChangeValue(
                wxString::Format("%.4g", ::SendMessage(m_hOwner, UM_GET_PRINT_MARGIN, i, 0) / kTwipsPerInch));
    }
    // Orientation 2 is landscape; any other answer selects portrait.
    const bool landscape = ::SendMessage(m_hOwner, UM_GET_PRINT_ORIENTATION, 0, 0) == 2;
    if (m_portrait && m_landscape)
        (landscape ? m_landscape : m_portrait)->SetValue(true);
    if (m_zoom) {
        for (const wxString& z : CPreview::ZoomList())
            m_zoom->Append(z);
        m_zoom->SetSelection(CPreview::CurrentZoom());
    }
    Bind(wxEVT_BUTTON, &CSetupPageDlg::OnOK, this, wxID_OK);
}

// The order matters: margins and orientation must reach the owner before BindToGrid makes the new
// printout, or the preview would show the old layout.
void CSetupPageDlg::OnOK(wxCommandEvent&) {
    const int zoom = m_zoom ? m_zoom->GetSelection() : CPreview::CurrentZoom();
    if (m_preview)
        m_preview->SetZoom(zoom);
    // Left, top, right, bottom, as the margins have always been sent.
    for (WPARAM which : {0u, 2u, 1u, 3u}) {
        // Text that is empty or no number sends a margin of 0; "0.75" sends 1080 twips.
        double inches = 0;
        if (!m_margins[which] || !m_margins[which]->GetValue().Left(kMaxMarginText).ToCDouble(&inches))
            inches = 0;
        ::SendMessage(m_hOwner, UM_SET_PRINT_MARGIN, which, static_cast<LPARAM>(inches * kTwipsPerInch));
    }
    ::SendMessage(m_hOwner, UM_SET_PRINT_ORIENTATION, 0, m_landscape && m_landscape->GetValue() ? 2 : 1);
    // With nothing selected, the stored index stays as it was.
    if (zoom >= 0)
        CPreview::CurrentZoom() = zoom;
    if (m_preview)
        m_preview->BindToGrid();
    dialogkit::EndDialog(this, wxID_OK);
}

// Returns when the preview has ended; the window lives on the stack for that time.
void RunPreviewDialog(HWND owner) {
    CPreview dlg(owner);
    dlg.DoModal();
}
