#include "Platform/ProgramFolder.h"

#include <climits>

#include <unistd.h>

namespace plat {

wxString ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    // A full buffer may mean a cut-off name.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path)
        return wxString();
    const wxString exe = wxString::FromUTF8(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == wxString::npos ? wxString() : exe.substr(0, slash + 1);
}

} // namespace plat
