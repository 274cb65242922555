// The FTM-300 grid view in a real document window: its sheets, the answers to the radio link's and the
// settings window's questions, the step check and the column-layout file.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include <wx/docmdi.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include "Platform/CommandIds.h"
#include "Platform/FileWrite.h"
#include "Platform/Grid/SpreadEvents.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300View.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/StdMemory.h"
#include "testing/FakeBandPlan.h"
#include "testing/HostilePack.h"
#include "testing/TestEnv.h"

namespace {

using ftm300test::Ftm300ViewTest;

// The buffer starts out zeroed, so a handler that writes nothing yields an empty string. The
// default wParam equals the buffer's 200 characters; for UM_GET_CABLE_ENTRY callers pass an entry
// number there instead, and the handler is then not told the size.
wxString AskText(HWND hwnd, UINT message, WPARAM wParam = 200) {
    std::array<char16_t, 200> buffer{};
    SendMessage(hwnd, message, wParam, reinterpret_cast<LPARAM>(buffer.data()));
    return plat::ReadUtf16(buffer.data(), buffer.size());
}

TEST_F(Ftm300ViewTest, NewDocumentShowsTheFiveSheetsWithTheirRows) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSheetCount(), 5);
    const wxString names[] = {"Memories", "Limit Memories", "Home A", "Home B", "VFOs"};
    // Sheets count from 1 and the names array from 0, so sheet 5 is compared with names[4].
    for (int s = 1; s <= 5; ++s) {
        grid->SetSheet(s);
        EXPECT_EQ(grid->GetSheetName(), names[s - 1]);
        // Only the VFO sheet is marked as one.
        EXPECT_EQ(grid->GetItemData(), s == 5 ? 1 : 0) << s;
    }
    // The limit memories go in pairs, an odd channel being the lower edge and the next even one
    // the upper: channels 1 and 2 are 1L and 1U, and channel 100 is the upper edge of pair 50.
    EXPECT_EQ(view->GetChannelName(1, 2), "1L");
    EXPECT_EQ(view->GetChannelName(2, 2), "1U");
    EXPECT_EQ(view->GetChannelName(100, 2), "50U");
    EXPECT_EQ(view->GetChannelName(4, 3), "UHF HAM");
    EXPECT_EQ(view->GetChannelName(6, 5), "B: AIR");
    // Channel 11 lies past the ten rows of the VFO sheet and sheet 6 does not exist; both must
    // give an empty name.
    EXPECT_EQ(view->GetChannelName(11, 5), "");
    EXPECT_EQ(view->GetChannelName(1, 6), "");
    // Every sheet describes the column table in table order.
    const int ids[] = {1, 2, 3, 4, 6, 60, 7, 9, 10, 12, 68, 69, 57, 15, 16, 17, 25, 61, 53};
    for (int s = 1; s <= 5; ++s) {
        int i = 0;
        for (int id : ids) {
            int sheet = 0, colId = 0, lastRow = 0, type = 0, size = 0, style = 0, width = 0;
            bool visible = false;
            // The column index counts from 0 while the sheet counts from 1, so i++ walks entries 0
            // to 18 in the order of ids.
            view->GetColumnInformation(s, i++, &sheet, &colId, &lastRow, &type, &size, &style, &width,
                                       &visible);
            EXPECT_EQ(colId, id) << s;
            // The variable went in as 0, so the -1 also proves that the call wrote its outputs.
            EXPECT_EQ(sheet, -1);
            EXPECT_TRUE(visible);
        }
    }
    // The grid shows them, with the FTM-300's own headers, and the VFO sheet never shows names or skips.
    for (int s = 1; s <= 5; ++s) {
        grid->SetSheet(s);
        for (int id : ids) {
            const LONG col = view->FindColumn(id);
            // FindColumn turns a column id into a grid column and gives 0 for an id it does not
            // find. The check has to come before SetCol, or the hidden state would be read from
            // column 0.
            ASSERT_NE(col, 0) << s << " " << id;
            grid->SetCol(col);
            EXPECT_EQ(grid->GetColHidden(), s == 5 && (id == COL_NAME || id == COL_SKIP)) << s << " " << id;
        }
        // Id 5 is missing from the list above, so there is no grid column for it.
        EXPECT_EQ(view->FindColumn(5), 0);
        grid->SetCol(view->FindColumn(COL_MEMORY_GROUP));
        // Row 0 is the header row. The row stays selected for the second header, so just the
        // column changes before the next GetText.
        grid->SetRow(0);
        EXPECT_EQ(grid->GetText(), "Memory\nGroup");
        grid->SetCol(view->FindColumn(COL_RX_DGID));
        EXPECT_EQ(grid->GetText(), "RX\nDGID");
    }
    grid->SetSheet(1);
    EXPECT_EQ(grid->GetMaxRows(), 999);
    grid->SetSheet(5);
    EXPECT_EQ(grid->GetMaxRows(), 10);
}

// Typing a frequency, picking a step entry and validating the step cell are separate calls here.
// The refusal comes from ValidateCell, which returns false, shows one message box and moves the
// combo to another entry.
TEST_F(Ftm300ViewTest, StepOfFiveOrFifteenKilohertzIsRefusedAbove580MHz) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    ASSERT_NE(grid, nullptr);
    grid->SetSheet(1);
    const LONG stepCol = view->FindColumn(COL_STEP);
    ASSERT_NE(stepCol, 0);
    const LONG row = 3;
    // The cell takes megahertz as text and GetLong reads hertz back: "580.00000" becomes
    // 580000000. The test uses the limit itself, which is already refused for 5 and 15 kHz.
    view->SetCellText(COL_RX_FREQUENCY, row, "580.00000");
    ASSERT_EQ(view->GetLong(COL_RX_FREQUENCY, row), 580000000);
    // This comes before an entry is chosen, so that the entry numbers below refer to the list for
    // this frequency.
    view->ToggleStepList(580000000, row);
    struct Case {
        short entry;
        const char* text; // the refusal, or null when the step is taken
    };
    // Entries 1 and 5 are the refused 5 and 15 kHz steps. Entry 2 is the counter-check that passes
    // at the same frequency without a message.
    for (const Case& c : {Case{1, "5 kHz Step is not valid above 580 MHz."},
                          Case{5, "15 kHz Step is not valid above 580 MHz."}, Case{2, nullptr}}) {
        view->SetComboCurSel(COL_STEP, row, c.entry);
        // A new script for each case starts its call list empty, so the expected size of 1 counts
        // this case's boxes alone.
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        const bool taken = view->ValidateCell(stepCol, row, true);
        if (c.text) {
            EXPECT_FALSE(taken) << c.entry;
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, c.text);
            EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
            // A refusal does not leave the bad choice standing: the row ends on entry 6. The next
            // case therefore has to select its own entry again.
            EXPECT_EQ(view->GetComboCurSel(COL_STEP, row), 6);
        } else {
            EXPECT_TRUE(boxes.Calls().empty()) << c.entry;
        }
    }
    // Below 580 MHz 5 kHz is fine.
    view->SetCellText(COL_RX_FREQUENCY, row, "440.00000");
    view->SetComboCurSel(COL_STEP, row, 1);
    // No answer is scripted because no question is expected.
    plat::ScriptedMessageBoxes none;
    view->ValidateCell(stepCol, row, true);
    EXPECT_TRUE(none.Calls().empty());
}

// Indexes outside the used part of the table must still fill the outputs with zero and false,
// since callers read them without a return value to check.
TEST_F(Ftm300ViewTest, ColumnInformationOutsideTheTableIsZero) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    // Each sheet has 104 slots, numbered 0 to 103, of which this radio uses 0 to 18. So -1 is
    // before the array, 104 is just past it, and 19 is the first unused slot inside it.
    for (int index : {-1, 104, 19}) {
        // The outputs start as 1 and true, so a call that returned without writing them would fail
        // the checks.
        int sheet = 1, colId = 1, lastRow = 1, type = 1, size = 1, style = 1, width = 1;
        bool visible = true;
        view->GetColumnInformation(index, &sheet, &colId, &lastRow, &type, &size, &style, &width, &visible);
        EXPECT_EQ(colId, 0) << index;
        EXPECT_EQ(type, 0);
        EXPECT_FALSE(visible);
    }
    int sheet = 0, colId = 0, lastRow = 0, type = 0, size = 0, style = 0, width = 0;
    bool visible = false;
    // Index 18 is the last used slot. This overload takes no sheet number.
    view->GetColumnInformation(18, &sheet, &colId, &lastRow, &type, &size, &style, &width, &visible);
    EXPECT_EQ(colId, COL_COMMENT);
    EXPECT_EQ(size, 80);
    EXPECT_EQ(width, 50);
    EXPECT_TRUE(view->IsColumnForRadio(COL_RX_DGID));
    EXPECT_FALSE(view->IsColumnForRadio(5));
}

TEST_F(Ftm300ViewTest, AnswersTheFtm300Questions) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    HWND hwnd = view->GetSafeHwnd();
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);

    EXPECT_EQ(AskText(hwnd, UM_GET_OLD_FILE_EXTENSION), "");
    // With no buffer the message must still be answered with 1, so the handler has to cope with a
    // null lParam.
    EXPECT_EQ(SendMessage(hwnd, UM_GET_OLD_FILE_EXTENSION, 10, 0), 1);
    EXPECT_TRUE(AskText(hwnd, UM_GET_VERSION_STRING).StartsWith("FTM-300 Wavesmith|Version "));
    EXPECT_EQ(SendMessage(hwnd, UM_GET_POLL_INTERVAL, 0, 0), doc->GetPollingInterval());
    EXPECT_EQ(SendMessage(hwnd, UM_GET_BAUD_RATE, 0, 0), doc->GetBaudRate());
    EXPECT_EQ(SendMessage(hwnd, UM_GET_RADIO_VARIANT, 0, 0), doc->GetRadioVariant());
    EXPECT_EQ(SendMessage(hwnd, UM_QUERY_TONE_ROW, 0, 3), 0);
    EXPECT_EQ(SendMessage(hwnd, UM_QUERY_FC, 0, 7), 1);
    // The vector is zero-filled, and the same block goes to all three settings messages. Loading
    // is answered with 1, both conversions with 0.
    std::vector<BYTE> settings(61916);
    EXPECT_EQ(
        SendMessage(hwnd, UM_LOAD_SETTINGS_BLOCK, settings.size(), reinterpret_cast<LPARAM>(settings.data())),
        1);
    EXPECT_EQ(SendMessage(hwnd, UM_CONVERT_SETTINGS_BLOCK, settings.size(),
                          reinterpret_cast<LPARAM>(settings.data())),
              0);
    EXPECT_EQ(SendMessage(hwnd, UM_CONVERT_SETTINGS_BLOCK_ALT, settings.size(),
                          reinterpret_cast<LPARAM>(settings.data())),
              0);
    // 023 is a genuine DCS code, so the 0xFFFF below does not come from a malformed code. Both
    // import messages get the same answer.
    const char16_t dcs[] = u"023";
    EXPECT_EQ(SendMessage(hwnd, UM_IMPORT_DCS_INDEX, 0, reinterpret_cast<LPARAM>(dcs)), 0xFFFF);
    EXPECT_EQ(SendMessage(hwnd, UM_IMPORT_FIELD_INDEX, 0, reinterpret_cast<LPARAM>(dcs)), 0xFFFF);

    // The accepted block holds AH071 after two zero bytes. The refused one differs in both the
    // digits and the position, and is answered with -1 rather than 0.
    BYTE mine[10] = {0, 0, 'A', 'H', '0', '7', '1'};
    BYTE other[10] = {'A', 'H', '0', '0', '1'};
    EXPECT_EQ(SendMessage(hwnd, UM_CHECK_RADIO_IDENTITY, 10, reinterpret_cast<LPARAM>(mine)), 1);
    EXPECT_EQ(SendMessage(hwnd, UM_CHECK_RADIO_IDENTITY, 10, reinterpret_cast<LPARAM>(other)), -1);

    // The font command sent to the view itself does nothing.
    EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, 0x804B, 0), 1);

    // The cable: the module's list, or a port the user forces.
    EXPECT_EQ(AskText(hwnd, UM_GET_CABLE_ENTRY, 1), "USB\\VID_067B&PID_2303\\|");
    // An entry number past the end of the list gives an empty string, here directly after the
    // single entry and further out.
    EXPECT_EQ(AskText(hwnd, UM_GET_CABLE_ENTRY, 2), "");
    EXPECT_EQ(AskText(hwnd, UM_GET_CABLE_ENTRY, 9), "");
    // A missing buffer past the end of the list is still answered with 1.
    EXPECT_EQ(SendMessage(hwnd, UM_GET_CABLE_ENTRY, 9, 0), 1);
    // The value is written after the list was checked because it replaces the list: with 3 stored,
    // entries 0, 1 and 2 all read "serial|3|". The view picks it up without being reopened.
    plat::Registry::User().WriteDword("Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings",
                                      "ForceSerialPort", 3);
    for (WPARAM i : {0, 1, 2})
        EXPECT_EQ(AskText(hwnd, UM_GET_CABLE_ENTRY, i), "serial|3|");

    // The cable-not-found question is answered with the module's own message.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(SendMessage(hwnd, UM_CABLE_NOT_FOUND, 0, 0), 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("Programming cable not found."));
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
}

// Each message hands out the next instruction line and 0 once they are used up, so the view has to
// remember its position between calls.
TEST_F(Ftm300ViewTest, InstructionLinesRunToTheirEnd) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    HWND hwnd = view->GetSafeHwnd();
    // The window handle is captured by reference, so assigning hwnd later points the same helper
    // at another window.
    auto lines = [&](UINT message) {
        std::vector<wxString> got;
        // The limit of 20 keeps the test from looping forever should the 0 that ends the lines
        // never arrive. It is well above the five and eight lines expected.
        for (int i = 0; i < 20; ++i) {
            std::array<char16_t, 200> buffer{};
            if (SendMessage(hwnd, message, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())) == 0)
                break;
            got.push_back(plat::ReadUtf16(buffer.data(), buffer.size()));
        }
        return got;
    };
    const auto read = lines(UM_GET_READ_INSTRUCTION);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0], "Connect the SCU-20 USB cable to the jack on the back of the radio.");
    EXPECT_EQ(read[4], "Click OK on the computer.");

    // A fresh window writing: eight lines.
    CFTM300View* writer = OpenView();
    ASSERT_NE(writer, nullptr);
    // The helper now talks to the second window, whose position has not been moved by the read
    // instructions.
    hwnd = writer->GetSafeHwnd();
    const auto write = lines(UM_GET_WRITE_INSTRUCTION);
    ASSERT_EQ(write.size(), 8u);
    EXPECT_EQ(write[3], "Rotate the Dial to [CLONE], then press the Dial.");
    EXPECT_EQ(write[7], "Click OK on the computer to start the transfer.");
}

TEST_F(Ftm300ViewTest, OtherMessagesGetTheFrameworkAnswer) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    HWND hwnd = view->GetSafeHwnd();
    for (UINT message : {UM_USE_USB_CABLE, UM_GET_CLONE_ONLY, UM_GET_ICOM_TIMING, UM_RADIO_INFO_NOTIFY,
                         UM_GET_SECOND_BYTE, UM_GET_SPECIAL_ACK_SIZE, UINT(0x80FE)}) {
        // The same message is given straight to the base class, so equal results show that the
        // view adds no answer of its own. The expected values follow the base class and need no
        // upkeep here.
        EXPECT_EQ(SendMessage(hwnd, message, 0, 0), view->CFormExEx::WindowProc(message, 0, 0)) << message;
    }
    // The key is returned as text in the buffer, so comparing return values would not be enough;
    // both buffers are compared instead.
    std::array<char16_t, 64> mine{}, base{};
    SendMessage(hwnd, UM_GET_RADIO_KEY, mine.size(), reinterpret_cast<LPARAM>(mine.data()));
    view->CFormExEx::WindowProc(UM_GET_RADIO_KEY, base.size(), reinterpret_cast<LPARAM>(base.data()));
    EXPECT_EQ(plat::ReadUtf16(mine.data(), mine.size()), plat::ReadUtf16(base.data(), base.size()));
}

TEST_F(Ftm300ViewTest, ListsAndStepsFollowTheFrequency) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const wxString dgid = view->GetLocalComboList(68);
    EXPECT_TRUE(dgid.StartsWith("00\t01\t"));
    EXPECT_TRUE(dgid.EndsWith("\t99"));
    const wxString tones = view->GetLocalComboList(157);
    EXPECT_TRUE(tones.StartsWith("300 Hz\t"));
    EXPECT_TRUE(tones.EndsWith("\t3000 Hz"));
    // From 300 to 3000 Hz, 28 entries are what steps of 100 Hz give: (3000 - 300) / 100 + 1.
    EXPECT_EQ(wxSplit(tones, '\t').size(), 28u);
    EXPECT_EQ(view->GetLocalComboList(8), "Off\tSkip\tSelect");

    struct StepCase {
        DWORD hz;
        bool own;      // the view maps the step itself
        int codeOfOne; // the code of entry 1 then
    };
    // The frequencies sit on the limits, one hertz apart where both sides matter: 299999999 is
    // mapped by the view and 300000000 is not, 580000000 is not and 580000001 is. The same entry 1
    // means code 0 at 108 MHz but code 3 at the two higher mapped frequencies.
    for (const StepCase& c :
         {StepCase{107999999, false, 0}, StepCase{108000000, true, 0}, StepCase{136000000, false, 0},
          StepCase{299999999, true, 3}, StepCase{300000000, false, 0}, StepCase{580000000, false, 0},
          StepCase{580000001, true, 3}}) {
        // 0xEE is not an expected code, so an output left unwritten cannot pass for one. When the
        // view declines, the code is not looked at.
        BYTE code = 0xEE;
        EXPECT_EQ(view->HandleToggledSteps(c.hz, 1, 0, &code, true), c.own) << c.hz;
        if (c.own) {
            EXPECT_EQ(code, c.codeOfOne) << c.hz;
        }
    }
    // Airband modes stop at AM (a code past them is entry 0); above 136 MHz the full list.
    BYTE index = 0xEE;
    // The last argument is false here and true for the steps above: false turns the radio's code
    // into a list entry, true turns an entry into a code. Code 28 gives entry 0 at exactly 136 MHz
    // and entry 3 one hertz higher.
    EXPECT_TRUE(view->HandleToggledOperatingMode(136000000, 28, &index, false));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(view->HandleToggledOperatingMode(136000001, 28, &index, false));
    EXPECT_EQ(index, 3);

    // The arguments are channel, then sheet. The first memory may not be blank while the second
    // may, and a Home B channel may not be either.
    EXPECT_FALSE(view->CanChannelBeBlank(1, 1));
    EXPECT_TRUE(view->CanChannelBeBlank(2, 1));
    EXPECT_FALSE(view->CanChannelBeBlank(3, 4));
    EXPECT_TRUE(view->ShouldColumnBeHidden(COL_SKIP, 5));
    EXPECT_FALSE(view->ShouldColumnBeHidden(COL_SKIP, 1));
    // A VFO row belongs to a band, so row 7 gives 1. The same row number on the memory sheet has
    // no band and gives -1.
    EXPECT_EQ(view->GetBandForChannelAndSheet(7, 5), 1);
    EXPECT_EQ(view->GetBandForChannelAndSheet(7, 1), -1);
}

// A new channel starts with "Auto", for which the radio's record has no code: the row shows, and the
// document keeps, the step the radio takes for the frequency.
TEST_F(Ftm300ViewTest, FrequencyTypedIntoAnEmptyRowStartsAChannelWithTheStepTheRadioTakesForAuto) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    view->GetSpreadSheetPointer()->SetSheet(1);
    const LONG rxCol = view->FindColumn(COL_RX_FREQUENCY);
    // Each case holds the text as typed in megahertz, the frequency expected in hertz, and the
    // step code expected in the record. 600.025 MHz divides evenly by 5 kHz just as 446 MHz does,
    // yet expects code 4 and not 0, which agrees with 5 kHz being refused above 580 MHz.
    const struct {
        const char* typed;
        DWORD hz;
        int step;
    } cases[] = {{"446.00000", 446000000, 0},
                 {"433.41250", 433412500, 4},
                 {"446.00625", 446006250, 1},
                 {"118.00833", 118008330, 12},
                 {"600.02500", 600025000, 4}};
    // The row moves on after each case, so each frequency is typed into a row that no earlier case
    // has filled.
    LONG row = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        view->SetCellText(COL_RX_FREQUENCY, row, c.typed);
        // A transmit frequency of 0 shows that setting the text has not started a channel.
        // ValidateCell does that, and the value is no longer 0 afterwards.
        ASSERT_EQ(view->GetLong(COL_TX_FREQUENCY, row), 0);
        EXPECT_TRUE(view->ValidateCell(rxCol, row, true));
        EXPECT_NE(view->GetLong(COL_TX_FREQUENCY, row), 0);
        EXPECT_NE(view->GetComboCurSel(COL_STEP, row), 0); // not "Auto"
        StdMemory record{};
        // ReadRow turns the grid row back into a record, so the checks below cover what is stored
        // and not just what the cell shows.
        ASSERT_TRUE(view->ReadRow(row, &record));
        EXPECT_EQ(static_cast<DWORD>(record.rxFrequency), c.hz);
        EXPECT_EQ(static_cast<int>(record.step), c.step);
        ++row;
    }
}

TEST_F(Ftm300ViewTest, FontFromThePreferencesReachesEverySheetAndTheTabs) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    const double rowHeight = grid->GetRowHeight(1);
    std::array<char16_t, 32> face{};
    // One element is held back from the length, so the zeroed array keeps a terminating zero even
    // for a name that fills it.
    plat::WriteUtf16(face.data(), face.size() - 1, "DejaVu Serif");
    // wParam carries the size in points and lParam the face name.
    EXPECT_EQ(SendMessage(view->GetSafeHwnd(), UM_FONT_CHANGED, 18, reinterpret_cast<LPARAM>(face.data())),
              1);
    for (int s = 1; s <= 5; ++s) {
        grid->SetSheet(s);
        grid->SetCol(view->FindColumn(COL_NAME));
        grid->SetRow(1);
        EXPECT_EQ(grid->GetFontName(), "DejaVu Serif") << s;
        EXPECT_DOUBLE_EQ(grid->GetFontSize(), 18.0) << s;
    }
    grid->SetSheet(1);
    EXPECT_EQ(grid->GetMaxRows(), 999); // the measuring row is gone again
    EXPECT_GT(grid->GetRowHeight(1), rowHeight);
    // Header texts such as "Memory\nGroup" take two lines, so the header row must be twice as high
    // as a data row.
    EXPECT_DOUBLE_EQ(grid->GetRowHeight(0), 2 * grid->GetRowHeight(1));
    // The tabs take the face at no more than 15 points.
    EXPECT_EQ(grid->GetTabStripFont().GetPointSize(), 15);
}

// The grid answers for its current sheet and column, so asking moves both and leaves them there.
// Code that next sends a message meant for a certain sheet must select that sheet again. The
// column id has to exist in the table, as the result of FindColumn is not checked.
bool ColumnHidden(CFTM300View* view, int sheet, int colId) {
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetSheet(sheet);
    grid->SetCol(view->FindColumn(colId));
    return grid->GetColHidden();
}

TEST_F(Ftm300ViewTest, HiddenColumnStaysHiddenInTheNextWindow) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    HWND hwnd = view->GetSafeHwnd();
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    // Table rows: 7 is the tone mode, 14 the skip.
    grid->SetSheet(5);
    // The message works on the current sheet: wParam 1 hides and 0 shows, and lParam is the row of
    // the column table, not the column id.
    EXPECT_EQ(SendMessage(hwnd, UM_SET_COLUMN_HIDDEN, 0, 14), 1);
    EXPECT_TRUE(ColumnHidden(view, 5, COL_SKIP)); // the VFOs never show it
    grid->SetSheet(2);
    EXPECT_EQ(SendMessage(hwnd, UM_SET_COLUMN_HIDDEN, 1, 7), 1);
    // The skip column is hidden and shown again, so the stored state has to reflect the last
    // request and not merely that the column was once hidden.
    EXPECT_EQ(SendMessage(hwnd, UM_SET_COLUMN_HIDDEN, 1, 14), 1);
    EXPECT_EQ(SendMessage(hwnd, UM_SET_COLUMN_HIDDEN, 0, 14), 1);
    EXPECT_TRUE(ColumnHidden(view, 2, COL_TONE_MODE));
    EXPECT_FALSE(ColumnHidden(view, 2, COL_SKIP));
    grid->SetSheet(2);
    // 255 is no row of the table. It is sent once the changes are made, and the sheet's list is
    // expected in the registry afterwards.
    EXPECT_EQ(SendMessage(hwnd, UM_SET_COLUMN_HIDDEN, 0, 255), 1);
    // value_or turns a missing value into an empty list, so the size check fails cleanly instead
    // of reading a value that is not there.
    ASSERT_EQ(plat::Registry::User()
                  .ReadBinary("Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings", "HiddenColumns-2")
                  .value_or(std::vector<BYTE>())
                  .size(),
              20u);
    EXPECT_FALSE(
        plat::Registry::User()
            .ReadBinary("Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings", "HiddenColumns-1")
            .has_value());

    // The second window never received the messages, so what it hides must come from the registry.
    // Sheet 1 still shows the tone mode because the lists are kept per sheet.
    CFTM300View* again = OpenView();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(ColumnHidden(again, 2, COL_TONE_MODE));
    EXPECT_FALSE(ColumnHidden(again, 2, COL_SKIP));
    EXPECT_FALSE(ColumnHidden(again, 1, COL_TONE_MODE));
}

TEST_F(Ftm300ViewTest, SimpleModeHidesTheDetailColumnsAndShowsOnlyThoseAgain) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    // A column the user hid stays hidden when simple mode ends.
    view->GetSpreadSheetPointer()->SetSheet(1);
    // The message applies to the current sheet, so transmit power is hidden on sheet 1 alone.
    SendMessage(view->GetSafeHwnd(), UM_SET_COLUMN_HIDDEN, 1, 13); // transmit power
    auto toggle = [&] {
        // The command goes through the frame as a menu event. The same command enters and leaves
        // simple mode, so the test must call it in pairs to get back.
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(32803));
        view->GetFrame()->ProcessWindowEvent(event);
    };
    // Transmit power and skip are in neither list: the first is hidden by hand on sheet 1 and the
    // second is checked separately on the VFO sheet.
    const int kept[] = {COL_RX_FREQUENCY, COL_TX_FREQUENCY, COL_OFFSET_DIRECTION, COL_NAME, COL_TONE_MODE,
                        COL_CTCSS,        COL_DCS,          COL_COMMENT};
    const int hidden[] = {COL_OFFSET_FREQUENCY, COL_OPERATING_MODE, COL_AMS,     COL_RX_DGID,     COL_TX_DGID,
                          COL_FIELD_57,         COL_STEP,           COL_FLAG_25, COL_MEMORY_GROUP};
    toggle();
    EXPECT_TRUE(view->IsSimpleMode());
    for (int s = 1; s <= 4; ++s) {
        for (int id : kept)
            EXPECT_FALSE(ColumnHidden(view, s, id)) << s << " " << id;
        for (int id : hidden)
            EXPECT_TRUE(ColumnHidden(view, s, id)) << s << " " << id;
    }
    toggle();
    for (int id : hidden)
        EXPECT_FALSE(ColumnHidden(view, 1, id)) << id;
    // Leaving simple mode must bring back just what it hid itself. Showing all columns would undo
    // the user's choice here and reveal the skip column on the VFO sheet below.
    EXPECT_TRUE(ColumnHidden(view, 1, COL_TX_POWER));
    EXPECT_TRUE(ColumnHidden(view, 5, COL_SKIP));
}

// ---- Column-layout file

std::vector<BYTE> ReadBytes(const wxString& path) {
    // A file that cannot be opened gives an empty vector, so the size checks of the callers fail
    // before anything is indexed.
    std::vector<BYTE> data;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return data;
    data.resize(static_cast<size_t>(file.Length()));
    file.Read(data.data(), data.size());
    return data;
}

TEST_F(Ftm300ViewTest, LayoutFileRoundTripsThroughTheView) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const wxString path = view->GetLayoutFilePath();
    EXPECT_TRUE(path.EndsWith("FTM300.dat"));
    EXPECT_TRUE(path.StartsWith(plat::GetUserDataFolder())) << path;
    ASSERT_TRUE(view->WriteDatFile());
    std::vector<BYTE> data = ReadBytes(path);
    // The parts add up to this size: 5 sheets x 104 slots x 4 bytes = 2080 for the ids, then a
    // 17-byte marker, 5200 bytes up to the names marker at 7297, 17 more to 7314, 520 widths of 8
    // bytes up to 11474, and the last marker.
    ASSERT_EQ(data.size(), 11491u);
    // The markers have 16 letters; comparing 17 bytes includes the terminating zero.
    EXPECT_EQ(std::memcmp(&data[2080], "EndOfColumnArray", 17), 0);
    EXPECT_EQ(std::memcmp(&data[7297], "EndOfColumnNames", 17), 0);
    EXPECT_EQ(std::memcmp(&data[11474], "EndOfColumnWidth", 17), 0);
    // Swap two columns of sheet 2 and give the comment a width.
    const size_t sheet2 = 104 * 4;
    // Exchanging the first two ids changes the order but not the set of columns, so the file stays
    // acceptable.
    std::swap_ranges(&data[sheet2], &data[sheet2 + 4], &data[sheet2 + 4]);
    double width = 33.5;
    uint64_t bits = 0;
    std::memcpy(&bits, &width, 8);
    // The width is stored low byte first, whatever the byte order of the machine. Widths are
    // indexed by column id and not by table position: with the comment's id 53 on sheet 2 the
    // offset is 7314 + (104 + 53) x 8 = 8570.
    for (int b = 0; b < 8; ++b)
        data[7314 + (104 + COL_COMMENT) * 8 + b] = static_cast<BYTE>(bits >> (8 * b));
    ASSERT_TRUE(plat::WriteWholeFile(path, data.data(), data.size()));

    view->ReadDatFile();
    // A file that ReadDatFile rejects is gone afterwards, so its presence shows that this one was
    // accepted.
    EXPECT_TRUE(wxFileExists(path));
    int sheet = 0, colId = 0, lastRow = 0, type = 0, size = 0, style = 0, w = 0;
    bool visible = false;
    view->GetColumnInformation(2, 0, &sheet, &colId, &lastRow, &type, &size, &style, &w, &visible);
    EXPECT_EQ(colId, COL_TX_FREQUENCY);
    view->GetColumnInformation(1, 0, &sheet, &colId, &lastRow, &type, &size, &style, &w, &visible);
    EXPECT_EQ(colId, COL_RX_FREQUENCY);
    // GetColumnWidths counts sheets from 0, so 1 is sheet 2 here, while GetColumnInformation above
    // counts from 1.
    EXPECT_DOUBLE_EQ(view->GetColumnWidths(1, COL_COMMENT), 33.5);
}

TEST_F(Ftm300ViewTest, DamagedLayoutFilesAreSurvived) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const wxString path = view->GetLayoutFilePath();
    ASSERT_TRUE(view->WriteDatFile());
    const std::vector<BYTE> good = ReadBytes(path);
    ASSERT_EQ(good.size(), 11491u);

    // Sheet and column both count from 0 here, matching the layout in the file.
    auto putId = [](std::vector<BYTE>& d, int sheet, int col, int32_t id) {
        plat::PutLE32(&d[(sheet * 104 + col) * 4], static_cast<uint32_t>(id));
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
        // Whether the file is still on disk after it has been read; a rejected one is removed.
        bool kept;
    };
    // The size must match to the byte, all three markers must be intact, and each sheet's ids must
    // be those of the table. Ids 5 and 8 are small enough to look plausible but are not in it. The
    // intact file comes last and shows that the view still accepts a good layout after all the
    // rejections.
    const Case cases[] = {
        {"one byte short", [](std::vector<BYTE>& d) { d.pop_back(); }, false},
        {"one byte long", [](std::vector<BYTE>& d) { d.push_back(0); }, false},
        {"array marker", [](std::vector<BYTE>& d) { d[2080] = 'X'; }, false},
        {"names marker", [](std::vector<BYTE>& d) { d[7300] = 'X'; }, false},
        {"width marker", [](std::vector<BYTE>& d) { d[11490] = 'X'; }, false},
        {"a column missing", [&](std::vector<BYTE>& d) { putId(d, 0, 3, 0); }, false},
        {"id far past the table", [&](std::vector<BYTE>& d) { putId(d, 1, 2, 0x7FFFFFFF); }, false},
        {"negative id", [&](std::vector<BYTE>& d) { putId(d, 4, 0, -5); }, false},
        {"one id the table lacks", [&](std::vector<BYTE>& d) { putId(d, 0, 1, 5); }, false},
        {"two ids the table lacks", [&](std::vector<BYTE>& d) { putId(d, 0, 1, 5), putId(d, 0, 2, 8); },
         false},
        {"nothing wrong", [](std::vector<BYTE>&) {}, true},
    };
    for (const Case& c : cases) {
        // Each case damages a new copy of the good data, and writing it also puts back the file
        // that the previous case caused to be removed.
        std::vector<BYTE> data = good;
        c.damage(data);
        ASSERT_TRUE(plat::WriteWholeFile(path, data.data(), data.size()));
        view->ReadDatFile();
        EXPECT_EQ(wxFileExists(path), c.kept) << c.what;
        // Whatever the file held, every column id the view answers is one of its table.
        for (int s = 1; s <= 5; ++s)
            for (int i = 0; i < 104; ++i) {
                int sheet = 0, colId = 0, lastRow = 0, type = 0, size = 0, style = 0, w = 0;
                bool visible = false;
                view->GetColumnInformation(s, i, &sheet, &colId, &lastRow, &type, &size, &style, &w,
                                           &visible);
                // Id 0 marks an unused slot. The loop covers all 104 slots and not just the 19
                // used ones, so a stray id further along would be found too.
                EXPECT_TRUE(colId == 0 || view->IsColumnForRadio(colId)) << c.what;
            }
    }
}

TEST_F(Ftm300ViewTest, ClosingWritesTheLayoutOnlyWhenItChanged) {
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const wxString path = view->GetLayoutFilePath();
    // Nothing was changed in this window, so closing it must not create the file.
    ASSERT_TRUE(manager->CloseDocuments(true));
    EXPECT_FALSE(wxFileExists(path));

    // Closing ended the earlier window, so the view has to be fetched again, and the grid pointer
    // with it.
    view = OpenView();
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetSheet(2);
    const LONG col = view->FindColumn(COL_NAME);
    grid->SetColWidth(col, 21.0);
    // Setting the width from code is not enough for this test: the event is sent by hand to tell
    // the view what a user's dragging would.
    plat::SpreadEvent resized(plat::EVT_SPREAD_COL_WIDTH_CHANGE, grid->GetId());
    grid->ProcessWindowEvent(resized);
    ASSERT_TRUE(manager->CloseDocuments(true));
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_EQ(ReadBytes(path).size(), 11491u);

    view = OpenView();
    ASSERT_NE(view, nullptr);
    // Index 1 is sheet 2 again. The stored width is checked first, then the width the new grid
    // really uses.
    EXPECT_DOUBLE_EQ(view->GetColumnWidths(1, COL_NAME), 21.0);
    grid = view->GetSpreadSheetPointer();
    grid->SetSheet(2);
    EXPECT_DOUBLE_EQ(grid->GetColWidth(view->FindColumn(COL_NAME)), 21.0);
}

// The layout file's failure is told through the language pack's text with the path filled in by our own
// code; its other fields stay text.
TEST_F(Ftm300ViewTest, ALayoutThatCannotBeWrittenIsToldThroughTheLanguagePacksText) {
    // The text has more fields than the one path the program supplies, so the test can tell which
    // of them are filled in.
    suitetest::HostileRespackPack pack("4219\tLayout nicht gespeichert: %s %s %n %d\n");
    ASSERT_TRUE(pack.Loaded());
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    const wxString path = view->GetLayoutFilePath();
    // A directory under the file's own name makes the write fail; the full flag also creates
    // parent folders that are missing.
    ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)); // no file can take its place
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetSheet(2);
    // Without a changed width, closing would not try to write the layout and no message would
    // appear.
    grid->SetColWidth(view->FindColumn(COL_NAME), 21.0);
    plat::SpreadEvent resized(plat::EVT_SPREAD_COL_WIDTH_CHANGE, grid->GetId());
    grid->ProcessWindowEvent(resized);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The failed write must not keep the document open: closing still succeeds, after exactly one
    // message.
    ASSERT_TRUE(manager->CloseDocuments(true));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Layout nicht gespeichert: " + path + " %s %n %d");
}

} // namespace
