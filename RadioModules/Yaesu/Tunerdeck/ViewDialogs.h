// The dialogs of other libraries that the radio view's commands open: find, go to a channel, print preview
// and preferences (Dialogkit), the channel sort and the import wizard (Portwiz). Each is bound on first use;
// tests put fakes in their place.
#pragma once

#include <functional>

#include "Comport/Portwiz.h"
#include "Dialogkit/FindDialogs.h"
#include "Dialogkit/Preferences.h"
#include "Dialogkit/Preview.h"
#include "Platform/Types.h"

namespace tunerdeck {

// Each member has the type of the entry point it stands for, as its library's header exports it.
struct ViewDialogs {
    std::function<decltype(RunFindDialog)> find;
    std::function<decltype(RunGotoChannelDialog)> gotoChannel;
    std::function<decltype(RunPreviewDialog)> preview;
    std::function<decltype(RunPreferenceDlg)> preferences;
    std::function<decltype(::Sort)> sort;
    std::function<decltype(::ImportData)> importData;
};

// The dialogs in force: the libraries' own unless something was put in their place.
const ViewDialogs& GetViewDialogs();
// Puts dialogs in place of those in force (an empty member keeps the one in force); returns the set that
// was in force before, for the caller to put back.
ViewDialogs SetViewDialogs(const ViewDialogs& dialogs);

} // namespace tunerdeck
