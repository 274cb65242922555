/*
 * Turns source lines into rows of fields, and rows into records of fixed field positions. FindRows
 * and SplitRow read through the same scanner: FindRows only counts and notes in rowStarts where
 * rows begin, and SplitRow later rereads just those lines and keeps the texts. FindRows therefore
 * has to run again before SplitRow whenever the lines, skip, qualifier or delimiter change.
 * BuildRecord then lays the split texts out by columnMap and widths. The line helpers at the end
 * prepare text before any of this.
 */
#include "Comport/ImportState.h"

#include <algorithm>

#include "Platform/Packed.h"
#include "Respack/Respack.h"
#include "Sheetbase/SuiteHelpers.h"

namespace portwiz {

// Entries are field index plus one, so 1 stands for the first field and 0 for an ignored column.
bool ImportState::ChannelNumberMapped() const {
    return std::find(columnMap.begin(), columnMap.end(), 1) != columnMap.end();
}

// Assigns in place, so references to the state that others hold stay valid.
void ImportState::Reset() {
    *this = ImportState();
}

ImportState& TheImportState() {
    static ImportState state;
    return state;
}

namespace {

// Reads the fields of one row character by character, so that a row may go on over line ends while a
// qualified field is open. Without out it only counts.
class FieldScanner {
public:
    FieldScanner(wchar_t d, wchar_t q, std::vector<wxString>* out) : m_d(d), m_q(q), m_out(out) {}

    void Feed(const wxString& text) {
        for (wxUniChar c : text)
            Take(static_cast<wchar_t>(c.GetValue()));
    }
    // A line end inside a qualified field is part of its text.
    void LineBreak() { Add(L'\n'); }
    // False right after a qualifier, since that state is kQuoteSeen: a line ending in a closing
    // qualifier does not pull in the next line.
    bool Open() const { return m_state == kQuoted; }
    // Ends the row; the number of its fields.
    size_t Finish() {
        // The piece after the last delimiter counts only when it holds something (or is the only one).
        if (m_quoted || m_hasText || m_count == 0)
            Push(m_value);
        return m_count;
    }

private:
    // kQuoteSeen is the undecided state after a qualifier inside a qualified field: the next
    // character tells whether it closed the field or was the first of a pair.
    enum State { kStart, kQuoted, kQuoteSeen, kPlain };

    // With comma and double quote, "a,""b" runs kQuoted through a and the comma, meets the pair
    // and adds one quote, adds b, and ends in kQuoteSeen with the value a,"b.
    void Take(wchar_t c) {
        switch (m_state) {
        case kStart:
            // Runs of blanks are one break.
            if (m_d == L' ' && c == L' ' && m_count > 0)
                return;
            // Tested only at the start of a field, so a qualifier in the middle of plain text is
            // ordinary text. A qualifier of 0 switches this off.
            if (m_q && c == m_q) {
                m_quoted = true;
                m_state = kQuoted;
                return;
            }
            m_state = kPlain;
            break;
        case kQuoted:
            if (c == m_q)
                m_state = kQuoteSeen;
            else
                Add(c);
            return;
        case kQuoteSeen:
            // A doubled qualifier is one; a single one closes the field.
            if (c == m_q) {
                Add(c);
                m_state = kQuoted;
                return;
            }
            m_state = kPlain;
            break;
        case kPlain:
            break;
        }
        // What follows a closing qualifier up to the delimiter stays, as written.
        if (c == m_d)
            EndField();
        else
            Add(c);
    }
    void Add(wchar_t c) {
        // Set even when only counting, because Finish and EndField decide by it; both uses of the
        // scanner must reach the same count.
        m_hasText = true;
        if (m_out)
            m_value += c;
    }
    void EndField() {
        // An empty field shows as a blank.
        Push(!m_hasText && !m_quoted && m_d != L' ' ? std::wstring(L" ") : m_value);
        m_value.clear();
        m_hasText = m_quoted = false;
        m_state = kStart;
    }
    void Push(const std::wstring& value) {
        ++m_count;
        if (m_out)
            m_out->push_back(value);
    }

    wchar_t m_d, m_q;
    std::vector<wxString>* m_out;
    State m_state = kStart;
    std::wstring m_value;
    bool m_hasText = false, m_quoted = false;
    size_t m_count = 0;
};

} // namespace

std::vector<wxString> SplitLine(const wxString& line, wxChar d, wxChar qualifier, size_t& columnCount) {
    std::vector<wxString> fields;
    // Sees one line only, so a qualified field still open at its end is simply cut off there.
    FieldScanner scanner(d, qualifier, &fields);
    scanner.Feed(line);
    columnCount = std::max(columnCount, scanner.Finish());
    return fields;
}

// With four lines, skip 1 and a qualified field running from line index 1 into 2, rowStarts
// becomes 1, 3, 4: two rows and the end.
void FindRows(ImportState& state, wxChar d) {
    state.rowStarts.clear();
    state.columnCount = 0;
    const std::vector<wxString>& lines = state.lines;
    for (size_t at = state.skip; at < lines.size();) {
        state.rowStarts.push_back(at);
        FieldScanner scanner(d, state.qualifier, nullptr);
        scanner.Feed(lines[at]);
        size_t next = at + 1;
        while (scanner.Open() && next < lines.size() && next - at < kMostRowLines) {
            scanner.LineBreak();
            scanner.Feed(lines[next++]);
        }
        // A qualifier left open that long is a stray one: its line is a row of its own.
        if (scanner.Open() && next - at >= kMostRowLines) {
            // Starts over with a fresh scanner on the first line alone, so that the count matches
            // what SplitRow later reads from that single line.
            scanner = FieldScanner(d, state.qualifier, nullptr);
            scanner.Feed(lines[at]);
            next = at + 1;
        }
        state.columnCount = std::max(state.columnCount, scanner.Finish());
        at = next;
    }
    // The closing entry gives the last row an end too. When skip is at or past the last line it is
    // the only entry, which makes zero rows.
    state.rowStarts.push_back(lines.size());
}

size_t ImportState::RowCount() const {
    return rowStarts.empty() ? 0 : rowStarts.size() - 1;
}

size_t ImportState::LineNumber(size_t row) const {
    const size_t line = row < rowStarts.size() ? rowStarts[row] : 0;
    return line < lineNumbers.size() ? lineNumbers[line] : line + 1;
}

std::vector<wxString> ImportState::SplitRow(size_t row, wxChar d) const {
    std::vector<wxString> fields;
    if (row + 1 >= rowStarts.size())
        return fields;
    // d has to be the delimiter FindRows last ran with, because the row limits were found with it.
    FieldScanner scanner(d, qualifier, &fields);
    for (size_t k = rowStarts[row]; k < rowStarts[row + 1]; ++k) {
        if (k > rowStarts[row])
            scanner.LineBreak();
        scanner.Feed(lines[k]);
    }
    scanner.Finish();
    return fields;
}

void BuildRecord(const ImportState& state, const std::vector<wxString>& fields,
                 std::vector<char16_t>& record) {
    record.assign(state.recordCapacity, 0);
    std::vector<size_t> starts;
    size_t at = 0;
    for (uint16_t width : state.widths) {
        // Running sum of the widths: widths 4, 10 and 6 start at 0, 4 and 14.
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
        // The subtraction is unsigned, so recordCapacity must reach at least to the start of every
        // mapped field.
        const size_t width = std::min<size_t>(state.widths[target - 1], record.size() - start);
        // Without this a short text would leave the preset's tail: "12" over "NACK" would read
        // "12CK". A mapped but empty cell also ends up empty instead of "NACK".
        if (state.PresetsNack())
            std::fill_n(record.begin() + start, width, 0);
        std::u16string text = plat::ToUtf16(j < fields.size() ? fields[j] : wxString());
        if (text.size() > width) {
            text.resize(width);
            // Never leave half of a surrogate pair.
            if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
                text.pop_back();
        }
        // Done after the cut, as cutting can itself leave a blank at the end.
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
            // A CR LF pair ends one line only: the LF finds the piece already empty.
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
        // TAB falls under the first range and is let through below, since it may be the delimiter.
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
    // A name in capitals such as "LIST.CSV" ends up here as well.
    return kTabFile;
}

int ProgramMajorVersion(const wxString& path) {
    WORD major = 0, minor = 0, build = 0, revision = 0, sum = 0;
    DWORD size = 0;
    return GetFileVersionSizeChecksum(path, major, minor, build, revision, size, sum) ? major : 0;
}

wxString FormatResString(unsigned id, const wxString& first, const wxString& second) {
    return FillFields(GetResString(id), {first, second});
}

} // namespace portwiz
