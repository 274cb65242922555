// Where the program's files are: the folder of the running executable, never the current folder.
#pragma once

#include <wx/string.h>

namespace plat {

// The folder of the running executable, ending in '/'; empty when it cannot be found.
wxString ProgramFolder();

} // namespace plat
