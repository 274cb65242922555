/*
 * Parses RTF in one pass and writes the result into a wxRichTextCtrl. ParseRtf keeps a stack of
 * group states for what braces save and restore, while the indents live in the paragraph being
 * built; it hands over paragraphs still measured in twips and half points. LoadRtfText turns the
 * text into 8-bit form first, then converts the units and writes the paragraphs one by one under
 * their own style.
 */
#include "Portline/AutoRichEditCtrl.h"

#include <cctype>
#include <cstdlib>

#include "Platform/Ansi.h"

namespace portline {
namespace {

// Copied on '{' and dropped on '}', so a size set inside a group ends with it. Indents are not
// kept here and outlive the group that set them.
struct GroupState {
    bool skip = false;
    int fontHalfPoints = 24;
    int unicodeSkip = 1;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::vector<RtfParagraph> ParseRtf(std::string_view rtf) {
    std::vector<RtfParagraph> paragraphs;
    if (rtf.substr(0, 5) != "{\\rtf")
        return paragraphs;
    // This bottom entry stays even when the text has more '}' than '{', so stack.back() is valid
    // throughout.
    std::vector<GroupState> stack{GroupState{}};
    RtfParagraph current;
    std::string pending; // 8-bit text of the current paragraph not yet converted
    int skipChars = 0;   // fallback characters after \uN still to drop

    // Has to run before text is appended to current.text directly, or the pending bytes would land
    // behind it.
    const auto flushText = [&] {
        current.text += plat::AnsiToString(pending);
        pending.clear();
    };
    const auto addChar = [&](char c) {
        if (stack.back().skip)
            return;
        if (skipChars > 0) {
            --skipChars;
            return;
        }
        pending += c;
    };
    const auto endParagraph = [&] {
        flushText();
        // The size in force at the end of the paragraph counts for all of it. Just the text is
        // cleared, so the indents carry over until \pard or a new value.
        current.fontHalfPoints = stack.back().fontHalfPoints;
        paragraphs.push_back(current);
        current.text.clear();
    };

    size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
            // A destination group that holds no text for the reader.
            if (rtf.substr(i, 2) == "\\*" || rtf.substr(i, 8) == "\\fonttbl" ||
                rtf.substr(i, 9) == "\\colortbl" || rtf.substr(i, 11) == "\\stylesheet" ||
                rtf.substr(i, 5) == "\\info")
                stack.back().skip = true;
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1)
                stack.pop_back();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            addChar(c);
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= rtf.size())
            break;
        const char s = rtf[i];
        if (s == '\\' || s == '{' || s == '}') {
            addChar(s);
            ++i;
            continue;
        }
        if (s == '\'') {
            const int hi = i + 1 < rtf.size() ? HexValue(rtf[i + 1]) : -1;
            const int lo = i + 2 < rtf.size() ? HexValue(rtf[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                // \'e9 gives 14 * 16 + 9 = 233, one byte; the step of 3 passes the quote and both
                // digits. With a bad digit just the quote is dropped and the rest is read as text.
                addChar(static_cast<char>(hi * 16 + lo));
                i += 3;
            } else {
                ++i;
            }
            continue;
        }
        if (s == '~') {
            addChar('\xA0');
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(s))) {
            ++i; // other control symbols carry nothing shown here
            continue;
        }
        size_t end = i;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
            ++end;
        const std::string word(rtf.substr(i, end - i));
        bool hasNumber = false;
        long number = 0;
        size_t numEnd = end;
        if (numEnd < rtf.size() &&
            (rtf[numEnd] == '-' || std::isdigit(static_cast<unsigned char>(rtf[numEnd])))) {
            // "\fs28" gives the word fs and the number 28. A '-' with no digit behind it is
            // consumed but leaves hasNumber false.
            size_t j = numEnd + (rtf[numEnd] == '-' ? 1 : 0);
            while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j])))
                ++j;
            number = std::strtol(std::string(rtf.substr(numEnd, j - numEnd)).c_str(), nullptr, 10);
            hasNumber = j > numEnd + (rtf[numEnd] == '-' ? 1 : 0);
            numEnd = j;
        }
        i = numEnd;
        if (i < rtf.size() && rtf[i] == ' ')
            ++i; // the delimiter belongs to the word

        // Words in a skipped group are still parsed to get past them, but must not change the
        // sizes or indents of the text.
        if (stack.back().skip)
            continue;
        if (word == "par") {
            endParagraph();
        } else if (word == "pard") {
            current.leftIndent = current.rightIndent = current.firstIndent = 0;
        } else if (word == "li" && hasNumber) {
            current.leftIndent = static_cast<int>(number);
        } else if (word == "ri" && hasNumber) {
            current.rightIndent = static_cast<int>(number);
        } else if (word == "fi" && hasNumber) {
            current.firstIndent = static_cast<int>(number);
        } else if (word == "fs" && hasNumber && number > 0) {
            stack.back().fontHalfPoints = static_cast<int>(number);
        } else if (word == "tab") {
            addChar('\t');
        } else if (word == "line") {
            addChar('\n');
        } else if (word == "uc" && hasNumber) {
            stack.back().unicodeSkip = static_cast<int>(std::max(0L, number));
        } else if (word == "u" && hasNumber) {
            flushText();
            const long unit = number < 0 ? number + 65536 : number;
            current.text += wxString(wxUniChar(static_cast<unsigned>(unit)));
            skipChars = stack.back().unicodeSkip;
        }
    }
    flushText();
    // Text behind the last \par still makes a paragraph; an empty rest makes none.
    if (!current.text.empty()) {
        current.fontHalfPoints = stack.back().fontHalfPoints;
        paragraphs.push_back(current);
    }
    return paragraphs;
}

} // namespace portline

CAutoRichEditCtrl::CAutoRichEditCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : wxRichTextCtrl(parent, id, wxEmptyString, pos, size, style) {}

bool CAutoRichEditCtrl::LoadRtfText(const wxString& rtf) {
    const std::vector<portline::RtfParagraph> paragraphs = portline::ParseRtf(plat::StringToAnsi(rtf));
    // An RTF text without paragraphs is accepted and leaves the control empty.
    if (paragraphs.empty() && !rtf.StartsWith("{\\rtf"))
        return false;
    // Twips to the control's tenths of a millimetre.
    const auto tenths = [](int twips) { return twips * 254 / 1440; };
    Freeze();
    Clear();
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const portline::RtfParagraph& para = paragraphs[p];
        wxRichTextAttr attr;
        // The first line starts at left plus first indent, and the later lines are set off from
        // it. \li720 \fi-360 gives 360 twips for both values, 360 * 254 / 1440 = 63 tenths after
        // truncation.
        attr.SetLeftIndent(tenths(para.leftIndent + para.firstIndent), tenths(-para.firstIndent));
        attr.SetRightIndent(tenths(para.rightIndent));
        attr.SetFontSize(std::max(1, para.fontHalfPoints / 2));
        // A tab after the number reaches the hanging indent.
        if (para.leftIndent > 0) {
            wxArrayInt tabs;
            tabs.Add(tenths(para.leftIndent));
            attr.SetTabs(tabs);
        }
        BeginStyle(attr);
        WriteText(para.text);
        if (p + 1 < paragraphs.size())
            Newline();
        EndStyle();
    }
    SetInsertionPoint(0);
    Thaw();
    return true;
}
