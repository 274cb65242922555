// Dialogkit's support e-mail dialog as the document uses it. Dialogkit makes its dialogs known when it is
// loaded; the first use binds the library.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

#include "Platform/Types.h"

namespace sheetbase {

// The support e-mail dialog: it composes and sends the mail with the files it was given.
class ISendMailDialog {
public:
    virtual ~ISendMailDialog() = default;
    // The window the dialog treats as its owner.
    virtual void SetMyParent(HWND parent) = 0;
    // The radio file and the settings file the mail carries; either may stay unset.
    virtual void SetRadioFile(const wxString& path) = 0;
    virtual void SetSettingsFile(const wxString& path) = 0;
    // Runs the dialog modally.
    virtual int DoModal() = 0;
};

// Makes the dialog with its parent window (may be null).
using SendMailMaker = std::function<std::unique_ptr<ISendMailDialog>(HWND parent)>;

// Makes the maker known (Dialogkit at load, tests with a fake); returns the one it replaces.
SendMailMaker RegisterSendMailMaker(SendMailMaker maker);

// A new support e-mail dialog. Binds Dialogkit first when no maker is known yet; a Dialogkit that cannot be
// loaded is reported and ends the program (the suite's library binding).
std::unique_ptr<ISendMailDialog> CreateSendMail(HWND parent);

} // namespace sheetbase
