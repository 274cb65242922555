// The state one import shares between its entry, the wizard's pages and the hand-over on Finish, and the
// rules they apply alike: how a source line splits into fields and how a row becomes a record.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Comport/Portwiz.h"
#include "Sheetbase/TemplateText.h"

namespace portwiz {

// How the source names itself: tab-delimited (".tab", the clipboard, anything else), ".csv" or ".wpx".
enum FileType { kTabFile = 0, kCsvFile = 1, kWayfarerFile = 2 };

// Longest cell text page 4 keeps.
inline constexpr size_t kCellLimit = 255;
// Most lines one row may take while a qualified field runs over line ends.
inline constexpr size_t kMostRowLines = 64;

struct ImportState {
    ImportRowCallback callback = nullptr;
    HWND owner = nullptr;
    // Major version of the host program; 3 and above presets unmapped fields to "NACK", announces the start
    // channel and offers the frequency filter.
    int hostVersion = 0;
    int firstChannel = 0;
    int availableChannels = 0;
    int totalChannels = 0;

    std::vector<wxString> names;
    std::vector<uint16_t> widths;
    size_t recordCapacity = 0; // in UTF-16 units: twice the sum of the widths

    std::vector<wxString> lines;
    // The line number in the file of each source line (empty lines are not source lines); empty when
    // the lines are numbered as they come.
    std::vector<uint32_t> lineNumbers;
    size_t skip = 0;        // lines left out at the top
    size_t columnCount = 0; // most fields any split row had
    // The first line of each row from the skip count on, then the end: a row takes more than one line
    // where a qualified field runs over a line end. Set by FindRows.
    std::vector<size_t> rowStarts;
    wxChar delimiter = '\t';
    wxChar qualifier = 0; // 0 for none
    // One entry per source column: target field + 1, or 0 for a column that is ignored.
    std::vector<uint16_t> columnMap;
    wxString ignoreText;
    FileType fileType = kTabFile;

    bool PresetsNack() const { return hostVersion >= 3; }
    // Whether a source column carries the first field (the channel number).
    bool ChannelNumberMapped() const;
    size_t RowCount() const;
    // The number the user knows the row's first line by.
    size_t LineNumber(size_t row) const;
    // The fields of a row as FindRows found it, split at d with the qualifier in force.
    std::vector<wxString> SplitRow(size_t row, wxChar d) const;
    // Empties everything for a new import.
    void Reset();
};

// The one import of the process (ImportData is not re-entrant).
ImportState& TheImportState();

// Splits line at delimiter d: runs of the delimiter become one field each (for a blank, one break), a line
// starting with d gets a blank first field, and an empty piece after the last delimiter is no field. With a
// qualifier, fields are read as RFC 4180 reads quoted ones: a field that begins with the qualifier runs to
// the closing one, delimiters and all, and a doubled qualifier in it stands for one. columnCount grows to
// the number of fields.
std::vector<wxString> SplitLine(const wxString& line, wxChar d, wxChar qualifier, size_t& columnCount);

// Finds the rows of the lines from the skip count on, split at d with the state's qualifier, and the most
// fields a row has. Only counts: the fields themselves are split when shown or imported.
void FindRows(ImportState& state, wxChar d);

// The record for one row: every field zero, or "NACK" with host version 3 and above; each mapped source
// column's text cut to its field's width and without trailing blanks. fields holds the row's texts by
// source column.
void BuildRecord(const ImportState& state, const std::vector<wxString>& fields,
                 std::vector<char16_t>& record);

// Source lines of clipboard text: split at every CR and LF, empty lines dropped, the rest unchanged.
std::vector<wxString> SplitClipboardText(const wxString& text);

// A file line as the import takes it: every control character but TAB removed.
wxString CleanFileLine(const wxString& line);

// The file type a name gives (".tab" first, then ".csv", then ".wpx", anywhere in the name, case counts).
FileType FileTypeOfName(const wxString& name);

// The major version of a program file, 0 when it carries none.
int ProgramMajorVersion(const wxString& path);

// Message texts may come from a language pack, so they are filled by the suite's checked formatter, never
// by printf.
using sheetbase::FillFields;

// The import's message texts with their numbers formatted in.
wxString FormatResString(unsigned id, const wxString& first, const wxString& second = wxString());

} // namespace portwiz
