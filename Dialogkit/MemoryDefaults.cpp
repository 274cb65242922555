/*
 * Edits a list of offset frequencies, the default offset of each band and four options of the
 * owner view. Column 1 of the grid holds the shown text, hidden column 2 the same offset in Hz,
 * and m_nEndRow is the row just behind the last entry. A typed offset passes through OnBeforeEdit,
 * OnKeyPress, OnChange and EnterOffset; OnLeaveCell then sorts the list and refills the band
 * boxes. The values are stored or sent to the owner only in Apply.
 */
#include <cmath>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/xrc/xmlres.h>

#include "Dialogkit/Preferences.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"

namespace {

const wxString kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
const wxString kEndOfList = "END OF LIST";

constexpr int kOffsetGrid = 1001;
constexpr int kRemoveButton = 1054;
// Position i here goes with position i of kGetOption and kSetOption, so the three arrays must keep
// one order and length.
constexpr int kCheckIds[] = {1024, 1025, 1029, 1032};
// The messages that read and set the four options, in the order of the check boxes.
constexpr UINT kGetOption[] = {UM_GET_SHOW_NAME_AUTO, UM_GET_TONE_COLUMNS, UM_GET_CONVERT_SPLITS,
                               UM_GET_OPEN_LAST_FILE};
constexpr UINT kSetOption[] = {UM_SET_SHOW_NAME_AUTO, UM_SET_TONE_COLUMNS, UM_SET_CONVERT_SPLITS,
                               UM_SET_OPEN_LAST_FILE};

constexpr UINT IDS_INVALID_ACTION = 4023;
constexpr UINT IDS_REMOVE_MISSING = 4024;
constexpr UINT IDS_ADD_PAST_END = 4025;
constexpr UINT IDS_OFFSET_RANGE = 4026;
constexpr UINT IDS_OFFSET_EXISTS = 4027;

// The offset list is read up to this many characters; the band answers fit 24.
constexpr size_t kListBuffer = 1024;
constexpr size_t kBandBuffer = 25;

// Both bounds are in Hz: 100 kHz (100000) passes, 99 kHz (99000) does not.
constexpr double kLowestOffset = 99999;     // must be above
constexpr double kHighestOffset = 99991000; // must be below

} // namespace

// Each band has its combo box id, its key in messages to the owner and a fallback text. The box
// pointer stays null until InitPage finds the control.
CMemoryDefaults::CMemoryDefaults(HWND owner, wxWindow* parent)
    : CBaseDialog(kMemoryDefaultsPageId, parent),
      m_hOwner(owner), m_bands{{{1030, "HFOffset", "100 kHz", nullptr},
                                {1023, "6mOffset", "500 kHz", nullptr},
                                {1026, "2mOffset", "600 kHz", nullptr},
                                {1027, "1.2cmOffset", "1.60 MHz", nullptr},
                                {1028, "70cmOffset", "5.00 MHz", nullptr},
                                {1031, "23cmOffset", "25.00 MHz", nullptr}}} {}

CMemoryDefaults::~CMemoryDefaults() = default;

bool CMemoryDefaults::Create(UINT templateId, wxWindow* parent) {
    if (!CreatePage(templateId, parent, "Could not create MemoryDefaults dialog."))
        return false;
    InitPage();
    return true;
}

// Moves the grid's current cell as a side effect, so a caller that relied on an earlier SetCol or
// SetRow must set them again.
wxString CMemoryDefaults::ReadCell(int col, int row) const {
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    return m_grid->GetText();
}

void CMemoryDefaults::WriteCell(int col, int row, const wxString& text) {
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetText(text);
}

void CMemoryDefaults::InitPage() {
    m_grid = new plat::CSpreadSheet(this, kOffsetGrid);
    wxXmlResource::Get()->AttachUnknownControl(wxString::Format("%d", kOffsetGrid), m_grid, this);
    m_grid->SetMaxCols(2);
    // One row more than the entries allowed, so that the end marker still has a row when the list
    // is full.
    m_grid->SetMaxRows(kMaxEntries + 1);
    m_grid->SetColWidth(1, 14);
    m_grid->SetRow(0);
    m_grid->SetCol(1);
    m_grid->SetText("Offset");
    m_grid->SetCol(2);
    m_grid->SetColHidden(true);
    for (Band& band : m_bands)
        band.box = dynamic_cast<wxComboBox*>(plat::GetDlgItem(this, band.control));
    for (size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i] = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(this, kCheckIds[i]));

    m_bChanged = m_bListChanged = m_bAdded = false;
    // The lists are loaded with this separator, so it must be known before them. Without an answer
    // above 0 a point is used.
    const LRESULT separator = ::SendMessage(m_hOwner, UM_GET_DECIMAL_SEPARATOR, 0, 0);
    m_decimal = separator > 0 ? static_cast<wxChar>(separator) : wxChar('.');
    m_filling = true;
    LoadOffsetList();
    LoadBands();
    m_filling = false;
    for (size_t i = 0; i < m_checks.size(); ++i) {
        if (!m_checks[i])
            continue;
        m_checks[i]->SetValue(::SendMessage(m_hOwner, kGetOption[i], 0, 0) != 0);
        m_checks[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // The next Apply stores the list again too.
            m_bListChanged = true;
            MarkChanged();
        });
    }
    for (Band& band : m_bands) {
        if (!band.box)
            continue;
        band.box->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { MarkChanged(); });
        band.box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // FillBoxes rebuilds the boxes with m_filling set, so text events from that do not
            // count as the user's change.
            if (!m_filling)
                MarkChanged();
        });
    }
    m_grid->Bind(plat::EVT_SPREAD_KEY_PRESS, &CMemoryDefaults::OnKeyPress, this);
    m_grid->Bind(plat::EVT_SPREAD_BEFORE_EDIT_MODE, &CMemoryDefaults::OnBeforeEdit, this);
    m_grid->Bind(plat::EVT_SPREAD_EDIT_MODE, &CMemoryDefaults::OnEditMode, this);
    m_grid->Bind(plat::EVT_SPREAD_CHANGE, &CMemoryDefaults::OnChange, this);
    m_grid->Bind(plat::EVT_SPREAD_LEAVE_CELL, &CMemoryDefaults::OnLeaveCell, this);
    if (wxWindow* remove = plat::GetDlgItem(this, kRemoveButton))
        remove->Bind(wxEVT_BUTTON, &CMemoryDefaults::OnRemove, this);
}

// The stored list comes first; the owner's is asked for only when that one is missing or empty.
// Entries are parted by tabs: a blank piece, 100 kHz and 1.60 MHz fill rows 1 and 2 and leave
// m_nEndRow at 3.
void CMemoryDefaults::LoadOffsetList() {
    wxString text = plat::Registry::User().ReadString(kSettingsKey, "OffsetFrequency").value_or(wxString());
    text.Truncate(kListBuffer - 1);
    if (!text.empty()) {
        text.Replace(".", wxString(m_decimal));
    } else {
        char16_t buffer[kListBuffer] = {};
        ::SendMessage(m_hOwner, UM_GET_OFFSET_LIST, kListBuffer - 1, reinterpret_cast<LPARAM>(buffer));
        text = plat::ReadUtf16(buffer, kListBuffer);
    }
    const wxArrayString pieces = wxSplit(text, '\t', '\0');
    std::vector<wxString> entries;
    bool first = true;
    for (const wxString& piece : pieces) {
        if (piece.empty())
            continue;
        // The first piece is the list's blank entry.
        if (first) {
            first = false;
            continue;
        }
        wxString entry = piece;
        entry.Trim(true).Trim(false);
        if (entry.empty() || static_cast<int>(entries.size()) >= kMaxEntries)
            break;
        entries.push_back(entry);
    }
    int row = 1;
    for (const wxString& entry : entries) {
        WriteCell(1, row, entry);
        // "<number> kHz" or "<number> MHz"; anything else gets no Hz.
        const wxString number = entry.BeforeFirst(' ');
        const wxString unit = entry.Mid(number.length());
        double v = 0;
        wxString plain = number;
        plain.Replace(wxString(m_decimal), ".");
        // 1.60 MHz gives 1600000 in column 2. An entry that does not parse stays in the list with
        // an empty Hz cell, and EnterOffset passes over it when looking for duplicates.
        if (plain.ToCDouble(&v) && (unit == " kHz" || unit == " MHz"))
            WriteCell(2, row, wxString::Format("%09.9f", v * (unit == " kHz" ? 1e3 : 1e6)));
        for (Band& band : m_bands) {
            if (band.box)
                band.box->Append(entry);
        }
        ++row;
    }
    m_nEndRow = row;
    WriteCell(1, m_nEndRow, kEndOfList);
    m_grid->SetFontSize(10);
}

void CMemoryDefaults::LoadBands() {
    for (Band& band : m_bands) {
        if (!band.box)
            continue;
        // The buffer carries the band's key to the owner and the answer back.
        char16_t buffer[kBandBuffer] = {};
        plat::WriteUtf16(buffer, kBandBuffer - 1, band.key);
        ::SendMessage(m_hOwner, UM_GET_DEFAULT_OFFSET, kBandBuffer, reinterpret_cast<LPARAM>(buffer));
        wxString value = plat::ReadUtf16(buffer, kBandBuffer);
        value.Trim(true).Trim(false);
        if (!value.empty())
            value.Replace(".", wxString(m_decimal));
        else
            value = band.defaultText;
        const int listed = band.box->FindString(value, true);
        if (listed != wxNOT_FOUND)
            band.box->SetSelection(listed);
        else
            band.box->ChangeValue(value);
    }
}

// Rebuilds the boxes from the grid after the list changed. A box keeps its value if that is still
// listed, else it falls back to the band's default text, unlike LoadBands, which keeps an unlisted
// value.
void CMemoryDefaults::FillBoxes() {
    m_filling = true;
    for (Band& band : m_bands) {
        if (!band.box)
            continue;
        const wxString current = band.box->GetValue();
        band.box->Clear();
        for (int row = 1; row < m_nEndRow; ++row)
            band.box->Append(ReadCell(1, row));
        const int listed = band.box->FindString(current, true);
        if (listed != wxNOT_FOUND)
            band.box->SetSelection(listed);
        else
            band.box->ChangeValue(band.defaultText);
    }
    m_filling = false;
}

void CMemoryDefaults::SortList() {
    // With m_nEndRow at 2 or less there is at most one entry. The sort covers rows 1 to m_nEndRow
    // - 1, which keeps the end marker last, and takes the Hz column as its key because the shown
    // texts mix kHz and MHz.
    if (m_nEndRow <= 2)
        return;
    m_grid->SetSortKey(1, 2);
    m_grid->SetSortKeyOrder(1, 1);
    m_grid->Sort(1, 1, 2, m_nEndRow - 1, 0);
}

void CMemoryDefaults::MarkChanged() {
    m_bChanged = true;
    NotifyModified();
}

void CMemoryDefaults::ShowInvalid(UINT textId) {
    ::MessageBox(GetResString(textId), GetResString(IDS_INVALID_ACTION), MB_OK);
}

// Setting the key to 0 drops it. Letters are not needed, since EnterOffset adds the unit itself. A
// dropped key still marks the page as changed.
void CMemoryDefaults::OnKeyPress(plat::SpreadEvent& event) {
    MarkChanged();
    const int key = event.key;
    if (!((key >= '0' && key <= '9') || key == static_cast<int>(m_decimal) || key == WXK_BACK))
        event.key = 0;
}

// The end row may be edited, which is how an entry is added; rows below it may not.
void CMemoryDefaults::OnBeforeEdit(plat::SpreadEvent& event) {
    if (event.row > m_nEndRow) {
        ShowInvalid(IDS_ADD_PAST_END);
        event.cancel = true;
        return;
    }
    // Kept for OnEditMode and for a refusal in EnterOffset, which both put the old text back.
    m_nEditRow = event.row;
    m_strEditText = ReadCell(event.col, event.row);
    // The cell is typed into afresh.
    WriteCell(event.col, event.row, wxString());
}

// Mode 0 is the end of an edit. If nothing was typed, the text cleared by OnBeforeEdit returns. An
// accepted entry has set m_nEditRow to 0, so it is left alone.
void CMemoryDefaults::OnEditMode(plat::SpreadEvent& event) {
    if (event.mode != 0 || event.row > m_nEndRow || event.row != m_nEditRow)
        return;
    if (ReadCell(event.col, event.row).empty())
        WriteCell(event.col, event.row, m_strEditText);
}

void CMemoryDefaults::OnChange(plat::SpreadEvent& event) {
    if (event.col != 1 || event.row > m_nEndRow)
        return;
    const wxString text = ReadCell(1, event.row);
    if (!text.empty())
        EnterOffset(event.row, text);
}

// Turns the typed number into an offset, checks it and writes both columns. The checks come before
// the first write, so column 2 keeps its old value when the entry is refused.
void CMemoryDefaults::EnterOffset(int row, const wxString& text) {
    // A refused entry leaves the list as it was.
    auto refuse = [&](UINT message) {
        if (message)
            ShowInvalid(message);
        WriteCell(1, row, row == m_nEditRow ? m_strEditText : wxString());
    };
    // This row is only for the end marker: typing there in a full list brings the marker back
    // without a message.
    if (row > kMaxEntries) {
        refuse(0);
        return;
    }
    const bool hasSeparator = text.Find(m_decimal) != wxNOT_FOUND;
    wxString plain = text;
    plain.Replace(wxString(m_decimal), ".");
    double v = 0;
    if (!plain.ToCDouble(&v))
        v = 0;
    auto withSeparator = [this](wxString t) {
        t.Replace(".", wxString(m_decimal));
        return t;
    };
    wxString display;
    double hz = 0;
    // Without a separator the number is in kHz: 600 becomes 600 kHz, and 1600 becomes 1.60 MHz, or
    // 1600000 Hz. With a separator, 1.6 is read as MHz and gives the same.
    if (!hasSeparator) {
        if (v < 1000) {
            display = text + " kHz";
        } else {
            display = withSeparator(wxString::Format("%.2f", v / 1000)) + " MHz";
        }
        hz = v * 1000;
    } else if (v >= 1 && v < 1000) {
        display = withSeparator(wxString::Format("%.2f", v)) + " MHz";
        hz = v * 1e6;
    } else if (v >= 1000) {
        display = text + " MHz";
        hz = v * 1e6;
    } else if (v >= 0.1) {
        const double mhz = v / 0.1;
        display = withSeparator(wxString::Format("%.2f", mhz)) + " MHz";
        hz = mhz * 1e6;
    } else {
        const double khz = v / 0.0001;
        display = withSeparator(wxString::Format("%.0f", khz)) + " kHz";
        hz = khz * 1000;
    }
    // Compared in whole Hz, so 1600 and 1.6 count as the same offset. The row's own old value is
    // compared too, so retyping it is refused.
    const long long whole = static_cast<long long>(hz);
    const int lastEntry = std::max(m_nEndRow - 1, row);
    for (int r = 1; r <= lastEntry; ++r) {
        double existing = 0;
        if (ReadCell(2, r).ToCDouble(&existing) && static_cast<long long>(existing) == whole) {
            refuse(IDS_OFFSET_EXISTS);
            return;
        }
    }
    if (hz <= kLowestOffset || hz >= kHighestOffset) {
        refuse(IDS_OFFSET_RANGE);
        return;
    }
    WriteCell(1, row, display);
    WriteCell(2, row, wxString::Format("%09.9f", hz));
    if (row == m_nEndRow) {
        ++m_nEndRow;
        WriteCell(1, m_nEndRow, kEndOfList);
    }
    m_nEditRow = 0;
    m_bListChanged = m_bAdded = true;
    MarkChanged();
}

void CMemoryDefaults::OnLeaveCell(plat::SpreadEvent& event) {
    event.Skip();
    if (!m_bAdded)
        return;
    // The sort waits until the cell is left, since it may move the row just typed into.
    SortList();
    FillBoxes();
    m_bAdded = false;
}

void CMemoryDefaults::OnRemove(wxCommandEvent&) {
    MarkChanged();
    const int row = m_grid->GetActiveRow();
    if (row < 1 || row >= m_nEndRow) {
        ShowInvalid(IDS_REMOVE_MISSING);
        return;
    }
    // The rows below move up by one, marker included, and the old marker row is cleared. With
    // three entries and the marker in row 4, removing row 2 moves rows 3 and 4 to 2 and 3, and
    // m_nEndRow becomes 3.
    m_grid->CopyRange(1, row + 1, 2, m_nEndRow, 1, row);
    m_grid->ClearRange(1, m_nEndRow, 2, m_nEndRow, true);
    --m_nEndRow;
    SortList();
    FillBoxes();
    m_bListChanged = true;
}

void CMemoryDefaults::Apply() {
    if (!m_bChanged)
        return;
    for (const Band& band : m_bands) {
        if (!band.box)
            continue;
        // Key and value are joined by a bar, for example 2mOffset|600 kHz, and the length counts
        // the closing null. The string must live until the synchronous call returns.
        const std::u16string text = plat::ToUtf16(wxString::Format("%s|%s", band.key, band.box->GetValue()));
        ::SendMessage(m_hOwner, UM_SET_DEFAULT_OFFSET, text.size() + 1,
                      reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (m_bListChanged) {
        wxString list;
        // The leading blank piece is the one LoadOffsetList skips; without it the first entry
        // would be lost on the next load.
        for (int row = 1; row < m_nEndRow; ++row)
            list << (row == 1 ? " \t" : "\t") << ReadCell(1, row);
        plat::Registry& registry = plat::Registry::User();
        if (registry.KeyExists(kSettingsKey))
            registry.WriteString(kSettingsKey, "OffsetFrequency", list);
        ::SendMessage(m_hOwner, UM_RELOAD_OFFSET_LISTS, 0, 0);
    }
    for (size_t i = 0; i < m_checks.size(); ++i) {
        if (m_checks[i])
            ::SendMessage(m_hOwner, kSetOption[i], m_checks[i]->GetValue() ? 1 : 0, 0);
    }
}
