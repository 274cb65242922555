#include "RadioModules/Yaesu/Tunerdeck/GetDataFirst.h"

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"

CGetDataFirst::CGetDataFirst(wxWindow* parent) : m_pParent(parent) {}

int CGetDataFirst::DoModal() {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module || !module->LoadDialog(this, m_pParent, kGetDataFirstTemplate))
        return -1;
    // The language library may carry its own page.
    m_link.SetTarget(module->GetString(static_cast<UINT>(kMoreInformationId)));
    m_link.SubclassDlgItem(kMoreInformationId, this);
    ShowModal();
    return IDOK;
}
