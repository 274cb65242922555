// Every way a user changes a radio document marks it, so that closing it asks before the change goes; a way
// that changes nothing leaves it unmarked. The host starts as installed with the FTM-300 module; each way
// starts from the same saved file, opened afresh, and is taken as the user takes it: typing, the menus of
// the main window, the list windows' own buttons, the Frequency Lists dialog, the import wizard's pages,
// the settings window's menus and the file dialogs.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "Dialogkit/XHtmlTree.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Listmill/BaseView.h"
#include "Listmill/FrequencyLists.h"
#include "Listmill/WayfarerFrame.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/RowClipboard.h"
#include "Sheetbase/StdMemory.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

namespace fs = std::filesystem;
using programtest::ChooseStripMenu;
using programtest::ColumnTitled;
using suitetest::DialogAnswerer;

constexpr UINT kPaste = 57637;
constexpr UINT kCut = 57635;
constexpr UINT kSelectAll = 32806;
constexpr UINT kImport = 32779;
constexpr UINT kInsertChannel = 32781;
constexpr UINT kDeleteChannel = 32782;
constexpr UINT kSort = 32783;
constexpr UINT kClearChannel = 32784;
constexpr UINT kAddFrequencyRange = 32785;
constexpr UINT kUndoSort = 32787;
constexpr UINT kMoveDown = 32795;
constexpr UINT kRadioMenuSettings = 32776;
constexpr UINT kReadSdCard = 32884;
// The settings window's menus in document mode.
constexpr UINT kApplyAndClose = 32832;
constexpr UINT kDiscardAndClose = 32833;
constexpr UINT kExternalOpen = 32808;
constexpr UINT kExternalSaveAs = 32810;

constexpr const char* kModuleKey = "Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings";

// One way into a document: what it needs first, what the user does, and whether that changes the document.
struct Way {
    const char* name;
    // Before: with the case's file open and unmarked; may change and save it.
    std::function<void()> prepare;
    // The user's action; the document changed is the active one afterwards.
    std::function<void()> act;
    bool changes = true;
};

// Puts channel rows on the clipboard, as another window's Copy does.
void PutRows(const std::vector<uint32_t>& frequencies) {
    std::vector<StdMemory> rows(frequencies.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].inUse = 1;
        rows[i].rxFrequency = rows[i].txFrequency = frequencies[i];
        rows[i].SetName(wxString::Format("ROW%zu", i + 1));
    }
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    wxTheClipboard->SetData(sheetbase::MakeRowDataObject(rows, {}).release());
}

void PutText(const wxString& text) {
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

// Takes the import wizard through its pages as they come.
int RunWizard(wxDialog* d) {
    auto* wizard = dynamic_cast<wxWizard*>(d);
    EXPECT_NE(wizard, nullptr) << d->GetTitle().utf8_string();
    for (int page = 0; page < 10 && wizard && wizard->IsModal(); ++page)
        suitetest::ClickButton(wizard, wxID_FORWARD);
    EXPECT_FALSE(wizard && wizard->IsModal()) << "the wizard did not finish";
    return wxID_CANCEL;
}

// The settings window's first page and its Auto Power Off list.
wxWindow* AutoPowerOff(wxDialog* settings) {
    auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(settings, 1004));
    return tabs ? plat::GetDlgItem(tabs->GetPage(0), 1023) : nullptr;
}

// Picks an entry of the list other than the one it shows.
void ChooseAnother(wxWindow* list) {
    auto* items = dynamic_cast<wxItemContainer*>(list);
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->GetCount(), 1u);
    suitetest::Choose(list, items->GetSelection() == 1 ? 2 : 1);
}

class ChangedDocuments : public programtest::HostTest {
protected:
    void SetUp() override {
        // The settings window edits the document's own settings.
        plat::Registry& registry = plat::Registry::User();
        registry.CreateKey(kModuleKey);
        registry.WriteDword(kModuleKey, "UseSettingFiles", 0);
        programtest::InstallWayfarer();
        folder = wxString::FromUTF8(suitetest::MakeTempDir("changes"));
        HostTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());

        // The user's file: three channels out of order, saved.
        plat::CSpreadSheet* grid = ShownGrid();
        rx = ColumnTitled(grid, "Receive Frequency");
        ASSERT_GT(rx, 0);
        int row = 1;
        for (const char* mhz : {"146.94", "146.52", "147.00"})
            ASSERT_TRUE(suitetest::TypeInCell(grid, rx, row++, mhz));
        saved = folder + "/club.FTM300";
        SaveAs(saved);
        ASSERT_FALSE(ActiveDocument()->IsModified());
    }

    void SaveAs(const wxString& path) {
        DialogAnswerer answer(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL; });
        ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE_AS));
        ASSERT_EQ(answer.calls, 1);
    }
    void Open(const wxString& path) {
        DialogAnswerer answer(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL; });
        ASSERT_TRUE(ChooseMenu(ID_FILE_OPEN));
        ASSERT_EQ(answer.calls, 1);
    }
    // Closes the active document from the File menu; the answer goes to a save question if one comes.
    std::vector<plat::MessageBoxCall> Close(int answer) {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        wxDocument* doc = ActiveDocument();
        EXPECT_TRUE(ChooseMenu(ID_FILE_CLOSE));
        suitetest::RunEventLoopUntil([&] { return !IsOpen(doc); }, 5000);
        EXPECT_FALSE(IsOpen(doc)) << "the document is still open";
        return boxes.Calls();
    }
    // Brings the document's window to the front, as a click on its tab does.
    void Activate(wxDocument* doc) {
        auto* child = dynamic_cast<wxMDIChildFrame*>(doc->GetFirstView()->GetFrame());
        ASSERT_NE(child, nullptr);
        child->Activate();
        suitetest::WaitFor([&] { return Frame()->GetActiveChild() == child; }, 5000);
        ASSERT_EQ(ActiveDocument(), doc);
    }
    bool IsOpen(const wxDocument* doc) const {
        for (const wxDocument* d : app->GetDocManager()->GetDocumentsVector())
            if (d == doc)
                return true;
        return false;
    }
    // Sends a command to the main window as its keys send it.
    void Command(UINT command) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
    }
    // Clicks a cell of the shown grid, as the user puts the cursor there.
    void Click(int col, int row) { ASSERT_TRUE(suitetest::ClickCell(ShownGrid(), col, row)); }
    // Puts the cursor on a channel and chooses a command of the menus.
    void OnChannel(int row, UINT command) {
        Click(rx, row);
        ASSERT_TRUE(ChooseMenu(command));
    }
    // Runs the command with each dialog it shows answered by use.
    void WithDialogs(UINT command, const std::function<int(wxDialog*)>& use, int dialogs) {
        DialogAnswerer answer(use);
        ASSERT_TRUE(ChooseMenu(command));
        EXPECT_EQ(answer.calls, dialogs);
    }
    // The settings window of the active document, worked by use while it is open.
    void Settings(const std::function<void(wxDialog*)>& use, int dialogs = 1) {
        WithDialogs(
            kRadioMenuSettings,
            [&](wxDialog* d) {
                if (auto* files = dynamic_cast<wxFileDialog*>(d))
                    return suitetest::ChooseFile(files, rsf) ? wxID_OK : wxID_CANCEL;
                use(d);
                return wxID_CANCEL;
            },
            dialogs);
    }
    void Sort() {
        WithDialogs(
            kSort,
            [](wxDialog* d) {
                suitetest::Choose(plat::GetDlgItem(d, 5001), "Receive Frequency");
                suitetest::ClickButton(d, 5006); // all rows
                suitetest::ClickButton(d, wxID_OK);
                return wxID_CANCEL;
            },
            1);
    }

    wxString folder;
    wxString saved;
    wxString rsf;
    int rx = 0;
};

TEST_F(ChangedDocuments, EveryWayThatChangesADocumentMarksItAndCloseAsksFirst) {
    suitetest::ClipboardLock clipboard;
    const wxString list = folder + "/simplex.tab";
    std::ofstream(list.fn_str()) << "Channel Number\tReceive Frequency\tName\n30\t145.50000\tSIMPLEX\n";
    rsf = folder + "/short.rsf";
    const wxString card = folder + "/CLNFTM300D.dat";
    const wxString copy = folder + "/club.bak";

    const Way ways[] = {
        {"a channel typed", nullptr,
         [&] { ASSERT_TRUE(suitetest::TypeInCell(ShownGrid(), rx, 5, "145.5")); }},
        {"channel rows pasted",
         [&] {
             PutRows({145500000, 145520000});
         },
         [&] { OnChannel(10, kPaste); }},
        {"rows the radio cannot hold pasted over a channel, which keeps it",
         [&] {
             ASSERT_TRUE(suitetest::TypeInCell(ShownGrid(), rx, 6, "145.7"));
             ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE));
             PutRows({52525000, 52545000});
         },
         [&] {
             plat::ScriptedMessageBoxes leftOut;
             leftOut.Answer(IDOK); // the rows left out are named
             OnChannel(5, kPaste);
             ASSERT_EQ(leftOut.Calls().size(), 1u);
             EXPECT_TRUE(leftOut.Calls()[0].text.StartsWith("2 of the pasted channels could not be placed"));
             ShownGrid()->SetCol(rx);
             ShownGrid()->SetRow(6);
             EXPECT_EQ(ShownGrid()->GetText(), "145.70000");
         },
         false},
        {"text pasted through the import wizard",
         [&] { PutText("Receive Frequency\tName\r\n145.54\tTEXT\r\n"); },
         [&] {
             Click(rx, 12);
             WithDialogs(kPaste, RunWizard, 1);
         }},
        {"a list imported through the import wizard", nullptr,
         [&] {
             WithDialogs(
                 kImport,
                 [&](wxDialog* d) -> int {
                     if (auto* files = dynamic_cast<wxFileDialog*>(d))
                         return suitetest::ChooseFile(files, list) ? wxID_OK : wxID_CANCEL;
                     return RunWizard(d);
                 },
                 2);
         }},
        {"channels from the Frequency Lists", nullptr,
         [&] {
             WithDialogs(
                 ID_FREQUENCY_LISTS,
                 [](wxDialog* d) {
                     auto* lists = dynamic_cast<CFrequencyLists*>(d);
                     EXPECT_NE(lists, nullptr);
                     if (!lists)
                         return wxID_CANCEL;
                     CXHtmlTree* tree = lists->GetTree();
                     wxTreeItemIdValue cookie;
                     const wxTreeItemId weather = tree->GetFirstChild(tree->GetRootItem(), cookie);
                     const wxTreeItemId first = tree->GetFirstChild(weather, cookie);
                     suitetest::ClickTreeCheck(tree, first);
                     suitetest::ClickTreeCheck(tree, tree->GetNextSibling(first));
                     suitetest::Type(lists->GetStartChannel(), "20");
                     suitetest::ClickButton(d, wxID_OK); // Apply
                     EXPECT_EQ(lists->GetStartChannel()->GetValue(), "22") << "the channels were not taken";
                     suitetest::ClickButton(d, wxID_CANCEL); // Close
                     return wxID_CANCEL;
                 },
                 1);
         }},
        {"the Frequency Lists applied with nothing checked", nullptr,
         [&] {
             WithDialogs(
                 ID_FREQUENCY_LISTS,
                 [](wxDialog* d) {
                     suitetest::ClickButton(d, wxID_OK);
                     suitetest::ClickButton(d, wxID_CANCEL);
                     return wxID_CANCEL;
                 },
                 1);
         },
         false},
        {"a new file from the Wayfarer list", nullptr,
         [&] {
             ASSERT_TRUE(ChooseMenu(ID_OPEN_WAYFARER_LIST));
             // In front and laid out: the list fills its window.
             suitetest::WaitFor(
                 [&] {
                     auto* shown = dynamic_cast<CWayfarerFrame*>(Frame()->GetActiveChild());
                     return shown && shown->GetView()->GetRect() == wxRect(shown->GetClientSize());
                 },
                 5000);
             auto* listWindow = dynamic_cast<CWayfarerFrame*>(Frame()->GetActiveChild());
             ASSERT_NE(listWindow, nullptr);
             wxWeakRef<CWayfarerFrame> gone(listWindow);
             ASSERT_TRUE(suitetest::ClickButton(listWindow->GetView(), IDC_CREATE_FILE));
             wxDocument* created = ActiveDocument();
             ASSERT_TRUE(created && created->GetFilename().empty()) << "no new document";
             // The list has done its work; its window goes.
             listWindow->Close(true);
             suitetest::RunEventLoopUntil([&] { return !gone; }, 5000);
             Activate(created);
         }},
        {"sorted", nullptr, [&] { Sort(); }},
        {"the sort undone after a save",
         [&] {
             Sort();
             ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE));
         },
         [&] { ASSERT_TRUE(ChooseMenu(kUndoSort)); }},
        {"a frequency range added", nullptr,
         [&] {
             Click(rx, 20);
             WithDialogs(
                 kAddFrequencyRange,
                 [](wxDialog* d) {
                     suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1004)), "145.6");
                     suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1005)), "2");
                     suitetest::ClickButton(d, wxID_OK);
                     return wxID_CANCEL;
                 },
                 1);
         }},
        {"a channel cleared", nullptr, [&] { OnChannel(2, kClearChannel); }},
        {"a channel deleted", nullptr, [&] { OnChannel(2, kDeleteChannel); }},
        {"a channel inserted", nullptr, [&] { OnChannel(2, kInsertChannel); }},
        {"channels cut", nullptr,
         [&] {
             Click(rx, 2);
             Command(kSelectAll); // Ctrl+A
             ASSERT_TRUE(ChooseMenu(kCut));
         }},
        {"a channel moved down", nullptr, [&] { OnChannel(2, kMoveDown); }},
        {"a menu setting applied", nullptr,
         [&] {
             Settings([](wxDialog* d) {
                 ChooseAnother(AutoPowerOff(d));
                 ChooseStripMenu(d, "&Close", kApplyAndClose);
             });
         }},
        {"a SmartBeaconing value applied", nullptr,
         [&] {
             Settings([](wxDialog* d) {
                 auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 1004));
                 ASSERT_NE(tabs, nullptr);
                 ASSERT_TRUE(suitetest::SelectTab(tabs, 4)); // APRS Beacon
                 auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(tabs->GetPage(4), 1214));
                 ASSERT_NE(edit, nullptr);
                 suitetest::Type(edit, edit->GetValue() == "20" ? "21" : "20");
                 ChooseStripMenu(d, "&Close", kApplyAndClose);
             });
         }},
        {"a setting file opened and applied",
         [&] {
             // A setting file that differs from the document: saved from the window, the window then left
             // without applying.
             Settings(
                 [](wxDialog* d) {
                     ChooseAnother(AutoPowerOff(d));
                     ChooseStripMenu(d, "External Setting &Files", kExternalSaveAs);
                     ChooseStripMenu(d, "&Close", kDiscardAndClose);
                 },
                 2);
             ASSERT_TRUE(wxFileExists(rsf));
         },
         [&] {
             Settings(
                 [](wxDialog* d) {
                     ChooseStripMenu(d, "External Setting &Files", kExternalOpen);
                     ChooseStripMenu(d, "&Close", kApplyAndClose);
                 },
                 2);
         }},
        {"a menu setting changed and the window closed without applying", nullptr,
         [&] {
             plat::ScriptedMessageBoxes apply;
             apply.Answer(IDNO); // "Apply settings before closing?"
             Settings([](wxDialog* d) {
                 ChooseAnother(AutoPowerOff(d));
                 suitetest::PressCloseBox(d);
             });
             EXPECT_EQ(apply.Pending(), 0u) << "the window did not ask";
         },
         false},
        {"the SD card's backup read",
         [&] {
             // The card holds the image the document was made from, as the saved file keeps it.
             std::ifstream in(saved.fn_str(), std::ios::binary);
             const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
             constexpr size_t at = offsetof(tunerdeck::Ftm300DocumentData, readImage);
             ASSERT_EQ(file.size(), sizeof(tunerdeck::Ftm300DocumentData));
             std::ofstream(card.fn_str(), std::ios::binary)
                 .write(file.data() + at, static_cast<std::streamsize>(tunerdeck::kImageSize));
         },
         [&] {
             plat::ScriptedMessageBoxes overwrite;
             overwrite.Answer(IDYES); // "The data from the radio will overwrite this file."
             WithDialogs(
                 kReadSdCard,
                 [&](wxDialog* d) { return suitetest::ChooseFile(d, card) ? wxID_OK : wxID_CANCEL; }, 1);
             EXPECT_EQ(overwrite.Pending(), 0u);
         }},
        {"another copy of the file opened, taken over as a new file",
         [&] {
             fs::copy_file(saved.utf8_string(), copy.utf8_string(), fs::copy_options::overwrite_existing);
         },
         [&] {
             // Found under all files: it is not named as this radio's files are.
             DialogAnswerer answer([&](wxDialog* d) {
                 auto* files = dynamic_cast<wxFileDialog*>(d);
                 if (!files)
                     return wxID_CANCEL;
                 files->SetFilterIndex(1);
                 return suitetest::ChooseFile(files, copy) ? wxID_OK : wxID_CANCEL;
             });
             ASSERT_TRUE(ChooseMenu(ID_FILE_OPEN));
             ASSERT_EQ(answer.calls, 1);
         }},
    };

    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const wxString file = folder + "/" + wxString(way.name).Left(40) + ".FTM300";
        fs::copy_file(saved.utf8_string(), file.utf8_string(), fs::copy_options::overwrite_existing);
        Open(file);
        wxDocument* opened = ActiveDocument();
        ASSERT_TRUE(opened && opened->GetFilename() == file);
        if (way.prepare)
            way.prepare();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(opened->IsModified());

        way.act();
        ASSERT_FALSE(HasFatalFailure());
        wxDocument* changed = ActiveDocument();
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->IsModified(), way.changes);
        // The question names the document without the mark that says it changed.
        wxString title = changed->GetUserReadableName();
        title.EndsWith(" *", &title);
        const std::vector<plat::MessageBoxCall> asked = Close(IDNO);
        if (way.changes) {
            EXPECT_EQ(asked.size(), 1u) << "Close did not ask";
            if (!asked.empty()) {
                EXPECT_EQ(asked[0].text, "Save changes to " + title + "?");
            }
        } else {
            EXPECT_TRUE(asked.empty()) << asked.front().text.utf8_string();
        }
        // The file the way started from, when another document took the change.
        if (IsOpen(opened)) {
            Activate(opened);
            EXPECT_TRUE(Close(IDNO).empty());
        }
    }
}

} // namespace
