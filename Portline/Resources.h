// Portline's own dialog templates, and the choice between them and a language module's.
#pragma once

#include "Platform/Resources.h"

namespace portline {

// Portline's built-in English templates.
const plat::ResourceModule& OwnResources();

// The module a dialog of template id loads from: the language module that the host's main window names
// (Respack's current one when it names none) when that holds the template, else Portline's own.
const plat::ResourceModule* DialogModule(UINT id);

} // namespace portline
