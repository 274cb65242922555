/*
 * Keeps the suite's folder paths and its list of modules, which lives in memory as fixed-size
 * records and on disk as a header followed by the same records. Init has to run first: it makes
 * the folders, loads the file or creates one with a placeholder, and sorts the list by name.
 * Lookups are binary searches that rely on that order, and changes made by module name write the
 * whole list back at once. Walks go through cursors held in the object, so two of the same kind
 * cannot run side by side. The 8-bit twin reads the older file and has no writing side.
 */
#include "Caretaker/Caretaker.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "Platform/Ansi.h"
#include "Platform/FileWrite.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

const wxString kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
const wxString kModuleFileName = "Wavesmithsv4u.dat";
const wxString kPlaceholder = "ZZZ";

// The user's data home: the folder that holds the suite's own data folder.
wxString DataHome() {
    // wxFileName takes the last part of a path without a trailing separator for a file name, so
    // GetPath gives the parent: "/data/suite" becomes "/data".
    return wxFileName(plat::GetUserDataFolder()).GetPath();
}

// The folder that holds the suite's program folder, where Windows had its program files.
wxString ProgramFilesFolder() {
    const wxString program = plat::GetProgramFolder();
    return program.empty() ? wxString() : wxFileName(program).GetPath();
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Names compared code unit by code unit.
int CompareNames(const BYTE* a, const BYTE* b) {
    for (size_t i = 0; i < MODULEDATA::kNameUnits; ++i) {
        // Units are compared as 16-bit values, not as stored bytes: the low byte comes first in
        // the record, so a byte comparison would order names beyond Latin-1 differently.
        const uint16_t x = plat::GetLE16(a + 2 * i);
        const uint16_t y = plat::GetLE16(b + 2 * i);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

// Gnome sort by name: equal names keep their order. True when a record moved.
bool GnomeSort(std::vector<MODULEDATA>& list) {
    bool moved = false;
    size_t i = 1;
    while (i < list.size()) {
        // Goes forward while neighbours are in order and steps back after a swap; at index 0 it
        // can only go forward. C, A, B becomes A, C, B with i back at 0, then i reaches 2 and the
        // next swap gives A, B, C.
        if (i > 0 && CompareNames(list[i - 1].name, list[i].name) > 0) {
            std::swap(list[i - 1], list[i]);
            moved = true;
            --i;
        } else {
            ++i;
        }
    }
    return moved;
}

MODULEDATA MakeRecord(const wxString& name, const wxString& folder) {
    MODULEDATA record{};
    record.SetName(name);
    record.SetFolder(folder);
    return record;
}

// UTF-16 length of a text as the record stores it.
size_t Utf16Length(const wxString& text) {
    // Counted in UTF-16 units because the record's limits are in units: a character beyond U+FFFF
    // takes two of the ten a name may have.
    return plat::ToUtf16(text).size();
}

// The records of a module file's bytes: the current form, or an older one widened. Nothing when the file
// holds no header or its size fits no form. Sets widened when older records were read.
bool ParseModuleFile(const std::vector<char>& bytes, std::vector<MODULEDATA>& out, bool& widened) {
    out.clear();
    widened = false;
    // A file of the header alone is refused too, and the test keeps the unsigned subtraction below
    // from wrapping.
    if (bytes.size() <= CCaretaker::kHeaderSize)
        return false;
    const size_t n = bytes.size() - CCaretaker::kHeaderSize;
    // The current size is tried first, so a length that fits several forms is read as current. In
    // a file of 1368 bytes, 1088 follow the header: 551 leaves 537, 543 leaves 2, 544 leaves none,
    // so it holds two records of 544 bytes.
    for (size_t form : {size_t{551}, size_t{543}, size_t{544}, size_t{545}}) {
        if (n % form != 0)
            continue;
        const char* p = bytes.data() + CCaretaker::kHeaderSize;
        out.resize(n / form);
        for (MODULEDATA& record : out) {
            record = MODULEDATA{};
            // The shorter forms are taken as the start of the current record: 543 bytes end after
            // installed, 544 after removal, 545 after updateNeeded. Fields past the copied part
            // keep the zeros set just before.
            std::memcpy(&record, p, form);
            p += form;
        }
        widened = form != sizeof(MODULEDATA);
        break;
    }
    // A length that fits no form also gets here, with an empty list; the result is true, so Init
    // does not put a placeholder file in its place.
    return true;
}

bool ReadWholeFile(const wxString& path, std::vector<char>& bytes) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

wxString MODULEDATA::GetName() const {
    return plat::ReadUtf16LE(name, kNameUnits);
}

wxString MODULEDATA::GetFolder() const {
    return plat::ReadUtf16LE(folder, kFolderUnits);
}

void MODULEDATA::SetName(const wxString& text) {
    // The name is the sort key: a listed record that is renamed needs SortModules before
    // FindModule can be relied on.
    plat::WriteUtf16LE(name, kNameUnits, text);
}

void MODULEDATA::SetFolder(const wxString& text) {
    plat::WriteUtf16LE(folder, kFolderUnits, text);
}

// ---- CCaretaker: folders

CCaretaker::CCaretaker() = default;
CCaretaker::~CCaretaker() = default;

const wxString& CCaretaker::GetUserCaretakerPath() {
    if (m_userData.empty())
        m_userData = DataHome();
    return m_userData;
}

const wxString& CCaretaker::GetAllUserCaretakerPath() {
    if (m_allUsersData.empty())
        m_allUsersData = DataHome();
    return m_allUsersData;
}

const wxString& CCaretaker::GetVirtualStoreProgamDataPath() {
    return m_virtualStoreData;
}

const wxString& CCaretaker::GetVirtualStoreProgamFilePath() {
    return m_virtualStoreProgramFiles;
}

const wxString& CCaretaker::JoinInto(wxString& buffer, const wxString& folder, const wxString& sub) {
    // Without the empty-folder test, a sub-path of the system folder, which is empty here, would
    // become "/sub", a path at the root. With no sub-path the folder itself is returned and the
    // buffer keeps its earlier text.
    if (sub.empty() || folder.empty())
        return folder;
    buffer = ::AppendPath(folder, sub);
    return buffer;
}

const wxString& CCaretaker::GetProgramFileDirectory(const wxString& sub) {
    if (m_programFiles.empty())
        m_programFiles = ProgramFilesFolder();
    return JoinInto(m_programFilesJoined, m_programFiles, sub);
}

const wxString& CCaretaker::GetCommonFilesDirectory(const wxString& sub) {
    if (m_commonFiles.empty())
        m_commonFiles = ProgramFilesFolder();
    return JoinInto(m_commonFilesJoined, m_commonFiles, sub);
}

const wxString& CCaretaker::GetWindowSystem32Directory(const wxString& sub) {
    return JoinInto(m_systemJoined, m_system, sub);
}

const wxString& CCaretaker::AppendPath(const wxString& folder, const wxString& name) {
    // The two functions below that add a name to a caretaker path fill this same text, so copy a
    // result before the next of these calls.
    m_joined = ::AppendPath(folder, name);
    return m_joined;
}

const wxString& CCaretaker::AppendPathToUserCaretakerPath(const wxString& name) {
    return AppendPath(GetUserCaretakerPath(), name);
}

const wxString& CCaretaker::AppendPathToAllUserCaretakerPath(const wxString& name) {
    return AppendPath(GetAllUserCaretakerPath(), name);
}

bool CCaretaker::FileExists(const wxString& path) const {
    return PathExists(path.utf8_string());
}

bool CCaretaker::FolderExists(const wxString& path) const {
    return PathExists(path.utf8_string());
}

bool CCaretaker::CreateDirectoryW(const wxString& path) {
    const std::string p = path.utf8_string();
    if (!p.empty() && ::mkdir(p.c_str(), 0777) == 0)
        return true;
    // EEXIST counts as success, whatever kind of entry holds the name. A successful mkdir returns
    // above and leaves the earlier error value in place.
    m_lastError = p.empty() ? ENOENT : errno;
    return m_lastError == EEXIST;
}

void CCaretaker::SetUpdater(const wxString& name) {
    plat::Registry::User().WriteString(kSettingsKey, "UpdaterV5", name);
}

const wxString& CCaretaker::GetUpdater() {
    // Cleared first, so an absent setting gives an empty text and not the one read before; a
    // longer one is cut to 49 characters.
    m_updater.clear();
    if (auto value = plat::Registry::User().ReadString(kSettingsKey, "UpdaterV5"))
        m_updater = value->Left(49);
    return m_updater;
}

wxString CCaretaker::MakeSuiteFolder(const wxString& base) {
    // The data home itself may not exist yet on a fresh account.
    std::error_code ec;
    std::filesystem::create_directories(base.utf8_string(), ec);
    wxString folder = base;
    // CreateDirectoryW makes one level at a time, so the parent comes first. A failure does not
    // stop the loop: the path is returned regardless, and a missing folder shows when the module
    // file cannot be written.
    for (const char* level : {"Vantrel V5", "Wavesmiths"}) {
        folder = ::AppendPath(folder, level);
        if (!FolderExists(folder))
            CreateDirectoryW(folder);
    }
    return folder;
}

void CCaretaker::Init() {
    m_recordCursor = 0;
    m_nameCursor = 0;
    m_lastError = 0;
    m_modules.clear();
    m_moduleFileName = kModuleFileName;

    // From the data home each time, so that a second Init does not nest the suite folders.
    m_userData = MakeSuiteFolder(DataHome());
    m_allUsersData = MakeSuiteFolder(DataHome());

    // The folders must be set by now, since the module file's path is built from the all-users
    // one. When the file cannot be read, a placeholder file is written and read back, because
    // writing it does not fill the list.
    if (!ReadInstalledModuleFile()) {
        WriteInstalledModuleFile();
        ReadInstalledModuleFile();
    }
    // SortModules stands first so that it runs even when records were widened; the other way
    // round, the short circuit would skip the sort and FindModule would search an unsorted list.
    if (SortModules() || m_listChanged)
        SaveModuleDataToFile();
}

void CCaretaker::DeInitModulePointer() {
    m_modules.clear();
}

// ---- CCaretaker: the installed-module file

wxString CCaretaker::GetModuleFilePath() {
    return ::AppendPath(GetAllUserCaretakerPath(),
                        m_moduleFileName.empty() ? kModuleFileName : m_moduleFileName);
}

bool CCaretaker::ReadInstalledModuleFile() {
    m_modules.clear();
    std::vector<char> bytes;
    bool widened = false;
    if (!ReadWholeFile(GetModuleFilePath(), bytes) || !ParseModuleFile(bytes, m_modules, widened))
        return false;
    if (widened)
        m_listChanged = true;
    return true;
}

namespace {

std::vector<char> FileImage(const std::vector<MODULEDATA>& records, uint32_t count) {
    // Header bytes past the first twelve stay zero. An empty list yields the 280-byte header
    // alone, which ParseModuleFile refuses, so the next Init writes a placeholder file.
    std::vector<char> bytes(CCaretaker::kHeaderSize + records.size() * sizeof(MODULEDATA), 0);
    auto* header = reinterpret_cast<uint8_t*>(bytes.data());
    plat::PutLE32(header, CCaretaker::kHeaderSize);
    plat::PutLE32(header + 4, CCaretaker::kFileVersion);
    plat::PutLE32(header + 8, count);
    if (!records.empty())
        std::memcpy(bytes.data() + CCaretaker::kHeaderSize, records.data(),
                    records.size() * sizeof(MODULEDATA));
    return bytes;
}

} // namespace

bool CCaretaker::WriteInstalledModuleFile() {
    const std::vector<MODULEDATA> placeholder{MakeRecord(kPlaceholder, kPlaceholder)};
    // The header says 0 records though one follows; the reader here takes the number from the
    // file's length, which is 280 + 551 = 831 bytes for one record.
    const std::vector<char> bytes = FileImage(placeholder, 0);
    if (!plat::WriteWholeFile(GetModuleFilePath(), bytes.data(), bytes.size())) {
        m_modules.clear();
        return false;
    }
    return true;
}

void CCaretaker::SaveModuleDataToFile() {
    const std::vector<char> bytes = FileImage(m_modules, static_cast<uint32_t>(m_modules.size()));
    if (plat::WriteWholeFile(GetModuleFilePath(), bytes.data(), bytes.size()))
        m_listChanged = false;
}

bool CCaretaker::SortModules() {
    return GnomeSort(m_modules);
}

MODULEDATA* CCaretaker::FindModule(const wxString& name) {
    // A name longer than any stored one matches nothing.
    const wxString upper = name.Upper();
    if (m_modules.empty() || upper.empty() || Utf16Length(upper) > kMaxNewName)
        return nullptr;
    MODULEDATA key{};
    key.SetName(upper);
    size_t lo = 0;
    size_t hi = m_modules.size();
    // Needs the order CompareNames defines, which Init and AddNewModule restore; after a bare
    // ReadInstalledModuleFile the list is in file order. The range runs from lo up to but not
    // including hi and shrinks on each miss: of five records, mid is 2, then 1 or 4.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = CompareNames(key.name, m_modules[mid].name);
        if (c == 0)
            return &m_modules[mid];
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}

wxString CCaretaker::FindModulePath(const wxString& name) {
    const MODULEDATA* record = FindModule(name);
    return record && record->installed ? record->GetFolder() : wxString();
}

MODULEDATA* CCaretaker::GetModuleAt(int i) {
    return i >= 0 && i < GetModuleCount() ? &m_modules[static_cast<size_t>(i)] : nullptr;
}

MODULEDATA* CCaretaker::GetFirstModule() {
    // Starting one before the list lets GetNextModule's increment land on record 0.
    m_recordCursor = -1;
    return GetNextModule();
}

MODULEDATA* CCaretaker::GetNextModule() {
    while (++m_recordCursor < GetModuleCount()) {
        if (m_modules[static_cast<size_t>(m_recordCursor)].installed)
            return &m_modules[static_cast<size_t>(m_recordCursor)];
    }
    m_recordCursor = GetModuleCount();
    return nullptr;
}

wxString CCaretaker::GetFirstModuleName() {
    // Starts at 0, not -1, because this loop tests a record before it advances; GetNextModuleName
    // advances first and so goes on after the name returned here.
    m_nameCursor = 0;
    if (GetModuleCount() <= 1)
        return wxString();
    for (; m_nameCursor < GetModuleCount(); ++m_nameCursor) {
        wxLogTrace("Caretaker", "ModuleNameCounter=%d  ModuleCount=%d", m_nameCursor, GetModuleCount());
        if (m_modules[static_cast<size_t>(m_nameCursor)].installed)
            return m_modules[static_cast<size_t>(m_nameCursor)].GetName();
    }
    return wxString();
}

wxString CCaretaker::GetNextModuleName() {
    while (++m_nameCursor < GetModuleCount()) {
        wxLogTrace("Caretaker", "ModuleNameCounter=%d  ModuleCount=%d", m_nameCursor, GetModuleCount());
        if (m_modules[static_cast<size_t>(m_nameCursor)].installed)
            return m_modules[static_cast<size_t>(m_nameCursor)].GetName();
    }
    m_nameCursor = GetModuleCount();
    return wxString();
}

void CCaretaker::AddNewModule(const wxString& name, const wxString& folder, bool installed, bool second,
                              bool third) {
    // A name or folder the record cannot hold is refused rather than cut, so no record names another module.
    if (Utf16Length(folder) > kMaxFolder)
        return;
    if (MODULEDATA* record = FindModule(name)) {
        record->SetFolder(folder);
        record->installed = installed;
        record->removal = 0;
        record->updateNeeded = third;
    } else {
        const wxString upper = name.Upper();
        if (upper.empty() || Utf16Length(upper) > kMaxNewName)
            return;
        MODULEDATA added = MakeRecord(upper, folder);
        added.installed = installed;
        added.updateNeeded = second;
        added.excluded = third;
        // push_back may move the list in memory and the sort moves records, so pointers into the
        // list from before an addition must not be used after it.
        m_modules.push_back(added);
        SortModules();
    }
    SaveModuleDataToFile();
}

void CCaretaker::RemoveModule(const wxString& name) {
    MODULEDATA* record = FindModule(name);
    if (!record)
        return;
    // The pointer's distance from the start of the list is the record's index. Erasing keeps the
    // others in order, so no sort is needed, but it moves later records down one place.
    m_modules.erase(m_modules.begin() + (record - m_modules.data()));
    SaveModuleDataToFile();
}

void CCaretaker::SetInstalled(const wxString& name, bool installed) {
    if (MODULEDATA* record = FindModule(name)) {
        record->installed = installed;
        record->removal = 0;
        SaveModuleDataToFile();
    }
}

void CCaretaker::SetUpdateNeeded(const wxString& name, bool needed) {
    if (MODULEDATA* record = FindModule(name)) {
        record->updateNeeded = needed;
        SaveModuleDataToFile();
    }
}

void CCaretaker::UpdateModule(const wxString& name, const wxString& folder, bool installed, bool removal,
                              bool update, bool excluded) {
    MODULEDATA* record = FindModule(name);
    // Both tests come before the first change, so a refused call leaves the record and the file as
    // they were.
    if (!record || Utf16Length(folder) > kMaxFolder)
        return;
    if (!folder.empty())
        record->SetFolder(folder);
    record->installed = installed;
    record->removal = removal;
    record->updateNeeded = update;
    record->excluded = excluded;
    SaveModuleDataToFile();
}

int CCaretaker::DeleteModuleFile() {
    // The list in memory stays, and a later save writes the file again.
    return ::unlink(GetModuleFilePath().utf8_string().c_str()) == 0 ? 0 : errno;
}

// ---- CCaretaker_A

namespace {

std::string ToAnsi(const wxString& text) {
    return plat::StringToAnsi(text);
}

wxString FromAnsi(const std::string& text) {
    return plat::AnsiToString(text);
}

// The previous generation's suite folder.
std::string OldSuiteFolder() {
    return ToAnsi(::AppendPath(::AppendPath(DataHome(), "Vantrel"), "Wavesmiths"));
}

} // namespace

const std::string& CCaretaker_A::GetUserCaretakerPath() {
    if (m_userData.empty())
        m_userData = ToAnsi(DataHome());
    return m_userData;
}

const std::string& CCaretaker_A::GetAllUserCaretakerPath() {
    if (m_allUsersData.empty())
        m_allUsersData = ToAnsi(DataHome());
    return m_allUsersData;
}

const std::string& CCaretaker_A::AppendPath(const std::string& folder, const std::string& name) {
    m_joined = ToAnsi(::AppendPath(FromAnsi(folder), FromAnsi(name)));
    return m_joined;
}

const std::string& CCaretaker_A::AppendPathToUserCaretakerPath(const std::string& name) {
    return AppendPath(GetUserCaretakerPath(), name);
}

const std::string& CCaretaker_A::AppendPathToAllUserCaretakerPath(const std::string& name) {
    return AppendPath(GetAllUserCaretakerPath(), name);
}

bool CCaretaker_A::FileExists(const std::string& path) const {
    return PathExists(FromAnsi(path).utf8_string());
}

void CCaretaker_A::Init() {
    m_recordCursor = 0;
    m_lastError = 0;
    m_modules.clear();
    m_moduleFileName = "WavesmithsV4.dat";
    m_userData = OldSuiteFolder();
    m_allUsersData = OldSuiteFolder();
    // Unlike CCaretaker's Init, this creates no folder or file: when the old file is missing, the
    // list just stays empty.
    ReadInstalledModuleFile();
}

bool CCaretaker_A::ReadInstalledModuleFile() {
    m_modules.clear();
    std::vector<char> bytes;
    if (!ReadWholeFile(::AppendPath(FromAnsi(OldSuiteFolder()), "WavesmithsV4.dat"), bytes) ||
        bytes.size() <= CCaretaker::kHeaderSize)
        return false;
    const size_t n = bytes.size() - CCaretaker::kHeaderSize;
    // Record and header are both 280 bytes, so an 840-byte file holds two records. A remainder
    // leaves the list empty, yet the result is true.
    if (n % sizeof(MODULEDATA_A) == 0) {
        m_modules.resize(n / sizeof(MODULEDATA_A));
        std::memcpy(m_modules.data(), bytes.data() + CCaretaker::kHeaderSize, n);
    }
    return true;
}

MODULEDATA_A* CCaretaker_A::GetFirstModule() {
    m_recordCursor = -1;
    return GetNextModule();
}

MODULEDATA_A* CCaretaker_A::GetNextModule() {
    while (++m_recordCursor < GetModuleCount()) {
        if (m_modules[static_cast<size_t>(m_recordCursor)].installed)
            return &m_modules[static_cast<size_t>(m_recordCursor)];
    }
    m_recordCursor = GetModuleCount();
    return nullptr;
}
