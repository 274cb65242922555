/*
 * Implements the radio-neutral part of a document: saving and opening, the modified mark,
 * validation of frequencies and offsets, codecs for a radio's memory image, and mailing the file.
 * Saving runs from SaveAs or OnSaveDocument through SaveToFile, which settles and reads the grid,
 * lets the module adjust its data, and hands over to DoSaveDocument for the write. A change to a
 * document open in several windows passes through SetModifiedFlag, which schedules a reload of the
 * others. The band-plan and settings services may be null for the document's whole life, so their
 * users test them first. The model letter and the step flags steer the codecs and the validation.
 */
#include "Sheetbase/BaseDocument.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include <wx/app.h>
#include <wx/cmdproc.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "Platform/FileWrite.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/SendMailLink.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

wxIMPLEMENT_DYNAMIC_CLASS(CBaseDocument, wxDocument);

namespace {

// The suite-wide OpenLastFile switch is read from this section; values that belong to one radio go
// under m_strRegistrySection.
const wxString kSuiteSection = "Wavesmith";

// The changes made to each document, so that the other windows on it load a burst of them once.
std::map<const wxDocument*, unsigned> g_changes;
// While the other windows load a change, what they set is not a change of their own.
bool g_showingChangeElsewhere = false;

// The other windows on doc load the change that the window in use made; its grid holds the change.
void ShowChangeInOtherWindows(wxDocument& doc) {
    wxView* source = doc.GetDocumentManager() ? doc.GetDocumentManager()->GetCurrentView() : nullptr;
    // The current view may belong to another document or be missing, and its grid must not be read
    // into this one; the document's first view then stands in.
    if (!source || source->GetDocument() != &doc)
        source = doc.GetFirstView();
    auto* from = dynamic_cast<sheetbase::DocumentGridView*>(source);
    if (!from)
        return;
    try {
        // The change may so far exist just in the source grid. It has to reach the document before
        // the other windows load from it, or they would show the old data.
        from->ReadSheets();
    } catch (const plat::Exception&) {
        // A cell still to be corrected: the others show the change once it is.
        return;
    }
    // Loading a grid can set the modified flag again. While this is true, SetModifiedFlag
    // schedules no further round, so the windows do not keep reloading one another.
    g_showingChangeElsewhere = true;
    for (wxView* view : doc.GetViewsVector())
        if (auto* form = dynamic_cast<CFormExEx*>(view); form && view != source)
            form->LoadSheets();
    g_showingChangeElsewhere = false;
}

// String ids of the texts the document shows.
constexpr UINT IDS_CONTROL_ERROR_CAPTION = 4020;
constexpr UINT IDS_SETTINGS_NOT_CREATED = 4022;
constexpr UINT IDS_BANDPLAN_NOT_CREATED = 4054;
constexpr UINT IDS_SAVE_CHANGES = 61699;

// The radios' tone numberings, as application tone indices in the radio's order.
constexpr BYTE kTonesKind1[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                27, 29, 31, 33, 35, 37, 40, 42, 43, 44, 46, 47, 48};
constexpr BYTE kTonesKind2[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 31, 33, 34,
                                35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
constexpr BYTE kTonesKind3[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 29,
                                31, 33, 35, 37, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
constexpr BYTE kTonesKind4[] = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                20, 21, 22, 23, 24, 25, 27, 29, 31, 33, 35, 37, 40, 42, 43, 44, 46, 47, 48};
constexpr BYTE kTonesKind8[] = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27,
                                29, 31, 33, 35, 37, 40, 42, 43, 44, 46, 47, 48, 60};
// MapTone uses an entry's position as the radio's index, so one dropped or doubled entry would
// shift the tones after it. The sizes are therefore checked at compile time.
static_assert(std::size(kTonesKind1) == 39 && std::size(kTonesKind2) == 47 && std::size(kTonesKind3) == 42 &&
              std::size(kTonesKind4) == 38 && std::size(kTonesKind8) == 39);

// The tone a radio's numbering lacks, or an index beyond its list, becomes 88.5 Hz.
constexpr BYTE kFallbackTone = 8;

constexpr DWORD kWeatherChannels[] = {162400000, 162425000, 162450000, 162475000, 162500000,
                                      162525000, 162550000, 161650000, 161775000, 163275000};

// Towards the application the tone is a position in the table; towards the radio the table is
// searched for the tone and its position returned. With kTonesKind1, radio index 26 gives
// application tone 27 and tone 27 gives 26, while application tone 26 is not in the list and takes
// the fallback.
template <size_t N> BYTE MapTone(const BYTE (&table)[N], BYTE tone, bool toApplication) {
    if (toApplication)
        return tone < N ? table[tone] : kFallbackTone;
    const auto* found = std::find(std::begin(table), std::end(table), tone);
    return found == std::end(table) ? kFallbackTone : static_cast<BYTE>(found - std::begin(table));
}

// The window whose messages the main frame answers, as owner of the document's reports.
HWND MainWindow() {
    auto* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    // Null when there is no GUI application, no top window, or a top window that is not a
    // MessageTarget.
    auto* target = app ? dynamic_cast<plat::MessageTarget*>(app->GetTopWindow()) : nullptr;
    return target ? target->GetSafeHwnd() : nullptr;
}

wxString AppCaption() {
    return wxAppConsole::GetInstance() ? wxAppConsole::GetInstance()->GetAppDisplayName() : wxString();
}

// The failure code in the report's "%X" field. The text may come from a language pack, so it is filled as
// data, never handed to printf.
wxString FormatFailureCode(const wxString& text, HRESULT code) {
    return sheetbase::ExpandTemplate(
        text, "xX",
        [code](wxUniChar letter, const wxString&, const std::optional<sheetbase::FieldSpec>& spec) {
            // The letter of the field picks the case of the digits. Width pads but does not cut:
            // code 0x57 in a zero-padded field of width 8 becomes 00000057, and an eight-digit
            // code in a field of width 4 keeps its eight digits.
            wxString hex = wxString::Format(letter == 'X' ? "%X" : "%x", static_cast<unsigned>(code));
            if (spec && spec->width > static_cast<int>(hex.length()))
                hex.Prepend(wxString(spec->zeroPad ? '0' : ' ', spec->width - hex.length()));
            return std::optional<wxString>(hex);
        });
}

// A private folder (mode 0700) in the temporary-files folder for a copy that goes out with a mail; removed
// with what it holds.
class TempCopyFolder {
public:
    TempCopyFolder() {
        wxCharBuffer pattern = AppendPath(wxFileName::GetTempDir(), "vantrel-mail-XXXXXX").fn_str();
        // mkdtemp replaces the X characters in the buffer itself, so the pattern must be a
        // writable copy and the folder's real name is read back from it.
        if (mkdtemp(pattern.data()))
            m_path = wxString(pattern.data(), *wxConvFileName);
        else
            m_error = wxSysErrorMsgStr(errno);
    }
    ~TempCopyFolder() {
        // An empty path means the constructor made no folder, so there is nothing to remove.
        if (!m_path.empty())
            wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // folder under the other.
    TempCopyFolder(const TempCopyFolder&) = delete;
    TempCopyFolder& operator=(const TempCopyFolder&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }
    const wxString& Error() const { return m_error; }

private:
    wxString m_path;
    wxString m_error;
};

} // namespace

CBaseDocument::CBaseDocument() {
    auto bandPlan = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    if (!bandPlan) {
        // The service may still be starting; it gets one more chance.
        wxMilliSleep(15);
        bandPlan = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    }
    // A failure is reported but does not stop construction: the pointer stays null, and
    // GetOffsetForFrequency and IsHamFrequency then answer 0.
    if (bandPlan)
        m_pBandPlan = std::move(bandPlan.service);
    else
        MessageBox(nullptr, FormatFailureCode(DocGetResString(IDS_BANDPLAN_NOT_CREATED), bandPlan.code),
                   DocGetResString(IDS_CONTROL_ERROR_CAPTION), MB_OK);

    auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    if (settings)
        m_pSettings = std::move(settings.service);
    else
        MessageBox(nullptr, DocGetResString(IDS_SETTINGS_NOT_CREATED),
                   DocGetResString(IDS_CONTROL_ERROR_CAPTION), MB_OK);
}

// Releases the settings store last. Left to the reverse order of declaration, it would go before
// the band plan.
CBaseDocument::~CBaseDocument() {
    m_pLastChannels.reset();
    m_pBandPlan.reset();
    m_pSettings.reset();
}

// ---- Modified flag, saving and the save prompt

void CBaseDocument::SetModifiedFlag(bool modified) {
    // The title is touched just when the flag really changes, so repeated calls do not pile up
    // marks. Setting turns "Radio" into "Radio *"; clearing cuts the last two characters again,
    // which relies on the mark still being at the end.
    if (modified != m_documentModified) {
        if (modified)
            SetTitle(GetUserReadableName() + " *");
        else
            SetTitle(GetTitle().Left(GetTitle().length() >= 2 ? GetTitle().length() - 2 : 0));
    }
    m_documentModified = modified;
    // The views are told after both title and flag are in place, since they take the document's
    // name for their frames at this point.
    for (wxView* view : GetViewsVector())
        view->OnChangeFilename();
    if (modified && GetViewsVector().size() > 1 && !g_showingChangeElsewhere) {
        // Several windows on this document: once the change is complete, the others show it.
        const unsigned change = ++g_changes[this];
        // The call runs later from the event loop, when the edit in progress is finished. Each
        // call keeps the count it was made with, so of three quick changes numbered 1, 2 and 3 the
        // first two find 3 in the map and do nothing, and the third reloads the windows once.
        CallAfter([this, change] {
            if (g_changes[this] == change)
                ShowChangeInOtherWindows(*this);
        });
    }
}

bool CBaseDocument::SaveModified() {
    if (!IsModified())
        return true;
    // The title without its modified mark, which the question already says; put in place as text, since
    // the prompt may come from a language pack.
    wxString prompt = DocGetResString(IDS_SAVE_CHANGES);
    prompt.Replace("%1", UnmarkedTitle());
    // True tells the caller to go on. Answering No falls to the default case, which goes on
    // without saving; Cancel and a failed save both return false, so the document stays open.
    switch (MessageBox(MainWindow(), prompt, AppCaption(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return Save();
    default:
        return true;
    }
}

wxString CBaseDocument::UnmarkedTitle() const {
    wxString title = GetUserReadableName();
    // The flag is tested as well as the ending, so an unchanged document whose own title ends in "
    // *" keeps it.
    if (IsModified() && title.EndsWith(" *"))
        title.RemoveLast(2);
    return title;
}

bool CBaseDocument::SaveAs() {
    // A cell the user has to correct first is shown before any file is asked for.
    if (auto* grid = dynamic_cast<sheetbase::DocumentGridView*>(GetFirstView());
        grid && !grid->AcceptActiveCell())
        return false;
    auto* manager = dynamic_cast<CMyDocManager*>(GetDocumentManager());
    auto* tmpl = dynamic_cast<CMyMultiDocTemplate*>(GetDocumentTemplate());
    if (!manager || !tmpl)
        return wxDocument::SaveAs();
    // The file's own path, else the title as a file name of the radio's type; the dialog starts an untitled
    // one empty.
    wxString name = GetFilename();
    if (name.empty()) {
        name = UnmarkedTitle();
        // A slash would be taken as a folder separator: a title "A/B" is offered as "A_B".
        name.Replace("/", "_");
        wxString extension;
        if (tmpl->GetDocString(extension, CMyMultiDocTemplate::filterExt))
            name << extension;
    }
    // The name goes in as the suggestion and comes back as the user's choice, which the save below
    // uses.
    if (!manager->DoPromptFileName(name, IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, tmpl))
        return false;
    // Title, file name and history change after the save has succeeded; a failed save leaves the
    // document tied to its former file.
    if (!OnSaveDocument(name))
        return false;
    SetTitle(wxFileName(name).GetFullName());
    SetFilename(name, true);
    // A file of another type could not be opened again from the list as what it is.
    if (tmpl->FileMatchesTemplate(name))
        manager->AddFileToHistory(name);
    return true;
}

bool CBaseDocument::SaveToFile(const wxString& path) {
    if (auto* grid = dynamic_cast<sheetbase::DocumentGridView*>(GetFirstView())) {
        // A refused entry is never saved, and its channel is not saved as anything else either.
        if (!grid->AcceptActiveCell())
            return false;
        // Marks from earlier validation are removed before the sheets are read, so that those
        // present afterwards come from this reading.
        grid->ClearAllErrors();
        grid->ReadSheets();
    }
    // The module's hook runs after the grid has been read and before the file content is built, so
    // what it changes in the data is part of the saved file.
    HandleRadioSpecificSaveDocument();
    if (!DoSaveDocument(path))
        return false;
    // Reached after a successful write, so the recorded path names a file that was written.
    // OnFileSendMail sets kNoLastFileRecord to keep its temporary copy out of this record.
    if (!(m_nStepFlags2 & kNoLastFileRecord) && m_pSettings && !m_strRegistrySection.empty())
        m_pSettings->WriteString(m_strRegistrySection, "LastFileV3", path);
    // Last step: when the write fails, the document still counts as changed and the user is asked
    // again on closing.
    SetModifiedFlag(false);
    return true;
}

bool CBaseDocument::OnSaveDocument(const wxString& path) {
    if (path.empty() || !SaveToFile(path))
        return false;
    // The undo history has to learn which state is on disk, so that undoing back to it counts as
    // unchanged.
    if (GetCommandProcessor())
        GetCommandProcessor()->MarkAsSaved();
    SetFilename(path);
    SetDocumentSaved(true);
    return true;
}

bool CBaseDocument::DoSaveDocument(const wxString& path) {
    // The whole file is made first: a module that fails half-way leaves nothing on disk.
    std::ostringstream content(std::ios::binary);
    SaveObject(content);
    // A stream that failed in memory has no system error behind it, so the report carries no
    // reason here, unlike the write below.
    if (!content) {
        ReportSaveLoadException(path, true, wxString());
        return false;
    }
    const std::string bytes = std::move(content).str();
    if (!plat::WriteWholeFile(path, bytes.data(), bytes.size())) {
        // errno is read directly after the failed write, before another call can overwrite it.
        ReportSaveLoadException(path, true, wxSysErrorMsgStr(errno));
        return false;
    }
    return true;
}

bool CBaseDocument::DoOpenDocument(const wxString& path) {
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file) {
        ReportSaveLoadException(path, false, wxSysErrorMsgStr(errno));
        return false;
    }
    LoadObject(file);
    // A module that reads up to the end sets the fail and end-of-file bits together, and that
    // counts as success. A read error, or a failure before the end such as unreadable content, is
    // reported.
    if (file.bad() || (file.fail() && !file.eof())) {
        ReportSaveLoadException(path, false, wxString());
        return false;
    }
    return true;
}

void CBaseDocument::ReportSaveLoadException(const wxString& path, bool saving, const wxString& reason) {
    // The module's text replaces the general report and is cleared once shown; otherwise it would
    // turn up again at the next, unrelated failure.
    if (!m_strFileError.empty()) {
        MessageBox(MainWindow(), m_strFileError, "File Error", MB_ICONERROR | MB_OK);
        m_strFileError.clear();
        return;
    }
    wxString text = saving ? wxString::Format(_("Failed to save document to the file \"%s\"."), path)
                           : wxString::Format(_("Failed to read document from the file \"%s\"."), path);
    if (!reason.empty())
        text << "\n\n" << reason;
    MessageBox(MainWindow(), text, AppCaption(), MB_ICONEXCLAMATION | MB_OK);
}

// ---- Answers a module overrides

bool CBaseDocument::FileForThisRadio() {
    return m_bFileForThisRadio;
}
int CBaseDocument::GetBlockCount(bool, LONG) {
    return 0;
}
void CBaseDocument::CheckChannelData(StdMemory*) {}
// The call is virtual, so a module that overrides CheckChannelData alone has its repair applied
// here as well.
void CBaseDocument::ConformChannelData(StdMemory* record) {
    CheckChannelData(record);
}
wxString CBaseDocument::GetANICode(int) {
    return wxString();
}
wxChar CBaseDocument::GetChModel() {
    return m_chModel;
}
bool CBaseDocument::GetDebugIO() {
    return m_bDebugIO;
}

// Returns the address of a member that the next call overwrites; a caller that needs the values
// longer must copy them.
StdMemory* CBaseDocument::GetSimpleEditChannel(DWORD f) {
    m_SimpleEditChannel = StdMemory{};
    m_SimpleEditChannel.txPower = 2;
    const BYTE tone = m_chModel == 'I' ? 8 : 12;
    m_SimpleEditChannel.ctcssTone = tone;
    m_SimpleEditChannel.rxCtcssTone = tone;
    // Step codes depend on the side of 400 MHz and the raster. At 146.4375 MHz, a multiple of 6250
    // but not of 5000, the code is 4; at 146.52 MHz, no multiple of 6250, it is 5 for model 'I'
    // and 0 otherwise. Above the limit, 446.00625 MHz gives 4 and 446 MHz, a multiple of 25000,
    // gives 7.
    const bool low = f <= 400000000;
    if (f % 6250 == 0)
        m_SimpleEditChannel.step = low ? (f % 5000 == 0 ? 0 : 4) : (f % 25000 == 0 ? 7 : 4);
    else
        m_SimpleEditChannel.step = low ? (m_chModel == 'I' ? 5 : 0) : 7;
    m_SimpleEditChannel.skip = IsWeatherChannel(f) ? 1 : 0;
    return &m_SimpleEditChannel;
}

bool CBaseDocument::GetExpandRx() {
    return false;
}
wxString CBaseDocument::GetFileLocation() {
    return m_strFileLocation;
}
// A received byte is at most 0xFF, so this value can equal none.
int CBaseDocument::GetFirstByte() {
    return 0x100; // no first byte expected from the radio
}
int CBaseDocument::GetInterfaceCableType() {
    return 0;
}

// A missing OpenLastFile entry counts as switched on. The path is the one SaveToFile recorded for
// this radio's section; without a section or a settings store the answer is empty.
wxString CBaseDocument::GetLastFile() {
    if (!m_pSettings || m_pSettings->GetInt(kSuiteSection, "OpenLastFile", 1) == 0 ||
        m_strRegistrySection.empty())
        return wxString();
    return m_pSettings->GetString(m_strRegistrySection, "LastFileV3", wxString());
}

StdMemory* CBaseDocument::GetMemoryChannel(int, int) {
    return nullptr;
}
wxString CBaseDocument::GetModuleType() {
    return m_szModuleType;
}
LONG CBaseDocument::GetNumberOfMemoryChannels(int) {
    return 1;
}
LONG CBaseDocument::GetNumberOfFixedMemoryChannelsAtTop(int) {
    return 0;
}
LONG CBaseDocument::GetNumberOfFixedMemoryChannelsAtBottom(int) {
    return 0;
}
int CBaseDocument::GetNumberOfSkipColumnsAllowed() {
    return 1;
}

DWORD CBaseDocument::GetOffsetForFrequency(DWORD frequency) const {
    return m_pBandPlan ? static_cast<DWORD>(m_pBandPlan->GetStandardOffset(static_cast<LONG>(frequency))) : 0;
}

int CBaseDocument::GetPriorityChannel() {
    return 0;
}
wxString CBaseDocument::GetRegistrySection() {
    return m_strRegistrySection;
}
int CBaseDocument::GetSendSpeedAdjustment() {
    return m_nSendSpeedAdjustment;
}
int CBaseDocument::GetStartTransferString(wxString&) {
    return 0;
}
int CBaseDocument::GetSystemData(BYTE*, int) {
    return 0;
}
int CBaseDocument::GetSystemDataSize() {
    return 0;
}
int CBaseDocument::GetTotalNumberOfBlocksToTransfer(bool) {
    return 0;
}
wxString CBaseDocument::GetTurnOnPrompt() {
    return wxString();
}
int CBaseDocument::GetWriteByteDelay() {
    return m_nWriteByteDelay;
}
void CBaseDocument::HandleRadioSpecificSaveDocument() {}
int CBaseDocument::HandleSpecialIOChecksum() {
    return 0;
}
int CBaseDocument::IsAckNeeded(int) {
    return 0;
}
bool CBaseDocument::IsCopyAllowed(int) {
    return true;
}
bool CBaseDocument::IsCutAllowed(int) {
    return true;
}
bool CBaseDocument::IsDeleteAllowed(int) {
    return true;
}
bool CBaseDocument::IsInsertAllowed(int) {
    return true;
}

int CBaseDocument::IsHamFrequency(LONG frequency) {
    return m_pBandPlan && m_pBandPlan->IsHamFrequency(frequency) ? 1 : 0;
}

bool CBaseDocument::IsPasteAllowed(int) {
    return true;
}
bool CBaseDocument::IsSortAllowed(int) {
    return true;
}

bool CBaseDocument::IsWeatherChannel(DWORD frequency) {
    return std::find(std::begin(kWeatherChannels), std::end(kWeatherChannels), frequency) !=
           std::end(kWeatherChannels);
}

// The caller's record is itself corrected before it is copied into the channel. When
// GetMemoryChannel returns null, as it does in this class, nothing is stored but the corrections
// to the record remain.
void CBaseDocument::SaveChannelData(StdMemory* record, short sheet, int channel) {
    const LONG previousSheet = m_nCurrentSheet;
    // The sheet is set for the module's overrides called below, which receive no sheet in
    // CheckChannelData, and is put back at the end so that the user's current sheet is not
    // changed.
    m_nCurrentSheet = sheet;
    CheckChannelData(record);
    // The text arrays sit at odd offsets of the packed record: read and write them as bytes.
    if (record->longName) {
        char16_t name[sizeof(StdMemory::name) / sizeof(char16_t)];
        std::memcpy(name, record->Bytes() + offsetof(StdMemory, name), sizeof name);
        // A terminator among the first 14 characters means the name has at most 13, so the
        // long-name flag is dropped and the extension cleared. A ten-character name loses the
        // flag; one of 14 characters has no terminator there and keeps it.
        if (std::char_traits<char16_t>::find(name, 14, u'\0') != nullptr) {
            record->longName = 0;
            std::memset(record->Bytes() + offsetof(StdMemory, nameExtension), 0, sizeof(char16_t));
        }
    }
    if (StdMemory* target = GetMemoryChannel(channel, sheet))
        *target = *record;
    m_nCurrentSheet = previousSheet;
}

void CBaseDocument::SetANICode(int, const wxString&) {}
void CBaseDocument::SetBlockCellular(bool block) {
    m_bBlockCellular = block;
}
void CBaseDocument::SetChannelDefaults(StdMemory*) {}
void CBaseDocument::SetConvertSplits(bool convert) {
    m_bConvertSplits = convert;
}
void CBaseDocument::SetLastChannel(StdMemory*, DWORD) {}
void CBaseDocument::SetPriorityChannel(int) {}
int CBaseDocument::SetRadioHeaderInfo(LONG) {
    return -1;
}
void CBaseDocument::SetRadioType(int type) {
    // Just the low byte is kept: 0x103 is stored as 3.
    m_nRadioType = static_cast<BYTE>(type & 0xFF);
}

// The value is stored under the radio's section, so the module must have set m_strRegistrySection
// before calling this.
void CBaseDocument::SetSendSpeedAdjustment(int adjustment) {
    m_nSendSpeedAdjustment = adjustment;
    if (m_pSettings)
        m_pSettings->WriteInt(m_strRegistrySection, "SendSpeedAdjustment", adjustment);
}

int CBaseDocument::SetSystemData(BYTE*, int) {
    return 0;
}

void CBaseDocument::SetUseSettingFiles(int use) {
    // The value 1 turns setting files on and other values turn them off, while the number is
    // written to the settings as it was given.
    m_bUseSettingFiles = use == 1;
    if (m_pSettings)
        m_pSettings->WriteInt(m_strRegistrySection, "UseSettingFiles", use);
}

bool CBaseDocument::TransferFromRadio() {
    return false;
}
void CBaseDocument::TransferToRadio() {}

bool CBaseDocument::ValidateFrequency(DWORD f, int band) {
    // Zero marks no frequency and is refused whatever the step flags allow; a module's blocked
    // ranges are refused before the raster is looked at.
    if (f == 0 || IsFrequencyBlocked(f))
        return false;
    // Raster points are multiples of 8333.33 Hz, which whole hertz cannot hold, so the last digit
    // is ignored. For 118008330 the quotient is just under 14161; adding 1 and truncating gives k
    // = 14161 and m = 118008333, and both divided by 10 are 11800833.
    const auto on8333Raster = [f] {
        const auto k = static_cast<int64_t>(f / 8333.33333 + 1.0);
        const auto m = static_cast<int64_t>(k * 8333.33333);
        return f / 10 == m / 10;
    };
    // Multiples of 5 and 12.5 kHz pass without a flag; the other steps need the module's
    // permission. So 999000 Hz, on neither of the two, passes through kStep9kHzBelow2MHz because
    // it is 111 times 9000.
    const bool onStep =
        (m_nStepFlags1 & kStepAnyFrequency) || f % 5000 == 0 ||
        ((m_nStepFlags2 & kStep6250Hz) && f % 6250 == 0) || f % 12500 == 0 ||
        ((m_nStepFlags2 & kStep8333Hz) && on8333Raster()) ||
        ((m_nStepFlags2 & kStep9kHzBelow2MHz) && f % 9000 == 0 && f < 2000000) ||
        ((m_nStepFlags2 & kStep2500Hz) && f % 2500 == 0) || ((m_nStepFlags1 & kStep500Hz) && f % 500 == 0) ||
        ((m_nStepFlags2 & kStep100Hz) && f % 100 == 0) || ((m_nStepFlags1 & kStep10Hz) && f % 10 == 0);
    // Band -1 accepts a frequency of whichever band. GetBand answers 0 here, so a module with
    // several bands must override it for this test to tell them apart.
    if (band != -1 && GetBand(f) != band)
        return false;
    return onStep;
}

bool CBaseDocument::GetFrequencyRule(DWORD, int, FrequencyRule&) {
    return false;
}

bool CBaseDocument::ValidateOffsetFrequency(DWORD offset) {
    if (offset == 0)
        return true;
    // An offset of 600000 Hz fits both rasters, while 605000 Hz is refused for models 'Y' and 'K'.
    // The upper limit itself, 99.95 MHz, is refused too.
    const DWORD raster = (m_chModel == 'Y' || m_chModel == 'K') ? 50000 : 5000;
    return offset < 99950000 && offset % raster == 0;
}

bool CBaseDocument::UseSettingFiles() {
    return m_bUseSettingFiles;
}

// ---- Codecs and helpers

BYTE CBaseDocument::AdjustCTCSSTone(BYTE tone, BYTE kind, bool toApplication) {
    switch (kind) {
    case 0:
        return tone;
    case 1:
        return MapTone(kTonesKind1, tone, toApplication);
    case 2:
        return MapTone(kTonesKind2, tone, toApplication);
    case 3:
        return MapTone(kTonesKind3, tone, toApplication);
    case 4:
        return MapTone(kTonesKind4, tone, toApplication);
    // Radio index 0 is application tone 50 and the rest move by one: radio 1 is application 0, and
    // application 0 goes back to 1.
    case 5: // the radio's list starts with 62.5 Hz
        if (toApplication)
            return tone == 0 ? 50 : static_cast<BYTE>(tone - 1);
        return tone == 50 ? 0 : static_cast<BYTE>(tone + 1);
    // Radio indices 0 to 8 are application tones 50 to 58, and radio 9 is application 0. In the
    // other direction, application 49 becomes 58 and 50 becomes 0.
    case 6: // nine tones from 62.5 Hz in front
        if (toApplication)
            return tone <= 8 ? static_cast<BYTE>(tone + 50) : static_cast<BYTE>(tone - 9);
        return tone <= 49 ? static_cast<BYTE>(tone + 9) : static_cast<BYTE>(tone - 50);
    // Tones below 25 are the same on both sides; the inserted one pushes the later ones up, so
    // application 25 is radio 26.
    case 7: // application tone 59 at radio index 25
        if (toApplication)
            return tone < 25 ? tone : tone == 25 ? 59 : static_cast<BYTE>(tone - 1);
        return tone < 25 ? tone : tone == 59 ? 25 : static_cast<BYTE>(tone + 1);
    case 8:
        return MapTone(kTonesKind8, tone, toApplication);
    default:
        return kFallbackTone;
    }
}

void CBaseDocument::AfterDocumentOpened() {}

BYTE CBaseDocument::CorrectCTCSSTones(BYTE tone, int a, int b) {
    // These are the entries of kTonesKind1 above 25. For a 0 and b 1, tone 26 becomes the fallback
    // while 27 stays; with other values of a and b the tone is returned unchanged.
    static constexpr BYTE kUpperKind1[] = {27, 29, 31, 33, 35, 37, 40, 42, 43, 44, 46, 47, 48};
    if (a == 0 && b == 1 && tone >= 26 &&
        std::find(std::begin(kUpperKind1), std::end(kUpperKind1), tone) == std::end(kUpperKind1))
        return kFallbackTone;
    return tone;
}

bool CBaseDocument::IsFrequencyBlocked(DWORD) {
    return false;
}

bool CBaseDocument::IsCellularFrequency(DWORD f) const {
    if (!m_bBlockCellular)
        return false;
    // The upper ends are exclusive: 848999999 Hz counts as cellular and 849000000 Hz does not.
    // With the block switched off, no frequency does.
    return (f >= 824000000 && f < 849000000) || (f >= 869000000 && f < 894000000);
}

int CBaseDocument::GetBand(DWORD) {
    return 0;
}

DWORD CBaseDocument::BcdUnit(int bytes) const {
    const int n = std::abs(bytes);
    // Fields of five bytes hold plain units, four bytes use their own multiplier, and other sizes
    // use the three-byte one. Zero becomes 1 because SetBcd divides by the result.
    const LONG unit = n == 4 ? m_nBcdMultiplier4 : n == 5 ? 1 : m_nBcdMultiplier3;
    return unit == 0 ? 1 : static_cast<DWORD>(unit);
}

DWORD CBaseDocument::GetBcd(const BYTE* field, int bytes) const {
    const int n = std::abs(bytes);
    DWORD number = 0;
    for (int i = 0; i < 2 * n; ++i) {
        // The high half of a byte comes first: bytes 14 65 20 read as 146520, and with a unit of
        // 1000 as 146520000. Unless raw digits are wanted, a half-byte above 9 has its top bit
        // removed as a flag, so C counts as 4.
        DWORD digit = (i % 2 == 0) ? field[i / 2] >> 4 : field[i / 2] & 0x0F;
        if (digit > 9 && !m_bRawBcdDigits)
            digit -= 8;
        number = number * 10 + digit;
    }
    return number * BcdUnit(bytes);
}

void CBaseDocument::SetBcd(BYTE* field, DWORD value, int bytes) const {
    const int n = std::abs(bytes);
    const int digits = 2 * n;
    DWORD quotient = value / BcdUnit(bytes);
    // The digit with seven digits before it, counted from the least significant end.
    const int flagDigit = (bytes >= 4) ? digits - 8 : -1;
    for (int i = 0; i < digits; ++i) {
        BYTE& b = field[n - 1 - i / 2];
        // The leading digit takes the whole remaining quotient, so it can exceed 9: 1465200 in
        // three bytes becomes E6 52 00. GetBcd turns that back into the same number just with
        // m_bRawBcdDigits set.
        DWORD digit = (i == digits - 1) ? quotient : quotient % 10;
        quotient /= 10;
        // With bytes = 5 and a unit of 1, 146512500 has a 5 in this place and is written as 01 46
        // 51 28 00. Passing -5 stores the plain digit, 01 46 51 25 00.
        if (i == flagDigit)
            digit = digit == 5 ? 8 : 0;
        // The low half is assigned first, which clears the byte's old content; the high half is
        // then added. Swapping the two would lose a digit.
        if (i % 2 == 0)
            b = static_cast<BYTE>(digit);
        else
            b = static_cast<BYTE>(b + digit * 16);
    }
}

wxString CBaseDocument::GetComment(int) const {
    return wxString();
}

BYTE CBaseDocument::GetCksum(const BYTE* data, int length) {
    BYTE sum = 0;
    // The sum wraps at 256, so F0 and 20 add up to 10 (hexadecimal). A length of 0 or 1 gives 0.
    for (int i = 0; i < length - 1; ++i)
        sum = static_cast<BYTE>(sum + data[i]);
    return sum;
}

DWORD CBaseDocument::GetFrequency(const BYTE* field) {
    // Models other than 'Y' keep a 24-bit binary number, highest byte first: 02 3C 40 is 146496.
    if (m_chModel != 'Y')
        return (DWORD{field[0]} << 16) | (DWORD{field[1]} << 8) | field[2];
    const DWORD v = GetBcd(field, 3);
    // Medium-wave channels must be let through before the correction below: 567000 is 63 times
    // 9000 but ends in 7000, and would otherwise become 567500.
    if (v < 1800000 && v % 9000 == 0)
        return v;
    // The field cannot hold the 500 Hz of the 12.5 kHz raster's odd channels.
    const DWORD rest = v % 10000;
    // With a unit of 1000, 146512500 is stored as 146512 and read back as 146512000; the ending
    // 2000 shows that 500 Hz were cut off, and they are added again.
    return (rest == 2000 || rest == 7000) ? v + 500 : v;
}

int CBaseDocument::GetMaxItems(int a, int b) {
    return std::min(a, b);
}

wxString CBaseDocument::GetName(const BYTE*, bool) {
    return wxString();
}

// The field's size depends on the model: three BCD bytes for 'Y', two binary bytes for the others.
// SetTxFrequency writes the same layout, keeping the low 16 bits of the value for those others.
DWORD CBaseDocument::GetTxFrequency(const BYTE* field) {
    if (m_chModel == 'Y')
        return GetFrequency(field);
    return (DWORD{field[0]} << 8) | field[1];
}

void CBaseDocument::SetComment(int, const wxString&) {}

void CBaseDocument::SetFileLocation(const wxString& folder, const wxString& subfolder) {
    const wxString path = AppendPath(AppendPath(wxStandardPaths::Get().GetDocumentsDir(), folder), subfolder);
    // Creates missing parent folders too and accepts a folder that already exists. The path is
    // recorded whatever the outcome.
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    m_strFileLocation = path;
}

void CBaseDocument::SetFrequency(BYTE* field, DWORD frequency) {
    if (m_chModel == 'Y') {
        SetBcd(field, frequency, 3);
        return;
    }
    // Stores the low 24 bits, highest byte first, the order GetFrequency reads.
    field[0] = static_cast<BYTE>(frequency >> 16);
    field[1] = static_cast<BYTE>(frequency >> 8);
    field[2] = static_cast<BYTE>(frequency);
}

bool CBaseDocument::SetName(BYTE*, const wxString&) {
    return true;
}

void CBaseDocument::SetTxFrequency(BYTE* field, DWORD frequency) {
    if (m_chModel == 'Y') {
        SetBcd(field, frequency, 3);
        return;
    }
    field[0] = static_cast<BYTE>(frequency >> 8);
    field[1] = static_cast<BYTE>(frequency);
}

void CBaseDocument::StripTrailingSpaces(char* text) {
    // The test for i > 0 comes before the character is read, so an empty text is left alone and
    // one made of spaces ends up empty.
    for (size_t i = std::strlen(text); i > 0 && text[i - 1] == ' '; --i)
        text[i - 1] = '\0';
}

// ---- Support mail

HWND CBaseDocument::FirstViewWindow() const {
    auto* target = dynamic_cast<plat::MessageTarget*>(GetFirstView());
    return target ? target->GetSafeHwnd() : nullptr;
}

void CBaseDocument::OnUpdateFileSendMail(wxUpdateUIEvent& event) {
    event.Enable(true);
}

void CBaseDocument::OnFileSendMail(wxCommandEvent&) {
    std::unique_ptr<sheetbase::ISendMailDialog> mail = sheetbase::CreateSendMail(nullptr);
    if (!mail)
        return;
    mail->SetMyParent(FirstViewWindow());

    if (m_bUseSettingFiles && m_pSettings) {
        const wxString settingFile = m_pSettings->GetString(m_strRegistrySection, "Current Setting File", "");
        if (!settingFile.empty())
            mail->SetSettingsFile(
                AppendPath(m_pSettings->GetString(m_strRegistrySection, "SettingDir", ""), settingFile));
    }

    // An unsaved or changed document goes as a copy in a folder of our own, removed after the mail.
    std::unique_ptr<TempCopyFolder> copyFolder;
    wxString radioFile;
    // The file on disk is sent as it is just when it holds the document's present state.
    if (!GetFilename().empty() && GetDocumentSaved() && !IsModified()) {
        radioFile = GetFilename();
    } else {
        wxString name = UnmarkedTitle();
        const int untitled = name.Find(DocGetResString(IDS_UNTITLED));
        // Cuts the untitled text and the one character before it: found at position 6, it leaves
        // the first five characters. Not found (-1), or at position 0 or 1, the title is kept
        // whole so that the name does not end up empty.
        if (untitled > 1)
            name = name.Left(untitled - 1);
        if (name.Find('.') == wxNOT_FOUND && GetDocumentTemplate())
            name << "." << GetDocumentTemplate()->GetDefaultExtension();
        name.Replace("/", "_");
        // The owner is declared outside this branch because the copy must still exist while the
        // dialog runs; the folder goes when the function returns.
        copyFolder = std::make_unique<TempCopyFolder>();
        if (!copyFolder->IsOk()) {
            MessageBox(MainWindow(), copyFolder->Error(), AppCaption(), MB_ICONEXCLAMATION | MB_OK);
            return;
        }
        radioFile = AppendPath(copyFolder->Path(), name);
        // Saved without becoming the document's file, without recording it as the last file, and with the
        // document's modified state as it was, whatever the save does.
        struct Restore {
            // The reference must stay the first member: members are initialised in the order of
            // declaration, and the next two read through it.
            CBaseDocument& doc;
            const BYTE flags = doc.m_nStepFlags2;
            const bool modified = doc.IsModified();
            ~Restore() {
                // Runs at the end of this branch, before the dialog, and also on the early return.
                // SaveToFile clears the modified flag on success, so setting it again also brings
                // back the title's mark.
                doc.m_nStepFlags2 = flags;
                doc.SetModifiedFlag(modified);
            }
        } restore{*this};
        m_nStepFlags2 |= kNoLastFileRecord;
        if (!SaveToFile(radioFile))
            return; // the failed save was reported
    }
    mail->SetRadioFile(radioFile);
    mail->DoModal();
}
