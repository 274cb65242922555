/*
 * Turns the XML update list into records and holds the rules for comparing them with installed
 * files. ParseUpdateList fills one record for each named Module element through small helpers that
 * answer a missing or malformed value with empty text, 0 or false, so a bad field does not lose
 * the module. The remaining functions compare versions and derive the names of help books and
 * language packs from a module's file name.
 */
#include "Refresher/UpdateList.h"

#include <cstdlib>

#include <pugixml.hpp>

#include "Sheetbase/SuiteHelpers.h"

// SetName and SetFolder may come in either order: fullPath is built here only if the folder is
// known, and SetFolder builds it otherwise. The base name ends at the first dot, so "Radio.x.so"
// gives "Radio".
void CVntModuleInfo::SetName(const wxString& newName) {
    name = newName;
    baseName = name.BeforeFirst('.');
    if (!folder.empty())
        fullPath = AppendPath(folder, name);
}

void CVntModuleInfo::SetFolder(const wxString& newFolder) {
    folder = newFolder;
    fullPath = AppendPath(folder, name);
}

namespace {

// The fallback stands in only for a missing element; one that is present but empty gives empty
// text.
wxString ChildText(const pugi::xml_node& module, const char* name, const char* fallback) {
    const pugi::xml_node child = module.child(name);
    if (!child)
        return wxString::FromUTF8(fallback);
    return wxString::FromUTF8(child.text().as_string()).Strip(wxString::both);
}

// A decimal count; anything else (signs, letters, overflow) reads as 0.
int ChildCount(const pugi::xml_node& module, const char* name) {
    const std::string text(ChildText(module, name, "0").utf8_string());
    // Ten digits are enough for the largest int, 2147483647. A value such as 9999999999 passes
    // this test, still fits a long long and is turned into 0 by the range check below.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value > 0x7FFFFFFF ? 0 : static_cast<int>(value);
}

bool ChildTrue(const pugi::xml_node& module, const char* name) {
    return ChildText(module, name, "").IsSameAs("true", false);
}

// A listed SHA-256: 64 hex digits, kept in lower case; anything else is no checksum.
std::string ChildSha256(const pugi::xml_node& module, const std::string& name) {
    const wxString text = ChildText(module, name.c_str(), "").Lower();
    if (text.length() != 64 || text.find_first_not_of("0123456789abcdef") != wxString::npos)
        return std::string();
    return text.utf8_string();
}

// The decimal parts of a version; false when a part is empty or not all digits, or there are none.
bool SplitVersion(const wxString& text, std::vector<unsigned long>& parts) {
    parts.clear();
    if (text.empty())
        return false;
    // The '\0' switches off wxSplit's escape character, so a backslash is ordinary text and fails
    // the digit test. "5..2" has an empty part and is refused, and at most 9 digits keep each part
    // within 32 bits.
    for (const wxString& part : wxSplit(text, '.', '\0')) {
        if (part.empty() || part.length() > 9 || part.find_first_not_of("0123456789") != wxString::npos)
            return false;
        unsigned long value = 0;
        part.ToULong(&value);
        parts.push_back(value);
    }
    return !parts.empty();
}

} // namespace

std::vector<ListedModule> ParseUpdateList(const std::string& text) {
    std::vector<ListedModule> modules;
    pugi::xml_document doc;
    // A damaged list still gives the elements read before the damage.
    doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    for (const pugi::xpath_node& found : doc.select_nodes("//Module")) {
        const pugi::xml_node m = found.node();
        if (!*m.attribute("Name").as_string())
            continue; // nothing to match it with, or cut off by the damage
        ListedModule info;
        info.SetName(wxString::FromUTF8(m.attribute("Name").as_string()));
        info.size = ChildCount(m, "FileSize");
        info.version = ChildText(m, "Version", "");
        info.required = ChildTrue(m, "Required");
        info.notRequired = !info.required;
        info.helpChecksum = static_cast<WORD>(ChildCount(m, "HelpCksum"));
        info.helpFileSize = ChildCount(m, "HelpFileSize");
        info.usesDStarDatabases = ChildTrue(m, "DStarDB");
        info.specialUpdate = ChildText(m, "SpecialUpdate", "");
        for (int i = 0; i < kLanguageCount; ++i) {
            info.languageSizes[i] = ChildCount(m, kLanguagePacks[i].element);
            info.languageSha256[i] = ChildSha256(m, std::string(kLanguagePacks[i].element) + "SHA256");
        }
        info.sha256 = ChildSha256(m, "SHA256");
        info.helpSha256 = ChildSha256(m, "HelpSHA256");
        modules.push_back(std::move(info));
    }
    return modules;
}

// Listed names get joined to folders, so separators and ".." are refused to keep the result inside
// the folder; this also refuses a harmless "a..b". Control characters are refused as well.
bool IsSafeListedName(const wxString& name) {
    if (name.empty() || name == "." || name.Contains("..") || name.Contains("/") || name.Contains("\\"))
        return false;
    for (wxUniChar c : name)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F)
            return false;
    return true;
}

// Gives 1 when the listed version is newer, -1 when it is older and 0 when they are equal. -21 and
// -22 mean that the listed or the installed version cannot be used, so a negative result alone
// does not mean older. Parts compare as numbers, so 5.10 is newer than 5.9.
int CompareVersions(const wxString& listed, const wxString& installed) {
    std::vector<unsigned long> l;
    std::vector<unsigned long> i;
    if (!SplitVersion(listed, l) || l.size() > 4)
        return -21;
    if (!SplitVersion(installed, i) || i[0] < 4)
        return -22;
    // Missing parts count as 0, which makes 5.2 equal to 5.2.0.0. An installed version may have
    // more than four parts, but those beyond the fourth are not compared.
    l.resize(4, 0);
    i.resize(std::max<size_t>(i.size(), 4), 0);
    for (size_t n = 0; n < 4; ++n) {
        if (l[n] != i[n])
            return l[n] > i[n] ? 1 : -1;
    }
    return 0;
}

wxString GetFileVersionText(const wxString& path) {
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    // A version of all zeros is treated like a file without one.
    if (!GetFileVersionSizeChecksum(path, major, minor, build, revision, size, sum) ||
        (major == 0 && minor == 0 && build == 0 && revision == 0))
        return wxString();
    if (build != 0 || revision != 0)
        return wxString::Format("%d.%d.%d.%d", major, minor, build, revision);
    return wxString::Format("%d.%d", major, minor);
}

wxString HelpFileOf(const wxString& moduleFile) {
    // The longer ending is tested first, because such names also end in ".so": "Radio_V5.so" gives
    // "Radio.htb", not "Radio_V5.htb".
    if (moduleFile.EndsWith("_V5.so"))
        return moduleFile.Left(moduleFile.length() - 6) + ".htb";
    if (moduleFile.EndsWith(".so"))
        return moduleFile.Left(moduleFile.length() - 3) + ".htb";
    return moduleFile + ".htb";
}

// Unlike HelpFileOf this keeps the "_V5" part: "Radio_V5.so" gives "Radio_V5.htb".
wxString ServerHelpNameOf(const wxString& moduleName) {
    if (moduleName.EndsWith(".so"))
        return moduleName.Left(moduleName.length() - 3) + ".htb";
    return moduleName + ".htb";
}

// "Radio_V5.so" with the code "X" gives "Radio_V5X.res". Empty text means that the module, not
// being a ".so", has no language pack.
wxString LanguagePackNameOf(const wxString& moduleName, const char* code) {
    if (!moduleName.EndsWith(".so"))
        return wxString();
    return moduleName.Left(moduleName.length() - 3) + code + ".res";
}
