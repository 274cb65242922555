/*
 * Drives one check of the suite's files against a server list by calling the inherited engine's
 * steps in a fixed order, with the caretaker's module records saying which extra folders to gather
 * and which of their files to force. The constructor initialises the caretaker first, because the
 * module walk and the callback for placed files both use its list. A check that fails returns
 * before the comparison, so the caller must look at the result before it starts a download.
 */
#include "Caretaker/AutoUpdater.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <wx/filename.h>

#include "Platform/Ansi.h"
#include "Platform/Http.h"
#include "Platform/Process.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// Compared whether or not it is there.
const wxString kComServer = "Comhub.so";

} // namespace

CVntModules::CVntModules(const char* name, const char* path)
    : m_name(name ? plat::AnsiToString(name) : wxString()),
      m_path(path ? plat::AnsiToString(path) : wxString()) {}

CAutoUpdater::CAutoUpdater(const wxString& suiteFolder)
    : m_suiteFolder(suiteFolder.empty() ? plat::GetProgramFolder() : suiteFolder) {
    m_caretaker.Init();
    GetCommonFileFolder();
    // A module library put in place is no longer forced by its module's record.
    onPlaced = [this](const CVntModuleInfo& file) {
        if (file.IsSecureFile())
            m_caretaker.SetUpdateNeeded(file.GetModule(), false);
    };
}

bool CAutoUpdater::InternetOkay() {
    return plat::HttpAvailable();
}

CAutoUpdater::ErrorType CAutoUpdater::CheckForUpdate(HWND window, const wxString& location) {
    BeginCheck(window, m_suiteFolder, plat::GetProgramFolder().CmpNoCase(m_suiteFolder) == 0);
    if (!InternetOkay()) {
        Log("Could not connect to the Internet\r\n");
        return NoInternet;
    }
    wxString why;
    switch (ReadList(location, why)) {
    case ListResult::NotOpened:
        return ListNotOpened;
    case ListResult::NotRead:
        return ListNotRead;
    case ListResult::Read:
        break;
    }
    // A newer updater ends the check with NoError before the suite's files are gathered or
    // compared; IsExeUpdate lets the caller tell this from a full check.
    if (UpdaterUpdate())
        return NoError;
    AddFolder(m_suiteFolder);
    AddInstalled(m_suiteFolder, kComServer);
    AddMissingRequired();
    if (!AddModuleLibraries()) {
        // With the file gone, the next caretaker Init writes a fresh placeholder file instead of
        // reading these records again.
        m_caretaker.DeleteModuleFile();
        return NoModuleLibraries;
    }
    Compare();
    return NoError;
}

bool CAutoUpdater::AddModuleLibraries() {
    bool found = false;
    // The walk uses the caretaker's one record cursor, so nothing inside the loop may start
    // another record walk on it.
    for (MODULEDATA* record = m_caretaker.GetFirstModule(); record; record = m_caretaker.GetNextModule()) {
        if (record->excluded)
            continue;
        for (CVntModuleInfo* file : AddFolder(record->GetFolder(), true)) {
            // This mark is what the constructor's callback tests before it clears the module's
            // stored updateNeeded flag.
            file->SetSecureFile(true);
            Log(wxString::Format("Module Name: %s   ForceUpdate=%s\r\n", record->GetName(),
                                 record->updateNeeded ? "True" : "False"));
            file->SetUpdateNeeded(record->updateNeeded != 0);
            found = true;
        }
    }
    return found;
}

bool CAutoUpdater::CheckUpdaterExe(const wxString& name, const wxString& version, const wxString& size,
                                   const wxString& sha256) {
    CVntModuleInfo listed(name, wxString(), size, 0);
    listed.SetVersion(version);
    listed.SetSha256(sha256);
    return CheckSelfUpdate(listed);
}

const wxString& CAutoUpdater::AppendPath(const wxString& folder, const wxString& name) {
    m_joined = ::AppendPath(folder, name);
    return m_joined;
}

const wxString& CAutoUpdater::GetCommonFileFolder() {
    if (m_commonFiles.empty())
        m_commonFiles = m_caretaker.GetCommonFilesDirectory();
    return m_commonFiles;
}

const wxString& CAutoUpdater::GetWindowsSystem32Folder(const wxString& sub) {
    return m_caretaker.GetWindowSystem32Directory(sub);
}

bool CAutoUpdater::Switch(const wxString& current, const wxString& replacement, bool /*atReboot*/) {
    // The backup lies in the same folder because rename cannot cross file systems; for the same
    // reason the replacement must be on current's file system.
    const wxString backup = ::AppendPath(wxFileName(current).GetPath(), "OldExecutable.bak");
    std::remove(backup.utf8_str());
    if (std::rename(current.utf8_str(), backup.utf8_str()) != 0)
        return false;
    return std::rename(replacement.utf8_str(), current.utf8_str()) == 0;
}

bool CAutoUpdater::IsDigits(const wxString& text) {
    // Empty text passes, since there is no character to fail.
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

wxString CAutoUpdater::GetExtension(const wxString& path) {
    const size_t dot = path.find_last_of('.');
    return dot == wxString::npos ? wxString() : path.Mid(dot + 1);
}

wxString CAutoUpdater::GetExecutable() {
    std::error_code ec;
    // With the error code passed in, a link that cannot be read gives an empty text instead of an
    // exception.
    return wxString::FromUTF8(std::filesystem::read_symlink("/proc/self/exe", ec).string());
}

char* CAutoUpdater::GetLine(char* text) {
    if (text) {
        m_lineText = text;
        m_linePos = 0;
    }
    if (!m_lineText || m_lineText[m_linePos] == 0)
        return nullptr;
    char* line = m_lineText + m_linePos;
    while (m_lineText[m_linePos] && m_lineText[m_linePos] != '\r' && m_lineText[m_linePos] != '\n')
        ++m_linePos;
    // A whole run of line ends is zeroed at once, so blank lines between texts are skipped:
    // "a\r\n\r\nb" gives "a", then "b", then nullptr. The position is kept between calls, so the
    // buffer must stay alive and writable until the last one.
    while (m_lineText[m_linePos] == '\r' || m_lineText[m_linePos] == '\n')
        m_lineText[m_linePos++] = 0;
    return line;
}
