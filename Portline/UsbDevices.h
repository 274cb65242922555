// The USB device list: the present devices whose device id contains a filter text (a cable's vendor and
// product ids), one "instance id|matching id|port name\n" entry each in a process-wide list, with a dialog
// that lets the user pick one when several match and none is preferred. UI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxListBox;

namespace portline {
// The class id of the Ports device class, the one class whose devices the layer lists.
inline constexpr const char* kPortsClassId = "{4D36E978-E325-11CE-BFC1-08002BE10318}";
} // namespace portline

// Rebuilds the list from the present devices of the class (its class id; empty = every class), restricted
// to the enumerator when one is given (the first part of the instance id, "USB"), whose instance id
// contains filter (case-sensitive; empty matches every device). A device whose own id contains preferred
// (when not empty) is taken alone; otherwise, with two or more, the user may choose one. The entries left.
int FindUSBDevices(const wxString& deviceClass, const wxString& enumerator, const wxString& filter,
                   const wxString& preferred);
// The entry at the index; empty outside the list.
wxString GetUSBString(int index);
void EmptyUSBArray();

// "Multiple USB Connections" (template 11004): offers the devices' names.
class CMultipleUSB : public wxDialog {
public:
    static constexpr unsigned kTemplateId = 11004;
    static constexpr int kListId = 11008;

    CMultipleUSB() = default;

    // Runs the dialog, without parent, offering the names: IDOK with the choice in Chosen(), or IDCANCEL
    // when it was closed otherwise (or could not be made).
    virtual int ShowDevices(const wxArrayString& names);
    // The position of the name chosen with OK; -1 before.
    int Chosen() const { return m_chosen; }

protected:
    // The names into the list, the first one selected.
    virtual void OnInitDialog();

private:
    void OnOK();
    void End(int result);

    wxListBox* m_list = nullptr;
    wxArrayString m_names;
    int m_chosen = -1;
};
