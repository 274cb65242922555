// Respack's application object: its English resources and the language pack it chose.
#pragma once

#include <memory>

#include <wx/string.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"

namespace respack {

// The settings key and value that choose the language (the host's section "Wavesmith").
inline constexpr const char* kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kLanguageValue = "Language";

// The pack suffix of a "Language" value: 1-6 give DEU, FRA, ITA, ESN, PTB, JPN; 0 and every other value
// give none (English).
wxString LanguageSuffix(DWORD language);

// The value "Language", 0 when the key or value is missing or not a 32-bit number.
DWORD ReadLanguageSetting();

// Adds Respack's English strings, dialog templates, menus, accelerator tables and toolbar to module; false,
// with the reason in *error, when an embedded file is faulty.
bool AddEnglishResources(plat::ResourceModule& module, wxString* error = nullptr);

class CRespackApp {
public:
    CRespackApp();
    CRespackApp(const CRespackApp&) = delete;
    CRespackApp& operator=(const CRespackApp&) = delete;

    // Chooses the language pack once: "<programFolder>/Lang/Respack<suffix>.res" for the language value.
    // English stays in use, without a message, when the folder is empty, the value has no suffix or the
    // pack cannot be used.
    BOOL InitInstance(const wxString& programFolder, DWORD language);

    HINSTANCE GetOwnInstance() const { return &m_own; }
    // Null while no pack is loaded.
    HINSTANCE GetLanguageLibrary() const { return m_language.get(); }
    // The pack when one is loaded, else the English resources.
    HINSTANCE GetResourceModule() const { return m_language ? m_language.get() : &m_own; }

private:
    plat::ResourceModule m_own;
    std::unique_ptr<plat::ResourceModule> m_language;
};

// The library's one application object. Its language is chosen on first use, from the program folder
// and the "Language" setting, and stays for the life of the process.
CRespackApp& TheApp();

} // namespace respack
