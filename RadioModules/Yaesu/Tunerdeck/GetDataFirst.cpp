/*
 * Shows the notice that the radio must be read first, with its link working when the user's
 * registry names a page and hidden when it does not.
 */
#include "RadioModules/Yaesu/Tunerdeck/GetDataFirst.h"

#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"

CGetDataFirst::CGetDataFirst(wxWindow* parent) : m_pParent(parent) {}

int CGetDataFirst::DoModal() {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module || !module->LoadDialog(this, m_pParent, kGetDataFirstTemplate))
        return -1;
    // No page is known until one is set up; then "More Information" would lead nowhere.
    const wxString page =
        plat::Registry::User().ReadString(kReadFirstPageKey, kReadFirstPageValue).value_or(wxString());
    if (page.empty()) {
        if (wxWindow* text = plat::GetDlgItem(this, kMoreInformationId))
            text->Hide();
    } else {
        m_link.SetTarget(page);
        m_link.SubclassDlgItem(kMoreInformationId, this);
    }
    // How the notice was closed makes no difference: the caller gets IDOK, and -1 is left to mean
    // it could not be loaded.
    ShowModal();
    return IDOK;
}
