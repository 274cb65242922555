// Notifications the spreadsheet control raises to its owner. They are command events, so they travel from
// the control to its parent window (the view or dialog that hosts it) like a control notification.
#pragma once

#include <wx/event.h>

namespace plat {

class SpreadEvent : public wxCommandEvent {
public:
    explicit SpreadEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}

    wxEvent* Clone() const override { return new SpreadEvent(*this); }

    // Cell coordinates in the control's numbering (row 0 / column 0 are the headers).
    int col = 0;
    int row = 0;
    int col2 = 0;
    int row2 = 0;
    // Sheets (1-based) of a sheet change.
    int oldSheet = 0;
    int newSheet = 0;
    // An owner that refuses what the event announces sets this; the control then leaves things as they were.
    bool cancel = false;
};

// The user asks for another sheet (click on its tab); cancel keeps the old one.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_SHEET_CHANGING, SpreadEvent);
// The sheet the user asked for is shown.
wxDECLARE_EXPORTED_EVENT(, EVT_SPREAD_SHEET_CHANGED, SpreadEvent);

} // namespace plat
