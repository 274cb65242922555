// What the desktop clipboard offers, kept between asks: asking is a round trip to the clipboard's owner,
// and a window's update-UI would otherwise ask several times on every key press.
#pragma once

#include <vector>

#include <wx/dataobj.h>

namespace plat {

// Counts the clipboard's changes of hands as the display announces them, and this process's own writes
// (ClipboardWritten); 0 where the display announces none, so that nothing may be kept.
unsigned ClipboardChanges();
// To be called after this process wrote the clipboard, whose announcement comes later.
void ClipboardWritten();

// Whether the clipboard offers any of a set of formats, asked again only after the clipboard changed.
class ClipboardOffer {
public:
    explicit ClipboardOffer(std::vector<wxDataFormat> formats);
    bool Offered();

private:
    std::vector<wxDataFormat> m_formats;
    unsigned m_changes = 0; // ClipboardChanges() when last asked; 0: not known
    bool m_offered = false;
};

} // namespace plat
