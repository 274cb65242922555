// Importing channels from text through the import wizard: the shared field table, the file-import and
// clipboard-paste commands, and the per-record callback that writes one record into one grid row.
#include <algorithm>
#include <iterator>
#include <string>

#include <wx/arrstr.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"
#include "Respack/Respack.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/ImportData.h"
#include "Sheetbase/ImportTables.h"
#include "Sheetbase/LongLat.h"
#include "Sheetbase/SmallDialogs.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/ValueListRules.h"

namespace {

constexpr UINT IDS_CHANNEL_NUMBER = 32835;
constexpr UINT IDS_IMPORT_FILTER = 32839;
constexpr UINT IDS_IMPORT_TITLE = 32840;
constexpr const char* kSuiteSection = "Wavesmith";
constexpr int kResetPlacement = 99999;
constexpr int kMostChannels = 2000;
constexpr int kAutoStep = 127; // the step code the step lists show as "Auto"
const wxString kNotMapped = "NACK";

// The title buffer the field titles point into.
wchar_t g_titleBuffer[kImportTitleUnits] = {};

// The leading decimal number of a text as the C library reads it.
long LeadingNumber(const wxString& text) {
    long value = 0;
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const bool negative = i < text.length() && text[i] == '-';
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        ++i;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// Whether a number's text ends in a unit ("12.5 kHz") rather than a bare number ("12.50").
bool HasUnit(const wxString& text) {
    for (wxUniChar c : text)
        if (wxIsalpha(c))
            return true;
    return false;
}

bool HasDecimalMark(const wxString& text) {
    return text.Find('.') != wxNOT_FOUND || text.Find(',') != wxNOT_FOUND;
}

void FreeRecordCopy() {
    delete ImportRecordBuffer;
    ImportRecordBuffer = nullptr;
}

// Whether a direction list can show the direction: one of its entries, or a shift on a radio that shows every
// shift as split.
bool ShowsDirection(const ValueList& list, int direction) {
    const bool simplexAndSplit =
        list.values && list.count >= 3 && list.values[0] == 0 && list.values[1] == 5 && list.values[2] == -1;
    return sheetbase::ListHolds(list, direction) || (simplexAndSplit && direction >= 1 && direction <= 5);
}

} // namespace

// Whether the sheet numbers its channels from 1, from the row headers of rows 3, 2 and 1.
int CFormExEx::NumbersFromOne(bool removeDashes) {
    long a = 0, b = 0, c = 0;
    if (m_Spread) {
        auto header = [this, removeDashes](int row) {
            m_Spread->SetCol(0);
            m_Spread->SetRow(row);
            wxString text = m_Spread->GetText();
            if (removeDashes)
                text.Replace("-", "");
            return LeadingNumber(text);
        };
        a = header(3);
        b = header(2);
        c = header(1);
    }
    return (c == 0 && (a != 0 || b != 0) && a + b <= 3) ? 0 : 1;
}

void CFormExEx::BuildHeaderTable() {
    if (HeaderCount != 0)
        return;
    std::vector<wxString> titles{DocGetResString(IDS_CHANNEL_NUMBER)};
    std::vector<int> ids{0};
    if (m_Spread) {
        m_Spread->SetRow(0);
        const int activeSheet = m_Spread->GetActiveSheet();
        // The table ends with column id 0; a table without its end stops at the grid's width.
        for (int index = 0; index < 1000; ++index) {
            int sheet = -1, colId = 0, lastRow = 0, cellType = 0, size = 0, textStyle = 0, width = 0;
            bool visible = false;
            GetColumnInformation(index, &sheet, &colId, &lastRow, &cellType, &size, &textStyle, &width,
                                 &visible);
            if (colId == 0)
                break;
            if ((sheet != -1 && sheet != 1) || !visible || ShouldColumnBeHidden(colId, activeSheet))
                continue;
            m_Spread->SetCol(FindColumn(colId));
            m_Spread->SetRow(0);
            titles.push_back(m_Spread->GetText());
            ids.push_back(colId);
        }
    }

    // The titles end to end in the buffer; fields that would not fit in it or in the tables are left out.
    size_t used = 0;
    int n = 0;
    for (size_t k = 0; k < titles.size() && static_cast<size_t>(n) < kImportFieldSlots - 1; ++k) {
        wxString title = titles[k];
        title.Replace("\n", " ");
        const std::wstring units = title.ToStdWstring();
        if (used + units.size() + 1 > kImportTitleUnits)
            break;
        std::copy(units.begin(), units.end(), g_titleBuffer + used);
        g_titleBuffer[used + units.size()] = 0;
        pHeaders[n] = g_titleBuffer + used;
        ColumnCount[n] = n == 0 ? 10 : 20;
        ImportFieldColumnIds[n] = ids[k];
        used += units.size() + 1;
        ++n;
    }
    for (size_t k = static_cast<size_t>(n); k < kImportFieldSlots; ++k) {
        pHeaders[k] = nullptr;
        ColumnCount[k] = 0;
        ImportFieldColumnIds[k] = 0;
    }
    pHeaders[kImportFieldSlots] = nullptr;
    ColumnCount[n - 1] = 81;
    HeaderCount = n;
    int units = 0;
    for (int k = 0; k < n; ++k)
        units += ColumnCount[k];
    ImportRecordBytes = 2 * units;
}

// The record copy and where each field starts in it, for the current table.
static void AllocateRecordCopy() {
    FreeRecordCopy();
    ImportRecordBuffer = new ImportRecordCopy;
    ImportRecordBuffer->units.assign(static_cast<size_t>(ImportRecordBytes) / 2, 0);
    size_t start = 0;
    for (int k = 0; k < HeaderCount; ++k) {
        ImportRecordBuffer->fieldStarts.push_back(start);
        start += static_cast<size_t>(ColumnCount[k]);
    }
}

std::unique_ptr<CFileDialogEx> CFormExEx::OnCreateFileDialog(bool open, const wxString& defExt, DWORD flags,
                                                             const wxString& filter) {
    return std::make_unique<CFileDialogEx>(open, defExt, wxString(), flags, filter, GetFormWindow());
}

void CFormExEx::OnFileImport() {
    const HWND self = GetSafeHwnd();
    SendMessage(self, UM_IMPORT_BEGIN, 0, 0);
    ImportStartPending = false;
    if (!m_strRegistrySection.empty())
        m_chModel = m_strRegistrySection[0];

    std::unique_ptr<CFileDialogEx> dialog = OnCreateFileDialog(
        true, "tab", OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, GetResString(IDS_IMPORT_FILTER));
    CFileDialogEx& dlg = *dialog;
    dlg.m_ofn.title = GetResString(IDS_IMPORT_TITLE);
    dlg.m_ofn.filterIndex =
        static_cast<DWORD>(m_pSettings ? m_pSettings->GetInt(kSuiteSection, "LastImportFilterNdx", 0) : 0);
    wxString folder =
        m_pSettings ? m_pSettings->GetString(kSuiteSection, "LastImportDirectory", wxString()) : wxString();
    dlg.m_ofn.initialDir = folder.empty() ? wxString(".") : folder;

    const int sheet = GetCurrentSheet();
    ImportNumbersFromOne = NumbersFromOne(true);
    BuildHeaderTable();
    AllocateRecordCopy();

    if (dlg.DoModal() == IDOK) {
        ImportView = this;
        CBaseDocument* doc = GetDocument();
        ImportDataStruct data;
        data.owner = self;
        data.columnCount = HeaderCount;
        data.firstChannelNumber = ImportNumbersFromOne;
        data.availableChannels = GetFreeMemories();
        LONG total = doc ? doc->GetNumberOfMemoryChannels(sheet) : 0;
        if (sheet == 1)
            total = std::min<LONG>(total, kMostChannels);
        data.totalChannels = total;
        if (m_pSettings) {
            m_pSettings->WriteString(kSuiteSection, "LastImportDirectory", dlg.GetFolderPath());
            m_pSettings->WriteInt(kSuiteSection, "LastImportFilterNdx",
                                  static_cast<LONG>(dlg.m_ofn.filterIndex));
        }
        ImportFuncProcEx(nullptr, kResetPlacement, 0);
        const std::wstring path = dlg.GetPathName().ToStdWstring();
        if (LocalImportData(data, pHeaders, ColumnCount, path.c_str(), ImportFuncProcEx) && doc)
            doc->SetModifiedFlag(true);
        ImportView = nullptr;
    }

    FreeRecordCopy();
    std::fill(std::begin(ColumnCount), std::end(ColumnCount), 0);
    HeaderCount = 0;
    SendMessage(self, UM_IMPORT_END, 0, 0);
    try {
        ReadGrid();
    } catch (const CUserException&) {
        // The user has been told which channel the document refused.
    }
    if (m_Spread && sheet > 0) {
        m_Spread->SetActiveSheet(sheet);
        m_Spread->SetSheet(sheet);
    }
}

void CFormExEx::PasteClipData(LONG, LONG row, LONG, LONG) {
    if (!m_strRegistrySection.empty())
        m_chModel = m_strRegistrySection[0];
    ImportView = this;
    const int sheet = GetCurrentSheet();
    BuildHeaderTable();
    AllocateRecordCopy();

    CBaseDocument* doc = GetDocument();
    ImportDataStruct data;
    data.owner = GetSafeHwnd();
    data.columnCount = HeaderCount;
    data.firstChannelNumber = row;
    data.availableChannels = GetFreeMemories();
    data.totalChannels = std::min<LONG>(doc ? doc->GetNumberOfMemoryChannels(sheet) : 0, kMostChannels);
    ImportFuncProcEx(nullptr, kResetPlacement, 0);
    if (LocalImportData(data, pHeaders, ColumnCount, nullptr, ImportFuncProcEx) && doc)
        doc->SetModifiedFlag(true);
    FreeRecordCopy();
    ImportView = nullptr;
}

void ImportFuncProcEx(void* record, int channel, int mode) {
    if (!record) {
        if (channel == kResetPlacement)
            ImportNextRow = 0;
        return;
    }
    ImportLastRecordRow = -1;
    ImportLastRecordLeftOut.clear();
    // Records come only while a view imports with a table built for them.
    if (!ImportView || !ImportRecordBuffer || HeaderCount <= 0 ||
        ImportRecordBuffer->units.size() * 2 != static_cast<size_t>(ImportRecordBytes))
        return;
    std::copy_n(static_cast<const char16_t*>(record), ImportRecordBuffer->units.size(),
                ImportRecordBuffer->units.begin());
    ImportView->ImportRecord(mode);
}

void CFormExEx::ImportRecord(int mode) {
    CBaseDocument* doc = GetDocument();
    plat::CSpreadSheet* grid = m_Spread;
    if (!doc || !grid)
        return;
    const ImportRecordCopy& copy = *ImportRecordBuffer;
    auto field = [&copy](int k) {
        const char16_t* start = copy.units.data() + copy.fieldStarts[k];
        const size_t width = static_cast<size_t>(ColumnCount[k]);
        return plat::ReadUtf16(start, width);
    };
    auto fieldOf = [](int colId) {
        for (int k = 1; k < HeaderCount; ++k)
            if (ImportFieldColumnIds[k] == colId)
                return k;
        return -1;
    };
    auto frequency = [this](wxString text, bool alwaysPoint) {
        if (!HasDecimalMark(text) && (alwaysPoint || text.length() < 4))
            text << '.';
        return FrequencyStrToLong(text);
    };

    const int rxField = fieldOf(COL_RX_FREQUENCY);
    if (rxField < 0)
        return;
    const LONG rx = SnapToRaster(frequency(field(rxField), false));
    if (rx <= 0 || !doc->ValidateFrequency(static_cast<DWORD>(rx), -1))
        return;

    const int maxRows = grid->GetMaxRows();
    const wxString number = field(0);
    const bool ownNumber = !number.empty() && number != kNotMapped;
    LONG row = 0;
    if (ownNumber) {
        row = LeadingNumber(number) + 1 - ImportNumbersFromOne;
    } else {
        if (ImportNextRow == 0 && !ImportStartPending)
            return;
        row = ImportNextRow == 0 ? ImportStartChannel + 2 - ImportNumbersFromOne : ImportNextRow + 1;
        ImportNextRow = row;
    }
    if (row < 1 || row > maxRows)
        return;
    // Such a grid has an extra row in front of every hundred channels.
    if (maxRows == 10100) {
        row = row + row / 100 + 1;
        if (row > maxRows)
            return;
    }

    grid->SetRow(row);
    if (grid->GetRowHidden())
        grid->SetRowHidden(false);
    const LONG rxCol = FindColumn(COL_RX_FREQUENCY);
    grid->SetCol(rxCol);
    grid->SetRow(row);
    if (grid->GetLock())
        return;

    if (GetLong(COL_RX_FREQUENCY, row) != 0) {
        if (mode != 0) {
            SendMessage(GetSafeHwnd(), UM_IMPORT_CLEAR_ROW, static_cast<WPARAM>(row), 0);
            grid->ClearRange(1, row, grid->GetMaxCols(), row, true);
        } else if (ownNumber) {
            return;
        } else {
            LONG found = 0;
            for (LONG r = row + 1; r <= maxRows - 1; ++r) {
                ImportNextRow = r;
                if (GetLong(COL_RX_FREQUENCY, r) == 0) {
                    found = r;
                    break;
                }
            }
            if (found == 0) {
                ImportNextRow = maxRows;
                return;
            }
            row = found;
        }
    }

    SetFrequencyText(rxCol, row, rx);
    InitRow(row);

    CImportData parser;
    parser.SetModel(GetModel());
    const wxChar model = doc->GetChModel();
    const bool duplex = model == 'I';
    LONG importedTx = -1, importedOffset = -1;
    int importedDirection = -1;

    auto cellType = [&](int colId) {
        grid->SetCol(FindColumn(colId));
        grid->SetRow(row);
        return grid->GetCellType();
    };
    auto entry = [&](int colId, int value) {
        grid->SetCol(FindColumn(colId));
        grid->SetRow(row);
        grid->SetTypeComboBoxCurSel(static_cast<short>(value));
    };
    auto setText = [&](int colId, const wxString& text) {
        grid->SetCol(FindColumn(colId));
        grid->SetRow(row);
        grid->SetText(text);
    };
    auto oneZero = [&](int colId, int value) { setText(colId, value == 1 ? "1" : "0"); };
    // A transmit frequency sets the offset and direction from the receive frequency; the direction set,
    // or -1 when the frequency was refused or unchanged.
    auto importTx = [&](const wxString& text) -> int {
        const LONG t = SnapToRaster(FrequencyStrToLong(text));
        if (t <= 0 || !doc->ValidateFrequency(static_cast<DWORD>(t), -1) ||
            t == GetLong(COL_TX_FREQUENCY, row))
            return -1;
        const LONG rxNow = GetLong(COL_RX_FREQUENCY, row);
        LONG offset = 0;
        int direction = 0;
        if (rxNow > t) {
            offset = rxNow - t;
            direction = duplex ? 3 : 1;
        } else if (rxNow < t) {
            offset = t - rxNow;
            direction = duplex ? 4 : 2;
        } else {
            offset = GetLong(COL_OFFSET_FREQUENCY, row);
        }
        if ((model == 'Y' || model == 'K') && offset % 50000 != 0) {
            direction = 5;
            offset = GetLong(COL_OFFSET_FREQUENCY, row);
        }
        SetFrequencyText(FindColumn(COL_TX_FREQUENCY), row, t);
        SetOffsetFrequency(row, offset);
        SetOffsetDirection(direction, row);
        return direction;
    };
    const int toneModeField = fieldOf(COL_TONE_MODE);
    const bool toneModeNotMapped = toneModeField >= 0 && field(toneModeField) == kNotMapped;
    const int txField = fieldOf(COL_TX_FREQUENCY);
    const bool txGiven = txField >= 0 && !field(txField).empty() && field(txField) != kNotMapped;
    // Whether the row's mode list shows the mode; the band's own list decides when the module keeps one, and
    // it answers an unknown mode with its first entry: only the way back tells.
    auto showsMode = [&](int mode) {
        const auto rxHz = static_cast<DWORD>(GetLong(COL_RX_FREQUENCY, row));
        BYTE position = 0;
        if (!HandleToggledOperatingMode(rxHz, mode, &position, false))
            return sheetbase::ListHolds(m_ValueLists[VL_OPERATING_MODE], mode);
        BYTE back = 0;
        HandleToggledOperatingMode(rxHz, position, &back, true);
        return back == mode;
    };
    // A combo entry by its text, as the list shows it; false when the list holds no such entry.
    auto entryByText = [&](int colId, const wxString& text) {
        grid->SetCol(FindColumn(colId));
        grid->SetRow(row);
        const wxString wanted = wxString(text).Strip(wxString::both);
        const wxArrayString entries = wxSplit(grid->GetTypeComboBoxList(), '\t', 0);
        for (size_t e = 0; e < entries.size(); ++e)
            if (!wanted.empty() && wxString(entries[e]).Strip(wxString::both).CmpNoCase(wanted) == 0) {
                grid->SetTypeComboBoxCurSel(static_cast<short>(e));
                return true;
            }
        return false;
    };

    for (int k = 1; k < HeaderCount; ++k) {
        const int colId = ImportFieldColumnIds[k];
        wxString text = field(k);
        // An empty direction is a channel without a shift, whatever the offset column holds; a transmit
        // frequency of its own still sets the shift.
        if (text.empty() && colId == COL_OFFSET_DIRECTION && !txGiven)
            text = "Simplex";
        if (text.empty() || text == kNotMapped)
            continue;
        const short type = cellType(colId);
        const bool combo = type == plat::SS_CELL_TYPE_COMBOBOX;
        const bool check = type == plat::SS_CELL_TYPE_CHECKBOX;
        // The value does not go into the row as it stands: the wizard names it when the import ends.
        auto leaveOut = [k] { ImportLastRecordLeftOut.push_back(k); };
        // Combo: the entry; check box: 1/0; other cells: the text.
        auto byType = [&](int value, void (CFormExEx::*comboSetter)(int, int)) {
            if (combo) {
                if (comboSetter)
                    (this->*comboSetter)(value, row);
                else
                    entry(colId, value);
            } else if (check) {
                oneZero(colId, value);
            } else {
                setText(colId, text);
            }
        };

        switch (colId) {
        case COL_TX_FREQUENCY:
            importedTx = SnapToRaster(FrequencyStrToLong(text));
            importTx(text);
            break;
        case COL_OFFSET_FREQUENCY: {
            const LONG o = FrequencyStrToLong(text);
            importedOffset = o;
            if (o >= 0 && doc->ValidateOffsetFrequency(static_cast<DWORD>(o)))
                SetOffsetFrequency(row, o);
            break;
        }
        case COL_OFFSET_DIRECTION: {
            const int d = parser.GetOffsetDirection(text);
            // A direction the radio cannot show, such as a transmitter switched off, is not swapped for
            // another.
            if (d >= 0 && !ShowsDirection(m_ValueLists[VL_OFFSET_DIRECTION], d)) {
                leaveOut();
            } else if (d >= 0) {
                SetOffsetDirection(d, row);
                if (d == 0) {
                    SetFrequencyText(FindColumn(COL_TX_FREQUENCY), row, frequency(field(1), true));
                    SetOffsetFrequency(row, 0);
                }
                importedDirection = d;
            } else if (d == -2) {
                const LONG rxHz = frequency(field(1), true);
                const wxString txText = HeaderCount > 2 ? field(2) : kNotMapped;
                const LONG txHz =
                    txText == kNotMapped ? GetLong(COL_TX_FREQUENCY, row) : FrequencyStrToLong(txText);
                int direction = 0;
                LONG offset = 0;
                if (rxHz == txHz) {
                    offset = static_cast<LONG>(doc->GetOffsetForFrequency(static_cast<DWORD>(rxHz)));
                } else if (rxHz > txHz) {
                    direction = duplex ? 3 : 1;
                    offset = rxHz - txHz;
                } else {
                    direction = duplex ? 4 : 2;
                    offset = txHz - rxHz;
                }
                SetOffsetFrequency(row, offset);
                SetOffsetDirection(direction, row);
                importedDirection = direction;
            } else if (const LONG t = SnapToRaster(FrequencyStrToLong(text));
                       t <= 0 || !doc->ValidateFrequency(static_cast<DWORD>(t), -1)) {
                // Neither a direction nor a transmit frequency the radio holds.
                leaveOut();
            } else {
                importedDirection = importTx(text);
            }
            break;
        }
        case COL_OFFSET_REVERSE: {
            const bool on = text == "On" || text == "Yes" || text == "1";
            if (check)
                oneZero(colId, on ? 1 : 0);
            else if (combo)
                entry(colId, on ? 1 : 0);
            break;
        }
        case COL_OPERATING_MODE: {
            const int operatingMode = parser.GetReceiveMode(text);
            if (operatingMode < 0 || (combo && !showsMode(operatingMode)))
                leaveOut();
            else
                byType(operatingMode, &CFormExEx::SetOperatingMode);
            break;
        }
        case COL_NAME: {
            // An imported or pasted name takes the characters the cell takes from the keyboard.
            wxString name;
            for (wxUniChar c : text) {
                const short key =
                    c.GetValue() <= 0xFFFF ? ValidateKeyPress(static_cast<short>(c.GetValue())) : 0;
                if (key != 0)
                    name += wxUniChar(static_cast<unsigned>(static_cast<uint16_t>(key)));
            }
            name.Truncate(49);
            const int size = GetNameFieldSize();
            if (size > 0)
                name = name.Left(static_cast<size_t>(size));
            name = ValidateName(name);
            setText(colId, name);
            // Characters the radio cannot hold, or a name longer than it takes.
            if (name != text)
                leaveOut();
            if (GetAutoShowName())
                SetCheck(COL_SHOW_NAME, row, 1);
            break;
        }
        case COL_SHOW_NAME:
            byType(parser.GetShowName(text), nullptr);
            break;
        case COL_TONE_MODE: {
            const int toneMode = parser.GetToneMode(text);
            if (toneMode < 0 || (combo && !sheetbase::ListHolds(m_ValueLists[VL_TONE_MODE], toneMode)))
                leaveOut();
            else
                byType(toneMode, &CFormExEx::SetToneMode);
            break;
        }
        case COL_CTCSS:
        case COL_RX_CTCSS: {
            const int tone = parser.GetCTCSSNdx(text);
            if (tone < 0 || !sheetbase::ListHolds(m_ValueLists[VL_CTCSS], tone)) {
                leaveOut();
                break;
            }
            SetCTCSS(tone, row, colId);
            if (text.length() >= 2 && toneModeNotMapped)
                SetToneMode(1, row);
            break;
        }
        case COL_DCS:
        case COL_RX_DCS: {
            const std::u16string units = plat::ToUtf16(text);
            int v = static_cast<int>(
                SendMessage(GetSafeHwnd(), UM_IMPORT_DCS_INDEX, 0, reinterpret_cast<LPARAM>(units.c_str())) &
                0xFFFF);
            if (v == 0xFFFF)
                v = parser.GetDCSNdx(text);
            if (v < 0) {
                leaveOut();
                break;
            }
            grid->SetCol(FindColumn(colId));
            grid->SetRow(row);
            if (grid->GetTypeComboBoxList().StartsWith("Off"))
                ++v;
            entry(colId, v);
            if (text.length() >= 2 && toneModeNotMapped)
                SetToneMode(duplex ? 5 : 3, row);
            break;
        }
        case COL_DCS_POLARITY:
            entry(colId, parser.GetDCSPolarity(text));
            break;
        case COL_TX_POWER: {
            // A power the words do not name, or that the row's list lacks, is left out and reported rather
            // than put down as some other level.
            const int power = parser.GetTxPower(text);
            if ((combo || check) &&
                (power < 0 || (combo && !sheetbase::ListHolds(m_ValueLists[VL_TX_POWER], power))))
                leaveOut();
            else
                byType(power, &CFormExEx::SetTxPower);
            break;
        }
        case COL_SKIP: {
            // A check box holds skip or none; "Select" and the like need a list that offers them.
            const int skip = parser.GetSkip(text);
            if ((combo || check) && (skip < 0 || (check && skip > 1) ||
                                     (combo && !sheetbase::ListHolds(m_ValueLists[VL_SKIP], skip))))
                leaveOut();
            else
                byType(skip, &CFormExEx::SetSkip);
            break;
        }
        case COL_STEP: {
            // No tuning step is megahertz: lists write a bare step ("12.50") in kHz.
            const wxString step = wxString(text).Strip(wxString::both);
            int code = kAutoStep;
            if (step.CmpNoCase("Auto") != 0) {
                const LONG hz = FrequencyStrToLong(HasUnit(step) ? step : step + " kHz");
                code = parser.GetStep(hz);
                // The step table answers 0, which is 5 kHz, for a step it does not hold.
                if (code == 0 && hz != 5000)
                    code = -1;
            }
            // The entry comes from the list the row's band shows; a step that band cannot take is left out
            // and reported rather than swapped for another.
            short position = 0;
            if (code >= 0 && StepPosition(code, row, position))
                SetStep(code, row);
            else
                leaveOut();
            break;
        }
        case COL_MASK:
        case COL_ATTENUATOR:
        case COL_TX_INHIBIT:
        case COL_FLAG_25:
        case COL_FLAG_26:
        case COL_CLOCK_SHIFT:
        case COL_HALF_DEVIATION: {
            if (!check && !combo)
                break;
            const int on = parser.GetCheckBox(text);
            if (on < 0)
                leaveOut();
            else if (check)
                oneZero(colId, on);
            else
                entry(colId, on);
            break;
        }
        case COL_BANK:
            SetImportBankLetter(text);
            break;
        case COL_BANK_CHANNEL:
            setText(colId, text);
            break;
        case COL_COMMENT: {
            // What a channel record holds of a comment; the wizard hands one more character when there
            // were more.
            constexpr size_t kCommentCharacters = std::size(StdMemory{}.comment) - 1;
            setText(colId, text.Left(kCommentCharacters));
            if (text.length() > kCommentCharacters)
                leaveOut();
            break;
        }
        case COL_FIELD_56:
            if (combo)
                entry(colId, static_cast<int>(LeadingNumber(text)) - 1);
            break;
        case COL_LATITUDE:
            setText(colId, CLongLatString(text, eLongLatLatitude).GetLatitudeString());
            break;
        case COL_LONGITUDE:
            setText(colId, CLongLatString(text, eLongLatLongitude).GetLongitudeString());
            break;
        case COL_UTC_OFFSET:
            setText(colId, CUTCOffset(text).GetUTCOffsetString());
            break;
        case COL_FIELD_86:
            entry(colId, text[0] == 'E' ? 2 : text[0] == 'A' ? 1 : 0);
            break;
        case COL_RX_FREQUENCY:
        case COL_ANI_CODE:
        case COL_PAGER:
        case COL_PAGER_CHANNEL:
        case COL_PAGER_CODE:
        case COL_FIELD_88:
            break;
        default:
            if (colId >= COL_BANK_1 && colId <= COL_BANK_24) {
                oneZero(colId, parser.GetBank(text));
            } else if ((colId >= 60 && colId <= 69) || (colId >= 72 && colId <= 81)) {
                if (!HandleImportRadioSpecificColumn(colId, row, text))
                    leaveOut();
            } else if (colId >= 90 && colId <= 103) {
                break;
            } else if (combo) {
                // A value of the radio's own lists (a user tone) comes back as the entry it was written from.
                if (!entryByText(colId, text))
                    leaveOut();
            } else if (check) {
                if (const int on = parser.GetCheckBox(text); on >= 0)
                    oneZero(colId, on);
                else
                    leaveOut();
            } else {
                setText(colId, text);
            }
            break;
        }
    }

    AdjustFrequencies(row, importedTx, importedOffset, importedDirection);
    ConformImportedRow(row, importedOffset);
    ImportLastRecordRow = row;
    SendMessage(GetSafeHwnd(), UM_IMPORT_DONE, static_cast<WPARAM>(row), 0);
}
