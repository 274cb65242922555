// Binding the suite's libraries by file name. A library is only ever loaded from the program folder, by its
// absolute path; a missing core library is reported and ends the program.
#pragma once

#include <wx/string.h>

// The suite library of that file name (a folder part must be the program folder), loaded from the program
// folder; nullptr when it is missing, refused or fails to load (see LastSuiteLibraryError).
void* LoadSuiteLibrary(const wxString& path);

// Why the last LoadSuiteLibrary on this thread failed: the system error number and its text.
struct SuiteLibraryError {
    int code = 0;
    wxString text;
};
SuiteLibraryError LastSuiteLibraryError();

// Binds one of the suite's libraries ("Portwiz.so", "Dialogkit.so", "Sheetbase.so", "Caretaker.so",
// "Respack.so", "Bandlore.so", "Portline.so", "Listmill.so", "Sqlite3_V5.so"; any case) and returns its
// handle. Any other name gives nullptr, for the caller to bind the usual way. A suite library that cannot be
// loaded is reported in message boxes (Dialogkit, Sheetbase, Caretaker and Respack with the system's reason)
// and the program ends with a nonzero exit code.
void* DelayLoadNotifyHook(const wxString& fileName);
