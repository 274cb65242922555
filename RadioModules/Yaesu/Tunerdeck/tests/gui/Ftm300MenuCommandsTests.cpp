// The FTM-300 grid's menu commands: go to a channel, find, preferences and sort through the other
// libraries' dialogs (fakes here), adding a frequency range, clearing, the bank view, select all, sheet
// keys, the SD-card read question and the commands' enable state.
#include <gtest/gtest.h>

#include <vector>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Sheetbase/ImportTables.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

namespace {

using ftm300test::Ftm300ViewTest;
using ftm300test::PutChannel;

// The dialogs the view opens, recorded instead of shown.
struct FakeDialogs {
    FakeDialogs() {
        tunerdeck::ViewDialogs d;
        d.find = [this](HWND, wchar_t** names, int count) {
            for (int k = 0; k < count && names[k]; ++k)
                findNames.emplace_back(names[k]);
        };
        d.gotoChannel = [this](int first, int last, HWND) { gotoRange = {first, last}; };
        d.preferences = [this](HWND, ColumnToHideData* columns) {
            for (int k = 0; k < kMaxColumnsToHide && columns[k].columnId != 0; ++k)
                preferences.push_back(columns[k]);
        };
        d.sort = [this](HWND, SortOptions& options) {
            for (int k = 0; k < options.count; ++k)
                sortNames.emplace_back(options.names[k]);
            if (!sortAnswer)
                return false;
            options.range = sortAnswer->range;
            options.order = sortAnswer->order;
            options.firstKey = sortAnswer->firstKey;
            options.secondKey = sortAnswer->secondKey;
            return true;
        };
        previous = tunerdeck::SetViewDialogs(d);
    }
    ~FakeDialogs() { tunerdeck::SetViewDialogs(previous); }

    std::vector<wxString> findNames;
    std::pair<int, int> gotoRange{-1, -1};
    std::vector<ColumnToHideData> preferences;
    std::vector<wxString> sortNames;
    const SortOptions* sortAnswer = nullptr;
    tunerdeck::ViewDialogs previous;
};

class MenuCommandsTest : public Ftm300ViewTest {
protected:
    CFTM300View* OpenSheet(int sheet) {
        CFTM300View* view = OpenView();
        if (!view)
            return nullptr;
        grid = view->GetSpreadSheetPointer();
        grid->SetActiveSheet(sheet);
        grid->SetSheet(sheet);
        doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
        return view;
    }
    static wxUpdateUIEvent Update(CFTM300View* view, UINT command) {
        wxUpdateUIEvent event(plat::CommandToId(command));
        event.Enable(true);
        view->ProcessEvent(event);
        return event;
    }

    // A menu command, as the main frame passes it on to the active window's view.
    void Menu(UINT command) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        frame->ProcessWindowEvent(event);
    }

    FakeDialogs dialogs;
    plat::CSpreadSheet* grid = nullptr;
    CFTM300Doc* doc = nullptr;
};

TEST_F(MenuCommandsTest, GoToChannelTakesTheFirstNumberFromTheFirstRowHeader) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* header;
        int first;
    };
    for (const Case& c : {Case{"001", 1}, Case{"1", 1}, Case{"0", 0}, Case{"1L", 1}}) {
        grid->SetCol(0);
        grid->SetRow(1);
        grid->SetText(c.header);
        SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32788, 0);
        EXPECT_EQ(dialogs.gotoRange, std::make_pair(c.first, 999)) << c.header;
    }
}

TEST_F(MenuCommandsTest, FindOffersTheFieldTitlesChannelNumberFirst) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 0xE124, 0);
    ASSERT_EQ(static_cast<int>(dialogs.findNames.size()), HeaderCount);
    ASSERT_GT(HeaderCount, 10);
    EXPECT_EQ(dialogs.findNames[0], "Channel Number");
}

TEST_F(MenuCommandsTest, FindNextIsOfferedOnlyOnceASearchHasSomethingToLookFor) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    PutChannel(view, 2, 146520000, "CLUB");
    PutChannel(view, 5, 147000000, "CLUB REP");
    // Before any search there is nothing to find next.
    EXPECT_FALSE(Update(view, 32790).GetEnabled());

    // What the find dialog sends when the user looks for a name (its field list starts at entry 1).
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 0xE124, 0);
    int nameEntry = -1;
    for (int k = 0; k < HeaderCount; ++k)
        if (ImportFieldColumnIds[k] == COL_NAME)
            nameEntry = k;
    ASSERT_GT(nameEntry, 0);
    auto find = [&](const wxString& text) {
        char16_t buffer[64] = {};
        plat::WriteUtf16(buffer, 63, text);
        SendMessage(view->GetSafeHwnd(), UM_FIND, nameEntry, reinterpret_cast<LPARAM>(buffer));
    };
    plat::ScriptedMessageBoxes boxes;
    find("CLUB");
    EXPECT_EQ(grid->GetActiveRow(), 2);
    EXPECT_TRUE(Update(view, 32790).GetEnabled());
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32790, 0);
    EXPECT_EQ(grid->GetActiveRow(), 5);
    EXPECT_TRUE(boxes.Calls().empty());

    // A search for nothing leaves nothing to find next.
    boxes.Answer(IDOK);
    find("");
    EXPECT_FALSE(Update(view, 32790).GetEnabled());
}

TEST_F(MenuCommandsTest, PreferencesListTheSheetsColumnsWithTheirHiddenState) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    grid->SetCol(view->FindColumn(COL_SKIP));
    grid->SetColHidden(true);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32786, 0);
    // Every column but the receive frequency, by its table row.
    ASSERT_EQ(dialogs.preferences.size(), 18u);
    EXPECT_EQ(+dialogs.preferences[0].columnId, 1);
    EXPECT_EQ(plat::ReadUtf16(dialogs.preferences[0].title, 81), "Column 2");
    EXPECT_EQ(plat::ReadUtf16(dialogs.preferences[5].title, 81), "Column 7");
    EXPECT_EQ(plat::ReadUtf16(dialogs.preferences[16].title, 81), "Memory\nGroup");
    for (const auto& entry : dialogs.preferences)
        EXPECT_EQ(entry.hidden, tunerdeck::ModuleColumnTable()[entry.columnId].colId == COL_SKIP ? 1 : 0)
            << entry.columnId;

    // What the dialog reports back hides the column of that row.
    const int nameEntry = dialogs.preferences[5].columnId;
    SendMessage(view->GetSafeHwnd(), UM_SET_COLUMN_HIDDEN, 1, nameEntry);
    grid->SetCol(view->FindColumn(COL_NAME));
    EXPECT_TRUE(grid->GetColHidden());

    // The VFO sheet never shows names or skips, so they are not offered there.
    dialogs.preferences.clear();
    grid->SetActiveSheet(5);
    grid->SetSheet(5);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32786, 0);
    EXPECT_EQ(dialogs.preferences.size(), 16u);
}

TEST_F(MenuCommandsTest, SortByTheChosenColumnAndUndoIt) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    PutChannel(view, 1, 147000000, "CHARLIE");
    PutChannel(view, 2, 146000000, "ALPHA");
    PutChannel(view, 3, 145000000, "BRAVO");
    doc->Modify(false);
    EXPECT_FALSE(Update(view, 32787).GetEnabled());

    SortOptions byName;
    byName.range = 1;
    byName.order = 1;
    byName.firstKey = 7; // the seventh offered: the name column
    dialogs.sortAnswer = &byName;
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32783, 0);
    ASSERT_EQ(dialogs.sortNames.size(), 19u);
    EXPECT_EQ(dialogs.sortNames[5], "AMS");
    EXPECT_EQ(dialogs.sortNames[17], "Memory Group");
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "ALPHA");
    EXPECT_EQ(view->GetCellText(COL_NAME, 2), "BRAVO");
    EXPECT_EQ(view->GetCellText(COL_NAME, 3), "CHARLIE");
    EXPECT_EQ(view->GetCellText(COL_NAME, 4), "");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Update(view, 32787).GetEnabled());

    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32787, 0);
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "CHARLIE");
    EXPECT_EQ(view->GetCellText(COL_NAME, 3), "BRAVO");
    EXPECT_FALSE(Update(view, 32787).GetEnabled());

    // The selected rows only, with one row selected: nothing to sort.
    SortOptions selected = byName;
    selected.range = 0;
    dialogs.sortAnswer = &selected;
    grid->SetSelection(-1, 2, -1, 2);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32783, 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No channels were selected for sorting.");
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "CHARLIE");

    // Cancelled: nothing changes.
    dialogs.sortAnswer = nullptr;
    grid->SetSelection(-1, 1, -1, 3);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32783, 0);
    EXPECT_EQ(view->GetCellText(COL_NAME, 1), "CHARLIE");
}

// The Add Frequency Range dialog answered with a start frequency and a count.
suitetest::DialogAnswerer FrequencyRange(const wxString& start, int count) {
    return suitetest::DialogAnswerer([start, count](wxDialog* d) {
        auto* startEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1004));
        auto* countEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1005));
        if (!suitetest::Type(startEdit, start) || !suitetest::Type(countEdit, wxString::Format("%d", count)))
            return wxID_ABORT;
        return suitetest::ClickButton(d, wxID_OK) ? wxID_OK : wxID_ABORT;
    });
}

TEST_F(MenuCommandsTest, AddFrequencyRangeWritesAnOccupiedChannelOnlyWhenTheUserSaysYes) {
    // Channels 1 and 2 are taken, the cursor is on channel 1 and the range has two frequencies. No moves a
    // frequency on to the next channel, which is asked about in its turn; Cancel ends the command.
    const struct {
        const char* what;
        std::vector<int> answers;
        std::vector<wxString> asked;
        std::vector<LONG> rx; // channels 1-4 afterwards
    } cases[] = {
        {"no, no", {IDNO, IDNO}, {"1", "2"}, {145000000, 145500000, 146520000, 146520000}},
        {"no, yes", {IDNO, IDYES}, {"1", "2"}, {145000000, 146520000, 146520000, 0}},
        {"yes, no", {IDYES, IDNO}, {"1", "2"}, {146520000, 145500000, 146520000, 0}},
        {"yes, yes", {IDYES, IDYES}, {"1", "2"}, {146520000, 146520000, 0, 0}},
        {"cancel", {IDCANCEL}, {"1"}, {145000000, 145500000, 0, 0}},
        {"no, cancel", {IDNO, IDCANCEL}, {"1", "2"}, {145000000, 145500000, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFTM300View* view = OpenSheet(1);
        ASSERT_NE(view, nullptr);
        PutChannel(view, 1, 145000000, "HOME");
        PutChannel(view, 2, 145500000, "CLUB");
        grid->SetActiveCell(1, 1);
        {
            auto range = FrequencyRange("146.52", 2);
            plat::ScriptedMessageBoxes boxes;
            for (int answer : c.answers)
                boxes.Answer(answer);
            Menu(32785);
            ASSERT_EQ(range.calls, 1);
            ASSERT_EQ(boxes.Calls().size(), c.asked.size());
            for (size_t k = 0; k < c.asked.size(); ++k)
                EXPECT_EQ(boxes.Calls()[k].text, "Overwrite channel " + c.asked[k] + "?");
        }
        std::vector<LONG> rx;
        for (int row = 1; row <= 4; ++row)
            rx.push_back(view->GetLong(COL_RX_FREQUENCY, row));
        EXPECT_EQ(rx, c.rx);
        // What the grid shows is what the document keeps.
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(static_cast<LONG>(+doc->GetMemoryChannel(row - 1, 1)->rxFrequency), c.rx[row - 1])
                << row;
        // A channel the user kept keeps its name too.
        if (c.rx[0] == 145000000) {
            EXPECT_EQ(doc->GetMemoryChannel(0, 1)->GetName(), "HOME");
        }
        if (c.rx[1] == 145500000) {
            EXPECT_EQ(doc->GetMemoryChannel(1, 1)->GetName(), "CLUB");
        }
        EXPECT_TRUE(grid->GetReDraw());
    }
}

TEST_F(MenuCommandsTest, AddFrequencyRangeSkipsOrStopsAtAFrequencyTheRadioCannotTake) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    // OK skips it, Cancel ends the command.
    for (int answer : {IDOK, IDCANCEL}) {
        grid->SetActiveCell(1, 10);
        {
            auto range = FrequencyRange("50.0", 1);
            plat::ScriptedMessageBoxes boxes;
            boxes.Answer(answer);
            Menu(32785);
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, "Invalid Frequency.");
        }
        EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 10), 0);
        EXPECT_TRUE(grid->GetReDraw());
    }
}

TEST_F(MenuCommandsTest, ClearEmptiesTheSelectedChannels) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    for (int row : {2, 3, 4})
        PutChannel(view, row, 146000000 + row * 25000);
    doc->Modify(false);
    grid->SetSelection(-1, 2, -1, 3);
    EXPECT_TRUE(Update(view, 32784).GetEnabled());
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32784, 0);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 0);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 3), 0);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 4), 146100000);
    EXPECT_TRUE(doc->IsModified());
    // Home sheets cannot be cleared.
    grid->SetActiveSheet(3);
    grid->SetSheet(3);
    EXPECT_FALSE(Update(view, 32784).GetEnabled());
}

TEST_F(MenuCommandsTest, BankViewHidesAllButFrequencyNameAndBankColumnsAndBringsBackOnlyThose) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    auto hidden = [&](int colId) {
        grid->SetCol(view->FindColumn(colId));
        return grid->GetColHidden();
    };
    grid->SetCol(view->FindColumn(COL_SKIP));
    grid->SetColHidden(true);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32801, 0);
    EXPECT_TRUE(Update(view, 32801).GetChecked());
    for (int id : {1, 7, 53})
        EXPECT_FALSE(hidden(id)) << id;
    for (int id : {2, 3, 4, 6, 9, 10, 60, 61, 68})
        EXPECT_TRUE(hidden(id)) << id;
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32801, 0);
    EXPECT_FALSE(Update(view, 32801).GetChecked());
    for (int id : {2, 3, 4, 6, 9, 10, 60, 61, 68})
        EXPECT_FALSE(hidden(id)) << id;
    EXPECT_TRUE(hidden(COL_SKIP));
}

TEST_F(MenuCommandsTest, SelectAllAndTheSheetKeys) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    PutChannel(view, 1, 146000000);
    PutChannel(view, 7, 146500000);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32806, 0);
    EXPECT_EQ(grid->GetSelBlockCol(), -1);
    EXPECT_EQ(grid->GetSelBlockRow(), 1);
    EXPECT_EQ(grid->GetSelBlockRow2(), 7);

    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32796, 0);
    EXPECT_EQ(grid->GetActiveSheet(), 2);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32797, 0);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32797, 0);
    EXPECT_EQ(grid->GetActiveSheet(), 1);
    grid->SetActiveSheet(5);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32796, 0);
    EXPECT_EQ(grid->GetActiveSheet(), 5);
}

TEST_F(MenuCommandsTest, ReadingTheSdCardOverAChangedDocumentAsksFirst) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    PutChannel(view, 2, 146520000);
    doc->Modify(true);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32884, 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The data from the radio will overwrite this file.\nContinue?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Get Data From Radio");
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 146520000);
}

TEST_F(MenuCommandsTest, EnableStateFollowsTheSheetAndTheMode) {
    CFTM300View* view = OpenSheet(1);
    ASSERT_NE(view, nullptr);
    for (UINT command : {32783U, 32785U, 32788U, 32779U, 32780U, 32786U})
        EXPECT_TRUE(Update(view, command).GetEnabled()) << command;
    grid->SetActiveSheet(4);
    grid->SetSheet(4);
    for (UINT command : {32783U, 32785U, 32788U, 32779U})
        EXPECT_FALSE(Update(view, command).GetEnabled()) << command;
    EXPECT_TRUE(Update(view, 32780U).GetEnabled());

    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32803, 0);
    EXPECT_FALSE(Update(view, 32786).GetEnabled());
    EXPECT_TRUE(Update(view, 32803).GetChecked());

    doc->SetSendSpeedAdjustment(2);
    EXPECT_TRUE(Update(view, 32818).GetChecked());
    EXPECT_FALSE(Update(view, 32817).GetChecked());
    SendMessage(view->GetSafeHwnd(), WM_COMMAND, 32820, 0);
    EXPECT_EQ(doc->GetSendSpeedAdjustment(), 4);
}

} // namespace
