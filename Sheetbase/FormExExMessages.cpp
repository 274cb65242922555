// The grid view's window procedure: the private messages through which the transfer engine, the shared
// dialogs, the import wizard and the list windows reach a radio document. Each message becomes one call of a
// view or document virtual, the grid or the settings service; the answers for ids a module does not take
// are fixed, and the senders test for exactly these values.
#include <algorithm>
#include <string>

#include <wx/app.h>

#include "Platform/Accessibility.h"
#include "Platform/Ansi.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"
#include "Sheetbase/AccProxy.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/ImportTables.h"

namespace {

constexpr const char* kSuiteSection = "Wavesmith";

// The length of a text in UTF-16 units, which is what a sender's buffer counts.
size_t Utf16Length(const wxString& text) {
    size_t units = 0;
    for (wxUniChar c : text)
        units += c.GetValue() > 0xFFFF ? 2 : 1;
    return units;
}

// A NUL-terminated UTF-16 text of at most limit units from a sender.
wxString ReadSenderText(LPARAM lParam, size_t limit) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text ? plat::ReadUtf16(text, limit) : wxString();
}

// Writes the first units of a text and a terminator after them.
void WriteTerminated(LPARAM buffer, size_t units, const wxString& text) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    plat::WriteUtf16(out, units, text);
    out[units] = 0;
}

// The text rule: copied with its terminator when it is shorter than the buffer; the answer is its length.
LRESULT AnswerText(const wxString& text, WPARAM size, LPARAM buffer) {
    const size_t length = Utf16Length(text);
    if (buffer && length < size)
        WriteTerminated(buffer, length, text);
    return static_cast<LRESULT>(length);
}

// Copies at most size - 1 units and a terminator; true when the text was cut.
bool CopyCut(const wxString& text, WPARAM size, LPARAM buffer) {
    if (!buffer || size == 0)
        return Utf16Length(text) > 0;
    const size_t length = Utf16Length(text);
    const size_t copied = std::min<size_t>(length, size - 1);
    WriteTerminated(buffer, copied, text);
    return copied < length;
}

} // namespace

LRESULT CFormExEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto base = [&] { return MessageTarget::WindowProc(message, wParam, lParam); };
    if ((message < 0x8002 && message != WM_GETOBJECT) || (message >= 0x8109 && message < 0x8400) ||
        message >= 0x8416)
        return base();

    CBaseDocument* doc = GetDocument();
    plat::CSpreadSheet* grid = m_Spread;
    const wxString& module = m_strRegistrySection;

    auto readInt = [this](const wxString& section, const char* key, LONG def) {
        return m_pSettings ? m_pSettings->GetInt(section, key, def) : def;
    };
    auto writeInt = [this](const wxString& section, const char* key, LONG value) {
        return m_pSettings && m_pSettings->WriteInt(section, key, value);
    };
    auto readText = [this](const wxString& section, const char* key) {
        return m_pSettings ? m_pSettings->GetString(section, key, wxString()) : wxString();
    };
    auto writeText = [this](const wxString& section, const char* key, const wxString& value) {
        if (m_pSettings)
            m_pSettings->WriteString(section, key, value);
    };
    // Work on one sheet, then address again the sheet that was addressed before.
    auto onSheet = [grid](int sheet, auto&& work) {
        const int previous = grid->GetSheet();
        grid->SetSheet(sheet);
        work();
        grid->SetSheet(previous);
    };
    // The combo list of row 1 of a column on sheet 1.
    auto comboListOf = [&](int colId) {
        wxString list;
        if (grid) {
            onSheet(1, [&] {
                const LONG col = FindColumn(colId);
                if (col) {
                    grid->SetCol(col);
                    grid->SetRow(1);
                    list = grid->GetTypeComboBoxList();
                }
            });
        }
        return AnswerText(list, wParam, lParam);
    };
    // The even-row colour of every sheet that allows alternate colours; the other three are kept.
    auto setAltRowColour = [&](bool back, COLORREF colour) {
        if (grid) {
            const int previous = grid->GetSheet();
            for (int sheet = 1; sheet <= GetSheetCount(); ++sheet) {
                grid->SetSheet(sheet);
                if (back)
                    grid->SetBackColorStyle(1);
                if (!CanUseAlternateRowColor(sheet))
                    continue;
                COLORREF oddBack = 0, oddFore = 0, evenBack = 0, evenFore = 0;
                grid->GetOddEvenRowColor(&oddBack, &oddFore, &evenBack, &evenFore);
                (back ? evenBack : evenFore) = colour;
                grid->SetOddEvenRowColor(oddBack, oddFore, evenBack, evenFore);
            }
            grid->SetSheet(previous);
        }
        writeInt(module, back ? "AlternateBackColor" : "AlternateForeColor", static_cast<LONG>(colour));
        (back ? m_crAltRowBack : m_crAltRowFore) = colour;
        return 1;
    };
    auto altRowColour = [&](bool back) -> LRESULT {
        if (!grid)
            return 0;
        COLORREF oddBack = 0, oddFore = 0, evenBack = 0, evenFore = 0;
        grid->GetOddEvenRowColor(&oddBack, &oddFore, &evenBack, &evenFore);
        return back ? evenBack : evenFore;
    };
    // A folder setting of the module section, else the document's folder.
    auto folderSetting = [&](const char* key) {
        wxString folder = readText(module, key).Left(259);
        if (folder.empty() && doc)
            folder = doc->GetFileLocation();
        return AnswerText(folder, wParam, lParam);
    };
    // The 1 = set, other = get pattern of the suite-wide switches.
    auto suiteSwitch = [&](const char* key) -> LRESULT {
        if (wParam == 1)
            return writeInt(kSuiteSection, key, static_cast<LONG>(lParam)) ? 0 : 1;
        return readInt(kSuiteSection, key, static_cast<LONG>(lParam));
    };
    auto emptyText = [&] {
        if (lParam && wParam > 0)
            *reinterpret_cast<char16_t*>(lParam) = 0;
        return 0;
    };

    switch (message) {
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) != OBJID_CLIENT)
            return base();
        if (!m_pAccProxy) {
            m_pAccProxy = new CAccProxyObject(GetSpreadSheetPointer());
            m_pAccProxy->AddRef();
        }
        return LresultFromObject(AccInterface::Accessible, wParam, m_pAccProxy);
    case UM_GET_ALT_ROW_BACK_COLOR:
        return altRowColour(true);
    case UM_SET_ALT_ROW_BACK_COLOR:
        return setAltRowColour(true, static_cast<COLORREF>(lParam));
    case UM_GET_ALT_ROW_FORE_COLOR:
        return altRowColour(false);
    case UM_SET_ALT_ROW_FORE_COLOR:
        return setAltRowColour(false, static_cast<COLORREF>(lParam));
    case UM_GET_OFFSET_LIST:
        return comboListOf(COL_OFFSET_FREQUENCY);
    case UM_GET_COLUMN6_LIST:
        return comboListOf(COL_OPERATING_MODE);
    case UM_GET_COLUMN4_LIST:
        return comboListOf(COL_OFFSET_DIRECTION);
    case UM_GET_COLUMN15_LIST:
        return comboListOf(COL_TX_POWER);
    case UM_GET_COLUMN17_LIST:
        return comboListOf(COL_STEP);
    case UM_GET_COLUMN16_LIST:
        return comboListOf(COL_SKIP);
    case UM_QUERY_07:
    case UM_QUERY_0B:
    case UM_QUERY_0D:
    case UM_QUERY_0F:
    case UM_QUERY_11:
    case UM_QUERY_13:
        return 0;
    case UM_GET_FROZEN_COLUMNS: {
        LRESULT frozen = 0;
        if (grid)
            onSheet(1, [&] { frozen = grid->GetColsFrozen(); });
        return frozen;
    }
    case UM_SET_FROZEN_COLUMNS:
        if (grid) {
            const int previous = grid->GetSheet();
            for (int sheet = 1; sheet <= grid->GetSheetCount(); ++sheet) {
                grid->SetSheet(sheet);
                grid->SetColsFrozen(static_cast<int>(lParam));
            }
            grid->SetSheet(previous);
        }
        writeInt(module, "ColumnFrozen", static_cast<LONG>(lParam));
        return 1;
    case UM_GET_DATA_DIR:
        return folderSetting("DataDir");
    case UM_SET_DATA_DIR:
        writeText(module, "DataDir", ReadSenderText(lParam, wParam));
        return 1;
    case UM_QUERY_18:
    case UM_MEMORY_EDITOR_CLOSED:
    case UM_QUERY_1B:
    case UM_QUERY_1C:
    case UM_QUERY_1D:
    case UM_QUERY_1E:
    case UM_QUERY_1F:
    case UM_QUERY_20:
        return 1;
    case UM_GET_CHANNEL_COUNT:
        return doc ? doc->GetNumberOfMemoryChannels(static_cast<int>(wParam)) : 0;
    case UM_GOTO_CHANNEL:
        ShowCell(COL_RX_FREQUENCY, static_cast<LONG>(lParam));
        return 1;
    case UM_FIND:
        m_strFindText = ReadSenderText(lParam, 4096);
        m_nFindColumn = static_cast<LONG>(wParam);
        m_nFindRow = -1;
        OnFindNext();
        return 1;
    case UM_USE_SETTING_FILES:
        if (wParam == 1) {
            if (doc)
                doc->SetUseSettingFiles(static_cast<int>(lParam));
            return base();
        }
        return doc && doc->UseSettingFiles() ? 1 : 0;
    case UM_GET_SETTING_DIR:
        return folderSetting("SettingDir");
    case UM_BULK_UPDATE:
        m_bSheetActivatedByMessage = false;
        if (lParam == 1)
            StopDrawing();
        else
            StartDrawing();
        return 1;
    case UM_WRITE_CHANNEL:
        if (lParam) {
            // The sender's record stays the sender's; the document keeps its own copy.
            StdMemory record = *reinterpret_cast<const StdMemory*>(lParam);
            SetChannelData(&record, static_cast<int>(wParam));
        }
        return 1;
    case UM_GET_HELP_FILE:
        return AnswerText(GetHelpFile().Left(259), wParam, lParam);
    case UM_GET_MODULE_TYPE:
        return AnswerText(doc ? doc->GetModuleType() : wxString(), wParam, lParam);
    case UM_GET_TURN_ON_PROMPT:
        return AnswerText(doc ? doc->GetTurnOnPrompt() : wxString(), wParam, lParam);
    case UM_GET_DEFAULT_OFFSET: {
        const wxString key = ReadSenderText(lParam, std::min<WPARAM>(wParam, 199));
        const LONG value = readInt(kSuiteSection, key.utf8_str(), -1);
        wxString text;
        if (value != -1 && m_pBandPlan)
            text = m_pBandPlan->FormatListValue(value, 2);
        return AnswerText(text, wParam, lParam);
    }
    case UM_SET_DEFAULT_OFFSET: {
        const wxString text = ReadSenderText(lParam, std::min<WPARAM>(wParam, 199));
        const int bar = text.Find('|');
        if (bar != wxNOT_FOUND)
            writeInt(kSuiteSection, text.Left(bar).utf8_str(), FrequencyStrToLong(text.Mid(bar + 1)));
        return 1;
    }
    case UM_GET_SHOW_NAME_AUTO:
        return readInt(kSuiteSection, "ShowNameAuto", 1);
    case UM_SET_SHOW_NAME_AUTO:
        writeInt(kSuiteSection, "ShowNameAuto", static_cast<LONG>(wParam));
        m_bShowNameAuto = wParam != 0;
        return 1;
    case UM_GET_TONE_COLUMNS:
        return readInt(kSuiteSection, "ToneColumns", 1);
    case UM_SET_TONE_COLUMNS:
        writeInt(kSuiteSection, "ToneColumns", static_cast<LONG>(wParam));
        m_bToneColumns = wParam != 0;
        return 1;
    case UM_GET_CONVERT_SPLITS:
        return readInt(kSuiteSection, "ConvertSplits", 1);
    case UM_SET_CONVERT_SPLITS:
        writeInt(kSuiteSection, "ConvertSplits", static_cast<LONG>(wParam));
        if (doc)
            doc->SetConvertSplits(wParam != 0);
        return 1;
    case UM_GET_PRINT_MARGIN:
        return wParam < m_nPrintMargin.size() ? m_nPrintMargin[wParam] : 0;
    case UM_SET_PRINT_MARGIN: {
        static const char* const keys[] = {"Print Left Margin", "Print Right Margin", "Print Top Margin",
                                           "Print Bottom Margin"};
        const size_t side = wParam;
        if (side < m_nPrintMargin.size()) {
            m_nPrintMargin[side] = static_cast<LONG>(lParam);
            writeInt(kSuiteSection, keys[side], static_cast<LONG>(lParam));
            // The grid too, so that a preview bound to it shows the pages as they will print.
            if (grid) {
                using Setter = void (plat::CSpreadSheet::*)(long);
                static constexpr Setter setters[] = {
                    &plat::CSpreadSheet::SetPrintMarginLeft, &plat::CSpreadSheet::SetPrintMarginRight,
                    &plat::CSpreadSheet::SetPrintMarginTop, &plat::CSpreadSheet::SetPrintMarginBottom};
                (grid->*setters[side])(static_cast<long>(lParam));
            }
        }
        return 1;
    }
    case UM_QUERY_3A:
    case UM_QUERY_3E:
        return 1;
    case UM_GET_PRINT_ORIENTATION:
        return m_nPrintOrientation;
    case UM_SET_PRINT_ORIENTATION:
        m_nPrintOrientation = static_cast<LONG>(lParam);
        if (grid)
            grid->SetPrintOrientation(static_cast<short>(lParam));
        writeInt(kSuiteSection, "Print Orientation", static_cast<LONG>(lParam));
        return 1;
    case UM_GET_SPREAD_HWND:
        return grid ? reinterpret_cast<LRESULT>(grid->GetSafeHwnd()) : 0;
    case UM_GET_PRINT_SCALING:
        return m_nPrintScaling;
    case UM_SET_PRINT_SCALING:
        m_nPrintScaling = lParam != 0 ? 1 : 0;
        writeInt(kSuiteSection, "Print Scaling", m_nPrintScaling);
        return 1;
    case UM_GET_SKIP_COLUMN_COUNT:
        return doc ? doc->GetNumberOfSkipColumnsAllowed() : 0;
    case UM_GET_COLUMN16_HEADER: {
        wxString header;
        if (grid) {
            grid->SetCol(FindColumn(COL_SKIP));
            grid->SetRow(0);
            header = grid->GetText();
        }
        return AnswerText(header, wParam, lParam);
    }
    case UM_SET_POSTAMBLE:
        if (!m_pSettings)
            return 1;
        if (lParam)
            m_pSettings->WriteString(module, "PostAmble",
                                     plat::AnsiToString(reinterpret_cast<const char*>(lParam)));
        else
            m_pSettings->DeleteValue(module, "PostAmble");
        return 1;
    case UM_GET_CABLE_TYPE:
        return doc ? doc->GetInterfaceCableType() : 0;
    case UM_SET_RADIO_HEADER:
        return doc ? doc->SetRadioHeaderInfo(static_cast<LONG>(lParam)) : 0;
    case UM_SET_DATA_LENGTH:
        if (lParam != 0)
            writeInt(module, "DataLength", static_cast<LONG>(lParam));
        else if (m_pSettings)
            m_pSettings->DeleteValue(module, "DataLength");
        return 1;
    case UM_GET_DATA_LENGTH:
        return readInt(module, "DataLength", 0);
    case UM_GET_OPEN_LAST_FILE:
        return readInt(kSuiteSection, "OpenLastFile", 1);
    case UM_SET_OPEN_LAST_FILE:
        return writeInt(kSuiteSection, "OpenLastFile", static_cast<LONG>(wParam)) ? 0 : 1;
    case UM_GET_CLONE_ONLY:
        return readInt(module, "CloneOnly", 0);
    case UM_GET_READ_RADIO_INFO:
        return readInt(module, "GetRadioInfo", 1);
    case UM_USE_HTML_HELP:
        return 1;
    case UM_USE_USB_CABLE:
        return m_bUseUsbCable ? 1 : 0;
    case UM_GET_ACTIVE_COLUMN_HEADER: {
        wxString header;
        if (grid) {
            onSheet(1, [&] {
                grid->SetCol(grid->GetActiveCol());
                grid->SetRow(0);
                header = grid->GetText();
            });
            header.Replace("\n", " ");
        }
        return AnswerText(header, wParam, lParam);
    }
    case UM_GET_ROW_POSITION:
        return grid ? static_cast<LRESULT>(grid->GetMaxRows()) * 65536 + grid->GetActiveRow() : 0;
    case UM_QUERY_TONE_ROW:
        return 0;
    case UM_GET_DECIMAL_SEPARATOR:
        return static_cast<LRESULT>(m_chDecimal);
    case UM_RELOAD_OFFSET_LISTS:
        ReloadOffsetLists();
        return 1;
    case UM_LEAVE_ROW:
        return LeavingRow(static_cast<LONG>(wParam)) ? 1 : 0;
    case UM_GET_CURRENT_SHEET:
        return grid ? grid->GetSheet() : 0;
    case UM_SET_MODIFIED:
        if (doc)
            doc->SetModifiedFlag(true);
        return 1;
    case UM_QUERY_68:
    case UM_GET_CLONE_PROMPT:
    case UM_QUERY_6A:
    case UM_QUERY_6B:
        return emptyText();
    case UM_RADIO_INFO_NOTIFY:
        return 1;
    case UM_GET_REQUIRE_RADIO_ID:
        return readInt(module, "RequireRadioID", 1);
    case UM_SET_REQUIRE_RADIO_ID:
        writeInt(module, "RequireRadioID", static_cast<LONG>(lParam));
        return 1;
    case UM_GET_ICOM_TIMING:
        return 4;
    case UM_GET_NAME_CASE: {
        const LONG col = FindColumn(COL_NAME);
        if (!col)
            return 1;
        grid->SetCol(col);
        grid->SetRow(1);
        switch (grid->GetTypeEditCharCase()) {
        case 0:
            return 3;
        case 2:
            return 2;
        default:
            return 1;
        }
    }
    case UM_IMPORT_START: {
        ImportNumbersFromOne = NumbersFromOne(false);
        ImportStartChannel = static_cast<int>(wParam);
        ImportStartPending = true;
        return 1;
    }
    case UM_CHECK_FREQUENCY: {
        const DWORD hz = wParam == 0 ? static_cast<DWORD>(FrequencyStrToLong(ReadSenderText(lParam, 64)))
                                     : static_cast<DWORD>(lParam);
        return doc && doc->ValidateFrequency(hz, GetBandForChannelAndSheet(1, GetCurrentSheet())) ? 1 : 0;
    }
    case UM_LOAD_SETTINGS_BLOCK:
        return 1;
    case UM_MULTIPLE_INSTANCE:
        return suiteSwitch("MultipleInstance");
    case UM_ALWAYS_NEW_FILE:
        return suiteSwitch("AlwaysNewFileWhenReading");
    case UM_RESTART_HOST:
        if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            SendMessage(main->GetSafeHwnd(), UM_RESTART_HOST, 0, 0);
        return 1;
    case UM_GET_CHECK_AS_COMBO:
        return readInt(kSuiteSection, "CheckAsCombo", 0);
    case UM_SET_CHECK_AS_COMBO:
        m_bCheckAsCombo = (lParam & 0xFF) != 0;
        writeInt(kSuiteSection, "CheckAsCombo", static_cast<LONG>(lParam));
        if (grid)
            grid->SetReDraw(false);
        OnInitialUpdate();
        if (m_Spread)
            m_Spread->SetReDraw(true);
        return 1;
    case UM_GET_NAME_LENGTH: {
        if (!grid)
            return 0;
        grid->SetSheet(grid->GetActiveSheet());
        const LONG col = FindColumn(COL_NAME);
        if (!col)
            return 0;
        grid->SetCol(col);
        grid->SetRow(1);
        return grid->GetTypeMaxEditLen();
    }
    case UM_GET_SHEET_NAME: {
        const int sheet = static_cast<int>(wParam);
        if (sheet > GetSheetCount() || !grid)
            return AnswerText(wxString(), 100, lParam);
        grid->SetSheet(sheet);
        const wxString name = grid->GetMaxRows() < 15 ? wxString("NOTUSED") : GetSheetName(sheet).Left(99);
        return AnswerText(name, 100, lParam);
    }
    case UM_ACTIVATE_SHEET: {
        const int sheet = static_cast<int>(wParam);
        if (grid && sheet >= 1 && sheet <= GetSheetCount()) {
            m_bSheetActivatedByMessage = true;
            grid->SetActiveSheet(sheet);
        }
        return 1;
    }
    case UM_GET_MEMORY_SHEET:
        return 1;
    case UM_GET_VIEW_FLAGS:
        return m_nToneSet & 0x1F;
    case UM_CABLE_NOT_FOUND:
        return 0;
    case UM_IMPORT_DCS_INDEX:
    case UM_IMPORT_FIELD_INDEX:
        return 0xFFFF;
    case UM_SUPPORTS_DSTAR:
        return 0;
    case UM_FIND_DR_GROUP:
        return -1;
    case UM_IMPORT_DONE:
        return 1;
    case UM_IMPORT_RECORD_PLACED:
        return ImportLastRecordRow;
    case UM_IMPORT_VALUES_LEFT_OUT:
        if (lParam)
            std::copy_n(ImportLastRecordLeftOut.begin(),
                        std::min<size_t>(ImportLastRecordLeftOut.size(), wParam),
                        reinterpret_cast<int32_t*>(lParam));
        return static_cast<LRESULT>(ImportLastRecordLeftOut.size());
    case UM_TRANSFER_TIMEOUT:
        writeInt(module, "CommTimeoutCount", static_cast<LONG>(lParam));
        return base();
    case UM_ICOM_OPEN_QUERY:
        return 0;
    case UM_GET_ROW_OFFSET_DIRECTION:
        return -1;

    // The transfer queries of the radio link.
    case UM_SET_SYSTEM_DATA:
        return doc ? doc->SetSystemData(reinterpret_cast<BYTE*>(lParam), static_cast<int>(wParam)) : 0;
    case UM_GET_SYSTEM_DATA:
        return doc ? doc->GetSystemData(reinterpret_cast<BYTE*>(lParam), static_cast<int>(wParam)) : 0;
    case UM_GET_BLOCK_COUNT:
        return doc ? doc->GetBlockCount(m_bWriting, static_cast<LONG>(lParam)) : 0;
    case UM_IS_ACK_NEEDED:
        return doc ? doc->IsAckNeeded(static_cast<int>(lParam)) : 0;
    case UM_GET_TOTAL_BLOCKS:
        return doc ? doc->GetTotalNumberOfBlocksToTransfer(m_bWriting) : 0;
    case UM_GET_SYSTEM_DATA_SIZE:
        return doc ? doc->GetSystemDataSize() : 0;
    case UM_GET_START_TRANSFER_STRING: {
        if (!doc)
            return 0;
        wxString text;
        const int result = doc->GetStartTransferString(text);
        CopyCut(text, wParam, lParam);
        return std::min<LRESULT>(result, static_cast<LRESULT>(wParam));
    }
    case UM_GET_FIRST_BYTE:
        return doc ? doc->GetFirstByte() : 0x100;
    case UM_GET_RADIO_KEY:
        return CopyCut(module, wParam, lParam) ? static_cast<LRESULT>(wParam)
                                               : static_cast<LRESULT>(Utf16Length(module));
    case UM_GET_DEBUG_IO:
        return doc && doc->GetDebugIO() ? 1 : 0;
    case UM_GET_FILE_LOCATION: {
        if (wParam == 0)
            return 0;
        const wxString folder = doc ? doc->GetFileLocation() : wxString();
        return CopyCut(folder, wParam, lParam) ? static_cast<LRESULT>(wParam) - 1
                                               : static_cast<LRESULT>(Utf16Length(folder));
    }
    case UM_HANDLE_SPECIAL_CHECKSUM:
        return doc ? doc->HandleSpecialIOChecksum() : 0;
    case UM_WRITE_COMPLETE:
        DisplayWriteRadioComplete();
        return 1;
    case UM_GET_WRITE_BYTE_DELAY:
        return doc ? doc->GetWriteByteDelay() : 0;
    case UM_GET_SPECIAL_ACK_SIZE:
        return 0;
    case UM_CHECK_RADIO_IDENTITY:
        return 1;
    case UM_GET_SECOND_BYTE:
        return 0x100;
    case UM_GET_PRINT_PAGE_COUNT:
        return grid ? grid->GetPrintPageCount() : 0;
    case UM_GET_PRINT_JOB_NAME:
        return AnswerText(grid ? grid->GetPrintJobName() : wxString(), wParam, lParam);
    case UM_PRINT:
        OnFilePrint();
        return 1;
    default:
        return base();
    }
}

void CFormExEx::ReloadOffsetLists() {
    if (!m_Spread)
        return;
    const int previous = m_Spread->GetSheet();
    const wxString setting =
        m_pSettings ? m_pSettings->GetString(kSuiteSection, "OffsetFrequency", wxString()) : wxString();
    // Sheets count from 1 here as in every other handler that works on all sheets.
    for (int sheet = 1; sheet <= GetSheetCount(); ++sheet) {
        m_Spread->SetSheet(sheet);
        const LONG col = FindColumn(COL_OFFSET_FREQUENCY);
        if (!col || setting.empty())
            break;
        wxString list = setting;
        list.Replace("\t\t", "\t");
        // The first entry is blank.
        if (!list.StartsWith(" \t"))
            list.Prepend(list.StartsWith("\t") ? " " : " \t");
        m_Spread->SetCol(col);
        m_Spread->SetCol2(col);
        m_Spread->SetRow(1);
        m_Spread->SetRow2(m_Spread->GetMaxRows());
        m_Spread->SetBlockMode(true);
        m_Spread->SetTypeComboBoxList(list);
        m_Spread->SetBlockMode(false);
    }
    m_Spread->SetSheet(previous);
}
