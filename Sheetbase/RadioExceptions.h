// The exceptions of radio transfers and channel memories: one message text each.
#pragma once

#include <cstddef>

#include "Platform/Exception.h"

// Thrown (allocated) by a radio module's transfer code; the event boundary reports and deletes it.
class CRadioIOException : public plat::Exception {
public:
    explicit CRadioIOException(const wxString& message = wxString()) : plat::Exception(message) {}

    using plat::Exception::GetErrorMessage;
    // Copies a message that is not empty into buffer, cut to size - 1 characters and terminated; an empty
    // message leaves the buffer as it is. The help context is 0. Always true.
    bool GetErrorMessage(wchar_t* buffer, size_t size, unsigned* helpContext = nullptr) const;
};

class CMemChanException : public plat::Exception {
public:
    explicit CMemChanException(const wxString& message = wxString()) : plat::Exception(message) {}

    using plat::Exception::GetErrorMessage;
    bool GetErrorMessage(wchar_t* buffer, size_t size, unsigned* helpContext = nullptr) const;
};
