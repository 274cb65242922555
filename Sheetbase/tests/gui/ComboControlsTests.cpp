// The multi-column completing combo box and the picture combo box.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "Platform/Resources.h"
#include "Sheetbase/ComboControls.h"

namespace {

// Gives each test a shown frame to put its boxes in. The helpers stand in for the user by sending
// events straight to the box, so no test depends on real keyboard focus.
class AutoComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "combo");
        frame->Show();
    }
    void TearDown() override {
        // A pop-up left open would outlive its box.
        for (wxWindow* child : frame->GetChildren())
            if (auto* box = dynamic_cast<wxComboCtrl*>(child); box && box->IsPopupShown())
                box->Dismiss();
        frame->Destroy();
    }

    // Style 0 makes the box editable, which completion needs. ALPHA and ALPINE share their first
    // three letters, so the fourth decides between them, while BETA is told apart by its first.
    CAutoComboBox* MakeEditable(AutoComboBoxType type = AutoComboBoxMatchList) {
        auto* box = new CAutoComboBox(type);
        box->Create(frame, 1149, wxString(), wxDefaultPosition, wxSize(200, -1), 0, nullptr, 0);
        box->AddRow("ALPHA");
        box->AddRow("ALPINE");
        box->AddRow("BETA");
        return box;
    }
    // What the edit field holds after the user's keystroke made it text.
    static void Typed(CAutoComboBox* box, const wxString& text) {
        // ChangeValue sends no text event of its own, so the one made by hand below is the only
        // one the box handles. The caret goes to the end first, where typing would have left it.
        box->ChangeValue(text);
        box->SetInsertionPointEnd();
        wxCommandEvent event(wxEVT_TEXT, box->GetId());
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
    // Runs what a completion posted (the list selection and the marked part of the text) at once, without
    // waiting on the toolkit's own events.
    static void RunPosted() { wxTheApp->ProcessPendingEvents(); }
    // A completion: the box shows text with item row chosen and, once what it posted has run, that item
    // selected in the list and [from, to) of the text marked.
    static void ExpectCompletion(CAutoComboBox* box, const wxString& text, int row, long from, long to) {
        EXPECT_EQ(box->GetValue(), text);
        EXPECT_EQ(box->GetSelectedRow(), row);
        // The text and the chosen row are there as soon as the event returns, but the list
        // selection and the marking are posted. Checking them before this call would see the old
        // state. The two GetSelection forms differ: one gives the list item, the other the marked
        // range of the text.
        RunPosted();
        EXPECT_EQ(box->GetSelection(), row);
        long shownFrom = 0, shownTo = 0;
        box->GetSelection(&shownFrom, &shownTo);
        EXPECT_EQ(shownFrom, from);
        EXPECT_EQ(shownTo, to);
    }
    // Sends just the key event and changes no text. A test follows it with Typed to supply the
    // change the key would have caused.
    static void KeyDown(CAutoComboBox* box, int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }

    wxFrame* frame = nullptr;
};

TEST_F(AutoComboTest, CompletionForward) {
    CAutoComboBox* box = MakeEditable();
    // Both ALPHA and ALPINE begin with "a", so nothing is completed and the list stays closed.
    // With "alph" one item is left; its own spelling replaces the typed letters, and the added
    // part from 4 to 5 is marked so that further typing overwrites it.
    Typed(box, "a");
    EXPECT_EQ(box->GetValue(), "a");
    EXPECT_EQ(box->GetSelectedRow(), -1);
    EXPECT_FALSE(box->IsPopupShown());

    Typed(box, "alph");
    EXPECT_TRUE(box->IsPopupShown());
    ExpectCompletion(box, "ALPHA", 0, 4, 5);
}

TEST_F(AutoComboTest, NoMatchInAMatchingBoxIsRefused) {
    CAutoComboBox* box = MakeEditable();
    Typed(box, "x");
    EXPECT_EQ(box->GetValue(), "");
    // The refused character is taken off and the rest kept. The remaining "b" would fit BETA but
    // is not completed, because taking a character back is not a new entry.
    Typed(box, "bx");
    EXPECT_EQ(box->GetValue(), "b");

    CAutoComboBox* free = MakeEditable(AutoComboBoxFreeText);
    Typed(free, "x");
    EXPECT_EQ(free->GetValue(), "x");
    EXPECT_EQ(free->GetSelectedRow(), -1);
}

TEST_F(AutoComboTest, ExactMatchWinsOverALongerItem) {
    CAutoComboBox* box = MakeEditable();
    // Now two items begin with "alpha", which would otherwise be ambiguous. The one equal to the
    // whole text is chosen, and the mark is empty, 5 to 5, since nothing was added.
    box->AddRow("ALPHABET");
    Typed(box, "alpha");
    ExpectCompletion(box, "ALPHA", 0, 5, 5);
}

TEST_F(AutoComboTest, ReverseEntryMatchesTheEnd) {
    CAutoComboBox* box = MakeEditable();
    box->SetReverseEntry(true);
    Typed(box, "PHA");
    // The typed "PHA" is the end of ALPHA, so the completed part "AL" stands in front and the mark
    // runs from 0 to 2.
    ExpectCompletion(box, "ALPHA", 0, 0, 2);
}

TEST_F(AutoComboTest, BackspaceNeverCompletesAgain) {
    CAutoComboBox* box = MakeEditable();
    // The key has to come before the text change, as it holds back completion for the one change
    // that follows. Otherwise deleting a marked ending would bring it straight back.
    KeyDown(box, WXK_BACK);
    Typed(box, "alph");
    EXPECT_EQ(box->GetValue(), "alph");
    EXPECT_EQ(box->GetSelectedRow(), -1);
    // The next change completes again.
    Typed(box, "alpi");
    EXPECT_EQ(box->GetValue(), "ALPINE");
    // Lets the selection posted for ALPINE run now, so it cannot arrive after the text has been
    // emptied.
    RunPosted();
    // Emptying the text closes the list.
    Typed(box, "");
    EXPECT_EQ(box->GetSelectedRow(), -1);
    EXPECT_FALSE(box->IsPopupShown());
}

TEST_F(AutoComboTest, ColumnsAndRows) {
    auto* box = new CAutoComboBox;
    box->Create(frame, 1150, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    EXPECT_EQ(box->AddRow(std::vector<wxString>{}), -1);
    EXPECT_EQ(box->AddRow("ALPHA", {"1", "First"}), 0);
    // The item text counts as the first column, so two extra texts make three. Shorter rows added
    // later do not reduce the count, and GetRowColumns gives the extra texts without the first.
    EXPECT_EQ(box->GetColCount(), 3);
    EXPECT_EQ(box->AddRow(std::vector<wxString>{"BETA", "2"}), 1);
    EXPECT_EQ(box->AddRow("GAMMA"), 2);
    EXPECT_EQ(box->GetColCount(), 3);
    EXPECT_EQ(box->GetRowColumns(1), (std::vector<wxString>{"2"}));
    EXPECT_TRUE(box->GetRowColumns(2).empty());
    const std::vector<int> edges = box->GetColumnEdges();
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_LT(edges[0], edges[1]);
    EXPECT_LT(edges[1], edges[2]);
    // The edges grow from left to right. The first must leave room for the widest item text plus
    // 15 pixels, or the second column would run into it.
    EXPECT_GE(edges[0], box->GetTextExtent("GAMMA").x + 15);

    wxString text;
    box->GetLBText(1, text);
    EXPECT_EQ(text, "BETA");
    // There is no row 7. The text still holds "BETA" from the call before, so the empty result
    // shows that it was cleared and not left alone.
    box->GetLBText(7, text);
    EXPECT_EQ(text, "");
    // Returns the number of rows left. The extra texts must move up with their items: row 0 is now
    // BETA with its "2".
    EXPECT_EQ(box->DeleteRow(0), 2);
    EXPECT_EQ(box->GetRowColumns(0), (std::vector<wxString>{"2"}));
    box->SetSelection(1);
    box->ResetSelection();
    EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
    box->ResetContent();
    EXPECT_EQ(box->GetCount(), 0u);
    EXPECT_EQ(box->GetColCount(), 0);
    box->SetColCount(2);
    EXPECT_EQ(box->GetColumnEdges(), (std::vector<int>{0, 0}));
    // A drop-down list never completes.
    box->AddRow("ALPHA", {"x"});
    box->SetSelection(0);
    EXPECT_EQ(box->GetValue(), "ALPHA");
    // GetSelectedRow reports the row a completion chose, not the list selection, so it stays -1
    // although item 0 is selected.
    EXPECT_EQ(box->GetSelectedRow(), -1);
}

TEST_F(AutoComboTest, DrawsEveryColumnOfAnItem) {
    auto* box = new CAutoComboBox;
    box->Create(frame, 1150, wxString(), wxDefaultPosition, wxSize(300, -1), 0, nullptr, wxCB_READONLY);
    box->AddRow("Non", {"Home Statiion"});
    box->AddRow(" -1", {});
    box->SetSelection(0);
    frame->Layout();
    box->Refresh();
    // Update paints at once instead of waiting for the event loop, so a failure while drawing
    // would happen inside this test.
    box->Update();
    // A row lacking a column draws it empty; drawing must not fail on it.
    box->SetSelection(1);
    box->Update();
    EXPECT_EQ(box->GetString(1), " -1");
}

TEST_F(AutoComboTest, MadeFromADialogResource) {
    plat::ResourceModule module("test");
    ASSERT_TRUE(module.AddXrc(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="300">
    <object class="CAutoComboBox" name="1149">
      <style>wxCB_READONLY</style>
    </object>
  </object>
</resource>)"));
    // Made with the default constructor and no window yet, because LoadPanel creates it under the
    // frame from the resource.
    auto* panel = new wxPanel;
    ASSERT_TRUE(module.LoadPanel(panel, frame, 300));
    auto* box = dynamic_cast<CAutoComboBox*>(plat::GetDlgItem(panel, 1149));
    ASSERT_NE(box, nullptr);
    // A box made from the resource must take extra columns just like one made in code.
    EXPECT_EQ(box->AddRow("Non", {"Home Statiion"}), 0);
    EXPECT_EQ(box->GetColCount(), 2);
}

TEST_F(AutoComboTest, PictureComboKeepsPicturesAndRefusesPlainStrings) {
    auto* box = new CBitmapPickerCombo;
    box->Create(frame, 1, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    wxBitmap small(16, 8), tall(10, 20);
    EXPECT_EQ(box->AddBitmap(small, "small"), 0);
    EXPECT_EQ(box->InsertBitmap(0, tall), 0);
    EXPECT_EQ(box->GetString(0), "");
    EXPECT_EQ(box->GetString(1), "small");
    // The largest size is taken for width and height separately: 16 comes from the small picture
    // and 20 from the tall one, so it matches neither of them.
    EXPECT_EQ(box->GetLargestBitmapSize(), wxSize(16, 20));
    EXPECT_EQ(box->InsertBitmap(5, small, "past the end"), -1);
    EXPECT_EQ(box->AddBitmap(wxBitmap(), "no picture"), -1);
    // A plain string would make an item without a picture, so the inherited string calls are
    // refused with -1 and the count stays at 2.
    EXPECT_EQ(box->AddString("text"), -1);
    EXPECT_EQ(box->InsertString(0, "text"), -1);
    EXPECT_EQ(box->DeleteString(0), -1);
    EXPECT_EQ(box->GetCount(), 2u);

    plat::ResourceModule module("pictures");
    module.AddBitmap(200, [] { return wxBitmapBundle(wxBitmap(12, 12)); });
    // Makes the module the one searched for picture ids while the guard is in scope. Id 200 is
    // registered and lands at index 2, whereas 201 is not found and adds nothing.
    plat::ResourceModuleGuard guard(&module);
    EXPECT_EQ(box->AddBitmap(200u, "from resources"), 2);
    EXPECT_EQ(box->AddBitmap(201u, "missing"), -1);
}

} // namespace
