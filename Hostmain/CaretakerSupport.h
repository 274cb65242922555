// The start-up update check's support: Caretaker's update check over the host's own folder.
#pragma once

#include <memory>

#include "Hostmain/UpdatePrompt.h"

// A new check (which starts a fresh update log); the suite folder is the running program's folder.
std::unique_ptr<CHostUpdateSupport> MakeCaretakerUpdateSupport();
