// The host's part in updating: once per start it asks the update support whether the installation is out of
// date and offers to run the updater; Help "Check for updates..." asks the update-check service; and after a
// language change the host closes and the relaunch program starts it again. The host never updates files
// itself.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

#include "Platform/Types.h"

// Settings of the update prompt, under the host's settings key.
inline constexpr const char* kLastUpdateValue = "LastUpdate";
inline constexpr const char* kUpdateAvailableValue = "UpdateAvailable";
// The folder on the update server that holds the update list (a setting; empty until one is set).
inline constexpr const char* kUpdateLocationValue = "UpdateLocation";
// Days after an accepted update in which nothing is checked or offered.
inline constexpr int kQuietDays = 30;

// What the start-up check uses of the suite's update support: one object per check, which starts its own
// log when it is made.
class CHostUpdateSupport {
public:
    virtual ~CHostUpdateSupport() = default;
    // 0 when the update list was read and compared; anything else means no answer.
    virtual int CheckForUpdate(HWND owner, const wxString& location) = 0;
    // Whether the last successful check found a listed file newer than the installed one.
    virtual bool IsUpgradeNeeded() = 0;
};
// Makes the update support; null when there is none.
using UpdateSupportFactory = std::function<std::unique_ptr<CHostUpdateSupport>()>;

// The day of the year of today's UTC date, 1 to 365 (from a table without leap days: 1 March is 60 and 31
// December is 365 in every year).
int DayOfYear();
// The same for a month (1-12) and day of the month.
int DayOfYear(int month, int day);
// Days from one day of the year to another, across one turn of the year.
int DaysSince(int from, int to);

// The updater's file in the host folder.
wxString UpdaterPath(const wxString& hostFolder);
// Starts the updater in the host folder; false when it could not be started.
bool StartUpdater(const wxString& hostFolder);

// The start-up check (timer 1): offers the update once per start, as the settings and the update support
// say, with boxes owned by owner.
void RunStartupUpdateCheck(HWND owner, const wxString& hostFolder, const UpdateSupportFactory& support,
                           int today);

// "Check for updates...": asks the update-check service; all current is said with the caption given, else
// (or without the service) the updater is started.
void CheckForUpdatesCommand(HWND owner, const wxString& hostFolder, const wxString& caption);

// Starts the relaunch program hidden, which starts the host again after its pause.
bool StartRestart(const wxString& hostFolder);
