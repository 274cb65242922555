// The repeater tree the advanced and DR-memory calculators share: group, state or country, city, call sign
// and one item per repeater module.
#pragma once

#include <wx/string.h>

class CXHtmlTree;
class wxWindow;
struct sqlite3;

namespace dstar {

// Puts a check-box tree (check boxes, smart check boxes) where the dialog's template has the panel named by
// the control id; the tree takes that name. Null when the template has no such panel.
CXHtmlTree* PlaceTree(wxWindow* dialog, int id);

// Fills the tree from whole repeater rows of "dstar2.db" under the root "Repeaters" and expands the root.
void FillRepeaterTree(CXHtmlTree& tree, sqlite3* db, const wxString& sql);

} // namespace dstar
