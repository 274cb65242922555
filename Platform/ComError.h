// The error a failed service call raises: a result code as Windows numbers them and a description for the
// user. Callers that do not catch it let it reach the event boundary, which shows the description.
#pragma once

#include <wx/string.h>

#include "Platform/Exception.h"
#include "Platform/Types.h"

namespace plat {

class ComError : public Exception {
public:
    ComError(HRESULT code, const wxString& description) : Exception(description), m_code(code) {}
    HRESULT Error() const { return m_code; }
    wxString Description() const { return GetErrorMessage(); }

private:
    HRESULT m_code;
};

// The result code of a system error (errno value), as Windows reports the nearest error of its own.
HRESULT HresultFromErrno(int error);

} // namespace plat
