/*
 * Collects the serial devices whose instance id contains a filter text into a process-wide list
 * and narrows it to one entry when a preferred id or the user's choice settles the matter.
 * FindUSBDevices empties and refills the list at every call. GetUSBString then reads it by index,
 * so its entries hold until the next search or EmptyUSBArray.
 */
#include "Portline/UsbDevices.h"

#include <optional>
#include <vector>

#include <wx/listbox.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/Resources.h"

namespace {

// The longest texts the device set-up interface hands back into the buffers of the list: longer ones
// cannot be read.
constexpr size_t kMaxInstanceId = 259;
constexpr size_t kMaxParentId = 199;
constexpr size_t kMaxFriendlyName = 127;

// Owned by the library: lives from load to unload.
std::vector<wxString>& UsbArray() {
    static std::vector<wxString> entries;
    return entries;
}

// An over-long text becomes empty instead of being cut: a parent id of 200 characters counts as no
// parent id at all.
wxString Readable(const wxString& text, size_t limit) {
    return text.length() > limit ? wxString() : text;
}

// The devices of the class as the layer knows them: it lists the serial ports, the Ports class.
std::vector<plat::SerialDevice> PresentDevices(const wxString& deviceClass, const wxString& enumerator) {
    std::vector<plat::SerialDevice> devices;
    if (!deviceClass.empty() && deviceClass.CmpNoCase(portline::kPortsClassId) != 0)
        return devices;
    for (plat::SerialDevice& device : plat::ListSerialDevices()) {
        // For an instance id such as USB\ABC\1 the part before the first backslash is USB,
        // compared without regard to case.
        if (!enumerator.empty() && device.instanceId.BeforeFirst('\\').CmpNoCase(enumerator) != 0)
            continue;
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace

int FindUSBDevices(const wxString& deviceClass, const wxString& enumerator, const wxString& filter,
                   const wxString& preferred) {
    std::vector<wxString>& list = UsbArray();
    list.clear();
    wxArrayString names;

    std::optional<wxString> chosen;
    for (const plat::SerialDevice& device : PresentDevices(deviceClass, enumerator)) {
        const wxString id = device.instanceId;
        if (id.empty() || id.length() > kMaxInstanceId || !id.Contains(filter))
            continue;
        const wxString parent = Readable(device.parentId, kMaxParentId);
        // The test for an empty parent matters with an empty filter, which every string contains:
        // without it the entry would get an empty matching id instead of the device's own.
        const wxString matching = parent.Contains(filter) && !parent.empty() ? parent : id;
        const wxString portName = device.port > 0 ? device.PortName() : wxString();
        const wxString entry = wxString::Format("%s|%s|%s\n", id, matching, portName);
        // Names and entries are added in step, so a row of the dialog is also an index into the
        // list; an unreadable name still takes up its row.
        names.Add(Readable(device.friendlyName, kMaxFriendlyName));
        list.push_back(entry);
        // The loop goes on after a hit, so the last of several preferred devices wins.
        if (!preferred.empty() && id.Contains(preferred))
            chosen = entry;
    }

    if (chosen) {
        list.assign(1, *chosen);
    } else if (list.size() >= 2) {
        // Cancel, or OK with no row selected (-1), leaves every entry in place and the caller gets
        // a count of two or more.
        CMultipleUSB dialog;
        if (dialog.ShowDevices(names) == IDOK && dialog.Chosen() >= 0 &&
            static_cast<size_t>(dialog.Chosen()) < list.size()) {
            // The entry is copied first because assign must not be given a reference into the
            // vector it overwrites.
            const wxString picked = list[static_cast<size_t>(dialog.Chosen())];
            list.assign(1, picked);
        }
    }
    return static_cast<int>(list.size());
}

wxString GetUSBString(int index) {
    const std::vector<wxString>& list = UsbArray();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return wxString();
    return list[static_cast<size_t>(index)];
}

void EmptyUSBArray() {
    UsbArray().clear();
}

int CMultipleUSB::ShowDevices(const wxArrayString& names) {
    m_names = names;
    m_chosen = -1;
    // Portline's own template, whatever language module is current.
    const plat::ResourceModule* module = &portline::OwnResources();
    plat::ResourceModuleGuard guard(module);
    if (!module->LoadDialog(this, nullptr, kTemplateId))
        return IDCANCEL;
    m_list = dynamic_cast<wxListBox*>(plat::GetDlgItem(this, kListId));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { End(IDCANCEL); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { End(IDCANCEL); }, wxID_CANCEL);
    OnInitDialog();
    const int result = ShowModal();
    return result == IDOK ? IDOK : IDCANCEL;
}

void CMultipleUSB::OnInitDialog() {
    if (!m_list)
        return;
    m_list->Clear();
    for (const wxString& name : m_names)
        m_list->Append(name);
    if (!m_names.empty())
        m_list->SetSelection(0);
}

void CMultipleUSB::OnOK() {
    m_chosen = m_list ? m_list->GetSelection() : -1;
    End(IDOK);
}

void CMultipleUSB::End(int result) {
    SetReturnCode(result);
    // EndModal may only be called on a dialog that is running modally; the return code is set
    // either way.
    if (IsModal())
        EndModal(result);
}
