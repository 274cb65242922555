/*
 * Answers band-edge lookups through the table it owns and edits that table in a 100-row grid.
 * Records hold codes and the grid mostly shows list positions, so the file-local code tables
 * translate both ways. OnInitDialog loads the table if needed, fetches the list texts and fills
 * the grid; from then on the entries being edited live in the grid. OnOK sorts the rows, reads
 * them back into the table and saves it, in that order. The step list of a row depends on its
 * mode, so a row's mode has to be settled before its step means anything.
 */
#include "Sheetbase/BandEdge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <vector>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Services/IBandPlan.h"

namespace {

// Code tables: grid list position -> code stored in the record, each ended by -1.
enum CodeTable { kModes, kOffsets, kDirections, kStepsGeneral, kStepsAm, kStepsSsb, kSkips, kTableCount };

// The order matters: GetComboList hands the codes over in this order, and a selected list position
// is looked up here again. Position 2 of the modes, for instance, is code 7. A row has 16 slots,
// so it can hold at most 15 codes before its -1.
constexpr int kCodes[kTableCount][16] = {
    {5, 6, 7, 9, 8, 10, 1, 0, 3, 12, 11, -1}, // LSB, USB, CW, CW Narrow, CW-R, CW-R Narrow, AM, FM, ...
    {0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, -1},
    {0, 1, 2, -1},
    {0, 1, 3, 4, 5, 6, 7, 9, -1},
    {18, 0, 2, 3, 4, 5, 7, -1},
    {15, 18, 0, -1},
    {0, 1, 2, -1},
};
// The band plan's list id of each table.
constexpr LONG kListIds[kTableCount] = {4, 3, 2, 9, 9, 9, 8};

// Grid columns, counted from 1.
enum { kColEdge = 1, kColMode, kColOffset, kColDirection, kColStep, kColSkip, kColumns = kColSkip };

// Relies on the closing -1; a row without it would be read past its end. The modes give 11.
int CodeCount(int table) {
    int n = 0;
    while (kCodes[table][n] != -1)
        ++n;
    return n;
}

// The code at a list position; a position without a code (none selected, or past the table) counts as the
// first one.
BYTE CodeAt(int table, int pos) {
    // GetCurSel reports -1 for a combo without a selection. A row with only a lower edge is
    // therefore stored with mode 5, and with step 15, the first code of that mode's step table.
    if (pos < 0 || pos >= CodeCount(table))
        pos = 0;
    return static_cast<BYTE>(kCodes[table][pos]);
}

// The position of a code in a table; 0 when it is not there.
int PositionOf(int table, int code) {
    // The result 0 stands both for the first code and for a code that is not in the table, so a
    // caller cannot tell the two apart.
    for (int i = 0; kCodes[table][i] != -1; ++i)
        if (kCodes[table][i] == code)
            return i;
    return 0;
}

// Picks the step table by mode code. Codes that are not named here, such as 0 and 3, use the
// general steps.
int StepTableOf(int mode) {
    switch (mode) {
    case 1:
    case 4:
        return kStepsAm;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
        return kStepsSsb;
    default:
        return kStepsGeneral;
    }
}

// atoi's reading: blanks, a sign, digits; whatever follows is ignored. Saturates far outside 32 bits.
int64_t LeadingNumber(const wxString& s) {
    size_t i = 0;
    while (i < s.length() && std::iswspace(static_cast<wint_t>(s[i].GetValue())))
        ++i;
    bool negative = false;
    if (i < s.length() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // The cap of 2^40 is applied after each digit, so no length of input can overflow v. It also
    // leaves room for the caller's multiplication by 1000000, which gives about 1.1e18 and still
    // fits 64 bits.
    int64_t v = 0;
    for (; i < s.length() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (s[i].GetValue() - '0'), INT64_C(1) << 40);
    return negative ? -v : v;
}

} // namespace

// Cuts the text at its unit letter, splits it at the decimal sign and joins both parts to Hz.
// "144.1" gives 144 and 100000 millionths, so 144100000; "600K" gives 600000.
LONG CBandEdge::FrequencyStrToLong(const wxString& text) {
    wxString s = text.Left(20).Upper();
    // Noted now, because the loop below cuts the letter off.
    const bool kilo = s.Find('K') != wxNOT_FOUND;
    for (char unit : {'K', 'M'})
        if (const int at = s.Find(unit); at != wxNOT_FOUND)
            s.Truncate(at);
    // A comma counts as the decimal sign only when there is no dot.
    int dot = s.Find('.');
    if (dot == wxNOT_FOUND)
        dot = s.Find(',');
    wxString fraction;
    if (dot != wxNOT_FOUND) {
        fraction = s.Mid(dot + 1);
        s.Truncate(dot);
    }
    const int64_t whole = LeadingNumber(s);
    fraction.Trim(true);
    // Padding with zeros on the right makes the first six digits millionths of a MHz, which is Hz:
    // "1" becomes 100000 and "00625" becomes 6250. A missing fraction becomes 0.
    while (fraction.length() < 7)
        fraction += '0';
    const int64_t millionths = LeadingNumber(fraction.Left(6));
    if (whole < 0 || millionths < 0)
        return 0;
    int64_t hz;
    // A whole number above 99999 is taken as kHz, so 145500 means 145500000 Hz. 99999 itself is
    // still MHz, which is beyond INT32_MAX and so ends as 0.
    if (millionths == 0 && whole > 99999)
        hz = whole * 1000;
    else if (kilo)
        hz = whole * 1000;
    else
        hz = whole * 1000000 + millionths;
    // Nothing the table can hold: no frequency rather than a wrapped one.
    return hz > INT32_MAX ? 0 : static_cast<LONG>(hz);
}

// The same step sits at different positions depending on the mode: step 0 is at 0 for mode 0, at 1
// for mode 1 and at 2 for mode 5.
int CBandEdge::GetStepIndex(BYTE mode, BYTE step) {
    return PositionOf(StepTableOf(mode), step);
}

// Creates the controls and connects the events, but leaves the grid empty until OnInitDialog, so
// an instance used just for lookups reads no file here. The child controls belong to the dialog
// window, which deletes them; the raw pointers only refer to them.
CBandEdge::CBandEdge(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Band Edges", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_rowStepTable.fill(kStepsGeneral);

    m_grid = new plat::CSpreadSheet(this, IDC_SPREAD1, wxDefaultPosition, FromDIP(wxSize(640, 420)));
    m_insert = new wxButton(this, IDC_INSERT, "&Insert");
    m_delete = new wxButton(this, IDC_DELETE, "&Delete");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_insert, 0, wxRIGHT, FromDIP(6));
    buttons->Add(m_delete, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL), 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_grid, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);

    Bind(wxEVT_INIT_DIALOG, &CBandEdge::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CBandEdge::OnInsert, this, IDC_INSERT);
    Bind(wxEVT_BUTTON, &CBandEdge::OnDelete, this, IDC_DELETE);
    Bind(wxEVT_BUTTON, &CBandEdge::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CBandEdge::OnCancel, this, wxID_CANCEL);
    // The user's edits and moves, as the sheet's grid reports them.
    wxGrid* sheet = m_grid->GetSheetGrid(1);
    // Esc in a cell being edited gives up that cell's edit, not the whole table's.
    Bind(wxEVT_CHAR_HOOK, [sheet](wxKeyEvent& event) {
        // Skipping passes the key on, so Esc outside an edit keeps its usual meaning for the
        // dialog.
        if (event.GetKeyCode() != WXK_ESCAPE || !sheet->IsCellEditControlShown()) {
            event.Skip();
            return;
        }
        // GetCellEditor returns a counted reference, which DecRef gives back. Reset must come
        // before the edit control is closed, because closing it stores whatever text the editor
        // still holds.
        wxGridCellEditor* editor = sheet->GetCellEditor(sheet->GetGridCursorRow(), sheet->GetGridCursorCol());
        editor->Reset();
        editor->DecRef();
        sheet->DisableCellEditControl();
    });
    sheet->Bind(wxEVT_GRID_CELL_CHANGED, &CBandEdge::OnCellChanged, this);
    sheet->Bind(wxEVT_GRID_SELECT_CELL, &CBandEdge::OnLeaveCell, this);

    auto created = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    m_pBandPlan = std::move(created.service);
    if (!m_pBandPlan)
        ::MessageBox(GetSafeHwnd(), created.description, "Error", MB_OK | MB_ICONERROR);
}

CBandEdge::~CBandEdge() = default;

void CBandEdge::ReadBandEdgeFile() {
    m_table.Read();
}

void CBandEdge::SaveBandEdgeFile() {
    // A table that cannot be written is not saved; the file stays as it was.
    m_table.Save();
}

bool CBandEdge::GetBandEdgeInfo(LONG hz, BANDEDGES& info) {
    return m_table.Lookup(hz, info);
}

void CBandEdge::LoadDefaults() {
    m_table.LoadDefaults();
}

// The sheet's text and combo calls work on its current cell, so the helpers below come through
// here first. Although const, this moves that current cell.
void CBandEdge::Address(int row, int col) const {
    m_grid->SetCol(col);
    m_grid->SetRow(row);
}

wxString CBandEdge::CellText(int row, int col) const {
    Address(row, col);
    return m_grid->GetText();
}

void CBandEdge::SetCellText(int row, int col, const wxString& text) {
    Address(row, col);
    m_grid->SetText(text);
}

int CBandEdge::GetCurSel(int row, int col) const {
    Address(row, col);
    return m_grid->GetTypeComboBoxCurSel();
}

void CBandEdge::SetCurSel(int row, int col, int pos) {
    Address(row, col);
    m_grid->SetTypeComboBoxCurSel(static_cast<short>(pos));
}

// The only place that changes a single row's step list, which keeps m_rowStepTable true to what
// the cell offers. It selects nothing; the callers set the step afterwards.
void CBandEdge::SetStepList(int row, int table) {
    m_rowStepTable[row - 1] = table;
    Address(row, kColStep);
    m_grid->SetTypeComboBoxList(m_lists[table]);
}

LONG CBandEdge::GetLong(int row) const {
    return FrequencyStrToLong(CellText(row, kColEdge));
}

// The closing -1 is not passed on. Without a band plan the text is empty, and so are the combo
// lists.
wxString CBandEdge::GetComboList(int table) {
    std::vector<LONG> codes(kCodes[table], kCodes[table] + CodeCount(table));
    if (codes.empty() || !m_pBandPlan)
        return wxString();
    return m_pBandPlan->GetComboList(codes, kListIds[table]);
}

// The list texts have to be fetched before the columns are set up, and the columns set up before
// FillSpreadSheet selects entries in them.
void CBandEdge::OnInitDialog(wxInitDialogEvent&) {
    // A lookup may have loaded the table already; then its entries are shown without reading the
    // file again.
    if (!m_table.IsLoaded())
        ReadBandEdgeFile();
    for (int t = 0; t < kTableCount; ++t)
        m_lists[t] = GetComboList(t);

    m_grid->SetReDraw(false);
    m_grid->SetMaxCols(kColumns);
    m_grid->SetMaxRows(kBandEdgeEntries);
    static const char* const titles[kColumns] = {"Lower edge", "Mode", "Offset", "Direction", "Step", "Skip"};
    for (int col = 1; col <= kColumns; ++col)
        SetCellText(0, col, titles[col - 1]);

    // In block mode a setting applies to the whole range from Row and Col to Row2 and Col2, so one
    // call covers all 100 rows. It must be off again before single cells are filled.
    m_grid->SetBlockMode(true);
    m_grid->SetRow(1);
    m_grid->SetRow2(kBandEdgeEntries);
    m_grid->SetCol(kColEdge);
    m_grid->SetCol2(kColEdge);
    m_grid->SetCellType(plat::SS_CELL_TYPE_NUMBER);
    m_grid->SetTypeNumberDecPlaces(5);
    const int lists[] = {kModes, kOffsets, kDirections, kStepsGeneral, kSkips};
    // The step column gets the general list for now; FillSpreadSheet replaces it in rows whose
    // mode needs another.
    for (int col = kColMode; col <= kColumns; ++col) {
        m_grid->SetCol(col);
        m_grid->SetCol2(col);
        m_grid->SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
        m_grid->SetTypeComboBoxEditable(false);
        m_grid->SetTypeComboBoxList(m_lists[lists[col - kColMode]]);
    }
    // Matches the list just given to the whole column. SetRow compares against this record and
    // would leave a wrong list in place if it were stale.
    m_rowStepTable.fill(kStepsGeneral);
    // Without the band plan the codes cannot be shown faithfully, so the table is only looked at.
    if (!m_pBandPlan) {
        m_grid->SetCol(-1);
        m_grid->SetRow(-1);
        m_grid->SetLock(true);
        m_grid->SetProtect(true);
    }
    m_grid->SetBlockMode(false);
    // Shown again, the dialog starts over from the table.
    m_grid->ClearRange(1, 1, kColumns, kBandEdgeEntries, true);

    FillSpreadSheet();
    // Wide enough for the title and the longest entry of each list, not just the ones shown.
    m_grid->SetColWidth(
        kColEdge, std::max<double>(std::strlen(titles[0]) + 2, m_grid->GetMaxTextColWidth(kColEdge) + 2));
    for (int col = kColMode; col <= kColumns; ++col) {
        std::vector<int> tables{lists[col - kColMode]};
        // A cell of this column can show any of the three step lists, so all of them count for the
        // width.
        if (col == kColStep)
            tables = {kStepsGeneral, kStepsAm, kStepsSsb};
        size_t longest = std::strlen(titles[col - 1]);
        for (int table : tables)
            for (const wxString& entry : wxSplit(m_lists[table], '\t', 0))
                longest = std::max(longest, entry.length() + 3); // and the list button
        m_grid->SetColWidth(col, static_cast<double>(longest + 2));
    }
    m_grid->SetReDraw(true);
    ToggleButtons();
}

// Writes entry i into row i + 1 and leaves the row of an empty entry blank. The edge is shown in
// MHz with five decimals: 144100000 becomes "144.10000".
void CBandEdge::FillSpreadSheet() {
    const BandEdgeTable::Entries& entries = m_table.GetEntries();
    for (int i = 0; i < kBandEdgeEntries; ++i) {
        const BANDEDGES& e = entries[i];
        if (e.lowerEdge == 0)
            continue;
        const int row = i + 1;
        SetCellText(row, kColEdge,
                    wxString::Format("%u.%05u", e.lowerEdge / 1000000, (e.lowerEdge % 1000000) / 10));
        SetCurSel(row, kColMode, PositionOf(kModes, e.mode));
        // Reads the mode cell set just above and resets the step to position 0, so it has to stand
        // between setting the mode and selecting the step.
        ToggleFreqStepCol(row);
        SetCurSel(row, kColStep, GetStepIndex(e.mode, e.stepCode));
        SetOffsetFrequency(row, e.offsetFrequency);
        SetCurSel(row, kColDirection, PositionOf(kDirections, e.offsetDirection));
        SetCurSel(row, kColSkip, PositionOf(kSkips, e.skip));
    }
}

// Shows an offset as a list entry where there is one. Values from 100000000 up select position 0;
// below that the casts to LONG lose nothing.
void CBandEdge::SetOffsetFrequency(int row, DWORD offset) {
    if (offset >= 100000000) {
        SetCurSel(row, kColOffset, 0);
        return;
    }
    if (!m_pBandPlan)
        return;
    // A negative position means the value is not in the list. It is then written as text, which
    // ReadSpreadSheet can parse back.
    const LONG pos = m_pBandPlan->FindListIndex(m_lists[kOffsets], static_cast<LONG>(offset));
    if (pos >= 0)
        SetCurSel(row, kColOffset, pos);
    else
        SetCellText(row, kColOffset, m_pBandPlan->FormatListValue(static_cast<LONG>(offset), 4));
}

// Rebuilds all 100 entries from the grid. The count ends at the first empty entry, so the rows
// must be sorted beforehand, as OnOK does; an entry behind a gap would not be counted.
bool CBandEdge::ReadSpreadSheet() {
    BandEdgeTable::Entries& entries = m_table.GetEntries();
    for (int row = 1; row <= kBandEdgeEntries; ++row) {
        BANDEDGES& e = entries[row - 1];
        // Cleared first, so a row without a usable edge leaves an all-zero entry, the mark of the
        // table's end.
        e = {};
        const LONG edge = GetLong(row);
        if (edge <= 0)
            continue;
        e.lowerEdge = static_cast<DWORD>(edge);
        e.mode = CodeAt(kModes, GetCurSel(row, kColMode));
        // Taken from the text and not from the position, because the cell may hold an offset that
        // is in no list.
        const LONG offset = FrequencyStrToLong(CellText(row, kColOffset));
        e.offsetFrequency = static_cast<DWORD>(std::max<LONG>(offset, 0));
        e.offsetDirection = CodeAt(kDirections, GetCurSel(row, kColDirection));
        // Needs e.mode from above: position 1 is step 0 for mode 1 but step 18 for mode 5.
        e.stepCode = CodeAt(StepTableOf(e.mode), GetCurSel(row, kColStep));
        e.skip = CodeAt(kSkips, GetCurSel(row, kColSkip));
    }
    int count = 0;
    while (count < kBandEdgeEntries && entries[count].lowerEdge != 0)
        ++count;
    m_table.SetCount(count);
    return true;
}

// Goes back to the first step, since the old position would mean another step in the new list:
// position 1 is step 1 in the general list and 18 in the one for mode 5.
void CBandEdge::ToggleFreqStepCol(int row) {
    SetStepList(row, StepTableOf(CodeAt(kModes, GetCurSel(row, kColMode))));
    SetCurSel(row, kColStep, 0);
}

// Insert needs an entry to insert before and a free place; without a band plan both buttons stay
// off.
void CBandEdge::ToggleButtons() {
    const int count = m_table.GetCount();
    m_insert->Enable(m_pBandPlan && count > 0 && count < kBandEdgeEntries);
    m_delete->Enable(m_pBandPlan && count >= 1);
}

// Copies texts, not positions, so that an offset outside the list survives the move to another
// row.
CBandEdge::RowCells CBandEdge::GetRow(int row) const {
    RowCells r;
    for (int col = 1; col <= kColumns; ++col)
        r.texts[col - 1] = CellText(row, col);
    r.stepTable = m_rowStepTable[row - 1];
    return r;
}

void CBandEdge::SetRow(int row, const RowCells& cells) {
    // The list has to be in place before the step text is set, or the text could not find its
    // entry.
    if (m_rowStepTable[row - 1] != cells.stepTable)
        SetStepList(row, cells.stepTable);
    // A combo text selects its entry again; one that is in no list (an unusual offset) stays as text.
    for (int col = 1; col <= kColumns; ++col)
        SetCellText(row, col, cells.texts[col - 1]);
}

void CBandEdge::ClearRow(int row) {
    m_grid->ClearRange(1, row, kColumns, row, true);
}

// Copies every row before writing one, since sorting in place would overwrite rows not yet read.
// The stable sort keeps rows with equal edges, and the blank ones, in their order. Edges 7000000,
// 0, 1800000 become 1800000, 7000000, 0.
void CBandEdge::SortRows() {
    std::vector<std::pair<LONG, RowCells>> rows;
    for (int row = 1; row <= kBandEdgeEntries; ++row)
        rows.emplace_back(GetLong(row), GetRow(row));
    // A lower edge of 0 would end the table in the file, so such rows go last with the empty ones.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if ((a.first > 0) != (b.first > 0))
            return a.first > 0;
        return a.first > 0 && a.first < b.first;
    });
    m_grid->SetReDraw(false);
    for (int row = 1; row <= kBandEdgeEntries; ++row)
        SetRow(row, rows[row - 1].second);
    m_grid->SetReDraw(true);
}

// Converts the grid's rows from 0 to the table's rows from 1. Only the first selected block
// counts. With no active row the cursor is -1, which the clamp turns into row 1.
void CBandEdge::GetSelectedRows(int& first, int& last) const {
    wxGrid* sheet = m_grid->GetSheetGrid(1);
    first = last = sheet->GetGridCursorRow() + 1;
    for (const wxGridBlockCoords& block : sheet->GetSelectedBlocks()) {
        first = block.GetTopRow() + 1;
        last = block.GetBottomRow() + 1;
        break;
    }
    first = std::clamp(first, 1, kBandEdgeEntries);
    last = std::clamp(last, first, kBandEdgeEntries);
}

void CBandEdge::OnInsert(wxCommandEvent&) {
    // Closing the editor puts its text into the cell before the rows move; otherwise it could land
    // in the wrong row.
    m_grid->GetSheetGrid(1)->DisableCellEditControl();
    int first, last;
    GetSelectedRows(first, last);
    const int n = last - first + 1;
    bool pushesOut = false;
    // The last n rows are the ones pushed off the end.
    for (int row = kBandEdgeEntries - n + 1; row <= kBandEdgeEntries; ++row)
        pushesOut = pushesOut || GetLong(row) > 1000000;
    if (pushesOut &&
        ::MessageBox(GetSafeHwnd(), "Upper memories will be lost.\nContinue?", "Insert", MB_YESNO) != IDYES)
        return;
    m_grid->SetReDraw(false);
    // Runs from the bottom up so that each row is read before it is overwritten. With rows 3 and 4
    // selected, row 100 takes row 98, and so on until row 5 takes row 3.
    for (int row = kBandEdgeEntries; row >= first + n; --row)
        SetRow(row, GetRow(row - n));
    for (int row = first; row <= last; ++row)
        ClearRow(row);
    m_grid->SetReDraw(true);
    m_table.SetCount(m_table.GetCount() + 1);
    m_bChanged = true;
    ToggleButtons();
}

void CBandEdge::OnDelete(wxCommandEvent&) {
    m_grid->GetSheetGrid(1)->DisableCellEditControl();
    int first, last;
    GetSelectedRows(first, last);
    const int n = last - first + 1;
    m_grid->SetReDraw(false);
    // Runs from the top down, the reverse of OnInsert, for the same reason: with rows 3 and 4
    // selected, row 3 takes row 5 and finally row 98 takes row 100. Rows 99 and 100 are then
    // cleared.
    for (int row = first; row + n <= kBandEdgeEntries; ++row)
        SetRow(row, GetRow(row + n));
    for (int row = kBandEdgeEntries - n + 1; row <= kBandEdgeEntries; ++row)
        ClearRow(row);
    m_grid->SetReDraw(true);
    m_table.SetCount(m_table.GetCount() - 1);
    m_bChanged = true;
    ToggleButtons();
}

// A new mode brings its own step list, so the row's step starts over; other columns only mark the
// change.
void CBandEdge::OnComboSelChangeSpread1(int col, int row) {
    m_bChanged = true;
    if (col == kColMode)
        ToggleFreqStepCol(row);
}

void CBandEdge::OnCellChanged(wxGridEvent& event) {
    event.Skip();
    const int col = event.GetCol() + 1;
    const int row = event.GetRow() + 1;
    if (col == kColEdge)
        m_bChanged = true; // a typed lower edge is kept like any other change
    else
        OnComboSelChangeSpread1(col, row);
}

void CBandEdge::OnLeaveCell(wxGridEvent& event) {
    event.Skip();
    wxGrid* sheet = m_grid->GetSheetGrid(1);
    // The event arrives before the cursor moves, so this is still the row being left. Moves within
    // a row do not sort, which keeps a half-entered row in its place.
    const int from = sheet->GetGridCursorRow();
    if (from < 0 || event.GetRow() == from)
        return;
    // The edit in progress belongs to the row being left and must be in the cells before they move.
    sheet->DisableCellEditControl();
    SortRows();
}

void CBandEdge::OnOK(wxCommandEvent&) {
    m_grid->GetSheetGrid(1)->DisableCellEditControl();
    if (m_bChanged) {
        // Sorting comes first because ReadSpreadSheet stops counting at a gap and Lookup needs
        // ascending edges. Without changes the file is not written at all.
        SortRows();
        ReadSpreadSheet();
        SaveBandEdgeFile();
    }
    EndDialog(wxID_OK);
}

// The entries stay as they were, because only OnOK reads the grid back into them.
void CBandEdge::OnCancel(wxCommandEvent&) {
    EndDialog(wxID_CANCEL);
}
