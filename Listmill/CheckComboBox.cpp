/*
 * Keeps the items in the control and treats the drop-down as a view of them. Refill rebuilds the
 * rows from the item list whenever the popup opens, so a row number equals an item index and a
 * click can go straight to ToggleItem. Adding, toggling and clearing end in UpdateText, which
 * builds the shown text anew.
 */
#include "Listmill/CheckComboBox.h"

#include <wx/checklst.h>
#include <wx/intl.h>

class CCheckComboBox::Popup : public wxCheckListBox, public wxComboPopup {
public:
    explicit Popup(CCheckComboBox* owner) : m_owner(owner) {}
    bool Create(wxWindow* parent) override {
        if (!wxCheckListBox::Create(parent, wxID_ANY))
            return false;
        Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) { m_owner->ToggleItem(event.GetInt()); });
        return true;
    }
    wxWindow* GetControl() override { return this; }
    wxString GetStringValue() const override { return m_owner->GetValue(); }
    void OnPopup() override { Refill(); }
    void Refill() {
        // Without a parent the list box has not been created yet and has no rows to fill.
        if (!GetParent())
            return;
        Clear();
        for (const auto& item : m_owner->m_items)
            Check(Append(item.text), item.checked);
    }

private:
    CCheckComboBox* m_owner;
};

CCheckComboBox::CCheckComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxComboCtrl(parent, id, wxString(), pos, size, wxCB_READONLY), m_popup(new Popup(this)) {
    // Must come before SetPopupControl, since wxWidgets fixes the kind of popup window there.
    UseAltPopupWindow();
    SetPopupControl(m_popup);
}

int CCheckComboBox::AddItem(const wxString& text) {
    for (auto& item : m_items) {
        if (item.text.CmpNoCase(text) != 0)
            continue;
        if (item.text == text)
            return -1;
        // Only the case differs, so the item's place in the case-blind order stays valid without a
        // move.
        item.text = text;
        item.checked = true;
        UpdateText();
        return static_cast<int>(&item - m_items.data());
    }
    auto at = m_items.begin();
    // Adding "20m" to "10m" and "70cm" stops at "70cm" and gives index 1.
    while (at != m_items.end() && at->text.CmpNoCase(text) < 0)
        ++at;
    const int index = static_cast<int>(at - m_items.begin());
    m_items.insert(at, Item{text, true});
    UpdateText();
    return index;
}

int CCheckComboBox::GetCheckStates(std::vector<BYTE>& states) const {
    states.clear();
    for (const auto& item : m_items)
        states.push_back(item.checked ? 1 : 0);
    return static_cast<int>(states.size());
}

int CCheckComboBox::GetCheckedTexts(std::vector<wxString>& texts) const {
    texts.clear();
    for (const auto& item : m_items)
        if (item.checked)
            texts.push_back(item.text);
    return static_cast<int>(texts.size());
}

void CCheckComboBox::ResetContent() {
    m_items.clear();
    UpdateText();
}

void CCheckComboBox::ToggleItem(int index) {
    if (index < 0 || index >= GetCount())
        return;
    m_items[index].checked = !m_items[index].checked;
    UpdateText();
    if (m_onChange)
        m_onChange();
}

void CCheckComboBox::UpdateText() {
    // With a decimal comma the semicolon separates, which keeps "1,25m" from looking like two
    // items.
    const wxString separator =
        wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER) == "," ? ";" : ",";
    wxString text;
    for (const auto& item : m_items) {
        if (!item.checked)
            continue;
        if (!text.empty())
            text += separator + " ";
        text += item.text;
    }
    SetValue(text);
}
