/*
 * Maps errno values to Windows-style result codes, with E_FAIL for those it does not list.
 */
#include "Platform/ComError.h"

#include <cerrno>

namespace plat {
namespace {

// Puts the low 16 bits of a Windows error number under the 0x8007 prefix: 2 becomes 0x80070002.
constexpr HRESULT FromWin32(DWORD code) {
    return static_cast<HRESULT>(0x80070000u | (code & 0xFFFF));
}

} // namespace

HRESULT HresultFromErrno(int error) {
    switch (error) {
    case ENOENT:
        return FromWin32(2); // ERROR_FILE_NOT_FOUND
    case EACCES:
    case EPERM:
        return FromWin32(5); // ERROR_ACCESS_DENIED
    case EBUSY:
        return FromWin32(170); // ERROR_BUSY
    case EIO:
    case ENXIO:
    case ENODEV:
        return FromWin32(1167); // ERROR_DEVICE_NOT_CONNECTED
    case ETIMEDOUT:
        return FromWin32(1460); // ERROR_TIMEOUT
    case EINVAL:
        return E_INVALIDARG;
    default:
        return E_FAIL;
    }
}

} // namespace plat
