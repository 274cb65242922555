// The group check box and the check-box tree.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Dialogkit/GroupCheck.h"
#include "Dialogkit/XHtmlTree.h"
#include "Platform/Window.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

// A parent that records the tree's notifications.
class TreeParent : public wxPanel, public plat::MessageTarget {
public:
    explicit TreeParent(wxWindow* parent) : wxPanel(parent) {}
    // Holds copies of what the message's struct carried, so tests can look at it after the call
    // without keeping the pointer.
    struct Note {
        HWND tree;
        UINT id;
        wxTreeItemId item;
        LPARAM state;
    };
    std::vector<Note> notes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message number is looked up by name at run time, so it cannot be a case label, and
        // the text must match the one the tree registers.
        if (message == RegisterWindowMessage("wm_xhtmltree_checkbox_clicked")) {
            const auto* data = reinterpret_cast<const XHTMLTREEMSGDATA*>(wParam);
            notes.push_back({data->hCtrl, data->nCtrlId, data->hItem, lParam});
            return 1;
        }
        return MessageTarget::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a shown tree with Top holding A, B and C, and a childless Other beside it. Click
// goes through the tree as user input and notifies parent, while calls such as SetCheck change the
// state without a notice.
class TreeTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 400));
        parent = new TreeParent(frame);
        tree = new CXHtmlTree(parent, 1100, wxDefaultPosition, wxSize(300, 300));
        // Initialize comes first: it clears the checked items and turns the smart check boxes off,
        // so state set before it would be lost.
        tree->Initialize(true, true);
        tree->SetSmartCheckBox(true);
        top = tree->InsertItem("Top");
        for (const char* t : {"A", "B", "C"})
            kids.push_back(tree->InsertItem(t, top));
        other = tree->InsertItem("Other");
        frame->Show();
        // The simulated clicks need a visible tree, so events are pumped until it shows or two
        // seconds pass.
        suitetest::RunEventLoopUntil([this] { return tree->IsShownOnScreen(); }, 2000);
    }
    // The user clicks the item's check box.
    void Click(const wxTreeItemId& item) { suitetest::ClickTreeCheck(tree, item); }
    // Destroying the frame also destroys its child windows, so parent and tree need no delete.
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    TreeParent* parent = nullptr;
    CXHtmlTree* tree = nullptr;
    wxTreeItemId top, other;
    std::vector<wxTreeItemId> kids;
};

TEST_F(TreeTest, ParentsFollowTheirChildren) {
    Click(top);
    EXPECT_EQ(tree->GetCheck(top), BST_CHECKED);
    for (const auto& k : kids)
        EXPECT_EQ(tree->GetCheck(k), BST_CHECKED);
    EXPECT_EQ(tree->GetCheckedCount(), 3); // the checked parent is not counted

    // The top item goes mixed while A and C stay ticked, and becomes unticked when the last of
    // them is cleared.
    Click(kids[1]);
    EXPECT_EQ(tree->GetCheck(top), BST_INDETERMINATE);
    Click(kids[0]);
    Click(kids[2]);
    EXPECT_EQ(tree->GetCheck(top), BST_UNCHECKED);
    EXPECT_EQ(tree->GetCheckedCount(), 0);

    // A new unchecked child under a checked parent makes it mixed.
    tree->SetCheck(top, true);
    const wxTreeItemId d = tree->InsertItem("D", top);
    EXPECT_EQ(tree->GetCheck(d), BST_UNCHECKED);
    EXPECT_EQ(tree->GetCheck(top), BST_INDETERMINATE);
}

TEST_F(TreeTest, EachUserToggleTellsTheParent) {
    Click(kids[0]);
    Click(kids[0]);
    ASSERT_EQ(parent->notes.size(), 2u);
    EXPECT_EQ(parent->notes[0].tree, tree->GetSafeHwnd());
    EXPECT_EQ(parent->notes[0].id, 1100u);
    EXPECT_EQ(parent->notes[0].item, kids[0]);
    EXPECT_EQ(parent->notes[0].state, 1);
    EXPECT_EQ(parent->notes[1].state, 0);
    // The program's own changes are not notices.
    tree->SetCheck(other, true);
    // Also unticks Other, so the space key below turns it on.
    tree->CheckAll(false);
    EXPECT_EQ(parent->notes.size(), 2u);
    // The space key on the selected item toggles it like a click.
    tree->SelectItem(other);
    suitetest::PressKey(tree, WXK_SPACE);
    EXPECT_EQ(tree->GetCheck(other), BST_CHECKED);
    EXPECT_EQ(parent->notes.size(), 3u);
}

TEST_F(TreeTest, DisabledItemsKeepTheirStateAndCannotBeToggled) {
    // With B disabled, the click on Top ticks only A and C; B stays clear, and Top shows mixed
    // instead of ticked.
    tree->EnableItem(kids[1], false);
    Click(top);
    EXPECT_EQ(tree->GetCheck(kids[0]), BST_CHECKED);
    EXPECT_EQ(tree->GetCheck(kids[1]), BST_UNCHECKED);
    EXPECT_EQ(tree->GetCheck(top), BST_INDETERMINATE);
    // The click on Top can already have added a note, so the count is compared with this value,
    // not with zero.
    const size_t before = parent->notes.size();
    Click(kids[1]);
    EXPECT_EQ(tree->GetCheck(kids[1]), BST_UNCHECKED);
    EXPECT_EQ(parent->notes.size(), before);
}

TEST_F(TreeTest, CheckedItemsInDisplayOrderWithTheirPaths) {
    tree->CheckAll(true);
    std::vector<wxString> order;
    for (wxTreeItemId i = tree->GetFirstCheckedItem(); i.IsOk(); i = tree->GetNextCheckedItem(i))
        order.push_back(tree->GetItemText(i));
    EXPECT_EQ(order, (std::vector<wxString>{"Top", "A", "B", "C", "Other"}));
    // The walk above yields five items, but the count leaves out Top, a parent: A, B, C and Other
    // make 4.
    EXPECT_EQ(tree->GetCheckedCount(), 4);

    wxArrayString texts;
    std::vector<wxTreeItemId> items;
    // Returns the item's level counted from 0, one less than the number of texts.
    EXPECT_EQ(tree->GetItemPath(kids[2], texts, items), 1);
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Top");
    EXPECT_EQ(texts[1], "C");
    EXPECT_EQ(items, (std::vector<wxTreeItemId>{top, kids[2]}));
    EXPECT_EQ(tree->GetItemPath(wxTreeItemId(), texts, items), 0);

    tree->Expand(top, TVE_EXPAND);
    EXPECT_TRUE(tree->IsExpanded(top));
    tree->Expand(top, TVE_TOGGLE);
    EXPECT_FALSE(tree->IsExpanded(top));

    tree->Initialize(true, true);
    EXPECT_FALSE(tree->GetFirstCheckedItem().IsOk());
    EXPECT_FALSE(tree->GetSmartCheckBox());
}

TEST(GroupCheck, EnablesOrShowsTheControlsInsideItsGroup) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hide" : "disable only");
        auto* frame = new wxFrame(nullptr, wxID_ANY, "group", wxDefaultPosition, wxSize(400, 300));
        auto* panel = new wxPanel(frame);
        // The controls are all siblings, so belonging to the group goes by position: the box spans
        // 10,10 to 210,110, which takes in the field at 30,40 and leaves out the one at 250,200.
        auto* group = new wxStaticBox(panel, wxID_ANY, "Options", wxPoint(10, 10), wxSize(200, 100));
        auto* inside = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(30, 40), wxSize(100, -1));
        auto* outside = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(250, 200), wxSize(100, -1));
        auto* check = new CGroupCheck(panel, 1200, "Use filter");
        // Takes the title off the box, moves the check box to 10 pixels right of the box's left
        // edge and applies the unticked state at once, before any click.
        check->SetGroupbox(group, hide);
        frame->Show();
        suitetest::RunEventLoopUntil([&] { return check->IsShownOnScreen(); }, 2000);
        EXPECT_EQ(group->GetLabel(), "");
        EXPECT_EQ(check->GetPosition().x, 20);
        EXPECT_FALSE(inside->IsEnabled());
        EXPECT_EQ(inside->IsShown(), !hide);
        EXPECT_EQ(group->IsShown(), !hide);

        suitetest::Click(check);
        EXPECT_EQ(check->GetCheck(), BST_CHECKED);
        EXPECT_TRUE(inside->IsEnabled());
        EXPECT_TRUE(inside->IsShown());
        EXPECT_TRUE(group->IsShown());

        check->SetCheck(BST_INDETERMINATE);
        EXPECT_FALSE(inside->IsEnabled());
        EXPECT_TRUE(inside->IsShown()); // mixed still shows
        check->SetCheck(BST_UNCHECKED);
        EXPECT_EQ(inside->IsShown(), !hide);
        EXPECT_TRUE(outside->IsEnabled());
        EXPECT_TRUE(outside->IsShown());
        frame->Destroy();
    }
}

} // namespace
