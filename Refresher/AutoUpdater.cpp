/*
 * Takes one installation through the engine's check in a fixed order and returns a code for the
 * window to act on; the driver and registration steps only write a log line.
 */
#include "Refresher/AutoUpdater.h"

#include <wx/filename.h>

#include "Platform/MessageBox.h"
#include "Platform/Registry.h"

wxString ReadUpdateLocation() {
    return plat::Registry::User().ReadString(kSuiteSettingsKey, kUpdateLocationValue).value_or(wxString());
}

int CheckForUpdates(CAutoUpdater& updater, HWND window, const wxString& folder, const wxString& ownFolder,
                    const wxString& location) {
    updater.BeginCheck(window, folder,
                       wxFileName(folder).GetFullPath().IsSameAs(wxFileName(ownFolder).GetFullPath(), false));
    wxString why;
    if (updater.ReadList(location, why) != CAutoUpdater::ListResult::Read) {
        ::MessageBox(nullptr, why, "Update", MB_OK);
        return kCheckListFailed;
    }
    // When the updater itself is to be replaced, the folder's modules are left uncompared in this
    // pass. The result is still kCheckRead, so the caller treats it like any other list that was
    // read.
    if (updater.UpdaterUpdate())
        return kCheckRead;
    updater.AddFolder(folder);
    updater.AddMissingRequired();
    updater.Compare();
    return kCheckRead;
}

void RefreshFtdiDriver(CAutoUpdater& updater) {
    updater.Log("The FTDI driver is the system's own here; nothing to refresh.\r\n");
}

void RegisterComhub(CAutoUpdater& updater) {
    updater.Log("Comhub needs no registration here.\r\n");
}

void RegisterSpreadControl(CAutoUpdater& updater) {
    updater.Log("The spreadsheet control needs no registration here.\r\n");
}
