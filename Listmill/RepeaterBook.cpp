/*
 * Asks a repeater directory for the repeaters around a place and shows them as channel rows. The
 * dialog has the typed place geocoded, hands bands and radius to the view and saves the choices
 * once that worked. The view then sends one web query, sorts error texts from data, and splits the
 * data into m_table, from which the grid and the StdMemory entries in m_records are filled. These
 * steps have to run in that order. m_recordCount stays -1 until usable rows exist, and no grid is
 * built while it is; a cancelled query skips the base class's update as well.
 */
#include "Listmill/RepeaterBook.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Listmill/CheckComboBox.h"
#include "Listmill/DirectoryDialogs.h"
#include "Listmill/DirectoryGrid.h"
#include "Listmill/ListHelp.h"
#include "Listmill/ListRows.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WebDirectory.h"
#include "Platform/Ansi.h"
#include "Platform/Registry.h"
#include "Platform/ServiceFetch.h"
#include "Respack/Respack.h"

namespace {

constexpr int IDC_LOCATION_CAPTION = 1013;
constexpr int IDC_LOCATION = 1015;
constexpr int IDC_RADIUS = 1016;
constexpr int IDC_RADIUS_CAPTION = 1020;
constexpr int IDC_UNIT = 1068;
constexpr size_t kMaxLocation = 499;
constexpr size_t kMaxRadius = 9;
constexpr const char* kErrorCaption = "RepeaterBook Error";
constexpr const char* kServiceName = "RepeaterBook";

// The check boxes of selection bits 0 to 7.
constexpr int kBandControls[8] = {listmill::IDC_ALL_BANDS, 1035, 1045, 1046, 1047, 1048, 1049, 1050};

// Grid column n + 2 of title index n.
constexpr UINT kTitleIds[14] = {141, 142, 143, 144, 152, 145, 153, 146, 154, 147, 148, 150, 155, 156};

const bool kRegistered = [] {
    CWayfarerFrame::RegisterView(ListKind::RepeaterBook, [] { return new CRepeaterBookView(); });
    return true;
}();

// Compares exact text: 0.0, 0 and an empty cell mean no tone or code, while another spelling such
// as 00 would be looked up.
bool IsZeroOrEmpty(const wxString& text) {
    return text.empty() || text == "0.0" || text == "0";
}

} // namespace

namespace listmill {

std::string RepeaterBookQuery(const wxString& latitude, const wxString& longitude, BYTE bands,
                              int16_t radius) {
    // The path is kept in two pieces, as the export names it.
    std::string query = "/repeaters/downloads/Vnt/app_direct2.";
    query += "php?";
    query += "lat=" + EncodeQueryValue(latitude.utf8_string());
    query += "&long=" + EncodeQueryValue(longitude.utf8_string());
    // Bit 0 is the box for all bands, so the loop starts at 1 and bit n uses table entry n - 1. A
    // value of 6 has bits 1 and 2 set and asks for entries 0 and 1; a value of 0 asks for all
    // seven, so a search with no box ticked is still a full one.
    for (int bit = 1; bit <= 7; ++bit)
        if (bands == 0 || (bands & kAllBands) || (bands & (1 << bit)))
            query += "&band[]=" + std::to_string(kRepeaterBookBands[bit - 1].number);
    // A radius of 0 counts as not given and becomes 25; 40 is sent as 40.
    query += "&radius=" + std::to_string(radius == 0 ? 25 : radius) + "&Dunit=m";
    return query;
}

} // namespace listmill

// ---------------------------------------------------------------------------------------------------------
// The search dialog

CRepeaterBookLogin::CRepeaterBookLogin() {
    if (!listmill::DirectoryDialogs().LoadDialog(this, nullptr, listmill::IDD_REPEATERBOOK_LOGIN))
        return;
    m_locationEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, IDC_LOCATION));
    m_radiusEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, IDC_RADIUS));
    m_unitList = dynamic_cast<wxChoice*>(plat::GetDlgItem(this, IDC_UNIT));
    for (int i = 0; i < 8; ++i)
        m_bandBoxes[i] = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(this, kBandControls[i]));
    if (m_locationEdit)
        m_locationEdit->SetMaxLength(kMaxLocation);
    if (m_radiusEdit) {
        m_radiusEdit->SetMaxLength(kMaxRadius);
        m_radiusEdit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    }
    // The handler does not skip the event, so the toolkit's own OK handling does not close the
    // dialog; OnOK closes it once the place was found.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAllBands(); }, listmill::IDC_ALL_BANDS);
    listmill::BindListHelp(this, listmill::kRepeaterBookSearchHelpTopic);
}

int CRepeaterBookLogin::DoModal(CRepeaterBookView* view) {
    m_view = view;
    // A dialog that lacks one of these controls ends here as a cancel; OnInitDialog,
    // EnableBandBoxes and OnOK rely on this and use the pointers without a test.
    if (!m_view || !m_locationEdit || !m_radiusEdit || !m_unitList ||
        std::count(std::begin(m_bandBoxes), std::end(m_bandBoxes), nullptr) != 0)
        return IDCANCEL;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

bool CRepeaterBookLogin::OnInitDialog() {
    SetTitle(GetResString(32868));
    if (wxWindow* caption = plat::GetDlgItem(this, IDC_LOCATION_CAPTION))
        caption->SetLabel(GetResString(32858));
    if (wxWindow* caption = plat::GetDlgItem(this, IDC_RADIUS_CAPTION))
        caption->SetLabel("Radius");
    if (wxWindow* cancel = plat::GetDlgItem(this, IDCANCEL))
        cancel->SetLabel(GetResString(32859));

    plat::Registry& registry = plat::Registry::User();
    // A stored 0, or no value, starts with all bands; the cast keeps the low eight bits, one for
    // each box, so a stored 6 ticks boxes 1 and 2.
    m_bands = static_cast<BYTE>(registry.ReadDword(listmill::kRepeaterBookKey, "BandNdx").value_or(0));
    if (m_bands == 0)
        m_bands = listmill::kAllBands;
    m_radius =
        registry.ReadString(listmill::kRepeaterBookKey, "Radius").value_or(wxString()).Left(kMaxRadius);
    m_location =
        registry.ReadString(listmill::kRepeaterBookKey, "Location").value_or(wxString()).Left(kMaxLocation);

    for (int bit = 0; bit < 8; ++bit)
        m_bandBoxes[bit]->SetValue((m_bands >> bit) & 1);
    EnableBandBoxes(m_bands != listmill::kAllBands);
    m_locationEdit->ChangeValue(m_location);
    m_radiusEdit->ChangeValue(m_radius);
    m_unitList->SetSelection(0);
    return true;
}

void CRepeaterBookLogin::EnableBandBoxes(bool enable) {
    for (int bit = 1; bit < 8; ++bit)
        m_bandBoxes[bit]->Enable(enable);
}

// The single boxes are only greyed and keep their ticks, so they come back as they were when the
// box for all bands is unticked.
void CRepeaterBookLogin::OnAllBands() {
    EnableBandBoxes(!m_bandBoxes[0]->GetValue());
}

void CRepeaterBookLogin::OnOK() {
    m_bands = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (m_bandBoxes[bit]->GetValue())
            m_bands |= static_cast<BYTE>(1 << bit);
    m_location = m_locationEdit->GetValue().Left(kMaxLocation);
    m_radius = m_radiusEdit->GetValue().Left(kMaxRadius);
    m_unit = m_unitList->GetSelection();

    const wxString located = m_view->GeocodeLocation(plat::StringToAnsi(m_location), this);
    // Nothing has been handed over or saved yet, so a place that was not found leaves the dialog
    // open with the typed text for another try.
    if (located.empty())
        return;
    m_location = located;
    // The edit box admits nine digits, more than int16_t can hold, so a radius of 40000 is cut to
    // 32767 here and does not wrap. The registry keeps the text as typed.
    const long radius = std::clamp<long>(listmill::LeadingNumber(m_radius), 0, INT16_MAX);
    m_view->SetSearchParameters(m_location, m_bands, static_cast<int16_t>(radius));

    plat::Registry& registry = plat::Registry::User();
    registry.WriteDword(listmill::kRepeaterBookKey, "BandNdx", m_bands);
    registry.WriteString(listmill::kRepeaterBookKey, "Location", m_location);
    registry.WriteString(listmill::kRepeaterBookKey, "Radius", m_radius);
    dialogkit::EndDialog(this, wxID_OK);
}

// ---------------------------------------------------------------------------------------------------------
// The list view

CRepeaterBookView::CRepeaterBookView() {
    m_settingsSection = "RepeaterBook";
    m_firstTitleId = 141;
    m_recordCount = -1;
}

bool CRepeaterBookView::RunSearchDialog() {
    CRepeaterBookLogin dlg;
    return dlg.DoModal(this) == IDOK;
}

void CRepeaterBookView::SetSearchParameters(const wxString& location, BYTE bands, int16_t radius) {
    m_location = location;
    m_bands = bands;
    m_radius = radius;
}

void CRepeaterBookView::OnInitialUpdate() {
    QueryRepeaterBook();
    if (!m_searchCancelled)
        CBaseView::OnInitialUpdate();
}

UINT CRepeaterBookView::GetColumnTitleId(int index, UINT) const {
    return index >= 0 && index < static_cast<int>(std::size(kTitleIds)) ? kTitleIds[index] : 0;
}

void CRepeaterBookView::QueryRepeaterBook() {
    m_answer.clear();
    m_table.clear();
    // The early returns below leave this at -1, and the old answer and table are already gone, so
    // a failed query cannot show earlier rows.
    m_recordCount = -1;
    const std::string base =
        listmill::ServiceBase(listmill::ReadServiceSetting(listmill::kRepeaterBookServerValue), "https");
    if (base.empty()) {
        ::MessageBox(GetSafeHwnd(),
                     wxString::Format("No RepeaterBook address is set up.\n\nIt is the value \"%s\" of the "
                                      "settings key \"%s\".",
                                      listmill::kRepeaterBookServerValue, listmill::kServicesKey),
                     kErrorCaption, MB_OK);
        return;
    }
    plat::ServiceRequest request;
    request.service = kServiceName;
    request.url = base + listmill::RepeaterBookQuery(m_chosenLatitude, m_chosenLongitude, m_bands, m_radius);
    request.owner = this;
    std::string body;
    const plat::HttpResult result = plat::FetchAnswer(request, body);
    if (result.error == plat::HttpError::Cancelled) {
        m_searchCancelled = true;
        return;
    }
    m_answer = listmill::AnswerText(body);
    // The body is looked at before the status, so an error page with text still goes through the
    // tests below; the status only decides which message an empty answer gets.
    if (m_answer.empty()) {
        if (result.Ok() && result.status == 200)
            ::MessageBox(GetSafeHwnd(),
                         "RepeaterBook is at this time returning no data.\n\nA solution is being worked on.",
                         kErrorCaption, MB_OK);
        else
            ::MessageBox(GetSafeHwnd(),
                         result.message.empty() ? wxString("RepeaterBook did not answer.") : result.message,
                         kErrorCaption, MB_OK);
        return;
    }
    // Known error texts are looked for first, because what is left over is parsed as a table.
    if (m_answer.Contains("Fatal error")) {
        ::MessageBox(GetSafeHwnd(), "A fatal error has occurred at the RepeaterBook site.", kErrorCaption,
                     MB_OK);
    } else if (m_answer.Contains("Query terminated")) {
        ::MessageBox(GetSafeHwnd(), "Query terminated", kErrorCaption, MB_OK);
    } else if (m_answer.Contains("There were no repeaters found.")) {
        // Only the empty list is reported.
    } else if (const size_t marker = m_answer.find("Repeaterbook 404"); marker != wxString::npos) {
        // Skips the 13 characters before 404, so the message starts at that number and runs to the
        // end of QRT. With the marker at 100 and QRT at 150, from is 113 and 40 characters are
        // shown. A QRT that lies before from, or none, gives the rest of the answer; without that
        // test the length would wrap.
        const size_t from = marker + 13;
        const size_t qrt = m_answer.find("QRT");
        const wxString text =
            qrt != wxString::npos && qrt + 3 > from ? m_answer.Mid(from, qrt + 3 - from) : m_answer.Mid(from);
        ::MessageBox(GetSafeHwnd(), text, kErrorCaption, MB_OK);
    } else {
        ReadRepeaters();
    }
}

void CRepeaterBookView::ReadRepeaters() {
    m_table = listmill::ReadDelimitedTable(m_answer, '|');
    // The repeaters follow the header row; rows before it, and rows without a receive frequency, are none.
    const auto header = std::find_if(m_table.begin(), m_table.end(), [](const std::vector<wxString>& row) {
        return listmill::FieldOf(row, 1) == "Receive Frequency";
    });
    const bool found = header != m_table.end();
    // Drops the header with everything above it, or the whole table when there is no header. The
    // row count is taken after this and before the filter, so that it counts the candidate
    // repeaters.
    m_table.erase(m_table.begin(), found ? header + 1 : m_table.end());
    const size_t rows = m_table.size();
    std::erase_if(m_table, [this](const std::vector<wxString>& row) {
        return m_bandPlan->ParseFrequency(listmill::FieldOf(row, 1)) <= 0;
    });
    // Three rows of which none has a frequency are reported as unreadable; a header with no rows
    // under it is an empty list and passes without this message, the count staying at -1.
    if (!found || (rows > 0 && m_table.empty())) {
        ::MessageBox(GetSafeHwnd(), plat::UnreadableAnswerMessage(kServiceName, "repeaters"), kErrorCaption,
                     MB_OK);
        return;
    }
    if (!m_table.empty())
        m_recordCount = static_cast<int>(m_table.size());
}

void CRepeaterBookView::InitSpreadSheet() {
    if (m_recordCount == -1) {
        listmill::ShowNoFrequencyInformation(GetSafeHwnd());
        return;
    }
    plat::CSpreadSheet& grid = *m_grid;
    grid.SetMaxRows(m_recordCount);
    // The header is doubled only while it is as high as a data row, so a second call does not make
    // it grow again.
    if (grid.GetRowHeight(0) == grid.GetRowHeight(1))
        grid.SetRowHeight(0, 2 * grid.GetRowHeight(1));
    grid.SetUserColAction(1);
    grid.SetOperationMode(5);
    grid.SetMaxCols(16);
    ScaleSheetFont();

    listmill::SetCellText(grid, 1, 0, "Band");
    grid.SetColItemData(1);
    grid.SetColHidden(true);
    for (int index = 0; index < static_cast<int>(std::size(kTitleIds)); ++index) {
        const int col = index + 2;
        const UINT id = kTitleIds[index];
        const wxString title = LoadColumnTitle(id);
        const bool source = col == 5 || col == 11 || col == 12 || col == 13;
        listmill::SetCellText(grid, col, 0, source ? DecorateHeader(title) : title);
        grid.SetColItemData(static_cast<LONG>(id));
        if (source) {
            m_nameList->Append(title);
            m_commentList->Append(title);
        }
        if (col == 2 || col == 14 || col == 15)
            listmill::FormatDataCells(grid, col, m_recordCount, listmill::CellKind::Number5);
        else if (col == 3 || (col >= 7 && col <= 10))
            listmill::FormatDataCells(grid, col, m_recordCount, listmill::CellKind::StaticRight);
    }
    listmill::SelectEntryStartingWith(m_nameList, m_nameSource);
    listmill::SelectEntryStartingWith(m_commentList, m_commentSource);
}

void CRepeaterBookView::FillGrid() {
    if (m_recordCount == -1)
        return;
    // The records never move once the rows point at them.
    m_records.assign(m_table.size(), StdMemory{});
    const int dataRows = static_cast<int>(m_table.size());
    plat::CSpreadSheet& grid = *m_grid;

    const auto setText = [&grid](int col, int row, const wxString& text) {
        listmill::SetCellText(grid, col, row, text);
    };
    for (int i = 0; i < dataRows; ++i) {
        const std::vector<wxString>& cells = m_table[i];
        const auto cell = [&cells](size_t n) { return listmill::FieldOf(cells, n); };
        const int row = i + 1;
        StdMemory& rec = m_records[i];

        // A negative result would wrap to a huge value in the unsigned field, hence the floor of
        // 0.
        rec.rxFrequency = static_cast<uint32_t>(std::max<LONG>(0, m_bandPlan->ParseFrequency(cell(1))));
        const wxString band = listmill::GetBandName(listmill::ClassifyBand(rec.rxFrequency));
        m_bandFilter->AddItem(band);
        setText(1, row, band);

        listmill::StartDirectoryRecord(rec);
        setText(2, row, m_bandPlan->FormatFrequency(rec.rxFrequency, 5, m_decimalSeparator));

        // Offsets are kept as distances: a sign that disagrees with the two frequencies must not wrap.
        rec.txFrequency = static_cast<uint32_t>(std::max<LONG>(0, m_bandPlan->ParseFrequency(cell(2))));
        const uint32_t distance = rec.rxFrequency > rec.txFrequency ? rec.rxFrequency - rec.txFrequency
                                                                    : rec.txFrequency - rec.rxFrequency;
        const wxString sign = cell(3);
        // A sign from the directory wins; without one the direction follows from the frequencies.
        // Receiving on 146940000 and sending on 146340000 with a blank sign gives direction 1 and
        // an offset of 600000; a plus sign there gives 2 with the same offset.
        if (sign == "s")
            rec.offsetDirection = 5;
        else if (sign == "-")
            rec.offsetDirection = 1;
        else if (sign == "+")
            rec.offsetDirection = 2;
        else if (rec.txFrequency == rec.rxFrequency)
            rec.offsetDirection = 0;
        else
            rec.offsetDirection = rec.txFrequency < rec.rxFrequency ? 1 : 2;
        rec.offsetFrequency = rec.offsetDirection == 0 ? 0 : distance;
        setText(3, row, m_bandPlan->FormatFrequency(rec.txFrequency, 5, m_decimalSeparator));
        setText(4, row, listmill::OffsetDirectionName(rec.offsetDirection));

        // Cut before both uses, so the cell shows the same 14 characters the record is given.
        const wxString name = cell(4).Left(14);
        listmill::SetRecordName(rec, name);
        setText(5, row, name);

        wxString toneMode = cell(5);
        // The position found in the lower-case copy is used on the original, which works as long
        // as both have the same length. T SQL becomes Tone, in the cell as well, and so gives tone
        // mode 1 below.
        if (const size_t at = toneMode.Lower().find("t sql"); at != wxString::npos)
            toneMode.replace(at, 5, "Tone");
        setText(6, row, toneMode);
        const wxString mode = toneMode.Lower();
        rec.toneMode = mode == "tone"     ? 1
                       : mode == "dcs"    ? 3
                       : mode == "d code" ? 9
                       : mode == "t dcs"  ? 10
                       : mode == "d tone" ? 11
                                          : 0;

        for (int c = 6; c <= 9; ++c)
            setText(c + 1, row, cell(c));
        // Cell 6 sets both directions and cell 7 then replaces the receiving one, so the order
        // counts: 100.0 with 0.0 uses 100.0 for both, 100.0 with 123.0 receives with 123.0. The
        // two DCS codes are set separately, with no such fallback.
        if (!IsZeroOrEmpty(cell(6)))
            rec.ctcssTone = rec.rxCtcssTone = static_cast<uint8_t>(listmill::GetCtcssToneIndex(cell(6)));
        if (!IsZeroOrEmpty(cell(7)))
            rec.rxCtcssTone = static_cast<uint8_t>(listmill::GetCtcssToneIndex(cell(7)));
        if (!IsZeroOrEmpty(cell(8)))
            rec.dcsCodeLow = static_cast<uint8_t>(listmill::GetDcsCodeIndex(cell(8)));
        if (!IsZeroOrEmpty(cell(9)))
            rec.rxDcsCodeLow = static_cast<uint8_t>(listmill::GetDcsCodeIndex(cell(9)));
        setText(11, row, cell(10));
        setText(12, row, cell(11));

        wxString note;
        const auto addPiece = [&note](const wxString& piece) {
            if (!note.empty())
                note += ' ';
            note += piece;
        };
        const wxString echoLink = wxString(cell(12)).Trim(true).Trim(false);
        if (!echoLink.empty() && echoLink != "0")
            addPiece("EchoLink=" + echoLink);
        const wxString irlp = wxString(cell(13)).Trim(true).Trim(false);
        if (!irlp.empty() && irlp != "0")
            addPiece("IRLP=" + irlp);
        const char* const words[] = {"DStar", "AllStar", "P25", "DMR", "Yaesu Fusion System", "Mixed Mode"};
        // Cells 14 to 19 are flags in the order of words. The first five also serve as band filter
        // entries and overwrite the band in column 1, so the last one set stays: DStar and DMR
        // both at 1 leave DMR in column 1, both in the filter, and DStar DMR in the note. Mixed
        // Mode goes to the note alone.
        for (size_t w = 0; w < std::size(words); ++w) {
            if (wxString(cell(14 + w)).Trim(true).Trim(false) != "1")
                continue;
            addPiece(words[w]);
            if (w < 5) {
                m_bandFilter->AddItem(words[w]);
                setText(1, row, words[w]);
            }
        }
        setText(13, row, note);
        rec.SetComment(note);
        if (note.Contains("D-Star") || note.Contains("DStar"))
            rec.operatingMode = kOperatingModeDV;

        const wxString latitude = cell(20);
        const wxString longitude = cell(21);
        if (!latitude.empty())
            rec.column86Value = 2;
        rec.latitudeFlag = 0;
        rec.longitudeFlag = 0;
        double value = 0;
        // ToCDouble expects a decimal point whatever the user's locale. Text it refuses gives 0.0
        // in the record while the cell still shows the text.
        rec.latitude = latitude.ToCDouble(&value) ? static_cast<float>(value) : 0.0f;
        value = 0;
        rec.longitude = longitude.ToCDouble(&value) ? static_cast<float>(value) : 0.0f;
        setText(14, row, latitude);
        setText(15, row, longitude);

        grid.SetRow(row);
        grid.SetRowItemData(reinterpret_cast<intptr_t>(&rec));
        // Asked after the row is complete, so a stop keeps it: stopped at row 57 of 200, the grid
        // keeps 57 rows.
        if (!FillProgress(row, dataRows)) {
            grid.SetMaxRows(row);
            break;
        }
    }
}
