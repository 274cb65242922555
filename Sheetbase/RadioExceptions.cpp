/*
 * Hands the message text of both exception classes to callers that bring a fixed buffer, through
 * one shared copy routine.
 */
#include "Sheetbase/RadioExceptions.h"

#include <algorithm>

namespace {

bool CopyMessage(const wxString& message, wchar_t* buffer, size_t size, unsigned* helpContext) {
    if (helpContext)
        *helpContext = 0;
    if (message.empty() || !buffer || size == 0)
        return true;
    const std::wstring text = message.ToStdWstring();
    // One place is kept for the NUL, so "Error" with a size of 4 arrives as "Err".
    const size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = L'\0';
    return true;
}

} // namespace

bool CRadioIOException::GetErrorMessage(wchar_t* buffer, size_t size, unsigned* helpContext) const {
    return CopyMessage(GetErrorMessage(), buffer, size, helpContext);
}

bool CMemChanException::GetErrorMessage(wchar_t* buffer, size_t size, unsigned* helpContext) const {
    return CopyMessage(GetErrorMessage(), buffer, size, helpContext);
}
