// The clipboard that the channel grids of one process share beside the system clipboard: the cells of one
// copied column (with the column they came from, so a paste can refuse a column of another kind), whole
// channel rows with the module they came from and their digital records, and ten indexed texts.
// One object per process, counted by reference: every grid view takes a reference for its whole life, and
// the view that drops the last one deletes it, so the next view starts with an empty one.
#pragma once

#include <array>
#include <memory>

#include <wx/string.h>

#include "Sheetbase/StdMemory.h"

class CClipBoard {
public:
    // The shared object with one more reference; made when there is none. The reference is counted also
    // when the object cannot be made (null is returned then, and the next call tries again).
    static CClipBoard* CreateInstance();
    // Drops one reference; true when it was the last, and the caller is to delete the object.
    static bool CanDelete();

    virtual ~CClipBoard();
    CClipBoard(const CClipBoard&) = delete;
    CClipBoard& operator=(const CClipBoard&) = delete;

    // Column clip: the grid's clip text of one column's cells.
    void SaveColumnClipData(int sourceColumnId, int count, const wchar_t* text);
    long GetSourceColumnID() const;
    // The clip and its count when it fits the target column; else an empty text and 0.
    const wchar_t* GetColumnClipData(int targetColumnId, int* count) const;
    bool IsColumnDataAvailable(int targetColumnId) const;

    // Rows. Saving rows discards the digital records; save those afterwards with the same count.
    void SaveRowClipData(int count, const StdMemory* rows);
    void SaveRowClipData(int count, const StdMemory* rows, const wxString& module);
    StdMemory* GetRowClipData(int* count) const;
    wxString GetModuleDataIsFrom() const;
    bool IsRowDataAvailableEx() const;
    void SaveRowClipDigitalData(int count, const DStarData* records, const wxString& module);
    DStarData* GetRowClipDigitalData(int* count) const;
    bool IsRowDigitalDataAvailableEx() const;

    // Indexed texts 0-9.
    void SaveRowClipData(int index, int count, const wchar_t* text);
    const wchar_t* GetRowClipData(int index, int* count) const;
    bool IsRowDataAvailable() const;

private:
    CClipBoard();
    static bool IsSameColumn(int sourceColumnId, int targetColumnId);

    std::wstring m_strColumnText;
    int m_nSourceColumnId = -1;
    int m_nColumnCount = 0;
    bool m_bTextsAvailable = false;
    bool m_bRowsAvailable = false;
    bool m_bDigitalRowsAvailable = false;
    std::array<std::wstring, 10> m_Texts;
    std::array<int, 10> m_TextCounts{};
    std::unique_ptr<StdMemory[]> m_pRows;
    std::unique_ptr<DStarData[]> m_pDigitalRows;
    int m_nRowCount = 0;
    wxString m_strSourceModule;
};
