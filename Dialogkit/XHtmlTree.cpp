/*
 * A tree whose items carry a check box and can be disabled. Each item owns an ItemState as its
 * item data, the single record of its check and enabled state; the state image is derived from it
 * by ShowState. Clicks and the space key go through ToggleByUser to SetCheck, which in smart mode
 * carries the check down the branch and then recomputes the parents. Only user toggles notify the
 * parent window; calls to SetCheck from code do not.
 */
#include "Dialogkit/XHtmlTree.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

#include "Dialogkit/GroupCheck.h"

namespace {

// State images: the three check states, enabled then disabled.
constexpr int kDisabledImages = 3;

} // namespace

struct CXHtmlTree::ItemState : public wxTreeItemData {
    int check = BST_UNCHECKED;
    bool enabled = true;
};

CXHtmlTree::CXHtmlTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTreeCtrl(parent, id, pos, size, wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE) {
    BuildImages();
    Bind(wxEVT_TREE_STATE_IMAGE_CLICK, &CXHtmlTree::OnStateImageClick, this);
    Bind(wxEVT_TREE_KEY_DOWN, &CXHtmlTree::OnKeyDown, this);
    Initialize(true, true);
}

CXHtmlTree::~CXHtmlTree() = default;

// Draws the images in the order ShowState counts on: clear, checked and undetermined enabled, then
// the same three disabled.
void CXHtmlTree::BuildImages() {
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(this);
    auto* images = new wxImageList(box.x, box.y, true, 2 * kDisabledImages);
    const int flags[] = {0, wxCONTROL_CHECKED, wxCONTROL_UNDETERMINED};
    for (int disabled = 0; disabled < 2; ++disabled) {
        for (int f : flags) {
            wxBitmap bitmap(box.x, box.y);
            {
                // The inner block ends the device context before the bitmap is added, since a
                // bitmap still selected into one must not be used elsewhere.
                wxMemoryDC dc(bitmap);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                wxRendererNative::Get().DrawCheckBox(
                    this, dc, wxRect(box), f | (disabled ? static_cast<int>(wxCONTROL_DISABLED) : 0));
            }
            images->Add(bitmap);
        }
    }
    // Assigning, unlike setting, hands the list to the tree, which deletes it.
    AssignStateImageList(images);
}

// Empties the tree and makes a new hidden root, so item ids kept from before are no longer valid.
// Smart mode is off afterwards and has to be chosen again.
void CXHtmlTree::Initialize(bool checkBoxes, bool) {
    DeleteAllItems();
    m_checkBoxes = checkBoxes;
    m_smart = false;
    m_root = AddRoot(wxString(), -1, -1, new ItemState);
}

CXHtmlTree::ItemState* CXHtmlTree::StateOf(const wxTreeItemId& item) const {
    // The cast holds because the root and the items from InsertItem are created with an ItemState;
    // an item added past InsertItem would break it.
    return item.IsOk() ? static_cast<ItemState*>(GetItemData(item)) : nullptr;
}

void CXHtmlTree::ShowState(const wxTreeItemId& item) {
    const ItemState* s = StateOf(item);
    if (!s || item == m_root)
        return;
    if (m_checkBoxes)
        SetItemState(item, s->check + (s->enabled ? 0 : kDisabledImages));
    else
        SetItemState(item, wxTREE_ITEMSTATE_NONE);
}

wxTreeItemId CXHtmlTree::InsertItem(const wxString& text, const wxTreeItemId& parent,
                                    const wxTreeItemId& after) {
    const wxTreeItemId under = parent.IsOk() ? parent : m_root;
    wxTreeItemId item = after.IsOk() ? wxTreeCtrl::InsertItem(under, after, text, -1, -1, new ItemState)
                                     : AppendItem(under, text, -1, -1, new ItemState);
    ShowState(item);
    // A new item starts clear, so a parent whose children were all checked becomes undetermined.
    if (m_smart)
        UpdateAncestors(item);
    return item;
}

void CXHtmlTree::SetState(const wxTreeItemId& item, int check) {
    if (ItemState* s = StateOf(item)) {
        s->check = check;
        ShowState(item);
    }
}

void CXHtmlTree::SetDescendants(const wxTreeItemId& item, int check) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        // A disabled branch keeps what it has.
        if (!StateOf(child)->enabled)
            continue;
        SetState(child, check);
        SetDescendants(child, check);
    }
}

void CXHtmlTree::UpdateAncestors(const wxTreeItemId& item) {
    // The item itself first when it has children: a disabled child may keep it from the state it was given.
    for (wxTreeItemId parent = ItemHasChildren(item) ? item : GetItemParent(item);
         parent.IsOk() && parent != m_root; parent = GetItemParent(parent)) {
        // An undetermined child counts as neither checked nor clear. With three children, two
        // checked and one clear, neither count reaches 3 and the parent becomes undetermined.
        // Disabled children count too.
        int checked = 0, clear = 0, count = 0;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
             child = GetNextChild(parent, cookie)) {
            ++count;
            const int c = StateOf(child)->check;
            checked += c == BST_CHECKED;
            clear += c == BST_UNCHECKED;
        }
        SetState(parent, checked == count ? BST_CHECKED : clear == count ? BST_UNCHECKED : BST_INDETERMINATE);
    }
}

void CXHtmlTree::SetCheck(const wxTreeItemId& item, bool checked) {
    if (!StateOf(item) || item == m_root)
        return;
    const int check = checked ? BST_CHECKED : BST_UNCHECKED;
    SetState(item, check);
    if (m_smart) {
        // Downwards first: the parents are worked out from their children's states, which must
        // already be the new ones.
        SetDescendants(item, check);
        UpdateAncestors(item);
    }
}

int CXHtmlTree::GetCheck(const wxTreeItemId& item) const {
    const ItemState* s = StateOf(item);
    return s ? s->check : BST_UNCHECKED;
}

void CXHtmlTree::CheckAll(bool checked) {
    wxTreeItemIdValue cookie;
    // Visits the top-level items only; deeper ones follow through SetCheck in smart mode.
    for (wxTreeItemId item = GetFirstChild(m_root, cookie); item.IsOk(); item = GetNextChild(m_root, cookie))
        SetCheck(item, checked);
}

void CXHtmlTree::EnableItem(const wxTreeItemId& item, bool enabled) {
    if (ItemState* s = StateOf(item)) {
        s->enabled = enabled;
        ShowState(item);
        SetItemTextColour(item, enabled ? wxNullColour : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    }
}

bool CXHtmlTree::IsItemEnabled(const wxTreeItemId& item) const {
    const ItemState* s = StateOf(item);
    return s && s->enabled;
}

void CXHtmlTree::Expand(const wxTreeItemId& item, UINT action) {
    switch (action) {
    case TVE_EXPAND:
        wxTreeCtrl::Expand(item);
        break;
    case TVE_COLLAPSE:
        Collapse(item);
        break;
    case TVE_TOGGLE:
        Toggle(item);
        break;
    default:
        break;
    }
}

// Steps depth first, parents before children: with A holding A1 and A2, and B after A, the order
// is A, A1, A2, B. From A2 the loop climbs to A to find B; reaching the root ends the walk with an
// invalid item.
wxTreeItemId CXHtmlTree::NextInOrder(const wxTreeItemId& item) const {
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = GetFirstChild(item, cookie);
    if (child.IsOk())
        return child;
    for (wxTreeItemId at = item; at.IsOk() && at != m_root; at = GetItemParent(at)) {
        const wxTreeItemId next = GetNextSibling(at);
        if (next.IsOk())
            return next;
    }
    return wxTreeItemId();
}

int CXHtmlTree::GetCheckedCount() const {
    int count = 0;
    for (wxTreeItemId item = NextInOrder(m_root); item.IsOk(); item = NextInOrder(item)) {
        // Counts leaves only, whereas GetNextCheckedItem also returns checked items that have
        // children.
        if (!ItemHasChildren(item) && GetCheck(item) == BST_CHECKED)
            ++count;
    }
    return count;
}

wxTreeItemId CXHtmlTree::GetFirstCheckedItem() const {
    return GetNextCheckedItem(m_root);
}

wxTreeItemId CXHtmlTree::GetNextCheckedItem(const wxTreeItemId& item) const {
    for (wxTreeItemId next = NextInOrder(item); next.IsOk(); next = NextInOrder(next)) {
        if (GetCheck(next) == BST_CHECKED)
            return next;
    }
    return wxTreeItemId();
}

// Appends the way from the top-level item down to this one, without clearing the lists first.
// Gives 1, or 0 for the root or an invalid item, when nothing is added.
int CXHtmlTree::GetItemPath(const wxTreeItemId& item, wxArrayString& texts,
                            std::vector<wxTreeItemId>& items) const {
    std::vector<wxTreeItemId> path;
    for (wxTreeItemId at = item; at.IsOk() && at != m_root; at = GetItemParent(at))
        path.insert(path.begin(), at);
    for (const wxTreeItemId& at : path) {
        texts.Add(GetItemText(at));
        items.push_back(at);
    }
    return path.empty() ? 0 : 1;
}

void CXHtmlTree::ToggleByUser(const wxTreeItemId& item) {
    const ItemState* s = StateOf(item);
    if (!m_checkBoxes || !s || item == m_root || !s->enabled)
        return;
    // An undetermined item becomes checked, not clear.
    const bool checked = s->check != BST_CHECKED;
    SetCheck(item, checked);
    // The data lives on the stack and is good only while the message is handled. It is sent after
    // SetCheck, so the receiver already finds the new states.
    XHTMLTREEMSGDATA data{GetSafeHwnd(), static_cast<UINT>(GetId()), item};
    if (auto* parent = dynamic_cast<plat::MessageTarget*>(GetParent()))
        ::SendMessage(parent->GetSafeHwnd(), RegisterWindowMessage(kXHtmlTreeCheckboxClicked),
                      reinterpret_cast<WPARAM>(&data), checked ? 1 : 0);
}

void CXHtmlTree::OnStateImageClick(wxTreeEvent& event) {
    ToggleByUser(event.GetItem());
}

void CXHtmlTree::OnKeyDown(wxTreeEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE && GetSelection().IsOk()) {
        ToggleByUser(GetSelection());
        // Without Skip the tree does not act on the space key itself; other keys are passed on so
        // that navigation keeps working.
        return;
    }
    event.Skip();
}
