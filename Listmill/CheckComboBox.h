// The band filter: a drop-down list whose items carry check boxes. Items are kept sorted; the control's
// text is the checked items joined by the list separator. Each toggle (a click or the space bar on an item
// of the open list, which stays open) calls the owner's change handler.
#pragma once

#include <functional>
#include <vector>

#include <wx/combo.h>

#include "Platform/Types.h"

class CCheckComboBox : public wxComboCtrl {
public:
    CCheckComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Adds text checked in its sorted place and answers its index; an item equal to it gives -1 and nothing
    // changes; one differing only in case is replaced by text and checked.
    int AddItem(const wxString& text);
    // One byte per item in list order, 1 checked; answers the number of items.
    int GetCheckStates(std::vector<BYTE>& states) const;
    // The texts of the checked items in list order; answers their number.
    int GetCheckedTexts(std::vector<wxString>& texts) const;
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // What a click on item index does: its check toggles and the owner hears of it.
    void ToggleItem(int index);
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    struct Item {
        wxString text;
        bool checked;
    };
    class Popup;
    void UpdateText();

    std::vector<Item> m_items;
    Popup* m_popup;
    std::function<void()> m_onChange;
};
