// What the three D-STAR dialogs share: the databases, the remembered values, the route-field padding, the
// module frequency texts, the digital-voice channel record and the writing of one channel.
#include <algorithm>

#include <sqlite3.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "Dialogkit/DStarCalc.h"
#include "Dialogkit/ResourceSwitch.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Services/IBandPlan.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr int kChannelList = 2021;
constexpr int kAutoIncrementCheck = 2022;
// A text is read into 80 units: 79 characters and the terminator.
constexpr size_t kFieldChars = 79;
constexpr UINT kUpdateNeededText = 4295;
constexpr UINT kDStarCalcCaption = 4293;
constexpr UINT kControlErrorText = 4021;
constexpr UINT kControlErrorCaption = 4020;
// The route fields the view stores are at most 8 characters.
constexpr size_t kRouteChars = 8;

// Byte counts from SQLite are halved into UTF-16 units. A null pointer, which SQLite hands back
// for a NULL column, gives an empty text.
wxString Utf16Text(const void* units, int bytes) {
    if (!units || bytes <= 0)
        return {};
    return plat::FromUtf16(std::u16string_view(static_cast<const char16_t*>(units), bytes / 2));
}

// Returns -1 for an empty path, a missing file or an unreadable size, and 0 for an existing file
// without content. OpenDatabase treats these two results differently.
long long FileSize(const wxString& path) {
    wxFileName name(path);
    if (path.empty() || !name.FileExists())
        return -1;
    const wxULongLong size = name.GetSize();
    return size == wxInvalidSize ? -1 : static_cast<long long>(size.GetValue());
}

// The database in the suite's data folder. File names there were never told apart by case (the updater
// writes "DStar"), so a file that differs only in case is the one.
wxString DefaultPath(const wxString& fileName) {
    // A path always comes back, even when nothing was found, so the caller has a place to test and
    // to store in the registry.
    const wxString folder = AppendPath(plat::GetUserDataFolder(), "Wavesmiths");
    const wxString exact = AppendPath(folder, fileName);
    if (wxFileName::FileExists(exact))
        return exact;
    if (!wxDir::Exists(folder))
        return exact;
    wxDir dir(folder);
    wxString name;
    // Only plain files directly in the folder are compared, and the first match ignoring case
    // wins.
    if (dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES)) {
        do {
            if (name.CmpNoCase(fileName) == 0)
                return AppendPath(folder, name);
        } while (dir.GetNext(&name));
    }
    return exact;
}

} // namespace

namespace dstar {

// Gives the blanks that bring a, padding and b to 8 characters together: a call of 6 and a module
// of 1 leave 8 - 6 - 1 = 1 blank. If both already fill 8 or more, nothing is added and nothing is
// cut.
wxString Space(const wxString& a, const wxString& b) {
    const int n = 8 - static_cast<int>(a.length()) - static_cast<int>(b.length());
    return n > 0 ? wxString(' ', n) : wxString();
}

// Takes whole hertz as digit texts and prints megahertz with four decimals, dropping anything
// below 100 Hz. "145612500", "600000" and "-" become "145.6125 -0.6000". A missing, unreadable or
// zero frequency gives an empty text, while an unreadable offset counts as 0.
wxString FormatFrequencies(const wxString& frequency, const wxString& offset, const wxString& direction) {
    unsigned long f = 0, o = 0;
    if (!frequency.ToULong(&f) || f == 0)
        return {};
    if (!offset.ToULong(&o))
        o = 0;
    // The .4 precision keeps leading zeros of the fraction: 438012500 leaves 12500 / 100 = 125,
    // which must print as "0125".
    wxString text = wxString::Format("%lu.%4.4lu %s%lu.%4.4lu", f / 1000000, (f % 1000000) / 100, direction,
                                     o / 1000000, (o % 1000000) / 100);
    return text.Trim(true).Trim(false);
}

wxString GetFieldValue(sqlite3_stmt* statement, int column) {
    if (!statement || column < 0 || column >= sqlite3_column_count(statement))
        return {};
    // The text call must come before the byte count: it converts the column to UTF-16, and the
    // count then refers to that form. The pointer only lasts until the next step or conversion, so
    // the text is copied at once.
    const void* units = sqlite3_column_text16(statement, column);
    const int bytes = sqlite3_column_bytes16(statement, column);
    wxString text = Utf16Text(units, bytes).Left(kFieldChars);
    return text.Trim(true);
}

wxString GetFieldValue(sqlite3_stmt* statement, RepeaterColumns column) {
    return GetFieldValue(statement, static_cast<int>(column));
}

// Prepares the SQL and binds the values to its question marks in order. After a failed prepare
// m_stmt is null, which makes Step return false and Real and Int return 0, so callers can loop
// without a check of their own.
Statement::Statement(sqlite3* db, const wxString& sql, std::initializer_list<wxString> values) {
    if (!db)
        return;
    const std::u16string text = plat::ToUtf16(sql);
    // SQLite expects the length in bytes, hence two per UTF-16 unit.
    if (sqlite3_prepare16_v2(db, text.c_str(), static_cast<int>(text.size() * 2), &m_stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    // Parameters count from 1, unlike result columns, which count from 0.
    int index = 1;
    for (const wxString& value : values) {
        const std::u16string v = plat::ToUtf16(value);
        // SQLITE_TRANSIENT makes SQLite copy the text; v is gone at the end of this pass, long
        // before the first step.
        sqlite3_bind_text16(m_stmt, index++, v.c_str(), static_cast<int>(v.size() * 2), SQLITE_TRANSIENT);
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// The end of the rows, an error and a failed prepare all give false. A caller that must report bad
// SQL asks Ok() first, as FillCountries does.
bool Statement::Step() {
    return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW;
}

double Statement::Real(int column) const {
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}

int Statement::Int(int column) const {
    return m_stmt ? sqlite3_column_int(m_stmt, column) : 0;
}

// Collects the first column of every row; a null database or failing SQL simply gives an empty
// list.
std::vector<wxString> QueryColumn(sqlite3* db, const wxString& sql, std::initializer_list<wxString> values) {
    std::vector<wxString> out;
    Statement statement(db, sql, values);
    while (statement.Step())
        out.push_back(statement.Text(0));
    return out;
}

// The whole record is reset first, so nothing from an earlier use survives. The 0xFF in bank is
// also where CDRMemDStarCalc::OnBnApply starts its group number.
void InitDigitalVoiceRecord(StdMemory& record) {
    record = StdMemory{};
    record.inUse = 1;
    record.operatingMode = kOperatingModeDV;
    record.ctcssTone = 10;
    record.rxCtcssTone = 10;
    record.txPower = 2;
    record.bank = 0xFF;
}

// Splits a text such as "439.5000 -7.6000" at its first blank, here place 8: the receive frequency
// stands before it, the sign at place 9 and the offset from place 10. Without a band plan the
// record is left unchanged.
void SetFrequencies(StdMemory& record, const wxString& text, svc::IBandPlan* bandPlan) {
    if (!bandPlan)
        return;
    const int blank = text.Find(' ');
    const wxString rxText = blank == wxNOT_FOUND ? text : text.Left(blank);
    // The transmit frequency is derived from the snapped value, not from the text, so both stay on
    // the same base.
    const LONG rx = SnapToRaster(bandPlan->ParseFrequency(rxText));
    record.rxFrequency = static_cast<uint32_t>(rx);
    // A blank with nothing behind it counts as no offset.
    if (blank != wxNOT_FOUND && static_cast<size_t>(blank) + 1 < text.length()) {
        const bool minus = text[blank + 1] == '-';
        const LONG offset = bandPlan->ParseFrequency(text.Mid(blank + 2));
        record.offsetFrequency = static_cast<uint32_t>(offset);
        // The record codes minus and plus as 3 and 4, while CalcTxFrequency takes 1 and 2 for the
        // same choice; the two must not be mixed.
        record.offsetDirection = minus ? 3 : 4;
        record.txFrequency = static_cast<uint32_t>(bandPlan->CalcTxFrequency(rx, offset, minus ? 1 : 2));
    } else {
        // Cleared explicitly because callers reuse one record for several channels, and the
        // previous offset would otherwise remain.
        record.offsetFrequency = 0;
        record.offsetDirection = 0;
        record.txFrequency = static_cast<uint32_t>(rx);
    }
}

// Collects digits up to the first place that is not filled, so "145.6" gives "1456" and digits
// behind a gap are dropped.
wxString MaskedDigits(const wxString& shown) {
    // Places 0-2 and 4-8 take digits; place 3 is the literal point.
    static const int places[] = {0, 1, 2, 4, 5, 6, 7, 8};
    wxString digits;
    for (int place : places) {
        if (static_cast<size_t>(place) >= shown.length() || !wxIsdigit(shown[place]))
            break;
        digits << shown[place];
    }
    return digits;
}

// Counterpart of MaskedDigits. The point is written only when a fourth digit follows: "145" stays
// "145", "1456" becomes "145.6". Digits after the eighth are ignored.
wxString MaskedText(const wxString& digits) {
    wxString shown;
    for (size_t i = 0; i < 8 && i < digits.length(); ++i) {
        if (i == 3)
            shown << '.';
        shown << digits[i];
    }
    return shown;
}

// An empty entry takes the start of the first band flagged, tested from 144 upwards. A short entry
// is filled with zeros on the right, so "4395" becomes "43950000"; the nine-digit 1200 value
// passes through as it is.
wxString HotspotDigits(const wxString& entered, int bandFlags) {
    wxString digits = entered;
    if (digits.empty()) {
        if (bandFlags & kBand144)
            digits = "14400000";
        else if (bandFlags & kBand430)
            digits = "44000000";
        else if (bandFlags & kBand1200)
            digits = "120000000";
        else
            digits = "14400000";
    }
    while (digits.length() < 8)
        digits << '0';
    return digits;
}

// The digits count in steps of 10 Hz, so dividing by 100000 gives megahertz: "43950000" becomes
// "439.500000". Unreadable digits show as zero.
wxString HotspotFrequencyText(const wxString& digits) {
    unsigned long value = 0;
    if (!digits.ToULong(&value))
        value = 0;
    return wxString::Format("%3.6f", static_cast<double>(value) / 100000.0);
}

} // namespace dstar

// ---------------------------------------------------------------------------------------------------------
// CDStarDialogBase

CDStarDialogBase::CDStarDialogBase(HWND owner, UINT templateId, const char* pathValue, const char* fileName,
                                   int maxRows)
    : m_hOwner(owner), m_templateId(templateId), m_pathValue(pathValue), m_fileName(fileName),
      m_maxRows(maxRows) {
    const LRESULT bands = ::SendMessage(owner, UM_GET_BAND_FLAGS, 0, 0);
    // Answers outside 1 to 7, including the 0 of an owner that does not handle the message, turn
    // into 7, which sets all three band bits.
    m_bandFlags = bands >= 1 && bands <= 7 ? static_cast<int>(bands) : 7;
    m_nameLength = static_cast<int>(::SendMessage(owner, UM_GET_NAME_LENGTH, 0, 0));
    // The dialog still runs without this service; the user is told, and SetFrequencies then does
    // nothing.
    svc::Created<svc::IBandPlan> plan = svc::CreateService<svc::IBandPlan>(svc::BandPlanService.name);
    if (plan)
        m_bandPlan = std::move(plan.service);
    else
        ::MessageBox(owner, DocGetResString(kControlErrorText), DocGetResString(kControlErrorCaption), MB_OK);
}

// Covers a dialog that was never run or failed to load; after a normal DoModal the m_destroyed
// flag makes this call do nothing.
CDStarDialogBase::~CDStarDialogBase() {
    DestroyWindow();
}

// Runs the dialog from loading to closing. If OnInitDialog refuses, the window is never shown and
// the return code is cancel.
void CDStarDialogBase::DoModal(const wxString& channelLabels) {
    m_labels = channelLabels;
    m_trace = std::make_unique<DebugLogSender>();
    Trace("Start Dialog");
    {
        dialogkit::ResourceSwitch resources(m_templateId);
        if (dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hOwner), m_templateId)) {
            Trace("Init Dialog");
            // The shared controls are fetched before OnInitDialog, since StartDatabase fills them
            // and the derived dialogs test them.
            m_channels = Item<wxChoice>(kChannelList);
            m_autoIncrement = Item<wxCheckBox>(kAutoIncrementCheck);
            if (OnInitDialog())
                ShowModal();
            else
                SetReturnCode(wxID_CANCEL);
            // Called here rather than left to the destructor, so the database closes and the
            // settings are saved while the resource switch and the trace still exist.
            DestroyWindow();
        }
    }
    Trace("End Dialog");
    m_trace.reset();
}

// Only the first call does anything and returns true. Settings are saved only once opening the
// database was attempted, so a dialog that failed earlier does not overwrite the remembered
// values.
bool CDStarDialogBase::DestroyWindow() {
    if (m_destroyed)
        return false;
    m_destroyed = true;
    if (m_triedOpen) {
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
        SaveSettings();
    }
    return true;
}

void CDStarDialogBase::Trace(const wxString& text) {
    if (m_trace)
        m_trace->SendString(text);
}

int CDStarDialogBase::Box(const wxString& text, const wxString& caption, UINT style) {
    return ::MessageBox(GetSafeHwnd(), text, caption, style);
}

// A missing value reads as an empty text, which FileSize reports as -1.
wxString CDStarDialogBase::ReadText(const char* name) const {
    return plat::Registry::User().ReadString(dstar::kSettingsKey, name).value_or(wxString());
}

DWORD CDStarDialogBase::ReadDword(const char* name, DWORD missing) const {
    return plat::Registry::User().ReadDword(dstar::kSettingsKey, name).value_or(missing);
}

void CDStarDialogBase::WriteText(const char* name, const wxString& value) const {
    plat::Registry::User().WriteString(dstar::kSettingsKey, name, value);
}

void CDStarDialogBase::WriteDword(const char* name, DWORD value) const {
    plat::Registry::User().WriteDword(dstar::kSettingsKey, name, value);
}

// False means the user was asked to update and the dialog should not open. A database that failed
// to open still gives true, with m_db null, so code that queries has to allow for that.
bool CDStarDialogBase::StartDatabase() {
    if (!OpenDatabase())
        return false;
    FillChannelList();
    return true;
}

bool CDStarDialogBase::OpenDatabase() {
    Trace("Find DStar Database");
    m_dbPath = ReadText(m_pathValue);
    // Only a missing file falls back to the default folder. An empty file at the remembered path
    // keeps its path and goes on to the update request below.
    if (FileSize(m_dbPath) < 0)
        m_dbPath = DefaultPath(m_fileName);
    if (FileSize(m_dbPath) <= 0) {
        Trace("New File is needed");
        // The updater fetches the databases again once the version is reset.
        const bool stored = plat::Registry::User().WriteString(dstar::kSettingsKey, "DStar Version", "1") &&
                            plat::Registry::User().WriteString(dstar::kSettingsKey, m_pathValue, m_dbPath);
        // The update is announced only if both values were stored; otherwise the open is attempted
        // anyway and reports its own failure.
        if (stored) {
            Box(DocGetResString(kUpdateNeededText), DocGetResString(kDStarCalcCaption), MB_OK);
            return false;
        }
    }
    Trace("Open DStar Database");
    // Set before the open, so DestroyWindow saves the settings even when the open fails.
    m_triedOpen = true;
    // The dialogs only read; a missing file is not created.
    const std::string path = m_dbPath.utf8_string();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        sqlite3_close(m_db);
        m_db = nullptr;
        Box(m_dbPath, DocGetResString(kDStarCalcCaption), MB_OK);
    }
    return true;
}

void CDStarDialogBase::FillChannelList() {
    if (!m_channels)
        return;
    // The answer packs the active row in the low 16 bits and the row count in the next 16:
    // 0x00640005 is row 5 of 100.
    const LRESULT position = ::SendMessage(m_hOwner, UM_GET_ROW_POSITION, 0, 0);
    const int active = static_cast<int>(position & 0xFFFF);
    const int rows = std::min(static_cast<int>((position >> 16) & 0xFFFF), m_maxRows);
    // Empty labels are kept as entries; dropping them would shift every later label to the wrong
    // row.
    wxArrayString labels = wxStringTokenize(m_labels, "\t", wxTOKEN_RET_EMPTY_ALL);
    m_channels->Freeze();
    for (int row = 1; row <= rows; ++row) {
        const wxString label = static_cast<size_t>(row) <= labels.size() ? labels[row - 1] : wxString();
        // The row number, counted from 1, travels as client data and is what SelectedChannel
        // returns.
        m_channels->Append(label, reinterpret_cast<void*>(static_cast<intptr_t>(row)));
    }
    m_channels->Thaw();
    if (active >= 1 && active <= rows)
        m_channels->SetSelection(active - 1);
    if (m_autoIncrement)
        m_autoIncrement->SetValue(true);
}

// Refills the list from the first column of the query. Bad SQL and a result without usable rows
// are each reported; rows skipped as empty do not count as usable.
void CDStarDialogBase::FillCountries(wxChoice* list, const char* sql, bool skipEmpty) {
    list->Clear();
    // A database that could not be opened has been reported already.
    if (!m_db)
        return;
    dstar::Statement countries(m_db, sql);
    if (!countries.Ok()) {
        Box(wxString::FromUTF8(sqlite3_errmsg(m_db)), "Open Error", MB_OK);
        return;
    }
    int added = 0;
    while (countries.Step()) {
        const wxString country = countries.Text(0);
        if (skipEmpty && country.empty())
            continue;
        if (list->Append(country) < 0) {
            Box(wxString::Format("Error adding string to combo box\n %d", -1), "Open Error", MB_OK);
            return;
        }
        ++added;
    }
    if (added == 0)
        Box(wxString::Format("No Records were returned from query\n %s", sql), "Open Error", MB_OK);
}

// Rows start at 1, so 0 is free to mean that nothing is selected.
int CDStarDialogBase::SelectedChannel() const {
    if (!m_channels || m_channels->GetSelection() == wxNOT_FOUND)
        return 0;
    return static_cast<int>(
        reinterpret_cast<intptr_t>(m_channels->GetClientData(m_channels->GetSelection())));
}

int CDStarDialogBase::ChannelEntries() const {
    return m_channels ? static_cast<int>(m_channels->GetCount()) : 0;
}

bool CDStarDialogBase::AutoIncrement() const {
    return m_autoIncrement && m_autoIncrement->GetValue();
}

// Writes one channel in a fixed order: the record, the three route calls, then the message that
// leaves the row. The caller's record is modified, as name, comment and longName are set in it.
void CDStarDialogBase::SendToGrid(int, int channel, StdMemory* record, const wxString& name,
                                  const wxString& comment, const wxString& yourCall, const wxString& rpt1,
                                  const wxString& rpt2) {
    record->SetName(name);
    // Exactly 14 characters still fit the first field alone.
    record->longName = name.length() > 14 ? 1 : 0;
    record->SetComment(comment);
    ::SendMessage(m_hOwner, UM_WRITE_CHANNEL, static_cast<WPARAM>(channel), reinterpret_cast<LPARAM>(record));
    const wxString calls[] = {yourCall, rpt1, rpt2};
    // Each channel has four slots, of which 0 to 2 are used for your call, first and second
    // repeater: channel 7 with k = 1 is sent as 29.
    for (WPARAM k = 0; k < 3; ++k) {
        const std::u16string text = plat::ToUtf16(calls[k].Left(kRouteChars));
        ::SendMessage(m_hOwner, UM_SET_DSTAR_CALL, static_cast<WPARAM>(channel) * 4 + k,
                      reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessage(m_hOwner, UM_LEAVE_ROW, static_cast<WPARAM>(channel), 0);
    if (AutoIncrement() && m_channels) {
        // Moves the selection, not the channel argument, and stops at the last entry. With nothing
        // selected the sum is 0, which the test below rejects.
        const int next = m_channels->GetSelection() + 1;
        if (next > 0 && next < static_cast<int>(m_channels->GetCount()))
            m_channels->SetSelection(next);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Entries

void RunDStarCalc(HWND owner, const wxString& channelLabels) {
    // The dialog lives on the stack, and DoModal returns only after it has closed.
    CDStarCalc dlg(owner);
    dlg.DoModal(channelLabels);
}

void RunDStarCalcAdvanced(HWND owner, const wxString& channelLabels) {
    CDStarCalcAdvanced dlg(owner);
    dlg.DoModal(channelLabels);
}

void RunDRMemoryDStarCalcAdvanced(HWND owner, const wxString& channelLabels) {
    CDRMemDStarCalc dlg(owner);
    dlg.DoModal(channelLabels);
}
