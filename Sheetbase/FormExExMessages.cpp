// The grid view's window procedure: the private messages through which the transfer engine, the shared
// dialogs, the import wizard and the list windows reach a radio document, each looked up in a table of
// handlers. Each message becomes one call of a view or document virtual, the grid or the settings service;
// the answers for ids a module does not take are fixed, and the senders test for exactly these values.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unordered_map>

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

// Keys under this section are shared by the modules of the suite; what belongs to one module goes
// under the view's m_strRegistrySection instead. A getter and its setter must name the same
// section, or the stored value is never found again.
constexpr const char* kSuiteSection = "Wavesmith";

// The length of a text in UTF-16 units, which is what a sender's buffer counts.
size_t Utf16Length(const wxString& text) {
    size_t units = 0;
    // A character above 0xFFFF takes a surrogate pair in UTF-16, so one plain letter followed by
    // one such character counts 3 units, not 2.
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
    // The test for size 0 above must come first: size is unsigned, so size - 1 would wrap to the
    // largest value and the whole text would be copied.
    const size_t copied = std::min<size_t>(length, size - 1);
    WriteTerminated(buffer, copied, text);
    return copied < length;
}

// The answers fixed for the ids a module does not take.
struct FixedAnswerOf {
    UINT id;
    LRESULT answer;
};
// The answers are as wide as LRESULT, so 0xFFFF here is 65535 and not -1; a sender that tests for
// one does not recognise the other. Table() registers FixedAnswer for each id in this list, so a
// new fixed answer needs just a new row.
constexpr FixedAnswerOf kFixedAnswers[] = {
    {UM_QUERY_07, 0},
    {UM_QUERY_0B, 0},
    {UM_QUERY_0D, 0},
    {UM_QUERY_0F, 0},
    {UM_QUERY_11, 0},
    {UM_QUERY_13, 0},
    {UM_QUERY_18, 1},
    {UM_MEMORY_EDITOR_CLOSED, 1},
    {UM_QUERY_1B, 1},
    {UM_QUERY_1C, 1},
    {UM_QUERY_1D, 1},
    {UM_QUERY_1E, 1},
    {UM_QUERY_1F, 1},
    {UM_QUERY_20, 1},
    {UM_QUERY_3A, 1},
    {UM_QUERY_3E, 1},
    {UM_USE_HTML_HELP, 1},
    {UM_QUERY_TONE_ROW, 0},
    {UM_RADIO_INFO_NOTIFY, 1},
    {UM_GET_ICOM_TIMING, 4},
    {UM_LOAD_SETTINGS_BLOCK, 1},
    {UM_GET_MEMORY_SHEET, 1},
    {UM_CABLE_NOT_FOUND, 0},
    {UM_IMPORT_DCS_INDEX, 0xFFFF},
    {UM_IMPORT_FIELD_INDEX, 0xFFFF},
    {UM_SUPPORTS_DSTAR, 0},
    {UM_FIND_DR_GROUP, -1},
    {UM_IMPORT_DONE, 1},
    {UM_ICOM_OPEN_QUERY, 0},
    {UM_GET_ROW_OFFSET_DIRECTION, -1},
    {UM_GET_SPECIAL_ACK_SIZE, 0},
    {UM_CHECK_RADIO_IDENTITY, 1},
    {UM_GET_SECOND_BYTE, 0x100},
};

// The integer settings answered as they are stored: the suite's section or the module's, key and default.
struct IntSetting {
    UINT id;
    bool suite;
    const char* key;
    LONG def;
};
// The keys are spelled out again in the handlers that write them, such as SetToneColumns and
// SetDataLength, so a key changed here must be changed there too.
constexpr IntSetting kIntSettings[] = {
    {UM_GET_SHOW_NAME_AUTO, true, "ShowNameAuto", 1},
    {UM_GET_TONE_COLUMNS, true, "ToneColumns", 1},
    {UM_GET_CONVERT_SPLITS, true, "ConvertSplits", 1},
    {UM_GET_OPEN_LAST_FILE, true, "OpenLastFile", 1},
    {UM_GET_CHECK_AS_COMBO, true, "CheckAsCombo", 0},
    {UM_GET_DATA_LENGTH, false, "DataLength", 0},
    {UM_GET_CLONE_ONLY, false, "CloneOnly", 0},
    {UM_GET_READ_RADIO_INFO, false, "GetRadioInfo", 1},
    {UM_GET_REQUIRE_RADIO_ID, false, "RequireRadioID", 1},
};

// The columns whose row-1 combo list on sheet 1 a message asks for.
struct ComboListOf {
    UINT id;
    int colId;
};
constexpr ComboListOf kComboLists[] = {
    {UM_GET_OFFSET_LIST, COL_OFFSET_FREQUENCY},
    {UM_GET_COLUMN6_LIST, COL_OPERATING_MODE},
    {UM_GET_COLUMN4_LIST, COL_OFFSET_DIRECTION},
    {UM_GET_COLUMN15_LIST, COL_TX_POWER},
    {UM_GET_COLUMN17_LIST, COL_STEP},
    {UM_GET_COLUMN16_LIST, COL_SKIP},
};

} // namespace

// WindowProc's handlers, one for each message or group of messages alike. A nested type of the view, so that
// they reach what the view keeps without widening its interface.
struct CFormExEx::Messages {
    // The three values are kept together and unchanged so that a handler can still pass the whole
    // message on to Base after doing its own part.
    struct Message {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
    };
    using Handler = LRESULT (*)(CFormExEx& view, const Message& m);

    static LRESULT Base(CFormExEx& view, const Message& m) {
        // The qualified name bypasses virtual dispatch. A plain call of WindowProc would come back
        // to CFormExEx::WindowProc, find the same handler again and recurse without end.
        return view.MessageTarget::WindowProc(m.id, m.wParam, m.lParam);
    }

    // ---- Settings

    static LONG ReadInt(CFormExEx& view, const wxString& section, const char* key, LONG def) {
        return view.m_pSettings ? view.m_pSettings->GetInt(section, key, def) : def;
    }
    // False means either that there is no settings service or that the write failed. Handlers that
    // answer a fixed 1 drop this result; SetOpenLastFile and SuiteSwitch turn it into their
    // answer.
    static bool WriteInt(CFormExEx& view, const wxString& section, const char* key, LONG value) {
        return view.m_pSettings && view.m_pSettings->WriteInt(section, key, value);
    }
    static LRESULT ReadSetting(CFormExEx& view, const Message& m) {
        // The search result is used without a test for the end because Table() registers this
        // handler only for ids taken from kIntSettings. Registering it for another id would read
        // past the array.
        const IntSetting& s = *std::find_if(std::begin(kIntSettings), std::end(kIntSettings),
                                            [&m](const IntSetting& s) { return s.id == m.id; });
        return ReadInt(view, s.suite ? wxString(kSuiteSection) : view.m_strRegistrySection, s.key, s.def);
    }
    static LRESULT SetShowNameAuto(CFormExEx& view, const Message& m) {
        // The setting keeps the number as sent, while the member keeps only whether it is nonzero:
        // a wParam of 2 is stored as 2 and read into the view as true.
        WriteInt(view, kSuiteSection, "ShowNameAuto", static_cast<LONG>(m.wParam));
        view.m_bShowNameAuto = m.wParam != 0;
        return 1;
    }
    static LRESULT SetToneColumns(CFormExEx& view, const Message& m) {
        WriteInt(view, kSuiteSection, "ToneColumns", static_cast<LONG>(m.wParam));
        view.m_bToneColumns = m.wParam != 0;
        return 1;
    }
    static LRESULT SetConvertSplits(CFormExEx& view, const Message& m) {
        WriteInt(view, kSuiteSection, "ConvertSplits", static_cast<LONG>(m.wParam));
        // The document is told directly as well, so the change applies to it at once and not only
        // to what is read from the settings later. Without a document the stored value is all that
        // changes.
        if (CBaseDocument* doc = view.GetDocument())
            doc->SetConvertSplits(m.wParam != 0);
        return 1;
    }
    static LRESULT SetOpenLastFile(CFormExEx& view, const Message& m) {
        // The answer is 0 for success and 1 for failure, the reverse of what the fixed 1 of the
        // neighbouring setters might suggest. With no settings service it is 1.
        return WriteInt(view, kSuiteSection, "OpenLastFile", static_cast<LONG>(m.wParam)) ? 0 : 1;
    }
    static LRESULT SetRequireRadioId(CFormExEx& view, const Message& m) {
        // The new value comes in lParam here, not in wParam as for the suite-wide setters above.
        WriteInt(view, view.m_strRegistrySection, "RequireRadioID", static_cast<LONG>(m.lParam));
        return 1;
    }
    static LRESULT SetDataLength(CFormExEx& view, const Message& m) {
        // Zero removes the key instead of storing 0. ReadSetting then answers the default from
        // kIntSettings, which is 0 as well, so the sender sees no difference.
        if (m.lParam != 0)
            WriteInt(view, view.m_strRegistrySection, "DataLength", static_cast<LONG>(m.lParam));
        else if (view.m_pSettings)
            view.m_pSettings->DeleteValue(view.m_strRegistrySection, "DataLength");
        return 1;
    }
    static LRESULT SetPostamble(CFormExEx& view, const Message& m) {
        if (!view.m_pSettings)
            return 1;
        // This text is ANSI, whereas the other texts senders pass in are UTF-16 and go through
        // ReadSenderText. A null pointer is the request to remove the setting; an empty string is
        // stored.
        if (m.lParam)
            view.m_pSettings->WriteString(view.m_strRegistrySection, "PostAmble",
                                          plat::AnsiToString(reinterpret_cast<const char*>(m.lParam)));
        else
            view.m_pSettings->DeleteValue(view.m_strRegistrySection, "PostAmble");
        return 1;
    }
    // The 1 = set, other = get pattern of the suite-wide switches.
    static LRESULT SuiteSwitch(CFormExEx& view, const Message& m) {
        const char* key = m.id == UM_MULTIPLE_INSTANCE ? "MultipleInstance" : "AlwaysNewFileWhenReading";
        if (m.wParam == 1)
            return WriteInt(view, kSuiteSection, key, static_cast<LONG>(m.lParam)) ? 0 : 1;
        return ReadInt(view, kSuiteSection, key, static_cast<LONG>(m.lParam));
    }
    // A folder setting of the module section, else the document's folder.
    static LRESULT FolderSetting(CFormExEx& view, const Message& m) {
        const char* key = m.id == UM_GET_DATA_DIR ? "DataDir" : "SettingDir";
        wxString folder = view.m_pSettings
                              ? view.m_pSettings->GetString(view.m_strRegistrySection, key, wxString())
                              : wxString();
        // At most 259 characters are kept, which with the terminator fill a buffer of 260, the
        // classic MAX_PATH. The document's folder used as a fallback below is not shortened.
        folder = folder.Left(259);
        CBaseDocument* doc = view.GetDocument();
        if (folder.empty() && doc)
            folder = doc->GetFileLocation();
        return AnswerText(folder, m.wParam, m.lParam);
    }
    // wParam is the limit in UTF-16 units, not bytes. Storing an empty text makes FolderSetting
    // fall back to the document's folder again.
    static LRESULT SetDataDir(CFormExEx& view, const Message& m) {
        if (view.m_pSettings)
            view.m_pSettings->WriteString(view.m_strRegistrySection, "DataDir",
                                          ReadSenderText(m.lParam, m.wParam));
        return 1;
    }
    // One buffer serves both ways: it brings in the key and takes back the formatted text, so
    // wParam is the limit for reading as well as the size for the answer. The key must be read
    // before AnswerText overwrites it.
    static LRESULT DefaultOffset(CFormExEx& view, const Message& m) {
        const wxString key = ReadSenderText(m.lParam, std::min<WPARAM>(m.wParam, 199));
        // The default of -1 marks a key that is not stored, so the value -1 itself cannot be told
        // from a missing one. In that case, or without a band plan, the answer is an empty text of
        // length 0.
        const LONG value = ReadInt(view, kSuiteSection, key.utf8_str(), -1);
        wxString text;
        if (value != -1 && view.m_pBandPlan)
            text = view.m_pBandPlan->FormatListValue(value, 2);
        return AnswerText(text, m.wParam, m.lParam);
    }
    static LRESULT SetDefaultOffset(CFormExEx& view, const Message& m) {
        const wxString text = ReadSenderText(m.lParam, std::min<WPARAM>(m.wParam, 199));
        // The text has the form key|frequency and is divided at the first bar. For "A|0.6" the key
        // is A, and "0.6" is converted by FrequencyStrToLong before it is stored. A text without a
        // bar changes nothing, though the answer is still 1.
        const int bar = text.Find('|');
        if (bar != wxNOT_FOUND)
            WriteInt(view, kSuiteSection, text.Left(bar).utf8_str(),
                     view.FrequencyStrToLong(text.Mid(bar + 1)));
        return 1;
    }
    static LRESULT TransferTimeout(CFormExEx& view, const Message& m) {
        WriteInt(view, view.m_strRegistrySection, "CommTimeoutCount", static_cast<LONG>(m.lParam));
        // The count is only recorded here; the message then goes on to the base, whose answer the
        // sender receives.
        return Base(view, m);
    }

    // ---- Fixed answers

    static LRESULT FixedAnswer(CFormExEx&, const Message& m) {
        // As in ReadSetting, the result needs no test for the end because this handler is
        // registered for exactly the ids in kFixedAnswers.
        return std::find_if(std::begin(kFixedAnswers), std::end(kFixedAnswers),
                            [&m](const FixedAnswerOf& a) { return a.id == m.id; })
            ->answer;
    }
    static LRESULT EmptyText(CFormExEx&, const Message& m) {
        // Only the terminator is written, and only when the buffer has room for at least one unit.
        // The answer 0 is the length, in line with AnswerText.
        if (m.lParam && m.wParam > 0)
            *reinterpret_cast<char16_t*>(m.lParam) = 0;
        return 0;
    }

    // ---- The grid

    static LRESULT Accessible(CFormExEx& view, const Message& m) {
        // OBJID_CLIENT is a negative 32-bit value. The cast drops the upper half of a 64-bit
        // lParam, so the comparison holds whether or not the sender's value was sign-extended.
        if (static_cast<LONG>(m.lParam) != OBJID_CLIENT)
            return Base(view, m);
        // The proxy is made at the first request and reused for later ones. The reference added
        // here is the view's own, so the object outlives a client that releases its reference.
        if (!view.m_pAccProxy) {
            view.m_pAccProxy = new CAccProxyObject(view.GetSpreadSheetPointer());
            view.m_pAccProxy->AddRef();
        }
        return LresultFromObject(AccInterface::Accessible, m.wParam, view.m_pAccProxy);
    }
    // Work on one sheet, then address again the sheet that was addressed before.
    template <typename Work> static void OnSheet(plat::CSpreadSheet* grid, int sheet, Work&& work) {
        const int previous = grid->GetSheet();
        grid->SetSheet(sheet);
        work();
        grid->SetSheet(previous);
    }
    static LRESULT AltRowColour(CFormExEx& view, const Message& m) {
        const bool back = m.id == UM_GET_ALT_ROW_BACK_COLOR;
        plat::CSpreadSheet* grid = view.m_Spread;
        if (!grid)
            return 0;
        COLORREF oddBack = 0, oddFore = 0, evenBack = 0, evenFore = 0;
        // The grid hands out all four colours in one call, so the three that are not asked for are
        // fetched as well. They are those of the sheet addressed at the moment.
        grid->GetOddEvenRowColor(&oddBack, &oddFore, &evenBack, &evenFore);
        return back ? evenBack : evenFore;
    }
    // The even-row colour of every sheet that allows alternate colours; the other three are kept.
    static LRESULT SetAltRowColour(CFormExEx& view, const Message& m) {
        const bool back = m.id == UM_SET_ALT_ROW_BACK_COLOR;
        const auto colour = static_cast<COLORREF>(m.lParam);
        if (plat::CSpreadSheet* grid = view.m_Spread) {
            const int previous = grid->GetSheet();
            for (int sheet = 1; sheet <= view.GetSheetCount(); ++sheet) {
                grid->SetSheet(sheet);
                // This comes before the test for alternate colours on purpose of order: the style
                // is set on each sheet when the background changes, while the colour itself is
                // changed only where CanUseAlternateRowColor agrees.
                if (back)
                    grid->SetBackColorStyle(1);
                if (!view.CanUseAlternateRowColor(sheet))
                    continue;
                COLORREF oddBack = 0, oddFore = 0, evenBack = 0, evenFore = 0;
                // The setter takes all four colours at once, so the present ones are read first
                // and one is replaced. Without this read the other three would be reset to 0,
                // which is black.
                grid->GetOddEvenRowColor(&oddBack, &oddFore, &evenBack, &evenFore);
                (back ? evenBack : evenFore) = colour;
                grid->SetOddEvenRowColor(oddBack, oddFore, evenBack, evenFore);
            }
            grid->SetSheet(previous);
        }
        // The setting and the view's member are updated even when there is no grid, so the colour
        // is remembered for later.
        WriteInt(view, view.m_strRegistrySection, back ? "AlternateBackColor" : "AlternateForeColor",
                 static_cast<LONG>(colour));
        (back ? view.m_crAltRowBack : view.m_crAltRowFore) = colour;
        return 1;
    }
    // The combo list of row 1 of a column on sheet 1.
    static LRESULT ComboList(CFormExEx& view, const Message& m) {
        const int colId =
            std::find_if(std::begin(kComboLists), std::end(kComboLists), [&m](const ComboListOf& c) {
                return c.id == m.id;
            })->colId;
        wxString list;
        if (plat::CSpreadSheet* grid = view.m_Spread) {
            OnSheet(grid, 1, [&] {
                // A result of 0 means that the column is not found. The list then stays empty and
                // the answer is 0, the same as for a column whose list is empty.
                const LONG col = view.FindColumn(colId);
                if (col) {
                    grid->SetCol(col);
                    grid->SetRow(1);
                    list = grid->GetTypeComboBoxList();
                }
            });
        }
        return AnswerText(list, m.wParam, m.lParam);
    }
    static LRESULT FrozenColumns(CFormExEx& view, const Message&) {
        LRESULT frozen = 0;
        if (plat::CSpreadSheet* grid = view.m_Spread)
            OnSheet(grid, 1, [&] { frozen = grid->GetColsFrozen(); });
        return frozen;
    }
    static LRESULT SetFrozenColumns(CFormExEx& view, const Message& m) {
        if (plat::CSpreadSheet* grid = view.m_Spread) {
            const int previous = grid->GetSheet();
            for (int sheet = 1; sheet <= grid->GetSheetCount(); ++sheet) {
                grid->SetSheet(sheet);
                grid->SetColsFrozen(static_cast<int>(m.lParam));
            }
            grid->SetSheet(previous);
        }
        WriteInt(view, view.m_strRegistrySection, "ColumnFrozen", static_cast<LONG>(m.lParam));
        return 1;
    }
    static LRESULT GotoChannel(CFormExEx& view, const Message& m) {
        view.ShowCell(COL_RX_FREQUENCY, static_cast<LONG>(m.lParam));
        return 1;
    }
    static LRESULT Find(CFormExEx& view, const Message& m) {
        // The three search fields must be in place before OnFindNext, which takes no arguments and
        // has to find them in the view. They stay there afterwards, and the row of -1 discards the
        // position of an earlier search. At most 4096 units of text are read.
        view.m_strFindText = ReadSenderText(m.lParam, 4096);
        view.m_nFindColumn = static_cast<LONG>(m.wParam);
        view.m_nFindRow = -1;
        view.OnFindNext();
        return 1;
    }
    static LRESULT BulkUpdate(CFormExEx& view, const Message& m) {
        // ActivateSheet raises this flag; both the start and the end of a bulk update clear it. An
        // lParam of exactly 1 stops drawing and any other value starts it again, so senders must
        // send the two in pairs.
        view.m_bSheetActivatedByMessage = false;
        if (m.lParam == 1)
            view.StopDrawing();
        else
            view.StartDrawing();
        return 1;
    }
    static LRESULT WriteChannel(CFormExEx& view, const Message& m) {
        if (m.lParam) {
            // The sender's record stays the sender's; the document keeps its own copy.
            StdMemory record = *reinterpret_cast<const StdMemory*>(m.lParam);
            view.SetChannelData(&record, static_cast<int>(m.wParam));
        }
        return 1;
    }
    static LRESULT SkipHeader(CFormExEx& view, const Message& m) {
        wxString header;
        if (plat::CSpreadSheet* grid = view.m_Spread) {
            grid->SetCol(view.FindColumn(COL_SKIP));
            // Row 0 is the header row; the data rows start at 1. The sheet is the one already
            // addressed, whereas ActiveColumnHeader goes to sheet 1.
            grid->SetRow(0);
            header = grid->GetText();
        }
        return AnswerText(header, m.wParam, m.lParam);
    }
    static LRESULT ActiveColumnHeader(CFormExEx& view, const Message& m) {
        wxString header;
        if (plat::CSpreadSheet* grid = view.m_Spread) {
            OnSheet(grid, 1, [&] {
                grid->SetCol(grid->GetActiveCol());
                grid->SetRow(0);
                header = grid->GetText();
            });
            // A header may be broken over several lines in the grid. Each break becomes one space,
            // so the text fits on a single line and its length does not change.
            header.Replace("\n", " ");
        }
        return AnswerText(header, m.wParam, m.lParam);
    }
    static LRESULT SpreadHwnd(CFormExEx& view, const Message&) {
        return view.m_Spread ? reinterpret_cast<LRESULT>(view.m_Spread->GetSafeHwnd()) : 0;
    }
    static LRESULT RowPosition(CFormExEx& view, const Message&) {
        plat::CSpreadSheet* grid = view.m_Spread;
        // Two numbers share one answer: the row count above the low 16 bits and the active row
        // within them. With 500 rows and row 12 active it is 32768012. The cast comes before the
        // multiplication so that the product is formed in LRESULT. The parts can be separated only
        // while the active row is below 65536.
        return grid ? static_cast<LRESULT>(grid->GetMaxRows()) * 65536 + grid->GetActiveRow() : 0;
    }
    static LRESULT CurrentSheet(CFormExEx& view, const Message&) {
        // This is the sheet that calls to the grid are addressed to, which need not be the active
        // one.
        return view.m_Spread ? view.m_Spread->GetSheet() : 0;
    }
    static LRESULT DecimalSeparator(CFormExEx& view, const Message&) {
        return static_cast<LRESULT>(view.m_chDecimal);
    }
    static LRESULT ReloadOffsetLists(CFormExEx& view, const Message&) {
        view.ReloadOffsetLists();
        return 1;
    }
    static LRESULT LeaveRow(CFormExEx& view, const Message& m) {
        return view.LeavingRow(static_cast<LONG>(m.wParam)) ? 1 : 0;
    }
    static LRESULT NameCase(CFormExEx& view, const Message&) {
        const LONG col = view.FindColumn(COL_NAME);
        if (!col)
            return 1;
        view.m_Spread->SetCol(col);
        view.m_Spread->SetRow(1);
        // The grid's codes are renumbered for the sender: 0 becomes 3, 2 stays 2, and the rest
        // become 1, which is also the answer when the view has no name column. Row 1 stands for
        // the whole column.
        switch (view.m_Spread->GetTypeEditCharCase()) {
        case 0:
            return 3;
        case 2:
            return 2;
        default:
            return 1;
        }
    }
    static LRESULT NameLength(CFormExEx& view, const Message&) {
        plat::CSpreadSheet* grid = view.m_Spread;
        if (!grid)
            return 0;
        // The active sheet is addressed here and remains addressed after the call, unlike in the
        // handlers that use OnSheet. A CurrentSheet request that follows will answer this sheet.
        grid->SetSheet(grid->GetActiveSheet());
        const LONG col = view.FindColumn(COL_NAME);
        if (!col)
            return 0;
        grid->SetCol(col);
        grid->SetRow(1);
        return grid->GetTypeMaxEditLen();
    }
    static LRESULT SheetName(CFormExEx& view, const Message& m) {
        const int sheet = static_cast<int>(m.wParam);
        plat::CSpreadSheet* grid = view.m_Spread;
        // wParam is taken by the sheet number, so no size can be sent: the buffer must have room
        // for 100 units. A sheet beyond the count, or a view without a grid, gives an empty text.
        if (sheet > view.GetSheetCount() || !grid)
            return AnswerText(wxString(), 100, m.lParam);
        grid->SetSheet(sheet);
        // A sheet with fewer than 15 rows is reported as not in use: 14 rows give NOTUSED and 15
        // give the real name. The name is cut to 99 characters because AnswerText copies nothing
        // at all when text and terminator exceed the buffer.
        const wxString name =
            grid->GetMaxRows() < 15 ? wxString("NOTUSED") : view.GetSheetName(sheet).Left(99);
        return AnswerText(name, 100, m.lParam);
    }
    static LRESULT ActivateSheet(CFormExEx& view, const Message& m) {
        const int sheet = static_cast<int>(m.wParam);
        if (view.m_Spread && sheet >= 1 && sheet <= view.GetSheetCount()) {
            // The flag is raised before the grid switches, so that code running during the switch
            // already sees it. BulkUpdate lowers it again. A sheet number outside 1 to the count
            // is ignored, and the answer is 1 all the same.
            view.m_bSheetActivatedByMessage = true;
            view.m_Spread->SetActiveSheet(sheet);
        }
        return 1;
    }
    static LRESULT SetCheckAsCombo(CFormExEx& view, const Message& m) {
        // Only the low byte of lParam decides. The member must be set before OnInitialUpdate runs
        // below, so that the view is set up again with the new choice.
        view.m_bCheckAsCombo = (m.lParam & 0xFF) != 0;
        WriteInt(view, kSuiteSection, "CheckAsCombo", static_cast<LONG>(m.lParam));
        // Redrawing is off while the view is set up again, which spares the user the intermediate
        // states. The pointer is tested afresh afterwards instead of being held across the call.
        if (view.m_Spread)
            view.m_Spread->SetReDraw(false);
        view.OnInitialUpdate();
        if (view.m_Spread)
            view.m_Spread->SetReDraw(true);
        return 1;
    }

    // ---- The view's own state

    static LRESULT PrintMargin(CFormExEx& view, const Message& m) {
        return m.wParam < view.m_nPrintMargin.size() ? view.m_nPrintMargin[m.wParam] : 0;
    }
    static LRESULT SetPrintMargin(CFormExEx& view, const Message& m) {
        // The keys, the setters below and m_nPrintMargin share one order: 0 left, 1 right, 2 top,
        // 3 bottom. The only range check is against m_nPrintMargin, so both lists must have an
        // entry for each of its elements.
        static const char* const keys[] = {"Print Left Margin", "Print Right Margin", "Print Top Margin",
                                           "Print Bottom Margin"};
        // The index is unsigned, so a sender's -1 becomes a huge number and fails the range check
        // instead of reaching memory before the array.
        const size_t side = m.wParam;
        if (side < view.m_nPrintMargin.size()) {
            view.m_nPrintMargin[side] = static_cast<LONG>(m.lParam);
            WriteInt(view, kSuiteSection, keys[side], static_cast<LONG>(m.lParam));
            // The grid too, so that a preview bound to it shows the pages as they will print.
            if (plat::CSpreadSheet* grid = view.m_Spread) {
                using Setter = void (plat::CSpreadSheet::*)(long);
                static constexpr Setter setters[] = {
                    &plat::CSpreadSheet::SetPrintMarginLeft, &plat::CSpreadSheet::SetPrintMarginRight,
                    &plat::CSpreadSheet::SetPrintMarginTop, &plat::CSpreadSheet::SetPrintMarginBottom};
                (grid->*setters[side])(static_cast<long>(m.lParam));
            }
        }
        return 1;
    }
    static LRESULT PrintOrientation(CFormExEx& view, const Message&) { return view.m_nPrintOrientation; }
    static LRESULT SetPrintOrientation(CFormExEx& view, const Message& m) {
        // The value goes to three places: the view, which answers PrintOrientation; the grid, if
        // there is one; and the suite's settings.
        view.m_nPrintOrientation = static_cast<LONG>(m.lParam);
        if (view.m_Spread)
            view.m_Spread->SetPrintOrientation(static_cast<short>(m.lParam));
        WriteInt(view, kSuiteSection, "Print Orientation", static_cast<LONG>(m.lParam));
        return 1;
    }
    static LRESULT PrintScaling(CFormExEx& view, const Message&) { return view.m_nPrintScaling; }
    static LRESULT SetPrintScaling(CFormExEx& view, const Message& m) {
        // Any nonzero value becomes 1, and the setting below stores this member and not lParam, so
        // the two agree.
        view.m_nPrintScaling = m.lParam != 0 ? 1 : 0;
        WriteInt(view, kSuiteSection, "Print Scaling", view.m_nPrintScaling);
        return 1;
    }
    static LRESULT PrintPageCount(CFormExEx& view, const Message&) {
        return view.m_Spread ? view.m_Spread->GetPrintPageCount() : 0;
    }
    static LRESULT PrintJobName(CFormExEx& view, const Message& m) {
        return AnswerText(view.m_Spread ? view.m_Spread->GetPrintJobName() : wxString(), m.wParam, m.lParam);
    }
    static LRESULT Print(CFormExEx& view, const Message&) {
        view.OnFilePrint();
        return 1;
    }
    static LRESULT HelpFile(CFormExEx& view, const Message& m) {
        return AnswerText(view.GetHelpFile().Left(259), m.wParam, m.lParam);
    }
    static LRESULT UseUsbCable(CFormExEx& view, const Message&) { return view.m_bUseUsbCable ? 1 : 0; }
    // Only the low five bits are passed on: a member of 0x25 is answered as 5.
    static LRESULT ViewFlags(CFormExEx& view, const Message&) { return view.m_nToneSet & 0x1F; }
    static LRESULT RadioKey(CFormExEx& view, const Message& m) {
        const wxString& module = view.m_strRegistrySection;
        // The answer tells a whole text from a cut one. A key of 10 units with a size of 11 is
        // copied whole and answers 10; with a size of 8, 7 units are copied and the answer is 8,
        // the size itself. A whole text is always shorter than the size, so the two cannot be
        // confused.
        return CopyCut(module, m.wParam, m.lParam) ? static_cast<LRESULT>(m.wParam)
                                                   : static_cast<LRESULT>(Utf16Length(module));
    }
    static LRESULT WriteComplete(CFormExEx& view, const Message&) {
        view.DisplayWriteRadioComplete();
        return 1;
    }
    static LRESULT RestartHost(CFormExEx&, const Message&) {
        // The cast yields null both when there is no application or top window and when that
        // window is not a message target; then nothing is sent. SendMessage waits, so the answer
        // comes only after the main window has handled the restart.
        if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            SendMessage(main->GetSafeHwnd(), UM_RESTART_HOST, 0, 0);
        return 1;
    }

    // ---- The import wizard

    static LRESULT ImportStart(CFormExEx& view, const Message& m) {
        // These variables are not members of the view, so a start sent to one view replaces
        // whatever an earlier start sent to another has left. The flag is set last, when the other
        // two already hold the new values.
        ImportNumbersFromOne = view.NumbersFromOne(false);
        ImportStartChannel = static_cast<int>(m.wParam);
        ImportStartPending = true;
        return 1;
    }
    static LRESULT ImportRecordPlaced(CFormExEx&, const Message&) { return ImportLastRecordRow; }
    static LRESULT ImportValuesLeftOut(CFormExEx&, const Message& m) {
        // wParam counts 32-bit integers, not bytes. At most that many are copied, but the answer
        // is the full number, so a sender can pass null to learn the size or compare the two to
        // see whether something is missing.
        if (m.lParam)
            std::copy_n(ImportLastRecordLeftOut.begin(),
                        std::min<size_t>(ImportLastRecordLeftOut.size(), m.wParam),
                        reinterpret_cast<int32_t*>(m.lParam));
        return static_cast<LRESULT>(ImportLastRecordLeftOut.size());
    }

    // ---- The document

    static LRESULT ChannelCount(CFormExEx& view, const Message& m) {
        CBaseDocument* doc = view.GetDocument();
        return doc ? doc->GetNumberOfMemoryChannels(static_cast<int>(m.wParam)) : 0;
    }
    static LRESULT UseSettingFiles(CFormExEx& view, const Message& m) {
        CBaseDocument* doc = view.GetDocument();
        // A wParam of 1 sets the option and then passes the message on, so the answer is the
        // base's. Any other value only asks, and is answered here with 1 or 0.
        if (m.wParam == 1) {
            if (doc)
                doc->SetUseSettingFiles(static_cast<int>(m.lParam));
            return Base(view, m);
        }
        return doc && doc->UseSettingFiles() ? 1 : 0;
    }
    static LRESULT DocumentText(CFormExEx& view, const Message& m) {
        CBaseDocument* doc = view.GetDocument();
        wxString text;
        if (doc)
            text = m.id == UM_GET_MODULE_TYPE ? doc->GetModuleType() : doc->GetTurnOnPrompt();
        return AnswerText(text, m.wParam, m.lParam);
    }
    static LRESULT SetModified(CFormExEx& view, const Message&) {
        if (CBaseDocument* doc = view.GetDocument())
            doc->SetModifiedFlag(true);
        return 1;
    }
    static LRESULT CheckFrequency(CFormExEx& view, const Message& m) {
        // lParam has two meanings: with a wParam of 0 it points to a frequency text of at most 64
        // units, otherwise it is the frequency as a number. Sending a number with a wParam of 0
        // would make it be read as an address.
        const DWORD hz = m.wParam == 0
                             ? static_cast<DWORD>(view.FrequencyStrToLong(ReadSenderText(m.lParam, 64)))
                             : static_cast<DWORD>(m.lParam);
        CBaseDocument* doc = view.GetDocument();
        // The frequency is judged against the band of channel 1 on the current sheet. Without a
        // document no frequency is valid.
        return doc && doc->ValidateFrequency(hz, view.GetBandForChannelAndSheet(1, view.GetCurrentSheet()))
                   ? 1
                   : 0;
    }
    // The document's answers to the radio link and the dialogs, each its own question.
    static LRESULT DocumentQuery(CFormExEx& view, const Message& m) {
        CBaseDocument* doc = view.GetDocument();
        // The value 0x100 lies just above the range of a byte, so it cannot be taken for a real
        // first byte, whereas 0 could. UM_GET_SECOND_BYTE has the same value among the fixed
        // answers.
        if (!doc)
            return m.id == UM_GET_FIRST_BYTE ? 0x100 : 0;
        switch (m.id) {
        case UM_GET_SKIP_COLUMN_COUNT:
            return doc->GetNumberOfSkipColumnsAllowed();
        case UM_GET_CABLE_TYPE:
            return doc->GetInterfaceCableType();
        case UM_SET_RADIO_HEADER:
            return doc->SetRadioHeaderInfo(static_cast<LONG>(m.lParam));
        case UM_SET_SYSTEM_DATA:
            // The document works directly on the sender's memory here and in the case below;
            // wParam is passed on as the size that goes with it.
            return doc->SetSystemData(reinterpret_cast<BYTE*>(m.lParam), static_cast<int>(m.wParam));
        case UM_GET_SYSTEM_DATA:
            return doc->GetSystemData(reinterpret_cast<BYTE*>(m.lParam), static_cast<int>(m.wParam));
        case UM_GET_BLOCK_COUNT:
            // The direction of the transfer is not part of the message. It is taken from the
            // view's m_bWriting, which must therefore be right before the sender asks; the total
            // further down depends on it too.
            return doc->GetBlockCount(view.m_bWriting, static_cast<LONG>(m.lParam));
        case UM_IS_ACK_NEEDED:
            return doc->IsAckNeeded(static_cast<int>(m.lParam));
        case UM_GET_TOTAL_BLOCKS:
            return doc->GetTotalNumberOfBlocksToTransfer(view.m_bWriting);
        case UM_GET_SYSTEM_DATA_SIZE:
            return doc->GetSystemDataSize();
        case UM_GET_FIRST_BYTE:
            return doc->GetFirstByte();
        case UM_GET_DEBUG_IO:
            return doc->GetDebugIO() ? 1 : 0;
        case UM_HANDLE_SPECIAL_CHECKSUM:
            return doc->HandleSpecialIOChecksum();
        // UM_GET_WRITE_BYTE_DELAY is the one id registered for this handler without a case of its
        // own. An id added to the group in Table() but not to this switch would be answered with
        // the delay as well.
        default:
            return doc->GetWriteByteDelay();
        }
    }
    static LRESULT StartTransferString(CFormExEx& view, const Message& m) {
        CBaseDocument* doc = view.GetDocument();
        if (!doc)
            return 0;
        wxString text;
        // The answer is based on the document's own result and not on the length of the text,
        // which CopyCut may shorten. It is capped at the buffer size: a result of 12 with a size
        // of 10 answers 10.
        const int result = doc->GetStartTransferString(text);
        CopyCut(text, m.wParam, m.lParam);
        return std::min<LRESULT>(result, static_cast<LRESULT>(m.wParam));
    }
    static LRESULT FileLocation(CFormExEx& view, const Message& m) {
        // A size of 0 must leave here, because a cut text is answered with wParam - 1 below, which
        // would come out as -1.
        if (m.wParam == 0)
            return 0;
        CBaseDocument* doc = view.GetDocument();
        const wxString folder = doc ? doc->GetFileLocation() : wxString();
        // The answer is the number of units in the buffer without the terminator. A folder of 20
        // units with a size of 21 answers 20; with a size of 8 it is cut and answers 7. RadioKey
        // differs here: it answers the size itself for a cut text.
        return CopyCut(folder, m.wParam, m.lParam) ? static_cast<LRESULT>(m.wParam) - 1
                                                   : static_cast<LRESULT>(Utf16Length(folder));
    }

    static const std::unordered_map<UINT, Handler>& Table();
};

const std::unordered_map<UINT, CFormExEx::Messages::Handler>& CFormExEx::Messages::Table() {
    // The table is built at the first message looked up and then kept for all views. It can be
    // shared because the handlers are static functions that receive the view as an argument.
    static const std::unordered_map<UINT, Handler> table = [] {
        std::unordered_map<UINT, Handler> t;
        auto add = [&t](std::initializer_list<UINT> ids, Handler handler) {
            // emplace keeps an entry that is already there, so if an id is registered twice the
            // first handler wins and the second is silently ignored. Each id should appear in one
            // place only, the arrays with their loops included.
            for (UINT id : ids)
                t.emplace(id, handler);
        };
        add({WM_GETOBJECT}, Accessible);
        add({UM_GET_ALT_ROW_BACK_COLOR, UM_GET_ALT_ROW_FORE_COLOR}, AltRowColour);
        add({UM_SET_ALT_ROW_BACK_COLOR, UM_SET_ALT_ROW_FORE_COLOR}, SetAltRowColour);
        // The loops here and below tie the array-driven handlers to exactly the ids in their
        // arrays, which is what lets those handlers use their search result unchecked.
        for (const ComboListOf& c : kComboLists)
            add({c.id}, ComboList);
        for (const FixedAnswerOf& a : kFixedAnswers)
            add({a.id}, FixedAnswer);
        add({UM_QUERY_68, UM_GET_CLONE_PROMPT, UM_QUERY_6A, UM_QUERY_6B}, EmptyText);
        add({UM_GET_FROZEN_COLUMNS}, FrozenColumns);
        add({UM_SET_FROZEN_COLUMNS}, SetFrozenColumns);
        add({UM_GET_DATA_DIR, UM_GET_SETTING_DIR}, FolderSetting);
        add({UM_SET_DATA_DIR}, SetDataDir);
        add({UM_GET_CHANNEL_COUNT}, ChannelCount);
        add({UM_GOTO_CHANNEL}, GotoChannel);
        add({UM_FIND}, Find);
        add({UM_USE_SETTING_FILES}, UseSettingFiles);
        add({UM_BULK_UPDATE}, BulkUpdate);
        add({UM_WRITE_CHANNEL}, WriteChannel);
        add({UM_GET_HELP_FILE}, HelpFile);
        add({UM_GET_MODULE_TYPE, UM_GET_TURN_ON_PROMPT}, DocumentText);
        add({UM_GET_DEFAULT_OFFSET}, DefaultOffset);
        add({UM_SET_DEFAULT_OFFSET}, SetDefaultOffset);
        for (const IntSetting& s : kIntSettings)
            add({s.id}, ReadSetting);
        add({UM_SET_SHOW_NAME_AUTO}, SetShowNameAuto);
        add({UM_SET_TONE_COLUMNS}, SetToneColumns);
        add({UM_SET_CONVERT_SPLITS}, SetConvertSplits);
        add({UM_SET_OPEN_LAST_FILE}, SetOpenLastFile);
        add({UM_SET_REQUIRE_RADIO_ID}, SetRequireRadioId);
        add({UM_SET_DATA_LENGTH}, SetDataLength);
        add({UM_SET_POSTAMBLE}, SetPostamble);
        add({UM_MULTIPLE_INSTANCE, UM_ALWAYS_NEW_FILE}, SuiteSwitch);
        add({UM_TRANSFER_TIMEOUT}, TransferTimeout);
        add({UM_GET_PRINT_MARGIN}, PrintMargin);
        add({UM_SET_PRINT_MARGIN}, SetPrintMargin);
        add({UM_GET_PRINT_ORIENTATION}, PrintOrientation);
        add({UM_SET_PRINT_ORIENTATION}, SetPrintOrientation);
        add({UM_GET_PRINT_SCALING}, PrintScaling);
        add({UM_SET_PRINT_SCALING}, SetPrintScaling);
        add({UM_GET_PRINT_PAGE_COUNT}, PrintPageCount);
        add({UM_GET_PRINT_JOB_NAME}, PrintJobName);
        add({UM_PRINT}, Print);
        add({UM_GET_SPREAD_HWND}, SpreadHwnd);
        add({UM_GET_COLUMN16_HEADER}, SkipHeader);
        add({UM_GET_ACTIVE_COLUMN_HEADER}, ActiveColumnHeader);
        add({UM_GET_ROW_POSITION}, RowPosition);
        add({UM_GET_CURRENT_SHEET}, CurrentSheet);
        add({UM_GET_DECIMAL_SEPARATOR}, DecimalSeparator);
        add({UM_RELOAD_OFFSET_LISTS}, ReloadOffsetLists);
        add({UM_LEAVE_ROW}, LeaveRow);
        add({UM_GET_NAME_CASE}, NameCase);
        add({UM_GET_NAME_LENGTH}, NameLength);
        add({UM_GET_SHEET_NAME}, SheetName);
        add({UM_ACTIVATE_SHEET}, ActivateSheet);
        add({UM_SET_CHECK_AS_COMBO}, SetCheckAsCombo);
        add({UM_USE_USB_CABLE}, UseUsbCable);
        add({UM_GET_VIEW_FLAGS}, ViewFlags);
        add({UM_GET_RADIO_KEY}, RadioKey);
        add({UM_WRITE_COMPLETE}, WriteComplete);
        add({UM_RESTART_HOST}, RestartHost);
        add({UM_SET_MODIFIED}, SetModified);
        add({UM_CHECK_FREQUENCY}, CheckFrequency);
        add({UM_IMPORT_START}, ImportStart);
        add({UM_IMPORT_RECORD_PLACED}, ImportRecordPlaced);
        add({UM_IMPORT_VALUES_LEFT_OUT}, ImportValuesLeftOut);
        add({UM_GET_SKIP_COLUMN_COUNT, UM_GET_CABLE_TYPE, UM_SET_RADIO_HEADER, UM_SET_SYSTEM_DATA,
             UM_GET_SYSTEM_DATA, UM_GET_BLOCK_COUNT, UM_IS_ACK_NEEDED, UM_GET_TOTAL_BLOCKS,
             UM_GET_SYSTEM_DATA_SIZE, UM_GET_FIRST_BYTE, UM_GET_DEBUG_IO, UM_HANDLE_SPECIAL_CHECKSUM,
             UM_GET_WRITE_BYTE_DELAY},
            DocumentQuery);
        add({UM_GET_START_TRANSFER_STRING}, StartTransferString);
        add({UM_GET_FILE_LOCATION}, FileLocation);
        return t;
    }();
    return table;
}

LRESULT CFormExEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Besides WM_GETOBJECT, the ranges looked up are 0x8002 to 0x8108 and 0x8400 to 0x8415.
    // Frequent window messages such as painting and mouse moves thus skip the lookup. An id
    // outside these ranges never reaches its handler even if Table() has it, so a new one may need
    // the condition changed too.
    const Messages::Message m{message, wParam, lParam};
    // Only the view's own ranges are looked up; the rest is the message target's.
    if ((message < 0x8002 && message != WM_GETOBJECT) || (message >= 0x8109 && message < 0x8400) ||
        message >= 0x8416)
        return Messages::Base(*this, m);
    const auto& table = Messages::Table();
    const auto handler = table.find(message);
    // An id inside the ranges but without an entry goes to the base like any other message.
    return handler != table.end() ? handler->second(*this, m) : Messages::Base(*this, m);
}

void CFormExEx::ReloadOffsetLists() {
    if (!m_Spread)
        return;
    const int previous = m_Spread->GetSheet();
    // The list is read once and used for each sheet. Without a settings service it is empty, and
    // then the lists in the grid stay as they are.
    const wxString setting =
        m_pSettings ? m_pSettings->GetString(kSuiteSection, "OffsetFrequency", wxString()) : wxString();
    // Sheets count from 1 here as in every other handler that works on all sheets.
    for (int sheet = 1; sheet <= GetSheetCount(); ++sheet) {
        m_Spread->SetSheet(sheet);
        const LONG col = FindColumn(COL_OFFSET_FREQUENCY);
        // Leaving the loop instead of the function matters: the sheet addressed before is still
        // restored below. The loop ends at the first sheet on which the column is not found.
        if (!col || setting.empty())
            break;
        wxString list = setting;
        // Tabs separate the entries, so two in a row would make an empty entry in the middle:
        // "A\t\tB" becomes "A\tB".
        list.Replace("\t\t", "\t");
        // The first entry is blank.
        if (!list.StartsWith(" \t"))
            list.Prepend(list.StartsWith("\t") ? " " : " \t");
        // The block is one column wide and runs from row 1 to the last row, leaving out the header
        // in row 0. It includes row 1, from which ComboList answers the list on sheet 1.
        m_Spread->SetCol(col);
        m_Spread->SetCol2(col);
        m_Spread->SetRow(1);
        m_Spread->SetRow2(m_Spread->GetMaxRows());
        // In block mode the list goes to the whole block in one call, not just to the cell at
        // column and row. The mode must be switched off again, or later settings meant for one
        // cell would apply to the block.
        m_Spread->SetBlockMode(true);
        m_Spread->SetTypeComboBoxList(list);
        m_Spread->SetBlockMode(false);
    }
    m_Spread->SetSheet(previous);
}
