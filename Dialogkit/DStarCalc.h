// The D-STAR dialogs that radio modules of digital-voice radios open: the route calculator (one channel), the
// advanced calculator (a set of channels on one source) and the calculator for DR memories. They read the
// repeater databases the updater keeps current and write channels with their route fields into the owner's
// grid through the radio view's messages.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

#include "Platform/Resources.h"
#include "Platform/Types.h"
#include "Platform/Window.h"
#include "Sheetbase/ImportData.h"
#include "Sheetbase/StdMemory.h"

class CGroupCheck;
class CXHtmlTree;
class DebugLogSender;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
struct sqlite3;
struct sqlite3_stmt;

namespace svc {
class IBandPlan;
}

inline constexpr UINT kDStarCalcDialogId = 146;
inline constexpr UINT kDStarCalcAdvancedDialogId = 147;
inline constexpr UINT kDRMemDStarCalcDialogId = 153;

namespace dstar {

// Where the dialogs remember the user's choices and find their databases.
inline constexpr const char* kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\DStarCalc";

// The owner's band flags (UM_GET_BAND_FLAGS).
inline constexpr int kBand1200 = 1;
inline constexpr int kBand430 = 2;
inline constexpr int kBand144 = 4;

// The mask of the hotspot frequency: three digits, a point, five digits (units of 10 Hz).
inline constexpr const char* kFrequencyMask = "[0-9][0-9][0-9].[0-9][0-9][0-9][0-9][0-9]";

// The blanks that make a, the blanks and b exactly 8 characters long (none when a and b are that long).
wxString Space(const wxString& a, const wxString& b);
// A module's text from its frequency, offset (whole Hz as text) and direction: "145.3400 -0.6000"; empty
// when the frequency is 0.
wxString FormatFrequencies(const wxString& frequency, const wxString& offset, const wxString& direction);
// A result column as text: NULL reads as empty, trailing blanks are dropped, at most 79 characters.
wxString GetFieldValue(sqlite3_stmt* statement, int column);

// Positions of the columns of "dstar2.db"'s repeaters in a whole-row read.
enum RepeaterColumns {
    kColCallsign = 2,
    kColCity = 6,
    kColState = 7,
    kColCountry = 8,
    kColGroup = 9,
    kColModuleC = 11, // frequency, offset, direction
    kColModuleB = 14,
    kColModuleA = 17,
};
wxString GetFieldValue(sqlite3_stmt* statement, RepeaterColumns column);

// One prepared statement, finalized when it goes; values are bound, never spliced into the text.
class Statement {
public:
    Statement(sqlite3* db, const wxString& sql, std::initializer_list<wxString> values = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    // The next row; false at the end or on an error.
    bool Step();
    wxString Text(int column) const { return GetFieldValue(m_stmt, column); }
    double Real(int column) const;
    int Int(int column) const;
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// The first column of every row of a statement; an empty list when it cannot be prepared.
std::vector<wxString> QueryColumn(sqlite3* db, const wxString& sql,
                                  std::initializer_list<wxString> values = {});

// The digital-voice channel record: zeroed, in use, DV, tones 10, power 2, no bank.
void InitDigitalVoiceRecord(StdMemory& record);
// Receive frequency, offset, direction and transmit frequency from a module text ("145.3400 -0.6000") or a
// plain frequency; without a band plan the frequencies stay as they were.
void SetFrequencies(StdMemory& record, const wxString& text, svc::IBandPlan* bandPlan);

// The masked frequency edit: the digits at the mask's places up to the first place not filled, and the text
// the edit shows for such digits.
wxString MaskedDigits(const wxString& shown);
wxString MaskedText(const wxString& digits);
// The hotspot frequency digits: the entered ones, or a default for the radio's bands, filled with zeros to
// eight digits.
wxString HotspotDigits(const wxString& entered, int bandFlags);
// The digits (units of 10 Hz) as MHz with six places: "14400000" -> "144.000000".
wxString HotspotFrequencyText(const wxString& digits);

} // namespace dstar

// What the three dialogs share: the owner and its band flags and name length, the band-plan service, the
// database, the channel list and the writing of one channel into the owner's grid.
class CDStarDialogBase : public wxDialog, public plat::MessageTarget {
public:
    ~CDStarDialogBase() override;

    // Runs the dialog modally for the channel labels (tab-separated, one per row of the owner's grid).
    void DoModal(const wxString& channelLabels);
    // Closes the database and, when the dialog tried to open it, stores the remembered values.
    bool DestroyWindow();

    // The shared helpers, kept for radio modules that call them.
    static wxString Space(const wxString& a, const wxString& b) { return dstar::Space(a, b); }
    void SendToGrid(int, int channel, StdMemory* record, const wxString& name, const wxString& comment,
                    const wxString& yourCall, const wxString& rpt1, const wxString& rpt2);
    void SetName() {}
    void SetComment() {}

    int GetBandFlags() const { return m_bandFlags; }
    // The path of the database the dialog looked at.
    const wxString& GetDatabasePath() const { return m_dbPath; }

protected:
    CDStarDialogBase(HWND owner, UINT templateId, const char* pathValue, const char* fileName, int maxRows);

    // The dialog's own start; false when it ended at once.
    virtual bool OnInitDialog() = 0;
    // Stores the dialog's remembered values.
    virtual void SaveSettings() {}

    // Finds and opens the database, then fills the channel list; false when the dialog must end (no data).
    bool StartDatabase();
    // Fills a list with the countries a statement gives; the database's complaints are shown ("Open Error").
    void FillCountries(wxChoice* list, const char* sql, bool skipEmpty);
    bool HasBand(int flag) const { return (m_bandFlags & flag) != 0; }
    // The row number of the selected channel entry (0 when none), and the number of entries.
    int SelectedChannel() const;
    int ChannelEntries() const;
    bool AutoIncrement() const;

    wxString ReadText(const char* name) const;
    DWORD ReadDword(const char* name, DWORD missing) const;
    void WriteText(const char* name, const wxString& value) const;
    void WriteDword(const char* name, DWORD value) const;

    template <class T> T* Item(int id) const;
    void Trace(const wxString& text);
    // Shows a message box owned by the dialog.
    int Box(const wxString& text, const wxString& caption, UINT style);

    HWND m_hOwner;
    UINT m_templateId;
    const char* m_pathValue;
    const char* m_fileName;
    int m_maxRows;
    int m_bandFlags = 7;
    int m_nameLength = 0;
    std::unique_ptr<svc::IBandPlan> m_bandPlan;
    sqlite3* m_db = nullptr;
    bool m_triedOpen = false;
    wxString m_dbPath;
    wxString m_labels;
    std::unique_ptr<DebugLogSender> m_trace;
    wxChoice* m_channels = nullptr;
    wxCheckBox* m_autoIncrement = nullptr;

private:
    bool OpenDatabase();
    void FillChannelList();
    bool m_destroyed = false;
};

// One channel: a function, a source repeater module (or a hotspot), a destination or reflector; the route
// fields are computed and may be edited before Apply writes the channel.
class CDStarCalc : public CDStarDialogBase {
public:
    explicit CDStarCalc(HWND owner);
    ~CDStarCalc() override;

    enum Function {
        kLocalRepeater,
        kLocalRepeaterWithGateway,
        kEchoTest,
        kRepeaterStatus,
        kSourceRoute,
        kSpecificUser,
        kLinkToRepeater,
        kLinkToReflector,
        kUnlink,
        kDVAccessPoint
    };
    enum HotspotFunction {
        kDVEchoTest,
        kDVRepeaterStatus,
        kDVSourceRoute,
        kDVSpecificUser,
        kDVLinkToRepeater,
        kDVLinkToReflector,
        kDVUnlink
    };

    void OnSelChange_cbFunction();
    void OnSelChange_cbDVAPFunction();
    void OnEditChange_cbSourceRepeaterCountry();
    void OnSelChange_cbSourceRepeaterCity();
    void OnSelChange_cbSourceRepeaterCallsign();
    void OnSelChange_lbSourceRepeaterModules();
    void OnEditChange_cbDestinationRepeaterCountry();
    void OnSelChange_cbDestinationRepeaterCity();
    void OnSelChange_cbDestinationRepeaterCallsign();
    void OnLvnItemchangedListReflectors(long item);
    void OnEnChangeEduser();
    void OnEnKillfocusEdDVAPFrequency();
    void OnBnApply();

protected:
    bool OnInitDialog() override;
    void SaveSettings() override;

private:
    void InitReflectorList();
    void InitDestinationRepeaterList();
    void ToggleSourceFields(bool hotspot);
    void ToggleSourceControls(bool enable);
    void ToggleDestinationFields(bool enable, bool reflectors);
    void ClearModuleLists();
    int FunctionIndex() const;
    int HotspotFunctionIndex() const;
    void FillCities(wxChoice* list, const wxString& country, bool gatewayOnly);
    size_t FillCallsigns(wxChoice* list, const wxString& country, const wxString& city, bool gatewayOnly);
    void SetResult(const wxString& yourCall, const wxString& rpt1, const wxString& rpt2);

    bool m_allRepeaters = false;
    bool m_gatewaySource = false;
    bool m_follow = false;
    bool m_reflectorsFilled = false;
    wxString m_country, m_city, m_callsign, m_module, m_dvapFrequency;

    wxChoice *m_function = nullptr, *m_dvapFunction = nullptr;
    wxChoice *m_srcCountry = nullptr, *m_srcCity = nullptr, *m_srcCallsign = nullptr;
    wxChoice *m_dstCountry = nullptr, *m_dstCity = nullptr, *m_dstCallsign = nullptr;
    wxListBox *m_srcModules = nullptr, *m_dstModules = nullptr;
    wxListCtrl* m_reflectors = nullptr;
    wxTextCtrl *m_dvapFrequencyEdit = nullptr, *m_user = nullptr, *m_frequency = nullptr, *m_rpt1 = nullptr,
               *m_rpt2 = nullptr, *m_yourCall = nullptr, *m_channelName = nullptr;
};

// A set of channels on one source: talk, echo, status and unlink, typed routes, ticked repeaters and
// reflectors.
class CDStarCalcAdvanced : public CDStarDialogBase {
public:
    explicit CDStarCalcAdvanced(HWND owner);
    ~CDStarCalcAdvanced() override;

    void FillCountryCombo();
    void InitRepeaterTree();
    void InitReflectorTree();
    void OnEditChange_cbSourceRepeaterCountry();
    void OnSelChange_cbSourceRepeaterState();
    void OnSelChange_cbSourceRepeaterCity();
    void OnSelChange_cbSourceRepeaterCallsign();
    void OnSelChange_lbSourceRepeaterModules();
    void OnBnClickedBnRptSearch();
    void OnCheckSourceRepeater();
    void OnCheckDVAPHotspot();
    void OnCheckCompleteRPT();
    void OnEnKillfocusEdDVAPFrequency();
    void OnEnKillfocusEdDVAPName();
    void OnBnClickedBnresetrepeaters();
    void OnBnClickedBnresetreflectors();
    void OnBnApply();
    void OnBnClickedBnapply() { OnBnApply(); }
    void OnBnClickedCkshowgroups() {}
    void OnEnKillfocusEddvapfrequency1() {}

    CXHtmlTree* GetRepeaterTree() const { return m_repeaterTree; }
    CXHtmlTree* GetReflectorTree() const { return m_reflectorTree; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    void SaveSettings() override;

private:
    void OnTreeRepeaterCheckbox(UINT treeId);
    void ShowCounts();
    void FillCities();
    bool HotspotMode() const;
    void SetMode(bool hotspot);
    void SetFixedNames(const wxString& base);
    // Chooses the remembered source again (not the toolkit's Restore of a minimized window).
    void RestoreSource();

    wxString m_country, m_state, m_city, m_callsign, m_module, m_dvapFrequency, m_dvapName;
    DWORD m_channelNameChoice = 0;
    DWORD m_routing = 1;

    CGroupCheck *m_sourceCheck = nullptr, *m_hotspotCheck = nullptr;
    wxChoice *m_countryList = nullptr, *m_stateList = nullptr, *m_cityList = nullptr,
             *m_callsignList = nullptr, *m_direction = nullptr, *m_routingList = nullptr;
    wxListBox* m_modules = nullptr;
    wxTextCtrl *m_search = nullptr, *m_dvapFrequencyEdit = nullptr, *m_dvapNameEdit = nullptr,
               *m_rpt1 = nullptr, *m_rpt2 = nullptr, *m_routingText = nullptr, *m_frequency = nullptr,
               *m_yourCall = nullptr, *m_channelName = nullptr;
    wxCheckBox* m_complete = nullptr;
    wxCheckBox* m_fixedChecks[4] = {};
    wxTextCtrl* m_fixedNames[4] = {};
    wxRadioButton *m_nameCallsign = nullptr, *m_nameCity = nullptr;
    CXHtmlTree *m_repeaterTree = nullptr, *m_reflectorTree = nullptr;
    wxStaticText *m_repeaterCount = nullptr, *m_reflectorCount = nullptr;
    wxWindow* m_apply = nullptr;
};

// Channels for a radio's DR repeater list: one per ticked repeater module, with its group, position and the
// DR values only a DR-capable radio module answers.
class CDRMemDStarCalc : public CDStarDialogBase {
public:
    explicit CDRMemDStarCalc(HWND owner);
    ~CDRMemDStarCalc() override;

    void InitRepeaterTree();
    void OnBnApply();
    void OnBnClickedBnapply() { OnBnApply(); }
    void OnBnClickedCkApplyAsGroupShown();
    void OnBnClickedBnresetrepeaters();
    void OnBnClickedCkshowgroups() {}

    CXHtmlTree* GetRepeaterTree() const { return m_tree; }
    // The DR group names as read from the owner (an empty name is a free group).
    const std::vector<wxString>& GetGroupTable() const { return m_groups; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The region of a DR group name; the name itself when the table has no such group.
    static wxString RegionOf(const wxString& group);
    // The Japanese call area of a call-area digit ('0'-'9').
    static wxString JapaneseCallArea(wxChar digit);

protected:
    bool OnInitDialog() override;

private:
    void ShowCount();

    std::vector<wxString> m_groups;
    LRESULT m_groupCount = 0;
    CXHtmlTree* m_tree = nullptr;
    wxStaticText* m_count = nullptr;
    wxCheckBox *m_useCallsign = nullptr, *m_asShown = nullptr, *m_repeaterUse = nullptr;
    wxRadioButton *m_replace = nullptr, *m_append = nullptr;
    wxStaticText* m_groupLabel = nullptr;
    wxChoice* m_groupList = nullptr;
};

template <class T> T* CDStarDialogBase::Item(int id) const {
    return dynamic_cast<T*>(plat::GetDlgItem(this, id));
}

// The entries radio modules call: each runs its dialog modally for the owner view and the channel labels.
void RunDStarCalc(HWND owner, const wxString& channelLabels);
void RunDStarCalcAdvanced(HWND owner, const wxString& channelLabels);
void RunDRMemoryDStarCalcAdvanced(HWND owner, const wxString& channelLabels);
