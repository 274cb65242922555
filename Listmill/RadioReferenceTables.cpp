// The built-in state and county tables. The county rows are a table file compiled in (Resources/Counties.tab,
// one "state id<TAB>county id<TAB>name" a line, in each state's table order), made into tables on first use.
#include "Listmill/RadioReferenceTables.h"

#include <map>

#include "Listmill/EmbeddedData.h"

namespace rrtables {

namespace {

// The search dialog saves a position in this list, not an id, so inserting or moving a row changes
// what a saved selection means: a row added before Arizona (index 3) would make a saved 3 select
// something else.
const std::vector<StateRow> kStates = {
    {1, "Alabama"},
    {2, "Alaska"},
    {101, "Alberta"},
    {4, "Arizona"},
    {5, "Arkansas"},
    {501, "Baja California"},
    {102, "British Columbia"},
    {6, "California"},
    {507, "Chihuahua"},
    {8, "Colorado"},
    {9, "Connecticut"},
    {10, "Delaware"},
    {11, "District of Columbia"},
    {12, "Florida"},
    {13, "Georgia"},
    {15, "Hawaii"},
    {16, "Idaho"},
    {17, "Illinois"},
    {18, "Indiana"},
    {19, "Iowa"},
    {20, "Kansas"},
    {21, "Kentucky"},
    {22, "Louisiana"},
    {23, "Maine"},
    {103, "Manitoba"},
    {24, "Maryland"},
    {25, "Massachusetts"},
    {26, "Michigan"},
    {27, "Minnesota"},
    {28, "Mississippi"},
    {29, "Missouri"},
    {30, "Montana"},
    {31, "Nebraska"},
    {32, "Nevada"},
    {104, "New Brunswick"},
    {33, "New Hampshire"},
    {34, "New Jersey"},
    {35, "New Mexico"},
    {36, "New York"},
    {105, "Newfoundland"},
    {37, "North Carolina"},
    {38, "North Dakota"},
    {106, "Northwest Territories"},
    {107, "Nova Scotia"},
    {108, "Nunavut"},
    {39, "Ohio"},
    {40, "Oklahoma"},
    {109, "Ontario"},
    {41, "Oregon"},
    {42, "Pennsylvania"},
    {110, "Prince Edward Island"},
    {57, "Puerto Rico"},
    {111, "Quebec"},
    {44, "Rhode Island"},
    {112, "Saskatchewan"},
    {525, "Sonora"},
    {45, "South Carolina"},
    {46, "South Dakota"},
    {47, "Tennessee"},
    {48, "Texas"},
    {49, "Utah"},
    {50, "Vermont"},
    {181, "Virgin Islands"},
    {51, "Virginia"},
    {53, "Washington"},
    {54, "West Virginia"},
    {55, "Wisconsin"},
    {56, "Wyoming"},
    {113, "Yukon Territory"},
};

// Built once, on the first call, and never changed afterwards, so the row pointers GetCountyTable
// hands out stay valid for as long as the program runs.
const std::map<uint32_t, std::vector<CountyRow>>& Tables() {
    static const std::map<uint32_t, std::vector<CountyRow>> tables = [] {
        std::map<uint32_t, std::vector<CountyRow>> made;
        // Gives each listed state an entry up front. One without rows in the file then has a table
        // holding just the end row, not a null table.
        for (const StateRow& state : kStates)
            made[state.id];
        for (const wxArrayString& fields : listmill::TableRows("Counties.tab")) {
            // A line without exactly three fields, or with an id that is not a number, is skipped
            // without stopping the load.
            unsigned long state = 0, county = 0;
            if (fields.size() != 3 || !fields[0].ToULong(&state) || !fields[1].ToULong(&county))
                continue;
            made[static_cast<uint32_t>(state)].push_back({static_cast<uint32_t>(county), fields[2]});
        }
        // End rows are added only after the whole file is read, because rows of one state may be
        // spread over it and a later one would land behind the end row.
        for (auto& [state, rows] : made)
            rows.push_back({kEndOfTable, wxString()});
        return made;
    }();
    return tables;
}

} // namespace

const std::vector<StateRow>& StateTable() {
    return kStates;
}

// The vector is never empty, since it holds at least the end row, so data() can be read up to that
// row.
const CountyRow* GetCountyTable(uint32_t stateId) {
    const auto found = Tables().find(stateId);
    return found == Tables().end() ? nullptr : found->second.data();
}

// The match is exact, including case. FillCountyList uses it to drop these rows, its own "All"
// entry standing in their place.
bool IsPlaceholderRow(const wxString& name) {
    return name == "Statewide" || name == "Provincewide" || name == "UNKNOWN" || name == "N/A";
}

} // namespace rrtables
