// Modeless windows beside a modal dialog. While a modal dialog runs, the toolkit shuts every other window of
// the program out: clicks and keys there go nowhere. A modeless window that belongs to the running dialog (a
// prompt with a Cancel of its own) is let through with ReachableBesideModal; the rest of the program stays
// shut out. UI thread only.
#pragma once

class wxTopLevelWindow;

namespace plat {

// Lets the user reach the window (created, not necessarily shown) while a modal dialog runs.
void ReachableBesideModal(wxTopLevelWindow* window);

} // namespace plat
