/*
 * Lets a check box stand in for the caption of a group box and govern the controls in it.
 * SetGroupbox places the box on the frame; from then on SetCheck and a user's click both end in
 * ApplyState, which reads the state back through GetCheck and passes it to the controls. Until a
 * group is set, a change of state touches nothing else.
 */
#include "Dialogkit/GroupCheck.h"

#include <wx/statbox.h>

CGroupCheck::CGroupCheck(wxWindow* parent, wxWindowID id, const wxString& label) {
    Create(parent, id, label);
}

bool CGroupCheck::Create(wxWindow* parent, wxWindowID id, const wxString& label) {
    if (!wxCheckBox::Create(parent, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE))
        return false;
    Bind(wxEVT_CHECKBOX, &CGroupCheck::OnClicked, this);
    return true;
}

void CGroupCheck::SetGroupbox(wxStaticBox* group, bool hide) {
    m_group = group;
    m_hide = hide;
    if (m_group) {
        m_group->SetLabel(wxString());
        const wxSize text = GetTextExtent(GetLabel());
        // The toolkit's check mark may need more room than the 25 pixels a classic one took.
        const wxSize best = GetBestSize();
        // For a text 80 pixels wide the box gets at least 105, more if the toolkit's best size
        // asks for it.
        const wxSize size(std::max(text.x + 25, best.x), std::max(text.y, best.y));
        const wxRect frame = m_group->GetRect();
        SetSize(frame.x + 10, frame.y, size.x, size.y);
        Raise();
    }
    ApplyState();
}

// Setting the value from code sends no checkbox event, so ApplyState is called here directly.
void CGroupCheck::SetCheck(int state) {
    Set3StateValue(state == BST_CHECKED         ? wxCHK_CHECKED
                   : state == BST_INDETERMINATE ? wxCHK_UNDETERMINED
                                                : wxCHK_UNCHECKED);
    ApplyState();
}

int CGroupCheck::GetCheck() const {
    switch (Get3StateValue()) {
    case wxCHK_CHECKED:
        return BST_CHECKED;
    case wxCHK_UNDETERMINED:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

void CGroupCheck::OnClicked(wxCommandEvent& event) {
    ApplyState();
    event.Skip();
}

void CGroupCheck::ApplyState() {
    if (!m_group)
        return;
    const int state = GetCheck();
    // The mixed state leaves the controls visible but disabled; only a full check enables them.
    const bool enable = state == BST_CHECKED;
    const bool show = state != BST_UNCHECKED;
    const wxRect frame = m_group->GetRect();
    auto apply = [&](wxWindow* w) {
        w->Enable(enable);
        if (m_hide)
            w->Show(show);
    };
    // Controls laid over the group, and those the toolkit makes the group's own children.
    for (wxWindow* sibling : GetParent()->GetChildren()) {
        if (sibling != this && sibling != m_group && sibling->GetRect().Intersects(frame))
            apply(sibling);
    }
    for (wxWindow* child : m_group->GetChildren()) {
        if (child != this)
            apply(child);
    }
    if (m_hide)
        m_group->Show(show);
}
