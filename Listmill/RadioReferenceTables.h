// The states, provinces and territories the RadioReference search offers, with the directory's ids, and
// each one's county table, built into the library so that the search dialog needs no call to fill its lists.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

namespace rrtables {

struct StateRow {
    uint32_t id;
    const char* name;
};

struct CountyRow {
    uint32_t id;
    wxString name;
};

// The id that ends a county table.
inline constexpr uint32_t kEndOfTable = 0xFFFFFFFF;

// The 69 rows in their fixed order.
const std::vector<StateRow>& StateTable();

// The county table of a state id, its last row the end row; null for an id without a table. Besides the
// counties a table holds the rows for the whole state or an unknown place ("Statewide", "Provincewide",
// "UNKNOWN", "N/A").
const CountyRow* GetCountyTable(uint32_t stateId);

// Whether a row stands for the whole state or an unknown place rather than a county.
bool IsPlaceholderRow(const wxString& name);

} // namespace rrtables
