// The module's application object: its English resources, the language pack it chose, and the message
// boxes with which the module shows its own texts.
#pragma once

#include <memory>

#include <wx/string.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"

// Module string ids of the generic radio-module layer.
inline constexpr UINT IDS_MODULE_SECTION = 1;     // the module's settings section
inline constexpr UINT IDS_READ_START_PROMPT = 4;  // the steps on the radio that start its send
inline constexpr UINT IDS_MODULE_DOCUMENT = 130;  // the document string of the template
inline constexpr UINT IDS_MODULE_TITLE = 57344;   // the application title, every message box's caption
inline constexpr UINT IDR_MODULE_RESOURCES = 130; // menu, icon and document string of the template

class CBaseRadioDLLApp {
public:
    // Holds the English resources; no language is chosen yet.
    CBaseRadioDLLApp();
    CBaseRadioDLLApp(const CBaseRadioDLLApp&) = delete;
    CBaseRadioDLLApp& operator=(const CBaseRadioDLLApp&) = delete;

    // Chooses the resource module once, from the library's own file and the "Language" setting.
    BOOL InitInstance();
    // The same for a library file at modulePath and a given "Language" value.
    BOOL InitInstance(const wxString& modulePath, DWORD language);

    // The pack "<folder>/Lang/<library name><code>.res" beside the library when the value names a
    // language and the pack can be used (it is then kept as the language library), else the module's own
    // resources. Nothing is shown either way.
    HINSTANCE LoadAppLangResourceDLL(const wxString& modulePath, DWORD language);

    // The module application's help book: the library's own path with ".htb" for its extension; empty when
    // the library's path is not known.
    const wxString& GetHelpFilePath() const { return m_helpFile; }

    HINSTANCE GetOwnInstance() const { return &m_own; }
    // Null while no language library is loaded.
    HINSTANCE GetLanguageLibrary() const { return m_language.get(); }
    // The language library when one is loaded, else the module itself.
    HINSTANCE GetResourceModule() const { return m_language ? m_language.get() : &m_own; }

    // A message-box text: the string of the language library's own table when one is loaded, else of the
    // module's; an id that table lacks is taken from the resource library (DocGetResString), not from
    // the English table.
    wxString GetMessageString(UINT id) const;

private:
    plat::ResourceModule m_own;
    std::unique_ptr<plat::ResourceModule> m_language;
    wxString m_helpFile;
    bool m_initialised = false;
};

namespace tunerdeck {

// Adds the module's English strings, menus and icon to module; false, with the reason in *error, when an
// embedded file is faulty.
bool AddEnglishResources(plat::ResourceModule& module, wxString* error = nullptr);

// The path of the module library's own file; empty when it cannot be found.
wxString ModuleLibraryPath();

} // namespace tunerdeck

// The library's one application object; its InitInstance has run by the time it is returned.
CBaseRadioDLLApp& TheModuleApp();

// A message box with text and caption by id from the module's string table (the language library's when one
// is loaded, else the module's); an id that table lacks is taken from the resource library (DocGetResString).
// The module's resources are the current ones for the call. Returns the button pressed.
int ResourceMessageBoxLocal(HWND owner, UINT textId, UINT captionId, UINT type);
// The same with a given text.
int ResourceMessageBoxLocal(HWND owner, const wxString& text, UINT captionId, UINT type);
