// The instruction text control shows the prompt's RTF as numbered, indented paragraphs.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "Portline/AutoRichEditCtrl.h"

namespace {

wxString PromptRtf(const std::vector<wxString>& lines) {
    wxString rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;} }\\viewkind4\\uc1\\pard"
        "\\lang1033\\f0\\fs18 ";
    for (size_t i = 0; i < lines.size(); ++i) {
        rtf += "\\pard\\lang1033\\f0\\fs18  \\li600 \\ri500 \\par ";
        rtf += "\\pard\\lang1033\\f0\\fs18  \\li725 \\ri500 \\fi-325 ";
        rtf += wxString::Format("%d.\t%s", static_cast<int>(i + 1), lines[i]);
        rtf += "\\par ";
    }
    return rtf + "\\par}";
}

} // namespace

TEST(InstructionText, NumberedLinesAppearIndentedAndALongTextArrivesWhole) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "instructions");
    auto* text = new CAutoRichEditCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    ASSERT_TRUE(
        text->LoadRtfText(PromptRtf({"Turn the radio off.", wxString::FromUTF8("Press [F] \xC3\xA9tape.")})));
    // The spacing paragraphs hold the blank the prompt puts before \par; the last \par ends the list.
    EXPECT_EQ(text->GetValue().utf8_string().rfind(
                  " \n 1.\tTurn the radio off.\n \n 2.\tPress [F] \xC3\xA9tape.\n", 0),
              0u)
        << text->GetValue().utf8_string();
    // The numbered paragraph hangs its number 325 twips left of its text.
    wxRichTextAttr attr;
    const long second = text->GetValue().Find("1.");
    ASSERT_TRUE(text->GetStyle(second, attr));
    EXPECT_EQ(attr.GetLeftIndent(), 400 * 254 / 1440);
    EXPECT_EQ(attr.GetLeftSubIndent(), 325 * 254 / 1440);
    EXPECT_EQ(attr.GetRightIndent(), 500 * 254 / 1440);
    EXPECT_EQ(attr.GetFontSize(), 9);

    // Far more than one stream request: every line once, in order.
    std::vector<wxString> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(wxString::Format("Step number %d of the long list.", i + 1));
    ASSERT_TRUE(text->LoadRtfText(PromptRtf(lines)));
    const wxString all = text->GetValue();
    size_t from = 0;
    for (int i = 0; i < 300; ++i) {
        const wxString line = wxString::Format("%d.\tStep number %d of the long list.", i + 1, i + 1);
        const size_t at = all.find(line, from);
        ASSERT_NE(at, wxString::npos) << i;
        from = at + line.length();
    }
    EXPECT_EQ(all.Freq('\t'), 300);
    EXPECT_FALSE(text->LoadRtfText("no rtf"));
    frame->Destroy();
}
