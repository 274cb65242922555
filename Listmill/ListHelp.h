// Help in the list windows' dialogs. A list window belongs to no radio document, so its dialogs open the
// application's help book (the last radio view's), or the suite's before any radio view was opened.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace listmill {

// The pages F1 opens in each dialog.
inline constexpr const char* kFrequencyListsHelpTopic = "frequency_lists.htm";
inline constexpr const char* kRFinderSearchHelpTopic = "rfinder_search.htm";
inline constexpr const char* kRadioReferenceSearchHelpTopic = "radioreference_search.htm";
inline constexpr const char* kRepeaterBookSearchHelpTopic = "repeaterbook_search.htm";

// F1 in the dialog opens the topic in the list windows' book.
void BindListHelp(wxWindow* dialog, const wxString& topic);

} // namespace listmill
