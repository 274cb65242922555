/*
 * Decides when the user is offered an update and starts the separate programs that do the work.
 * The start-up check weighs the stored settings against the update support's answer; the menu
 * command asks the update-check service and starts the updater unless told that all is current.
 * Dates are kept as a day of the year without the year, so the arithmetic wraps at 365 days.
 */
#include "Hostmain/UpdatePrompt.h"

#include <ctime>

#include <wx/filename.h>

#include "Hostmain/MainFrame.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "Services/IUpdateCheck.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr UINT kUpdateAvailableText = 4086;
constexpr UINT kUpdateAvailableCaption = 4087;
constexpr UINT kUpToDateText = 4089;

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

int DayOfYear(int month, int day) {
    if (month < 1 || month > 12)
        return day;
    return kDaysBeforeMonth[month - 1] + day;
}

int DayOfYear() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return DayOfYear(utc.tm_mon + 1, utc.tm_mday);
}

// With from 350 and to 10 the result is 10 - 350 + 365 = 25, still inside the 30 quiet days.
int DaysSince(int from, int to) {
    return to < from ? to - from + 365 : to - from;
}

wxString UpdaterPath(const wxString& hostFolder) {
    return AppendPath(hostFolder, "Refresher");
}

bool StartUpdater(const wxString& hostFolder) {
    return plat::StartProgram(UpdaterPath(hostFolder), {}, false, hostFolder);
}

void RunStartupUpdateCheck(HWND owner, const wxString& hostFolder, const UpdateSupportFactory& support,
                           int today) {
    std::unique_ptr<CHostUpdateSupport> updater = support ? support() : nullptr;
    plat::Registry& registry = plat::Registry::User();
    const DWORD available = registry.ReadDword(kHostSettingsKey, kUpdateAvailableValue).value_or(0);
    // With no stored day there is no quiet period, and the check goes on.
    if (const auto last = registry.ReadDword(kHostSettingsKey, kLastUpdateValue);
        last && DaysSince(static_cast<int>(*last), today) < kQuietDays)
        return;

    // A stored nonzero value skips the query below, so an offer declined earlier is repeated
    // without asking the update support again.
    bool flag = available != 0;
    if (!flag && updater) {
        const wxString location =
            registry.ReadString(kHostSettingsKey, kUpdateLocationValue).value_or(wxString());
        if (updater->CheckForUpdate(owner, location) == 0)
            flag = updater->IsUpgradeNeeded();
    }
    if (!flag || !wxFileName::FileExists(UpdaterPath(hostFolder)))
        return;
    if (::MessageBox(owner, GetResString(kUpdateAvailableText), GetResString(kUpdateAvailableCaption),
                     MB_YESNO) == IDYES) {
        StartUpdater(hostFolder);
        registry.WriteDword(kHostSettingsKey, kLastUpdateValue, static_cast<DWORD>(today));
    } else {
        registry.WriteDword(kHostSettingsKey, kUpdateAvailableValue, 1);
    }
}

void CheckForUpdatesCommand(HWND owner, const wxString& hostFolder, const wxString& caption) {
    auto check = svc::CreateService<svc::IUpdateCheck>(svc::UpdateCheckService);
    if (check) {
        // Starts at 1 so that a call that succeeds without filling it in still leads to the
        // updater.
        LONG needed = 1;
        const HRESULT result = check->CheckForUpdates(&needed);
        // Lets go of the service before the box opens, so it is not held while the user reads.
        check.service.reset();
        // A check that gave no answer leaves the decision to the updater's own check.
        if (SUCCEEDED(result) && needed == 0) {
            ::MessageBox(owner, GetResString(kUpToDateText), caption, MB_OK);
            return;
        }
    }
    StartUpdater(hostFolder);
}

bool StartRestart(const wxString& hostFolder) {
    return plat::StartProgram(AppendPath(hostFolder, "Relaunch"), {"restart", "Hostmain"}, true, hostFolder);
}
