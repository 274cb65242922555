// The base of every page of the settings window: a child panel made from the module's page template, shown
// inside the window's tabs. A page edits only the window's copy of the radio settings record, never the
// document, and keeps a modified flag that the window collects. A page scrolls where the window has less room
// than its template asks for (a small screen), and brings the control that gets the focus into view.
#pragma once

#include <vector>

#include <wx/scrolwin.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

class CScreens : public wxScrolledWindow {
public:
    explicit CScreens(UINT templateId);
    ~CScreens() override;

    // Writes into the record the fields whose controls the user changed since the page was loaded; the page
    // is marked modified when that changes the record.
    virtual void StoreSettings() {}
    // Fills the page's controls from the record, and notes what they show.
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
    // As large as the whole template: the window grows to show it where the screen has room.
    wxSize DoGetBestSize() const override;

    // After the page's controls exist: a page sets up its lists, filters and grids here.
    virtual bool OnInitDialog() { return true; }

    // A control of the page by its control id, of the expected class; null when there is none.
    template <class T> T* Control(int id) const { return dynamic_cast<T*>(plat::GetDlgItem(this, id)); }

    // The end of every load: what the controls show now is what the record holds.
    void RememberShownValues() { m_shown.Remember(*this); }
    // Whether the user changed the control (by its id) or the grid cell since the page was loaded.
    bool Touched(int id) const { return m_shown.Changed(plat::GetDlgItem(this, id)); }
    bool Touched(const wxWindow* control) const { return m_shown.Changed(control); }
    bool CellTouched(plat::CSpreadSheet& grid, int col, int row) const {
        return m_shown.CellChanged(grid, col, row);
    }
    // Stores a grid cell (from 1) that holds a text in the radio's character codes into its field, as
    // WriteCodeText does. A text holding characters the radio lacks is refused: the user is told which, and
    // the cell shows the stored text again. False then.
    bool StoreCodeCell(plat::CSpreadSheet& grid, int col, int row, BYTE* field, int width, BYTE end);
    // Whether the user changed a cell of a grid column, rows 1 to rows.
    bool ColumnTouched(plat::CSpreadSheet& grid, int col, int rows) const;
    const tunerdeck::ShownValues& Shown() const { return m_shown; }

    // Held for the length of a store: at its end the page is marked modified when the record changed, and
    // what the controls show is what the record holds from then on.
    class StoreScope {
    public:
        explicit StoreScope(CScreens& page);
        ~StoreScope();
        StoreScope(const StoreScope&) = delete;
        StoreScope& operator=(const StoreScope&) = delete;

    private:
        CScreens& m_page;
        std::vector<BYTE> m_before;
    };

    BYTE* m_pRecord = nullptr;
    bool m_bModified = false;

private:
    // Scrolls the page so that the control holding the focused window is in view, the whole of it where it
    // fits (a list with its grid).
    void ScrollIntoView(wxWindow* focused);
    // The toolkit turns the wheel over a list into a new choice: on a page that scrolls, a user turning it
    // to see more would change settings unseen. Lists take the wheel only once the user has gone into them.
    void KeepWheelForThePage(wxWindow* parent);
    void OnListWheel(wxMouseEvent& event);

    wxWindow* m_pBody = nullptr; // the template's panel
    UINT m_nTemplateId;
    tunerdeck::ShownValues m_shown;
};
