/*
 * Shows a radio's channels in a spreadsheet grid inside a form and carries them between the grid's
 * rows and the document's records. Columns are known by ids, which FindColumn turns into present
 * positions; the cell methods then point the grid's current cell and read or write there, so that
 * current cell is state they share. Values pass through the value lists to become combo entries.
 * Rows go to the document when the user leaves them or when a record is set from outside. The
 * later part holds plain answers that a radio module overrides, and several methods here depend on
 * what those answers return.
 */
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/AccProxy.h"

#include <link.h>

#include <wx/crt.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"
#include "Services/IPortService.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/ClipBoard.h"
#include "Sheetbase/ImportTables.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"
#include "Sheetbase/ValueListRules.h"

wxIMPLEMENT_ABSTRACT_CLASS(CFormEx, CViewEx);
wxIMPLEMENT_ABSTRACT_CLASS(CFormExEx, CViewEx);

namespace {

constexpr UINT IDS_FIND_FINISHED = 4055; // "Finished searching the %s column for %s"
constexpr UINT IDS_FIND_NEXT = 4056;     // "Find Next"

// The grid's search option of Find Next: part of the text, case ignored.
constexpr short kSearchPartial = 2;

constexpr COLORREF kLockedTextColour = 0x808080;

} // namespace

// The path of a library loaded into the process by its file name; empty when none is.
wxString sheetbase::LoadedLibraryPath(const wxString& fileName) {
    // The callback is a plain function without captures, so the wanted name and the result travel
    // through its data pointer.
    struct Search {
        wxString wanted;
        wxString found;
    } search{fileName, wxString()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // The main program is listed with an empty name; returning 0 goes on to the next
            // library.
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            const wxString path = wxString::FromUTF8(info->dlpi_name);
            // Only the file name is compared, so the folder the library was loaded from does not
            // matter. The first match ends the walk by returning 1.
            if (wxFileName(path).GetFullName() != s->wanted)
                return 0;
            s->found = path;
            return 1;
        },
        &search);
    return search.found;
}

namespace {

// The form of a view: made from its template when the current resource module holds one (the template id,
// or a template name that is its id in digits), else empty; placed to fill the view's frame. A frame may
// still hold the form of a view it is switching away from; the new form takes its place.
void MakeForm(wxPanel* form, wxWindow* frame, UINT templateId, const wxString& templateName) {
    // A numeric id wins over the name. With id 0, the name "245" gives template 245, while a name
    // that is not a number leaves 0 and so an empty form.
    unsigned long named = 0;
    if (!templateId && templateName.ToULong(&named))
        templateId = static_cast<UINT>(named);
    const plat::ResourceModule* resources = plat::CurrentResourceModule();
    // The form arrives constructed but without its window: either LoadPanel or Create makes it. A
    // missing module and a failed load both end in Create.
    if (!(templateId && resources && resources->LoadPanel(form, frame, templateId)))
        form->Create(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS);
    wxSizer* frameSizer = frame->GetSizer();
    // An existing sizer is kept, because SetSizer would delete it along with the layout it holds.
    if (!frameSizer) {
        frameSizer = new wxBoxSizer(wxVERTICAL);
        frame->SetSizer(frameSizer);
    }
    frameSizer->Add(form, 1, wxEXPAND);
}

void DestroyForm(wxWindow* form) {
    // A form already on its way out, for instance with its frame, must not be destroyed a second
    // time.
    if (form && !form->IsBeingDeleted())
        form->Destroy();
}

} // namespace

namespace sheetbase {

// The view's window: the form that holds the grid. The grid goes with it, so the view forgets the grid then.
class FormWindow : public wxPanel {
public:
    explicit FormWindow(CFormExEx* view) : m_view(view) {}
    // Runs before the base destructor deletes the child windows, so the view has dropped its grid
    // pointer by the time the grid goes.
    ~FormWindow() override {
        if (m_view)
            m_view->m_Spread = nullptr;
    }

    // Called by the view's destructor, after which this window no longer reaches back into the
    // view.
    void Detach() { m_view = nullptr; }

private:
    CFormExEx* m_view;
};

} // namespace sheetbase

// ---- CFormEx

CFormEx::~CFormEx() {
    DestroyForm(m_pForm.get());
}

// The base creation comes first, since the form needs the frame as its parent. Without a frame the
// creation fails.
bool CFormEx::OnCreate(wxDocument* doc, long flags) {
    if (!CViewEx::OnCreate(doc, flags) || !GetFrame())
        return false;
    auto* form = new wxPanel;
    MakeForm(form, GetFrame(), m_nTemplateId, m_strTemplateName);
    m_pForm = form;
    GetFrame()->Layout();
    return true;
}

void CFormEx::OnAbout(const wxString&) {}
void CFormEx::OnClosing() {}
UINT CFormEx::GetMenuFileCloseID() {
    return 0;
}
bool CFormEx::CanClose() {
    return true;
}

// ---- Construction and destruction

CFormExEx::CFormExEx(UINT templateId) : m_nTemplateId(templateId) {
    Construct();
}

CFormExEx::CFormExEx(const wxString& templateName) : m_strTemplateName(templateName) {
    Construct();
}

// Shared by both constructors. It makes no window: form and grid come in OnCreate, so m_Spread has
// to be tested until then.
void CFormExEx::Construct() {
    // The import field table is rebuilt for the new view.
    HeaderCount = 0;

    // A service that cannot be made is reported and its pointer stays empty; the view is still
    // constructed, and later users of the pointer must allow for that.
    auto bandPlan = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    if (bandPlan)
        m_pBandPlan = std::move(bandPlan.service);
    else
        MessageBox(nullptr, bandPlan.description, "Error", MB_OK);
    auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    if (settings)
        m_pSettings = std::move(settings.service);
    else
        MessageBox(nullptr, settings.description, "Error", MB_OK);

    m_pClipBoard = CClipBoard::CreateInstance();

    // Only the first character of the locale's separator is kept, with a point when the locale
    // gives none.
    const wxString separator = wxUILocale::GetCurrent().GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    m_chDecimal = separator.empty() ? wxChar('.') : static_cast<wxChar>(separator[0].GetValue());

    // Without the settings service the defaults apply.
    auto setting = [this](const char* key, LONG def) {
        return (m_pSettings ? m_pSettings->GetInt("Wavesmith", key, def) : def) != 0;
    };
    m_bShowNameAuto = setting("ShowNameAuto", 1);
    m_bToneColumns = setting("ToneColumns", 1);
    m_bOperatingModeColumns = setting("OperatingModeColumns", 1);
    // Decides how check cells are handled: CheckState and SetCheck use a combo selection when this
    // is on, and the cell's text otherwise.
    m_bCheckAsCombo = setting("CheckAsCombo", 0);

    BindCommands();
}

CFormExEx::~CFormExEx() {
    // The import's view pointer must not outlive the view it names.
    if (ImportView == this)
        ImportView = nullptr;
    if (m_pAccProxy) {
        // Disconnect has to come before Release, as the proxy may be gone once this reference is
        // given up.
        m_pAccProxy->Disconnect();
        m_pAccProxy->Release();
        m_pAccProxy = nullptr;
    }
    // When CanDelete refuses, the view only drops its pointer and leaves the object alone.
    if (m_pClipBoard && CClipBoard::CanDelete())
        delete m_pClipBoard;
    m_pClipBoard = nullptr;
    m_pBandPlan.reset();
    m_pSettings.reset();
    m_ContextMenu.reset();
    // If the form went first, with its frame, its own destructor has already cleared m_Spread.
    // Otherwise it is detached before it is destroyed. The cast holds because OnCreate stores
    // nothing but a FormWindow here.
    if (wxWindow* form = m_pForm.get()) {
        static_cast<sheetbase::FormWindow*>(form)->Detach();
        m_Spread = nullptr;
        DestroyForm(form);
    }
}

void CFormExEx::BindCommands() {
    // The radio and preview commands go through the virtual table, so a module's override runs.
    auto bind = [this](UINT command, auto handler) {
        Bind(
            wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, plat::CommandToId(command));
    };
    // Commands that read the rows or write into them go ahead only once the cell the user is in is settled.
    auto settledBind = [this](UINT command, auto handler) {
        Bind(
            wxEVT_MENU,
            [this, handler](wxCommandEvent&) {
                // When the cell is not accepted the command is dropped here, with no message of
                // its own.
                if (AcceptActiveCell())
                    (this->*handler)();
            },
            plat::CommandToId(command));
    };
    bind(ID_RADIO_GETDATAFROM, &CFormExEx::OnRadioGetDataFrom);
    bind(ID_GET_DATA_FROM_RADIO, &CFormExEx::OnRadioGetDataFrom);
    bind(ID_RADIO_SENDDATATO, &CFormExEx::OnRadioSendDataTo);
    bind(ID_FILE_PRINT_PREVIEW, &CFormExEx::OnFilePrintPreview);
    bind(ID_FIND_NEXT, &CFormExEx::OnFindNext);
    settledBind(ID_FILE_IMPORT, &CFormExEx::OnFileImport);
    settledBind(ID_FILE_EXPORT, &CFormExEx::OnFileExport);
    bind(ID_FILE_PRINT, &CFormExEx::OnFilePrint);
    bind(ID_FIND_NEXT_KEY, &CFormExEx::OnFindNext);
    bind(ID_RADIO_COMPORTSETUP, &CFormExEx::OnRadioComportsetup);
}

void CFormExEx::OnRadioComportsetup() {
    // A service that cannot be made or a failing set-up ends the command quietly.
    try {
        auto made = svc::CreateService<svc::IPortService>(svc::SerialPortService);
        if (!made)
            return;
        LONG port = 0;
        made->FindPortForKey(m_strRegistrySection, &port);
    } catch (const plat::Exception&) {
    }
}

// Builds the view's window in order: base creation, form, grid, layout. The grid comes from the
// form's template when that has one; in either case m_Spread is set on success.
bool CFormExEx::OnCreate(wxDocument* doc, long flags) {
    if (!CViewEx::OnCreate(doc, flags))
        return false;
    wxWindow* parent = GetFrame();
    if (!parent)
        return false;
    auto* form = new sheetbase::FormWindow(this);
    MakeForm(form, parent, m_nTemplateId, m_strTemplateName);
    m_pForm = form;
    // A control with this id but of another class also gives null, and then the view makes its own
    // grid.
    m_Spread = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(form, IDC_SPREAD));
    if (!m_Spread) {
        // A template without the grid, or none: the view puts the grid into the form itself.
        m_Spread = new plat::CSpreadSheet(form, IDC_SPREAD);
        wxSizer* sizer = form->GetSizer();
        if (!sizer) {
            sizer = new wxBoxSizer(wxVERTICAL);
            form->SetSizer(sizer);
        }
        sizer->Add(m_Spread, 1, wxEXPAND);
    }
    parent->Layout();
    return true;
}

// Null when the view has no document or one of another class; callers test for it.
CBaseDocument* CFormExEx::GetDocument() const {
    return dynamic_cast<CBaseDocument*>(wxView::GetDocument());
}

wxWindow* CFormExEx::GetFormWindow() const {
    return m_pForm.get();
}

void CFormExEx::OnBeforeColMove(plat::SpreadEvent& event) {
    // Only notes that the user moved a column; Skip lets the event go on to further handlers.
    m_bColumnMoved = true;
    event.Skip();
}

// ---- Columns and cells

LONG CFormExEx::FindColumn(int colId) {
    if (!m_Spread)
        return 0;
    const int cols = m_Spread->GetMaxCols();
    for (int col = 1; col <= cols; ++col) {
        m_Spread->SetCol(col);
        if (m_Spread->GetColItemData() == colId)
            return col;
    }
    return 0;
}

// Leaves the grid's current cell on the cell it read, unlike GetLong, which puts the column back.
wxString CFormExEx::GetCellText(LONG colId, LONG row) {
    if (!m_Spread)
        return wxString();
    m_Spread->SetCol(FindColumn(colId));
    m_Spread->SetRow(row);
    return m_Spread->GetText();
}

void CFormExEx::SetCellText(LONG colId, LONG row, const wxString& text) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(FindColumn(colId));
    m_Spread->SetRow(row);
    m_Spread->SetText(text);
}

// The cell's text as a frequency number; 0 for an absent column or a blank cell. The current
// column is restored afterwards, but the current row stays on the row asked for.
LONG CFormExEx::GetLong(LONG colId, LONG row) {
    if (!m_Spread)
        return 0;
    // Has to be taken before FindColumn, which moves the current column.
    const int previous = m_Spread->GetCol();
    const LONG col = FindColumn(colId);
    if (col == 0) {
        m_Spread->SetCol(previous);
        return 0;
    }
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    const wxString text = m_Spread->GetText();
    m_Spread->SetCol(previous);
    return CellFrequency(text);
}

// Blank text counts as 0, the value by which CheckRow and GetFreeMemories recognise an empty
// channel.
LONG CFormExEx::CellFrequency(wxString text) {
    text.Trim(true);
    return text.empty() ? 0 : FrequencyStrToLong(text);
}

int CFormExEx::GetCheck(LONG colId, LONG row) {
    const LONG col = FindColumn(colId);
    if (col == 0)
        return 0;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    return CheckState();
}

// Works on the grid's current cell, so the caller points at it first. As a combo, the entry's
// index is the state and no selection (-1) counts as 0. As text, an empty cell, "Off" and "0" give
// 0 and anything else gives 1.
int CFormExEx::CheckState() {
    if (m_bCheckAsCombo)
        return std::max<int>(m_Spread->GetTypeComboBoxCurSel(), 0);
    const wxString text = m_Spread->GetText();
    return text.empty() || text == "Off" || text == "0" ? 0 : 1;
}

void CFormExEx::SetCheck(LONG colId, LONG row, BYTE value) {
    const LONG col = FindColumn(colId);
    if (col == 0)
        return;
    // Points at the cell on each write, because a module's ButtonClick between the two writes may
    // have moved the current cell.
    auto write = [this, col, row](BYTE state) {
        m_Spread->SetCol(col);
        m_Spread->SetRow(row);
        if (m_bCheckAsCombo)
            m_Spread->SetTypeComboBoxCurSel(state);
        else
            m_Spread->SetText(state ? "1" : "0");
    };
    write(value);
    // While the sheets load, the module may refuse to have the box checked; the unchecked state is then
    // written as the view's own change, with the loading flag still raised.
    if (value && m_bProgrammaticChange && !ButtonClick(col, row))
        write(0);
}

// Takes the column's position in the grid, not a column id, so no lookup is made.
void CFormExEx::Set3DStaticCell(LONG col, LONG row, LONG hAlign, LONG vAlign, const wxString& text) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetCellType(plat::SS_CELL_TYPE_STATIC_TEXT);
    m_Spread->SetTypeHAlign(static_cast<short>(hAlign));
    m_Spread->SetTypeVAlign(static_cast<short>(vAlign));
    m_Spread->SetTypeTextShadow(true);
    m_Spread->SetText(text);
}

short CFormExEx::GetComboCurSel(LONG colId, LONG row) {
    const LONG col = FindColumn(colId);
    if (col == 0)
        return 0;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    // A combo without a selection answers -1, which is reported as the first entry.
    return std::max<short>(m_Spread->GetTypeComboBoxCurSel(), 0);
}

// Sets the combo of the current cell. With three entries, 0 to 2 are taken as they are, while 3 or
// -1 falls back to entry 0. Only -2 together with allowClear leaves the combo without a selection.
void CFormExEx::SelectComboEntry(short index, bool allowClear) {
    if (allowClear && index == -2) {
        m_Spread->SetTypeComboBoxCurSel(-1);
        return;
    }
    if (index < 0 || index >= m_Spread->GetTypeComboBoxCount())
        index = 0;
    m_Spread->SetTypeComboBoxCurSel(index);
}

// Takes a column id and allows -2 to clear the selection.
void CFormExEx::SetComboCurSel(LONG colId, LONG row, short index) {
    const LONG col = FindColumn(colId);
    if (col == 0)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    SelectComboEntry(index, true);
}

// Takes a grid position rather than an id, and never clears: -2 selects the first entry like any
// other index out of range.
void CFormExEx::SetComboCurSelSpecialCell(LONG col, LONG row, short index) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    SelectComboEntry(index, false);
}

// Columns are grid positions, and the argument order is both columns, then both rows. Protection
// is switched on for unlocking as well; only the lock itself follows the argument.
void CFormExEx::LockCells(LONG col, LONG col2, LONG row, LONG row2, bool lock) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetCol2(col2);
    m_Spread->SetRow(row);
    m_Spread->SetRow2(row2);
    m_Spread->SetBlockMode(true);
    m_Spread->SetProtect(true);
    m_Spread->SetLock(lock);
    m_Spread->SetLockForeColor(kLockedTextColour);
    // Block mode has to end here, or later calls meant for one cell would apply to the whole
    // block.
    m_Spread->SetBlockMode(false);
}

void CFormExEx::SetCellTextColor(LONG col, LONG row, DWORD colour) {
    if (!m_Spread)
        return;
    // Keeps the view's events off while the current cell moves and the colour changes.
    m_bEventsEnabled = false;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetForeColor(colour);
    m_bEventsEnabled = true;
}

void CFormExEx::SetCellBlockTextColor(LONG col, LONG col2, LONG row, LONG row2, DWORD colour) {
    if (!m_Spread)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetCol2(col2);
    m_Spread->SetRow(row);
    m_Spread->SetRow2(row2);
    m_Spread->SetBlockMode(true);
    m_Spread->SetForeColor(colour);
    m_Spread->SetBlockMode(false);
}

// Takes the odd and even row colours of the current sheet and writes them over the channel rows of
// every sheet. Rows past GetMaxChannels, such as the fixed channels at the bottom, are not
// touched.
void CFormExEx::ClearAllErrors() {
    if (!m_Spread)
        return;
    const int current = m_Spread->GetSheet();
    COLORREF oddBack = 0, oddFore = 0, evenBack = 0, evenFore = 0;
    m_Spread->GetOddEvenRowColor(&oddBack, &oddFore, &evenBack, &evenFore);
    const int sheets = m_Spread->GetSheetCount();
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        m_Spread->SetSheet(sheet);
        m_Spread->SetCol(1);
        m_Spread->SetCol2(m_Spread->GetMaxCols());
        m_Spread->SetRow(1);
        m_Spread->SetRow2(GetMaxChannels(sheet));
        m_Spread->SetBlockMode(true);
        m_Spread->SetOddEvenRowColor(oddBack, oddFore, evenBack, evenFore);
        m_Spread->SetBlockMode(false);
    }
    // The loop has switched through all sheets, so the one the user was on is brought back.
    m_Spread->SetSheet(current);
}

// Makes a cell active, scrolling only when it is out of view; then its row becomes the top row. A
// hidden column, or a row outside the grid, leaves the grid where it was.
void CFormExEx::ShowCell(LONG colId, LONG row) {
    const LONG col = FindColumn(colId);
    if (col == 0)
        return;
    if (m_Spread->IsVisible(col, row, false)) {
        m_Spread->SetActiveCell(col, row);
        return;
    }
    // GetColHidden answers for the current column, so that is set first.
    m_Spread->SetCol(col);
    if (row >= 1 && row <= m_Spread->GetMaxRows() && !m_Spread->GetColHidden()) {
        m_Spread->SetActiveCell(col, row);
        m_Spread->SetTopRow(row);
    }
}

// Pairs with StartDrawing. Busy cursors are counted, so each call needs its counterpart before the
// normal cursor returns.
void CFormExEx::StopDrawing() {
    wxBeginBusyCursor();
    if (m_Spread)
        m_Spread->SetReDraw(false);
}

void CFormExEx::StartDrawing() {
    if (m_Spread)
        m_Spread->SetReDraw(true);
    // wxEndBusyCursor must match an earlier begin; the test lets StartDrawing be called without a
    // StopDrawing.
    if (wxIsBusy())
        wxEndBusyCursor();
}

// ---- Values through the value lists

void CFormExEx::SetTxPower(int power, int row) {
    SetComboCurSel(COL_TX_POWER, row, sheetbase::ListPosition(m_ValueLists[VL_TX_POWER], power));
}

void CFormExEx::SetSkip(int skip, int row) {
    SetComboCurSel(COL_SKIP, row, sheetbase::ListPosition(m_ValueLists[VL_SKIP], skip));
}

// Finds the combo entry for a step and tells whether the step is really offered; position is
// usable either way. The row's receive frequency selects the band's list, so it must be in the
// grid before the step is set.
bool CFormExEx::StepPosition(int step, LONG row, short& position) {
    const auto rxHz = static_cast<DWORD>(GetLong(COL_RX_FREQUENCY, row));
    BYTE own = 0;
    // The last argument gives the direction: false turns a step into an entry, true an entry into
    // a step. If step 7 is not in the band's list, own is 0 and the way back yields the first
    // entry's step, not 7, so the result is position 0 and false.
    if (HandleToggledSteps(rxHz, step, row, &own, false)) {
        // The band's list answers an unknown step with its first entry: only the way back tells.
        BYTE back = 0;
        HandleToggledSteps(rxHz, own, row, &back, true);
        position = back == step ? own : 0;
        return back == step;
    }
    const ValueList& list = m_ValueLists[VL_STEP];
    position = sheetbase::ListPosition(list, step);
    return sheetbase::ListHolds(list, step);
}

void CFormExEx::SetStep(int step, int row) {
    short position = 0;
    // The answer is not needed here: for a step that is not offered, position already holds the
    // entry to fall back on.
    StepPosition(step, row, position);
    SetComboCurSel(COL_STEP, row, position);
}

void CFormExEx::SetToneMode(int toneMode, int row) {
    const ValueList& list = m_ValueLists[VL_TONE_MODE];
    const short position = sheetbase::ListPosition(list, toneMode);
    SetComboCurSel(COL_TONE_MODE, row, position);
    // Passes on the mode of the entry actually selected, not the one asked for, so the row's other
    // cells agree with what the combo shows. No list, or the end mark -1 at that position, counts
    // as mode 0.
    const int entry = list.values && list.values[position] != -1 ? list.values[position] : 0;
    ToggleToneModes(row, static_cast<BYTE>(entry));
}

void CFormExEx::SetCTCSS(int toneIndex, int row, int colId) {
    SetComboCurSel(colId, row, sheetbase::ListPosition(m_ValueLists[VL_CTCSS], toneIndex));
}

void CFormExEx::SetOffsetDirection(int direction, int row) {
    if (FindColumn(COL_OFFSET_DIRECTION) == 0)
        return;
    // The values end with -1. For a list of 0, 5, -1, direction 1 is turned into 5 below and
    // selects entry 1, while direction 0 selects entry 0.
    const ValueList& list = m_ValueLists[VL_OFFSET_DIRECTION];
    // A radio with simplex and split only shows every shift as split.
    const bool simplexAndSplit =
        list.values && list.count >= 3 && list.values[0] == 0 && list.values[1] == 5 && list.values[2] == -1;
    if (simplexAndSplit && direction != 0)
        direction = 5;
    short position = 0;
    if (!list.values || (list.count > 0 && list.values[0] == -1)) {
        direction = 0;
    } else {
        for (int i = 0; i < list.count; ++i) {
            // Reaching the end mark means the radio lacks this direction: it becomes 0, with the
            // first entry selected. The offset and the toggling below then follow that 0.
            if (list.values[i] == -1) {
                direction = 0;
                break;
            }
            if (list.values[i] == direction) {
                position = static_cast<short>(i);
                break;
            }
        }
    }
    SetComboCurSel(COL_OFFSET_DIRECTION, row, position);
    // Tests the direction as adjusted above. Direction 7 always clears the offset; 0 and 5 clear
    // it only when offsets are not shown for simplex.
    if (direction == 7 || ((direction == 0 || direction == 5) && !m_bShowSimplexOffset))
        SetOffsetFrequency(row, 0);
    ToggleOffsetDirection(row, static_cast<BYTE>(direction));
}

void CFormExEx::SetImportBankLetter(const wxString& text) {
    // FindColumn also leaves the grid on the bank column, which the combo calls below rely on; the
    // row is the one the caller had set.
    if (!IsColumnForRadio(COL_BANK) || FindColumn(COL_BANK) == 0)
        return;
    int bank = 0;
    if (!text.empty() && wxIsalpha(text[0])) {
        // "A" gives 0 and "C" gives 2.
        bank = static_cast<int>(text[0].GetValue()) - 'A';
    } else {
        // Leading digits, as the import's fields may carry more after them.
        bank = wxAtoi(text);
    }
    const ValueList& list = m_ValueLists[VL_BANK];
    const short position = sheetbase::ListPosition(list, bank);
    // The grid's current cell is the row's bank cell, which the import pointed at.
    if (position > 0 && GetBankCounter(bank) < 99) {
        // The bank is counted only when its entry is taken. Entry 0 is used for a bank that is not
        // in the list and for one whose counter has reached 99.
        m_Spread->SetTypeComboBoxCurSel(position);
        IncrementBankCounter(bank);
    } else {
        m_Spread->SetTypeComboBoxCurSel(0);
    }
}

// Converts both ways: with toIndex from a value to its list position, otherwise from a position to
// its value. A position outside the list, or on its end mark, comes back unchanged.
int CFormExEx::GetSkipValue(int value, bool toIndex) {
    const ValueList& list = m_ValueLists[VL_SKIP];
    if (toIndex)
        return sheetbase::ListPosition(list, value);
    if (!list.values || value < 0 || value >= list.count || list.values[value] == -1)
        return value;
    return list.values[value];
}

// ---- Rows

void CFormExEx::ClearRow(LONG row) {
    if (!m_Spread)
        return;
    // The module is told first, while the row still holds its contents. The range cleared below
    // stops one short of the last column.
    ClearingChannels(row, row);
    m_Spread->ClearRange(1, row, m_Spread->GetMaxCols() - 1, row, true);
}

// Lets the document check a row in use, then writes the checked record back into the grid, or
// clears the row when the check leaves it not in use. Nothing is saved here; LeavingRow does that.
// The answer is true in each case.
bool CFormExEx::CheckRow(LONG row) {
    if (GetLong(COL_RX_FREQUENCY, row) == 0)
        return true;
    StdMemory record{};
    ReadRow(row, &record);
    if (CBaseDocument* doc = GetDocument())
        doc->CheckChannelData(&record);
    if (record.inUse) {
        FillRow(row, &record, false);
        AdjustBankData(row);
    } else {
        ClearRow(row);
    }
    return true;
}

// Commits a row to the document. Special rows are passed over and count as done; false comes back
// only for a row with a refused entry.
bool CFormExEx::LeavingRow(LONG row) {
    const int sheet = GetCurrentSheet();
    if (IsSpecialRow(sheet, row))
        return true;
    // A row holding a refused entry is not committed; the channel keeps its stored record.
    if (HoldsRefusedEdit(sheet, row))
        return false;
    StdMemory record{};
    // A row whose receive frequency was emptied is an empty channel, as the sheets are read back.
    const bool inUse = ReadRowOverStored(row, &record);
    // A zeroed record keeps remains of the old channel from being stored with an empty one.
    if (!inUse)
        record = StdMemory{};
    if (CBaseDocument* doc = GetDocument()) {
        // Grid rows count from 1, the document's channels from 0: row 1 is channel 0.
        doc->SaveChannelData(&record, static_cast<short>(sheet), row - 1);
        // The module marks its VFO sheet with item data 1; its rows are the last channels of their bands.
        if (inUse && m_Spread && m_Spread->GetItemData() == 1)
            doc->SetLastChannel(&record, record.rxFrequency);
    }
    m_bRowModified = false;
    return true;
}

void CFormExEx::SetChannelData(StdMemory* record, int row) {
    CBaseDocument* doc = GetDocument();
    // Conforming comes before FillRow and SaveChannelData, so the row shown and the channel saved
    // are made from the same record.
    if (doc)
        doc->ConformChannelData(record);
    FillRow(row, record, true);
    if (doc) {
        doc->SaveChannelData(record, static_cast<short>(GetCurrentSheet()), row - 1);
        // A channel written from another window (a list, the frequency lists) is a change like one typed:
        // closing the document must ask before it goes.
        doc->SetModifiedFlag(true);
    }
}

// ---- Sheets and counts

LONG CFormExEx::GetMaxChannels(int sheet) {
    CBaseDocument* doc = GetDocument();
    // With 1000 memory channels, 6 of them fixed at the bottom, the answer is 994; without a
    // document it is 0.
    return doc ? doc->GetNumberOfMemoryChannels(sheet) - doc->GetNumberOfFixedMemoryChannelsAtBottom(sheet)
               : 0;
}

wxString CFormExEx::GetChannelName(int row, int) {
    return wxString::Format("%d", row);
}

int CFormExEx::GetFreeMemories() {
    constexpr int kMostReported = 2000;
    CBaseDocument* doc = GetDocument();
    if (!doc)
        return 0;
    const LONG rows = doc->GetNumberOfMemoryChannels(1);
    int free = 0;
    // Counting stops at the limit, so an answer of 2000 means at least that many.
    for (LONG row = 1; row <= rows && free < kMostReported; ++row)
        if (GetLong(COL_RX_FREQUENCY, row) == 0)
            ++free;
    return free;
}

// ---- Module information

wxString CFormExEx::FormatModuleVersion(WORD major, WORD minor, WORD build) {
    // Major version 9 marks a test build.
    if (major == 9)
        return wxString::Format("0.%02d.%02d beta", 9, build);
    return wxString::Format("%d.%02d.%02d", major, minor, build);
}

wxString CFormExEx::GetVersion() {
    CBaseDocument* doc = GetDocument();
    wxString name = (doc ? doc->GetModuleType() : wxString()) + "_V5";
    // A module type ending in U shares the library of the type without it: "ABCU_V5" becomes
    // "ABC_V5".
    name.Replace("U_V5", "_V5");
    WORD major = 0, minor = 0, build = 0, revision = 0, checksum = 0;
    DWORD size = 0;
    // The result need not be tested: if the library is not loaded its path is empty, the words
    // stay 0 and the text is "0.00.00".
    GetFileVersionSizeChecksum(sheetbase::LoadedLibraryPath(name + ".so"), major, minor, build, revision,
                               size, checksum);
    return FormatModuleVersion(major, minor, build);
}

wxString CFormExEx::GetDatFileLocation() {
    CBaseDocument* doc = GetDocument();
    const wxString location = doc ? doc->GetFileLocation() : wxString();
    // Without a location the bare file name is used, relative to the current folder. The result is
    // also kept in the member.
    m_strDatFilePath = location.empty() ? m_strDatFileName : AppendPath(location, m_strDatFileName);
    return m_strDatFilePath;
}

// Positions count from 0, and -1 means no match. The whole label is compared, with its mnemonic
// and accelerator text. Separators have no label, so they never match but still count as
// positions.
int CFormExEx::FindMenuItem(wxMenu* menu, const wxString& text) {
    if (!menu)
        return -1;
    int position = 0;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        const wxString label = item->GetItemLabel();
        if (!label.empty() && label == text)
            return position;
        ++position;
    }
    return -1;
}

// ---- Find Next

void CFormExEx::OnFindNext() {
    if (!m_Spread)
        return;
    // Nothing to go on before the find dialog has set a search.
    if (m_nFindColumn < 0 || m_nFindColumn >= static_cast<LONG>(kImportFieldSlots))
        return;
    const int colId = ImportFieldColumnIds[m_nFindColumn];
    const LONG col = FindColumn(colId);
    // m_nFindRow is both the starting point and the result, so repeated commands go on from the
    // last hit. A miss leaves zero or less there, which the next search starts from.
    m_nFindRow = m_Spread->SearchCol(col, m_nFindRow, m_Spread->GetMaxRows(), m_strFindText, kSearchPartial);
    if (m_nFindRow > 0) {
        ShowCell(colId, m_nFindRow);
        return;
    }
    m_Spread->SetCol(col);
    // Row 0 is the header row, whose text names the column in the message.
    m_Spread->SetRow(0);
    const wxString header = m_Spread->GetText();
    MessageBox(GetSafeHwnd(),
               sheetbase::FillFields(DocGetResString(IDS_FIND_FINISHED), {header, m_strFindText}),
               DocGetResString(IDS_FIND_NEXT), MB_OK);
}

// ---- Operations with a plain base answer, for the radio module to override

bool CFormExEx::GetAutoShowName() {
    return m_bShowNameAuto;
}

// Sheets count from 1; 0 means there is no grid yet.
int CFormExEx::GetCurrentSheet() {
    return m_Spread ? m_Spread->GetSheet() : 0;
}

UINT CFormExEx::GetMenuFileCloseID() {
    return 0;
}

wxChar CFormExEx::GetModel() {
    return m_chModel;
}

int CFormExEx::GetNameFieldSize(int) {
    return 0;
}

int CFormExEx::GetNameFieldSize() {
    return 0;
}

wxString CFormExEx::GetVersionString() {
    return "Wavesmith";
}

bool CFormExEx::HandleImportRadioSpecificColumn(LONG, LONG, const wxString&) {
    return false;
}
void CFormExEx::InitRow(LONG) {}

bool CFormExEx::IsSimpleMode() {
    return m_bSimpleMode;
}

void CFormExEx::OnFilePrintPreview() {}

wxString CFormExEx::ValidateName(const wxString& name) {
    return name;
}

void CFormExEx::ActivateWindow(wxView*, wxView*) {}
void CFormExEx::AdjustBankData(int) {}

bool CFormExEx::AllowSimpleMode(int) {
    return true;
}

// True lets SetCheck leave the box checked while the sheets load; an override answers false to
// have it unchecked again.
bool CFormExEx::ButtonClick(LONG, LONG) {
    return true;
}

bool CFormExEx::CanCopy(int, int, int) {
    return true;
}

bool CFormExEx::CanChannelBeBlank(int, int) {
    return true;
}

bool CFormExEx::CanEditCell(LONG, LONG) {
    return true;
}

bool CFormExEx::CanPaste(int, int, int) {
    return true;
}

bool CFormExEx::CanUseAlternateRowColor(int) {
    return true;
}

// ClearRow calls this before it empties the row, so an override can still read it.
void CFormExEx::ClearingChannels(int, int) {}
void CFormExEx::DeactivateWindow(wxView*, wxView*) {}
void CFormExEx::DisplayWriteRadioComplete() {}

void CFormExEx::EnableEvents(bool on) {
    m_bEventsEnabled = on;
}

void CFormExEx::SetAppHelpFilePath() {}
void CFormExEx::SetBankColumn(int, bool) {}

// Together with the empty IncrementBankCounter this never reaches the limit in
// SetImportBankLetter; a module that limits its banks overrides both.
int CFormExEx::GetBankCounter(int) {
    return 0;
}

int CFormExEx::GetBandForChannelAndSheet(int, int) {
    return -1;
}

void CFormExEx::SetColumnArray(int, int, int) {}
void CFormExEx::GetColumnInformation(int, int*, int*, int*, int*, int*, int*, int*, bool*) {}
void CFormExEx::GetColumnInformation(int, int, int*, int*, int*, int*, int*, int*, int*, bool*) {}

double CFormExEx::GetColumnWidths(int, int) {
    return 100.0;
}

LONG CFormExEx::GetHeaderNumber(int) {
    return 0;
}

wxString CFormExEx::GetLocalComboList(int) {
    return wxString();
}

wxString CFormExEx::GetLocalHeader(int) {
    return wxString();
}

int CFormExEx::GetSheetCount() {
    return m_nSheetCount;
}

int CFormExEx::GetSheetModes(int) {
    return 1;
}

wxString CFormExEx::GetSheetName(int) {
    return "Memories";
}

int CFormExEx::GetSpecialEditFieldLength(int, int) {
    return -1;
}

plat::CSpreadSheet* CFormExEx::GetSpreadSheetPointer() {
    return m_Spread;
}

// The out parameter is optional, but is set when given, so the caller never reads an undefined
// value.
bool CFormExEx::HandleBeginEditing(LONG, LONG, bool* cancel) {
    if (cancel)
        *cancel = false;
    return false;
}

// True only for a bank cell changed while the program itself is filling the sheets.
bool CFormExEx::HandleComboSelChange(int, LONG colId, LONG) {
    return m_bProgrammaticChange && colId == COL_BANK;
}

void CFormExEx::HandleDblClickInCell(LONG, LONG) {}
void CFormExEx::HandleEditError(LONG, LONG, short) {}

void CFormExEx::HandleLeaveRadioSpecificCell(LONG, LONG, int* cancel) {
    if (cancel)
        *cancel = 0;
}

bool CFormExEx::HandleOnEditInsert() {
    return false;
}

bool CFormExEx::HandleOnEditDelete() {
    return false;
}

bool CFormExEx::HandleOnEditSort() {
    return false;
}

bool CFormExEx::HandleToggledOperatingMode(DWORD, int, BYTE*, bool) {
    return false;
}

// False sends StepPosition to the common step list. An override answering true has to convert in
// both directions, since StepPosition checks one against the other.
bool CFormExEx::HandleToggledSteps(DWORD, int, LONG, BYTE*, bool) {
    return false;
}

short CFormExEx::HandleRadioSpecificColKeyPress(short key) {
    return key;
}

void CFormExEx::HandleRadioSpecificColOperatingModeToggle(LONG, int) {}
void CFormExEx::HideEmptyColumnsForPrinting() {}
void CFormExEx::IncrementBankCounter(int) {}

// With this answer SetImportBankLetter does nothing; a module with banks has to answer true for
// the bank column.
bool CFormExEx::IsColumnForRadio(int) {
    return false;
}

// With no special rows, LeavingRow commits any row that holds no refused entry.
bool CFormExEx::IsSpecialRow(int, LONG) {
    return false;
}

bool CFormExEx::LocalImportData(ImportDataStruct&, wchar_t**, int*, const wchar_t*, ImportCallback) {
    return false;
}

void CFormExEx::LocalSheetChanged(short, short) {}
void CFormExEx::LocalSheetChanging(short, short, bool*) {}

void CFormExEx::ResetGrid() {}
void CFormExEx::SaveClipData(LONG, LONG, LONG, LONG) {}
void CFormExEx::SetNameFieldSize(int, int) {}

void CFormExEx::SetParentTitle() {
    // The title is dropped quietly when there is no application object or its top window is not a
    // top-level one.
    if (auto* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        main->SetTitle(m_strTitle);
}

void CFormExEx::SetSheetModes(int, bool) {}

bool CFormExEx::ShouldColumnBeHidden(int, int) {
    return false;
}

void CFormExEx::SpecialColumnsInitRow(int) {}
void CFormExEx::SpecialColumnsFillRow(LONG, StdMemory*, bool) {}
void CFormExEx::SpecialColumnsReadRow(LONG, StdMemory*) {}
void CFormExEx::SpecialColumnsPasteClipData(LONG, LONG, LONG, LONG, StdMemory*) {}
void CFormExEx::SpecialColumnsSaveClipData(LONG, LONG, LONG, LONG, StdMemory*) {}
void CFormExEx::ToggleComboForOperatingMode(int, LONG) {}
void CFormExEx::ToggleOperatingModeList(DWORD, LONG) {}
void CFormExEx::ToggleStepList(DWORD, LONG) {}

// The key is passed through unchanged.
short CFormExEx::ValidateKeyPress(short key) {
    return key;
}

void CFormExEx::HideColumns() {}
void CFormExEx::LoadHeaders(HINSTANCE, int, int, int) {}
void CFormExEx::OnRadioSetSendSpeed(UINT) {}
void CFormExEx::ReadDatFile() {}
