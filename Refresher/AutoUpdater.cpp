#include "Refresher/AutoUpdater.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Window.h"
#include "Refresher/ZipEntry.h"
#include "Sheetbase/SuiteHelpers.h"

extern char** environ;

namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; BOIE9;ENUSMSNIP)";
constexpr const char* kTempName = "Temp.vnx";
constexpr int kSpecialUpdateSeconds = 240;

bool SameName(const wxString& a, const wxString& b) {
    return a.IsSameAs(b, false);
}

bool FileExists(const wxString& path) {
    return wxFileName::FileExists(path);
}

// Lower-case hex SHA-256 of a file; empty when it cannot be read.
std::string FileSha256(const wxString& path) {
    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f)
        return std::string();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    unsigned char buffer[1 << 16];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        EVP_DigestUpdate(ctx, buffer, n);
    ok = !std::ferror(f);
    std::fclose(f);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    if (!ok)
        return std::string();
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

long long FileSize(const wxString& path) {
    struct stat st;
    return ::stat(path.utf8_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The mode a new file takes: the old file's, else executable for programs and libraries.
mode_t ModeFor(const wxString& target) {
    struct stat st;
    if (::stat(target.utf8_str(), &st) == 0)
        return st.st_mode & 07777;
    const wxString name = wxFileName(target).GetFullName();
    return name.EndsWith(".so") || !name.Contains(".") ? 0755 : 0644;
}

wxString SystemErrorText(int error) {
    return wxString::FromUTF8(std::strerror(error));
}

} // namespace

wxString ReadUpdateLocation() {
    return plat::Registry::User().ReadString(kSuiteSettingsKey, kUpdateLocationValue).value_or(wxString());
}

CAutoUpdater::CAutoUpdater(const wxString& ownFolder, const wxString& logFolder) : m_ownFolder(ownFolder) {
    m_logPath = AppendPath(logFolder, "UpdateLog.Txt");
    m_log = std::fopen(m_logPath.utf8_str(), "wb");
    if (m_log) {
        static const unsigned char bom[2] = {0xFF, 0xFE};
        std::fwrite(bom, 1, 2, m_log);
        std::fflush(m_log);
    }
    m_http.SetUserAgent(kUserAgent);
    m_http.SetProgress([this](int percent) { PostProgress(UM_UPDATE_FILE_PROGRESS, percent); });
}

CAutoUpdater::~CAutoUpdater() {
    Cancel();
    Join();
    if (m_log)
        std::fclose(m_log);
}

void CAutoUpdater::WriteLog(const wxString& text) {
    std::lock_guard<std::mutex> g(m_logLock);
    if (!m_log)
        return;
    const wxCharBuffer bytes = text.mb_str(wxMBConvUTF16LE());
    std::fwrite(bytes.data(), 1, bytes.length(), m_log);
    std::fflush(m_log);
}

const wchar_t* CAutoUpdater::KeepRowText(const wxString& text) {
    std::lock_guard<std::mutex> g(m_rowLock);
    m_rowTexts.push_back(text.ToStdWstring());
    return m_rowTexts.back().c_str();
}

void CAutoUpdater::SendRow(HWND window, const wxString& text) {
    m_rowsListed = true;
    ::SendMessage(window, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(KeepRowText(text)));
}

void CAutoUpdater::ReportRow(const wxString& text) {
    WriteLog(text + "\r\n");
    ::PostMessage(m_window, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(KeepRowText(text)));
}

void CAutoUpdater::PostProgress(UINT message, int percent) {
    ::PostMessage(m_window, message, 0, percent);
}

void CAutoUpdater::AddUpdate(int bytes) {
    ++m_updateCount;
    m_totalBytes += bytes;
}

// ---- the check

void CAutoUpdater::ListMissing(const ListedModule& listed, const wxString& versionPart) {
    CVntModuleInfo installed = listed;
    installed.SetFolder(m_installationFolder);
    installed.updateNeeded = true;
    installed.missing = true;
    installed.required = true;
    installed.notRequired = false;
    m_listed.push_back(listed);
    m_installed.push_back(installed);
    AddUpdate(listed.size);
    SendRow(m_window, listed.name + "|" + versionPart);
}

bool CAutoUpdater::CheckSelfUpdate(const ListedModule& listed) {
    if (!listed.name.Lower().StartsWith("refresher") && !SameName(listed.name, "Relaunch"))
        return false;
    const wxString installed = GetFileVersionText(AppendPath(m_installationFolder, listed.name));
    const int compared = CompareVersions(listed.version, installed);
    if (compared == -22) {
        ListMissing(listed, "Missing");
        return false;
    }
    if (compared == 1) {
        ListMissing(listed, installed);
        return true;
    }
    return false;
}

int CAutoUpdater::CheckForUpdates(HWND window, const wxString& folder, const wxString& location) {
    m_window = window;
    m_location = location;
    m_installationFolder = folder;
    m_listed.clear();
    m_installed.clear();
    m_runsFromInstallation = m_rowsListed = m_updaterUpdate = m_databasesInUse = false;
    m_updateCount = m_updatesDone = 0;
    m_totalBytes = m_bytesDone = 0;
    if (SameName(wxFileName(folder).GetFullPath(), wxFileName(m_ownFolder).GetFullPath())) {
        WriteLog("Running update from location.\r\n");
        m_runsFromInstallation = true;
    }
    WriteLog("Connected to the Internet\r\n");

    const wxString listName = location.Contains("Version5Test") ? kUpdateTestListName : kUpdateListName;
    const wxString url = JoinUrl(location, listName) +
                         wxString::Format("?tmp=%u", static_cast<unsigned>(std::time(nullptr) & 0xFFFFFFFFu));
    std::string text;
    if (location.empty() || !m_http.GetText(url, text)) {
        const wxString error =
            location.empty() ? wxString("No update location is set.") : m_http.LastErrorText();
        WriteLog(error + "\r\n");
        ::MessageBox(nullptr, error, "Update", MB_OK);
        return kCheckListFailed;
    }

    m_databases = {};
    bool selfSeen = false;
    for (ListedModule& module : ParseUpdateList(text)) {
        if (module.name == "VntUpdate_V5.exe")
            continue;
        if (!IsSafeListedName(module.name) ||
            (!module.specialUpdate.empty() && !IsSafeListedName(module.specialUpdate))) {
            WriteLog("Unusable file name in the update list: " + module.name + "\r\n");
            continue;
        }
        bool listedAsMissing = false;
        if (m_runsFromInstallation && !selfSeen) {
            const size_t before = m_listed.size();
            if (CheckSelfUpdate(module)) {
                WriteLog("Check UpdateExe set ExeUpdate = true.\r\n");
                m_updaterUpdate = true;
                return kCheckRead;
            }
            listedAsMissing = m_listed.size() != before;
            if (module.name.Contains("Refresher"))
                selfSeen = true;
        }
        if (SameName(module.name, "DStar2.db"))
            m_databases[1] = module;
        else if (SameName(module.name, "DStar"))
            m_databases[0] = module;
        else if (!listedAsMissing)
            m_listed.push_back(module);
    }

    FindInstalledFiles();
    CompareFiles(window);
    CheckDatabases(window);
    return kCheckRead;
}

void CAutoUpdater::FindInstalledFiles() {
    wxLogNull quiet;
    wxDir dir(m_installationFolder);
    wxString name;
    std::vector<wxString> names;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    for (const wxString& file : names) {
        const wxString path = AppendPath(m_installationFolder, file);
        // The suite's programs and libraries: "*.so", and programs without an extension.
        const bool library = file.EndsWith(".so");
        const bool program = !file.Contains(".") && ::access(path.utf8_str(), X_OK) == 0;
        if (!library && !program)
            continue;
        bool known = false;
        for (const CVntModuleInfo& i : m_installed)
            known = known || SameName(i.name, file);
        if (known)
            continue;
        CVntModuleInfo record;
        record.SetFolder(m_installationFolder);
        record.SetName(file);
        m_installed.push_back(record);
    }
    for (const ListedModule& listed : m_listed) {
        if (!listed.required || SameName(listed.name, "Comhub.so"))
            continue;
        bool found = false;
        for (const CVntModuleInfo& i : m_installed)
            found = found || SameName(i.name, listed.name);
        if (found)
            continue;
        WriteLog(wxString::Format("Missing required file %s\r\n", listed.name));
        CVntModuleInfo record;
        record.SetFolder(m_installationFolder);
        record.SetName(listed.name);
        record.missing = true;
        m_installed.push_back(record);
    }
}

bool CAutoUpdater::IsUpdateNeeded(const CVntModuleInfo& listed, CVntModuleInfo& installed) {
    WriteLog(wxString::Format("Check file version for %s  and  %s\r\n", listed.name, installed.name));
    if (!SameName(listed.name, installed.name))
        return false;
    installed.version = GetFileVersionText(installed.fullPath);
    WriteLog(wxString::Format("Compare version %s  and  %s\r\n", listed.version, installed.version));
    if (installed.version.empty() || installed.missing)
        return true;
    if (CompareVersions(listed.version, installed.version) == 1) {
        WriteLog("Update needed\r\n");
        return true;
    }
    return false;
}

void CAutoUpdater::CompareFiles(HWND window) {
    for (CVntModuleInfo& installed : m_installed) {
        if (installed.updateNeeded)
            continue; // listed by the updater's own check already
        const ListedModule* listed = nullptr;
        for (const ListedModule& l : m_listed)
            if (!listed && SameName(l.name, installed.name))
                listed = &l;
        if (!listed)
            continue;
        if (listed->usesDStarDatabases) {
            WriteLog(wxString::Format("File: %s  DStar:%d\r\n", listed->name, 1));
            m_databasesInUse = true;
        }
        const bool needed = IsUpdateNeeded(*listed, installed) || !listed->specialUpdate.empty();
        if (needed) {
            installed.specialUpdate = listed->specialUpdate;
            installed.notRequired = listed->notRequired;
            installed.required = listed->required;
            installed.languageSizes = listed->languageSizes;
            installed.languageSha256 = listed->languageSha256;
            installed.sha256 = listed->sha256;
            WriteLog(wxString::Format("File: %s  Version:%s dl_size=%d \r\n", installed.name,
                                      installed.version, listed->size));
            SendRow(window, installed.name + "|" + installed.version);
            installed.updateNeeded = true;
            installed.size = listed->size;
            installed.version = listed->version;
            AddUpdate(listed->size);
        }
        if (listed->helpChecksum != 0) {
            installed.helpChecksum = listed->helpChecksum;
            installed.helpFileSize = listed->helpFileSize;
            installed.helpSha256 = listed->helpSha256;
            const wxString help = HelpFileOf(installed.fullPath);
            WriteLog(wxString::Format("Check Help File: %s\r\n", help));
            bool current = false;
            if (FileExists(help)) {
                WORD major, minor, build, revision, sum = 0;
                DWORD size;
                GetFileVersionSizeChecksum(help, major, minor, build, revision, size, sum);
                WriteLog(
                    wxString::Format("Help File %s\r\ncksums: %d %d\r\n", help, sum, listed->helpChecksum));
                current = sum == listed->helpChecksum;
            } else {
                WriteLog("No Help File\r\n");
            }
            if (!current) {
                installed.helpUpdateNeeded = true;
                AddUpdate(listed->helpFileSize);
                SendRow(window, installed.baseName + ".htb|Help File");
            }
        }
    }
}

void CAutoUpdater::CheckDatabases(HWND window) {
    const wxString folder = AppendPath(plat::GetUserDataFolder(), "Wavesmiths");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    plat::Registry& registry = plat::Registry::User();
    struct Database {
        const char* name;
        const char* logFormat;
        const char* pathValue;
        const char* versionValue;
    };
    static const Database kDatabases[2] = {
        {"DStar", "DStar in XML=%d DStarDB=%d\r\n", "DBPath", "DSTAR Version"},
        {"DStar2.db", "DStar2 in XML=%d DStarDB=%d\r\n", "DBPath2", "DSTAR2 Version"},
    };
    for (int d = 0; d < 2; ++d) {
        const ListedModule& listed = m_databases[d];
        const bool present = !listed.name.empty();
        WriteLog(wxString::Format(kDatabases[d].logFormat, present ? 1 : 0, m_databasesInUse ? 1 : 0));
        if (!present || !m_databasesInUse)
            continue;
        const wxString standard = AppendPath(folder, kDatabases[d].name);
        if (!registry.CreateKey(kDStarCalcKey))
            return;
        bool fetch = false;
        const std::optional<wxString> path = registry.ReadString(kDStarCalcKey, kDatabases[d].pathValue);
        if (path && *path != standard) {
            registry.WriteString(kDStarCalcKey, kDatabases[d].pathValue, standard);
            fetch = true;
        }
        wxString installedVersion =
            registry.ReadString(kDStarCalcKey, kDatabases[d].versionValue).value_or(wxString()).Left(4);
        if (!FileExists(standard))
            installedVersion.clear();
        long listedNumber = 0;
        long installedNumber = 0;
        listed.version.ToLong(&listedNumber);
        installedVersion.ToLong(&installedNumber);
        WriteLog(wxString::Format("Installed DStar Versionx='%s'  Web Version=%s   RegVersion=%s  "
                                  "QueryCount=%d   Vxml=%d  Vreg=%d\r\n",
                                  installedVersion, listed.version, installedVersion, 1,
                                  static_cast<int>(listedNumber), static_cast<int>(installedNumber)));
        if (installedVersion.empty() || installedNumber < listedNumber) {
            if (!path)
                registry.WriteString(kDStarCalcKey, kDatabases[d].pathValue, standard);
            fetch = true;
        }
        if (!fetch)
            continue;
        CVntModuleInfo record = listed;
        record.SetFolder(folder);
        record.updateNeeded = true;
        record.databaseUpdate = true;
        m_installed.push_back(record);
        AddUpdate(listed.size);
        SendRow(window, listed.name + "|Database");
    }
}

// ---- the update

bool CAutoUpdater::StartUpdate(const wxString& location) {
    Join();
    m_location = location;
    m_busy = true;
    WriteLog("Start thread to download files.\r\n");
    m_worker = std::thread([this] {
        {
            std::lock_guard<std::mutex> g(m_cancelLock);
            m_cancel = false;
        }
        m_http.SetAbort(false);
        UpdateFiles();
    });
    return true;
}

void CAutoUpdater::Join() {
    if (m_worker.joinable())
        m_worker.join();
}

void CAutoUpdater::Cancel() {
    m_http.SetAbort(true);
    std::lock_guard<std::mutex> g(m_cancelLock);
    m_cancel = true;
}

bool CAutoUpdater::IsCancelled() {
    std::lock_guard<std::mutex> g(m_cancelLock);
    return m_cancel;
}

bool CAutoUpdater::DownloadFile(const wxString& url, const wxString& localPath, int expectedSize,
                                const std::string& expectedSha256) {
    PostProgress(UM_UPDATE_FILE_PROGRESS, 0);
    if (expectedSha256.empty()) {
        // Nothing is put in place that the list does not vouch for.
        WriteLog(wxString::Format("%s  no SHA-256 in the update list\r\n", url));
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_http.Download(url, localPath, expectedSize)) {
            const long long size = FileSize(localPath);
            if (size == expectedSize) {
                if (FileSha256(localPath) == expectedSha256)
                    return true;
                WriteLog(wxString::Format("%s  SHA-256 differs from the update list\r\n", url));
            } else {
                WriteLog(wxString::Format("%s  FileSize=%d  dl_size=%d\r\n", url, static_cast<int>(size),
                                          expectedSize));
            }
        } else {
            WriteLog(m_http.LastErrorText() + "\r\n");
        }
        PostProgress(UM_UPDATE_FILE_PROGRESS, 0);
        if (IsCancelled())
            break;
    }
    return false;
}

int CAutoUpdater::RunAndWait(const wxString& program, const wxString& arguments, int seconds) {
    std::vector<std::string> parts{program.utf8_string()};
    for (const wxString& a : wxSplit(arguments, ' ', '\0'))
        if (!a.empty())
            parts.push_back(a.utf8_string());
    std::vector<char*> argv;
    for (std::string& p : parts)
        argv.push_back(p.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return error;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            return 0;
        if (std::chrono::steady_clock::now() >= end) {
            // Left running; its exit is collected by no one but does no harm once we end.
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool CAutoUpdater::InstallFile(const wxString& temp, const wxString& target, const CVntModuleInfo& record,
                               int step) {
    // The old file stays until the new one is renamed over it in one step.
    WriteLog(wxString::Format("Rename file %s to %s\r\n", temp, target));
    if (::chmod(temp.utf8_str(), ModeFor(target)) != 0 ||
        std::rename(temp.utf8_str(), target.utf8_str()) != 0) {
        const int error = errno;
        WriteLog(wxString::Format("FileException%d\r\n", step));
        WriteLog(SystemErrorText(error) + "\r\n");
        ReportRow(record.name + "|" + record.version + "|Canceled");
        ::unlink(temp.utf8_str());
        return false;
    }
    return true;
}

void CAutoUpdater::FileDone(const CVntModuleInfo& record, int size) {
    (void)record;
    m_bytesDone += size;
    ++m_updatesDone;
    WriteLog(wxString::Format("total bytes = %d, m_dwTotalBytes = %d, filesize = %d\r\n",
                              static_cast<int>(m_bytesDone / 1000), static_cast<int>(m_totalBytes / 1000),
                              size));
    // Only empty files: then the count of files tells the progress.
    const int percent = m_totalBytes > 0 ? static_cast<int>(m_bytesDone * 100 / m_totalBytes)
                                         : (m_updateCount > 0 ? m_updatesDone * 100 / m_updateCount : 100);
    WriteLog(wxString::Format("Total Progress  %d\r\n", percent));
    PostProgress(UM_UPDATE_TOTAL_PROGRESS, percent);
}

void CAutoUpdater::UpdateLanguagePacks(const CVntModuleInfo& record) {
    const wxString langFolder = AppendPath(record.folder, "Lang");
    for (int i = 0; i < kLanguageCount; ++i) {
        const wxString name = LanguagePackNameOf(record.name, kLanguagePacks[i].code);
        if (record.languageSizes[i] == 0 || name.empty())
            continue;
        if (!wxFileName::DirExists(langFolder))
            wxFileName::Mkdir(langFolder, 0755, wxPATH_MKDIR_FULL);
        const wxString url = JoinUrl(JoinUrl(m_location, "Lang"), name);
        const wxString target = AppendPath(langFolder, name);
        const wxString temp = AppendPath(langFolder, kTempName);
        WriteLog(wxString::Format("Start Downloading %s to %s\r\n   IsFileMissing=%d  dl_size=%d\r\n", url,
                                  temp, 0, record.languageSizes[i]));
        if (DownloadFile(url, temp, record.languageSizes[i], record.languageSha256[i])) {
            WriteLog(wxString::Format("Rename file %s to %s\r\n", temp, target));
            if (::chmod(temp.utf8_str(), 0644) != 0 || std::rename(temp.utf8_str(), target.utf8_str()) != 0)
                WriteLog(SystemErrorText(errno) + "\r\n");
        }
        ::unlink(temp.utf8_str());
    }
}

void CAutoUpdater::UpdateHelpFile(const CVntModuleInfo& record) {
    const wxString helpName = record.baseName + ".htb";
    const wxString url = JoinUrl(JoinUrl(m_location, "Help"), ServerHelpNameOf(record.name));
    const wxString target = HelpFileOf(record.fullPath);
    const wxString temp = AppendPath(record.folder, kTempName);
    ReportRow(helpName + "||Updating");
    WriteLog(wxString::Format("Start Downloading File to  %s\r\n", temp));
    if (!DownloadFile(url, temp, record.helpFileSize, record.helpSha256)) {
        ReportRow(helpName + "||Canceled");
        ::unlink(temp.utf8_str());
        return;
    }
    CVntModuleInfo help = record;
    help.name = helpName;
    help.version.clear();
    if (!InstallFile(temp, target, help, 2))
        return;
    ReportRow(helpName + "||Updated");
    WriteLog(wxString::Format("Finished Downloading File to  %s\r\n", target));
    FileDone(record, record.helpFileSize);
}

bool CAutoUpdater::UpdateFiles() {
    for (CVntModuleInfo& record : m_installed) {
        if (IsCancelled()) {
            WriteLog("Download stopped by user. (in UpdateFiles)\r\n");
            m_busy = false;
            return false;
        }
        WriteLog(wxString::Format("\r\nNext File to download: %s  IsUpdateNeed = %d\r\n", record.name,
                                  record.updateNeeded ? 1 : 0));
        if (record.updateNeeded) {
            const bool special = !record.specialUpdate.empty();
            wxString url = JoinUrl(m_location, special ? record.specialUpdate : record.name);
            const wxString target =
                special ? AppendPath(m_installationFolder, record.specialUpdate) : record.fullPath;
            const wxString temp = AppendPath(special ? m_installationFolder : record.folder, kTempName);
            if (record.databaseUpdate) {
                if (SameName(record.name, "DStar"))
                    url += ".zip";
                else if (url.EndsWith(".db"))
                    url = url.Left(url.length() - 3) + ".zip";
            }
            ReportRow(record.name + "||Updating");
            WriteLog(wxString::Format("Start Downloading %s to %s\r\n   IsFileMissing=%d  dl_size=%d\r\n",
                                      url, temp, record.missing ? 1 : 0, record.size));
            bool installed = false;
            if (!DownloadFile(url, temp, record.size, record.sha256)) {
                ReportRow(record.name + "|" + record.version + "|Canceled");
                ::unlink(temp.utf8_str());
            } else if (target.Contains("Refresher") && !special) {
                plat::Registry::User().WriteString(kSuiteSettingsKey, "UpdaterV5", record.name);
                if (m_updaterUpdate) {
                    // The relaunch program puts the new updater in place once this one has ended.
                    ::chmod(temp.utf8_str(), ModeFor(target));
                    m_busy = false;
                    return true;
                }
                installed = InstallFile(temp, target, record, 1);
            } else if (special) {
                // A one-off installer: checked against the list by the download, run, then removed.
                installed = InstallFile(temp, target, record, 1);
                if (installed) {
                    ::chmod(target.utf8_str(), 0700);
                    RunAndWait(target, wxString(), kSpecialUpdateSeconds);
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    WriteLog(wxString::Format("Remove file %s\r\n", target));
                    ::unlink(target.utf8_str());
                }
            } else if (record.databaseUpdate) {
                WriteLog(wxString::Format("Rename file %s to %s\r\n", temp, target));
                installed = ExtractFirstZipEntry(temp, target);
                if (!installed) {
                    WriteLog("FileException1\r\nThe database archive is damaged.\r\n");
                    ReportRow(record.name + "|" + record.version + "|Canceled");
                }
                ::unlink(temp.utf8_str());
            } else {
                installed = InstallFile(temp, target, record, 1);
            }
            if (installed) {
                if (target.Contains("Comhub"))
                    WriteLog(wxString::Format("Registered %s\r\n", target));
                if (record.databaseUpdate) {
                    const char* value = SameName(record.name, "DStar") ? "DSTAR Version" : "DSTAR2 Version";
                    plat::Registry::User().WriteString(kDStarCalcKey, value, record.version.Left(9));
                }
                UpdateLanguagePacks(record);
                ReportRow(record.name + "|" + GetFileVersionText(special ? record.fullPath : target) +
                          "|Updated");
                WriteLog(wxString::Format("Finished Downloading File to  %s\r\n", target));
                FileDone(record, record.size);
            }
        }
        if (record.helpUpdateNeeded)
            UpdateHelpFile(record);
    }
    WriteLog("Update Finished");
    plat::Registry::User().WriteDword(kSuiteSettingsKey, "UpdateAvailable", 0);
    m_busy = false;
    return true;
}

void CAutoUpdater::RefreshFtdiDriver() {
    WriteLog("The FTDI driver is the system's own here; nothing to refresh.\r\n");
}

void CAutoUpdater::RegisterComhub() {
    WriteLog("Comhub needs no registration here.\r\n");
}

void CAutoUpdater::RegisterSpreadControl() {
    WriteLog("The spreadsheet control needs no registration here.\r\n");
}
