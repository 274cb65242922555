// The list windows as a user meets them: the host starts as installed with the FTM-300 module and a new
// document, every list is reached from the Lists menu with the document open and without one, and a list
// window's rows go to the clipboard, the print preview and the printer through the main window's commands,
// the list window's own menus and the grid's context menu.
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
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WayfarerView.h"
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

} // namespace
