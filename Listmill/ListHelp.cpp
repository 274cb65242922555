/*
 * Gives a dialog's help key its topic and a function that picks the book, falling back to one in
 * the program folder.
 */
#include "Listmill/ListHelp.h"

#include "Platform/Help.h"
#include "Platform/Process.h"
#include "Sheetbase/SuiteHelpers.h"

namespace listmill {

void BindListHelp(wxWindow* dialog, const wxString& topic) {
    plat::BindHelpKey(
        dialog,
        [] {
            const wxString app = plat::GetAppHelpFile();
            return app.empty() ? AppendPath(plat::GetProgramFolder(), kSuiteHelpBook) : app;
        },
        topic);
}

} // namespace listmill
