/*
 * Shows the station list and the group messages of the settings record in two grids and writes the
 * user's changes back. LoadSettings packs the used stations into the top rows and notes in
 * m_stationEntries which record entry each row came from. The insert, delete and clear buttons
 * change the grid and that map together, never the record, and set a flag. StoreSettings then
 * writes touched messages and, if a station cell or the row order changed, rebuilds the list from
 * the rows and the map.
 */
#include "RadioModules/Yaesu/Tunerdeck/GMSettings.h"

#include <algorithm>
#include <cstring>

#include <wx/button.h>

#include "Platform/Grid/SpreadSheet.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"

using namespace tunerdeck;

namespace {

constexpr int kStationGrid = 1021;
constexpr int kInsertButton = 1022;
constexpr int kDeleteButton = 1023;
constexpr int kClearAllButton = 1024;
constexpr int kMessageGrid = 1013;

// Offset of the list in the settings record. An entry is 16 bytes: the in-use flag at 0, the ID at
// 1 to 5 and the call sign at 6 to 15.
constexpr int kStations = 0x241C;
constexpr int kStationCount = kGmStationCount;
constexpr int kStationSize = 16;
constexpr int kStationId = 1;
constexpr int kStationIdSize = 5;
constexpr int kStationCallsign = 6;
constexpr int kStationCallsignSize = 10;
constexpr BYTE kInUse = 1;

constexpr int kMessages = 0x1C9C;
constexpr int kMessageCount = 10;
constexpr int kMessageSize = 128;
// The text takes 80 of a message's 128 bytes; the other 48 are filled with 0xFF when a message is
// stored.
constexpr int kMessageLength = 80;

// A field read as exactly its width of 8-bit characters, blanks at both ends removed.
wxString ReadPadded(const BYTE* field, int width) {
    // A zero byte does not end the text: the full width is read, each byte becoming the character
    // with the same code.
    wxString text;
    for (int i = 0; i < width; ++i)
        text += wxUniChar(static_cast<int>(field[i]));
    return text.Strip(wxString::both);
}

} // namespace

CGMSettings::CGMSettings() : CScreens(kGMSettingsTemplate) {}

plat::CSpreadSheet* CGMSettings::Stations() const {
    return Control<plat::CSpreadSheet>(kStationGrid);
}

plat::CSpreadSheet* CGMSettings::Messages() const {
    return Control<plat::CSpreadSheet>(kMessageGrid);
}

bool CGMSettings::OnInitDialog() {
    // Any key in the station grid marks the tab modified, even one that changes no cell;
    // StoreStations looks at the cells themselves before it writes.
    auto modified = [this](plat::SpreadEvent& event) {
        SetModified(true);
        event.Skip();
    };
    if (plat::CSpreadSheet* grid = Stations()) {
        SetUpTextGrid(*grid, kStationCount,
                      {{"Callsign", kStationCallsignSize}, {"RadioID", kStationIdSize}});
        grid->Bind(plat::EVT_SPREAD_KEY_DOWN, modified);
    }
    if (plat::CSpreadSheet* grid = Messages()) {
        SetUpTextGrid(*grid, kMessageCount, {{"Message", kMessageLength}});
        // The messages take only the radio's characters.
        grid->Bind(plat::EVT_SPREAD_KEY_PRESS, [this](plat::SpreadEvent& event) {
            // A key the radio has no character for is set to 0 and does not mark the tab modified.
            if (IsCodeTextKey(event.key))
                SetModified(true);
            else
                event.key = 0;
            event.Skip();
        });
    }
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnInsert(); }, kInsertButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDeleteButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearAll(); }, kClearAllButton);
    return true;
}

void CGMSettings::LoadSettings() {
    if (!m_pRecord)
        return;
    // Both are reset before the rows are filled, so rows beyond the last station stay at -1.
    m_stationEntries.fill(-1);
    m_bStationsMoved = false;
    if (plat::CSpreadSheet* grid = Stations()) {
        grid->ClearRange(1, 1, 2, kStationCount, true);
        int row = 1;
        for (int e = 0; e < kStationCount; ++e) {
            const BYTE* entry = m_pRecord + kStations + e * kStationSize;
            // Skipped entries leave no gap in the grid: with only entries 0 and 2 in use, rows 1
            // and 2 show them and the map starts 0, 2, -1.
            if (entry[0] != kInUse || entry[kStationCallsign] == 0xFF)
                continue;
            // An entry without an ID keeps its row, empty.
            if (entry[kStationId] != 0xFF) {
                SetCellText(*grid, 1, row, ReadPadded(entry + kStationCallsign, kStationCallsignSize));
                SetCellText(*grid, 2, row, ReadPadded(entry + kStationId, kStationIdSize));
            }
            m_stationEntries[row - 1] = e;
            ++row;
        }
        grid->SetActiveCell(1, 1);
    }
    if (plat::CSpreadSheet* grid = Messages())
        for (int k = 0; k < kMessageCount; ++k)
            SetCellText(*grid, 1, k + 1,
                        ReadCodeText(m_pRecord + kMessages + k * kMessageSize, kMessageLength, 0xFF));
    // Must follow the filling of both grids, since the store compares cells with the values
    // remembered here.
    RememberShownValues();
}

void CGMSettings::StoreSettings() {
    if (!m_pRecord)
        return;
    const StoreScope scope(*this);
    if (plat::CSpreadSheet* grid = Stations())
        StoreStations(*grid);
    if (plat::CSpreadSheet* grid = Messages()) {
        for (int k = 0; k < kMessageCount; ++k) {
            // An untouched message keeps all its 128 bytes, including those after the text.
            if (!CellTouched(*grid, 1, k + 1))
                continue;
            BYTE* message = m_pRecord + kMessages + k * kMessageSize;
            if (StoreCodeCell(*grid, 1, k + 1, message, kMessageLength, 0xFF))
                std::memset(message + kMessageLength, 0xFF, kMessageSize - kMessageLength);
        }
    }
}

void CGMSettings::StoreStations(plat::CSpreadSheet& grid) {
    // With no cell touched and no row moved, the list in the record stays byte for byte as it was.
    if (!m_bStationsMoved && !ColumnTouched(grid, 1, kStationCount) && !ColumnTouched(grid, 2, kStationCount))
        return;
    m_bStationsMoved = false;
    CloseUpList(
        m_pRecord + kStations, kStationCount, kStationSize, 0xFF, m_stationEntries,
        [&](int row) { return CellTouched(grid, 1, row + 1) || CellTouched(grid, 2, row + 1); },
        [&](int row, BYTE* entry) {
            const wxString callsign = GetCellText(grid, 1, row + 1).Strip(wxString::both);
            const wxString id = GetCellText(grid, 2, row + 1).Strip(wxString::both);
            // A row lacking either field reports false and writes nothing into the entry.
            if (callsign.empty() || id.empty())
                return false;
            // LoadSettings passes over entries without this flag. The blanks that pad both fields
            // below are stripped again by ReadPadded.
            entry[0] = kInUse;
            WriteByteField(entry + kStationId, kStationIdSize, id, ' ');
            WriteByteField(entry + kStationCallsign, kStationCallsignSize, callsign, ' ');
            return true;
        });
}

// Falls back to row 1 when there is no grid or the selection lies outside rows 1 to 24, so callers
// can use the result as an index without checking it.
int CGMSettings::SelectedRow() const {
    plat::CSpreadSheet* grid = Stations();
    const int row = grid ? grid->GetSelBlockRow() : 1;
    return row >= 1 && row <= kStationCount ? row : 1;
}

void CGMSettings::OnInsert() {
    plat::CSpreadSheet* grid = Stations();
    if (!grid)
        return;
    const int r = SelectedRow();
    // With row 3 selected, rows 3 to 23 move to 4 to 24, the old row 24 drops out and row 3 is
    // cleared. At row 24 there is nothing to move and the range would run backwards.
    if (r < kStationCount)
        grid->CopyRange(1, r, 2, kStationCount - 1, 1, r + 1);
    grid->ClearRange(1, r, 2, r, true);
    // The rows' entries move with them.
    std::copy_backward(m_stationEntries.begin() + r - 1, m_stationEntries.end() - 1, m_stationEntries.end());
    m_stationEntries[r - 1] = -1;
    // The cells alone may not show the move: deleting a row that an entry without an ID left empty
    // can change no text, yet the map differs.
    m_bStationsMoved = true;
    SetModified(true);
}

void CGMSettings::OnDelete() {
    plat::CSpreadSheet* grid = Stations();
    if (!grid)
        return;
    const int r = SelectedRow();
    if (r < kStationCount)
        grid->CopyRange(1, r + 1, 2, kStationCount, 1, r);
    // After the move the last station stands in both row 23 and row 24, so the last row and its
    // map entry are emptied.
    grid->ClearRange(1, kStationCount, 2, kStationCount, true);
    std::copy(m_stationEntries.begin() + r, m_stationEntries.end(), m_stationEntries.begin() + r - 1);
    m_stationEntries.back() = -1;
    m_bStationsMoved = true;
    SetModified(true);
}

void CGMSettings::OnClearAll() {
    plat::CSpreadSheet* grid = Stations();
    if (!grid)
        return;
    grid->SetActiveCell(1, 1);
    grid->ClearRange(1, 1, 2, kStationCount, true);
    // With every row at -1, no row refers to a record entry any longer; the record itself keeps
    // its stations until StoreSettings runs.
    m_stationEntries.fill(-1);
    m_bStationsMoved = true;
    SetModified(true);
}
