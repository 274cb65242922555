// The user's table of band edges ("BandEdge.dat") and its editor: from each lower edge upwards a range has a
// default operating mode, tuning step, skip setting and repeater offset.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include <wx/dialog.h>
#include <wx/string.h>

#include "Platform/Types.h"
#include "Platform/Window.h"

class wxButton;
class wxGridEvent;
class wxInitDialogEvent;

namespace plat {
class CSpreadSheet;
}
namespace svc {
class IBandPlan;
}

// One band-edge entry, as stored in "BandEdge.dat", and the answer of a lookup. Codes are StdMemory's.
#pragma pack(push, 1)
struct BANDEDGES {
    DWORD lowerEdge;       // Hz; 0 marks an empty entry and ends the table
    BYTE mode;             // operating mode
    BYTE stepCode;         // tuning step
    BYTE skip;             // 0, 1, 2
    BYTE offsetDirection;  // 0 simplex, 1 minus, 2 plus
    DWORD offsetFrequency; // Hz
};
#pragma pack(pop)
static_assert(sizeof(BANDEDGES) == 12);
static_assert(offsetof(BANDEDGES, lowerEdge) == 0);
static_assert(offsetof(BANDEDGES, mode) == 4);
static_assert(offsetof(BANDEDGES, stepCode) == 5);
static_assert(offsetof(BANDEDGES, skip) == 6);
static_assert(offsetof(BANDEDGES, offsetDirection) == 7);
static_assert(offsetof(BANDEDGES, offsetFrequency) == 8);

inline constexpr int kBandEdgeEntries = 100;
inline constexpr size_t kBandEdgeFileSize = kBandEdgeEntries * sizeof(BANDEDGES); // 1200
inline constexpr int kBuiltInBandEdgeCount = 68;
inline constexpr const char* kBandEdgeFileName = "BandEdge.dat";

// The entries used when there is no file.
extern const std::array<BANDEDGES, kBuiltInBandEdgeCount> kBuiltInBandEdges;

// The 100 entries with their file. The file lives in the user's data folder; one that an older installation
// left beside the program is taken over when the user has none yet.
class BandEdgeTable {
public:
    using Entries = std::array<BANDEDGES, kBandEdgeEntries>;

    // The user's file and the program folder's one.
    BandEdgeTable();
    BandEdgeTable(wxString fileName, wxString legacyFileName);

    const wxString& GetFileName() const { return m_fileName; }
    const wxString& GetLegacyFileName() const { return m_legacyFileName; }

    // Clears the table and reads up to 1200 bytes of the file into it (a short file leaves the rest empty);
    // the entry count is the index of the first empty entry. When no file can be read, the built-in entries.
    void Read();
    // Writes all 100 entries to the user's file; false when it could not be written (the old file stays).
    bool Save() const;
    // The 68 built-in entries, the rest empty.
    void LoadDefaults();
    // The entry whose range holds hz: bytes 4-11 go into out (its lowerEdge stays). Reads the table first
    // when it is not loaded. False below the first lower edge or in an empty table.
    bool Lookup(LONG hz, BANDEDGES& out);

    bool IsLoaded() const { return m_loaded; }
    // The last Read found no readable file.
    bool IsUnreadable() const { return m_unreadable; }
    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    Entries& GetEntries() { return m_entries; }
    const Entries& GetEntries() const { return m_entries; }

private:
    // True when path could be opened and read; the table then holds its bytes.
    bool ReadFrom(const wxString& path);

    Entries m_entries{};
    wxString m_fileName;
    wxString m_legacyFileName;
    int m_count = 0;
    bool m_loaded = false;
    bool m_unreadable = false;
};

// The band-edge editor: a 100-row grid of the table, with Insert and Delete; OK saves a changed table.
// Lookups (GetBandEdgeInfo) work without ever showing the dialog.
class CBandEdge : public wxDialog, public plat::MessageTarget {
public:
    enum { IDD = 1010, IDC_SPREAD1 = 1000, IDC_INSERT = 1010, IDC_DELETE = 1011 };

    explicit CBandEdge(wxWindow* parent);
    ~CBandEdge() override;

    void ReadBandEdgeFile();
    void SaveBandEdgeFile();
    bool GetBandEdgeInfo(LONG hz, BANDEDGES& info);
    void LoadDefaults();

    // A frequency typed as MHz ("144.1"), kHz ("600K", or a whole number above 99999) → Hz; 0 for none.
    static LONG FrequencyStrToLong(const wxString& text);

    // The position of step in the step table of mode; 0 when it is not there.
    static int GetStepIndex(BYTE mode, BYTE step);

    const BandEdgeTable& GetTable() const { return m_table; }
    bool IsChanged() const { return m_bChanged; }
    plat::CSpreadSheet* GetGrid() const { return m_grid; }

protected:
    void FillSpreadSheet();
    bool ReadSpreadSheet();
    // Column 1 of a grid row (1-100), parsed.
    LONG GetLong(int row) const;
    wxString GetComboList(int table);
    void SetOffsetFrequency(int row, DWORD offset);
    void ToggleFreqStepCol(int row);
    void ToggleButtons();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnComboSelChangeSpread1(int col, int row);
    void OnCellChanged(wxGridEvent& event);
    void OnLeaveCell(wxGridEvent& event);

private:
    // The contents of one grid row and the step list it shows.
    struct RowCells {
        std::array<wxString, 6> texts;
        int stepTable;
    };

    // Grid access in the table's numbering: rows 1-100, columns 1-6, row 0 the titles.
    void Address(int row, int col) const;
    wxString CellText(int row, int col) const;
    void SetCellText(int row, int col, const wxString& text);
    // The selected position of a combo cell, -1 when none.
    int GetCurSel(int row, int col) const;
    void SetCurSel(int row, int col, int pos);
    // Puts a step table's list into column 5 of a row.
    void SetStepList(int row, int table);
    RowCells GetRow(int row) const;
    void SetRow(int row, const RowCells& cells);
    void ClearRow(int row);
    // Sorts rows 1-100 by lower edge, rows without one last.
    void SortRows();
    // The first and last row (1-100) of the selection, or the active row.
    void GetSelectedRows(int& first, int& last) const;

    BandEdgeTable m_table;
    plat::CSpreadSheet* m_grid = nullptr;
    wxButton* m_insert = nullptr;
    wxButton* m_delete = nullptr;
    bool m_bChanged = false;
    std::unique_ptr<svc::IBandPlan> m_pBandPlan;
    // The list texts of the seven code tables, as the band plan gave them (tab-separated).
    std::array<wxString, 7> m_lists;
    // Which step table column 5 of each row lists.
    std::array<int, kBandEdgeEntries> m_rowStepTable{};
};
