// Exporting the current sheet's channels to a tab- or comma-delimited text file.
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Respack/Respack.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/ImportTables.h"
#include "Sheetbase/SmallDialogs.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TextFile.h"

namespace {

constexpr UINT IDS_CHANNEL_NUMBER = 32835;
constexpr UINT IDS_EXPORT_OPEN_FAILED = 32836;
constexpr UINT IDS_EXPORT_TITLE = 32837;
constexpr UINT IDS_EXPORT_FILTER = 32838;
constexpr UINT IDS_EXPORT_ERROR = 4068;

// A comma-delimited value holding the delimiter, a quote or a line break is quoted, its quotes doubled, so
// that a reader takes it whole (RFC 4180); tab-delimited values are written as they are.
wxString ExportField(const wxString& value, const wxString& delimiter) {
    if (delimiter != "," || value.find_first_of(",\"\r\n") == wxString::npos)
        return value;
    wxString quoted = value;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

} // namespace

void CFormExEx::OnFileExport() {
    std::unique_ptr<CFileDialogEx> dialog = OnCreateFileDialog(
        false, "tab", OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, GetResString(IDS_EXPORT_FILTER));
    CFileDialogEx& dlg = *dialog;
    dlg.m_ofn.title = GetResString(IDS_EXPORT_TITLE);
    dlg.m_ofn.initialDir = ".";
    if (dlg.DoModal() != IDOK)
        return;

    // Tab and comma files are written in the ANSI code page; "All files" in UTF-8.
    const int encoding = dlg.m_ofn.filterIndex == 3 ? TEXT_ENCODING_UTF8 : TEXT_ENCODING_ANSI;
    const wxString delimiter = dlg.GetFileExt() == "tab" ? "\t" : ",";
    auto fail = [this] {
        const wchar_t* reason = GetTextFileErrorText();
        MessageBox(GetSafeHwnd(),
                   GetResString(IDS_EXPORT_OPEN_FAILED) + (reason ? wxString(reason) : wxString()),
                   GetResString(IDS_EXPORT_ERROR), MB_OK | MB_ICONERROR);
    };
    TextFile file;
    if (file.OpenTextFile(dlg.GetPathName(), TEXT_MODE_WRITE, static_cast<uint32_t>(encoding)) != 0) {
        fail();
        return;
    }

    CBaseDocument* doc = GetDocument();
    plat::CSpreadSheet* grid = m_Spread;
    const int sheet = GetCurrentSheet();
    ImportNumbersFromOne = NumbersFromOne(false);
    int channel = ImportNumbersFromOne;
    bool written = true;
    for (LONG row = 0; grid && doc && written && row <= doc->GetNumberOfMemoryChannels(sheet); ++row) {
        if (row >= 1 && GetLong(COL_RX_FREQUENCY, row) <= 0) {
            ++channel;
            continue;
        }
        grid->SetCol(FindColumn(COL_RX_FREQUENCY));
        grid->SetRow(row);
        if (grid->GetLock())
            continue;

        const int lastId = grid->GetMaxCols() - 1;
        wxString line = row == 0 ? ExportField(DocGetResString(IDS_CHANNEL_NUMBER), delimiter)
                                 : wxString::Format("%d", channel);
        if (lastId != 0)
            line << delimiter;
        for (int colId = 1; colId <= lastId; ++colId) {
            if (!IsColumnForRadio(colId))
                continue;
            const LONG col = FindColumn(colId);
            if (col == 0)
                continue;
            grid->SetCol(col);
            if (grid->GetColHidden())
                continue;
            grid->SetRow(row);
            wxString value = grid->GetText();
            if (row == 0) {
                // A two-line title is one line of the file.
                value.Replace("\n", " ");
            } else {
                switch (grid->GetCellType()) {
                case plat::SS_CELL_TYPE_BUTTON:
                    value = grid->GetTypeButtonText();
                    break;
                case plat::SS_CELL_TYPE_CHECKBOX:
                    value = value == "1" ? "On" : "Off";
                    break;
                case plat::SS_CELL_TYPE_NUMBER:
                    if (delimiter == ",")
                        value.Replace(",", ".");
                    break;
                default:
                    break;
                }
            }
            line << ExportField(value, delimiter);
            if (colId != lastId)
                line << delimiter;
        }
        line << '\n';
        written = file.WriteString(nullptr, line) == 0;
        if (row > 0)
            ++channel;
    }
    // A file that could not be written whole is not left in place of the old one, and the user is told.
    if (file.Close() != 0 || !written)
        fail();
}
