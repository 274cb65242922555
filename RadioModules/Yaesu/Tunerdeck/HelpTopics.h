// Where the module's help book is opened: the Help menu's topics (page and context id) and the settings
// window's page and context.
#pragma once

#include "Platform/Types.h"

namespace tunerdeck {

struct HelpTopic {
    UINT command;
    int helpId;
    const char* topic;
};

// The getting-started page is looked up in the book itself; this is its name when the book has none.
inline constexpr UINT ID_HELP_GETTING_STARTED = 32814;
inline constexpr const char* kGettingStartedTopic = "::/v4_getting_started.htm";

inline constexpr HelpTopic kHelpTopics[] = {
    {32812, 101, "::/programming_memory_channels.htm"},
    {32813, 102, "::/edit_quick_editing_commands.htm"},
    {ID_HELP_GETTING_STARTED, 100, kGettingStartedTopic},
    {32815, 200, "::/import_introduction.htm"},
};

inline constexpr int kSettingsHelpContext = 150;
inline constexpr const char* kSettingsHelpTopic = "::/Programming_Other_Set_Menu_ite.htm";

} // namespace tunerdeck
