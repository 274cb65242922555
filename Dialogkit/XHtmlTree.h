// A tree whose items carry three-state check boxes. With smart check boxes, checking an item sets its
// enabled descendants alike, and a parent shows checked when all its children are, clear when none is and
// mixed otherwise. A click on a check box (or the space key on the selected item) toggles it and tells the
// tree's parent with the registered message "WM_XHTMLTREE_CHECKBOX_CLICKED".
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/treectrl.h>

#include "Platform/Types.h"
#include "Platform/Window.h"

// Sent with the registered message: wParam points to it (valid during the call), lParam is the new state.
struct XHTMLTREEMSGDATA {
    HWND hCtrl;
    UINT nCtrlId;
    wxTreeItemId hItem;
};

// The registered message's name.
inline constexpr const char* kXHtmlTreeCheckboxClicked = "WM_XHTMLTREE_CHECKBOX_CLICKED";

// Expand actions.
inline constexpr UINT TVE_COLLAPSE = 1;
inline constexpr UINT TVE_EXPAND = 2;
inline constexpr UINT TVE_TOGGLE = 3;

class CXHtmlTree : public wxTreeCtrl, public plat::MessageTarget {
public:
    CXHtmlTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~CXHtmlTree() override;

    // Empties the tree and resets its options: check boxes as given, smart check boxes off. The toolkit's
    // tree shows no tips of its own, so the tooltip switch changes nothing.
    void Initialize(bool checkBoxes, bool toolTips);
    void SetSmartCheckBox(bool smart) { m_smart = smart; }
    bool GetSmartCheckBox() const { return m_smart; }

    // Adds an unchecked, enabled item under parent (the top level for an empty id) after `after` (last for
    // an empty id).
    wxTreeItemId InsertItem(const wxString& text, const wxTreeItemId& parent = wxTreeItemId(),
                            const wxTreeItemId& after = wxTreeItemId());
    // Sets an item (and with smart check boxes its enabled descendants) checked or clear, as a click would
    // but without telling the parent.
    void SetCheck(const wxTreeItemId& item, bool checked);
    // BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2).
    int GetCheck(const wxTreeItemId& item) const;
    // Every top-level item, and with smart check boxes every item, to the state.
    void CheckAll(bool checked);
    // A disabled item cannot be toggled, and keeps its state when its parent is checked.
    void EnableItem(const wxTreeItemId& item, bool enabled);
    bool IsItemEnabled(const wxTreeItemId& item) const;

    using wxTreeCtrl::Expand;
    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE.
    void Expand(const wxTreeItemId& item, UINT action);

    // The checked items without children.
    int GetCheckedCount() const;
    // The checked items in display order (depth first); an invalid id after the last.
    wxTreeItemId GetFirstCheckedItem() const;
    wxTreeItemId GetNextCheckedItem(const wxTreeItemId& item) const;
    // Appends the texts and ids of the item's top-level ancestor, each ancestor below it and the item;
    // 1 when anything was appended.
    int GetItemPath(const wxTreeItemId& item, wxArrayString& texts, std::vector<wxTreeItemId>& items) const;

    // The user's toggle: what a click on the check box or the space key does.
    void ToggleByUser(const wxTreeItemId& item);

private:
    struct ItemState;
    ItemState* StateOf(const wxTreeItemId& item) const;
    void SetState(const wxTreeItemId& item, int check);
    void SetDescendants(const wxTreeItemId& item, int check);
    void UpdateAncestors(const wxTreeItemId& item);
    void ShowState(const wxTreeItemId& item);
    // The item after item in display order, descending into children.
    wxTreeItemId NextInOrder(const wxTreeItemId& item) const;
    void BuildImages();
    void OnStateImageClick(wxTreeEvent& event);
    void OnKeyDown(wxTreeEvent& event);

    bool m_checkBoxes = true;
    bool m_smart = false;
    wxTreeItemId m_root;
};
