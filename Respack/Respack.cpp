/*
 * Answers the exported calls from the one application object; only GetResStringEx changes the
 * current module, for one load.
 */
#include "Respack/Respack.h"

#include "Respack/RespackApp.h"

HINSTANCE GetLangResInst() {
    return respack::TheApp().GetResourceModule();
}

wxString GetResString(UINT id) {
    return respack::TheApp().GetResourceModule()->GetString(id);
}

wxString GetResStringEx(UINT id, HINSTANCE module) {
    plat::ResourceModuleGuard guard(module);
    return plat::LoadResString(id);
}
