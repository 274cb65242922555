// Help: the suite's help files are HTML help books (".htb", a zip holding the project file .hhp, the contents
// .hhc, the index .hhk and the pages), shown by the toolkit's help viewer, one viewer per book for the
// process. A topic names a page of a book: "page.htm", or "::/page.htm" as compiled-help topics are written;
// pages are matched without regard to case. A context id is the "ID" parameter of a contents entry.
// UI thread only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

class wxWindow;

namespace plat {

// The book the application's own help commands open (the application's help file); empty until set.
void SetAppHelpFile(const wxString& book);
wxString GetAppHelpFile();

// Opens the viewer at the page; false, with nothing shown, when the book cannot be read or lacks the page.
bool ShowHelpTopic(const wxString& book, const wxString& topic);
// Opens the viewer at the page the book's contents give the context id; false, with nothing shown, when the
// book cannot be read or no entry has the id.
bool ShowHelpContext(const wxString& book, int contextId);
// Opens the viewer on the book's index or its contents; false when the book cannot be read.
bool ShowHelpIndex(const wxString& book);
bool ShowHelpContents(const wxString& book);

// F1 in the window, whichever of its controls has the keyboard focus, opens the topic in the book that `book`
// names at that moment, as a dialog's help does; nothing opens when the book or its page is missing.
void BindHelpKey(wxWindow* window, std::function<wxString()> book, const wxString& topic);
// The same in the book the radio view names (UM_GET_HELP_FILE) when the key is pressed.
void BindHelpKey(wxWindow* window, HWND view, const wxString& topic);

// The names of the files the book holds (pages and the rest), in stored order; nothing when the file is
// missing or not a readable book.
std::optional<std::vector<wxString>> ListHelpEntries(const wxString& book);

// The page the viewer of the book shows now (the toolkit's address of it); empty when no viewer of that book
// is open.
wxString ShownHelpPage(const wxString& book);

} // namespace plat
