#include "Caretaker/AutoUpdater.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <pugixml.hpp>

#include <wx/filename.h>
#include <wx/log.h>

#include "Platform/Ansi.h"
#include "Platform/Http.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Window.h"
#include "Sheetbase/SuiteHelpers.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const wxString kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
const wxString kDStarKey = "Software\\Vantrel V5\\Wavesmith\\DStarCalc";
const wxString kTempName = "Temp.vnx";
const wxString kHelpExt = ".htb";
const wxString kComServer = "Comhub.so";
const wxString kOldUpdater = "VntUpdateV4u";
constexpr size_t kMaxListBytes = 1024 * 1024;

// The stop flags of every updater are guarded by one lock.
std::mutex g_stopLock;

struct LanguageInfo {
    const char* element; // the list's size element
    const char* code;    // the pack's suffix
};
constexpr LanguageInfo kLanguages[] = {{"GermanLang", "DEU"},   {"FrenchLang", "FRA"},
                                       {"ItalianLang", "ITA"},  {"SpanishLang", "ESN"},
                                       {"JapaneseLang", "JPN"}, {"PortugueseLang", "PTB"}};
static_assert(std::size(kLanguages) == static_cast<size_t>(UpdateLanguage::Count));

DWORD DecimalValue(const wxString& text) {
    unsigned long value = 0;
    return text.ToULong(&value) && value <= 0xFFFFFFFFul ? static_cast<DWORD>(value) : 0;
}

// The leading decimal number of a text (0 when it has none).
long LeadingNumber(const wxString& text) {
    long value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9' || value > 100000000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A name from the list that is a plain file name: no separators, no "..", no control characters.
bool IsSafeListName(const wxString& name) {
    return !name.empty() && !name.Contains("/") && !name.Contains("\\") && !name.Contains("..") &&
           std::none_of(name.begin(), name.end(), [](wxUniChar c) { return c < 0x20 || c == 0x7F; });
}

bool IsProgramName(const wxString& name) {
    return !name.Contains(".");
}

// A program or library of the suite: "*.so", or an executable file without extension.
bool IsSuiteBinary(const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec))
        return false;
    const wxString name = wxString::FromUTF8(entry.path().filename().string());
    if (name.EndsWith(".so"))
        return true;
    return IsProgramName(name) && ::access(entry.path().c_str(), X_OK) == 0;
}

// Names of the folder's entries that pass the test, sorted.
template <class Test> std::vector<wxString> FolderEntries(const wxString& folder, Test test) {
    std::vector<wxString> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.utf8_string(), ec)) {
        if (test(e))
            names.push_back(wxString::FromUTF8(e.path().filename().string()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The help book of a program or library: its name without extension (and without a final "u"), ".htb".
wxString HelpBookPath(const wxString& fullName) {
    const size_t slash = fullName.find_last_of('/');
    const wxString folder = slash == wxString::npos ? wxString() : fullName.Left(slash + 1);
    wxString name = slash == wxString::npos ? fullName : fullName.Mid(slash + 1);
    if (name.EndsWith(".so"))
        name.RemoveLast(3);
    if (name.EndsWith("u"))
        name.RemoveLast();
    return folder + name + kHelpExt;
}

// A language pack's file name: the name without ".so", the code, ".res".
wxString LanguagePackName(const wxString& name, const char* code) {
    wxString base = name;
    if (base.EndsWith(".so"))
        base.RemoveLast(3);
    return base + code + ".res";
}

wxString Sha256OfFile(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    if (!in)
        return wxString();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(ctx);
        return wxString();
    }
    char piece[65536];
    while (in) {
        in.read(piece, sizeof piece);
        EVP_DigestUpdate(ctx, piece, static_cast<size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool ok = !in.bad() && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        return wxString();
    wxString hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += wxString::Format("%02x", digest[i]);
    return hex;
}

// The 16-bit byte sum the list gives for help books.
WORD ByteSumOfFile(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    WORD sum = 0;
    char piece[65536];
    while (in) {
        in.read(piece, sizeof piece);
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            sum = static_cast<WORD>(sum + static_cast<unsigned char>(piece[i]));
    }
    return sum;
}

wxString ErrnoText(int code) {
    return wxString::FromUTF8(std::strerror(code));
}

bool RemoveFile(const wxString& path) {
    return ::unlink(path.utf8_string().c_str()) == 0;
}

} // namespace

// ---- CVntModuleInfo

CVntModuleInfo::CVntModuleInfo(const wxString& name, const wxString& folder, const wxString& fileSize,
                               BYTE checksum)
    : m_name(name), m_checksum(checksum), m_fileSize(DecimalValue(fileSize)) {
    m_module = name.BeforeFirst('.');
    SetPath(folder);
}

void CVntModuleInfo::SetPath(const wxString& folder) {
    m_folder = folder;
    m_fullName = ::AppendPath(folder, m_name);
}

wxString CVntModuleInfo::GetHelpFileName() const {
    return m_module + kHelpExt;
}

void CVntModuleInfo::SetLangSize(UpdateLanguage language, DWORD size) {
    m_langSizes[static_cast<int>(language)] = size;
}

DWORD CVntModuleInfo::GetLangSize(UpdateLanguage language) const {
    return m_langSizes[static_cast<int>(language)];
}

void CVntModuleInfo::SetLangSha256(UpdateLanguage language, const wxString& hex) {
    m_langSha256[static_cast<int>(language)] = hex.Lower();
}

wxString CVntModuleInfo::GetLangSha256(UpdateLanguage language) const {
    return m_langSha256[static_cast<int>(language)];
}

CVntModules::CVntModules(const char* name, const char* path)
    : m_name(name ? plat::AnsiToString(name) : wxString()),
      m_path(path ? plat::AnsiToString(path) : wxString()) {}

// ---- CAutoUpdater: set-up and helpers

CAutoUpdater::CAutoUpdater(const wxString& suiteFolder)
    : m_suiteFolder(suiteFolder.empty() ? plat::GetProgramFolder() : suiteFolder) {
    m_caretaker.Init();
    GetCommonFileFolder();
    m_rowText = m_caretaker.GetAllUserCaretakerPath();
    m_logPath = AppendPath(m_rowText, "UpdateLog.Txt");
    // The log is for support, never a reason to bother the user: a folder that cannot take it leaves the
    // check without one, and the toolkit is not to report that in a box of its own.
    wxLogNull quiet;
    if (m_log.Open(m_logPath, "wb")) {
        const unsigned char bom[2] = {0xFF, 0xFE};
        m_log.Write(bom, 2);
        m_log.Flush();
    }
    m_sessionOk = InternetOkay();
}

CAutoUpdater::~CAutoUpdater() {
    Destory();
}

void CAutoUpdater::Destory() {
    StopDownload();
    if (m_worker.joinable())
        m_worker.join();
    m_listed.clear();
    m_machine.clear();
    std::lock_guard<std::mutex> guard(m_logLock);
    if (m_log.IsOpened())
        m_log.Close();
}

bool CAutoUpdater::InternetOkay() {
    return plat::HttpAvailable();
}

void CAutoUpdater::LogMessage(const wxString& text) {
    std::lock_guard<std::mutex> guard(m_logLock);
    if (!m_log.IsOpened())
        return;
    const std::u16string units = plat::ToUtf16(text);
    std::vector<uint8_t> bytes(units.size() * 2);
    plat::WriteUtf16LE(bytes.data(), units.size(), text);
    m_log.Write(bytes.data(), bytes.size());
    m_log.Flush();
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

int CAutoUpdater::CompareVersions(const wxString& first, const wxString& second) {
    auto parse = [](const wxString& text, unsigned long long parts[4]) {
        int count = 0;
        for (const wxString& piece : wxSplit(text, '.', 0)) {
            if (piece.empty())
                continue;
            if (count == 4 || !IsDigits(piece) || piece.length() > 18 || !piece.ToULongLong(&parts[count]))
                return false;
            ++count;
        }
        return count > 0;
    };
    unsigned long long a[4] = {};
    unsigned long long b[4] = {};
    if (!parse(first, a))
        return -21;
    if (!parse(second, b))
        return -22;
    if (b[0] < 4)
        return -1;
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

wxString CAutoUpdater::FormatFileVersion(WORD major, WORD minor, WORD build, WORD revision) {
    if (build || revision)
        return wxString::Format("%d.%d.%d.%d", major, minor, build, revision);
    if (major || minor)
        return wxString::Format("%d.%d", major, minor);
    return wxString();
}

wxString CAutoUpdater::GetFileVersion(const wxString& path) {
    WORD major, minor, build, revision, checksum;
    DWORD size;
    if (!GetFileVersionSizeChecksum(path, major, minor, build, revision, size, checksum))
        return wxString();
    return FormatFileVersion(major, minor, build, revision);
}

bool CAutoUpdater::IsDigits(const wxString& text) {
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

wxString CAutoUpdater::GetExtension(const wxString& path) {
    const size_t dot = path.find_last_of('.');
    return dot == wxString::npos ? wxString() : path.Mid(dot + 1);
}

wxString CAutoUpdater::GetExecutable() {
    std::error_code ec;
    return wxString::FromUTF8(fs::read_symlink("/proc/self/exe", ec).string());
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
    while (m_lineText[m_linePos] == '\r' || m_lineText[m_linePos] == '\n')
        m_lineText[m_linePos++] = 0;
    return line;
}

DWORD CAutoUpdater::RunAndWait(const wxString& program, const wxString& arguments, int seconds) {
    std::vector<std::string> strings;
    strings.push_back(wxFileName(program).GetFullName().utf8_string());
    for (const wxString& a : wxSplit(arguments, ' ', 0)) {
        if (!a.empty())
            strings.push_back(a.utf8_string());
    }
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const std::string path = program.utf8_string();
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return static_cast<DWORD>(rc);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            break;
        ::usleep(20000);
    }
    return 0;
}

bool CAutoUpdater::Switch(const wxString& current, const wxString& replacement, bool /*atReboot*/) {
    const wxString backup = ::AppendPath(wxFileName(current).GetPath(), "OldExecutable.bak");
    RemoveFile(backup);
    if (std::rename(current.utf8_string().c_str(), backup.utf8_string().c_str()) != 0)
        return false;
    return std::rename(replacement.utf8_string().c_str(), current.utf8_string().c_str()) == 0;
}

void CAutoUpdater::SendRow(const wxString& row) {
    m_rowText = row;
    if (!m_window)
        return;
    const std::u16string units = plat::ToUtf16(row);
    ::SendMessage(m_window, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(units.c_str()));
}

// ---- CAutoUpdater: the check

bool CAutoUpdater::FetchList(const wxString& url, std::string& text, ErrorType& error) {
    plat::HttpRequest request;
    request.url = url.utf8_string();
    request.userAgent = "VantrelAutoUpdateAgent";
    bool tooLarge = false;
    request.onData = [&text, &tooLarge](const char* data, size_t size) {
        if (text.size() + size > kMaxListBytes) {
            tooLarge = true;
            return false;
        }
        text.append(data, size);
        return true;
    };
    const plat::HttpResult result = plat::HttpGet(request);
    if (result.error == plat::HttpError::Setup || result.error == plat::HttpError::Connect) {
        Log(wxString::Format("Failed to GetSession for %s (%s)\r\n", url, result.message));
        error = ListNotOpened;
        return false;
    }
    if (result.error == plat::HttpError::Status && result.status == 404) {
        Log("DownloadConfig Failed (File not found)\r\n");
        error = ListNotRead;
        return false;
    }
    if (!result.Ok() || text.empty()) {
        Log(tooLarge ? wxString("DownloadConfig Failed (list too large)\r\n")
                     : wxString::Format("DownloadConfig Failed\r\n%s\r\n", result.message));
        error = ListNotRead;
        return false;
    }
    if (text.find("Error 404") != std::string::npos) {
        Log("DownloadConfig Failed (File not found)\r\n");
        error = ListNotRead;
        return false;
    }
    return true;
}

// One "Module" element's values with their defaults.
struct CAutoUpdater::ListEntry {
    wxString name, fileSize, version, required, dstar, specialUpdate, sha256, helpSha256;
    wxString helpChecksum = "0", helpFileSize = "0";
    wxString langSizes[std::size(kLanguages)];
    wxString langSha256[std::size(kLanguages)];

    explicit ListEntry(const pugi::xml_node& module) {
        auto child = [&module](const char* element, const wxString& fallback) {
            const pugi::xml_node node = module.child(element);
            return node ? wxString::FromUTF8(node.text().as_string()) : fallback;
        };
        name = wxString::FromUTF8(module.attribute("Name").as_string());
        fileSize = child("FileSize", "");
        version = child("Version", "");
        required = child("Required", "");
        helpChecksum = child("HelpCksum", "0");
        helpFileSize = child("HelpFileSize", "0");
        dstar = child("DStarDB", "");
        specialUpdate = child("SpecialUpdate", "");
        sha256 = child(kSha256Element, "");
        helpSha256 = child(kHelpSha256Element, "");
        for (size_t i = 0; i < std::size(kLanguages); ++i) {
            langSizes[i] = child(kLanguages[i].element, "0");
            langSha256[i] = child((std::string(kLanguages[i].element) + kLangSha256Suffix).c_str(), "");
        }
    }
};

CAutoUpdater::ErrorType CAutoUpdater::CheckForUpdate(HWND window, const wxString& location) {
    m_dstar.reset();
    m_dstar2.reset();
    m_runsFromSuite = plat::GetProgramFolder().CmpNoCase(m_suiteFolder) == 0;
    if (m_runsFromSuite)
        Log("Running update from location.\r\n");
    if (!m_sessionOk) {
        Log("Could not connect to the Internet\r\n");
        return NoInternet;
    }
    Log("Connected to the Internet\r\n");
    m_exeUpdate = false;
    m_window = window;
    m_filesToDownload = 0;
    m_totalSize = 0;
    m_upgradeNeeded = false;

    const wxString listName = location.Contains(kTestLocationMark) ? kTestUpdateListName : kUpdateListName;
    const wxString url = ::AppendPath(location, listName) +
                         wxString::Format("?tmp=%u", static_cast<unsigned>(std::time(nullptr) & 0xFFFFFFFFu));
    std::string text;
    ErrorType error = NoError;
    if (!FetchList(url, text, error))
        return error;

    m_listed.clear();
    m_machine.clear();
    m_dstarInUse = false;
    bool updaterPending = true;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        Log("DownloadConfig Failed (the list is no XML)\r\n");
        return ListNotRead;
    }
    for (const pugi::xml_node& module : doc.document_element().children("Module")) {
        m_dstarInUse = false;
        const ListEntry entry(module);
        if (entry.name == kOldUpdater)
            continue;
        if (!IsSafeListName(entry.name) ||
            (!entry.specialUpdate.empty() && !IsSafeListName(entry.specialUpdate))) {
            Log(wxString::Format("Refused list entry %s  SpecialUpdate=|%s|\r\n", entry.name,
                                 entry.specialUpdate));
            continue;
        }
        const bool required = entry.required.CmpNoCase("true") == 0;
        m_dstarInUse = entry.dstar.CmpNoCase("true") == 0;
        if (updaterPending && m_runsFromSuite) {
            if (CheckUpdaterExe(entry.name, entry.version, entry.fileSize, entry.sha256)) {
                Log("Check UpdateExe set ExeUpdate = true.\r\n");
                m_exeUpdate = true;
                return NoError;
            }
            if (entry.name.Contains("Refresher"))
                updaterPending = false;
        }
        auto makeEntry = [&entry] {
            auto info = std::make_unique<CVntModuleInfo>(entry.name, "", entry.fileSize, 0);
            info->SetVersion(entry.version);
            info->SetSha256(entry.sha256);
            return info;
        };
        if (entry.name.CmpNoCase("DStar2.db") == 0) {
            m_dstar2 = makeEntry();
            continue;
        }
        if (entry.name.CmpNoCase("DStar") == 0) {
            m_dstar = makeEntry();
            continue;
        }
        auto info = makeEntry();
        if (entry.helpChecksum != "0")
            info->SetHelpCksum(static_cast<WORD>(DecimalValue(entry.helpChecksum)));
        if (entry.helpFileSize != "0")
            info->SetHelpFileSize(DecimalValue(entry.helpFileSize));
        info->SetHelpSha256(entry.helpSha256);
        if (required)
            info->SetRequired(true);
        info->SetDStarDB(m_dstarInUse);
        info->SetSpecialUpdate(entry.specialUpdate);
        Log(wxString::Format("Module=%s  SpecialUpdate=|%s|\n", info->GetModule(), entry.specialUpdate));
        for (size_t i = 0; i < std::size(kLanguages); ++i) {
            info->SetLangSize(static_cast<UpdateLanguage>(i), DecimalValue(entry.langSizes[i]));
            info->SetLangSha256(static_cast<UpdateLanguage>(i), entry.langSha256[i]);
        }
        m_listed.push_back(std::move(info));
    }

    m_dstarInUse = false;
    GatherSuiteFiles();
    for (const auto& listed : m_listed) {
        if (!listed->IsRequired())
            continue;
        const bool present = std::any_of(m_machine.begin(), m_machine.end(), [&listed](const auto& file) {
            return file->GetName().CmpNoCase(listed->GetName()) == 0;
        });
        if (!present && listed->GetName().CmpNoCase(kComServer) != 0) {
            Log(wxString::Format("Missing required file %s\r\n", listed->GetName()));
            auto missing = std::make_unique<CVntModuleInfo>(listed->GetName(), m_suiteFolder, "0", 0);
            missing->SetFileMissing(true);
            m_machine.push_back(std::move(missing));
        }
    }
    if (!GatherModuleLibraries()) {
        m_caretaker.DeleteModuleFile();
        return NoModuleLibraries;
    }

    // Compare.
    m_upgradeNeeded = false;
    m_filesToDownload = 0;
    m_totalSize = 0;
    const size_t machineCount = m_machine.size();
    for (size_t i = 0; i < machineCount; ++i) {
        CVntModuleInfo* file = m_machine[i].get();
        auto match = std::find_if(m_listed.begin(), m_listed.end(), [file](const auto& listed) {
            return listed->GetName().CmpNoCase(file->GetName()) == 0;
        });
        if (match == m_listed.end())
            continue;
        CVntModuleInfo* entry = match->get();
        if (entry->GetDStarDB()) {
            Log(wxString::Format("File: %s  DStar:%d\r\n", file->GetName(), 1));
            m_dstarInUse = true;
        }
        if (CheckFileVersion(entry, file) || !entry->GetSpecialUpdate().empty()) {
            file->SetSpecialUpdate(entry->GetSpecialUpdate());
            file->SetSha256(entry->GetSha256());
            for (int l = 0; l < static_cast<int>(UpdateLanguage::Count); ++l) {
                file->SetLangSize(static_cast<UpdateLanguage>(l),
                                  entry->GetLangSize(static_cast<UpdateLanguage>(l)));
                file->SetLangSha256(static_cast<UpdateLanguage>(l),
                                    entry->GetLangSha256(static_cast<UpdateLanguage>(l)));
            }
            Log(wxString::Format("File: %s  Version:%s dl_size=%d \r\n", file->GetName(), file->GetVersion(),
                                 static_cast<int>(entry->GetFileSize())));
            SendRow(file->GetName() + "|" + file->GetVersion());
            file->SetUpdateNeeded(true);
            ++m_filesToDownload;
            file->SetFileSize(entry->GetFileSize());
            m_totalSize += entry->GetFileSize() / 1000;
        }
        if (entry->GetHelpCksum() != 0) {
            const wxString help = HelpBookPath(file->GetFullName());
            Log(wxString::Format("Check Help File: %s\r\n", help));
            bool current = false;
            if (m_caretaker.FileExists(help)) {
                WORD major, minor, build, revision, sum = 0;
                DWORD size;
                GetFileVersionSizeChecksum(help, major, minor, build, revision, size, sum);
                Log(wxString::Format("Help File %s\r\ncksums: %d %d\r\n", help, sum, entry->GetHelpCksum()));
                current = sum == entry->GetHelpCksum();
            } else {
                Log("No Help File\r\n");
            }
            if (!current) {
                file->SetHelpUpdateNeeded(true);
                ++m_filesToDownload;
                m_totalSize += entry->GetHelpFileSize() / 1000;
                file->SetHelpFileSize(entry->GetHelpFileSize());
                file->SetHelpCksum(entry->GetHelpCksum());
                file->SetHelpSha256(entry->GetHelpSha256());
                SendRow(entry->GetHelpFileName() + "|Help File");
                m_upgradeNeeded = true;
            }
        }
    }

    const wxString expected = ::AppendPath(m_caretaker.GetAllUserCaretakerPath(), "DStar");
    Log(wxString::Format("DStar in XML=%d DStarDB=%d\r\n", m_dstar ? 1 : 0, m_dstarInUse ? 1 : 0));
    bool skipSecond = false;
    if (m_dstar && m_dstarInUse) {
        plat::Registry& reg = plat::Registry::User();
        const auto path = reg.ReadString(kDStarKey, "DBPath");
        if (path && *path != expected) {
            reg.WriteString(kDStarKey, "DBPath", expected);
            QueueDatabase(std::move(m_dstar), expected);
            skipSecond = true; // as the check has always done: the second database waits for the next check
        } else {
            CheckDatabase(std::move(m_dstar), "DBPath", "DSTAR Version", "DStar", false);
        }
    }
    if (!skipSecond) {
        Log(wxString::Format("DStar2 in XML=%d DStarDB=%d\r\n", m_dstar2 ? 1 : 0, m_dstarInUse ? 1 : 0));
        if (m_dstar2 && m_dstarInUse) {
            plat::Registry& reg = plat::Registry::User();
            const wxString expected2 = ::AppendPath(m_caretaker.GetAllUserCaretakerPath(), "DStar2.db");
            const auto path = reg.ReadString(kDStarKey, "DBPath2");
            if (path && *path != expected2) {
                reg.WriteString(kDStarKey, "DBPath2", expected2);
                QueueDatabase(std::move(m_dstar2), expected2);
            } else {
                CheckDatabase(std::move(m_dstar2), "DBPath2", "DSTAR2 Version", "DStar2.db", true);
            }
        }
    }
    return NoError;
}

void CAutoUpdater::CheckDatabase(std::unique_ptr<CVntModuleInfo> entry, const wxString& pathValue,
                                 const wxString& versionValue, const wxString& fileName,
                                 bool emptyMeansZero) {
    plat::Registry& reg = plat::Registry::User();
    const auto stored = reg.ReadString(kDStarKey, versionValue);
    wxString installed = stored ? stored->Left(9) : wxString();
    const int queryCount = stored ? static_cast<int>((stored->length() + 1) * 2) : 0;
    if (installed.empty() && emptyMeansZero)
        installed = "0";
    Log(wxString::Format(
        "Installed DStar Versionx='%s'  Web Version=%s   RegVersion=%s  QueryCount=%d   Vxml=%d  "
        "Vreg=%d\r\n",
        installed, entry->GetVersion(), installed, queryCount,
        static_cast<int>(LeadingNumber(entry->GetVersion())), static_cast<int>(LeadingNumber(installed))));
    if (!installed.empty() && LeadingNumber(entry->GetVersion()) <= LeadingNumber(installed))
        return;
    const wxString expected = ::AppendPath(m_caretaker.GetAllUserCaretakerPath(), fileName);
    wxString path = expected;
    if (const auto current = reg.ReadString(kDStarKey, pathValue))
        path = *current;
    else
        reg.WriteString(kDStarKey, pathValue, expected);
    QueueDatabase(std::move(entry), path);
}

void CAutoUpdater::QueueDatabase(std::unique_ptr<CVntModuleInfo> owned, const wxString& path) {
    owned->SetPath(wxFileName(path).GetPath());
    owned->SetUpdateNeeded(true);
    ++m_filesToDownload;
    m_totalSize += owned->GetFileSize() / 1000;
    SendRow(owned->GetName() + "|Database");
    m_upgradeNeeded = true;
    m_machine.push_back(std::move(owned));
}

void CAutoUpdater::GatherSuiteFiles() {
    for (const wxString& name : FolderEntries(m_suiteFolder, IsSuiteBinary))
        m_machine.push_back(std::make_unique<CVntModuleInfo>(name, m_suiteFolder, "0", 0));
    // The COM server is compared whether or not it is there (once).
    const bool listed = std::any_of(m_machine.begin(), m_machine.end(),
                                    [](const auto& f) { return f->GetName() == kComServer; });
    if (!listed)
        m_machine.push_back(std::make_unique<CVntModuleInfo>(kComServer, m_suiteFolder, "0", 0));
}

bool CAutoUpdater::GatherModuleLibraries() {
    bool found = false;
    for (MODULEDATA* record = m_caretaker.GetFirstModule(); record; record = m_caretaker.GetNextModule()) {
        if (record->excluded)
            continue;
        const wxString folder = record->GetFolder();
        const auto libraries = FolderEntries(folder, [](const fs::directory_entry& e) {
            std::error_code ec;
            return e.is_regular_file(ec) && e.path().extension() == ".so";
        });
        for (const wxString& name : libraries) {
            auto file = std::make_unique<CVntModuleInfo>(name, folder, "0", 0);
            file->SetSecureFile(true);
            Log(wxString::Format("Module Name: %s   ForceUpdate=%s\r\n", record->GetName(),
                                 record->updateNeeded ? "True" : "False"));
            if (record->updateNeeded)
                file->SetUpdateNeeded(true);
            m_machine.push_back(std::move(file));
            found = true;
        }
    }
    return found;
}

bool CAutoUpdater::CheckFileVersion(CVntModuleInfo* listed, CVntModuleInfo* file) {
    Log(wxString::Format("Check file version for %s  and  %s\r\n", listed->GetName(), file->GetName()));
    if (listed->GetName().CmpNoCase(file->GetName()) != 0)
        return false;
    file->SetVersion(GetFileVersion(file->GetFullName()));
    Log(wxString::Format("Compare version %s  and  %s\r\n", listed->GetVersion(), file->GetVersion()));
    bool result = file->GetVersion().empty() || file->GetUpdateNeeded();
    if (!result && CompareVersions(listed->GetVersion(), file->GetVersion()) == 1) {
        Log("Update needed\r\n");
        result = true;
    }
    m_upgradeNeeded = m_upgradeNeeded || result;
    return result;
}

bool CAutoUpdater::CheckUpdaterExe(const wxString& name, const wxString& version, const wxString& size,
                                   const wxString& sha256) {
    if (!name.Lower().StartsWith("refresher") && name.CmpNoCase("Relaunch") != 0)
        return false;
    const wxString installed = GetFileVersion(::AppendPath(m_suiteFolder, name));
    const int r = CompareVersions(version, installed);
    if (r != -22 && r != 1)
        return false;
    m_upgradeNeeded = true;
    auto listed = std::make_unique<CVntModuleInfo>(name, "", size, 0);
    listed->SetVersion(version);
    listed->SetSha256(sha256);
    m_listed.push_back(std::move(listed));
    SendRow(name + "|" + (r == -22 ? wxString("Missing") : installed));
    auto file = std::make_unique<CVntModuleInfo>(name, m_suiteFolder, "0", 0);
    file->SetUpdateNeeded(true);
    file->SetRequired(true);
    if (r == -22)
        file->SetFileMissing(true);
    file->SetFileSize(DecimalValue(size));
    file->SetSha256(sha256);
    m_machine.push_back(std::move(file));
    ++m_filesToDownload;
    m_totalSize += DecimalValue(size) / 1000;
    return r == 1;
}

// ---- CAutoUpdater: the download

bool CAutoUpdater::UpdateFiles(const wxString& location) {
    if (m_running)
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_location = location;
    {
        std::lock_guard<std::mutex> guard(g_stopLock);
        m_stopRequested = false;
    }
    m_running = true;
    Log("Start thread to download files.\r\n");
    m_worker = std::thread([this] { Worker(); });
    return true;
}

void CAutoUpdater::StopDownload() {
    std::lock_guard<std::mutex> guard(g_stopLock);
    m_stopRequested = true;
}

bool CAutoUpdater::IsStopped() {
    std::lock_guard<std::mutex> guard(g_stopLock);
    return m_stopRequested;
}

void CAutoUpdater::UpdateListCtrl(const wxString& text) {
    Log(text + "\r\n");
    m_rowText = text;
    m_postedRows.push_back(plat::ToUtf16(text));
    if (m_window)
        ::PostMessage(m_window, UM_UPDATE_LIST_ROW, 0, reinterpret_cast<LPARAM>(m_postedRows.back().c_str()));
}

void CAutoUpdater::UpdateFileProgressBar(long percent) {
    if (m_window)
        ::PostMessage(m_window, UM_UPDATE_FILE_PROGRESS, 0, percent);
}

void CAutoUpdater::UpdateTotalProgressBar(long percent) {
    if (m_window)
        ::PostMessage(m_window, UM_UPDATE_TOTAL_PROGRESS, 0, percent);
}

void CAutoUpdater::SetReceiveTimeout(long ms) {
    m_receiveTimeoutMs = ms;
}

bool CAutoUpdater::DownloadFile(const wxString& url, const wxString& local, DWORD size) {
    UpdateFileProgressBar(0);
    int timeouts = 0;
    for (;;) {
        const int fd =
            ::open(local.utf8_string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            Log(wxString::Format("CreateFile failed for %s  Error=%d", local, errno));
            return false;
        }
        plat::HttpRequest request;
        request.url = url.utf8_string();
        request.userAgent = "VantrelAutoUpdateAgent";
        request.stallTimeoutMs = m_receiveTimeoutMs;
        uint64_t received = 0;
        long lastPercent = -1;
        request.cancelled = [this] { return IsStopped(); };
        request.onData = [&](const char* data, size_t n) {
            if (::write(fd, data, n) != static_cast<ssize_t>(n)) {
                Log("WriteFile fail to write bytes to local file.\r\n");
                return false;
            }
            received += n;
            const long percent = size ? static_cast<long>(received * 100 / size) : 0;
            if (percent != lastPercent) {
                lastPercent = percent;
                UpdateFileProgressBar(percent);
            }
            return true;
        };
        const plat::HttpResult result = plat::HttpGet(request);
        const bool closed = ::close(fd) == 0;
        if (result.Ok() && received > 0 && closed)
            return true;
        if (result.error == plat::HttpError::Cancelled) {
            Log("Download stopped by user.\r\n");
            return false;
        }
        if (result.error == plat::HttpError::Setup || result.error == plat::HttpError::Connect) {
            Log(wxString::Format("Failed to GetSession for %s\r\n", url));
            return false;
        }
        if (received == 0) {
            Log(wxString::Format("InternetReadFile failed for %s  Error=%s\r\n", url, result.message));
            Log(wxString::Format("Read less than TRANSFER_SIZE on first read.  %d\r\n", 0));
            return false;
        }
        if (result.error != plat::HttpError::Timeout) {
            Log(wxString::Format("Read Internet file download failed with Error=%s\r\n", result.message));
            return false;
        }
        // A stall after some data: start the file again from its first byte, a few times at most.
        if (++timeouts > 3) {
            Log("InternetRead failed with ERROR_INTERNET_TIMEOUT\r\n");
            return false;
        }
        Log(wxString::Format("InternetRead failed with ERROR_INTERNET_TIMEOUT. Retry %d\r\n", timeouts));
        UpdateFileProgressBar(0);
    }
}

bool CAutoUpdater::Verify(const wxString& temp, DWORD size, const wxString& sha256) {
    bool ok = true;
    const wxULongLong actual = wxFileName::GetSize(temp);
    if (size != 0 && (actual == wxInvalidSize || actual.GetValue() != size)) {
        Log(wxString::Format("Size of %s is not the listed %u bytes; not installed.\r\n", temp, size));
        ok = false;
    } else if (sha256.empty()) {
        Log(wxString::Format("The update list gives no SHA-256 for %s; not installed.\r\n", temp));
        ok = false;
    } else if (Sha256OfFile(temp) != sha256) {
        Log(wxString::Format("SHA-256 of %s does not match the update list; not installed.\r\n", temp));
        ok = false;
    }
    if (!ok)
        RemoveFile(temp);
    return ok;
}

bool CAutoUpdater::PutInPlace(const wxString& temp, const wxString& target, const char* failureTag) {
    const std::string from = temp.utf8_string();
    const std::string to = target.utf8_string();
    struct stat old {};
    mode_t mode = IsProgramName(wxFileName(target).GetFullName()) ? 0755 : 0644;
    if (::stat(to.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    // Renamed over the old file, which stays until the new one is in place.
    Log(wxString::Format("Rename file %s to %s\r\n", temp, target));
    if (::chmod(from.c_str(), mode) != 0 || std::rename(from.c_str(), to.c_str()) != 0) {
        Log(wxString(failureTag) + "\r\n" + ErrnoText(errno) + "\r\n");
        return false;
    }
    return true;
}

void CAutoUpdater::Finished(const wxString& target, DWORD& done, DWORD size) {
    Log(wxString::Format("Finished Downloading File to  %s\r\n", target));
    Log(wxString::Format("total bytes = %d, m_dwTotalBytes = %d, filesize = %d\r\n", static_cast<int>(done),
                         static_cast<int>(m_totalSize), static_cast<int>(size)));
    done += size / 1000;
    const long percent = m_totalSize ? static_cast<long>(done * 100 / m_totalSize) : 100;
    Log(wxString::Format("Total Progress  %d\r\n", static_cast<int>(percent)));
    UpdateTotalProgressBar(percent);
}

void CAutoUpdater::FetchLanguagePacks(CVntModuleInfo& file) {
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        const auto language = static_cast<UpdateLanguage>(i);
        const DWORD size = file.GetLangSize(language);
        if (size == 0)
            continue;
        const wxString pack = LanguagePackName(file.GetName(), kLanguages[i].code);
        const wxString url = ::AppendPath(::AppendPath(m_location, "Lang"), pack);
        const wxString folder = ::AppendPath(file.GetPath(), "Lang");
        const wxString temp = ::AppendPath(folder, kTempName);
        if (!m_caretaker.FolderExists(folder))
            m_caretaker.CreateDirectoryW(folder);
        Log(wxString::Format("Start Downloading %s to %s\r\n   IsFileMissing=%d  dl_size=%d\r\n", url, temp,
                             file.IsFileMissing() ? 1 : 0, static_cast<int>(size)));
        if (DownloadFile(url, temp, size) && Verify(temp, size, file.GetLangSha256(language)))
            PutInPlace(temp, ::AppendPath(folder, pack), "FileException1");
        else
            RemoveFile(temp);
    }
}

void CAutoUpdater::FetchHelpBook(CVntModuleInfo& file, DWORD& done) {
    const wxString target = HelpBookPath(file.GetFullName());
    const wxString url = ::AppendPath(::AppendPath(m_location, "Help"), wxFileName(target).GetFullName());
    const wxString temp = ::AppendPath(file.GetPath(), kTempName);
    UpdateListCtrl(file.GetHelpFileName() + "||Updating");
    Log(wxString::Format("Start Downloading File to  %s\r\n", temp));
    bool ok = DownloadFile(url, temp, file.GetHelpFileSize()) &&
              Verify(temp, file.GetHelpFileSize(), file.GetHelpSha256());
    if (ok) {
        // The book must also have the byte sum the list gives.
        const WORD sum = ByteSumOfFile(temp);
        if (sum != file.GetHelpCksum()) {
            Log(wxString::Format("Byte sum of %s is %d, not the listed %d; not installed.\r\n", temp, sum,
                                 file.GetHelpCksum()));
            ok = false;
        }
    }
    if (ok && PutInPlace(temp, target, "FileException1")) {
        UpdateListCtrl(file.GetHelpFileName() + "||Updated");
        Finished(target, done, file.GetHelpFileSize());
        return;
    }
    if (!ok) {
        UpdateListCtrl(file.GetHelpFileName() + "||Canceled");
        done += file.GetHelpFileSize() / 1000;
        UpdateTotalProgressBar(m_totalSize ? static_cast<long>(done * 100 / m_totalSize) : 100);
    }
    RemoveFile(temp);
}

bool CAutoUpdater::Worker() {
    DWORD done = 0;
    const size_t count = m_machine.size();
    for (size_t i = 0; i < count; ++i) {
        CVntModuleInfo& file = *m_machine[i];
        if (IsStopped()) {
            Log("Download stopped by user. (in UpdateFiles)\r\n");
            m_running = false;
            return false;
        }
        Log(wxString::Format("\r\nNext File to download: %s  IsUpdateNeed = %d\r\n", file.GetName(),
                             file.GetUpdateNeeded() ? 1 : 0));
        if (file.GetUpdateNeeded()) {
            const wxString special = file.GetSpecialUpdate();
            wxString url = ::AppendPath(m_location, special.empty() ? file.GetName() : special);
            const wxString target =
                special.empty() ? file.GetFullName() : ::AppendPath(m_suiteFolder, special);
            const wxString temp = ::AppendPath(special.empty() ? file.GetPath() : m_suiteFolder, kTempName);
            if (file.GetName().CmpNoCase("dstar") == 0)
                url += ".zip";
            else if (file.GetName().CmpNoCase("dstar2.db") == 0 && url.Lower().EndsWith(".db"))
                url = url.Left(url.length() - 3) + ".zip";
            UpdateListCtrl(file.GetName() + "||Updating");
            Log(wxString::Format("Start Downloading %s to %s\r\n   IsFileMissing=%d  dl_size=%d\r\n", url,
                                 temp, file.IsFileMissing() ? 1 : 0, static_cast<int>(file.GetFileSize())));
            bool placed = false;
            if (!DownloadFile(url, temp, file.GetFileSize()) ||
                !Verify(temp, file.GetFileSize(), file.GetSha256())) {
                UpdateListCtrl(file.GetName() + "|" + file.GetVersion() + "|Canceled");
                RemoveFile(temp);
            } else if (target.Contains("Refresher")) {
                m_caretaker.SetUpdater(file.GetName());
                if (m_exeUpdate) {
                    // The relaunch program puts the new updater in place once this one has ended.
                    m_running = false;
                    return true;
                }
                placed = PutInPlace(temp, target, "FileException1");
            } else if (target.Contains("SpecialUpdate")) {
                placed = PutInPlace(temp, target, "FileException1");
                if (placed) {
                    // Checked against the list's SHA-256 above, so it may run.
                    ::chmod(target.utf8_string().c_str(), 0755);
                    RunAndWait(target, wxString(), 240);
                    m_caretaker.Init();
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    RemoveFile(target);
                }
            } else {
                placed = PutInPlace(temp, target, "FileException1");
                if (placed) {
                    if (target.Contains("Comhub"))
                        Log(wxString::Format("%s needs no registration here.\r\n", target));
                    if (file.GetName().CmpNoCase("dstar") == 0 ||
                        file.GetName().CmpNoCase("dstar2.db") == 0) {
                        plat::Registry::User().WriteString(
                            kDStarKey,
                            file.GetName().CmpNoCase("dstar") == 0 ? "DSTAR Version" : "DSTAR2 Version",
                            file.GetVersion().Left(9));
                    }
                    if (file.IsSecureFile())
                        m_caretaker.SetUpdateNeeded(file.GetModule(), false);
                    FetchLanguagePacks(file);
                }
            }
            if (placed) {
                UpdateListCtrl(file.GetName() + "|" + GetFileVersion(file.GetFullName()) + "|Updated");
                Finished(target, done, file.GetFileSize());
            } else {
                RemoveFile(temp);
            }
        }
        if (file.GetHelpUpdateNeeded())
            FetchHelpBook(file, done);
    }
    if (IsStopped()) {
        // Stopped during the last file: the update is not finished.
        Log("Download stopped by user. (in UpdateFiles)\r\n");
        m_running = false;
        return false;
    }
    Log("Update Finished");
    plat::Registry::User().WriteDword(kSettingsKey, "UpdateAvailable", 0);
    m_running = false;
    return true;
}
