// The update server's list of the suite's files, one record per file listed or installed, and the version
// rules by which a listed file is newer than the installed one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

// The language packs a module may list, in the list's order: its element and the file code.
inline constexpr int kLanguageCount = 6;
struct LanguagePack {
    const char* element; // size element; its checksum element adds "SHA256"
    const char* code;    // "Lang/<module><code>.res"
};
inline constexpr std::array<LanguagePack, kLanguageCount> kLanguagePacks{{
    {"GermanLang", "DEU"},
    {"FrenchLang", "FRA"},
    {"ItalianLang", "ITA"},
    {"SpanishLang", "ESN"},
    {"JapaneseLang", "JPN"},
    {"PortugueseLang", "PTB"},
}};

// One file, listed or installed. Files are installed only when their SHA-256 (lower-case hex) matches the
// one the list gives, so each downloadable piece carries its listed checksum.
struct CVntModuleInfo {
    wxString name;
    wxString baseName; // the name up to its first "."
    wxString version;
    bool updateNeeded = false;
    int size = 0;
    bool databaseUpdate = false;
    wxString fullPath;
    wxString folder;
    bool notRequired = false;
    bool missing = false;
    bool required = false;
    WORD helpChecksum = 0;
    int helpFileSize = 0;
    bool helpUpdateNeeded = false;
    bool usesDStarDatabases = false;
    wxString specialUpdate;
    std::array<int, kLanguageCount> languageSizes{};

    std::string sha256;
    std::string helpSha256;
    std::array<std::string, kLanguageCount> languageSha256{};

    // Name and base name, and the path in folder.
    void SetName(const wxString& newName);
    void SetFolder(const wxString& newFolder);
};

// One "Module" element as the list gives it.
using ListedModule = CVntModuleInfo;

// The "Module" elements of an update list, in order; lenient: what can be read of a damaged list is kept,
// and a text without elements gives none.
std::vector<ListedModule> ParseUpdateList(const std::string& text);

// Whether a name from the list may be used as a file name in the installation: no separators, no "..", no
// control characters.
bool IsSafeListedName(const wxString& name);

// 1 listed newer, 0 equal, -1 installed newer, -21 listed version unusable, -22 installed version unusable.
int CompareVersions(const wxString& listed, const wxString& installed);

// The file's version, "%d.%d.%d.%d", or "%d.%d" when build and revision are 0, or empty when it has none.
wxString GetFileVersionText(const wxString& path);

// The help book of a module file: "X_V5.so" and "X.so" become "X.htb", a program "X" becomes "X.htb".
wxString HelpFileOf(const wxString& moduleFile);
// The help book's name on the server: the module's name with ".so" made ".htb" (a program's with ".htb"
// added).
wxString ServerHelpNameOf(const wxString& moduleName);
// The language pack of a library for a code ("X.so" -> "X<code>.res"); empty for a program, which has none.
wxString LanguagePackNameOf(const wxString& moduleName, const char* code);
