// The instruction text control: formatted text loaded from RTF, as the transfer prompt builds it (numbered
// paragraphs with left, right and hanging indents and a font size).
#pragma once

#include <wx/richtext/richtextctrl.h>

class CAutoRichEditCtrl : public wxRichTextCtrl {
public:
    CAutoRichEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize,
                      long style = wxRE_MULTILINE | wxRE_READONLY | wxBORDER_NONE);

    // Replaces the content by the RTF text. The text goes through the ANSI code page first, as a rich edit
    // stream does; characters beyond it come in with \uN. Group destinations (font and colour tables,
    // \* groups) are skipped; paragraphs keep \li, \ri, \fi and \fs. False for text that is no RTF.
    bool LoadRtfText(const wxString& rtf);
};

namespace portline {

// One paragraph of parsed RTF.
struct RtfParagraph {
    wxString text;
    int leftIndent = 0;  // twips
    int rightIndent = 0; // twips
    int firstIndent = 0; // twips, relative to the left indent
    int fontHalfPoints = 24;
};

// The paragraphs of an RTF text (8-bit, Windows-1252); empty when it does not begin with "{\rtf".
std::vector<RtfParagraph> ParseRtf(std::string_view rtf);

} // namespace portline
