// The update server's list of the suite's files and what the host's check and the updater derive from one of
// its entries: the record of a file (listed or installed), the version rules, the names a list may use, and
// the names of a module's help book and language packs. Compiled into Caretaker and into the updater.
//
// File names follow the suite's naming on this platform: programs have no extension, libraries end in ".so",
// help books in ".htb" and language packs are "Lang/<library><code>.res". Only files whose SHA-256 the list
// gives, and whose size and content match it, are put in place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

namespace update {

// The list's file name on the server, and the test server's (taken when the location holds a test mark).
inline constexpr const char* kListName = "WavesmithUpdates.xml";
inline constexpr const char* kTestListName = "WavesmithUpdatesTest.xml";
inline constexpr const char* kTestMarks[] = {"Version5Test", "Version45Test"};

// Children of a "Module" element that give SHA-256 sums (64 hex digits): of the file, of its help book and,
// after each language's size element's name, of that language pack. For an entry with a special update,
// "SHA256" is the sum of that one-off program, which is what is downloaded.
inline constexpr const char* kSha256Element = "SHA256";
inline constexpr const char* kHelpSha256Element = "HelpSHA256";
inline constexpr const char* kLangSha256Suffix = "SHA256";

// The language packs a module may list, in the list's order: its size element and the file code.
inline constexpr int kLanguageCount = 6;
struct LanguagePack {
    const char* element;
    const char* code;
};
inline constexpr std::array<LanguagePack, kLanguageCount> kLanguagePacks{{
    {"GermanLang", "DEU"},
    {"FrenchLang", "FRA"},
    {"ItalianLang", "ITA"},
    {"SpanishLang", "ESN"},
    {"JapaneseLang", "JPN"},
    {"PortugueseLang", "PTB"},
}};

} // namespace update

enum class UpdateLanguage { German, French, Italian, Spanish, Japanese, Portuguese, Count };

// One file: as the update list names it, or as found on this machine (or to be fetched to it).
class CVntModuleInfo {
public:
    CVntModuleInfo() = default;
    // The full name is folder and name joined with one separator; the size text is decimal (0 when not).
    CVntModuleInfo(const wxString& name, const wxString& folder, const wxString& fileSize, BYTE checksum);
    virtual ~CVntModuleInfo() = default;

    void SetPath(const wxString& folder);
    wxString GetName() const { return m_name; }
    // The name up to its first "."; the whole name when it has none (programs have no extension here).
    wxString GetModule() const { return m_module; }
    wxString GetFullName() const { return m_fullName; }
    wxString GetPath() const { return m_folder; }
    // Listed: the listed version. Installed: the version its file carries, once compared; a database to
    // fetch: the listed version.
    wxString GetVersion() const { return m_version; }
    void SetVersion(const wxString& version) { m_version = version; }
    wxString GetSpecialUpdate() const { return m_specialUpdate; }
    void SetSpecialUpdate(const wxString& path) { m_specialUpdate = path; }
    // The module's help book as it lies beside it (update::HelpBookPath of the name).
    wxString GetHelpFileName() const;

    // These only ever set their flag: false leaves it as it is.
    void SetUpdateNeeded(bool needed) { m_updateNeeded = m_updateNeeded || needed; }
    void SetHelpUpdateNeeded(bool needed) { m_helpUpdateNeeded = m_helpUpdateNeeded || needed; }
    bool GetUpdateNeeded() const { return m_updateNeeded; }
    bool GetHelpUpdateNeeded() const { return m_helpUpdateNeeded; }

    DWORD SetFileSize(DWORD size) { return m_fileSize = size; }
    DWORD GetFileSize() const { return m_fileSize; }
    DWORD SetHelpFileSize(DWORD size) { return m_helpFileSize = size; }
    DWORD GetHelpFileSize() const { return m_helpFileSize; }

    // A library in the folder of an installed radio programming module.
    void SetSecureFile(bool on) { m_moduleLibrary = on; }
    bool IsSecureFile() const { return m_moduleLibrary; }
    void SetFileMissing(bool on) { m_missing = on; }
    bool IsFileMissing() const { return m_missing; }
    void SetRequired(bool on) { m_required = on; }
    bool IsRequired() const { return m_required; }
    // One of the two D-STAR databases, fetched zipped.
    void SetDatabase(bool on) { m_database = on; }
    bool IsDatabase() const { return m_database; }

    void SetHelpCksum(WORD sum) { m_helpChecksum = sum; }
    WORD GetHelpCksum() const { return m_helpChecksum; }
    void SetDStarDB(bool on) { m_dstar = on; }
    bool GetDStarDB() const { return m_dstar; }
    BYTE GetCksum() const { return m_checksum; }

    void SetLangSize(UpdateLanguage language, DWORD size);
    DWORD GetLangSize(UpdateLanguage language) const;
    void SetGermanLang(DWORD size) { SetLangSize(UpdateLanguage::German, size); }
    void SetFrenchLang(DWORD size) { SetLangSize(UpdateLanguage::French, size); }
    void SetItalianLang(DWORD size) { SetLangSize(UpdateLanguage::Italian, size); }
    void SetSpanishLang(DWORD size) { SetLangSize(UpdateLanguage::Spanish, size); }
    void SetJapaneseLang(DWORD size) { SetLangSize(UpdateLanguage::Japanese, size); }
    void SetPortugueseLang(DWORD size) { SetLangSize(UpdateLanguage::Portuguese, size); }
    DWORD GetGermanLang() const { return GetLangSize(UpdateLanguage::German); }
    DWORD GetFrenchLang() const { return GetLangSize(UpdateLanguage::French); }
    DWORD GetItalianLang() const { return GetLangSize(UpdateLanguage::Italian); }
    DWORD GetSpanishLang() const { return GetLangSize(UpdateLanguage::Spanish); }
    DWORD GetJapaneseLang() const { return GetLangSize(UpdateLanguage::Japanese); }
    DWORD GetPortugueseLang() const { return GetLangSize(UpdateLanguage::Portuguese); }

    // SHA-256 sums from the list (lower-case hex; empty when the list gives none or not 64 hex digits).
    void SetSha256(const wxString& hex);
    wxString GetSha256() const { return m_sha256; }
    void SetHelpSha256(const wxString& hex);
    wxString GetHelpSha256() const { return m_helpSha256; }
    void SetLangSha256(UpdateLanguage language, const wxString& hex);
    wxString GetLangSha256(UpdateLanguage language) const;

    // What an installed file takes from its listed entry when it is to be downloaded: the size, the sums,
    // the special update and the language packs.
    void TakeDownload(const CVntModuleInfo& listed);
    // The help book's size, sums and byte sum from the listed entry.
    void TakeHelpBook(const CVntModuleInfo& listed);

private:
    wxString m_name;
    wxString m_module;
    wxString m_version;
    BYTE m_checksum = 0;
    DWORD m_fileSize = 0;
    bool m_updateNeeded = false;
    bool m_helpUpdateNeeded = false;
    wxString m_fullName;
    wxString m_folder;
    bool m_moduleLibrary = false;
    bool m_missing = false;
    bool m_required = false;
    bool m_database = false;
    WORD m_helpChecksum = 0;
    DWORD m_helpFileSize = 0;
    bool m_dstar = false;
    wxString m_specialUpdate;
    std::array<DWORD, update::kLanguageCount> m_langSizes{};
    wxString m_sha256;
    wxString m_helpSha256;
    std::array<wxString, update::kLanguageCount> m_langSha256;
};

namespace update {

// The "Module" elements of a list, in order, each as a listed record (no folder). Lenient: what can be read
// of a damaged list is kept. complete is false when the text is no whole XML document.
std::vector<CVntModuleInfo> ParseList(const std::string& text, bool* complete = nullptr);

// Whether a name from the list may be used as a file name in the installation: no separators, no "..", no
// control characters.
bool IsSafeName(const wxString& name);

// listed against installed: 1 listed newer, 0 equal, -1 installed newer, -21 listed version unusable, -22
// installed version unusable (also an installed major version below 4). Versions are one to four dotted
// decimal parts; missing parts count 0.
int CompareVersions(const wxString& listed, const wxString& installed);

// The version text of four version words: "a.b.c.d", "a.b" when c and d are 0, empty when all are 0.
wxString FormatVersion(WORD major, WORD minor, WORD build, WORD revision);
// The version a file carries (the suite's version record, a Windows program's version resource), as
// FormatVersion gives it; empty for a file that carries none and for a missing one.
wxString FileVersionText(const wxString& path);

// The help book of a module file (or name) as Help opens it: "X_V5.so" and "X.so" become "X.htb", a
// program "X" becomes "X.htb", in the same folder.
wxString HelpBookPath(const wxString& moduleFile);
// The help book's name in the server's "Help" folder: the module's name with ".so" made ".htb" (a program's
// with ".htb" added).
wxString ServerHelpName(const wxString& moduleName);
// The language pack of a library for a code ("X.so" -> "X<code>.res"); empty for a program, which has none.
wxString LanguagePackName(const wxString& moduleName, const char* code);

// The address of a name in a folder on the server: the folder (backslashes read as slashes) and the name,
// percent-encoded, joined by one slash.
wxString JoinUrl(const wxString& folder, const wxString& name);

} // namespace update
