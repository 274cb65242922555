// The notice shown when an SD-card backup is saved somewhere the radio will not find it.
#pragma once

#include <wx/dialog.h>

// Dialog template 109, made from the current resource module: three paragraphs and OK.
class CWriteToNonSDCard : public wxDialog {
public:
    explicit CWriteToNonSDCard(wxWindow* parent);

    // Shows the notice until OK: IDOK, or -1 when the current module holds no template 109.
    int DoModal();

private:
    wxWindow* parent_;
};
