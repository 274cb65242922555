// The radio view's help commands: the topics of the Help menu, the help index and the application's help
// file. Help files are help books (".htb"); a topic is a page of the book.
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioView.h"
#include "RadioModules/Yaesu/Tunerdeck/HelpTopics.h"
#include "Services/ISettingsStore.h"

using tunerdeck::HelpTopic;
using tunerdeck::ID_HELP_GETTING_STARTED;
using tunerdeck::kHelpTopics;

// Takes the first entry whose name holds "getting_started" in any letter case, so
// "html/Getting_Started.htm" gives "::/html/getting_started.htm". If the book cannot be listed or
// no entry fits, the fixed topic is used.
wxString CBaseRadioView::FindGettingStartedTopic(const wxString& helpFile) {
    if (const auto entries = plat::ListHelpEntries(helpFile)) {
        for (const wxString& name : *entries) {
            const wxString lower = name.Lower();
            const size_t at = lower.find("getting_started");
            // A position of 0 is refused: a name that begins with the words, with no character in
            // front, does not count.
            if (at != wxString::npos && at >= 1)
                return "::/" + lower;
        }
    }
    return tunerdeck::kGettingStartedTopic;
}

void CBaseRadioView::OnHelpTopic(UINT command) {
    const HelpTopic* chosen = nullptr;
    // There is no break, so the last entry wins if the table ever repeats a command.
    for (const HelpTopic& t : kHelpTopics)
        if (t.command == command)
            chosen = &t;
    if (!chosen)
        return;
    // With "HelpDebug" set every step says what it found.
    const bool debug = m_pSettings && m_pSettings->GetInt(m_strRegistrySection, "HelpDebug", 0) != 0;
    auto diagnose = [&](const wxString& text, const wxString& caption) {
        if (debug)
            MessageBox(GetSafeHwnd(), text, caption, MB_OK);
    };

    // A negative major number means the version has not been split yet, so this runs once per
    // view. "4.10.2" gives 4 and 10; a missing part stays 0.
    if (m_nHelpMajorVersion < 0) {
        wxStringTokenizer parts(GetVersion(), ".");
        long major = 0, minor = 0;
        if (parts.HasMoreTokens())
            parts.GetNextToken().ToLong(&major);
        if (parts.HasMoreTokens())
            parts.GetNextToken().ToLong(&minor);
        m_nHelpMajorVersion = static_cast<int>(major);
        m_nHelpMinorVersion = static_cast<int>(minor);
    }
    diagnose(wxString::Format("%d : %d", m_nHelpMajorVersion, m_nHelpMinorVersion), "FileVersion");

    const wxString helpFile = GetHelpFile();
    diagnose(helpFile, "HelpFileName");
    const wxString topic =
        command == ID_HELP_GETTING_STARTED ? FindGettingStartedTopic(helpFile) : wxString(chosen->topic);
    diagnose(topic, "HelpIDString");
    // The topic is worked out first so that the debug messages show it even when the file is
    // missing. Without "HelpDebug" a missing file ends the command silently.
    if (!wxFileName::FileExists(helpFile)) {
        diagnose("Help File Missing", helpFile);
        return;
    }
    diagnose("bHelp == true", "HelpDebug");
    // Versions 4.1 and 5.0 open the page by its topic; 4.0 and 3.9 go on to the numeric context
    // below.
    if ((m_nHelpMajorVersion == 4 && m_nHelpMinorVersion > 0) || m_nHelpMajorVersion == 5) {
        diagnose("appMajorVersion >= 4 && appMinorVersion > 0", "HelpDebug");
        if (!plat::ShowHelpTopic(helpFile, topic))
            MessageBox(GetSafeHwnd(), helpFile, "HelpFile Error", MB_OK);
        return;
    }
    diagnose("helpID > -1", "HelpDebug");
    plat::ShowHelpContext(helpFile, chosen->helpId);
}

// The path is set before the index opens, because the index is shown for whatever path the
// application then holds.
void CBaseRadioView::OnHelpIndex() {
    plat::SetAppHelpFile(TheModuleApp().GetHelpFilePath());
    plat::ShowHelpIndex(plat::GetAppHelpFile());
}

void CBaseRadioView::SetAppHelpFilePath() {
    plat::SetAppHelpFile(GetHelpFile());
}
