#include "RadioModules/Yaesu/Tunerdeck/FTM300View.h"

#include <wx/panel.h>

wxIMPLEMENT_DYNAMIC_CLASS(CFTM300View, CViewEx);

bool CFTM300View::OnCreate(wxDocument*, long) {
    // The frame owns the panel.
    m_pPanel = new wxPanel(GetFrame());
    return true;
}
