// A check box on the frame of a group box that enables (and optionally shows) everything inside the group.
#pragma once

#include <wx/checkbox.h>

class wxStaticBox;

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

class CGroupCheck : public wxCheckBox {
public:
    CGroupCheck() = default;
    // A check box that may also show the mixed state (set by the program only).
    CGroupCheck(wxWindow* parent, wxWindowID id, const wxString& label);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label);

    // Ties the check box to its group: the group's caption moves onto the check box, which sits on the
    // group's frame 10 pixels from its left edge; with hide, the group shows only while the box is not clear.
    void SetGroupbox(wxStaticBox* group, bool hide = false);
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; sets the state and applies it to the group.
    void SetCheck(int state);
    int GetCheck() const;

private:
    void OnClicked(wxCommandEvent& event);
    // Enables the controls inside the group when checked, and shows or hides them with the hide flag.
    void ApplyState();

    wxStaticBox* m_group = nullptr;
    bool m_hide = false;
};
