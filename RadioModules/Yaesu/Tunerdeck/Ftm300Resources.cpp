/*
 * Passes on the application object's resource module by reference, so one must already exist.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"

#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"

namespace tunerdeck {

const plat::ResourceModule& Ftm300ModuleResources() {
    return *TheModuleApp().GetResourceModule();
}

} // namespace tunerdeck
