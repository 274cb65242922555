/*
 * Swaps a dialog's placeholder panel for a check-box tree and fills such a tree from a query on
 * repeater rows. The filling reads the rows once, in the order the query returns them, and opens a
 * new branch when a value differs from the row before. The query therefore has to sort by group,
 * state or country, and city, or the same branch appears several times.
 */
#include "Dialogkit/DStarTrees.h"

#include <wx/sizer.h>

#include "Dialogkit/DStarCalc.h"
#include "Dialogkit/XHtmlTree.h"

namespace dstar {

CXHtmlTree* PlaceTree(wxWindow* dialog, int id) {
    wxWindow* placeholder = plat::GetDlgItem(dialog, id);
    // The position counts from the parent, so the panel's position fits the tree only when both
    // are children of the dialog.
    if (!placeholder || placeholder->GetParent() != dialog)
        return nullptr;
    // The tree tells its parent of clicks, so it belongs to the dialog itself.
    auto* tree = new CXHtmlTree(dialog, wxID_ANY, placeholder->GetPosition(), placeholder->GetSize());
    tree->SetMinSize(placeholder->GetMinSize());
    if (wxSizer* sizer = placeholder->GetContainingSizer())
        sizer->Replace(placeholder, tree);
    // Comes after Replace: a destroyed window leaves its sizer, and the slot would be lost.
    placeholder->Destroy();
    tree->SetName(wxString::Format("%d", id));
    tree->Initialize(true, true);
    tree->SetSmartCheckBox(true);
    return tree;
}

void FillRepeaterTree(CXHtmlTree& tree, sqlite3* db, const wxString& sql) {
    tree.Initialize(true, true);
    tree.SetSmartCheckBox(true);
    tree.Freeze();
    const wxTreeItemId root = tree.InsertItem("Repeaters");
    wxTreeItemId group, level1, city;
    wxString lastGroup, lastLevel1, lastCity;
    // Marks the first row, whose group name may be empty and so equal to the starting lastGroup.
    bool first = true;
    Statement rows(db, sql);
    while (rows.Step()) {
        const wxString groupName = rows.Text(kColGroup);
        const wxString state = rows.Text(kColState);
        const wxString country = rows.Text(kColCountry);
        const wxString cityName = rows.Text(kColCity);
        if (first || groupName != lastGroup) {
            group = tree.InsertItem(groupName, root);
            lastGroup = groupName;
            level1 = wxTreeItemId();
            lastLevel1.clear();
            city = wxTreeItemId();
            lastCity.clear();
        }
        first = false;
        // The state wins, then the country unless it repeats the group. Without a state, group
        // "Germany" and country "Germany" give an empty name, group "Europe" gives "Germany".
        const wxString level1Name = !state.empty() ? state : country != groupName ? country : wxString();
        if (level1Name.empty()) {
            // The country is the group: the cities go under the group.
            if (level1.IsOk()) {
                level1 = wxTreeItemId();
                lastLevel1.clear();
                city = wxTreeItemId();
                lastCity.clear();
            }
        } else if (!level1.IsOk() || level1Name != lastLevel1) {
            level1 = tree.InsertItem(level1Name, group);
            lastLevel1 = level1Name;
            // A city of the same name under another state needs a branch of its own.
            city = wxTreeItemId();
            lastCity.clear();
        }
        if (!city.IsOk() || cityName != lastCity) {
            city = tree.InsertItem(cityName, level1.IsOk() ? level1 : group);
            lastCity = cityName;
        }
        const wxTreeItemId call = tree.InsertItem(rows.Text(kColCallsign), city);
        const struct {
            const char* letter;
            RepeaterColumns column;
        } modules[] = {{"A ", kColModuleA}, {"B ", kColModuleB}, {"C ", kColModuleC}};
        for (const auto& m : modules) {
            const wxString text =
                FormatFrequencies(rows.Text(m.column), rows.Text(m.column + 1), rows.Text(m.column + 2));
            if (!text.empty())
                tree.InsertItem(m.letter + text, call);
        }
    }
    tree.Thaw();
    tree.Expand(root, TVE_EXPAND);
}

} // namespace dstar
