// Where the library's dialogs take their templates from: the language module that the host's main window
// names, made current while a dialog's window is created and runs, with the library's own copies behind it.
#pragma once

#include <optional>

#include "Platform/Resources.h"
#include "Platform/Types.h"

class wxDialog;
class wxPanel;
class wxWindow;

namespace dialogkit {

// The library's own copies of its templates, the last place a template is looked for.
const plat::ResourceModule& OwnResources();

// The main window's answer to UM_GET_LANGUAGE_MODULE; null when there is no main window or it names none.
HINSTANCE AskLanguageModule();

// The resource switch of a dialog with template templateId, in force for the guard's lifetime: the module the
// main window names (the resource library's own when it names none) becomes current when it holds the
// template; otherwise the current module stays. The previous module is back when the guard ends, so nested
// switches restore in reverse order.
class ResourceSwitch {
public:
    enum class Fallback {
        None,
        // The preferences: a named module without the template gives way to the resource library's.
        ResourceLibrary
    };
    explicit ResourceSwitch(UINT templateId, Fallback fallback = Fallback::None);
    ResourceSwitch(const ResourceSwitch&) = delete;
    ResourceSwitch& operator=(const ResourceSwitch&) = delete;

private:
    std::optional<plat::ResourceModuleGuard> m_guard;
};

// The ordinary search: the current resource module when it holds the template, else the library's own.
const plat::ResourceModule& TemplateModule(UINT templateId);
// Creates the dialog (or page) from the template the ordinary search finds; false when none holds it.
bool LoadTemplate(wxDialog* dlg, wxWindow* parent, UINT templateId);
bool LoadTemplate(wxPanel* panel, wxWindow* parent, UINT templateId);

// Ends a dialog with a result: a modal one leaves its loop, a modeless one is only given the result.
void EndDialog(wxDialog* dlg, int result);
// The modal result as the callers count it: IDOK for the toolkit's OK, IDCANCEL for its Cancel, other
// results as they are.
int ModalResult(int wxResult);

// The wx window behind a handle, for parenting a dialog; null when there is none.
wxWindow* ParentOf(HWND owner);

} // namespace dialogkit
