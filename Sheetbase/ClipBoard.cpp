/*
 * Keeps copied grid data in one process-wide object: a column's text, row records with their
 * digital records, and ten separate texts. Saving copies the caller's data in; reading hands out
 * pointers into the object's own storage, so they hold only until that data is replaced or the
 * object is deleted. Row and digital records share one count field, so a digital save with another
 * count also changes what the rows report. The instance pointer and its reference count are plain
 * globals with no lock.
 */
#include "Sheetbase/ClipBoard.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

CClipBoard* g_instance = nullptr;
int g_references = 0;

bool IsNameOrComment(int id) {
    return id == COL_NAME || id == COL_COMMENT;
}

bool IsBankMembership(int id) {
    return id >= COL_BANK_1 && id <= COL_BANK_24;
}

// Copies bytewise, so T must be trivially copyable. A count of zero or less, null records or a
// failed allocation all give null, which the callers take as "nothing available".
template <class T> std::unique_ptr<T[]> CopyRecords(int count, const T* records) {
    if (count <= 0 || !records)
        return nullptr;
    std::unique_ptr<T[]> copy(new (std::nothrow) T[static_cast<size_t>(count)]);
    if (copy)
        std::memcpy(copy.get(), records, sizeof(T) * static_cast<size_t>(count));
    return copy;
}

} // namespace

CClipBoard::CClipBoard() = default;

CClipBoard::~CClipBoard() {
    if (g_instance == this)
        g_instance = nullptr;
}

CClipBoard* CClipBoard::CreateInstance() {
    // With no references left, the old object belongs to the caller that CanDelete told to delete
    // it, so its pointer is dropped here and a fresh object is made.
    if (g_references == 0)
        g_instance = nullptr;
    if (!g_instance)
        g_instance = new (std::nothrow) CClipBoard;
    ++g_references;
    return g_instance;
}

bool CClipBoard::CanDelete() {
    if (g_references <= 0)
        return false;
    return --g_references == 0;
}

// ---- Column clip

bool CClipBoard::IsSameColumn(int source, int target) {
    if (source == target)
        return true;
    if (IsNameOrComment(source) && IsNameOrComment(target))
        return true;
    // Bank columns accept each other in both directions: bank 1 pastes into bank 24 and back.
    if (IsBankMembership(source) && IsBankMembership(target))
        return true;
    // A transmit frequency pastes as a receive frequency, not the other way round.
    if ((source == COL_RX_FREQUENCY || source == COL_TX_FREQUENCY) && target == COL_RX_FREQUENCY)
        return true;
    if ((source == COL_CTCSS || source == COL_RX_CTCSS) && (target == COL_CTCSS || target == COL_RX_CTCSS))
        return true;
    return (source == COL_DCS || source == COL_RX_DCS) && (target == COL_DCS || target == COL_RX_DCS);
}

void CClipBoard::SaveColumnClipData(int sourceColumnId, int count, const wchar_t* text) {
    m_strColumnText = text ? text : L"";
    m_nSourceColumnId = sourceColumnId;
    m_nColumnCount = count;
}

long CClipBoard::GetSourceColumnID() const {
    return m_nSourceColumnId;
}

// A null count is allowed.
const wchar_t* CClipBoard::GetColumnClipData(int targetColumnId, int* count) const {
    const bool fits = IsSameColumn(m_nSourceColumnId, targetColumnId);
    if (count)
        *count = fits ? m_nColumnCount : 0;
    return fits ? m_strColumnText.c_str() : L"";
}

bool CClipBoard::IsColumnDataAvailable(int targetColumnId) const {
    return IsSameColumn(m_nSourceColumnId, targetColumnId);
}

// ---- Rows

void CClipBoard::SaveRowClipData(int count, const StdMemory* rows) {
    m_strSourceModule.clear();
    m_bRowsAvailable = false;
    m_bDigitalRowsAvailable = false;
    m_pDigitalRows.reset();
    m_nRowCount = 0;
    // The new copy is made before the assignment frees the previous array.
    m_pRows = CopyRecords(count, rows);
    if (m_pRows) {
        m_bRowsAvailable = true;
        m_nRowCount = count;
    }
}

void CClipBoard::SaveRowClipData(int count, const StdMemory* rows, const wxString& module) {
    // The module is set last because the call above clears it.
    SaveRowClipData(count, rows);
    m_strSourceModule = module;
}

StdMemory* CClipBoard::GetRowClipData(int* count) const {
    if (count)
        *count = m_nRowCount;
    return m_pRows.get();
}

wxString CClipBoard::GetModuleDataIsFrom() const {
    return m_strSourceModule;
}

bool CClipBoard::IsRowDataAvailableEx() const {
    return m_bRowsAvailable;
}

// A failed copy leaves the row count as the row save set it.
void CClipBoard::SaveRowClipDigitalData(int count, const DStarData* records, const wxString&) {
    m_bDigitalRowsAvailable = false;
    m_pDigitalRows = CopyRecords(count, records);
    if (m_pDigitalRows) {
        m_bDigitalRowsAvailable = true;
        m_nRowCount = count;
    }
}

// The count is the shared one, so it can be nonzero while the pointer is null; test the pointer or
// the availability flag.
DStarData* CClipBoard::GetRowClipDigitalData(int* count) const {
    if (count)
        *count = m_nRowCount;
    return m_pDigitalRows.get();
}

bool CClipBoard::IsRowDigitalDataAvailableEx() const {
    return m_bDigitalRowsAvailable;
}

// ---- Indexed texts

void CClipBoard::SaveRowClipData(int index, int count, const wchar_t* text) {
    // The flag reflects the latest call: an index of 10 clears it and leaves the stored texts as
    // they were.
    m_bTextsAvailable = false;
    if (index < 0 || index >= static_cast<int>(m_Texts.size()))
        return;
    m_Texts[index] = text ? text : L"";
    m_TextCounts[index] = count;
    m_bTextsAvailable = true;
}

const wchar_t* CClipBoard::GetRowClipData(int index, int* count) const {
    const bool inRange = index >= 0 && index < static_cast<int>(m_Texts.size());
    if (count)
        *count = inRange ? m_TextCounts[index] : 0;
    return inRange ? m_Texts[index].c_str() : L"";
}

bool CClipBoard::IsRowDataAvailable() const {
    return m_bTextsAvailable;
}
