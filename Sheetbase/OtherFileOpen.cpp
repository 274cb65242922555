/*
 * Shows the channels read from another radio's file in a modeless dialog with a locked two-sheet
 * grid, and copies chosen rows to the clipboard. CreateOFO decodes the file into m_channels,
 * builds the window and fills the sheets: memories on sheet 1, limit channels on sheet 2. Copying
 * goes back to the records in m_channels rather than to cell text, so grid row n must stay record
 * n - 1 of its sheet. Closing destroys the dialog, so it has to be created on the heap.
 */
#include "Sheetbase/OtherFileOpen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Respack/Respack.h"
#include "Sheetbase/RowClipboard.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr int kColumns = 7;
constexpr UINT IDS_MEMORIES = 5000;
constexpr UINT IDS_LIMIT_MEMORIES = 5001;
// Entry 0 is the title of grid column 1; FillGrid's cell texts must stay in this same order.
const char* const kColumnTitles[kColumns] = {"Receive Frequency",
                                             "Transmit Frequency",
                                             "Offset Frequency",
                                             "Offset Direction",
                                             "Operating Mode",
                                             "Name",
                                             "Comment"};

// Hertz as megahertz, without trailing zeros beyond the first decimal.
wxString FormatMHz(double hz) {
    // FromCDouble writes a "." in every locale, which the ".0" test relies on. 146520000 gives
    // "146.520000" and then "146.52", while 7000000 stops at "7.0".
    wxString text = wxString::FromCDouble(hz / 1000000.0, 6);
    while (text.EndsWith("0") && !text.EndsWith(".0"))
        text.RemoveLast();
    return text;
}

wxString CodeNameText(const CodeName* table, int code) {
    const char* name = CodeNameLookup(table, code);
    // A null name turns into an empty cell.
    return name ? wxString(name) : wxString();
}

} // namespace

COtherFileOpen::COtherFileOpen(wxWindow* parent) : m_owner(parent) {}

COtherFileOpen::~COtherFileOpen() = default;

// The file is decoded before the window exists because the radio's name becomes the title. Answers
// 1 once the dialog is shown, or 0 if the window could not be created.
int COtherFileOpen::CreateOFO(std::span<const uint8_t> file) {
    m_channels = sheetbase::ReadOtherRadioChannels(file);
    if (!Create(m_owner, wxID_ANY, m_channels.radioName, wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)) {
        MessageBox(nullptr, "Create() failed", "OtherFileOpen", MB_OK);
        return 0;
    }
    const HINSTANCE resources = GetLangResInst();

    m_grid = new plat::CSpreadSheet(this, IDC_GRID);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_COPY, "&Copy"), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, IDC_SELECT_ALL, "&Select All"), 0, wxRIGHT, FromDIP(6));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, IDC_HELP_BUTTON, "&Help"), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_OK, "C&lose"), 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_grid, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizer(top);
    SetSize(ConvertDialogToPixels(wxSize(623, 330)));
    SetEscapeId(wxID_CANCEL);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditCopy(); }, IDC_COPY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); }, IDC_SELECT_ALL);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, IDC_HELP_BUTTON);
    // Menu commands lead to the same two methods as the buttons, so both routes behave alike.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnEditCopy(); }, plat::CommandToId(ID_EDIT_COPY));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSelectAll(); }, plat::CommandToId(ID_EDIT_SELECT_ALL));
    // Taking over both ids keeps wxDialog's own handling from merely hiding a modeless dialog,
    // which would leave it in memory.
    Bind(wxEVT_BUTTON, &COtherFileOpen::OnClose, this, wxID_OK);
    Bind(wxEVT_BUTTON, &COtherFileOpen::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // Without resources the dialog still opens, just without keyboard shortcuts.
    if (resources) {
        const wxAcceleratorTable keys = resources->LoadAccelerators(IDR_ACCELERATORS);
        if (keys.IsOk())
            SetAcceleratorTable(keys);
    }

    m_grid->Bind(plat::EVT_SPREAD_MOUSE_UP, &COtherFileOpen::MouseUpFpspread1, this, IDC_GRID);
    m_grid->SetSheetCount(2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        m_grid->SetSheet(sheet);
        m_grid->SetSheetName(DocGetResString(sheet == 1 ? IDS_MEMORIES : IDS_LIMIT_MEMORIES));
        m_grid->SetMaxCols(kColumns);
        m_grid->SetRow(0);
        for (int col = 1; col <= kColumns; ++col) {
            m_grid->SetCol(col);
            m_grid->SetText(kColumnTitles[col - 1]);
        }
    }
    // Sheet 2 has to be selected before the branch, since SetSheetVisible names no sheet. With
    // fewer than two limit records the sheet is hidden rather than filled.
    m_grid->SetSheet(2);
    if (m_channels.limits.size() >= 2) {
        FillGrid(2, m_channels.limits);
        LockCells(1, kColumns, 1, static_cast<int>(m_channels.limits.size()), true);
    } else {
        m_grid->SetSheetVisible(false);
    }
    m_grid->SetSheet(1);
    FillGrid(1, m_channels.memories);
    LockCells(1, kColumns, 1, static_cast<int>(m_channels.memories.size()), true);
    m_grid->SetActiveSheet(1);
    Show();
    return 1;
}

void COtherFileOpen::FillGrid(int sheet, const std::vector<StdMemory>& records) {
    m_grid->SetSheet(sheet);
    m_grid->SetReDraw(false);
    m_grid->SetMaxRows(static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const StdMemory& r = records[i];
        // An unused record is skipped but its row stays, blank, so that later rows still line up
        // with their records.
        if (!r.inUse)
            continue;
        // The offset is the distance between the two frequencies without its sign: receive
        // 146940000 and transmit 146340000 give "0.6". It stays blank for equal frequencies and
        // for direction codes 0 and 5.
        const wxString texts[kColumns] = {
            FormatMHz(r.rxFrequency),
            FormatMHz(r.txFrequency),
            r.rxFrequency != r.txFrequency && r.offsetDirection != 0 && r.offsetDirection != 5
                ? FormatMHz(std::fabs(double(r.rxFrequency) - double(r.txFrequency)))
                : wxString(),
            CodeNameText(kOffsetDirectionNames, r.offsetDirection),
            CodeNameText(kOperatingModeNames, r.operatingMode),
            r.GetName(),
            r.GetComment(),
        };
        m_grid->SetRow(static_cast<int>(i) + 1);
        for (int col = 1; col <= kColumns; ++col) {
            m_grid->SetCol(col);
            m_grid->SetText(texts[col - 1]);
        }
    }
    // Every column as wide as its title and its widest text, with a character to spare.
    for (int col = 1; col <= kColumns; ++col)
        m_grid->SetColWidth(
            col, std::max(m_grid->GetMaxTextCellWidth(col, 0), m_grid->GetMaxTextColWidth(col)) + 1);
    m_grid->SetReDraw(true);
}

// Takes no sheet number, so it must follow a call that selects one, as FillGrid does. Block mode
// is switched off again at the end so that later cell calls do not inherit it.
void COtherFileOpen::LockCells(int col, int col2, int row, int row2, bool lock) {
    m_grid->SetProtect(true);
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetCol2(col2);
    m_grid->SetRow2(row2);
    m_grid->SetBlockMode(true);
    m_grid->SetLock(lock);
    m_grid->SetLockForeColor(RGB(96, 96, 96));
    m_grid->SetBlockMode(false);
}

// Gives 1-based inclusive rows in ascending order, whichever way the user dragged. Whole columns
// on a sheet without rows give 1 and 0, which the swap turns into 0 and 1, so the answer is false.
bool COtherFileOpen::SelectedRows(int& first, int& last) const {
    first = m_grid->GetSelBlockRow();
    last = m_grid->GetSelBlockRow2();
    if (first == -1) { // whole columns
        first = 1;
        last = m_grid->GetSheetGrid(m_grid->GetActiveSheet())->GetNumberRows();
    }
    if (first > last)
        std::swap(first, last);
    return first >= 1;
}

bool COtherFileOpen::OnEditCopy() {
    int first, last;
    if (!SelectedRows(first, last))
        return false;
    const bool limits = m_grid->GetActiveSheet() == 2;
    const std::vector<StdMemory>& records = limits ? m_channels.limits : m_channels.memories;
    const size_t start = static_cast<size_t>(first - 1);
    // This check comes before the subtraction below, which is unsigned and would wrap if start lay
    // past the end.
    if (start >= records.size())
        return false;
    // The range is cut to the records that exist: rows 3 to 12 over 10 records give start 2 and
    // count 8.
    const size_t count = std::min(static_cast<size_t>(last - first + 1), records.size() - start);
    const std::span<const StdMemory> rows(records.data() + start, count);

    std::vector<DStarData> digital;
    if (!m_channels.digital.empty()) {
        // Limit channels' records follow the radio's channels.
        const size_t from = start + (limits ? sheetbase::kDStarRadios[m_channels.dstarRow].channels : 0);
        // Sized to match the rows one for one; rows for which the file has no digital record keep
        // a default entry. A file with none at all passes an empty list.
        digital.resize(count);
        for (size_t i = 0; i < count && from + i < m_channels.digital.size(); ++i)
            digital[i] = m_channels.digital[from + i];
    }
    return sheetbase::CopyRowsToClipboard(rows, digital);
}

// Selects up to the last used record, including unused ones between: records 0 and 4 in use select
// rows 1 to 5. With none in use the selection is left as it was.
void COtherFileOpen::OnSelectAll() {
    const int sheet = m_grid->GetActiveSheet();
    const std::vector<StdMemory>& records = sheet == 2 ? m_channels.limits : m_channels.memories;
    int lastRow = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].inUse)
            lastRow = static_cast<int>(i) + 1;
    if (lastRow == 0)
        return;
    m_grid->SetSelection(1, 1, kColumns, lastRow);
}

void COtherFileOpen::MouseUpFpspread1(plat::SpreadEvent& event) {
    const HINSTANCE resources = GetLangResInst();
    if (event.button != 2 || !resources)
        return;
    // The event's position is relative to the grid while PopupMenu is called on the dialog, hence
    // the added offset. PopupMenu returns after the menu is dismissed and does not take ownership,
    // so the pointer frees it here.
    if (std::unique_ptr<wxMenu> menu = resources->LoadPopupMenu(IDR_MENU))
        PopupMenu(menu.get(), m_grid->GetPosition() + wxPoint(event.x, event.y));
}

void COtherFileOpen::OnClose(wxCommandEvent&) {
    // Destroy delays deleting a top-level window until pending events are handled, so the button's
    // handler can finish first.
    Destroy();
}
