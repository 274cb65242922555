// Portwiz's application object: the library's own resources and how its help is shown.
#pragma once

#include <wx/string.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"

class wxWindow;

class CMfcimportApp {
public:
    CMfcimportApp();
    ~CMfcimportApp();

    // Keeps the library's resources and decides the help mode from the library's own path: the help book
    // beside it (its name with ".htb") is shown when it exists.
    void InitInstance();
    // The same for a library at libraryPath.
    void InitInstance(const wxString& libraryPath);

    // The library's own resources (made when first asked for: the toolkit is not running at load time).
    HINSTANCE GetInstance() const;
    const wxString& GetHelpFilePath() const { return m_helpFile; }
    // True when help is the help book; false when it is not installed.
    bool HelpFileMode() const { return m_htmlHelp; }

    // Opens help at a page's context: the help book's topic htmlContext when it is installed. Without a help
    // book there is nothing to show (the old help system does not exist here).
    void ShowHelp(wxWindow* page, int winHelpContext, int htmlContext);

private:
    wxString m_helpFile;
    bool m_htmlHelp = false;
};

// The library's one application object.
CMfcimportApp& TheMfcimportApp();
