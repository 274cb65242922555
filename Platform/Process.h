// The running program's folder and starting other programs of the suite.
#pragma once

#include <vector>

#include <wx/string.h>

namespace plat {

// The folder of the running executable (from /proc/self/exe, never the current folder), without a trailing
// separator.
wxString GetProgramFolder();

// The user's own data folder of the suite: "Vantrel V5" in $XDG_DATA_HOME (or ~/.local/share), without a
// trailing separator. Files the suite kept beside the program live here, since the program folder is not the
// user's to write. The folder may not exist yet.
wxString GetUserDataFolder();

// Starts the program at an absolute path with the given arguments (no shell, no PATH search), detached: it
// outlives this process and leaves no zombie. Hidden: its standard streams go to /dev/null instead of ours.
// It starts in workingFolder when one is given, else in ours. Returns false (errno set) when it could not be
// started, e.g. the file is missing or not executable, or the working folder cannot be entered.
bool StartProgram(const wxString& path, const std::vector<wxString>& args, bool hidden = false,
                  const wxString& workingFolder = wxString());

// The program's command line as the program keeps it (its arguments after the program name); empty until the
// program stores one. The host stores it at start and empties it once start-up is over. UI thread only.
const wxString& CommandLine();
void SetCommandLine(const wxString& commandLine);

} // namespace plat
