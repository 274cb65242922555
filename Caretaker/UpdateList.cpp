/*
 * Turns the update server's XML into CVntModuleInfo records and holds the version, name and
 * address rules that go with them. ParseList walks the Module elements and passes each child's
 * text through file-local helpers that reduce bad input to a neutral value, 0 for a number and
 * empty for a sum, so one bad field does not cost the rest of the entry. A listed record later
 * hands its data to an installed one through TakeDownload and TakeHelpBook. FileVersionText and
 * FormatVersion produce version text in the form CompareVersions splits again.
 */
#include "Caretaker/UpdateList.h"

#include <cctype>
#include <cstdlib>

#include <pugixml.hpp>

#include "Sheetbase/SuiteHelpers.h"

namespace {

// A decimal count; anything else (signs, letters, more than 32 bits) reads as 0.
DWORD DecimalValue(const wxString& text) {
    const std::string digits(text.Strip(wxString::both).utf8_string());
    // Ten digits at most keep strtoull far from overflow; the 32-bit limit still needs its own
    // test below, since 4294967296 has ten digits too and gives 0.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    return value > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(value);
}

// A listed SHA-256: 64 hex digits, kept in lower case; anything else is no sum.
wxString Sha256Text(const wxString& text) {
    const wxString hex = text.Strip(wxString::both).Lower();
    if (hex.length() != 64 || hex.find_first_not_of("0123456789abcdef") != wxString::npos)
        return wxString();
    return hex;
}

// The fallback stands in only for an absent element; one that is present but empty gives an empty
// string.
wxString ChildText(const pugi::xml_node& module, const char* name, const char* fallback) {
    const pugi::xml_node child = module.child(name);
    if (!child)
        return wxString::FromUTF8(fallback);
    return wxString::FromUTF8(child.text().as_string()).Strip(wxString::both);
}

// Only the word "true", in any case, counts; "1", "yes" and an absent element are all false.
bool ChildTrue(const pugi::xml_node& module, const char* name) {
    return ChildText(module, name, "").IsSameAs("true", false);
}

// The decimal parts of a version: one to four, each digits only; false otherwise.
bool SplitVersion(const wxString& text, unsigned long parts[4]) {
    // The '\0' turns off wxSplit's escape character. Nine digits a part fit a 32-bit unsigned
    // long, so ToULong cannot overflow. On false, parts may already be partly filled.
    int count = 0;
    for (const wxString& part : wxSplit(text, '.', '\0')) {
        if (count == 4 || part.empty() || part.length() > 9 ||
            part.find_first_not_of("0123456789") != wxString::npos)
            return false;
        part.ToULong(&parts[count++]);
    }
    return count > 0;
}

bool EndsWithNoCase(const wxString& text, const wxString& end) {
    return text.length() >= end.length() && text.Right(end.length()).IsSameAs(end, false);
}

} // namespace

// ---- CVntModuleInfo

CVntModuleInfo::CVntModuleInfo(const wxString& name, const wxString& folder, const wxString& fileSize,
                               BYTE checksum)
    : m_name(name), m_module(name.BeforeFirst('.')), m_checksum(checksum),
      m_fileSize(DecimalValue(fileSize)) {
    SetPath(folder);
}

// Rebuilds the full name along with the folder, so the two cannot drift apart. It reads m_name,
// which must be set first.
void CVntModuleInfo::SetPath(const wxString& folder) {
    m_folder = folder;
    m_fullName = AppendPath(folder, m_name);
}

// Built from the bare name, so the stored folder is not part of the result.
wxString CVntModuleInfo::GetHelpFileName() const {
    return update::HelpBookPath(m_name);
}

// The language is used unchecked as an array index: Count, at 6, lies one past the end.
void CVntModuleInfo::SetLangSize(UpdateLanguage language, DWORD size) {
    m_langSizes[static_cast<size_t>(language)] = size;
}

DWORD CVntModuleInfo::GetLangSize(UpdateLanguage language) const {
    return m_langSizes[static_cast<size_t>(language)];
}

// A malformed sum clears one set earlier rather than leaving it.
void CVntModuleInfo::SetSha256(const wxString& hex) {
    m_sha256 = Sha256Text(hex);
}

void CVntModuleInfo::SetHelpSha256(const wxString& hex) {
    m_helpSha256 = Sha256Text(hex);
}

void CVntModuleInfo::SetLangSha256(UpdateLanguage language, const wxString& hex) {
    m_langSha256[static_cast<size_t>(language)] = Sha256Text(hex);
}

wxString CVntModuleInfo::GetLangSha256(UpdateLanguage language) const {
    return m_langSha256[static_cast<size_t>(language)];
}

// Name, folder, version and the update flags stay the installed file's own; the help book's fields
// come separately through TakeHelpBook.
void CVntModuleInfo::TakeDownload(const CVntModuleInfo& listed) {
    m_fileSize = listed.m_fileSize;
    m_sha256 = listed.m_sha256;
    m_specialUpdate = listed.m_specialUpdate;
    m_langSizes = listed.m_langSizes;
    m_langSha256 = listed.m_langSha256;
}

void CVntModuleInfo::TakeHelpBook(const CVntModuleInfo& listed) {
    m_helpChecksum = listed.m_helpChecksum;
    m_helpFileSize = listed.m_helpFileSize;
    m_helpSha256 = listed.m_helpSha256;
}

namespace update {

std::vector<CVntModuleInfo> ParseList(const std::string& text, bool* complete) {
    std::vector<CVntModuleInfo> entries;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (complete)
        *complete = static_cast<bool>(parsed) && doc.document_element();
    // A damaged list still gives the elements read before the damage.
    for (const pugi::xpath_node& found : doc.select_nodes("//Module")) {
        const pugi::xml_node m = found.node();
        const wxString name = wxString::FromUTF8(m.attribute("Name").as_string());
        if (name.empty())
            continue; // nothing to match it with, or cut off by the damage
        // The name is taken as listed; IsSafeName is not applied here, so it must be asked before
        // the name serves as a file name.
        CVntModuleInfo entry(name, wxString(), ChildText(m, "FileSize", ""), 0);
        entry.SetVersion(ChildText(m, "Version", ""));
        entry.SetRequired(ChildTrue(m, "Required"));
        entry.SetHelpCksum(static_cast<WORD>(DecimalValue(ChildText(m, "HelpCksum", "0"))));
        entry.SetHelpFileSize(DecimalValue(ChildText(m, "HelpFileSize", "0")));
        entry.SetDStarDB(ChildTrue(m, "DStarDB"));
        entry.SetSpecialUpdate(ChildText(m, "SpecialUpdate", ""));
        entry.SetSha256(ChildText(m, kSha256Element, ""));
        entry.SetHelpSha256(ChildText(m, kHelpSha256Element, ""));
        // The index doubles as the UpdateLanguage value, so kLanguagePacks must keep the enum's
        // order. Index 0 reads "GermanLang" for the size and "GermanLangSHA256" for the sum.
        for (size_t i = 0; i < kLanguagePacks.size(); ++i) {
            const auto language = static_cast<UpdateLanguage>(i);
            const std::string sumElement = std::string(kLanguagePacks[i].element) + kLangSha256Suffix;
            entry.SetLangSize(language, DecimalValue(ChildText(m, kLanguagePacks[i].element, "0")));
            entry.SetLangSha256(language, ChildText(m, sumElement.c_str(), ""));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool IsSafeName(const wxString& name) {
    // Two dots are refused anywhere, so "a..b" fails as well as "..".
    if (name.empty() || name == "." || name.Contains("..") || name.Contains("/") || name.Contains("\\"))
        return false;
    for (wxUniChar c : name)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F)
            return false;
    return true;
}

int CompareVersions(const wxString& listed, const wxString& installed) {
    unsigned long l[4] = {};
    unsigned long i[4] = {};
    if (!SplitVersion(listed, l))
        return -21;
    if (!SplitVersion(installed, i) || i[0] < 4)
        return -22;
    for (size_t n = 0; n < 4; ++n) {
        if (l[n] != i[n])
            return l[n] > i[n] ? 1 : -1;
    }
    return 0;
}

wxString FormatVersion(WORD major, WORD minor, WORD build, WORD revision) {
    if (build || revision)
        return wxString::Format("%d.%d.%d.%d", major, minor, build, revision);
    if (major || minor)
        return wxString::Format("%d.%d", major, minor);
    return wxString();
}

wxString FileVersionText(const wxString& path) {
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    if (!GetFileVersionSizeChecksum(path, major, minor, build, revision, size, sum))
        return wxString();
    return FormatVersion(major, minor, build, revision);
}

wxString HelpBookPath(const wxString& moduleFile) {
    // Must come before the plain ".so" test, which would also match and leave "X_V5.htb".
    if (EndsWithNoCase(moduleFile, "_V5.so"))
        return moduleFile.Left(moduleFile.length() - 6) + ".htb";
    if (EndsWithNoCase(moduleFile, ".so"))
        return moduleFile.Left(moduleFile.length() - 3) + ".htb";
    return moduleFile + ".htb";
}

// Unlike HelpBookPath this keeps a "_V5" ending, so "X_V5.so" is "X_V5.htb" on the server but
// "X.htb" beside the module.
wxString ServerHelpName(const wxString& moduleName) {
    if (EndsWithNoCase(moduleName, ".so"))
        return moduleName.Left(moduleName.length() - 3) + ".htb";
    return moduleName + ".htb";
}

wxString LanguagePackName(const wxString& moduleName, const char* code) {
    if (!EndsWithNoCase(moduleName, ".so"))
        return wxString();
    return moduleName.Left(moduleName.length() - 3) + code + ".res";
}

// Only the name is escaped; the folder must already be fit for an address. A slash in the name
// becomes "%2F" and so starts no new path level.
wxString JoinUrl(const wxString& folder, const wxString& name) {
    wxString base = folder;
    base.Replace("\\", "/");
    while (base.EndsWith("/"))
        base.RemoveLast();
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    // Works on UTF-8 bytes, so "é" becomes "%C3%A9". The bytes must be unsigned: a negative value
    // would be invalid for isalnum and would index hex out of range.
    for (unsigned char c : name.utf8_string()) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return base + "/" + wxString::FromUTF8(escaped);
}

} // namespace update
