// The FTM-300 radio window's view: a plain panel in the document's frame until the channel grid takes its
// place.
#pragma once

#include "Sheetbase/ChildFrame.h"

class wxPanel;

class CFTM300View : public CViewEx {
public:
    bool OnCreate(wxDocument* doc, long flags) override;

private:
    wxPanel* m_pPanel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CFTM300View);
};
