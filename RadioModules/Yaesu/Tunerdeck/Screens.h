// The base of every page of the settings window: a child panel made from the module's page template, shown
// inside the window's tabs. A page edits only the window's copy of the radio settings record, never the
// document, and keeps a modified flag that the window collects.
#pragma once

#include <wx/panel.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"

class CScreens : public wxPanel {
public:
    explicit CScreens(UINT templateId);
    ~CScreens() override;

    // Writes the page's controls into the record (only fields whose value changed mark the page modified).
    virtual void StoreSettings() {}
    // Fills the page's controls from the record.
    virtual void LoadSettings() {}
    // Whether the user may leave the page for another tab.
    virtual bool CanLeavePage() { return true; }

    // Creates the page, hidden, as a child of parent from the module's template (its language pack when one
    // is loaded); then runs OnInitDialog. False when the template cannot be made.
    bool CreatePage(wxWindow* parent);

    // The settings window's record (61,916 bytes); the page keeps the pointer.
    void SetSettingsRecord(BYTE* record) { m_pRecord = record; }
    BYTE* GetSettingsRecord() const { return m_pRecord; }

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    UINT GetTemplateId() const { return m_nTemplateId; }

    // 2n packed decimal digits, high nibble first, the first byte most significant. A nibble above 9 counts
    // as its own value.
    static DWORD BcdToInt(const BYTE* bytes, int n);
    // The value as 2n packed decimal digits; the most significant digit takes whatever quotient is left.
    static void IntToBcd(BYTE* bytes, DWORD value, int n);

protected:
    // After the page's controls exist: a page sets up its lists, filters and grids here.
    virtual bool OnInitDialog() { return true; }

    // A control of the page by its control id, of the expected class; null when there is none.
    template <class T> T* Control(int id) const { return dynamic_cast<T*>(plat::GetDlgItem(this, id)); }

    BYTE* m_pRecord = nullptr;
    bool m_bModified = false;

private:
    UINT m_nTemplateId;
};
