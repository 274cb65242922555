// The start-up picture shown over the main frame while the radio modules load.
#pragma once

#include <wx/dialog.h>

class CSplashScreen : public wxDialog {
public:
    static constexpr int kWidth = 425;
    static constexpr int kHeight = 266;

    CSplashScreen() = default;
    // Creates the window over parent, sized, centred on the screen and shown at once.
    bool Create(wxWindow* parent);

private:
    void OnPaint(wxPaintEvent& event);
};
