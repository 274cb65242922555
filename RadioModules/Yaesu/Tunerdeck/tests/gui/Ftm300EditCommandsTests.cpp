// The FTM-300 grid's channel edit commands: copy and cut onto the desktop clipboard and the grids' own
// clipboard, delete and insert channels, move them up and down, and paste rows and column values back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filefn.h>

#include "Platform/Clipboard.h"
#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "RadioModules/Yaesu/Tunerdeck/ViewDialogs.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/ClipBoard.h"
#include "Sheetbase/RowClipboard.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using ftm300test::Ftm300ViewTest;
using ftm300test::PutChannel;

// Copies out the raw bytes held under a custom clipboard format. The result is empty when the
// clipboard cannot be opened, does not offer the format or fails to deliver it, so an empty result
// also serves to show that a format is absent.
std::vector<uint8_t> ClipboardBytes(const char* format) {
    wxClipboardLocker lock;
    wxCustomDataObject data{wxDataFormat(format)};
    // The lock is tested first because the clipboard calls after it need an open clipboard; the
    // locker closes it again on every return.
    if (!lock || !wxTheClipboard->IsSupported(data.GetFormat()) || !wxTheClipboard->GetData(data))
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data.GetData());
    return std::vector<uint8_t>(bytes, bytes + data.GetSize());
}

// Gives an empty string when the clipboard cannot be opened or offers no Unicode text.
wxString ClipboardText() {
    wxClipboardLocker lock;
    wxTextDataObject text;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text))
        return wxString();
    return text.GetText();
}

// What another program does to the clipboard reaches the program with the display's notice of it.
void AwaitClipboardNotice(unsigned before) {
    // The count must be taken before the change: one taken afterwards may already include the
    // notice, and the wait would then run until it gives up.
    EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return plat::ClipboardChanges() != before; }));
}

// Replaces the clipboard's content with text and returns once the notice has come in. A failed
// assertion inside leaves only this helper, not the test that called it.
void PutClipboardText(const wxString& text) {
    const unsigned before = plat::ClipboardChanges();
    {
        // The inner block closes the clipboard before the event loop runs to wait for the notice.
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
    }
    AwaitClipboardNotice(before);
}

// The shared grid clipboard, looked at without keeping a reference.
struct GridClipboard {
    // Each CreateInstance here is matched by one CanDelete in the destructor, and the instance is
    // deleted only when that answers true. Pointers obtained through clip should not be used
    // beyond this object's life.
    GridClipboard() : clip(CClipBoard::CreateInstance()) {}
    ~GridClipboard() {
        if (CClipBoard::CanDelete())
            delete clip;
    }
    CClipBoard* clip;
};

// Rows of the Memories sheet whose receive frequencies are wanted, as MHz (0 for an empty row).
std::vector<LONG> RxColumn(CFTM300View* view, std::initializer_list<int> rows) {
    // One value per row asked for, in the order given, so that the result can be compared directly
    // with a literal list.
    std::vector<LONG> got;
    for (int row : rows)
        got.push_back(view->GetLong(COL_RX_FREQUENCY, row));
    return got;
}

// The message that names the pasted channels left out; list holds their lines.
wxString LeftOutMessage(int count, const wxString& list) {
    // The list is appended as it stands, so each of its lines must bring its own leading line
    // break, as in "\n146.52000". The count is independent of the list: twelve channels may be
    // reported with only ten named.
    return wxString::Format("%d of the pasted channels could not be placed: the radio cannot hold their "
                            "frequency there. Their rows were left as they were.",
                            count) +
           list;
}

// A row as the grid shows it (every cell's text) and as the document keeps it (its record's bytes).
struct RowState {
    std::vector<wxString> cells;
    std::vector<BYTE> record;
    // Two states are equal only if both the cell texts and the record bytes are, so a change in a
    // field that no cell shows is noticed as well.
    bool operator==(const RowState&) const = default;
};

// Fixture for the edit commands. OpenMemories must come first in a test, as the other helpers and
// the tests use the grid and doc pointers it sets.
class EditCommandsTest : public Ftm300ViewTest {
protected:
    // Reads cells by moving the grid's current column and row, so the sheet passed in must already
    // be the grid's current one; the number itself is used only for the document's record.
    RowState StateOf(int sheet, int row) {
        RowState state;
        for (LONG col = 1; col < grid->GetMaxCols(); ++col) {
            grid->SetCol(col);
            grid->SetRow(row);
            state.cells.push_back(grid->GetText());
        }
        // Grid rows count from 1 and the document's channels from 0, so row 20 is record 19.
        // Without a record the byte list stays empty.
        if (const StdMemory* record = doc->GetMemoryChannel(row - 1, sheet))
            state.record.assign(record->Bytes(), record->Bytes() + sizeof(StdMemory));
        return state;
    }
    // Opens a view on sheet 1, the Memories sheet, and fills in grid and doc. When no view opens
    // it returns null and leaves both unset, which is why each test asserts on the result before
    // going on.
    CFTM300View* OpenMemories() {
        CFTM300View* view = OpenView();
        if (!view)
            return nullptr;
        grid = view->GetSpreadSheetPointer();
        // The two sheet setters are called as a pair here and wherever a test changes sheets, so
        // that the displayed sheet and the one being worked on are the same.
        grid->SetActiveSheet(1);
        grid->SetSheet(1);
        doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
        return view;
    }
    // Asks the view for a command's state the way a menu or toolbar would, with an update event.
    bool Enabled(CFTM300View* view, UINT command) {
        wxUpdateUIEvent event(plat::CommandToId(command));
        // The event starts out enabled, so a false result means that a handler disabled the
        // command, and a command nobody handles reads as enabled.
        event.Enable(true);
        view->ProcessEvent(event);
        return event.GetEnabled();
    }

    // A menu command, as the main frame passes it on to the active window's view.
    void Menu(UINT command) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        frame->ProcessWindowEvent(event);
    }

    // Lives as long as the fixture, which gtest builds anew for each test, so it spans everything
    // a test does with the clipboard.
    suitetest::ClipboardLock clipboardLock;
    plat::CSpreadSheet* grid = nullptr;
    CFTM300Doc* doc = nullptr;
};

TEST_F(EditCommandsTest, CopyOfWholeRowsFillsBothClipboards) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 3, 146520000, "CALL");
    PutChannel(view, 4, 147330000, "RPT");
    PutChannel(view, 5, 446000000, "PMR");
    // A column of -1 at both ends selects whole rows, here the three rows 3 to 5.
    grid->SetSelection(-1, 3, -1, 5);
    view->OnEditCopy();

    const auto count = ClipboardBytes(sheetbase::kRowCountFormat);
    // The row count travels as a four-byte little-endian number under a format of its own, beside
    // the records.
    ASSERT_EQ(count.size(), 4u);
    EXPECT_EQ(plat::GetLE32(count.data()), 3u);
    const auto rows = ClipboardBytes(sheetbase::kStdMemoryUFormat);
    // Three records of 295 bytes make 885. The check has to stop the test on any other size, since
    // the copy below writes that many bytes into room for three records.
    ASSERT_EQ(rows.size(), 885u);
    std::vector<StdMemory> records(3);
    std::memcpy(records.data(), rows.data(), rows.size());
    // The unary plus turns the record's field into a plain value, which the macro can take by
    // reference.
    EXPECT_EQ(+records[0].rxFrequency, 146520000u);
    EXPECT_EQ(+records[2].rxFrequency, 446000000u);
    EXPECT_EQ(records[1].GetName(), "RPT");

    // The text: the column titles on one line each (no line feeds inside), then the rows.
    const wxArrayString lines = wxSplit(ClipboardText(), '\n', '\0');
    // One title line and three rows make four. More are allowed because a line break at the end of
    // the text yields a further, empty piece.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines[0].StartsWith("Column 1\tColumn 2\t")) << lines[0];
    EXPECT_TRUE(lines[0].Contains("Memory Group")) << lines[0];
    // Frequencies are kept in Hz and shown in MHz with five decimals: 146520000 becomes 146.52000.
    EXPECT_TRUE(lines[1].StartsWith("146.52000\t")) << lines[1];
    EXPECT_TRUE(lines[3].StartsWith("446.00000\t")) << lines[3];

    GridClipboard shared;
    int n = 0;
    // The rows belong to the shared clipboard, so they are read while shared is still in scope.
    // Index 1 is the second copied row, grid row 4.
    const StdMemory* kept = shared.clip->GetRowClipData(&n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(+kept[1].rxFrequency, 147330000u);
    EXPECT_EQ(shared.clip->GetModuleDataIsFrom(), doc->GetModuleType());
}

TEST_F(EditCommandsTest, CopyOfOneCellGoesOnlyToTheGridClipboard) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 3, 146520000, "CALL");
    // The marker text replaces whatever the clipboard held, row formats included, so finding the
    // text intact and no row count shows that the copy left the desktop clipboard alone.
    PutClipboardText("untouched");
    const LONG nameCol = view->FindColumn(COL_NAME);
    grid->SetSelection(nameCol, 3, nameCol, 3);
    view->OnEditCopy();
    EXPECT_EQ(ClipboardText(), "untouched");
    EXPECT_TRUE(ClipboardBytes(sheetbase::kRowCountFormat).empty());
    GridClipboard shared;
    EXPECT_EQ(shared.clip->GetSourceColumnID(), COL_NAME);
    int n = 0;
    // Each value in a column clip ends with a carriage return and line feed, and n counts the
    // values.
    EXPECT_EQ(wxString(shared.clip->GetColumnClipData(COL_NAME, &n)), "CALL\r\n");
    EXPECT_EQ(n, 1);
}

TEST_F(EditCommandsTest, CutOfWholeRowsEmptiesThemACutOfCellsOnlyCopies) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 2, 146520000);
    PutChannel(view, 3, 147330000);
    // Filling rows is an edit too, so the flag is cleared to let the later check speak for the cut
    // alone.
    doc->Modify(false);
    grid->SetSelection(-1, 2, -1, 3);
    view->OnEditCut();
    EXPECT_EQ(RxColumn(view, {2, 3}), (std::vector<LONG>{0, 0}));
    EXPECT_EQ(plat::GetLE32(ClipboardBytes(sheetbase::kRowCountFormat).data()), 2u);
    EXPECT_TRUE(doc->IsModified());

    PutChannel(view, 2, 146520000);
    PutChannel(view, 3, 147330000);
    doc->Modify(false);
    // Columns 2 to 3 over rows 2 to 3 are neither whole rows nor a single column, so the command
    // has to ask before it widens the copy to complete rows.
    grid->SetSelection(2, 2, 3, 3);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    view->OnEditCut();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Only complete rows or data in a single column can be copied.\nDo you "
                                     "want to copy the complete row(s)?");
    // After Yes the complete rows are on the clipboard, but the channels stay in the sheet and the
    // document remains unmodified.
    EXPECT_EQ(RxColumn(view, {2, 3}), (std::vector<LONG>{146520000, 147330000}));
    EXPECT_EQ(plat::GetLE32(ClipboardBytes(sheetbase::kRowCountFormat).data()), 2u);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditCommandsTest, DeleteMovesTheRowsBelowUpAndEmptiesTheLast) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    for (int row : {9, 10, 11, 12, 13, 14, 999})
        PutChannel(view, row, 144000000 + row * 10000);
    // Three rows go, so everything below moves up by three: 13 to 10, 14 to 11 and 999 to 996,
    // while 997 to 999 end up empty.
    grid->SetSelection(-1, 10, -1, 12);
    view->OnEditDeleteChannel();
    // Each channel's frequency carries its original row: 144130000 came from row 13 and 153990000,
    // which is 144000000 plus 999 times 10000, from row 999.
    EXPECT_EQ(RxColumn(view, {9, 10, 11, 12, 996, 997, 998, 999}),
              (std::vector<LONG>{144090000, 144130000, 144140000, 0, 153990000, 0, 0, 0}));
    EXPECT_TRUE(doc->IsModified());

    // A selection that ends on the last channel only clears it.
    grid->SetSelection(-1, 996, -1, 999);
    view->OnEditDeleteChannel();
    EXPECT_EQ(RxColumn(view, {995, 996}), (std::vector<LONG>{0, 0}));
    // Row 10 still has what the first deletion put there, so the second one did not shift the rows
    // above its selection.
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 10), 144130000);
}

TEST_F(EditCommandsTest, WhatARowDoesNotShowGoesWithItsChannelWhenRowsMoveUpAndIsSaved) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    // Simplex channels with the offsets the radio keeps for them; their offset cells are blank.
    const struct {
        DWORD rx;
        DWORD offset;
    } simplex[] = {{146520000, 600000}, {223500000, 1600000}, {442100000, 5000000}};
    for (int row = 1; row <= 3; ++row) {
        StdMemory record = ftm300test::Channel(simplex[row - 1].rx);
        // Equal transmit and receive frequencies make the channel simplex. The offset goes
        // straight into the record, as the row has no visible cell text to carry it.
        record.txFrequency = simplex[row - 1].rx;
        record.offsetFrequency = simplex[row - 1].offset;
        view->SetChannelData(&record, row);
    }
    grid->SetSelection(-1, 1, -1, 1);
    wxCommandEvent deleteChannel(wxEVT_MENU, plat::CommandToId(32782));
    frame->ProcessWindowEvent(deleteChannel);
    // The second and third channels are now in rows 1 and 2. The move must have worked before the
    // saved file can say anything about the offsets.
    ASSERT_EQ(RxColumn(view, {1, 2, 3}), (std::vector<LONG>{223500000, 442100000, 0}));

    const wxString folder = wxString::FromUTF8(suitetest::MakeTempDir("files"));
    {
        // The answerer has to exist before the command is sent, because the file dialog is modal
        // and is answered while the command is still being processed.
        suitetest::DialogAnswerer user([&](wxDialog* d) {
            return suitetest::ChooseFile(d, folder + "/Moved.FTM300") ? wxID_OK : wxID_CANCEL;
        });
        wxCommandEvent saveAs(wxEVT_MENU, plat::CommandToId(ID_FILE_SAVE_AS));
        frame->ProcessWindowEvent(saveAs);
    }
    // The copy has a name no open document uses, so opening it reads the file from disk instead of
    // returning to the document that was just saved.
    ASSERT_TRUE(wxCopyFile(folder + "/Moved.FTM300", folder + "/Again.FTM300"));
    auto* again = dynamic_cast<CFTM300Doc*>(manager->OpenDocumentFile(folder + "/Again.FTM300"));
    ASSERT_NE(again, nullptr);
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        const StdMemory* saved = again->GetMemoryChannel(channel, 1);
        // The first channel was deleted, so saved channel 0 is compared with entry 1 of the table
        // and channel 1 with entry 2.
        EXPECT_EQ(+saved->rxFrequency, simplex[channel + 1].rx);
        EXPECT_EQ(+saved->offsetFrequency, simplex[channel + 1].offset);
    }
    EXPECT_FALSE(again->GetMemoryChannel(2, 1)->inUse);
}

TEST_F(EditCommandsTest, InsertAsksBeforeTheLastChannelIsPushedOut) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 5, 146520000);
    // Row 999 is the sheet's last, so an insertion anywhere above would push this channel out and
    // the command must ask.
    PutChannel(view, 999, 147000000);
    grid->SetSelection(-1, 5, -1, 5);
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        view->OnEditInsertChannel();
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Upper memories will be lost.\nContinue?");
    }
    // After No nothing has shifted: row 6 is still empty and the last channel is in place.
    EXPECT_EQ(RxColumn(view, {5, 6, 999}), (std::vector<LONG>{146520000, 0, 147000000}));

    // With the last row empty nothing is asked; what was in row 5 is now in row 6.
    view->SetCellText(COL_RX_FREQUENCY, 999, wxString());
    // No answer is scripted here, since a question would itself be the failure. The selection on
    // row 5 is still in force from the first attempt.
    plat::ScriptedMessageBoxes none;
    view->OnEditInsertChannel();
    EXPECT_TRUE(none.Calls().empty());
    EXPECT_EQ(RxColumn(view, {5, 6}), (std::vector<LONG>{0, 146520000}));
}

TEST_F(EditCommandsTest, MoveUpAndDownSwapWithTheNeighbourInGridAndDocument) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 1, 145000000, "A");
    PutChannel(view, 2, 146000000, "B");
    PutChannel(view, 3, 147000000, "C");
    doc->Modify(false);

    // A block at the top has nothing above it: it stays, and the document still counts as changed.
    grid->SetSelection(-1, 1, -1, 1);
    view->OnEditMoveUp();
    EXPECT_EQ(RxColumn(view, {1, 2, 3}), (std::vector<LONG>{145000000, 146000000, 147000000}));
    EXPECT_TRUE(doc->IsModified());

    // Moving the block of rows 2 and 3 up puts the channel above it underneath: A, B, C becomes B,
    // C, A.
    grid->SetSelection(-1, 2, -1, 3);
    view->OnEditMoveUp();
    EXPECT_EQ(RxColumn(view, {1, 2, 3}), (std::vector<LONG>{146000000, 147000000, 145000000}));
    // The selection travels with the block to rows 1 and 2, so the move down that follows acts on
    // the same channels without selecting again.
    EXPECT_EQ(grid->GetSelBlockRow(), 1);
    EXPECT_EQ(grid->GetSelBlockRow2(), 2);
    EXPECT_EQ(doc->GetMemoryChannel(0, 1)->GetName(), "B");
    EXPECT_EQ(doc->GetMemoryChannel(2, 1)->GetName(), "A");

    // The reverse of the move before it, which brings back A, B, C in the grid and in the
    // document.
    view->OnEditMoveDown();
    EXPECT_EQ(RxColumn(view, {1, 2, 3}), (std::vector<LONG>{145000000, 146000000, 147000000}));
    EXPECT_EQ(doc->GetMemoryChannel(0, 1)->GetName(), "A");
    EXPECT_EQ(doc->GetMemoryChannel(2, 1)->GetName(), "C");

    // On the Home A sheet the last row has nothing below.
    grid->SetActiveSheet(3);
    grid->SetSheet(3);
    const LONG before = view->GetLong(COL_RX_FREQUENCY, 5);
    doc->Modify(false);
    grid->SetSelection(-1, 5, -1, 5);
    view->OnEditMoveDown();
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 5), before);
    // As with the block at the top, a move that has nowhere to go still marks the document.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(EditCommandsTest, CopiedRowsPasteIntoOtherRowsWithTheirRules) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 2, 146520000, "ODD");
    PutChannel(view, 3, 147000000, "B");
    grid->SetSelection(-1, 2, -1, 3);
    view->OnEditCopy();

    // One selected row is enough to say where a paste of whole rows starts; the two copied rows
    // fill rows 20 and 21, and row 22 is untouched.
    grid->SetSelection(-1, 20, -1, 20);
    doc->Modify(false);
    view->OnEditPaste();
    EXPECT_EQ(RxColumn(view, {20, 21, 22}), (std::vector<LONG>{146520000, 147000000, 0}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->GetCellText(COL_NAME, 20), "ODD");
    // Channel index 20 is grid row 21, the second of the pasted rows.
    EXPECT_EQ(+doc->GetMemoryChannel(20, 1)->rxFrequency, 147000000u);

    // Home A's rows each keep to their band: the 2 m channel fits the VHF ham row only; the air band row
    // keeps its home channel and the user is told of the channel it could not take.
    grid->SetActiveSheet(3);
    grid->SetSheet(3);
    // The same two rows now go to rows 1 and 2 of Home A: 146.52 MHz meets the air band row and is
    // refused, 147 MHz meets the VHF ham row and lands.
    grid->SetSelection(-1, 1, -1, 1);
    ASSERT_EQ(view->GetLong(COL_RX_FREQUENCY, 1), 118000000);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    view->OnEditPaste();
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 1), 118000000); // AIR
    EXPECT_EQ(+doc->GetMemoryChannel(0, 3)->rxFrequency, 118000000u);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 147000000);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, LeftOutMessage(1, "\n146.52000"));
}

// Pasted channels that no row can hold (off every band of the radio, or off the band of a Home row) are left
// out: the rows under them keep their channels in the grid and the document, the rest land, and the user is
// told which were left out. The document is marked only when something landed.
TEST_F(EditCommandsTest, PastedChannelsTheRadioCannotHoldLeaveTheirRowsAsTheyWere) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    std::vector<StdMemory> sixMetres;
    wxString sixMetreList;
    for (int k = 0; k < 12; ++k) {
        sixMetres.push_back(ftm300test::Channel(50000000 + 10000 * k, wxString::Format("SIX%d", k)));
        // Twelve channels from 50.00 to 50.11 MHz are made but only the first ten, up to 50.09000,
        // are listed, because the message names ten at most and then ends with dots.
        if (k < 10)
            sixMetreList << wxString::Format("\n50.%02d000", k);
    }
    // For each case occupied, pasted and lands must have the same length, since they are read with
    // one index per row. The cases on the Memories sheet use separate rows, so none meets the
    // leftovers of another.
    const struct Case {
        const char* name;
        int sheet;
        int row;                     // where the paste starts
        std::vector<DWORD> occupied; // the channels there before (0: an empty row)
        std::vector<StdMemory> pasted;
        std::vector<bool> lands; // per pasted channel; the others' rows must stay as they were
        wxString message;        // empty when none is due
        bool modified;
    } cases[] = {
        {"one off every band between two that fit",
         1,
         10,
         {145000000, 433000000, 440000000},
         {ftm300test::Channel(146520000, "A"), ftm300test::Channel(52525000, "SIX"),
          ftm300test::Channel(147000000, "B")},
         {true, false, true},
         LeftOutMessage(1, "\n52.52500"),
         true},
        {"only channels off every band, over a channel and an empty row",
         1,
         20,
         {145000000, 0},
         {ftm300test::Channel(52525000, "SIX"), ftm300test::Channel(1800000, "TOPBAND")},
         {false, false},
         LeftOutMessage(2, "\n52.52500\n1.80000"),
         false},
        {"twelve left out: ten are named",
         1,
         30,
         {145000000, 146000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 433500000},
         sixMetres,
         std::vector<bool>(12, false),
         LeftOutMessage(12, sixMetreList + "\n..."),
         false},
        {"a 2 m channel over Home A's air band row",
         3,
         1,
         {125000000, 145000000},
         {ftm300test::Channel(146520000, "A"), ftm300test::Channel(147000000, "B")},
         {false, true},
         LeftOutMessage(1, "\n146.52000"),
         true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetActiveSheet(c.sheet);
        grid->SetSheet(c.sheet);
        std::vector<RowState> before;
        for (size_t k = 0; k < c.occupied.size(); ++k) {
            const int row = c.row + static_cast<int>(k);
            if (c.occupied[k] != 0)
                PutChannel(view, row, c.occupied[k], wxString::Format("OLD%d", row));
            // Confirms the starting point, including that a row given as 0 really is empty, before
            // its state is recorded for the comparison after the paste.
            ASSERT_EQ(view->GetLong(COL_RX_FREQUENCY, row), static_cast<LONG>(c.occupied[k]));
            before.push_back(StateOf(c.sheet, row));
        }
        // The records are put on the clipboard directly, without going through the grid, as some
        // of them are channels its rows would not hold.
        ASSERT_TRUE(sheetbase::CopyRowsToClipboard(c.pasted, {}));
        // Cleared only after the rows were filled, so the flag afterwards reflects the paste.
        doc->Modify(false);
        grid->SetSelection(-1, c.row, -1, c.row);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Menu(0xE125);

        for (size_t k = 0; k < c.pasted.size(); ++k) {
            SCOPED_TRACE(k);
            const int row = c.row + static_cast<int>(k);
            if (c.lands[k]) {
                EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, row), static_cast<LONG>(c.pasted[k].rxFrequency));
                EXPECT_EQ(view->GetCellText(COL_NAME, row), c.pasted[k].GetName());
                EXPECT_EQ(+doc->GetMemoryChannel(row - 1, c.sheet)->rxFrequency, +c.pasted[k].rxFrequency);
            } else {
                // Compares every cell read and the whole record, not just the frequency, so a
                // partly written row counts as changed.
                EXPECT_TRUE(StateOf(c.sheet, row) == before[k]) << "row " << row << " changed";
            }
        }
        // Each case reports: a missing message does not end the table.
        EXPECT_EQ(boxes.Calls().size(), c.message.empty() ? 0u : 1u);
        // The count is tested again because the expectation above does not stop the loop, and
        // indexing an empty list of calls would.
        if (!c.message.empty() && boxes.Calls().size() == 1) {
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
        }
        EXPECT_EQ(doc->IsModified(), c.modified);
        // Drawing must be switched on when the command ends, whether or not any channel landed.
        EXPECT_TRUE(grid->GetReDraw());
    }
}

TEST_F(EditCommandsTest, ChannelsThatWouldFallOffTheLastRowArePastedOnlyWhenTheUserSaysSo) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    PutChannel(view, 1, 145000000, "FIRST");
    PutChannel(view, 3, 433000000, "OLD");
    PutChannel(view, 500, 146520000, "MIDDLE");
    PutChannel(view, 999, 147000000, "LAST");
    Menu(32806); // select all: every row up to the last channel
    Menu(0xE122);
    // Empty rows are copied too, so the clip has 999 rows. Pasted from row 2 it would reach row
    // 1000, one past the end.
    ASSERT_EQ(plat::GetLE32(ClipboardBytes(sheetbase::kRowCountFormat).data()), 999u);

    // From channel 2 on, channel 999 has no row left: the user is asked, and No pastes nothing.
    const wxString question =
        "1 of the copied channels do not fit into this sheet and will not be pasted.\nContinue?";
    const std::initializer_list<int> rows = {1, 2, 3, 4, 501, 999};
    // No comes first because it changes nothing: the Yes round then starts from the same sheet and
    // the same clipboard.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        doc->Modify(false);
        grid->SetSelection(-1, 2, -1, 2);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        Menu(0xE125);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, question);
        EXPECT_EQ(doc->IsModified(), answer == IDYES);
        EXPECT_TRUE(grid->GetReDraw());
        if (answer == IDNO) {
            EXPECT_EQ(RxColumn(view, rows), (std::vector<LONG>{145000000, 0, 433000000, 0, 0, 147000000}));
            EXPECT_EQ(+doc->GetMemoryChannel(998, 1)->rxFrequency, 147000000u);
            EXPECT_EQ(+doc->GetMemoryChannel(2, 1)->rxFrequency, 433000000u);
        }
    }
    // Yes: everything one row down but the last channel, which had no row.
    EXPECT_EQ(RxColumn(view, rows), (std::vector<LONG>{145000000, 145000000, 0, 433000000, 146520000, 0}));
    EXPECT_EQ(view->GetCellText(COL_NAME, 501), "MIDDLE");
    EXPECT_EQ(+doc->GetMemoryChannel(3, 1)->rxFrequency, 433000000u);

    // Nothing is asked when only empty rows would fall off.
    grid->SetSelection(-1, 1, -1, 600);
    Menu(0xE122);
    grid->SetSelection(-1, 401, -1, 401);
    plat::ScriptedMessageBoxes none;
    Menu(0xE125);
    EXPECT_TRUE(none.Calls().empty());
    EXPECT_EQ(view->GetCellText(COL_NAME, 901), "MIDDLE");
    EXPECT_EQ(view->GetCellText(COL_NAME, 404), "OLD");
}

TEST_F(EditCommandsTest, ColumnValuesPasteIntoOneColumn) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    const LONG nameCol = view->FindColumn(COL_NAME);
    PutChannel(view, 2, 146520000, "HOME");
    // Row 7 is left without a channel so that the fill below has an empty row to pass over.
    for (int row = 3; row <= 12; ++row)
        if (row != 7)
            PutChannel(view, row, 146000000 + row * 25000);
    grid->SetSelection(nameCol, 2, nameCol, 2);
    view->OnEditCopy();

    // One value fills every selected row that holds a channel.
    grid->SetSelection(nameCol, 3, nameCol, 12);
    view->OnEditPaste();
    // A name is not written into row 7, since that would put text in a row without a channel.
    for (int row = 3; row <= 12; ++row)
        EXPECT_EQ(view->GetCellText(COL_NAME, row), row == 7 ? "" : "HOME") << row;

    // More values than selected rows: nothing is pasted.
    grid->SetSelection(nameCol, 3, nameCol, 7);
    view->OnEditCopy();
    view->SetCellText(COL_NAME, 20, "");
    grid->SetSelection(nameCol, 20, nameCol, 22);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    view->OnEditPaste();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The Paste area must be at least as large as the Cut/Copy area.");
    EXPECT_EQ(view->GetCellText(COL_NAME, 20), "");
}

TEST_F(EditCommandsTest, PasteIsOfferedForTextAndForAColumnClipThatFits) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    constexpr UINT kPaste = 0xE125;
    PutChannel(view, 2, 146520000, "HOME");
    grid->SetSelection(-1, 2, -1, 2);
    PutClipboardText("146.52\tHOME");
    EXPECT_TRUE(Enabled(view, kPaste));
    // The text has to go first, since text alone makes the paste command available and would hide
    // the answer for the column clip.
    const unsigned before = plat::ClipboardChanges();
    {
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
    }
    AwaitClipboardNotice(before);
    const LONG nameCol = view->FindColumn(COL_NAME);
    grid->SetSelection(nameCol, 2, nameCol, 2);
    view->OnEditCopy();
    // A clip taken from the name column is offered in that column but not in the frequency column,
    // so the state depends on where the active cell is.
    grid->SetActiveCell(nameCol, 4);
    EXPECT_TRUE(Enabled(view, kPaste));
    grid->SetActiveCell(view->FindColumn(COL_RX_FREQUENCY), 4);
    EXPECT_FALSE(Enabled(view, kPaste));
    // Home A takes pastes but no cut.
    grid->SetActiveSheet(3);
    grid->SetSheet(3);
    grid->SetActiveCell(nameCol, 1);
    EXPECT_TRUE(Enabled(view, kPaste));
    EXPECT_FALSE(Enabled(view, 0xE123));
}

TEST_F(EditCommandsTest, PlainTextOnTheClipboardGoesToTheImportWizard) {
    CFTM300View* view = OpenMemories();
    ASSERT_NE(view, nullptr);
    int runs = 0;
    bool fromClipboard = false;
    int firstChannel = 0;
    tunerdeck::ViewDialogs fake;
    // Stands in for the import wizard and records how it was called. A null file name is how the
    // view says that the data comes from the clipboard.
    fake.importData = [&](ImportDataStruct& data, wchar_t**, int*, const wchar_t* file, ImportRowCallback) {
        ++runs;
        fromClipboard = file == nullptr;
        firstChannel = data.firstChannelNumber;
        return false;
    };
    const tunerdeck::ViewDialogs previous = tunerdeck::SetViewDialogs(fake);
    PutClipboardText("146.52\tHOME\r\n");
    grid->SetSelection(-1, 7, -1, 7);
    view->OnEditPaste();
    tunerdeck::SetViewDialogs(previous);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fromClipboard);
    // The import starts at the selected row, channel 7.
    EXPECT_EQ(firstChannel, 7);
}

} // namespace
