#include "Comport/ImportState.h"

#include <algorithm>

#include "Platform/Packed.h"
#include "Respack/Respack.h"
#include "Sheetbase/SuiteHelpers.h"

namespace portwiz {

bool ImportState::ChannelNumberMapped() const {
    return std::find(columnMap.begin(), columnMap.end(), 1) != columnMap.end();
}

void ImportState::Reset() {
    *this = ImportState();
}

ImportState& TheImportState() {
    static ImportState state;
    return state;
}

std::vector<wxString> SplitLine(const wxString& line, wxChar d, wxChar qualifier, size_t& columnCount) {
    const std::wstring text = line.ToStdWstring();
    const wchar_t q = qualifier;
    const size_t n = text.size();
    std::vector<wxString> fields;
    size_t at = 0;
    for (;;) {
        std::wstring value;
        bool quoted = false;
        if (q && at < n && text[at] == q) {
            quoted = true;
            for (++at; at < n; ++at) {
                if (text[at] != q) {
                    value += text[at];
                } else if (at + 1 < n && text[at + 1] == q) {
                    value += q;
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        }
        // What follows a closing qualifier up to the delimiter stays, as written.
        const size_t end = text.find(static_cast<wchar_t>(d), at);
        value += text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (end == std::wstring::npos) {
            // The piece after the last delimiter counts only when it holds something (or is the only one).
            if (quoted || !value.empty() || fields.empty())
                fields.push_back(value);
            break;
        }
        // An empty field shows as a blank; runs of blanks are one break.
        fields.push_back(value.empty() && !quoted && d != ' ' ? std::wstring(L" ") : value);
        at = end + 1;
        while (d == ' ' && at < n && text[at] == ' ')
            ++at;
    }
    columnCount = std::max(columnCount, fields.size());
    return fields;
}

void BuildRecord(const ImportState& state, const std::vector<wxString>& fields,
                 std::vector<char16_t>& record) {
    record.assign(state.recordCapacity, 0);
    std::vector<size_t> starts;
    size_t at = 0;
    for (uint16_t width : state.widths) {
        starts.push_back(at);
        at += width;
    }
    const std::u16string nack = u"NACK";
    if (state.PresetsNack()) {
        for (size_t start : starts) {
            for (size_t k = 0; k <= nack.size() && start + k < record.size(); ++k)
                record[start + k] = k < nack.size() ? nack[k] : 0;
        }
    }
    for (size_t j = 0; j < state.columnMap.size(); ++j) {
        const size_t target = state.columnMap[j];
        if (target == 0 || target > state.widths.size())
            continue;
        const size_t start = starts[target - 1];
        const size_t width = std::min<size_t>(state.widths[target - 1], record.size() - start);
        if (state.PresetsNack())
            std::fill_n(record.begin() + start, width, 0);
        std::u16string text = plat::ToUtf16(j < fields.size() ? fields[j] : wxString());
        if (text.size() > width) {
            text.resize(width);
            // Never leave half of a surrogate pair.
            if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
                text.pop_back();
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        std::copy(text.begin(), text.end(), record.begin() + start);
    }
}

std::vector<wxString> SplitClipboardText(const wxString& text) {
    std::vector<wxString> lines;
    wxString piece;
    for (wxUniChar c : text) {
        if (c == '\r' || c == '\n') {
            if (!piece.empty())
                lines.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        lines.push_back(piece);
    return lines;
}

wxString CleanFileLine(const wxString& line) {
    wxString out;
    out.reserve(line.length());
    for (wxUniChar c : line) {
        const auto v = c.GetValue();
        const bool control = v < 0x20 || (v >= 0x7F && v <= 0x9F);
        if (!control || v == '\t')
            out += c;
    }
    return out;
}

FileType FileTypeOfName(const wxString& name) {
    if (name.Contains(".tab"))
        return kTabFile;
    if (name.Contains(".csv"))
        return kCsvFile;
    if (name.Contains(".wpx"))
        return kWayfarerFile;
    return kTabFile;
}

int ProgramMajorVersion(const wxString& path) {
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    return GetFileVersionSizeChecksum(path, major, minor, build, revision, size, sum) ? major : 0;
}

wxString FillFields(const wxString& tmpl, const std::vector<wxString>& values) {
    wxString out;
    size_t next = 0;
    for (size_t i = 0; i < tmpl.length(); ++i) {
        if (tmpl[i] != '%' || i + 1 >= tmpl.length()) {
            out += tmpl[i];
            continue;
        }
        if (tmpl[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Flags and width are not honoured: the values come formatted.
        size_t k = i + 1;
        while (k < tmpl.length() && wxString("-+ #0123456789").Find(tmpl[k]) != wxNOT_FOUND)
            ++k;
        if (k < tmpl.length() && (tmpl[k] == 's' || tmpl[k] == 'd')) {
            out += next < values.size() ? values[next] : wxString();
            ++next;
            i = k;
        } else {
            out += tmpl[i];
        }
    }
    return out;
}

wxString FormatResString(unsigned id, const wxString& first, const wxString& second) {
    return FillFields(GetResString(id), {first, second});
}

} // namespace portwiz
