// The viewer for radio files written for other radio models: the file's memory and limit channels read-only
// in a two-sheet grid, from which selected rows are copied to the clipboard for a radio view to paste.
// Modeless, without a parent; it deletes itself when it closes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <wx/dialog.h>

#include "Platform/Types.h"
#include "Sheetbase/OtherRadioFile.h"
#include "Sheetbase/StdMemory.h"

class wxCommandEvent;

namespace plat {
class CSpreadSheet;
class SpreadEvent;
} // namespace plat

class COtherFileOpen : public wxDialog {
public:
    // Control and command ids.
    static constexpr int IDC_GRID = 1000;
    static constexpr int IDC_COPY = 2028;
    static constexpr int IDC_SELECT_ALL = 2029;
    static constexpr int IDC_HELP_BUTTON = 2030;
    static constexpr UINT ID_EDIT_COPY = 57634;
    static constexpr UINT ID_EDIT_SELECT_ALL = 57642;
    static constexpr UINT IDR_MENU = 246;
    static constexpr UINT IDR_ACCELERATORS = 247;

    explicit COtherFileOpen(wxWindow* parent = nullptr);
    ~COtherFileOpen() override;

    // Creates the window for a whole radio file (its header must be complete) and shows it; nonzero when
    // created. Everything shown is read now: the file may go as soon as this returns.
    int CreateOFO(std::span<const uint8_t> file);

    static bool AreBothDStarRadios(std::string_view radioName1, std::string_view radioName2) {
        return sheetbase::AreBothDStarRadios(radioName1, radioName2);
    }
    static int GetDStarRadio(std::string_view radioName) { return sheetbase::GetDStarRadio(radioName); }

    // The grid, the channels read and the commands, for the window's own use and its tests.
    plat::CSpreadSheet* GetGrid() const { return m_grid; }
    const sheetbase::OtherRadioChannels& GetChannels() const { return m_channels; }
    // Copies the selected rows of the shown sheet; false when nothing was put on the clipboard.
    bool OnEditCopy();
    void OnSelectAll();

private:
    void FillGrid(int sheet, const std::vector<StdMemory>& records);
    void LockCells(int col, int col2, int row, int row2, bool lock);
    // The first and last selected grid rows of the shown sheet; false when none is selected.
    bool SelectedRows(int& first, int& last) const;
    // The grid's mouse-up: the right button opens the Copy / Select All menu.
    void MouseUpFpspread1(plat::SpreadEvent& event);
    void OnClose(wxCommandEvent& event);

    wxWindow* m_owner = nullptr; // none: the window stands on its own
    plat::CSpreadSheet* m_grid = nullptr;
    sheetbase::OtherRadioChannels m_channels;
};
