// The radio view's menu and keyboard commands other than the channel edit commands: their enable state,
// print preview, find, go to a channel, adding a frequency range, clearing channels and banks, sorting and
// undoing it, the bank view, preferences, the radio settings window, the SD card, sheet navigation, select
// all, the send speed, the manual and the help commands (BaseRadioViewHelp.cpp). The radio settings window is
// opened by its own command handler.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <wx/utils.h>

#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioView.h"
#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"
#include "Sheetbase/ImportTables.h"
#include "Sheetbase/SmallDialogs.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// Each id goes through plat::CommandToId when BindViewCommands binds it, so the numbers here must
// stay the ones the menus and accelerators send.
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_FIND = 0xE124;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_IMPORT = 32779;
constexpr UINT ID_EXPORT = 32780;
constexpr UINT ID_INSERT_CHANNEL = 32781;
constexpr UINT ID_DELETE_CHANNEL = 32782;
constexpr UINT ID_SORT = 32783;
constexpr UINT ID_CLEAR_CHANNEL = 32784;
constexpr UINT ID_ADD_FREQUENCY_RANGE = 32785;
constexpr UINT ID_PREFERENCES = 32786;
constexpr UINT ID_UNDO_SORT = 32787;
constexpr UINT ID_GOTO_CHANNEL = 32788;
constexpr UINT ID_FIND_KEY = 32792;
constexpr UINT ID_MOVE_UP = 32794;
constexpr UINT ID_MOVE_DOWN = 32795;
constexpr UINT ID_NEXT_SHEET = 32796;
constexpr UINT ID_PREVIOUS_SHEET = 32797;
constexpr UINT ID_BANK_VIEW = 32801;
constexpr UINT ID_SIMPLE_MODE = 32803;
constexpr UINT ID_SELECT_ALL = 32806;
// The four send speed ids must stay consecutive, since they are bound in a loop. 32817 is 0x8031,
// so each id is 0x8030 plus its adjustment, 1 to 4.
constexpr UINT ID_SEND_SPEED_FIRST = 32817;
constexpr UINT ID_SEND_SPEED_LAST = 32820;
constexpr UINT ID_MANUAL = 32825;
// These four ids must stay consecutive too: one loop binds them, and each passes its own id to
// OnHelpTopic.
constexpr UINT ID_HELP_TOPIC_FIRST = 32812;
constexpr UINT ID_HELP_TOPIC_LAST = 32815;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_CLEAR_BANK = 32849;
constexpr UINT ID_READ_SD_CARD = 32884;
constexpr UINT ID_WRITE_SD_CARD = 32885;

constexpr UINT IDS_NO_CHANNELS_TO_SORT = 4221;
constexpr UINT IDS_INVALID_FREQUENCY = 4224;
constexpr UINT IDS_OVERWRITE_CHANNEL = 4225;
constexpr UINT IDS_OVERWRITE_FROM_RADIO = 4066;
constexpr UINT IDS_GET_DATA_FROM_RADIO = 4067;
constexpr UINT IDS_UNTITLED = 4242;

// Right edge of the block every sort here moves, and also the key column of OnUndoSort. Because
// column 104 lies inside the block, its value travels with its row.
constexpr int kSortColumns = 104;
// Size limit of the comma separated title list in OnEditSort, which keeps at most 1023 characters.
constexpr size_t kSortListCharacters = 1024;

} // namespace

// ---- Wiring

void CBaseRadioView::BindViewCommands() {
    // The handler is captured by copy, because the bound lambda outlives this function and its
    // locals.
    auto command = [this](UINT id, std::function<void()> handler) {
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, plat::CommandToId(id));
    };
    auto update = [this](UINT id, std::function<void(wxUpdateUIEvent&)> handler) {
        Bind(wxEVT_UPDATE_UI, handler, plat::CommandToId(id));
    };
    // Looks up one flag of the current sheet through a member pointer. Without a current sheet, or
    // with one that m_SheetCommands does not describe, the answer is false and the command is
    // greyed.
    auto flag = [this](bool SheetCommandFlags::*member) {
        const int sheet = GetCurrentSheet();
        return sheet >= 0 && sheet < static_cast<int>(m_SheetCommands.size()) &&
               m_SheetCommands[sheet].*member;
    };

    // Commands that read, move or replace rows. What the user is typing into a cell goes into that cell's
    // channel first, checked as leaving the cell checks it: left open, the editor would write it into
    // whichever channel moved into its row, and a refused entry would go with its row. A cell that cannot
    // take what was typed, or whose entry is refused, keeps the user, and the command waits until it is
    // corrected.
    auto rowsCommand = [this, command](UINT id, std::function<void()> handler) {
        command(id, [this, handler] {
            if (AcceptActiveCell())
                handler();
        });
    };

    // Edit commands, through their virtual slots so a concrete view overrides them.
    rowsCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    rowsCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    rowsCommand(ID_DELETE_CHANNEL, [this] { OnEditDeleteChannel(); });
    rowsCommand(ID_INSERT_CHANNEL, [this] { OnEditInsertChannel(); });
    rowsCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    rowsCommand(ID_MOVE_UP, [this] { OnEditMoveUp(); });
    rowsCommand(ID_MOVE_DOWN, [this] { OnEditMoveDown(); });
    // Copy asks CanCopy about the selected rows. It does not use RowCommandEnabled, so selected
    // rows past the sheet's last channel do not grey it here.
    update(ID_EDIT_COPY, [this, flag](wxUpdateUIEvent& e) {
        e.Enable(flag(&SheetCommandFlags::copy) && m_Spread &&
                 CanCopy(GetCurrentSheet(), m_Spread->GetSelBlockRow(), m_Spread->GetSelBlockRow2()));
    });
    // RowCommandEnabled also stores the selected rows in m_nEditFirstRow and m_nEditLastRow, so
    // these updates have a side effect on the view.
    update(ID_EDIT_CUT, [this](wxUpdateUIEvent& e) { e.Enable(RowCommandEnabled(&SheetCommandFlags::cut)); });
    update(ID_DELETE_CHANNEL,
           [this](wxUpdateUIEvent& e) { e.Enable(RowCommandEnabled(&SheetCommandFlags::remove)); });
    update(ID_INSERT_CHANNEL,
           [this](wxUpdateUIEvent& e) { e.Enable(RowCommandEnabled(&SheetCommandFlags::insert)); });
    update(ID_EDIT_PASTE, [this](wxUpdateUIEvent& e) { e.Enable(CanPasteNow()); });
    update(ID_MOVE_UP, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateEditMoveUp()); });
    update(ID_MOVE_DOWN, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateEditMoveDown()); });

    update(ID_EXPORT, [flag](wxUpdateUIEvent& e) { e.Enable(flag(&SheetCommandFlags::exportRows)); });
    update(ID_IMPORT, [flag](wxUpdateUIEvent& e) { e.Enable(flag(&SheetCommandFlags::import)); });
    rowsCommand(ID_UNDO_SORT, [this] { OnUndoSort(); });
    // The flag is set by OnEditSort after a sort that succeeded and cleared by OnUndoSort, so one
    // sort can be undone once.
    update(ID_UNDO_SORT, [this](wxUpdateUIEvent& e) { e.Enable(m_bModuleFlag6); });
    rowsCommand(ID_SORT, [this] { OnEditSort(); });
    update(ID_SORT, [flag](wxUpdateUIEvent& e) { e.Enable(flag(&SheetCommandFlags::sort)); });
    rowsCommand(ID_CLEAR_CHANNEL, [this] { OnClearChannel(); });
    update(ID_CLEAR_CHANNEL,
           [this](wxUpdateUIEvent& e) { e.Enable(RowCommandEnabled(&SheetCommandFlags::clear)); });
    rowsCommand(ID_ADD_FREQUENCY_RANGE, [this] { OnAddFrequencyRange(); });
    update(ID_ADD_FREQUENCY_RANGE,
           [flag](wxUpdateUIEvent& e) { e.Enable(flag(&SheetCommandFlags::addRange)); });
    // Bound without the cell check: what is typed in an open cell does not keep the dialog from
    // opening.
    command(ID_GOTO_CHANNEL, [this] { OnGotoChannel(); });
    update(ID_GOTO_CHANNEL, [flag](wxUpdateUIEvent& e) { e.Enable(flag(&SheetCommandFlags::gotoChannel)); });
    command(ID_PREFERENCES, [this] { OnPreferences(); });
    update(ID_PREFERENCES, [this](wxUpdateUIEvent& e) { e.Enable(!m_bSimpleMode); });
    command(ID_EDIT_FIND, [this] { OnFind(); });
    command(ID_FIND_KEY, [this] { OnFind(); });
    // Find next needs an earlier search: it stays greyed while the find column is -2 or the search
    // text is empty.
    update(ID_FIND_NEXT,
           [this](wxUpdateUIEvent& e) { e.Enable(m_nFindColumn != -2 && !m_strFindText.empty()); });
    command(ID_NEXT_SHEET, [this] { OnNextSheet(); });
    command(ID_PREVIOUS_SHEET, [this] { OnPreviousSheet(); });
    command(ID_BANK_VIEW, [this] { OnBankView(); });
    // Offered only on sheets that have a bank column; the tick follows the state OnBankView
    // toggles.
    update(ID_BANK_VIEW, [this](wxUpdateUIEvent& e) {
        const int sheet = GetCurrentSheet();
        e.Enable(sheet >= 0 && sheet < static_cast<int>(m_BankColumn.size()) && m_BankColumn[sheet]);
        e.Check(m_bModuleFlag5);
    });
    update(ID_SIMPLE_MODE, [this](wxUpdateUIEvent& e) {
        e.Enable(m_bModuleFlag1);
        e.Check(m_bSimpleMode);
    });
    command(ID_SELECT_ALL, [this] { OnSelectAll(); });
    command(ID_READ_SD_CARD, [this] { OnReadSDCard(); });
    command(ID_WRITE_SD_CARD, [this] { OnWriteSDCard(); });
    // The id is captured by value in both lambdas, since the loop variable is gone by the time
    // they run.
    for (UINT id = ID_SEND_SPEED_FIRST; id <= ID_SEND_SPEED_LAST; ++id) {
        command(id, [this, id] { OnRadioSetSendSpeed(id); });
        update(id, [this, id](wxUpdateUIEvent& e) {
            CBaseDocument* doc = GetDocument();
            // With an adjustment of 2 the sum is 0x8032, which is 32818, so the second entry alone
            // is ticked. Without a document none is.
            e.Check(doc && id == static_cast<UINT>(0x8030 + doc->GetSendSpeedAdjustment()));
        });
    }
    command(ID_MANUAL, [this] { OnManual(); });
    command(ID_HELP_INDEX, [this] { OnHelpIndex(); });
    for (UINT id = ID_HELP_TOPIC_FIRST; id <= ID_HELP_TOPIC_LAST; ++id)
        command(id, [this, id] { OnHelpTopic(id); });
    command(ID_CLEAR_BANK, [this] { OnClearBank(); });
}

// ---- Print preview, find, go to

void CBaseRadioView::OnFilePrintPreview() {
    // Rows hidden here come back only through the matching call with false below, so nothing
    // between the two may return early.
    HideRowsForPrinting(true);
    HideEmptyColumnsForPrinting();
    PrintOutSetup();
    // Printing from the preview sets the printer up again and keeps the orientation it found then, which is
    // the preview's own: what goes back is what the printer had before the preview.
    const LONG printer = m_nPrintJob & 0xFFFF;
    tunerdeck::GetViewDialogs().preview(GetSafeHwnd());
    HideRowsForPrinting(false);
    // Only the low word is put back; whatever the upper word of m_nPrintJob held is dropped.
    m_nPrintJob = printer;
    // Zero means there was no orientation to keep, and the printer is then left as it is.
    if (printer != 0)
        SetDefaultPrinterOrientation(static_cast<short>(printer));
}

// The header table is built anew on each call, before pHeaders and HeaderCount are read for the
// dialog.
void CBaseRadioView::OnFind() {
    BuildHeaderTable();
    tunerdeck::GetViewDialogs().find(GetSafeHwnd(), pHeaders, HeaderCount);
}

// Works out the number of the first channel from the row header of row 1, because a sheet need not
// start at 1, and hands it to the dialog with the grid's row count.
void CBaseRadioView::OnGotoChannel() {
    if (!m_Spread)
        return;
    m_Spread->SetCol(0);
    m_Spread->SetRow(1);
    wxString header = m_Spread->GetText();
    // Drops one leading character in front of the digits: "M1" becomes "1", and "M01" becomes
    // "01", which the next test leaves alone because it already starts with a zero.
    if (header.Contains("1") && !header.StartsWith("1"))
        header = header.Mid(1);
    if (header.Contains("0") && !header.StartsWith("0"))
        header = header.Mid(1);
    long first = 0;
    // ToLong accepts only text that is a number throughout. For the rest wxAtol reads the leading
    // digits, so "1 A" gives 1 and text that starts with a letter gives 0.
    if (!header.ToLong(&first))
        first = wxAtol(header);
    tunerdeck::GetViewDialogs().gotoChannel(static_cast<int>(first), m_Spread->GetMaxRows(), GetSafeHwnd());
}

// ---- Frequency range, clear, undo sort

void CBaseRadioView::OnAddFrequencyRange() {
    CBaseDocument* doc = GetDocument();
    if (!m_Spread || !doc)
        return;
    CAddFrequencyRange dialog(GetFormWindow());
    if (dialog.DoModal(GetComboList(9)) != IDOK)
        return;
    // Drawing stops only after the dialog has closed, and from here on the guard below must run on
    // each way out.
    StopDrawing();
    // The destructor serves the early returns as well as the normal end: it clears the
    // programmatic change flag, starts drawing again and marks the document modified, also when
    // the user cancels halfway.
    struct Finish {
        CBaseRadioView& view;
        ~Finish() {
            view.m_bProgrammaticChange = false;
            view.StartDrawing();
            view.MarkModified();
        }
    } finish{*this};
    const int sheet = GetCurrentSheet();
    const LONG channels = doc->GetNumberOfMemoryChannels(m_Spread->GetActiveSheet());
    LONG row = m_Spread->GetActiveRow();
    // A frequency of 0 ends the range, and so does running past the last channel. The row starts
    // at the active one and advances only when a channel is written or an occupied row is
    // declined.
    for (DWORD hz = dialog.GetNextFrequency(); hz != 0 && row <= channels; hz = dialog.GetNextFrequency()) {
        if (!doc->ValidateFrequency(hz, GetBandForChannelAndSheet(row, sheet))) {
            if (ResourceMessageBoxLocal(GetSafeHwnd(), DocGetResString(IDS_INVALID_FREQUENCY),
                                        IDS_MODULE_TITLE, MB_OKCANCEL) == IDCANCEL)
                return;
            // The row does not advance for a refused frequency. Starting at row 5 with three
            // frequencies, of which the second is refused, the first goes to row 5 and the third
            // to row 6.
            continue;
        }
        // An occupied row is written only on Yes; No moves the frequency on to the next row, which is asked
        // about in its turn when it holds a channel too.
        while (GetLong(COL_RX_FREQUENCY, row) != 0) {
            // Brings the row into view so that the user can see which channel the question is
            // about.
            ShowCell(COL_RX_FREQUENCY, row);
            m_Spread->SetCol(0);
            m_Spread->SetRow(row);
            wxString question = DocGetResString(IDS_OVERWRITE_CHANNEL);
            // The row's own header goes into the question; only the first %s is replaced.
            question.Replace("%s", m_Spread->GetText(), false);
            const int answer =
                ResourceMessageBoxLocal(GetSafeHwnd(), question, IDS_MODULE_TITLE, MB_YESNOCANCEL);
            if (answer == IDCANCEL)
                return;
            if (answer == IDYES)
                break;
            // No on the last channel leaves nowhere to go, so the whole command ends and the
            // remaining frequencies are not entered.
            if (++row > channels)
                return;
        }
        // The frequency has to be in the cell before InitRow fills in the rest of the row, and
        // LeavingRow checks the finished row last. PasteColumnClip keeps the same order.
        SetFrequencyText(FindColumn(COL_RX_FREQUENCY), row, static_cast<LONG>(hz));
        InitRow(row);
        LeavingRow(row);
        ++row;
    }
}

void CBaseRadioView::OnClearChannel() {
    if (!m_Spread)
        return;
    const LONG max = GetMaxChannels(GetCurrentSheet());
    const LONG first = m_Spread->GetSelBlockRow();
    LONG last = m_Spread->GetSelBlockRow2();
    // A selection without real row numbers, or one that starts past the last channel, clears
    // nothing.
    if (first > max || first < 1)
        return;
    // A block that runs past the channels is cut short: with 500 channels, rows 498 to 510 become
    // 498 to 500.
    last = std::min(last, max);
    // Called before the range is cleared, while the rows still hold their channels. The grid's
    // last column is left out of the clearing.
    ClearingChannels(first, last);
    m_Spread->ClearRange(1, first, m_Spread->GetMaxCols() - 1, last, true);
    MarkModified();
}

void CBaseRadioView::OnUndoSort() {
    // Only a sort is undone: sent without one (its key), the rows would be put in an order nobody asked for.
    if (!m_Spread || !m_bModuleFlag6)
        return;
    m_Spread->SetSortKey(1, kSortColumns);
    m_Spread->SetSortKeyOrder(1, 1);
    // Takes away the second key that an earlier sort may have left set, so that column 104 alone
    // decides the order.
    m_Spread->SetSortKey(2, 0);
    m_Spread->SetSortKeyOrder(2, 0);
    // Putting the rows back in their first order changes the channels as much as the sort did.
    if (m_Spread->Sort(1, 1, kSortColumns, GetMaxChannels(m_Spread->GetActiveSheet()), 0))
        MarkModified();
    // Cleared even when the sort fails, which greys the undo command until the next successful
    // sort.
    m_bModuleFlag6 = false;
}

// ---- Sort

void CBaseRadioView::OnEditSort() {
    // A concrete view that sorts in its own way answers true, and nothing more is done here.
    if (HandleOnEditSort() || !m_Spread)
        return;
    const LONG max = GetMaxChannels(m_Spread->GetActiveSheet());
    // Defaults that stand if the user cancels the dialog; its answers replace the scope and both
    // keys further down.
    m_nSortScope = 1;
    m_nSortKey1 = 1;
    m_nSortKey2 = 0;
    m_bSortSingleRow = false;
    const LONG r1 = m_Spread->GetSelBlockRow();
    LONG r2 = m_Spread->GetSelBlockRow2();
    // Nothing to sort when no rows are selected or the selection starts below the last channel. A
    // selection that only ends too low is shortened.
    if ((r1 < 0 && r2 < 0) || r1 > max)
        return;
    r2 = std::min(r2, max);
    if (r1 == r2)
        m_bSortSingleRow = true;

    // The columns on offer: every visible column of the table, by its title in the grid.
    wxString list;
    // Runs parallel to the titles in the list: the dialog answers with a position counted from 1,
    // and ids[position - 1] gives the column. An id must be added for each title.
    std::vector<int> ids;
    const auto& table = tunerdeck::ModuleColumnTable();
    for (const auto& entry : table) {
        // An id of 0 marks the end of the table.
        if (entry.colId == 0)
            break;
        if ((entry.sheet != -1 && entry.sheet != 1) || entry.visible != 1)
            continue;
        wxString title;
        // Column 0 means the grid does not show this id. The title then stays empty and GetHeader
        // supplies it.
        if (const LONG col = FindColumn(entry.colId); col != 0) {
            m_Spread->SetCol(col);
            m_Spread->SetRow(0);
            title = m_Spread->GetText();
        }
        if (title.empty())
            title = GetHeader(entry.colId);
        list += title + ",";
        ids.push_back(entry.colId);
    }
    // CR LF must go before the lone LF, or a two-line title would keep its carriage return.
    list.Replace("\r\n", " ");
    list.Replace("\n", " ");
    // The cut can fall inside a title. That fragment follows the last comma, so it is dropped with
    // the last piece below; ids may then be longer than the list, which does no harm.
    list = list.Left(kSortListCharacters - 1);
    std::vector<std::wstring> names;
    // The '\0' turns off wxSplit's escape character, so a backslash in a title stays an ordinary
    // character.
    for (const wxString& piece : wxSplit(list, ',', '\0'))
        names.push_back(piece.ToStdWstring());
    if (!names.empty())
        names.pop_back(); // what follows the last comma
    SortOptions options;
    // No more names are passed than the options structure has room for.
    options.count = static_cast<int32_t>(std::min<size_t>(names.size(), std::size(options.names)));
    for (int k = 0; k < options.count; ++k)
        options.names[k] = names[k].c_str();
    if (!tunerdeck::GetViewDialogs().sort(GetSafeHwnd(), options))
        return;

    // Turns a position from the dialog into a grid column. Position 0, or one outside the list,
    // gives column 0, which stands for no key.
    auto keyColumn = [&](int32_t index) -> LONG {
        return index > 0 && index <= static_cast<int32_t>(ids.size()) ? FindColumn(ids[index - 1]) : 0;
    };
    m_nSortScope = options.range;
    m_nSortKey1 = keyColumn(options.firstKey);
    m_nSortKey2 = keyColumn(options.secondKey);
    const auto order = static_cast<short>(options.order);
    m_Spread->SetSortKey(1, static_cast<int>(m_nSortKey1));
    m_Spread->SetSortKeyOrder(1, order);
    // A second key equal to the first would decide nothing, so it is switched off, as is a missing
    // one.
    if (m_nSortKey2 > 0 && m_nSortKey2 != m_nSortKey1) {
        m_Spread->SetSortKey(2, static_cast<int>(m_nSortKey2));
        m_Spread->SetSortKeyOrder(2, order);
    } else {
        m_Spread->SetSortKey(2, 0);
        m_Spread->SetSortKeyOrder(2, 0);
    }
    bool sorted = false;
    if (options.range == 0) {
        // Sorting only the selection needs at least two rows; a single row brings a message and
        // changes nothing.
        if (r1 == r2) {
            ResourceMessageBoxLocal(GetSafeHwnd(), DocGetResString(IDS_NO_CHANNELS_TO_SORT), IDS_MODULE_TITLE,
                                    MB_OK);
            return;
        }
        sorted = m_Spread->Sort(1, r1, kSortColumns, r2, 0);
    } else {
        // The whole sheet is sorted from row 1 to the last channel, whatever was selected.
        sorted = m_Spread->Sort(1, 1, kSortColumns, max, 0);
    }
    // Only a sort that was carried out can be undone, so a failure leaves the flag as it was.
    if (sorted) {
        MarkModified();
        m_bModuleFlag6 = true;
    }
}

// ---- Bank view and banks

void CBaseRadioView::OnBankView() {
    if (!m_Spread)
        return;
    m_bModuleFlag5 = !m_bModuleFlag5;
    StopDrawing();
    // Column ids 27 to 53 are left out of the toggle and keep whatever visibility they have.
    for (int id = 2; id <= 103; ++id) {
        if (id >= 27 && id <= 53)
            continue;
        const LONG col = FindColumn(id);
        if (col == 0)
            continue;
        m_Spread->SetCol(col);
        // Remembers that this command hid the column. A column that was already hidden gets no
        // mark, so turning the bank view off does not bring it back against the user's choice.
        WORD& mark = m_BankViewHidden[id];
        if (m_bModuleFlag5) {
            if (!m_Spread->GetColHidden() && id != COL_NAME) {
                m_Spread->SetColHidden(true);
                mark = 1;
            }
        } else if (mark) {
            mark = 0;
            m_Spread->SetColHidden(false);
        }
    }
    StartDrawing();
    // The active column may just have been hidden, so the cursor goes to column 1. It stays in its
    // row, or goes to row 1 when there was none.
    m_Spread->SetActiveCell(1, std::max(m_Spread->GetActiveRow(), 1));
}

void CBaseRadioView::OnClearBank() {
    if (!m_Spread)
        return;
    // The active column decides what is cleared. In any column but the bank and bank channel ones
    // the command does nothing.
    const int colId = ColumnIdOf(m_Spread->GetActiveCol());
    if (colId != COL_BANK && colId != COL_BANK_CHANNEL)
        return;
    const LONG max = GetMaxChannels(GetCurrentSheet());
    const LONG first = m_Spread->GetSelBlockRow();
    LONG last = m_Spread->GetSelBlockRow2();
    if (first > max || first < 1)
        return;
    last = std::min(last, max);
    // The hook runs while the cells are still filled, so an override can read what is about to go.
    BeforeClearRows(colId, first, last);
    const LONG col = FindColumn(colId);
    m_Spread->ClearRange(col, first, col, last, true);
    // A bank channel has no meaning without its bank, so it goes too. Clearing in the bank channel
    // column leaves the bank in place.
    if (colId == COL_BANK)
        if (const LONG channelCol = FindColumn(COL_BANK_CHANNEL); channelCol != 0)
            m_Spread->ClearRange(channelCol, first, channelCol, last, true);
    MarkModified();
}

// ---- Preferences

void CBaseRadioView::OnPreferences() {
    // The dialog gets the array without a count, so entries past the last one used keep their
    // initial values.
    std::vector<ColumnToHideData> columns(kMaxColumnsToHide);
    const auto& table = tunerdeck::ModuleColumnTable();
    const int sheet = GetCurrentSheet();
    size_t used = 0;
    // Table rows by the numbers UM_SET_COLUMN_HIDDEN takes back; row 0, the receive frequency, is never
    // hidden.
    for (int i = 1; i <= 102 && used < columns.size(); ++i) {
        const auto& row = table[i];
        if (row.colId == 0 || row.visible != 1 || ShouldColumnBeHidden(row.colId, sheet))
            continue;
        ColumnToHideData& entry = columns[used++];
        plat::WriteUtf16(entry.title, 80, GetHeader(row.colId).Left(80));
        entry.columnId = i;
        const LONG col = FindColumn(row.colId);
        // A column the grid does not have at present is listed as hidden.
        if (col == 0) {
            entry.hidden = 1;
        } else {
            m_Spread->SetCol(col);
            entry.hidden = m_Spread->GetColHidden() ? 1 : 0;
        }
    }
    // The guard must live until the dialog has closed, so it shares the scope of the call.
    plat::ResourceModuleGuard resources(TheModuleApp().GetResourceModule());
    tunerdeck::GetViewDialogs().preferences(GetSafeHwnd(), columns.data());
}

// ---- SD card

void CBaseRadioView::OnReadSDCard() {
    CBaseRadioDoc* doc = GetRadioDocument();
    if (!doc)
        return;
    if (m_Spread) {
        // Channels count from 0 and rows from 1. A priority channel of 0 gives row 1, whose header
        // becomes the plain number "1"; -1 gives 0 and is skipped.
        const int priority = doc->GetPriorityChannel() + 1;
        if (priority > 0) {
            m_Spread->SetCol(0);
            m_Spread->SetRow(priority);
            m_Spread->SetText(wxString::Format("%d", priority));
        }
    }
    // An untitled document without changes has nothing to lose, so the question is asked only for
    // the others.
    const bool untouched = doc->GetTitle().Contains(DocGetResString(IDS_UNTITLED)) && !doc->IsModified();
    if (!untouched && MessageBox(GetSafeHwnd(), DocGetResString(IDS_OVERWRITE_FROM_RADIO),
                                 DocGetResString(IDS_GET_DATA_FROM_RADIO), MB_YESNO) != IDYES)
        return;
    SetAppHelpFilePath();
    m_bWriting = false;
    m_nInstructionLine = 0;
    if (doc->ReadFromSDCard()) {
        doc->SetModifiedFlag(true);
        // The flag is up only while the sheets load, telling that code its data comes from a read.
        // When the read fails, the sheets are not reloaded.
        m_bLoadingAfterRead = true;
        LoadSheets();
        m_bLoadingAfterRead = false;
    }
}

void CBaseRadioView::OnWriteSDCard() {
    CBaseRadioDoc* doc = GetRadioDocument();
    if (!doc)
        return;
    // The card is written only when the sheets could be read into the document first.
    if (ReadSheetsForWriting())
        doc->WriteToSDCard();
}

// ---- Sheets and selection

void CBaseRadioView::OnNextSheet() {
    if (!m_Spread)
        return;
    // The grid counts its sheets from 1, so the last one equals the sheet count. The command stops
    // there and does not wrap round.
    const int active = m_Spread->GetActiveSheet();
    if (active < m_Spread->GetSheetCount())
        m_Spread->SetActiveSheet(active + 1);
}

void CBaseRadioView::OnPreviousSheet() {
    if (!m_Spread)
        return;
    const int active = m_Spread->GetActiveSheet();
    if (active > 1)
        m_Spread->SetActiveSheet(active - 1);
}

void CBaseRadioView::OnSelectAll() {
    if (!m_Spread)
        return;
    // Rows 1 to the last that holds a channel.
    int rows = m_Spread->GetMaxRows();
    // Searches upwards from the bottom and stops at row 1 at the latest, so an empty sheet still
    // selects that row.
    while (rows > 1 && GetCellText(COL_RX_FREQUENCY, rows).empty())
        --rows;
    m_Spread->SetSelection(-1, 1, m_Spread->GetMaxCols(), rows);
}

// ---- The manual

void CBaseRadioView::OnManual() {
    // The manual is expected beside the help file under the same name: only the extension changes
    // from .htb to .pdf.
    wxString manual = GetHelpFile();
    manual.Replace(".htb", ".pdf");
    wxLaunchDefaultApplication(manual);
}
