/*
 * Loads a notice from a dialog template and shows it modally, answering IDOK however it is closed
 * and -1 when loading fails.
 */
#include "RadioModules/Yaesu/Tunerdeck/WriteToNonSDCard.h"

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"

namespace {
constexpr UINT kTemplate = 109;
}

CWriteToNonSDCard::CWriteToNonSDCard(wxWindow* parent) : parent_(parent) {}

int CWriteToNonSDCard::DoModal() {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module || !module->LoadDialog(this, parent_, kTemplate))
        return -1;
    ShowModal();
    return IDOK;
}
