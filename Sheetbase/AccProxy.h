// Describes the channel grid's active cell to screen readers: "Channel 12 RX Freq", its text (spelled out in
// call-sign columns), its role, state and why a locked tone cell is disabled. Children 1-103 stand for the
// active grid column, 200-220 for sheet 0-20; whatever the child, the answers are about the active cell.
#pragma once

#include "Platform/Accessibility.h"

namespace plat {
class CSpreadSheet;
}

class CAccProxyObject final : public IAccessible {
public:
    explicit CAccProxyObject(plat::CSpreadSheet* grid);

    // The view is gone: later questions are answered with the not-connected results.
    void Disconnect();

    HRESULT QueryInterface(AccInterface iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, DWORD locale, void** info) override;
    HRESULT GetIDsOfNames() override;
    HRESULT Invoke() override;

    HRESULT get_accParent(IAccessible** parent) override;
    HRESULT get_accChildCount(LONG* count) override;
    HRESULT get_accChild(VARIANT child, IAccessible** object) override;
    HRESULT get_accName(VARIANT child, AccText* name) override;
    HRESULT get_accValue(VARIANT child, AccText* value) override;
    HRESULT get_accDescription(VARIANT child, AccText* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accHelp(VARIANT child, AccText* help) override;
    HRESULT get_accHelpTopic(AccText* helpFile, VARIANT child, LONG* topic) override;
    HRESULT get_accKeyboardShortcut(VARIANT child, AccText* shortcut) override;
    HRESULT get_accFocus(VARIANT* focus) override;
    HRESULT get_accSelection(VARIANT* selection) override;
    HRESULT get_accDefaultAction(VARIANT child, AccText* action) override;
    HRESULT accSelect(LONG flags, VARIANT child) override;
    HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT put_accName(VARIANT child, const wxString& name) override;
    HRESULT put_accValue(VARIANT child, const wxString& value) override;

private:
    ~CAccProxyObject() override;

    HRESULT CheckConnectedChild(const VARIANT& child) const;
    bool GridHasFocus() const;

    ULONG m_nReferences = 0;
    plat::CSpreadSheet* m_pGrid;
    int m_nConnected = 1;
    IAccessible* m_pStdAccessible = nullptr;
};
