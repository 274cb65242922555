// The module's one export: the document template through which the host reaches everything else.
#include <new>

#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300View.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/DocManager.h"

extern "C" __attribute__((visibility("default"))) wxDocTemplate* DLLDocTemplateEx() {
    // The template takes its menu, icon and document string from the module's resources (its language pack
    // when one is loaded); the caller's resources are back in place on return.
    // A template joins the document manager as it is made; a host without one gets none.
    if (!wxDocManager::GetDocumentManager())
        return nullptr;
    const HINSTANCE resources = TheModuleApp().GetResourceModule();
    plat::ResourceModuleGuard guard(resources);
    return new (std::nothrow) CMyMultiDocTemplate(resources, IDR_MODULE_RESOURCES, wxCLASSINFO(CFTM300Doc),
                                                  wxCLASSINFO(CChildFrame), wxCLASSINFO(CFTM300View));
}
