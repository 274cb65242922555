/*
 * Paints the start-up window by hand, without child controls. Create makes the dialog, binds the
 * paint handler and forces a first paint before it returns; OnPaint then redraws the whole client
 * area each time, so no drawing state is kept.
 */
#include "Hostmain/SplashScreen.h"

#include <wx/dcbuffer.h>

namespace {

constexpr int kPictureWidth = 418;

} // namespace

bool CSplashScreen::Create(wxWindow* parent) {
    if (!wxDialog::Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP))
        return false;
    // wxAutoBufferedPaintDC needs this style; it also stops the system from erasing the background
    // first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashScreen::OnPaint, this);
    SetSize(GetPosition().x, GetPosition().y, kWidth, kHeight);
    CentreOnScreen();
    Show();
    // Paints at once, because no event loop turns while the start-up code loads modules.
    Update();
    return true;
}

void CSplashScreen::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The picture: a sky-to-sea gradient with the product's name and a wave across it.
    const wxRect picture(0, 0, std::min(kPictureWidth, size.x), size.y);
    dc.GradientFillLinear(picture, wxColour(18, 52, 110), wxColour(46, 130, 190), wxSOUTH);
    dc.SetPen(wxPen(wxColour(255, 255, 255, 160), 3));
    wxPoint wave[60];
    for (int i = 0; i < 60; ++i) {
        // Dividing by 59 puts the last of the 60 points exactly on the picture's right edge.
        const double x = picture.width * i / 59.0;
        wave[i] = wxPoint(static_cast<int>(x), static_cast<int>(picture.height * 0.62 +
                                                                18 * std::sin(x / picture.width * 12.566)));
    }
    dc.DrawLines(60, wave);
    dc.SetTextForeground(*wxWHITE);
    wxFont title(wxFontInfo(30).Bold().Family(wxFONTFAMILY_SWISS));
    dc.SetFont(title);
    dc.DrawText("Wavesmith", 28, 40);
    dc.SetFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
    dc.DrawText("Radio programming for the FTM-300", 30, 92);
    dc.DrawText("Loading radio modules...", 30, picture.height - 40);
}
