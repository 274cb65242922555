// The resource module a shared dialog of the framework runs with: the language module the main window names,
// else the resource library's; made current for as long as the dialog runs when it holds the dialog's
// template.
#pragma once

#include <optional>

#include "Platform/Resources.h"
#include "Platform/Types.h"

namespace sheetbase {

// The language module the application's main window answers to UM_GET_LANGUAGE_MODULE, else the resource
// library's own (its language pack or its English resources).
HINSTANCE LanguageModule();

// Makes LanguageModule() current for its lifetime when that module holds template templateId; otherwise the
// current module stays as it is. The previous module is back when it ends.
class DialogResourceScope {
public:
    explicit DialogResourceScope(UINT templateId);
    DialogResourceScope(const DialogResourceScope&) = delete;
    DialogResourceScope& operator=(const DialogResourceScope&) = delete;

private:
    std::optional<plat::ResourceModuleGuard> m_guard;
};

// Builds dlg from template templateId of the current resource module; false, with nothing created, when the
// current module (or none) holds no such template.
bool LoadDialogTemplate(wxDialog* dlg, wxWindow* parent, UINT templateId);

// The application's main window, or nullptr.
wxWindow* MainWindow();

} // namespace sheetbase
