/*
 * Answers accessibility calls by reading the grid on demand; no cell data is kept between calls. A
 * typical query checks that the grid is still attached, checks the child number, then takes a
 * snapshot with ReadActiveCell and shapes its answer from that. Navigation and hit testing are
 * passed to a standard accessible object made for the grid in the constructor. Clients own the
 * proxy through its reference count and may hold it longer than the view lives, so Disconnect
 * clears the state that the queries test before they touch the grid.
 */
#include "Sheetbase/AccProxy.h"

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Sheetbase/StdMemory.h"

#include <wx/dcclient.h>

namespace {

// Child 0, which means the object itself, lies outside the range, so calls that check with
// IsValidChild refuse it.
bool IsColumnChild(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= 103;
}
bool IsSheetChild(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal >= 200 && child.lVal <= 220;
}
bool IsValidChild(const VARIANT& child) {
    return IsColumnChild(child) || IsSheetChild(child);
}
// Name, value, role and state answer about the active cell for every child number below 104.
bool IsCellQuestion(const VARIANT& child) {
    // Without a lower bound, child 0 passes here and gets the cell's value, role and state,
    // although IsValidChild refuses it.
    return child.vt == VT_I4 && child.lVal < 104;
}

// What the questions about the active cell read; the grid's addressed cell is put back afterwards.
struct ActiveCell {
    int col = 0;
    int row = 0;
    short type = 0;
    bool locked = false;
    // The item data attached to the column, which get_accDescription compares with the COL_
    // constants; col is the column's position.
    LONG columnId = 0;
    wxString text;
    wxString columnHeader;
    wxString rowHeader;
};

// The grid's getters answer for the addressed cell, which is separate from the active one, so the
// address has to be moved for each read. With the active cell at column 5, row 12, it goes to (5,
// 0) for the column header, (0, 12) for the row header and (5, 12) for the cell itself.
ActiveCell ReadActiveCell(plat::CSpreadSheet& grid) {
    ActiveCell cell;
    const int addressedCol = grid.GetCol();
    const int addressedRow = grid.GetRow();
    cell.col = grid.GetActiveCol();
    cell.row = grid.GetActiveRow();
    grid.SetCol(cell.col);
    grid.SetRow(0);
    cell.columnHeader = grid.GetText();
    // Headers may be broken over several lines; the spoken name needs them as one.
    cell.columnHeader.Replace("\n", " ");
    cell.columnId = grid.GetColItemData();
    grid.SetCol(0);
    grid.SetRow(cell.row);
    cell.rowHeader = grid.GetText();
    grid.SetCol(cell.col);
    grid.SetRow(cell.row);
    cell.text = grid.GetText();
    cell.type = grid.GetCellType();
    cell.locked = grid.GetLock();
    // Without this, code that had addressed a cell before the query would go on to work on a
    // different one.
    grid.SetCol(addressedCol);
    grid.SetRow(addressedRow);
    return cell;
}

// Borrows the addressed sheet in the same way. The name is that of the active sheet, whichever
// sheet child was asked about.
wxString SheetName(plat::CSpreadSheet& grid) {
    const int addressed = grid.GetSheet();
    grid.SetSheet(grid.GetActiveSheet());
    const wxString name = grid.GetSheetName();
    grid.SetSheet(addressed);
    return name;
}

} // namespace

// The new object has no references yet, so its creator must take one with AddRef or
// QueryInterface. The standard object is optional: with a null grid or a failed creation its
// pointer stays null, and accNavigate and accHitTest answer S_FALSE.
CAccProxyObject::CAccProxyObject(plat::CSpreadSheet* grid) : m_pGrid(grid) {
    void* standard = nullptr;
    if (grid && SUCCEEDED(CreateStdAccessibleObject(grid, OBJID_CLIENT, AccInterface::Accessible, &standard)))
        m_pStdAccessible = static_cast<IAccessible*>(standard);
}

CAccProxyObject::~CAccProxyObject() {
    if (m_pStdAccessible)
        m_pStdAccessible->Release();
}

// Both members have to change, because some queries test the grid pointer and others the connected
// count. The proxy itself lives on until its last reference is released.
void CAccProxyObject::Disconnect() {
    m_pGrid = nullptr;
    m_nConnected = 0;
}

HRESULT CAccProxyObject::QueryInterface(AccInterface iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == AccInterface::Other) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The reference belongs to the caller, who must give it back with Release.
    AddRef();
    *object = static_cast<IAccessible*>(this);
    return S_OK;
}

ULONG CAccProxyObject::AddRef() {
    return ++m_nReferences;
}

// The count is copied to a local because the member no longer exists once the object has deleted
// itself.
ULONG CAccProxyObject::Release() {
    const ULONG left = --m_nReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CAccProxyObject::GetTypeInfoCount(UINT* count) {
    if (count)
        *count = 0;
    return E_NOTIMPL;
}

HRESULT CAccProxyObject::GetTypeInfo(UINT, DWORD, void** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CAccProxyObject::GetIDsOfNames() {
    return E_NOTIMPL;
}

HRESULT CAccProxyObject::Invoke() {
    return E_NOTIMPL;
}

// The connection is tested first, so a detached proxy reports RPC_E_DISCONNECTED even for a child
// number that is out of range.
HRESULT CAccProxyObject::CheckConnectedChild(const VARIANT& child) const {
    if (m_nConnected <= 0)
        return RPC_E_DISCONNECTED;
    return IsValidChild(child) ? S_OK : E_INVALIDARG;
}

// Walks up from the focused window, so focus in a window inside the grid, such as a cell editor,
// counts as the grid's. With no focused window the result is false.
bool CAccProxyObject::GridHasFocus() const {
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == m_pGrid)
            return true;
    return false;
}

HRESULT CAccProxyObject::get_accParent(IAccessible** parent) {
    if (parent)
        *parent = nullptr;
    return S_OK;
}

HRESULT CAccProxyObject::get_accChildCount(LONG* count) {
    if (m_nConnected <= 0)
        return RPC_E_DISCONNECTED;
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

// Children are plain numbers with no objects of their own, so a valid one yields S_FALSE and a
// null pointer.
HRESULT CAccProxyObject::get_accChild(VARIANT child, IAccessible** object) {
    if (object)
        *object = nullptr;
    const HRESULT hr = CheckConnectedChild(child);
    return hr == S_OK ? S_FALSE : hr;
}

// Row header "12" and column header "RX\nFreq" give "Channel 12 RX Freq". The cuts keep a cell
// name within 8 + 24 + 1 + 39 = 72 characters. A child in neither range gets S_OK with the name
// left unset.
HRESULT CAccProxyObject::get_accName(VARIANT child, AccText* name) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!name)
        return E_INVALIDARG;
    name->reset();
    if (IsColumnChild(child)) {
        const ActiveCell cell = ReadActiveCell(*m_pGrid);
        *name = wxString::Format("Channel %s %s", cell.rowHeader.Left(24), cell.columnHeader.Left(39));
    } else if (IsSheetChild(child)) {
        *name = SheetName(*m_pGrid).Left(79);
    }
    return S_OK;
}

HRESULT CAccProxyObject::get_accValue(VARIANT child, AccText* value) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!value)
        return E_INVALIDARG;
    // Sheet children and other numbers from 104 up get an empty text, not an error.
    if (!IsCellQuestion(child)) {
        *value = wxString();
        return S_OK;
    }
    const ActiveCell cell = ReadActiveCell(*m_pGrid);
    const wxString text = cell.text.Left(79);
    // Call-sign columns are recognised by their header text, case included, so renaming a header
    // can switch the spelling off.
    if (!cell.columnHeader.Contains("Call")) {
        *value = text;
        return S_OK;
    }
    // Spelled out, so that a call sign is read letter by letter.
    wxString spelled;
    // "AB1" becomes "A B 1 ", with a space at the end too. The cut to 79 characters came before
    // this, so the result can reach 158.
    for (const wxUniChar c : text) {
        spelled += c;
        spelled += ' ';
    }
    *value = spelled;
    return S_OK;
}

HRESULT CAccProxyObject::get_accDescription(VARIANT child, AccText* description) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!description || !IsValidChild(child))
        return E_INVALIDARG;
    if (IsSheetChild(child)) {
        *description = wxString();
        return S_OK;
    }
    const ActiveCell cell = ReadActiveCell(*m_pGrid);
    description->reset();
    // A reason is given for locked cells in the tone columns; a cell locked in another column is
    // described by its type below.
    if (cell.locked && cell.columnId == COL_TONE_MODE) {
        *description = wxString("Disabled   Change Operating Mode to FM to enable.");
    } else if (cell.locked && cell.columnId >= COL_CTCSS && cell.columnId <= COL_DCS_POLARITY) {
        *description = wxString("Disabled   Change Tone Mode to enable.");
    } else {
        // An empty text and an unset one are different answers: the types listed get an empty one,
        // and for the rest the description stays unset. Both return S_OK.
        switch (cell.type) {
        case plat::SS_CELL_TYPE_EDIT:
        case plat::SS_CELL_TYPE_BUTTON:
        case plat::SS_CELL_TYPE_COMBOBOX:
        case plat::SS_CELL_TYPE_CHECKBOX:
        case plat::SS_CELL_TYPE_NUMBER:
            *description = wxString();
            break;
        default:
            break;
        }
    }
    return S_OK;
}

HRESULT CAccProxyObject::get_accRole(VARIANT child, VARIANT* role) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!role)
        return E_INVALIDARG;
    *role = VARIANT();
    if (IsSheetChild(child)) {
        *role = ChildVariant(ROLE_SYSTEM_TABLE);
        return S_OK;
    }
    // What remains after the sheet children are numbers such as 150, or variants that are not
    // VT_I4; they get an empty role.
    if (!IsCellQuestion(child))
        return S_FALSE;
    switch (ReadActiveCell(*m_pGrid).type) {
    case plat::SS_CELL_TYPE_EDIT:
    case plat::SS_CELL_TYPE_NUMBER:
        *role = ChildVariant(ROLE_SYSTEM_TEXT);
        break;
    case plat::SS_CELL_TYPE_BUTTON:
        *role = ChildVariant(ROLE_SYSTEM_PUSHBUTTON);
        break;
    case plat::SS_CELL_TYPE_COMBOBOX:
        *role = ChildVariant(ROLE_SYSTEM_COMBOBOX);
        break;
    case plat::SS_CELL_TYPE_CHECKBOX:
        *role = ChildVariant(ROLE_SYSTEM_CHECKBUTTON);
        break;
    default:
        // Static text and pictures read as text too.
        *role = ChildVariant(ROLE_SYSTEM_TEXT);
        break;
    }
    return S_OK;
}

// The child number is not validated here. Sheet children also receive the focus bit and the
// read-only or focusable bit, both taken from the grid and its active cell. An unlocked, ticked
// checkbox in a focused grid reports FOCUSED, CHECKED and FOCUSABLE together.
HRESULT CAccProxyObject::get_accState(VARIANT child, VARIANT* state) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!state)
        return E_INVALIDARG;
    LONG bits = GridHasFocus() ? STATE_SYSTEM_FOCUSED : 0;
    const ActiveCell cell = ReadActiveCell(*m_pGrid);
    if (IsCellQuestion(child)) {
        if (cell.type == plat::SS_CELL_TYPE_COMBOBOX)
            bits |= STATE_SYSTEM_HASPOPUP;
        // A checkbox cell holds its tick as the text "1".
        if (cell.type == plat::SS_CELL_TYPE_CHECKBOX && cell.text == "1")
            bits |= STATE_SYSTEM_CHECKED;
    }
    bits |= cell.locked ? STATE_SYSTEM_READONLY : STATE_SYSTEM_FOCUSABLE;
    *state = ChildVariant(bits);
    return S_OK;
}

// The output is cleared before the checks, so it holds no stale text on failure. A valid child
// still gets "member not found", since there is no help to offer.
HRESULT CAccProxyObject::get_accHelp(VARIANT child, AccText* help) {
    if (help)
        help->reset();
    const HRESULT hr = CheckConnectedChild(child);
    return hr == S_OK ? DISP_E_MEMBERNOTFOUND : hr;
}

HRESULT CAccProxyObject::get_accHelpTopic(AccText* helpFile, VARIANT child, LONG* topic) {
    if (helpFile)
        helpFile->reset();
    if (topic)
        *topic = 0;
    const HRESULT hr = CheckConnectedChild(child);
    return hr == S_OK ? DISP_E_MEMBERNOTFOUND : hr;
}

HRESULT CAccProxyObject::get_accKeyboardShortcut(VARIANT child, AccText* shortcut) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!shortcut || !IsValidChild(child))
        return E_INVALIDARG;
    *shortcut = wxString();
    return S_OK;
}

// Focus within the grid is reported as the object itself, and no focus at all as S_FALSE. When
// another window has the focus, the answer is that window's own accessible object.
HRESULT CAccProxyObject::get_accFocus(VARIANT* focus) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!focus)
        return E_INVALIDARG;
    *focus = VARIANT();
    if (GridHasFocus()) {
        *focus = ChildVariant(CHILDID_SELF);
        return S_OK;
    }
    wxWindow* focused = wxWindow::FindFocus();
    if (!focused)
        return S_FALSE;
    void* object = nullptr;
    // Not every window has a native handle; for one without, a standard object is created
    // directly.
    const HWND handle = plat::HandleFromWindow(focused);
    const HRESULT hr =
        handle ? AccessibleObjectFromWindow(handle, OBJID_WINDOW, AccInterface::Dispatch, &object)
               : CreateStdAccessibleObject(focused, OBJID_WINDOW, AccInterface::Dispatch, &object);
    focus->vt = VT_DISPATCH;
    focus->pdispVal = static_cast<IAccessible*>(object);
    return hr;
}

HRESULT CAccProxyObject::get_accSelection(VARIANT* selection) {
    if (selection)
        *selection = VARIANT();
    return DISP_E_MEMBERNOTFOUND;
}

// The same word is given for each valid child, whatever the cell's type; accDoDefaultAction
// performs it.
HRESULT CAccProxyObject::get_accDefaultAction(VARIANT child, AccText* action) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!action || !IsValidChild(child))
        return E_INVALIDARG;
    *action = wxString("Push");
    return S_OK;
}

// Neither the focus nor the active cell is moved. If the client asks for focus and the grid
// already has it, the grid is repainted; other requests with a valid child get S_FALSE.
HRESULT CAccProxyObject::accSelect(LONG flags, VARIANT child) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!IsValidChild(child))
        return E_INVALIDARG;
    if (!(flags & SELFLAG_TAKEFOCUS) || !GridHasFocus())
        return S_FALSE;
    m_pGrid->Refresh(false);
    return S_OK;
}

HRESULT CAccProxyObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
    if (const HRESULT hr = CheckConnectedChild(child); hr != S_OK)
        return hr;
    if (!m_pGrid || !left || !top || !width || !height)
        return E_INVALIDARG;
    const int col = m_pGrid->GetActiveCol();
    const int row = m_pGrid->GetActiveRow();
    m_pGrid->SetCol(col);
    m_pGrid->SetRow(row);
    long x = 0, y = 0, w = 0, h = 0;
    m_pGrid->GetCellPos(col, row, &x, &y, &w, &h);
    // Cell positions are in units of 1/1440 inch, so 720 at 96 dpi becomes 720 * 96 / 1440 = 48
    // pixels. Multiplying first matters, as 720 / 1440 would be 0 in integers. Each axis uses its
    // own resolution.
    const wxSize dpi = wxClientDC(m_pGrid).GetPPI();
    *left = static_cast<LONG>(x * dpi.x / 1440);
    *width = static_cast<LONG>(w * dpi.x / 1440);
    *top = static_cast<LONG>(y * dpi.y / 1440);
    *height = static_cast<LONG>(h * dpi.y / 1440);
    return S_OK;
}

HRESULT CAccProxyObject::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (end)
        *end = VARIANT();
    if (const HRESULT hr = CheckConnectedChild(start); hr != S_OK)
        return hr;
    // The child has been checked against this class's own ranges before the standard object sees
    // it.
    return m_pStdAccessible ? m_pStdAccessible->accNavigate(direction, start, end) : S_FALSE;
}

HRESULT CAccProxyObject::accHitTest(LONG x, LONG y, VARIANT* child) {
    if (m_nConnected <= 0)
        return RPC_E_DISCONNECTED;
    if (!m_pStdAccessible)
        return S_FALSE;
    return m_pStdAccessible->accHitTest(x, y, child);
}

HRESULT CAccProxyObject::accDoDefaultAction(VARIANT child) {
    if (!m_pGrid)
        return CO_E_OBJNOTCONNECTED;
    if (!IsValidChild(child))
        return E_INVALIDARG;
    // The command goes to the nearest window above the grid that takes messages.
    for (wxWindow* parent = m_pGrid->GetParent(); parent; parent = parent->GetParent()) {
        if (const HWND handle = plat::HandleFromWindow(parent)) {
            // The child number travels as the command id with a zero high word: child 5 arrives as
            // 5, sheet child 203 as 203. The call waits until the parent has handled the command.
            SendMessage(handle, WM_COMMAND, static_cast<WPARAM>(child.lVal & 0xFFFF),
                        reinterpret_cast<LPARAM>(m_pGrid->GetSafeHwnd()));
            // One window gets the command. If no parent has a handle nothing is sent, and the
            // result is still S_OK.
            break;
        }
    }
    return S_OK;
}

// Names and values are read-only for accessibility clients.
HRESULT CAccProxyObject::put_accName(VARIANT, const wxString&) {
    return E_NOTIMPL;
}

HRESULT CAccProxyObject::put_accValue(VARIANT, const wxString&) {
    return E_NOTIMPL;
}
