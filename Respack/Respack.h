// The resource library: the English resources of the shared libraries and the host, the choice of a
// language pack, and the three functions through which every other library gets its strings and the
// module to load resources from.
#pragma once

#include <wx/string.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"

extern "C" {

// The language pack when one was loaded, else Respack's own English resources; never null.
HINSTANCE GetLangResInst();

// The text of a string from the language pack when one was loaded (texts it lacks come from English), else
// from the English table; empty when the id is held by neither. The caller's current module plays no part.
wxString GetResString(UINT id);

// The text of a string from the given module, which is the current resource module for the time of the
// load; empty when the module does not hold the id or is null.
wxString GetResStringEx(UINT id, HINSTANCE module);

} // extern "C"
