// The FTM-300 module's resources: its language pack when one is loaded (falling back to the English ones
// compiled into the library), else the English ones.
#pragma once

#include "Platform/Resources.h"

namespace tunerdeck {

// The resources the module's dialogs are made from.
const plat::ResourceModule& Ftm300ModuleResources();

} // namespace tunerdeck
