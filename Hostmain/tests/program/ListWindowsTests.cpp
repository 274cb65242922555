// The list windows as a user meets them: the host starts as installed with the FTM-300 module and a new
// document, every list is reached from the Lists menu with the document open and without one, and a list
// window's rows go to the clipboard, the print preview and the printer through the main window's commands,
// the list window's own menus and the grid's context menu, and into a new radio file, which names the rows
// it could not take. The RFinder search keeps the account an earlier version left.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include "Dialogkit/Preview.h"
#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Listmill/BaseView.h"
#include "Listmill/FrequencyLists.h"
#include "Listmill/RFinder.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WayfarerView.h"
#include "Listmill/WebDirectory.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "Sheetbase/RowClipboard.h"
#include "Sheetbase/StdMemory.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/HttpServer.h"
#include "testing/MemorySecretStore.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using suitetest::DialogAnswerer;

constexpr UINT kCopy = 57634;
constexpr UINT kSelectAll = 32806;
constexpr UINT kPrint = 57607;
constexpr UINT kPrintPreview = 57609;
constexpr UINT kPrintSetup = 57606;
constexpr UINT kClose = 57602;
constexpr UINT kPaste = 57637;

// The receive frequencies of the Wayfarer list's three repeaters, in the list's order.
const std::vector<uint32_t> kListFrequencies = {146940000, 147000000, 442100000};

// The receive frequencies of the channel rows on the clipboard, in order; empty when it holds none.
std::vector<uint32_t> ClipboardRows() {
    wxClipboardLocker locker;
    wxCustomDataObject count{wxDataFormat(sheetbase::kRowCountFormat)};
    wxCustomDataObject rows{wxDataFormat(sheetbase::kStdMemoryUFormat)};
    if (!wxTheClipboard->GetData(count) || count.GetSize() != 4 || !wxTheClipboard->GetData(rows))
        return {};
    const uint32_t n = plat::GetLE32(static_cast<const uint8_t*>(count.GetData()));
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n && (i + 1) * sizeof(StdMemory) <= rows.GetSize(); ++i) {
        StdMemory record;
        std::memcpy(&record, static_cast<const uint8_t*>(rows.GetData()) + i * sizeof(StdMemory),
                    sizeof(StdMemory));
        out.push_back(+record.rxFrequency); // by value: the packed field is misaligned
    }
    return out;
}

void EmptyClipboard() {
    wxClipboardLocker locker;
    wxTheClipboard->Clear();
}

// Adds repeaters (band, output frequency, input frequency, call sign) to the installed Wayfarer list, after
// the three it holds.
void AddToWayfarerList(const std::vector<std::vector<std::string>>& rows) {
    CCaretaker caretaker;
    const std::string file =
        caretaker.GetAllUserCaretakerPath().utf8_string() + "/Wayfarer Version 19/~result.mdb";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Result (Band, State, Location, Output_Frequency, Input_Frequency, "
                           "Call_Sign) VALUES (?, 'TX', 'Town', ?, ?, ?)",
                           -1, &insert, nullptr),
        SQLITE_OK);
    for (const auto& row : rows) {
        sqlite3_reset(insert);
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(insert, i + 1, row[i].c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

class ListWindows : public programtest::HostTest {
protected:
    void SetUp() override {
        programtest::InstallWayfarer();
        HostTest::SetUp();
    }

    // Whether the item is enabled on the menu bar shown, once brought up to date as the menu does when it
    // opens; false when the bar does not hold it.
    bool Enabled(UINT command) const {
        wxFrame* owner = MenuOwner();
        wxMenu* menu = nullptr;
        wxMenuItem* item = owner->GetMenuBar()->FindItem(plat::CommandToId(command), &menu);
        if (!item)
            return false;
        menu->UpdateUI(owner->GetEventHandler());
        return item->IsEnabled();
    }
    // Sends a command to the main window as its keys send it.
    void Command(UINT command) {
        wxCommandEvent event(wxEVT_MENU, plat::CommandToId(command));
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
    }
    CWayfarerFrame* ActiveList() const { return dynamic_cast<CWayfarerFrame*>(Frame()->GetActiveChild()); }
    // Opens the Wayfarer list from the Lists menu; null when no list window came up.
    CWayfarerFrame* OpenWayfarerList() {
        plat::ScriptedMessageBoxes boxes;
        if (!ChooseMenu(ID_OPEN_WAYFARER_LIST))
            return nullptr;
        // In front and laid out: the list fills its window.
        suitetest::WaitFor(
            [&] {
                CWayfarerFrame* list = ActiveList();
                return list && list->GetView()->GetRect() == wxRect(list->GetClientSize());
            },
            5000);
        EXPECT_TRUE(boxes.Calls().empty());
        return ActiveList();
    }
    // Clicks the list's "Create File For" button and waits until the new radio document is in front; its
    // grid, null when none came.
    plat::CSpreadSheet* CreateFileFromList(CWayfarerFrame* list) {
        const size_t before = app->GetDocManager()->GetDocumentsVector().size();
        if (!suitetest::Click(list->GetView()->GetCreateButton()))
            return nullptr;
        suitetest::WaitFor(
            [&] {
                return app->GetDocManager()->GetDocumentsVector().size() == before + 1 &&
                       ActiveDocument() == app->GetDocManager()->GetDocumentsVector().back();
            },
            5000);
        if (ActiveDocument() != app->GetDocManager()->GetDocumentsVector().back())
            return nullptr;
        return ShownGrid();
    }
    // The receive frequencies of the channels the grid shows, in order, up to the first empty channel.
    static std::vector<wxString> ChannelFrequencies(plat::CSpreadSheet* grid) {
        const int col = programtest::ColumnTitled(grid, "Receive Frequency");
        EXPECT_NE(col, 0);
        std::vector<wxString> out;
        for (int row = 1; col != 0 && row <= grid->GetMaxRows(); ++row) {
            const wxString text = programtest::CellText(grid, col, row);
            if (text.empty())
                break;
            out.push_back(text);
        }
        return out;
    }
    int ListWindowCount() const {
        int n = 0;
        for (wxWindow* w : Frame()->GetClientWindow()->GetChildren())
            n += dynamic_cast<CWayfarerFrame*>(w) && !w->IsBeingDeleted();
        return n;
    }
};

// The items of the Lists menu of a bar, as (command, label) with 0 for a separator; empty when the bar has
// no such menu.
std::vector<std::pair<UINT, wxString>> ListsMenu(wxMenuBar* bar) {
    std::vector<std::pair<UINT, wxString>> items;
    const int at = bar ? bar->FindMenu("&Lists") : wxNOT_FOUND;
    if (at == wxNOT_FOUND)
        return items;
    for (wxMenuItem* item : bar->GetMenu(at)->GetMenuItems())
        items.emplace_back(item->IsSeparator() ? 0 : plat::IdToCommand(item->GetId()),
                           item->GetItemLabelText());
    return items;
}

TEST_F(ListWindows, EveryListIsOnTheListsMenuWithADocumentAndWithout) {
    const std::vector<std::pair<UINT, wxString>> expected = {
        {ID_OPEN_WAYFARER_LIST, "Open Wayfarer List"}, {0, ""},
        {ID_RFINDER_SEARCH, GetResString(32852)},      {ID_RADIOREFERENCE_SEARCH, GetResString(32869)},
        {ID_REPEATERBOOK_SEARCH, GetResString(32868)}, {0, ""},
        {ID_FREQUENCY_LISTS, "Frequency Lists"}};
    // The search windows open behind their search dialogs, which a user may cancel; the frequency lists are a
    // dialog of their own.
    struct Search {
        UINT command;
        wxString dialogTitle;
    };
    const Search searches[] = {{ID_RFINDER_SEARCH, GetResString(32852)},
                               {ID_RADIOREFERENCE_SEARCH, GetResString(32869)},
                               {ID_REPEATERBOOK_SEARCH, GetResString(32868)},
                               {ID_FREQUENCY_LISTS, ""}};
    for (const bool withDocument : {true, false}) {
        SCOPED_TRACE(withDocument ? "FTM-300 document open" : "no document");
        if (!withDocument) {
            ASSERT_TRUE(ChooseMenu(kClose));
            suitetest::WaitFor([&] { return Frame()->GetActiveChild() == nullptr; }, 5000);
            ASSERT_EQ(Frame()->GetActiveChild(), nullptr);
        }
        EXPECT_EQ(ListsMenu(MenuOwner()->GetMenuBar()), expected);

        for (const Search& s : searches) {
            SCOPED_TRACE(s.command);
            std::vector<wxString> shown;
            DialogAnswerer answer([&](wxDialog* d) {
                shown.push_back(d->GetTitle());
                if (s.command == ID_FREQUENCY_LISTS) {
                    EXPECT_NE(dynamic_cast<CFrequencyLists*>(d), nullptr);
                }
                return wxID_CANCEL;
            });
            ASSERT_TRUE(ChooseMenu(s.command));
            ASSERT_EQ(shown.size(), 1u);
            if (!s.dialogTitle.empty()) {
                EXPECT_EQ(shown[0], s.dialogTitle);
            }
            EXPECT_EQ(ListWindowCount(), 0);
        }

        CWayfarerFrame* list = OpenWayfarerList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetTitle(), "Wayfarer List");
        EXPECT_EQ(list->GetView()->GetGrid()->GetMaxRows(), 3);
        // Open, it is not offered again; the list window's own menu closes it and offers it once more.
        EXPECT_EQ(ListsMenu(MenuOwner()->GetMenuBar()), expected);
        EXPECT_FALSE(Enabled(ID_OPEN_WAYFARER_LIST));
        EXPECT_TRUE(Enabled(ID_RFINDER_SEARCH));
        ASSERT_TRUE(ChooseMenu(kClose));
        suitetest::WaitFor([&] { return ListWindowCount() == 0; }, 5000);
        EXPECT_EQ(ListWindowCount(), 0);
        EXPECT_TRUE(Frame()->CanOpenWayfarerList());
    }
}

TEST_F(ListWindows, TheControlsUnderTheListLieInItsWindowInTwoRows) {
    CWayfarerFrame* list = OpenWayfarerList();
    ASSERT_NE(list, nullptr);
    CBaseView* view = list->GetView();
    // Each row as the window shows it: its top and its bottom edge.
    const auto row = [&](std::initializer_list<int> ids) {
        int top = INT_MAX, bottom = 0;
        for (const int id : ids) {
            wxWindow* control = view->FindWindow(id);
            EXPECT_TRUE(suitetest::Reachable(control, "control under the list")) << id;
            if (!control)
                continue;
            top = std::min(top, control->GetRect().GetTop());
            bottom = std::max(bottom, control->GetRect().GetBottom());
        }
        return std::make_pair(top, bottom);
    };
    const auto upper = row({IDC_MODULES_LABEL, IDC_MODULE_LIST, IDC_NAME_LABEL, IDC_NAME_SOURCE,
                            IDC_COMMENT_LABEL, IDC_COMMENT_SOURCE, IDC_SELECT_ALL});
    const auto lower = row({IDC_CREATE_FILE, IDC_BANDS_LABEL, IDC_BAND_FILTER, IDC_UNSELECT_ALL});
    EXPECT_LT(view->GetGrid()->GetRect().GetBottom(), upper.first);
    EXPECT_LT(upper.second, lower.first);
    EXPECT_LT(lower.second, view->GetClientSize().y) << "the lower row runs off the window";
}

TEST_F(ListWindows, RowsGoToTheClipboardByTheMainWindowsKeysAndTheListsMenu) {
    suitetest::ClipboardLock lock;
    CWayfarerFrame* list = OpenWayfarerList();
    ASSERT_NE(list, nullptr);
    plat::CSpreadSheet* grid = list->GetView()->GetGrid();

    // Ctrl+C and Ctrl+A are the main window's keys: their commands reach the list, not the radio document.
    EmptyClipboard();
    Command(kCopy);
    EXPECT_EQ(ClipboardRows(), kListFrequencies);
    grid->ClearSelection();
    Command(kSelectAll);
    EXPECT_EQ(grid->GetSelectionCount(), 3);

    // The list window's Edit menu: Select All, then one row less, then Copy.
    grid->ClearSelection();
    ASSERT_TRUE(ChooseMenu(kSelectAll));
    EXPECT_EQ(grid->GetSelectionCount(), 3);
    grid->SetRow(2);
    grid->SetSelModeSelected(false);
    EmptyClipboard();
    ASSERT_TRUE(ChooseMenu(kCopy));
    EXPECT_EQ(ClipboardRows(), (std::vector<uint32_t>{146940000, 442100000}));

    // Ctrl+V is the radio window's: with the list in front it changes no document behind the list; in the
    // radio window the rows arrive as channels.
    wxDocument* radio = app->GetDocManager()->GetDocumentsVector().front();
    ASSERT_FALSE(radio->IsModified());
    Command(kPaste);
    EXPECT_FALSE(radio->IsModified());
    auto* radioWindow = dynamic_cast<wxMDIChildFrame*>(radio->GetFirstView()->GetFrame());
    ASSERT_NE(radioWindow, nullptr);
    radioWindow->Activate();
    suitetest::WaitFor([&] { return Frame()->GetActiveChild() == radioWindow; }, 5000);
    ASSERT_EQ(Frame()->GetActiveChild(), radioWindow);
    Command(kPaste);
    EXPECT_TRUE(radio->IsModified());
}

TEST_F(ListWindows, TheGridsContextMenuIsTheEditMenu) {
    suitetest::ClipboardLock lock;
    CWayfarerFrame* list = OpenWayfarerList();
    ASSERT_NE(list, nullptr);
    plat::CSpreadSheet* grid = list->GetView()->GetGrid();

    // The menu is the Edit menu of the bar the user sees: Select All and Copy.
    grid->ClearSelection();
    ASSERT_TRUE(suitetest::ChooseCellMenuItem(grid, 2, 3, plat::CommandToId(kSelectAll)));
    EXPECT_EQ(grid->GetSelectionCount(), 3);

    grid->ClearSelection();
    grid->SetRow(3);
    grid->SetSelModeSelected(true);
    EmptyClipboard();
    ASSERT_TRUE(suitetest::ChooseCellMenuItem(grid, 2, 3, plat::CommandToId(kCopy)));
    EXPECT_EQ(ClipboardRows(), (std::vector<uint32_t>{442100000}));
}

TEST_F(ListWindows, TheListPreviewsAndPrintsThroughTheMainWindow) {
    CWayfarerFrame* list = OpenWayfarerList();
    ASSERT_NE(list, nullptr);
    plat::CSpreadSheet* grid = list->GetView()->GetGrid();

    // The preview shows the list's pages; closed from its toolbar.
    int previews = 0, pages = 0;
    {
        DialogAnswerer answer([&](wxDialog* d) {
            auto* preview = dynamic_cast<CPreview*>(d);
            EXPECT_NE(preview, nullptr) << d->GetTitle().utf8_string();
            if (!preview)
                return wxID_CANCEL;
            ++previews;
            pages = preview->GetPreviewControl()->GetPageCount();
            suitetest::ClickCell(dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1005)), 16,
                                 1); // Close
            return wxID_CANCEL;
        });
        Command(kPrintPreview);
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(pages, grid->GetPrintPageCount());
        EXPECT_GE(pages, 1);
        // The list window's File menu shows it too.
        ASSERT_TRUE(ChooseMenu(kPrintPreview));
        EXPECT_EQ(previews, 2);
    }

    // Print: the desktop's print dialog for the list, then its pages go to the printer chosen there.
    const std::string folder = suitetest::MakeTempDir("print");
    {
        suitetest::PrintDialogAnswerer print({folder + "/command.pdf", 0, 0, {}});
        Command(kPrint);
        EXPECT_EQ(print.calls, 1);
    }
    {
        suitetest::PrintDialogAnswerer print({folder + "/menu.pdf", 0, 0, {}});
        ASSERT_TRUE(ChooseMenu(kPrint));
        EXPECT_EQ(print.calls, 1);
    }
    for (const char* file : {"/command.pdf", "/menu.pdf"})
        EXPECT_EQ(suitetest::ReadPdf(folder + file).pages, grid->GetPrintPageCount()) << file;

    // Print Setup is offered with the list in front, as with a radio document.
    EXPECT_TRUE(Enabled(kPrintSetup));
}

TEST_F(ListWindows, ANewRadioFileNamesTheRowsItCouldNotTake) {
    // Nine repeaters: a D-STAR one and one on 7.1 MHz among them, which the FTM-300 cannot take.
    AddToWayfarerList({{"D-Star Digital", "145.000", "-", "W4DV"},
                       {"2 Meter", "146.760", "-", "K5ABC"},
                       {"40 Meter", "7.100", "", "N6HF"},
                       {"2 Meter", "147.120", "+", "W7XYZ"},
                       {"70 cm", "444.000", "+", "K8UHF"},
                       {"70 cm", "449.500", "-", "N9UHF"}});
    CWayfarerFrame* list = OpenWayfarerList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetView()->GetGrid()->GetMaxRows(), 9);
    Command(kSelectAll);
    ASSERT_EQ(list->GetView()->GetGrid()->GetSelectionCount(), 9);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    plat::CSpreadSheet* grid = CreateFileFromList(list);
    ASSERT_NE(grid, nullptr);
    // The seven that could go arrive as channels 1 to 7, in the list's order.
    EXPECT_EQ(ChannelFrequencies(grid),
              (std::vector<wxString>{"146.94000", "147.00000", "442.10000", "146.76000", "147.12000",
                                     "444.00000", "449.50000"}));
    // Then one message names the two left out, and why.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Wayfarer List");
    EXPECT_EQ(boxes.Calls()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Some rows were not written into the radio file (2).\n\n"
              "The radio cannot hold their frequency (1):\n"
              "6: 7.10000 N6HF\n\n"
              "They are digital voice (D-STAR) channels, which the radio cannot take (1):\n"
              "4: 145.00000 W4DV");
}

TEST_F(ListWindows, RowsPastTheRadiosLastChannelAreNamed) {
    // A RepeaterBook search around a place answers 1,005 repeaters; the FTM-300 holds 999 channels.
    suitetest::LoopbackHttpServer server;
    plat::ScopedSecretStore secrets{std::make_unique<suitetest::MemorySecretStore>()};
    plat::Secrets().Store(listmill::kGeocodeKeyService, "General", "GENERALKEY");
    plat::Secrets().Store(listmill::kGeocodeKeyService, "RepeaterBook", "RBKEY");
    auto& registry = plat::Registry::User();
    for (const char* service : {listmill::kGeocodeServerValue, listmill::kRepeaterBookServerValue})
        registry.WriteString(listmill::kServicesKey, service, wxString::FromUTF8(server.Url()));
    server.Serve("/maps/api/geocode/xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>OK</status><result>"
                 "<formatted_address>Denver, CO, USA</formatted_address><geometry><location><lat>39.7</lat>"
                 "<lng>-104.9</lng></location></geometry></result></GeocodeResponse>\n");
    std::string answer = "State ID|Receive Frequency|Transmit Frequency|Offset|Callsign|Tone Mode|CTCSS|Rx "
                         "CTCSS|DCS|Rx DCS|City|State|EchoLink|IRLP|D-Star|AllStar|P25|DMR|Fusion|Mixed|Lat|"
                         "Long\r\n";
    constexpr int kRows = 1005;
    for (int i = 0; i < kRows; ++i) {
        const uint32_t rx = 430000000u + 12500u * static_cast<uint32_t>(i);
        answer +=
            wxString::Format("08|%u.%05u|%u.%05u|+|W%dX|Tone|100.0|0.0|0|0|Denver|Colorado|0|0|0|0|0|0|0|"
                             "0|39.7|-104.9\r\n",
                             rx / 1000000u, rx % 1000000u / 10u, (rx + 5000000u) / 1000000u,
                             (rx + 5000000u) % 1000000u / 10u, i + 1)
                .utf8_string();
    }
    server.Serve("/repeaters/downloads/Vnt/app_direct2.php", answer);

    CWayfarerFrame* list = nullptr;
    {
        DialogAnswerer search([](wxDialog* d) {
            suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1015)), "Denver CO");
            suitetest::ClickButton(d, wxID_OK);
            return d->GetReturnCode() != 0 ? d->GetReturnCode() : wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(ID_REPEATERBOOK_SEARCH));
        ASSERT_EQ(search.calls, 1);
        // In front and laid out: the list fills its window.
        suitetest::WaitFor(
            [&] {
                CWayfarerFrame* shown = ActiveList();
                return shown && shown->GetView()->GetRect() == wxRect(shown->GetClientSize());
            },
            5000);
        list = ActiveList();
    }
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetView()->GetGrid()->GetMaxRows(), kRows);

    // Nothing selected: every row is offered; the radio's last channel takes row 999.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    plat::CSpreadSheet* grid = CreateFileFromList(list);
    ASSERT_NE(grid, nullptr);
    const std::vector<wxString> channels = ChannelFrequencies(grid);
    ASSERT_EQ(channels.size(), 999u);
    EXPECT_EQ(channels.front(), "430.00000");
    EXPECT_EQ(channels.back(), "442.47500");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, GetResString(32868));
    EXPECT_EQ(boxes.Calls()[0].text, "Some rows were not written into the radio file (6).\n\n"
                                     "No channel was left for them after channel 999 (6):\n"
                                     "1000: 442.48750 W1000X\n"
                                     "1001: 442.50000 W1001X\n"
                                     "1002: 442.51250 W1002X\n"
                                     "1003: 442.52500 W1003X\n"
                                     "1004: 442.53750 W1004X\n"
                                     "1005: 442.55000 W1005X");
}

TEST_F(ListWindows, CancellingTheFirstRFinderSearchKeepsTheEarlierVersionsAccount) {
    plat::ScopedSecretStore secrets{std::make_unique<suitetest::MemorySecretStore>()};
    auto& registry = plat::Registry::User();
    registry.WriteString(listmill::kRFinderOldKey, "UserId", "old@example.org");
    registry.WriteString(listmill::kRFinderOldKey, "Password", "oldpw");
    registry.WriteString(listmill::kRFinderOldKey, "Radius", "30");
    registry.WriteString(listmill::kRFinderOldKey, "Location", "Limon, CO");

    // Both times the dialog shows the account; the first time it is cancelled.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<wxString> shown;
        DialogAnswerer search([&](wxDialog* d) {
            for (const int id : {1005, 1010, 1016, 1015})
                shown.push_back(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, id))->GetValue());
            suitetest::ClickButton(d, wxID_CANCEL);
            return wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(ID_RFINDER_SEARCH));
        ASSERT_EQ(search.calls, 1);
        EXPECT_EQ(shown, (std::vector<wxString>{"old@example.org", "oldpw", "30", "Limon, CO"}));
        EXPECT_EQ(ListWindowCount(), 0);
    }
    // The account lives under the current key, its password in the keyring only; the earlier key is gone.
    EXPECT_EQ(registry.ReadString(listmill::kRFinderKey, "UserId").value_or("<none>"), "old@example.org");
    EXPECT_EQ(registry.ReadString(listmill::kRFinderKey, "Radius").value_or("<none>"), "30");
    EXPECT_EQ(registry.ReadString(listmill::kRFinderKey, "Location").value_or("<none>"), "Limon, CO");
    EXPECT_FALSE(registry.Read(listmill::kRFinderKey, "Password").has_value());
    wxString kept;
    EXPECT_EQ(plat::Secrets().Lookup(listmill::kRFinderPasswordService, "old@example.org", kept),
              plat::SecretStatus::Ok);
    EXPECT_EQ(kept, "oldpw");
    EXPECT_FALSE(registry.KeyExists(listmill::kRFinderOldKey));
    EXPECT_FALSE(registry.KeyExists(listmill::kRFinderOldParentKey));
}

} // namespace
