// The updater's engine is the suite's one update engine; what is the updater's own is how it checks an
// installation and the steps for another platform's drivers and registrations.
#pragma once

#include <wx/string.h>

#include "Caretaker/UpdateEngine.h"
#include "Platform/Types.h"

// Settings of the suite that the updater reads and writes.
inline constexpr const char* kSuiteSettingsKey = update::kSettingsKey;
inline constexpr const char* kDStarCalcKey = update::kDStarKey;
inline constexpr const char* kInstalledKey = "SOFTWARE\\Vantrel V5\\Wavesmith\\Installed";
inline constexpr const char* kUpdateLocationValue = update::kLocationValue;

using CAutoUpdater = update::Engine;

// Results of CheckForUpdates.
inline constexpr int kCheckRead = 0;
inline constexpr int kCheckListFailed = 3;

// The update location from the settings.
wxString ReadUpdateLocation();

// The check of an installation: reads the list at location, finds the programs and libraries in folder and
// lists (rows to window) what is out of date; the updater and the relaunch program come first when the
// updater runs from that folder (ownFolder). kCheckRead, or kCheckListFailed after saying why in a message
// box.
int CheckForUpdates(CAutoUpdater& updater, HWND window, const wxString& folder, const wxString& ownFolder,
                    const wxString& location);

// Drivers and COM registration belong to another platform: each is logged and reports success.
void RefreshFtdiDriver(CAutoUpdater& updater);
void RegisterComhub(CAutoUpdater& updater);
void RegisterSpreadControl(CAutoUpdater& updater);
