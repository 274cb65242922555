// The error a failed service call raises: a result code as Windows numbers them and a description for the
// user. Callers that do not catch it let it reach the event boundary, which shows the description.
#pragma once

#include <stdexcept>
#include <string>

#include <wx/string.h>

#include "Platform/Types.h"

namespace plat {

class ComError : public std::runtime_error {
public:
    ComError(HRESULT code, const wxString& description)
        : std::runtime_error(std::string(description.utf8_str())), m_code(code), m_description(description) {}
    HRESULT Error() const { return m_code; }
    wxString Description() const { return m_description; }

private:
    HRESULT m_code;
    wxString m_description;
};

// The result code of a system error (errno value), as Windows reports the nearest error of its own.
HRESULT HresultFromErrno(int error);

} // namespace plat
