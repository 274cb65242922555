/*
 * Shows the radio's channel records in a grid of several sheets and connects that grid to the
 * document, the settings and a column-layout file. Set-up reads the layout file first, then builds
 * each sheet from it and loads the records; closing writes the layout back when something was
 * flagged as changed. In between, the window procedure answers the framework's messages, mostly by
 * asking the document. Column ids tie the parts together: the fixed table describes an id, the
 * column array gives its position per sheet, and widths and hidden bits are stored by id.
 */
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <wx/dcclient.h>
#include <wx/file.h>
#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "Platform/Accessibility.h"
#include "Platform/CommandIds.h"
#include "Platform/FileWrite.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentServices.h"
#include "RadioModules/Yaesu/Tunerdeck/RadioSettingsWindow.h"
#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"
#include "Sheetbase/AutoModeInfo.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

wxIMPLEMENT_ABSTRACT_CLASS(CBaseRadioView, CFormExEx);

namespace tunerdeck {

// One shared table, built at the first call. Its 19 used rows stand at the front and the rest are
// zero, so a column id of 0 marks the end of the used part; a new row must follow the last used
// one without a gap.
const std::array<ColumnTableRow, kLayoutColumns>& ModuleColumnTable() {
    static const std::array<ColumnTableRow, kLayoutColumns> table = [] {
        std::array<ColumnTableRow, kLayoutColumns> t{};
        const ColumnTableRow used[] = {
            {-1, 1, -1, 13, 5, 0, 0, 1},   {-1, 2, -1, 13, 5, 0, 0, 1},  {-1, 3, -1, 8, 3, 1, 0, 1},
            {-1, 4, -1, 8, 2, 0, 0, 1},    {-1, 6, -1, 8, 4, 0, 0, 1},   {-1, 60, -1, 10, 60, 0, 0, 1},
            {-1, 7, -1, 1, 16, 1, 0, 1},   {-1, 9, -1, 8, 10, 0, 0, 1},  {-1, 10, -1, 8, 13, 0, 0, 1},
            {-1, 12, -1, 101, 0, 0, 0, 1}, {-1, 68, -1, 8, 68, 0, 0, 1}, {-1, 69, -1, 8, 69, 0, 0, 1},
            {-1, 57, -1, 8, 157, 0, 0, 1}, {-1, 15, -1, 8, 11, 0, 0, 1}, {-1, 16, -1, 10, 8, 0, 0, 1},
            {-1, 17, -1, 8, 9, 0, 0, 1},   {-1, 25, -1, 10, 0, 0, 0, 1}, {-1, 61, -1, 10, 61, 0, 0, 1},
            {-1, 53, -1, 1, 80, 1, 50, 1},
        };
        std::copy(std::begin(used), std::end(used), t.begin());
        return t;
    }();
    return table;
}

} // namespace tunerdeck

namespace {

using tunerdeck::kLayoutColumns;
using tunerdeck::kLayoutSheets;

constexpr UINT IDS_DAT_FILE_NOT_OPENED = 4219;
constexpr UINT ID_CHOOSE_FONT = 32843;
constexpr UINT ID_SIMPLE_MODE = 32803;
constexpr UINT ID_RADIO_MENU_SETTINGS = 32776;
constexpr UINT WPARAM_CHOOSE_FONT = 0x804B;

constexpr char kArrayMarker[] = "EndOfColumnArray";
constexpr char kNamesMarker[] = "EndOfColumnNames";
constexpr char kWidthMarker[] = "EndOfColumnWidth";
// Each marker has 16 letters plus the terminator, and the terminator is written and compared as
// well. A marker of another length would break the file offsets.
constexpr size_t kMarkerSize = 17;
// The layout file stores column ids as four-byte integers and widths as eight-byte doubles, one
// for each sheet and column.
constexpr size_t kArrayBytes = kLayoutSheets * kLayoutColumns * 4;
constexpr size_t kWidthBytes = kLayoutSheets * kLayoutColumns * 8;

// Capacities of the value tables, in the order of the framework's value lists 0-14.
constexpr int kTableSizes[] = {10, 10, 15, 15, 10, 10, 15, 10, 10, 10, 10, 10, 101, 66, 10};
constexpr int kDcsTableSize = 517;

// The first table row showing colId; -1 when none does (the search ends at the first unused row).
int TableRowOf(int colId) {
    const auto& table = tunerdeck::ModuleColumnTable();
    // Id 6 is found in row 4, behind ids 1, 2, 3 and 4. Id 0 always gives -1, because the loop
    // ends before an unused row is compared.
    for (int i = 0; i < kLayoutColumns && table[i].colId != 0; ++i)
        if (table[i].colId == colId)
            return i;
    return -1;
}

void PutRow(const tunerdeck::ColumnTableRow* row, int* sheet, int* colId, int* lastRow, int* cellType,
            int* size, int* textStyle, int* width, bool* visible) {
    // A missing row is handed out as zeros and not visible, so every output is set even for an
    // unknown column.
    const tunerdeck::ColumnTableRow zero{};
    if (!row)
        row = &zero;
    *sheet = row->sheet;
    *colId = row->colId;
    *lastRow = row->lastRow;
    *cellType = row->cellType;
    *size = row->size;
    *textStyle = row->textStyle;
    *width = row->width;
    *visible = row->visible == 1;
}

// A text into a caller's UTF-16 buffer of size units, always terminated.
void CopyText(LPARAM buffer, WPARAM size, const wxString& text) {
    // A size of 0 must stop here, since size - 1 would otherwise wrap to a huge count.
    if (!buffer || size == 0)
        return;
    auto* units = reinterpret_cast<char16_t*>(buffer);
    plat::WriteUtf16(units, size - 1, text);
    units[size - 1] = 0;
}

bool MarkerAt(const std::vector<BYTE>& data, size_t offset, const char* marker) {
    // The range is tested before the bytes are read, so a marker that would run past the end
    // simply does not match.
    return offset + kMarkerSize <= data.size() && std::memcmp(&data[offset], marker, kMarkerSize) == 0;
}

} // namespace

CBaseRadioView::CBaseRadioView() : CFormExEx(102U) {
    // A first entry of -1 tells CopyInstruction that the radio's view set no table of its own and
    // that the fixed string numbers apply.
    m_ReadInstructions.fill(-1);
    m_WriteInstructions.fill(-1);
    // Sheets count from 1, so entry k belongs to sheet k and entry 0 belongs to no sheet. The
    // names are the settings keys under which the hidden bits are stored.
    for (int k = 1; k <= kLayoutSheets; ++k)
        std::snprintf(m_HiddenColumns[k].name, sizeof m_HiddenColumns[k].name, "HiddenColumns-%d", k);
    m_HiddenColumns[0] = HiddenColumnsEntry{};
    m_SheetCommands[0] = SheetCommandFlags{};

    if (auto menu = TheModuleApp().GetResourceModule()->LoadPopupMenu(130))
        m_ContextMenu = std::move(menu);
    m_dwViewFlags &= ~DWORD(1u << 5);
    m_nSheetCount = kLayoutSheets;
    m_nLastColumnId = 103;
    m_strTitle = ModuleString(IDS_MODULE_TITLE);
    m_nMaxOffset = 99950000;

    // Value lists: the framework's lists 0-14 each get a table, 15 and 16 share those of 6 and 2, 17 is the
    // DCS table; two more tables of 10 stay unattached.
    size_t total = kDcsTableSize + 20;
    for (int size : kTableSizes)
        total += size;
    // The value lists below point straight into this vector, so it must not be resized afterwards.
    // The 15 tables take 312 entries; with 517 for the DCS table and 20 unattached, that makes
    // 849.
    m_ValueTables.assign(total, -1);
    size_t at = 0;
    for (int i = 0; i < 15; ++i) {
        // Each list begins where the one before it ends: list 2 starts at entry 20, after two
        // tables of 10, and has room for 15.
        m_ValueLists[i] = ValueList{&m_ValueTables[at], kTableSizes[i]};
        at += kTableSizes[i];
    }
    // Only the pointer and size are copied, so a value written through one list also appears in
    // the other.
    m_ValueLists[VL_TX_STEP] = m_ValueLists[VL_STEP];
    m_ValueLists[VL_TX_OPERATING_MODE] = m_ValueLists[VL_OPERATING_MODE];
    m_ValueLists[VL_DCS_CODE] = ValueList{&m_ValueTables[at], kDcsTableSize};
    for (int i = 18; i < VL_COUNT; ++i)
        m_ValueLists[i] = ValueList{};
    // BuildColumnIndexTables reads this prefix and fills the DCS list attached above, so both must
    // be in place before it runs.
    m_nDcsPrefix = 0;
    BuildColumnIndexTables(0);
    m_nColumnEntries = kLayoutColumns;
    m_nModelCode = 0;

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnChooseFont(); }, plat::CommandToId(ID_CHOOSE_FONT));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRadioMenuSettings(); },
        plat::CommandToId(ID_RADIO_MENU_SETTINGS));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToggleSimpleMode(); }, plat::CommandToId(ID_SIMPLE_MODE));
    BindViewCommands();
}

CBaseRadioView::~CBaseRadioView() = default;

wxString CBaseRadioView::ModuleString(UINT id) {
    return TheModuleApp().GetResourceModule()->GetString(id);
}

// Gives null when no document is attached or it is of another class, so callers must test the
// result.
CBaseRadioDoc* CBaseRadioView::GetRadioDocument() const {
    return dynamic_cast<CBaseRadioDoc*>(wxView::GetDocument());
}

// ---- Window procedure

LRESULT CBaseRadioView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CBaseRadioDoc* doc = GetRadioDocument();
    switch (message) {
    case WM_TIMER:
        if (wParam != tunerdeck::kAnnounceColumnTimer)
            break;
        // The timer is stopped at its first tick, so the active column is announced once per
        // start.
        KillTimer(tunerdeck::kAnnounceColumnTimer);
        AnnounceActiveColumn(EVENT_OBJECT_FOCUS);
        return 0;
    case UM_SET_COLUMN_HIDDEN:
        return OnSetColumnHidden(wParam, lParam);
    case UM_GET_OLD_FILE_EXTENSION:
        // There is no old file extension to report, so the caller gets an empty text.
        CopyText(lParam, wParam, wxString());
        return 1;
    case UM_CONVERT_SETTINGS_BLOCK_ALT:
    case UM_CONVERT_SETTINGS_BLOCK:
        if (!doc || !lParam)
            return 0;
        // The plain message stands for a setting file (source 1), the alternative one for a radio
        // file (source 0).
        return doc->ConvertSettingsData(message == UM_CONVERT_SETTINGS_BLOCK ? 1 : 0,
                                        reinterpret_cast<BYTE*>(lParam), static_cast<int>(wParam))
                   ? 1
                   : 0;
    case UM_GET_CABLE_ENTRY:
        // wParam carries the cable index here, so the buffer size cannot be passed along; the
        // sender must provide 200 units.
        CopyText(lParam, 200, GetCableDeviceList(static_cast<int>(wParam)));
        return 1;
    case UM_GET_POLL_INTERVAL:
        return doc ? static_cast<WORD>(doc->GetPollingInterval()) : 0;
    case UM_QUERY_TONE_ROW:
        return HandleToneModeMessage(lParam) ? 1 : 0;
    case UM_GET_BAUD_RATE:
        return doc ? doc->GetTransferBaudRate() : 0;
    case UM_GET_VERSION_STRING:
        CopyText(lParam, wParam, GetVersionString());
        return 1;
    case UM_GET_RADIO_VARIANT:
        // The variant comes from a separate interface that the radio's document may implement. The
        // cast also copes with a missing document and then leads to the answer 0.
        if (auto* services = dynamic_cast<tunerdeck::Ftm300DocumentServices*>(doc))
            return services->GetRadioVariant();
        return 0;
    case UM_LOAD_SETTINGS_BLOCK:
        if (!doc || !lParam)
            return 0;
        return doc->AcceptSettingsFileData(reinterpret_cast<const BYTE*>(lParam), static_cast<int>(wParam))
                   ? 1
                   : 0;
    case UM_FONT_CHANGED:
        // Without a name the text is empty, and SetGridFont then changes nothing; the answer is 1
        // all the same.
        SetGridFont(lParam ? plat::ReadUtf16(reinterpret_cast<const char16_t*>(lParam), 32) : wxString(),
                    static_cast<int>(wParam));
        return 1;
    case UM_IMPORT_DCS_INDEX:
    case UM_IMPORT_FIELD_INDEX: {
        // The same value as the document's neutral answer, which leaves the parsing to the
        // importer.
        if (!doc)
            return 0xFFFF;
        const wxString text =
            lParam ? plat::ReadUtf16(reinterpret_cast<const char16_t*>(lParam), 256) : wxString();
        const WORD index = message == UM_IMPORT_DCS_INDEX
                               ? doc->GetImportDCSIndex(text, static_cast<int>(wParam))
                               : doc->GetImportSpecialIndex(text, static_cast<int>(wParam));
        return index;
    }
    case UM_QUERY_FC:
        return HandleMessage80FC(lParam);
    case UM_GET_READ_INSTRUCTION:
    case UM_GET_WRITE_INSTRUCTION:
        return CopyInstruction(message == UM_GET_WRITE_INSTRUCTION, wParam, lParam);
    case UM_CHECK_RADIO_IDENTITY:
        // Without a document or an image the answer is the one for another radio's image.
        if (!doc || !lParam)
            return -1;
        return doc->CheckImageId(reinterpret_cast<const BYTE*>(lParam), static_cast<int>(wParam));
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        // The font command runs only through the frame's command routing.
        if (wParam == WPARAM_CHOOSE_FONT)
            return 1;
        break;
    default:
        break;
    }
    return CFormExEx::WindowProc(message, wParam, lParam);
}

LRESULT CBaseRadioView::CopyInstruction(bool writing, WPARAM size, LPARAM buffer) {
    const auto& table = writing ? m_WriteInstructions : m_ReadInstructions;
    // Every call moves on to the next line, so the sender collects the instructions by repeating
    // the message until it gets 0. The counter is not reset here.
    const LONG k = m_nInstructionLine++;
    UINT id = 0;
    // Without a table the strings lie in a row from 5 for reading and from 16 for writing, so the
    // third call (k = 2) loads string 7 or 18. With a table, running past its end leaves id at 0,
    // which ends the list.
    if (table[0] == -1)
        id = static_cast<UINT>((writing ? 16 : 5) + k);
    else if (k >= 0 && k < static_cast<LONG>(table.size()))
        id = static_cast<UINT>(table[k]);
    wxString text;
    if (id != 0)
        TheModuleApp().GetResourceModule()->FindString(id, text);
    // Leaves room for the terminator in a buffer of 200 units.
    text = text.Left(199);
    // An empty string or "END" in any case closes the list; the caller's buffer is then left
    // untouched.
    if (text.empty() || text.CmpNoCase("END") == 0)
        return 0;
    CopyText(buffer, size, text);
    return 1;
}

LRESULT CBaseRadioView::OnSetColumnHidden(WPARAM wParam, LPARAM lParam) {
    if (!m_Spread)
        return 1;
    const int sheet = m_Spread->GetSheet();
    if (sheet < 1 || sheet > kLayoutSheets)
        return 1;
    HiddenColumnsEntry& entry = m_HiddenColumns[sheet];
    // 255 is not a column but the request to store the current sheet's hidden bits. Hiding or
    // showing a column changes them only in memory until this arrives.
    if (lParam == 255) {
        if (m_pSettings)
            m_pSettings->WriteBinary(m_strRegistrySection, entry.name, entry.bits, sizeof entry.bits);
        return 1;
    }
    int tableSheet = 0, colId = 0, lastRow = 0, cellType = 0, size = 0, textStyle = 0, width = 0;
    bool visible = false;
    // Outside grid initialisation lParam is taken as a row number of the module's table, not as a
    // column id.
    GetColumnInformation(static_cast<int>(lParam), &tableSheet, &colId, &lastRow, &cellType, &size,
                         &textStyle, &width, &visible);
    m_Spread->SetSheet(sheet);
    // A table sheet of -1 means the column belongs to every sheet. The limit of 160 keeps colId /
    // 8 at 19 or below.
    if (visible && colId > 0 && colId < 160 && (tableSheet == -1 || tableSheet == sheet) &&
        !ShouldColumnBeHidden(colId, sheet)) {
        // Column 0 means that this sheet does not show the id.
        const LONG col = FindColumn(colId);
        if (col != 0) {
            m_Spread->SetCol(col);
            // Bits run from the high end of each byte: id 10 is bit 0x20 of byte 1. HideColumns
            // reads them back the same way.
            const BYTE bit = static_cast<BYTE>(0x80 >> (colId % 8));
            if (wParam == 1) {
                m_Spread->SetColHidden(true);
                entry.bits[colId / 8] |= bit;
            } else {
                m_Spread->SetColHidden(false);
                entry.bits[colId / 8] &= static_cast<BYTE>(~bit);
            }
        }
    }
    m_Spread->SetSheet(sheet);
    return 1;
}

// ---- Framework operations

int CBaseRadioView::GetNameFieldSize(int sheetIndex) {
    return sheetIndex >= 0 && sheetIndex < kLayoutSheets ? m_NameFieldSize[sheetIndex] : 0;
}

int CBaseRadioView::GetNameFieldSize() {
    // Sheets count from 1 but the sizes from 0, hence the subtraction.
    return GetNameFieldSize(GetCurrentSheet() - 1);
}

wxString CBaseRadioView::GetVersionString() {
    return wxString::Format("%s|Version %s", ModuleString(IDS_MODULE_TITLE), GetVersion());
}

void CBaseRadioView::SetBankColumn(int sheet, bool shown) {
    if (sheet >= 0 && sheet < static_cast<int>(m_BankColumn.size()))
        m_BankColumn[sheet] = shown;
}

void CBaseRadioView::SetColumnArray(int sheetIndex, int entry, int colId) {
    if (sheetIndex >= 0 && sheetIndex < kLayoutSheets && entry >= 0 && entry < kLayoutColumns)
        m_ColumnArray[sheetIndex][entry] = colId;
}

void CBaseRadioView::GetColumnInformation(int index, int* sheet, int* colId, int* lastRow, int* cellType,
                                          int* size, int* textStyle, int* width, bool* visible) {
    const auto& table = tunerdeck::ModuleColumnTable();
    const tunerdeck::ColumnTableRow* row = nullptr;
    if (index >= 0 && index < kLayoutColumns) {
        // The meaning of index depends on the phase: during grid initialisation it is a column id,
        // afterwards a row number of the table. Index 4 thus describes id 4 (row 3) at first and
        // id 6 (row 4) later.
        if (m_bInitialisingGrid) {
            const int at = TableRowOf(index);
            row = at >= 0 ? &table[at] : nullptr;
        } else {
            row = &table[index];
        }
    }
    PutRow(row, sheet, colId, lastRow, cellType, size, textStyle, width, visible);
}

void CBaseRadioView::GetColumnInformation(int sheet, int index, int* sheetOut, int* colId, int* lastRow,
                                          int* cellType, int* size, int* textStyle, int* width,
                                          bool* visible) {
    int id = 0;
    // This form goes through the column array, so index is a position in the sheet's current
    // column order. A position that holds no id, or one outside the array, comes back as zeros.
    if (sheet >= 1 && sheet <= kLayoutSheets && index >= 0 && index < kLayoutColumns)
        id = m_ColumnArray[sheet - 1][index];
    const int at = id != 0 ? TableRowOf(id) : -1;
    PutRow(at >= 0 ? &tunerdeck::ModuleColumnTable()[at] : nullptr, sheetOut, colId, lastRow, cellType, size,
           textStyle, width, visible);
}

double CBaseRadioView::GetColumnWidths(int sheetIndex, int colId) {
    // Widths are looked up by column id rather than position. 0.0 also stands for a column without
    // a stored width.
    if (sheetIndex < 0 || sheetIndex >= kLayoutSheets || colId < 0 || colId >= kLayoutColumns)
        return 0.0;
    return m_ColumnWidths[sheetIndex][colId];
}

int CBaseRadioView::GetSheetModes(int sheet) {
    return sheet >= 0 && sheet < static_cast<int>(m_SheetModes.size()) && m_SheetModes[sheet] ? 1 : 0;
}

void CBaseRadioView::SetSheetModes(int sheet, bool on) {
    if (sheet >= 0 && sheet < static_cast<int>(m_SheetModes.size()))
        m_SheetModes[sheet] = on;
}

void CBaseRadioView::SetNameFieldSize(int sheetIndex, int length) {
    if (sheetIndex >= 0 && sheetIndex < kLayoutSheets)
        m_NameFieldSize[sheetIndex] = length;
}

bool CBaseRadioView::IsColumnForRadio(int colId) {
    const auto& table = tunerdeck::ModuleColumnTable();
    // Unused rows have id 0, so the test for a nonzero id keeps them from matching.
    for (int i = 0; i < 103; ++i)
        if (table[i].colId == colId && colId != 0 && table[i].visible == 1)
            return true;
    return false;
}

short CBaseRadioView::ValidateKeyPress(short key) {
    CBaseRadioDoc* doc = GetRadioDocument();
    // Returning 0 drops the key. Without a radio document every key is dropped.
    return doc && doc->IsValidNameCharacter(static_cast<char16_t>(key)) ? key : 0;
}

void CBaseRadioView::LoadHeaders(HINSTANCE module, int stringId, int row, int col) {
    if (!m_Spread || !module)
        return;
    m_Spread->SetCol(col);
    m_Spread->SetRow(row);
    m_Spread->SetText(module->GetString(static_cast<UINT>(stringId)).Left(49));
}

void CBaseRadioView::OnRadioSetSendSpeed(UINT command) {
    // The menu commands follow each other from 0x8030, so 0x8032 sets 2, the setting at which
    // GetTransferBaudRate takes the alternative rate.
    if (CBaseDocument* doc = GetDocument())
        doc->SetSendSpeedAdjustment(static_cast<int>(command) - 0x8030);
}

void CBaseRadioView::OnRadioGetDataFrom() {
    // Cleared before the transfer, so the device is stored only when this very run asks for it
    // through SetSaveUSBDeviceAfterTransfer. The same holds for sending.
    m_bSaveUSBDeviceAfterTransfer = false;
    CFormExEx::OnRadioGetDataFrom();
    if (m_bSaveUSBDeviceAfterTransfer)
        SaveUSBDeviceID();
}

void CBaseRadioView::OnRadioSendDataTo() {
    m_bSaveUSBDeviceAfterTransfer = false;
    CFormExEx::OnRadioSendDataTo();
    if (m_bSaveUSBDeviceAfterTransfer)
        SaveUSBDeviceID();
}

bool CBaseRadioView::LocalImportData(ImportDataStruct& data, wchar_t** names, int* widths,
                                     const wchar_t* file, ImportCallback callback) {
    return tunerdeck::GetViewDialogs().importData(data, names, widths, file, callback);
}

void CBaseRadioView::InitRow(LONG row) {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    const int lastCol = m_Spread->GetMaxCols();
    SetCellBlockTextColor(1, lastCol, row, row, row % 2 == 0 ? m_crAltRowFore : m_crNormalText);
    // The receive frequency must already stand in the cell: band, offset, mode and step below all
    // follow from it.
    const DWORD hz = static_cast<DWORD>(GetLong(COL_RX_FREQUENCY, row));
    // Stays set while the row is filled, to mark these cell changes as the program's own. It is
    // cleared at the end, so a return added in between would have to clear it too.
    m_bProgrammaticChange = true;
    ToggleComboList(hz, row);
    CBaseRadioDoc* radioDoc = GetRadioDocument();
    // In simple mode, or with a document of another class, the framework's simple channel is the
    // pattern; otherwise it is the last channel used in the frequency's band.
    StdMemory* source =
        IsSimpleMode() || !radioDoc ? doc->GetSimpleEditChannel(hz) : radioDoc->GetLastChannel(hz);
    // Works on a copy, because the source belongs to the document and the next new row starts from
    // it again. Without a source the record starts as zeros.
    StdMemory record{};
    if (source)
        record = *source;
    record.reserved60 = 0;
    record.rxFrequency = hz;

    const LONG offset = m_pBandPlan ? m_pBandPlan->GetStandardOffset(static_cast<LONG>(hz)) : 0;
    const int direction = GetStandardOffsetDirection(static_cast<int>(hz));
    // The transmit frequency is worked out from the full standard offset, whatever the offset cell
    // shows afterwards.
    SetFrequencyText(FindColumn(COL_TX_FREQUENCY), row,
                     CalcTxFrequency(static_cast<LONG>(hz), offset, direction));
    SetOffsetDirection(direction, row);
    // A simplex row shows 0 unless the option asks to see the band's offset there too.
    SetOffsetFrequency(row, direction == 0 && !m_bShowSimplexOffset ? 0 : offset);

    BYTE mode = 0, step = 0;
    CAutoModeInfo::GetAutoModes(hz, 0, mode, step);
    // When both bits of 0xC are set in the view flags the mode is fixed at 32; with one or none,
    // the automatic mode applies. The step below follows the same pattern with bits 0x3 and the
    // value 0x7F.
    record.operatingMode = (m_dwViewFlags & 0xC) == 0xC ? 32 : (mode & 0x3F);
    record.txOperatingMode = mode;
    record.step = (m_dwViewFlags & 0x3) == 0x3 ? 0x7F : (step & 0x7F);
    record.mask = 0;
    // Both hooks run after the defaults and before FillRow, so what a radio's view changes in the
    // record reaches the grid.
    InitRowRecord(&record);
    AfterInitRow(row, &record);
    FillRow(row, &record, false);
    m_bProgrammaticChange = false;
}

// ---- Hooks of the module family

void CBaseRadioView::InitRowRecord(StdMemory*) {}
void CBaseRadioView::AfterInitRow(LONG, StdMemory*) {}

void CBaseRadioView::SetSaveUSBDeviceAfterTransfer(bool save) {
    m_bSaveUSBDeviceAfterTransfer = save;
}

bool CBaseRadioView::HandleToneModeMessage(LPARAM) {
    return false;
}

LRESULT CBaseRadioView::HandleMessage80FC(LPARAM) {
    return 1;
}

void CBaseRadioView::SetUSBDevicePath(const wxString& path) {
    m_strUSBDevicePath = path;
}

void CBaseRadioView::SaveUSBDeviceID() {
    // From a cable text such as "A\B|C" the part before the bar is "A\B" and its last piece "B" is
    // stored. A text with neither sign is stored whole.
    wxString id = m_strCableText.BeforeFirst('|');
    id = id.AfterLast('\\');
    m_strUSBDeviceID = id;
    if (m_pSettings)
        m_pSettings->WriteString(m_strRegistrySection, "USBDeviceID", id);
}

wxString CBaseRadioView::GetUSBDeviceID() {
    // The setting is read afresh on each call. When it is missing or empty the caller sees "None",
    // while the member stays empty.
    m_strUSBDeviceID = m_pSettings ? m_pSettings->GetString(m_strRegistrySection, "USBDeviceID", "") : "";
    return m_strUSBDeviceID.empty() ? wxString("None") : m_strUSBDeviceID;
}

wxString CBaseRadioView::GetCableDeviceList(int index) {
    // A port the user forces in the module's settings key wins over every cable.
    plat::Registry& registry = plat::Registry::User();
    const wxString key = wxString::Format("Software\\Vantrel V5\\%s\\Settings", m_strRegistrySection);
    // The key is made even though it is only read here, so it is there for a user who wants to
    // enter a port.
    registry.CreateKey(key);
    // A port of 0 counts as not set. A port of 3 gives "serial|3|" for every index asked.
    if (auto port = registry.ReadDword(key, "ForceSerialPort"); port && *port != 0)
        return wxString::Format("serial|%u|", static_cast<unsigned>(*port));
    // The cable names belong to model code 28. Other codes, including the 0 set by the
    // constructor, get an empty text, as does an index above 1.
    if (m_nModelCode == 28) {
        switch (index) {
        case 0:
            return "SCU-20|";
        case 1:
            return "USB\\VID_067B&PID_2303\\|";
        default:
            return wxString();
        }
    }
    return wxString();
}

void CBaseRadioView::BuildColumnIndexTables(int mode) {
    int32_t* table = m_ValueLists[VL_DCS_CODE].values;
    if (!table)
        return;
    // Clearing first matters when a shorter list replaces a longer one: no old entry is left
    // behind, and the first -1 marks the end.
    std::fill(table, table + kDcsTableSize, -1);
    std::vector<int> entries;
    auto run = [&entries](int first, int last) {
        for (int i = first; i <= last; ++i)
            entries.push_back(i);
    };
    switch (mode) {
    case 0:
        // Mode 0 is the plain run of 104 entries. The other modes put extra codes between them,
        // which moves the later ones: in mode 1, 431 takes position 93 and entry 93 goes to
        // position 94.
        run(0, 103);
        break;
    case 1:
        run(0, 92), entries.push_back(431), run(93, 103);
        break;
    case 2:
        entries.push_back(118), run(0, 7), entries.push_back(135), run(8, 92), entries.push_back(431),
            run(93, 103);
        break;
    case 3:
        entries.push_back(118), run(0, 7), entries.push_back(135), run(8, 10), entries.push_back(137),
            run(11, 23), entries.push_back(172), run(24, 34), entries.push_back(211), run(35, 43),
            entries.push_back(231), run(44, 50), entries.push_back(249), run(51, 57), entries.push_back(274),
            run(58, 67), entries.push_back(312), run(68, 84), entries.push_back(366), run(85, 92),
            entries.push_back(431), run(93, 103), entries.push_back(500);
        break;
    default:
        return;
    }
    // The prefix entry goes in front and moves every other entry one position down.
    if (m_nDcsPrefix == 1 || m_nDcsPrefix == 2)
        entries.insert(entries.begin(), m_nDcsPrefix == 1 ? 511 : 512);
    // Copies at most 516 entries, so the table keeps at least one -1 at its end.
    const size_t count = std::min<size_t>(entries.size(), kDcsTableSize - 1);
    std::copy_n(entries.begin(), count, table);
}

// ---- Grid font

void CBaseRadioView::SetGridFont(const wxString& faceName, int pointSize) {
    if (!m_Spread || faceName.empty() || pointSize <= 0)
        return;
    // The grid works on one selected sheet at a time, so the loop changes the selection and it is
    // put back at the end.
    const int remembered = m_Spread->GetSheet();
    StopDrawing();
    const int sheets = std::min(m_Spread->GetSheetCount(), kLayoutSheets);
    for (int s = 1; s <= sheets; ++s) {
        m_Spread->SetSheet(s);
        const int maxRows = m_Spread->GetMaxRows();
        const int maxCols = m_Spread->GetMaxCols();
        // A spare row is added below the data for measuring the header texts and is taken away
        // again at the end of the loop.
        m_Spread->SetMaxRows(maxRows + 1);
        // The block starts at column 0 and row 0, so the headers change their font together with
        // the cells.
        m_Spread->SetCol(0);
        m_Spread->SetRow(0);
        m_Spread->SetCol2(maxCols);
        m_Spread->SetRow2(maxRows);
        m_Spread->SetBlockMode(true);
        m_Spread->SetFontName(faceName);
        m_Spread->SetFontSize(static_cast<double>(pointSize));
        // Block mode has to end before the loop below, which addresses single cells.
        m_Spread->SetBlockMode(false);
        // Each column is made as wide as the wider line of its header; the comment keeps its own width.
        const LONG commentCol = FindColumn(COL_COMMENT);
        for (int c = 0; c <= maxCols; ++c) {
            m_Spread->SetCol(c);
            m_Spread->SetRow(0);
            const wxString header = m_Spread->GetText();
            wxString kept = header;
            if (header.Find('\n') != wxNOT_FOUND) {
                const wxString before = header.BeforeFirst('\n');
                const wxString after = header.AfterFirst('\n');
                // For the header "Rx\nFrequency" the second line is kept, with 9 characters
                // against 2. Length stands in for width here, and the second line wins a tie.
                kept = before.length() > after.length() ? before : after;
            }
            m_Spread->SetRow(maxRows + 1);
            m_Spread->SetCellType(1);
            m_Spread->SetText(kept);
            const double widest = m_Spread->GetMaxTextColWidth(c);
            // Columns are only widened, never narrowed, so a width the user made larger survives a
            // font change.
            if (c != commentCol && widest > m_Spread->GetColWidth(c))
                m_Spread->SetColWidth(c, widest + 2.0);
        }
        // The header gets twice the height of a data row, which leaves room for two lines.
        m_Spread->SetRowHeight(0, 2 * m_Spread->GetRowHeight(1));
        m_Spread->SetMaxRows(maxRows);
    }
    // The tab strip follows the chosen size up to 15 points and stays there for larger fonts.
    m_Spread->SetTabStripFont(faceName, std::min(pointSize, 15));
    StartDrawing();
    m_Spread->SetSheet(remembered);
}

void CBaseRadioView::OnRadioMenuSettings() {
    CBaseRadioDoc* doc = GetRadioDocument();
    if (!doc)
        return;
    CRadioSettings settings;
    settings.SetOwnerView(GetSafeHwnd());
    // The window receives the document's own file data, not a copy, so its changes are in the
    // document as soon as it writes them.
    settings.SetDocumentData(reinterpret_cast<BYTE*>(doc->GetFileData()));
    const wxString source = wxString::FromAscii(doc->GetSourceTag());
    settings.SetSettingFileName(source);
    const BYTE* record = doc->GetFileData()->radioSettings;
    // The copy must be taken before the window opens. The pointer above still leads to the live
    // settings afterwards, which makes the comparison possible.
    const std::vector<BYTE> before(record, record + tunerdeck::kRadioSettingsSize);
    if (settings.DoModal() != IDOK)
        return;
    // What the window left in the document's settings decides, not its own flag: some fields are stored
    // without raising it, an opened setting file raises none, and a window closed unapplied changes nothing.
    // A window that changed nothing leaves the document's own unsaved changes marked.
    if (!std::equal(before.begin(), before.end(), record))
        doc->SetModifiedFlag(true);
    // The source tag goes into the window as the setting file name; a different name on return
    // means the tag no longer describes these settings.
    if (settings.GetSettingFileName() != source)
        doc->SetSourceTag("NewFile");
}

void CBaseRadioView::OnChooseFont() {
    if (!m_Spread)
        return;
    const wxString gridFace = m_Spread->GetFontName();
    const int gridSize = static_cast<int>(m_Spread->GetFontSize());
    wxString face = gridFace;
    int size = gridSize;
    if (m_pSettings) {
        // The stored font comes before the grid's own as the dialog's first choice; the grid's
        // font serves when nothing is stored.
        face = m_pSettings->GetString("Wavesmith", "FontName", gridFace);
        size = m_pSettings->GetInt("Wavesmith", "FontSize", gridSize);
    }
    wxFontData data;
    // A size of 0 or less is replaced by 10, and the face name is cut to 31 characters.
    wxFont initial(wxFontInfo(size > 0 ? size : 10).FaceName(face.Left(31)));
    data.SetInitialFont(initial);
    data.EnableEffects(false);
    wxFontDialog dialog(GetFormWindow(), data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    const int points = chosen.GetPointSize();
    SetGridFont(chosen.GetFaceName(), points);
    if (m_pSettings) {
        m_pSettings->WriteString("Wavesmith", "FontName", chosen.GetFaceName());
        m_pSettings->WriteInt("Wavesmith", "FontSize", points);
    }
}

// ---- Set-up

void CBaseRadioView::OnInitialUpdate() {
    {
        // The busy cursor lasts to the end of this block, which covers building the sheets but not
        // loading the records.
        wxBusyCursor wait;
        CBaseDocument* doc = GetDocument();
        // ReadDatFile needs this name; with an empty one it keeps the default layout, and
        // OnClosing writes no file.
        if (doc)
            m_strDatFileName = doc->GetModuleType() + ".dat";
        m_strLabel1 = ModuleString(2);
        m_strLabel2 = ModuleString(3);
        m_strRegistrySection = ModuleString(IDS_MODULE_SECTION);
        if (doc)
            doc->SetBlockCellular(wxLocale::GetSystemLanguage() == wxLANGUAGE_ENGLISH_US);
        if (m_pSettings) {
            m_nFrozenColumns = m_pSettings->GetInt(m_strRegistrySection, "ColumnFrozen", 1);
            m_crAltRowBack = static_cast<COLORREF>(
                m_pSettings->GetInt(m_strRegistrySection, "AlternateBackColor", 0xFFFFFF));
            m_crAltRowFore =
                static_cast<COLORREF>(m_pSettings->GetInt(m_strRegistrySection, "AlternateForeColor", 0));
            for (int k = 1; k <= kLayoutSheets; ++k) {
                BYTE bits[sizeof m_HiddenColumns[k].bits] = {};
                if (m_pSettings->GetBinary(m_strRegistrySection, m_HiddenColumns[k].name, bits, sizeof bits) >
                    0)
                    std::memcpy(m_HiddenColumns[k].bits, bits, sizeof bits);
            }
        }
        // Must run before the sheets are built, because the column order and widths are looked up
        // in the arrays it fills.
        ReadDatFile();
        // While this is set, OnToggleSimpleMode applies the current mode instead of switching it
        // and storing the result.
        m_bSettingUp = true;
        CFormExEx::OnInitialUpdate();
        if (!m_Spread)
            return;
        m_Spread->SetAppearanceStyle(2);
        m_Spread->SetSheetCount(GetSheetCount());
        CPerformanceTimer sheetsProbe("InitSpreadSheets");
        sheetsProbe.Start();
        bool vfoMarked = false;
        for (int s = 1; s <= m_Spread->GetSheetCount(); ++s) {
            m_Spread->SetSheet(s);
            const wxString name = GetSheetName(s);
            m_Spread->SetSheetName(name);
            // Only the first sheet whose name contains "VFO" is marked, even if several do.
            if (!vfoMarked && name.Contains("VFO")) {
                m_Spread->SetItemData(1);
                vfoMarked = true;
            }
            InitSpreadSheet(s);
        }
        if (m_pSettings) {
            // The stored font is applied after every sheet exists, since SetGridFont goes through
            // them all.
            const wxString face = m_pSettings->GetString("Wavesmith", "FontName", "");
            const int size = m_pSettings->GetInt("Wavesmith", "FontSize", 0);
            if (!face.empty() && size != 0)
                SetGridFont(face, size);
        }
        sheetsProbe.Stop();
        m_Spread->SetSheet(1);
    }
    CPerformanceTimer loadProbe("Load Sheets");
    loadProbe.Start();
    LoadSheets();
    loadProbe.Stop();
    if (wxWindow* form = GetFormWindow()) {
        const wxSize client = form->GetClientSize();
        OnSize(0, client.x, client.y);
    }
    // The toggle applies the simple mode to the finished sheets. The set-up flag must still be on
    // here, or the call would turn the mode off.
    if (m_bSimpleMode)
        OnToggleSimpleMode();
    m_bSettingUp = false;
    SetParentTitle();
    if (m_Spread) {
        m_Spread->SetSheet(1);
        m_Spread->SetActiveSheet(1);
        m_Spread->SetActiveCell(1, 1);
    }
    // The grid events are connected after the starting sheet and cell have been chosen.
    BindGridEvents();
    AnnounceSheetThenColumn(1);
    // The settings window's help commands open the application's help file.
    SetAppHelpFilePath();
}

void CBaseRadioView::HideColumns() {
    if (!m_Spread || !m_pSettings)
        return;
    const int sheet = m_Spread->GetSheet();
    if (sheet < 1 || sheet > kLayoutSheets)
        return;
    HiddenColumnsEntry& entry = m_HiddenColumns[sheet];
    BYTE bits[sizeof entry.bits] = {};
    // With nothing stored for this sheet, its columns stay as they are.
    if (m_pSettings->GetBinary(m_strRegistrySection, entry.name, bits, sizeof bits) <= 0)
        return;
    std::memcpy(entry.bits, bits, sizeof bits);
    m_Spread->SetReDraw(false);
    // Begins at id 2, so column 1 is never hidden from here.
    for (int id = 2; id <= 102; ++id) {
        const LONG col = FindColumn(id);
        if (col == 0)
            continue;
        // Any one of three reasons hides a column: the sheet's own rule, an id the module's table
        // does not show, or the user's stored bit. A column with none of them is shown again.
        const bool hide = ShouldColumnBeHidden(id, sheet) || !IsColumnForRadio(id) ||
                          (entry.bits[id / 8] & (0x80 >> (id % 8))) != 0;
        m_Spread->SetCol(col);
        m_Spread->SetColHidden(hide);
    }
    m_Spread->SetReDraw(true);
}

void CBaseRadioView::OnToggleSimpleMode() {
    if (!m_Spread)
        return;
    const int remembered = m_Spread->GetSheet();
    // A user's command switches the mode and stores it. During set-up the mode is already known
    // and is just applied.
    if (!m_bSettingUp) {
        m_bSimpleMode = !m_bSimpleMode;
        if (m_pSettings)
            m_pSettings->WriteInt("Wavesmith", "SimpleMode", m_bSimpleMode ? 1 : 0);
    }
    // The column ids that stay visible in simple mode. Id 1 is not listed, as the loop below
    // starts at 2.
    static constexpr int kKept[] = {2, 4, 7, 9, 10, 11, 12, 16, 53};
    m_Spread->SetReDraw(false);
    for (int s = 1; s <= kLayoutSheets && s <= m_Spread->GetSheetCount(); ++s) {
        m_Spread->SetSheet(s);
        const BYTE kind = m_SheetKind[s - 1];
        if (kind == 1) {
            for (int id = 2; id <= 103; ++id) {
                if (std::find(std::begin(kKept), std::end(kKept), id) != std::end(kKept))
                    continue;
                const LONG col = FindColumn(id);
                if (col == 0)
                    continue;
                m_Spread->SetCol(col);
                // The mark notes that simple mode did the hiding. Leaving the mode shows the
                // marked columns and skips those without a mark.
                WORD& mark = m_SimpleModeHidden[s - 1][id];
                if (m_bSimpleMode && !m_Spread->GetColHidden()) {
                    mark = 1;
                    m_Spread->SetColHidden(true);
                } else if (!m_bSimpleMode && mark != 0) {
                    m_Spread->SetColHidden(false);
                }
            }
        } else if (kind & 0x04) {
            // Sheets with this kind bit disappear as a whole in simple mode, instead of losing
            // single columns.
            m_Spread->SetSheetVisible(!m_bSimpleMode);
        }
    }
    m_Spread->SetSheet(remembered);
    m_Spread->SetReDraw(true);
    m_Spread->SetCol(1);
    m_Spread->SetRow(m_Spread->GetTopRow());
}

// ---- Column-layout file

wxString CBaseRadioView::GetLayoutFilePath() {
    // The layout belongs with the module's data, not among the user's radio files.
    CBaseRadioDoc* doc = GetRadioDocument();
    const wxString folder =
        doc && !doc->GetDataFolder().empty() ? doc->GetDataFolder() : plat::GetUserDataFolder();
    // The path is put together on each call, so reading and writing follow the data folder the
    // document has at that moment.
    m_strDatFilePath = AppendPath(folder, m_strDatFileName);
    return m_strDatFilePath;
}

void CBaseRadioView::SetDefaultLayout() {
    for (auto& sheet : m_ColumnArray)
        sheet.fill(0);
    const auto& table = tunerdeck::ModuleColumnTable();
    // Column ids count from 1 and positions from 0, so position c - 1 takes the id of table row c
    // - 1. Rows past the used part put 0 there, which means no column.
    for (int s = 0; s < m_nSheetCount && s < kLayoutSheets; ++s)
        for (int c = std::max<LONG>(m_nFirstColumnId, 1); c <= 103; ++c)
            m_ColumnArray[s][c - 1] = table[c - 1].colId;
    std::fill(m_ColumnNames.begin(), m_ColumnNames.end(), 0);
    for (auto& sheet : m_ColumnWidths)
        sheet.fill(0.0);
}

void CBaseRadioView::ReadDatFile() {
    // The defaults go in first, so each early return below leaves a complete layout behind.
    SetDefaultLayout();
    const wxString path = GetLayoutFilePath();
    if (m_strDatFileName.empty() || !wxFileExists(path))
        return;
    wxFile file;
    {
        // Silences the toolkit's own error message, as the box below tells the user. A file that
        // cannot be opened is left in place.
        wxLogNull quiet;
        if (!file.Open(path, wxFile::read)) {
            ResourceMessageBoxLocal(GetSafeHwnd(),
                                    sheetbase::FillFields(DocGetResString(IDS_DAT_FILE_NOT_OPENED), {path}),
                                    IDS_MODULE_TITLE, MB_OK);
            return;
        }
    }
    const wxFileOffset length = file.Length();
    std::vector<BYTE> data;
    bool keep = false;
    // Only a file of exactly the expected size is read; another size leaves keep false, and the
    // file is removed below.
    if (length == static_cast<wxFileOffset>(tunerdeck::kLayoutFileSize)) {
        data.resize(tunerdeck::kLayoutFileSize);
        if (file.Read(data.data(), data.size()) == static_cast<ssize_t>(data.size()))
            keep = ApplyLayoutFile(data);
        else
            SetDefaultLayout();
    }
    // The file is closed before it may be removed, which some systems require.
    file.Close();
    // Reached for a wrong size, a short read or a layout that ApplyLayoutFile did not fully
    // accept. In the last case the layout in memory may still be in use, though the file goes.
    if (!keep) {
        wxLogNull quiet;
        wxRemoveFile(path);
    }
}

bool CBaseRadioView::ApplyLayoutFile(const std::vector<BYTE>& data) {
    // Every refusal goes through here, so a bad file leaves the default layout and not a mixture.
    auto reject = [this] {
        SetDefaultLayout();
        return false;
    };
    const auto& table = tunerdeck::ModuleColumnTable();
    // Comes to 19 with the present table. A file written for a table with another number of
    // columns therefore fails the count below.
    int used = 0;
    for (const auto& row : table)
        used += row.colId != 0 ? 1 : 0;

    // Ids outside the table's range would index past the widths: such a file is refused whole.
    std::array<std::array<int32_t, kLayoutColumns>, kLayoutSheets> array{};
    for (int s = 0; s < kLayoutSheets; ++s)
        for (int c = 0; c < kLayoutColumns; ++c) {
            // The ids lie sheet after sheet in four bytes each, low byte first: entry 2 of the
            // second sheet starts at byte (kLayoutColumns + 2) * 4.
            const int32_t id = static_cast<int32_t>(plat::GetLE32(&data[(s * kLayoutColumns + c) * 4]));
            if (id < 0 || id >= kLayoutColumns)
                return reject();
            array[s][c] = id;
        }
    if (!MarkerAt(data, kArrayBytes, kArrayMarker))
        return reject();
    int present = 0;
    for (int s = 0; s < m_nSheetCount && s < kLayoutSheets; ++s)
        for (int c = m_nFirstColumnId - 1; c <= m_nLastColumnId - 1 && c < kLayoutColumns; ++c)
            present += c >= 0 && array[s][c] != 0 ? 1 : 0;
    // The total over the sheets must match: with 19 used columns, two sheets would need 38 ids.
    if (present != m_nSheetCount * used)
        return reject();
    // The file holds the ids, a marker, the names, a marker, the widths and a last marker.
    // WriteDatFile writes the same order, so a change to one must be made in the other.
    const size_t namesAt = kArrayBytes + kMarkerSize;
    if (!MarkerAt(data, namesAt + tunerdeck::kLayoutNamesSize, kNamesMarker))
        return reject();
    const size_t widthsAt = namesAt + tunerdeck::kLayoutNamesSize + kMarkerSize;
    if (!MarkerAt(data, widthsAt + kWidthBytes, kWidthMarker))
        return reject();

    // The members are filled from here on, after the ids, the count and all three markers have
    // passed.
    m_ColumnArray = array;
    std::copy_n(&data[namesAt], tunerdeck::kLayoutNamesSize, m_ColumnNames.begin());
    for (int s = 0; s < kLayoutSheets; ++s)
        for (int id = 0; id < kLayoutColumns; ++id) {
            uint64_t bits = 0;
            // Builds the number from its highest byte down to its lowest, so the result does not
            // depend on the machine's byte order.
            for (int b = 7; b >= 0; --b)
                bits = bits << 8 | data[widthsAt + (s * kLayoutColumns + id) * 8 + b];
            double width = 0.0;
            std::memcpy(&width, &bits, sizeof width);
            // A width that is infinite, not a number or negative becomes 0.0, the sign for no
            // stored width.
            m_ColumnWidths[s][id] = std::isfinite(width) && width > 0.0 ? width : 0.0;
        }

    // Ids the table lacks: one in a sheet is kept but the file goes; more, and the layout starts over.
    bool marked = false;
    for (int s = 0; s < kLayoutSheets; ++s) {
        int odd = 0;
        for (int c = 0; c < kLayoutColumns; ++c) {
            const int id = m_ColumnArray[s][c];
            // The table has no row for 103, the last id set by the constructor, so that id counts
            // here and again below; a single one is enough to start the layout over.
            if (id == m_nLastColumnId)
                ++odd;
            if (id != 0 && TableRowOf(id) < 0) {
                ++odd;
                marked = true;
            }
        }
        if (odd > 1) {
            // Written afresh at closing.
            m_nModuleValue[0] = 1;
            SetDefaultLayout();
            return false;
        }
    }
    // A false answer here does not undo the layout: it stays in use for this session, while
    // ReadDatFile removes the file.
    return !marked;
}

bool CBaseRadioView::WriteDatFile() {
    if (m_Spread) {
        const int remembered = m_Spread->GetSheet();
        for (int s = 1; s <= m_Spread->GetSheetCount() && s <= kLayoutSheets; ++s) {
            m_Spread->SetSheet(s);
            const int cols = std::min(m_Spread->GetMaxCols(), kLayoutColumns);
            for (int c = 1; c <= cols; ++c) {
                // The grid knows where the user moved each column.
                m_Spread->SetCol(c);
                // Each grid column carries its id as item data, which moves with it when the user
                // drags the column. An id out of range leaves the array entry as it was.
                const LONG shown = m_Spread->GetColItemData();
                if (shown > 0 && shown < kLayoutColumns)
                    m_ColumnArray[s - 1][c - 1] = shown;
                // The width is stored under the id, not the position: if id 7 now stands in column
                // 3, entry 2 of the array becomes 7 and its width goes to place 7.
                const int id = m_ColumnArray[s - 1][c - 1];
                if (id > 0 && id < kLayoutColumns)
                    m_ColumnWidths[s - 1][id] = m_Spread->GetColWidth(c);
            }
        }
        m_Spread->SetSheet(remembered);
    }
    // Sized to the whole file from the start, so the running offset must end exactly at the end of
    // the last marker.
    std::vector<BYTE> data(tunerdeck::kLayoutFileSize, 0);
    size_t at = 0;
    for (const auto& sheet : m_ColumnArray)
        for (int32_t id : sheet) {
            plat::PutLE32(&data[at], static_cast<uint32_t>(id));
            at += 4;
        }
    std::memcpy(&data[at], kArrayMarker, kMarkerSize);
    at += kMarkerSize;
    std::copy(m_ColumnNames.begin(), m_ColumnNames.end(), data.begin() + at);
    at += tunerdeck::kLayoutNamesSize;
    std::memcpy(&data[at], kNamesMarker, kMarkerSize);
    at += kMarkerSize;
    for (const auto& sheet : m_ColumnWidths)
        for (double width : sheet) {
            uint64_t bits = 0;
            std::memcpy(&bits, &width, sizeof bits);
            // Writes the low byte first, the counterpart of the reading loop in ApplyLayoutFile.
            for (int b = 0; b < 8; ++b)
                data[at++] = static_cast<BYTE>(bits >> (8 * b));
        }
    std::memcpy(&data[at], kWidthMarker, kMarkerSize);
    const wxString path = GetLayoutFilePath();
    if (!plat::WriteWholeFile(path, data.data(), data.size())) {
        ResourceMessageBoxLocal(GetSafeHwnd(),
                                sheetbase::FillFields(DocGetResString(IDS_DAT_FILE_NOT_OPENED), {path}),
                                IDS_MODULE_TITLE, MB_OK);
        return false;
    }
    return true;
}

void CBaseRadioView::OnClosing() {
    // The control finishes a column drag after the button is released, so a move can still be pending
    // here; the file takes the order from the grid itself.
    if (m_bColumnMoved)
        m_nModuleValue[0] = 1;
    // Nothing is written unless one of the three flags is set, so an unchanged layout leaves the
    // file alone. This comes before the base class closes the view, because WriteDatFile takes
    // order and widths from the grid.
    if (!m_strDatFileName.empty() && (m_nModuleValue[0] || m_nModuleValue[1] || m_nModuleValue[2]))
        WriteDatFile();
    CFormExEx::OnClosing();
}
