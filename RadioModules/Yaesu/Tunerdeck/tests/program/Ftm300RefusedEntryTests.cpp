// An entry the FTM-300 grid refuses, typed into a channel's cell as the user types it, never reaches the
// radio file or the radio: Save (Ctrl+S), closing the window, Send Data and the SD-card write bring the user
// back to the refused cell with its message, also after Go to Channel moved the user on, and write nothing,
// and no channel is emptied; once the entry is given back with Escape, the channel is saved and sent as it
// was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "Platform/MessageBox.h"
#include "Platform/Pace.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/program/Ftm300LinkFixture.h"
#include "Services/BandPlan.h"
#include "Sheetbase/ChildFrame.h"

using namespace tunerdeck;
using namespace ftm300test;

namespace {

constexpr DWORD kRepeater = 146940000;
constexpr LONG kRow = 2; // the repeater's row
constexpr UINT kReadSdCard = 32884;
constexpr UINT kWriteSdCard = 32885;
constexpr UINT kGotoChannel = 32788;
constexpr int kGotoChannelNumber = 1013; // the go-to dialog's channel box

// An entry typed into a cell of the repeater's row that the check refuses.
struct Refusal {
    const char* what;
    int colId;
    const char* typed;
    const char* message; // how the check's message begins
    bool reopens;        // the check puts the cell back into edit mode
};

const Refusal kRefusals[] = {
    {"a receive frequency below the radio", COL_RX_FREQUENCY, "100", "Enter a valid Receive Frequency", true},
    {"a transmit frequency below the radio", COL_TX_FREQUENCY, "100", "Enter a valid Transmit Frequency",
     false},
    {"an offset off the 50 kHz steps", COL_OFFSET_FREQUENCY, "12k", "Enter a valid Offset Frequency", true},
};

// A minus channel of the memories sheet.
StdMemory MinusChannel(DWORD tx, const wxString& name) {
    StdMemory record = Channel(kRepeater, name);
    record.offsetDirection = 1;
    record.offsetFrequency = kRepeater - tx;
    record.txFrequency = tx;
    return record;
}

Bytes ReadWhole(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SameRecord(const StdMemory* a, const StdMemory& b) {
    return a && std::memcmp(a, &b, sizeof b) == 0;
}

// The FTM-300 window with the band plan the program uses, its grid on screen.
class RefusedEntry : public Ftm300LinkTest {
protected:
    void SetUp() override {
        Ftm300LinkTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        grid = view->GetSpreadSheetPointer();
        grid->SetActiveSheet(1);
        grid->SetSheet(1);
        suitetest::WaitFor([this] {
            wxGrid* g = grid->GetSheetGrid(1);
            return grid->IsShownOnScreen() && g && g->GetGridWindow()->GetClientSize().y > 100;
        });
        ASSERT_GT(grid->GetSheetGrid(1)->GetGridWindow()->GetClientSize().y, 100)
            << "the sheet is not laid out";
    }

    wxFrame* Window() const { return dynamic_cast<wxFrame*>(view->GetFrame()); }
    wxString Cell(int colId, LONG row) { return MemoryCell(colId, static_cast<int>(row)); }
    // Where the keys go: the open editor, else the sheet.
    wxWindow* KeyTarget() const {
        wxGrid* g = grid->GetSheetGrid(grid->GetActiveSheet());
        if (!g->IsCellEditControlShown())
            return g->GetGridWindow();
        wxGridCellEditor* editor = g->GetCellEditor(g->GetGridCursorRow(), g->GetGridCursorCol());
        wxWindow* control = editor->GetControl();
        editor->DecRef();
        return control;
    }

    // Types the entry as the user does and answers the check's message; the message, or empty with a test
    // failure when the check refused nothing.
    wxString Refuse(const Refusal& r) {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_TRUE(suitetest::TypeInCell(grid, view->FindColumn(r.colId), kRow, r.typed));
        if (boxes.Calls().size() != 1u) {
            ADD_FAILURE() << "the entry was not refused once but " << boxes.Calls().size() << " times";
            return wxString();
        }
        EXPECT_TRUE(boxes.Calls()[0].text.StartsWith(r.message)) << boxes.Calls()[0].text;
        EXPECT_EQ(boxes.Calls()[0].caption, "Data Error");
        // The check keeps the user in the cell, where it opens the editor again.
        if (r.reopens) {
            EXPECT_TRUE(suitetest::WaitFor([this] { return grid->GetEditMode(); }));
        }
        return boxes.Calls()[0].text;
    }
    // The user is in the refused cell, which still shows what was typed.
    void ExpectBackInTheCell(const Refusal& r, const wxString& shown) {
        EXPECT_EQ(ActiveCell(grid), std::make_pair(int(view->FindColumn(r.colId)), int(kRow)));
        EXPECT_EQ(Cell(r.colId, kRow), shown);
    }
    // Escape gives the cell back what it held.
    void GiveBack() {
        plat::ScriptedMessageBoxes none;
        EXPECT_TRUE(suitetest::PressKey(grid->GetSheetGrid(1)->GetGridWindow(), WXK_ESCAPE));
        EXPECT_TRUE(none.Calls().empty()) << none.Calls()[0].text;
    }
    void PressCtrlS() { EXPECT_TRUE(suitetest::PressKey(KeyTarget(), 's', wxMOD_CONTROL)); }
    // The repeater in its row, saved through Save As as the window's file, whose path file gets.
    void PutRepeaterAndSave(wxString& file) {
        StdMemory keep = MinusChannel(kRepeater - 600000, "KEEPME");
        view->SetChannelData(&keep, kRow);
        file = wxString::FromUTF8(suitetest::MakeTempDir("files")) + "/Club.FTM300";
        suitetest::DialogAnswerer user(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, file) ? wxID_OK : wxID_CANCEL; });
        ASSERT_TRUE(suitetest::ChooseMenuBarItem(Window(), plat::CommandToId(ID_FILE_SAVE_AS)));
        ASSERT_FALSE(doc->IsModified());
    }

    svc::ScopedServiceOverride realBandPlan{svc::BandPlanService, svc::CreateBandPlanService};
    plat::CSpreadSheet* grid = nullptr;
};

} // namespace

TEST_F(RefusedEntry, SavingOrClosingBringsTheUserBackToTheRefusedCellAndWritesNothing) {
    wxString file;
    ASSERT_NO_FATAL_FAILURE(PutRepeaterAndSave(file));
    const Bytes saved = ReadWhole(file);
    ASSERT_FALSE(saved.empty());
    const StdMemory stored2 = *doc->GetMemoryChannel(kRow - 1, 1);
    ASSERT_EQ(stored2.GetName(), "KEEPME");
    ASSERT_EQ(+stored2.offsetFrequency, 600000u);
    const wxString kept = Cell(COL_NAME, kRow);

    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        const wxString before = Cell(r.colId, kRow);
        const wxString message = Refuse(r);
        ASSERT_FALSE(message.empty());
        const wxString shown = Cell(r.colId, kRow);
        ASSERT_NE(shown, before);

        // Ctrl+S: the check's message again, and the file as it was.
        {
            plat::ScriptedMessageBoxes boxes;
            boxes.Answer(IDOK);
            PressCtrlS();
            EXPECT_EQ(boxes.Calls().size(), 1u) << "the save went ahead";
            if (!boxes.Calls().empty()) {
                EXPECT_EQ(boxes.Calls()[0].text, message);
            }
        }
        EXPECT_TRUE(ReadWhole(file) == saved) << "the file was written";
        EXPECT_TRUE(SameRecord(doc->GetMemoryChannel(kRow - 1, 1), stored2)) << "channel 2 changed";
        EXPECT_TRUE(doc->IsModified());
        ExpectBackInTheCell(r, shown);

        // Closing the window: it stays. A cell still open for editing keeps it open as it is; else it asks to
        // save first, and Yes brings the check's message again.
        {
            plat::ScriptedMessageBoxes boxes;
            boxes.Answer(IDYES).Answer(IDOK);
            EXPECT_TRUE(suitetest::ChooseMenuBarItem(Window(), plat::CommandToId(ID_FILE_CLOSE)));
            ASSERT_EQ(manager->GetDocumentsVector().size(), 1u) << "the window closed";
            if (!boxes.Calls().empty()) {
                ASSERT_EQ(boxes.Calls().size(), 2u);
                EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
                EXPECT_EQ(boxes.Calls()[1].text, message);
            }
        }
        EXPECT_TRUE(ReadWhole(file) == saved) << "the file was written";
        EXPECT_TRUE(SameRecord(doc->GetMemoryChannel(kRow - 1, 1), stored2)) << "channel 2 changed";
        ExpectBackInTheCell(r, shown);

        GiveBack();
        EXPECT_EQ(Cell(r.colId, kRow), before);
    }

    // Given back, the entries are gone; the repeater is saved as it was, and reads so from the file.
    ASSERT_EQ(Cell(COL_RX_FREQUENCY, kRow), "146.94000");
    ASSERT_EQ(Cell(COL_NAME, kRow), kept);
    ASSERT_TRUE(suitetest::ClickCell(grid, view->FindColumn(COL_NAME), 5));
    {
        plat::ScriptedMessageBoxes none;
        PressCtrlS();
        EXPECT_TRUE(none.Calls().empty()) << none.Calls()[0].text;
    }
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(SameRecord(doc->GetMemoryChannel(kRow - 1, 1), stored2)) << "channel 2 changed";
    const wxString again = wxFileName(file).GetPath() + "/Again.FTM300";
    ASSERT_TRUE(wxCopyFile(file, again));
    auto* reopened = dynamic_cast<CFTM300Doc*>(manager->OpenDocumentFile(again));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, doc);
    EXPECT_TRUE(SameRecord(reopened->GetMemoryChannel(kRow - 1, 1), stored2)) << "channel 2 reads otherwise";
}

TEST_F(RefusedEntry, TheUserTheProgramMovedOnIsTakenBackToTheRefusedCellBeforeASave) {
    wxString file;
    PutChannel(view, 8, 146520000);
    ASSERT_NO_FATAL_FAILURE(PutRepeaterAndSave(file));
    const Bytes saved = ReadWhole(file);
    const StdMemory stored = *doc->GetMemoryChannel(kRow - 1, 1);
    const Refusal& r = kRefusals[1]; // the transmit frequency: the check leaves the editor closed
    const wxString message = Refuse(r);
    ASSERT_FALSE(message.empty());
    const wxString shown = Cell(r.colId, kRow);

    // Go to Channel 8, where the user names a channel and moves on.
    {
        suitetest::DialogAnswerer user([](wxDialog* d) {
            suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, kGotoChannelNumber)), "8");
            suitetest::ClickButton(d, wxID_OK);
            return d->GetReturnCode();
        });
        ASSERT_TRUE(suitetest::ChooseMenuBarItem(Window(), plat::CommandToId(kGotoChannel)));
    }
    ASSERT_EQ(ActiveCell(grid).second, 8);
    {
        plat::ScriptedMessageBoxes none;
        ASSERT_TRUE(suitetest::TypeInCell(grid, view->FindColumn(COL_NAME), 8, "HOME"));
        EXPECT_TRUE(none.Calls().empty()) << none.Calls()[0].text;
    }

    // Ctrl+S: back in the refused cell with its message; nothing is written.
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        PressCtrlS();
        EXPECT_EQ(boxes.Calls().size(), 1u) << "the save went ahead";
        if (!boxes.Calls().empty()) {
            EXPECT_EQ(boxes.Calls()[0].text, message);
        }
    }
    ExpectBackInTheCell(r, shown);
    EXPECT_TRUE(ReadWhole(file) == saved) << "the file was written";
    EXPECT_TRUE(SameRecord(doc->GetMemoryChannel(kRow - 1, 1), stored)) << "channel 2 changed";
    GiveBack();
    EXPECT_EQ(Cell(COL_NAME, 8), "HOME");
}

TEST_F(RefusedEntry, SendDataAndTheSdCardWriteBringTheUserBackToTheRefusedCellAndWriteNothing) {
    // The link's waits, shortened: the send goes block for block as at the radio's pace.
    plat::TestPace fast(100);
    // The radio's backup, taken from its SD card, holds the repeater as channel 2; reading it stores the
    // radio's configuration, as a read over the cable does.
    Bytes image = RadioImage();
    {
        test::FakeDocumentServices services;
        Ftm300ChannelCodec codec(services);
        StdMemory keep = MinusChannel(kRepeater - 600000, "KEEPME");
        keep.column57Value = 12;
        codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16], &image[image::kMemoryNames + 16],
                                   &image[image::kMemoryNameWords + 2], &keep, 0);
        image[image::kCheckByte] = ImageCheckByte(image.data());
    }
    const wxString backup = wxString::FromUTF8(suitetest::MakeTempDir("card")) + "/CLNFTM300D.dat";
    std::ofstream(backup.fn_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    {
        plat::ScriptedMessageBoxes none;
        suitetest::DialogAnswerer user(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, backup) ? wxID_OK : wxID_CANCEL; });
        ASSERT_TRUE(suitetest::ChooseMenuBarItem(Window(), plat::CommandToId(kReadSdCard)));
        ASSERT_TRUE(doc->IsModified()) << "the backup was not read";
        EXPECT_TRUE(none.Calls().empty()) << none.Calls()[0].text;
    }
    ASSERT_EQ(Cell(COL_NAME, kRow), "KEEPME");
    ASSERT_EQ(Cell(COL_OFFSET_DIRECTION, kRow), "Minus");
    const StdMemory stored2 = *doc->GetMemoryChannel(kRow - 1, 1);

    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        const wxString before = Cell(r.colId, kRow);
        const wxString message = Refuse(r);
        ASSERT_FALSE(message.empty());
        const wxString shown = Cell(r.colId, kRow);

        // Send Data, and the write of the SD card's backup: the check's message again; no transfer starts
        // and no file is asked for.
        for (const UINT command : {UINT(ID_RADIO_SENDDATATO), kWriteSdCard}) {
            SCOPED_TRACE(command);
            std::vector<wxString> dialogs;
            {
                plat::ScriptedMessageBoxes boxes;
                boxes.Answer(IDOK);
                suitetest::DialogAnswerer user([&](wxDialog* d) {
                    dialogs.push_back(d->GetTitle());
                    return wxID_CANCEL;
                });
                EXPECT_TRUE(suitetest::ChooseMenuBarItem(Window(), plat::CommandToId(command)));
                EXPECT_EQ(boxes.Calls().size(), 1u) << "the command went ahead";
                if (!boxes.Calls().empty()) {
                    EXPECT_EQ(boxes.Calls()[0].text, message);
                }
            }
            EXPECT_TRUE(dialogs.empty()) << "it went on to " << dialogs[0].utf8_string();
            EXPECT_TRUE(SameRecord(doc->GetMemoryChannel(kRow - 1, 1), stored2)) << "channel 2 changed";
            ExpectBackInTheCell(r, shown);
        }

        GiveBack();
        EXPECT_EQ(Cell(r.colId, kRow), before);
    }

    // Given back, the repeater goes to the radio as the radio gave it.
    ASSERT_TRUE(suitetest::ClickCell(grid, view->FindColumn(COL_NAME), 5));
    radio.ReceiveClone();
    {
        plat::ScriptedMessageBoxes none;
        RunTransfer(ID_RADIO_SENDDATATO, [](wxDialog*) {});
        EXPECT_TRUE(none.Calls().empty()) << none.Calls()[0].text;
    }
    ASSERT_TRUE(radio.Wait());
    const suitetest::RadioResult result = radio.Result();
    ASSERT_TRUE(result.finished) << result.error;
    test::FakeDocumentServices services;
    Ftm300TransferImage transfer(services);
    transfer.SetSystemData(result.received.data(), kStreamSize);
    const BYTE* sent = transfer.Data();
    for (const int at : {image::kMemoryRecords + 16, image::kMemoryNames + 16, image::kMemoryNameWords + 2}) {
        const int size = at == image::kMemoryNameWords + 2 ? 2 : 16;
        EXPECT_TRUE(std::equal(sent + at, sent + at + size, image.begin() + at))
            << wxString::Format("channel 2 goes otherwise at %05X", at);
    }
}
