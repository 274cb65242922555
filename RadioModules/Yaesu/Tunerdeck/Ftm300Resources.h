// The FTM-300 module's own resources, compiled into the library; a language library of the module falls
// back to them.
#pragma once

#include "Platform/Resources.h"

namespace tunerdeck {

// The module's English resources; made on first use.
const plat::ResourceModule& Ftm300ModuleResources();

} // namespace tunerdeck
