/*
 * Lists the repeaters of a Wayfarer result database, turning each usable database row into a radio
 * memory record and twelve grid cells. The view's constructor looks for the database and prepares
 * the connect text. InitSpreadSheet then opens the connection, counts the records and lays out the
 * columns, and FillGrid reads through that same connection and closes it, so it has to run second.
 * A record count of -1 tells FillGrid that there is nothing to read. The query left by the count
 * serves as the list's query unless a query file beside the database replaces it.
 */
#include "Listmill/WayfarerView.h"

#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/log.h>

#include "Caretaker/Caretaker.h"
#include "Listmill/CheckComboBox.h"
#include "Listmill/DirectoryGrid.h"
#include "Listmill/ListRows.h"
#include "Listmill/WayfarerFrame.h"
#include "Platform/Ansi.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"

namespace {

// Column names in binding order, and whether each is a text.
struct Column {
    const char* name;
    bool text;
};
// The order is that of the field constants used with Text(), because a position here is also the
// index into m_columns, m_text and m_number.
constexpr Column kColumns[CDBReaderSet::kFieldCount] = {{"Sequence", false},
                                                        {"Band", true},
                                                        {"Country", true},
                                                        {"State", true},
                                                        {"Region", true},
                                                        {"Location", true},
                                                        {"Output_Frequency", true},
                                                        {"Input_Frequency", true},
                                                        {"Call_Sign", true},
                                                        {"Repeater_Notes", true},
                                                        {"CTCSS_Tones", true},
                                                        {"Sponsor", true},
                                                        {"Distance", false},
                                                        {"Bearing", false},
                                                        {"RouteBearing", false},
                                                        {"OpenRpt", true},
                                                        {"Closed", true},
                                                        {"Bilingual", true},
                                                        {"LiTZ", true},
                                                        {"Tone", true},
                                                        {"DCS", true},
                                                        {"DTMF", true},
                                                        {"Remote_Base", true},
                                                        {"Autopatch", true},
                                                        {"Closed_Patch", true},
                                                        {"Emergency_Power", true},
                                                        {"Emergency_Sun", true},
                                                        {"Emergency_Wind", true},
                                                        {"Linked", true},
                                                        {"Portable", true},
                                                        {"RACES", true},
                                                        {"ARES", true},
                                                        {"Wide_Area", true},
                                                        {"Law", true},
                                                        {"Weather", true},
                                                        {"CloseSeg", false},
                                                        {"R", false},
                                                        {"NOF", false},
                                                        {"NIF", false},
                                                        {"NPL", false},
                                                        {"Lat", false},
                                                        {"Lon", false},
                                                        {"Source", true},
                                                        {"Color", false}};

// Longest text kept of a field, in characters; OnRow cuts the rest.
constexpr int kMaxText = 255;
// Grid columns run from 1 to 12 while the cell arrays start at 0, so column n shows cells[n - 1].
// ConvertRecord's declaration spells the 12 out and has to change together with this.
constexpr int kColumnCount = 12;
constexpr const char* kNoInformation = "There is no frequency information available in the list";
// The two bands that are no channels are left out with two comparisons rather than "not in", which the MDB
// Tools driver's SQL does not know.
constexpr const char* kCountQuery = "SELECT count(*) from result where [band] <> 'Radio Points of Interest' "
                                    "and [band] <> 'Call Sign Information'";
// The column names of table Result as the query file writes them.
constexpr const char* kQueryColumns =
    "SEQUENCE,BAND,COUNTRY,STATE,REGION,LOCATION,OUTPUT_FREQUENCY,INPUT_FREQUENCY,CALL_SIGN,REPEATER_NOTES,"
    "CTCSS_TONES,SPONSOR,DISTANCE,BEARING,ROUTEBEARING,OPENRPT,CLOSED,BILINGUAL,LITZ,TONE,DCS,DTMF,"
    "REMOTE_BASE,AUTOPATCH,CLOSED_PATCH,EMERGENCY_POWER,EMERGENCY_SUN,EMERGENCY_WIND,LINKED,PORTABLE,RACES,"
    "ARES,WIDE_AREA,LAW,WEATHER,CLOSESEG, R ,NOF,NIF,NPL,LAT,LON,SOURCE,COLOR";

// Operating modes the list sets.
constexpr int kModeAm = 1;
constexpr int kModeDv = 13;

wxString TrimRight(wxString text) {
    return text.Trim(true);
}

// The underscore counts as part of a word, as the column names contain it.
bool IsWordChar(wxUniChar c) {
    return wxIsalnum(c) || c == '_';
}

// Puts brackets around every whole occurrence of the name outside quoted texts and outside brackets, so that
// a name inside a longer one (TONE in CTCSS_TONES) is left alone.
wxString BracketName(const wxString& query, const wxString& name) {
    wxString out;
    // Holds the character that ends the current quoted or bracketed stretch, 0 outside of one. A
    // doubled quote inside a text closes and reopens it at once, which leaves the state right.
    wxUniChar quote = 0;
    size_t i = 0;
    while (i < query.length()) {
        const wxUniChar c = query[i];
        if (quote != 0) {
            out += c;
            if (c == quote)
                quote = 0;
            ++i;
            continue;
        }
        if (c == '\'' || c == '[') {
            quote = c == '[' ? wxUniChar(']') : c;
            out += c;
            ++i;
            continue;
        }
        // The comparison is case-sensitive, so the query must be in capitals like the names. A
        // match needs a non-word character or the end of the text on both sides: LAT is found in
        // "LAT>40" but not in "LATITUDE".
        const bool starts = query.compare(i, name.length(), name) == 0 &&
                            (i == 0 || !IsWordChar(query[i - 1])) &&
                            (i + name.length() >= query.length() || !IsWordChar(query[i + name.length()]));
        if (starts) {
            // The added brackets also shield the name from later passes with other names, which
            // skip bracketed stretches.
            out += "[" + name + "]";
            i += name.length();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// True when a semicolon outside quotes would start a second statement.
bool HasSecondStatement(const wxString& query) {
    wxUniChar quote = 0;
    for (size_t i = 0; i < query.length(); ++i) {
        const wxUniChar c = query[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '[') {
            quote = c == '[' ? wxUniChar(']') : c;
        } else if (c == ';') {
            // A closing semicolon followed by blanks alone is accepted; "A; B" and "A;;" are both
            // refused.
            wxString rest = query.Mid(i + 1);
            if (!rest.Trim(true).Trim(false).empty())
                return true;
        }
    }
    return false;
}

// The connect template with its two "%s" filled in turn; other text is copied as it stands.
wxString FillConnect(const wxString& pattern, const wxString& driver, const wxString& path) {
    wxString out;
    int used = 0;
    for (size_t i = 0; i < pattern.length(); ++i) {
        // Working through the pattern once means that a "%s" inside the driver name or the path is
        // never filled itself. With "A=%s;B=%s", driver D and path P the result is "A=D;B=P"; a
        // third "%s" would stay as text.
        if (pattern[i] == '%' && i + 1 < pattern.length() && pattern[i + 1] == 's' && used < 2) {
            out += used++ == 0 ? driver : path;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

wxString CollapseSeparators(wxString path) {
    // One pass does not look again at what it has put in, so it is repeated until nothing is
    // replaced: "////" becomes "//", then "/".
    while (path.Replace("//", "/") > 0) {
    }
    return path;
}

// The constant exists so that its initializer runs when the library loads. The frame then finds
// this maker for the title "Wayfarer List". The frame's map is created on first use, so the order
// in which source files are initialized does not matter.
const bool kRegistered = [] {
    CWayfarerFrame::RegisterView(ListKind::Wayfarer, [] { return new CDBReaderView(); });
    return true;
}();

} // namespace

// Looks the column positions up by name once, so that OnRow can fetch by index and the query may
// return its columns in any order.
void CDBReaderSet::OnOpen() {
    for (int i = 0; i < kFieldCount; ++i)
        m_columns[i] = FindColumn(kColumns[i].name);
}

void CDBReaderSet::OnRow() {
    for (int i = 0; i < kFieldCount; ++i) {
        // Both values are reset first, so a missing column or a null field gives an empty text and
        // 0 instead of the previous row's value.
        m_text[i].clear();
        m_number[i] = 0;
        const int index = m_columns[i];
        if (index < 0)
            continue;
        const std::optional<wxString> value = GetFieldValue(index);
        if (!value)
            continue;
        if (kColumns[i].text) {
            m_text[i] = value->Left(kMaxText);
        } else {
            double number = 0;
            // Parsing expects a decimal point whatever the user's locale; a text that is not
            // wholly a number leaves the 0.
            if (value->ToCDouble(&number))
                m_number[i] = static_cast<float>(number);
        }
    }
}

CDBReaderView::CDBReaderView() {
    m_settingsSection = "Listmill";
    m_firstTitleId = 141;
    auto& registry = plat::Registry::User();
    // Has to be set before FindDatabase, which puts the driver name into the connect text.
    m_driverName =
        registry.ReadString(kWayfarerSettingsKey, kWayfarerDriverValue).value_or(kWayfarerDefaultDriver);
    FindDatabase();
}

CDBReaderView::~CDBReaderView() {
    // The record set works on m_database, so it goes before the connection is closed.
    m_set.reset();
    m_database.Close();
}

// Looks in the version folders first and falls back on the registry. When neither gives a result
// the path and the connect text stay empty, and OnInitialUpdate reports the missing file.
void CDBReaderView::FindDatabase() {
    m_databasePath.clear();
    m_found = false;
    CCaretaker caretaker;
    // Newest version first; the first folder that holds a result file wins.
    for (int version = 19; version >= 15; --version) {
        const wxString folder =
            caretaker.AppendPathToAllUserCaretakerPath(wxString::Format("Wayfarer Version %d", version));
        const wxString candidate = caretaker.AppendPath(folder, "~result.mdb");
        if (caretaker.FileExists(candidate)) {
            m_databasePath = candidate;
            m_found = true;
            break;
        }
    }
    auto& registry = plat::Registry::User();
    if (!m_found) {
        registry.CreateKey(kWayfarerInstallKey);
        // An installation path alone sets m_found, without a look at the disk; OnInitialUpdate
        // checks that the file exists.
        if (const auto appPath = registry.ReadString(kWayfarerInstallKey, "AppPath")) {
            m_found = true;
            registry.CreateKey(kWayfarerSettingsKey);
            if (const auto location = registry.ReadString(kWayfarerSettingsKey, kWayfarerLocationValue))
                m_databasePath = location->Left(260);
            // A stored location takes precedence over the installation folder. An AppPath of
            // "C:/Way/" gives "C:/Way//~result.mdb", which is collapsed to "C:/Way/~result.mdb".
            if (m_databasePath.empty())
                m_databasePath = CollapseSeparators(appPath->Left(260) + "/~result.mdb");
        }
    }
    if (m_found) {
        m_queryFilePath = m_databasePath;
        // The tilde is not part of the replaced text, so "~result.mdb" leads to "~select.txt" in
        // the same folder.
        m_queryFilePath.Replace("result.mdb", "select.txt");
        const wxString pattern = registry.ReadString(kWayfarerSettingsKey, kWayfarerConnectValue)
                                     .value_or(kWayfarerDefaultConnect);
        m_connect = FillConnect(pattern, m_driverName, m_databasePath);
    }
}

void CDBReaderView::OnInitialUpdate() {
    CCaretaker caretaker;
    // The base class step is reached only with an existing file; otherwise the view stays open
    // with an empty list.
    if (m_databasePath.empty() || !caretaker.FileExists(m_databasePath)) {
        MessageBox(GetSafeHwnd(), "File not found.\n" + m_databasePath, wxString(), MB_OK);
        m_found = false;
        wxLogDebug("Wayfarer not found");
        // An empty list rather than the grid's blank rows.
        m_grid->SetMaxRows(0);
        return;
    }
    CBaseView::OnInitialUpdate();
}

// Reports the error and returns, so the code after each catch block still runs and has to cope
// with a partial result.
void CDBReaderView::DatabaseError(const CDBException& e) {
    MessageBox(GetSafeHwnd(), "Database error: " + e.m_strError, wxString(), MB_OK);
}

void CDBReaderView::InitSpreadSheet() {
    // Stays -1 unless the count query delivers a number, and that is how a failure is recognized
    // below and in FillGrid.
    m_recordCount = -1;
    try {
        wxLogDebug("%s", m_connect);
        // The connection is left open on purpose: FillGrid's record set uses it.
        m_database.OpenEx(m_connect);
        CRecordset count(&m_database);
        m_query = kCountQuery;
        count.Open(m_query);
        if (!count.IsEOF()) {
            long value = 0;
            if (const auto text = count.GetFieldValue(0); text && text->ToLong(&value))
                m_recordCount = static_cast<int>(value);
        }
        count.Close();
        // Turns the count query into one for the records themselves under the same conditions.
        // FillGrid runs it when there is no query file.
        m_query.Replace("count(*)", "*");
    } catch (const CDBException& e) {
        DatabaseError(e);
    }
    // A count of 0 is no failure: the sheet is set up with its headers and no rows.
    if (m_recordCount == -1) {
        MessageBox(GetSafeHwnd(), kNoInformation, wxString(), MB_OK);
        m_grid->SetMaxRows(0);
        return;
    }

    SetUpSheet(m_recordCount, kColumnCount);

    // Column 1 is hidden but still filled with each record's band by FillGrid.
    m_grid->SetRow(0);
    m_grid->SetCol(1);
    m_grid->SetText("Band");
    m_grid->SetColItemData(1);
    m_grid->SetColHidden(true);
    // Indexed by column number, entry 0 being unused. The marked columns 5 and 8 to 12 are those
    // offered as sources for names and comments; BuildCommentFromColumn has a case for each and
    // must follow any change here.
    const bool marked[kColumnCount + 1] = {false, false, false, false, false, true, false,
                                           false, true,  true,  true,  true,  true};
    for (int col = 2; col <= kColumnCount; ++col) {
        // Column 2 has title string 141, the view's first title id, and column 12 has string 151.
        // The id is also stored with the column.
        const UINT id = 139 + col;
        const wxString caption = LoadColumnTitle(id);
        m_grid->SetRow(0);
        m_grid->SetCol(col);
        m_grid->SetText(marked[col] ? DecorateHeader(caption) : caption);
        m_grid->SetColItemData(static_cast<LONG>(id));
        if (marked[col]) {
            m_nameList->Append(caption);
            m_commentList->Append(caption);
        }
    }
    FormatRows(1, m_recordCount);

    // Selects the first entry that begins with the saved text. An empty saved text matches the
    // first entry, and without a match the selection is left alone.
    const auto choose = [](wxChoice* list, const wxString& saved) {
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->GetString(i).StartsWith(saved)) {
                list->SetSelection(static_cast<int>(i));
                return;
            }
    };
    choose(m_nameList, m_nameSource);
    choose(m_commentList, m_commentSource);
}

void CDBReaderView::FormatRows(int first, int last) {
    // An empty list asks for rows 1 to 0 and ends here.
    if (last < first)
        return;
    // In block mode the settings apply to the whole stretch from first to last in the column. A
    // negative number of decimals means that the cell type takes none.
    const auto block = [&](int col, short type, bool right, short decimals) {
        m_grid->SetCol(col);
        m_grid->SetRow(first);
        m_grid->SetCol2(col);
        m_grid->SetRow2(last);
        m_grid->SetBlockMode(true);
        m_grid->SetCellType(type);
        if (decimals >= 0)
            m_grid->SetTypeNumberDecPlaces(decimals);
        if (right)
            m_grid->SetTypeHAlign(1);
        m_grid->SetBlockMode(false);
    };
    // The output frequency is a number with five decimals; the input frequency, tone and DCS code
    // are texts aligned to the right.
    block(2, plat::SS_CELL_TYPE_NUMBER, false, 5);
    block(3, plat::SS_CELL_TYPE_STATIC_TEXT, true, -1);
    block(6, plat::SS_CELL_TYPE_STATIC_TEXT, true, -1);
    block(7, plat::SS_CELL_TYPE_STATIC_TEXT, true, -1);
}

// Makes the list's query from the first line of the query file. The file's own column list is
// dropped for "*", so that the fields the record set looks up are not limited by it. SELECT Band
// FROM Result WHERE Band="2 m" becomes SELECT * FROM RESULT WHERE [BAND]='2 M'; quoted texts are
// capitalized as well.
wxString CDBReaderView::BuildListQuery(const wxString& line) {
    const int from = line.Find("FROM");
    wxString query = wxString::Format("Select * %s", from == wxNOT_FOUND ? line : line.Mid(from));
    query.Replace("\"", "'");
    // Must precede the bracketing, which compares with names in capitals.
    query = query.Upper();
    const wxArrayString names = wxSplit(kQueryColumns, ',', 0);
    for (wxString name : names) {
        // The name R stands between blanks in the list and would not match untrimmed.
        name.Trim(true).Trim(false);
        if (!name.empty())
            query = BracketName(query, name);
    }
    // An empty result stands for a refused query; FillGrid turns it into an error message.
    if (HasSecondStatement(query))
        return wxString();
    return query;
}

void CDBReaderView::FillGrid() {
    if (m_recordCount == -1)
        return;
    m_records.clear();
    CCaretaker caretaker;
    // The file may have disappeared since the records were counted.
    if (!caretaker.FileExists(m_databasePath))
        return;
    m_found = true;

    // The records are gathered first and the grid filled after, so that a query that returns more or fewer
    // records than were counted still gives one row per record.
    std::vector<StdMemory> records;
    std::vector<std::array<wxString, kColumnCount>> rows;
    m_set = std::make_unique<CDBReaderSet>(&m_database);
    try {
        wxFFile file;
        {
            // The query file is optional, so the toolkit's message about a file it cannot open is
            // suppressed for this one call. Without the file m_query keeps the text
            // InitSpreadSheet left.
            wxLogNull quiet;
            file.Open(m_queryFilePath, "rb");
        }
        if (file.IsOpened()) {
            std::string bytes;
            char piece[1024];
            bool lineEnded = false;
            // Only the first line counts, ended by either line-end character. Reading also stops
            // at 64 KB, so a file without line ends is not read without limit.
            while (!lineEnded && bytes.size() < 64 * 1024) {
                const size_t n = file.Read(piece, sizeof piece);
                if (n == 0)
                    break;
                for (size_t i = 0; i < n; ++i) {
                    if (piece[i] == '\n' || piece[i] == '\r') {
                        lineEnded = true;
                        break;
                    }
                    bytes += piece[i];
                }
            }
            m_query = BuildListQuery(plat::AnsiToString(bytes));
            if (m_query.empty())
                throw CDBException("The query file holds more than one statement.");
        }
        m_set->Open(m_query);
        // Cancel lists the records read so far.
        int read = 0;
        // The end test comes first, so no progress step is made past the last record.
        while (!m_set->IsEOF() && FillProgress(read++, m_recordCount)) {
            StdMemory rec{};
            std::array<wxString, kColumnCount> cells;
            bool keep = false;
            // A record whose conversion throws is left out, and the loop still moves on to the
            // next one.
            try {
                keep = ConvertRecord(*m_set, rec, cells);
            } catch (const std::exception&) {
                keep = false;
            }
            if (keep) {
                // Both lists grow together, so the same index gives a record and its cells.
                records.push_back(rec);
                rows.push_back(std::move(cells));
            }
            m_set->MoveNext();
        }
    } catch (const CDBException& e) {
        // Records read before the error are still listed below.
        DatabaseError(e);
    }
    // The set is released before its connection closes; from here on the list lives in memory
    // alone.
    m_set.reset();
    m_database.Close();

    const int count = static_cast<int>(records.size());
    // InitSpreadSheet formatted only the counted rows. With 100 counted and 120 read, rows 101 to
    // 120 get their cell types here.
    if (count > m_recordCount)
        FormatRows(m_recordCount + 1, count);
    m_recordCount = count;
    m_grid->SetMaxRows(count);
    m_records = std::move(records);
    for (int row = 1; row <= count; ++row) {
        const auto& cells = rows[row - 1];
        m_grid->SetRow(row);
        for (int col = 1; col <= kColumnCount; ++col) {
            m_grid->SetCol(col);
            m_grid->SetText(cells[col - 1]);
        }
        // The row carries the address of its record, so m_records must not be resized or replaced
        // while rows refer to it.
        m_grid->SetRowItemData(reinterpret_cast<intptr_t>(&m_records[row - 1]));
    }
}

// Fills the record and the cells from the set's current row. The result is false for a row that is
// no channel, and the caller then drops both.
bool CDBReaderView::ConvertRecord(const CDBReaderSet& set, StdMemory& rec, std::array<wxString, 12>& cells) {
    using F = CDBReaderSet;
    const wxString band = TrimRight(set.GetFieldValue("Band").value_or(wxString()));
    const wxString notes = set.Text(F::Repeater_Notes);
    const wxString output = GetRowFrequencyText(band, TrimRight(set.Text(F::Output_Frequency)), notes);
    const LONG hz = m_bandPlan->ParseFrequency(output);
    // A frequency of 0 cannot be used as a channel. The band is tested again because a query file
    // replaces the count query's conditions and may bring the points of interest back.
    if (hz == 0 || band.Contains("Radio P"))
        return false;
    // Done after the test above, so a band found only in dropped rows does not reach the filter.
    m_bandFilter->AddItem(band);

    rec = StdMemory{};
    listmill::StartDirectoryRecord(rec);

    cells[0] = band;
    if (band.CmpNoCase("D-Star Digital") == 0)
        rec.operatingMode = kModeDv;
    cells[1] = output;
    rec.rxFrequency = static_cast<uint32_t>(hz);
    rec.offsetFrequency = static_cast<uint32_t>(m_bandPlan->GetStandardOffset(hz));
    // Below 10 MHz the mode is AM, even if the band has just set the digital mode.
    if (rec.rxFrequency < 10000000u)
        rec.operatingMode = kModeAm;

    // The field holds either a sign or a frequency. A sign applies the standard offset: with an
    // offset of 600000, output 146940000 and "-" give a transmit frequency of 146340000.
    const wxString input = TrimRight(set.Text(F::Input_Frequency));
    if (input == "-") {
        cells[3] = "Minus";
        rec.offsetDirection = 1;
        rec.txFrequency = rec.rxFrequency - rec.offsetFrequency;
    } else if (input == "+") {
        // No text, or one longer than 24 characters, counts as simplex and transmits on the
        // receive frequency.
        cells[3] = "Plus";
        rec.offsetDirection = 2;
        rec.txFrequency = rec.rxFrequency + rec.offsetFrequency;
    } else if (input.empty() || input.length() > 24) {
        cells[3] = "Simplex";
        rec.offsetDirection = 0;
        rec.txFrequency = rec.rxFrequency;
    } else {
        // Only a split channel shows its input frequency in the grid; the other cases leave the
        // cell empty.
        cells[2] = input;
        cells[3] = "Split";
        rec.offsetDirection = 5;
        rec.txFrequency = static_cast<uint32_t>(m_bandPlan->ParseFrequency(input));
    }

    const wxString call = TrimRight(set.Text(F::Call_Sign));
    cells[4] = call;
    // The trip through the ANSI code page comes before the cut, so the 14 characters are taken
    // from the text as that code page can represent it.
    rec.SetName(plat::AnsiToString(plat::StringToAnsi(call)).Left(14));

    wxString tone = TrimRight(set.Text(F::CTCSS_Tones));
    // An empty text or "0" means no tone. A whole number gets a decimal place before the table
    // lookup, "100" becoming "100.0", while "88.5" stays as it is.
    if (!tone.empty() && tone != "0") {
        if (!tone.Contains("."))
            tone += ".0";
        rec.toneMode = 1;
    }
    cells[5] = tone;
    rec.ctcssTone = rec.rxCtcssTone = static_cast<uint8_t>(listmill::GetCtcssToneIndex(tone));

    // Handled after the tone, so a row with both a tone and a DCS code ends with tone mode 3 while
    // its tone index is kept.
    const wxString dcs = listmill::FormatDcsText(set.Text(F::DCS), notes);
    cells[6] = dcs;
    if (!dcs.empty()) {
        const int index = listmill::GetDcsCodeIndex(dcs);
        rec.dcsCodeLow = rec.rxDcsCodeLow = static_cast<uint8_t>(index);
        rec.toneMode = 3;
    }

    cells[7] = TrimRight(set.Text(F::Location));
    cells[8] = TrimRight(set.Text(F::State));
    cells[9] = TrimRight(set.Text(F::Region));
    cells[10] = TrimRight(notes);
    cells[11] = TrimRight(set.Text(F::Sponsor));

    BuildCommentFromColumn(rec, m_commentSource, set);
    return true;
}

void CDBReaderView::BuildCommentFromColumn(StdMemory& rec, const wxString& commentCaption,
                                           const CDBReaderSet& set) {
    using F = CDBReaderSet;
    wxString text;
    // Captions are compared as loaded, the same strings InitSpreadSheet put into the comment list.
    // The first title that matches decides.
    for (UINT id = 141; id <= 151; ++id) {
        if (LoadColumnTitle(id) != commentCaption)
            continue;
        switch (id) {
        case 144:
            text = set.Text(F::Call_Sign);
            break;
        case 147:
            text = set.Text(F::Location);
            break;
        case 148:
            text = set.Text(F::State);
            break;
        case 149:
            text = set.Text(F::Region);
            break;
        case 150:
            text = set.Text(F::Repeater_Notes);
            break;
        case 151:
            text = set.Text(F::Sponsor);
            break;
        // The remaining titles, such as those of the frequency columns, are no comment sources and
        // give an empty comment.
        default:
            break;
        }
        break;
    }
    // Set even when the text is empty, so the record gets an empty comment if no title matched.
    // Blanks at the end are removed before the cut to 80 characters.
    rec.SetComment(TrimRight(text).Left(80));
}
