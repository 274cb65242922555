#include "RadioModules/Yaesu/Tunerdeck/Screens.h"

#include <algorithm>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"

CScreens::CScreens(UINT templateId) : m_nTemplateId(templateId) {}

CScreens::~CScreens() = default;

bool CScreens::CreatePage(wxWindow* parent) {
    const plat::ResourceModule& module = tunerdeck::Ftm300ModuleResources();
    plat::ResourceModuleGuard resources(&module);
    // Made hidden: the settings window shows the page of the selected tab only.
    Hide();
    if (!module.LoadPanel(this, parent, m_nTemplateId))
        return false;
    OnInitDialog();
    return true;
}

DWORD CScreens::BcdToInt(const BYTE* bytes, int n) {
    DWORD value = 0;
    for (int i = 0; i < n; ++i) {
        value = value * 10 + (bytes[i] >> 4);
        value = value * 10 + (bytes[i] & 0x0F);
    }
    return value;
}

void CScreens::IntToBcd(BYTE* bytes, DWORD value, int n) {
    for (int i = n - 1; i >= 0; --i) {
        bytes[i] = static_cast<BYTE>(value % 10);
        value /= 10;
        // The first byte's high nibble takes the whole quotient left, cut to the byte.
        const DWORD high = i == 0 ? value : value % 10;
        bytes[i] = static_cast<BYTE>(bytes[i] | (high << 4));
        value /= 10;
    }
}

bool CScreens::ColumnTouched(plat::CSpreadSheet& grid, int col, int rows) const {
    for (int row = 1; row <= rows; ++row)
        if (CellTouched(grid, col, row))
            return true;
    return false;
}

CScreens::StoreScope::StoreScope(CScreens& page) : m_page(page) {
    if (page.m_pRecord)
        m_before.assign(page.m_pRecord, page.m_pRecord + tunerdeck::kRadioSettingsSize);
}

CScreens::StoreScope::~StoreScope() {
    if (m_before.empty())
        return;
    if (!std::equal(m_before.begin(), m_before.end(), m_page.m_pRecord))
        m_page.SetModified(true);
    m_page.RememberShownValues();
}
