// Portwiz's own templates, and the choice between them and the language module's.
#pragma once

#include "Platform/Resources.h"

namespace portwiz {

// Portwiz's built-in templates: the wizard pages 5000-5004 and the port set-up dialog 6000.
const plat::ResourceModule& OwnResources();

// The language module for the wizard and the sort dialog: the one the host's main window names, else the
// resource library's current one; null when it lacks the sort dialog's template 5005, the sign that it
// holds none of these templates.
const plat::ResourceModule* LanguageModuleWithImportTemplates();

} // namespace portwiz
