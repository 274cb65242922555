// The built-in frequency lists (weather, FRS, GMRS, MURS, UHF business, marine and off-road racing channels)
// and the "Frequency Lists" dialog that writes the checked channels into the active radio document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <wx/dialog.h>
#include <wx/treebase.h>

#include "Platform/Types.h"
#include "Platform/Window.h"
#include "Sheetbase/StdMemory.h"

class CXHtmlTree;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// One channel of a built-in list: 225 bytes, packed, little-endian, texts UTF-16 with a terminating zero.
#pragma pack(push, 1)
struct FREQUENCYLISTENTRY {
    uint32_t rxFrequency;     // 0, Hz
    uint32_t offsetFrequency; // 4, Hz
    uint8_t offsetDirection;  // 8, bits 0-6: 0 simplex, 1 minus, 2 plus
    uint8_t zero[3];          // 9
    uint8_t operatingMode;    // 12, bits 0-5
    uint8_t flag;             // 13: weather channels and marine CH-15
    uint8_t toneMode;         // 14
    uint8_t ctcssTone;        // 15
    uint8_t rxCtcssTone;      // 16
    uint8_t dcsCode;          // 17
    uint8_t rxDcsCode;        // 18
    uint8_t maxPowerWatts;    // 19
    uint8_t maxPowerTenths;   // 20, used when byte 19 is 0
    uint8_t longName[30];     // 21, 15 UTF-16LE units
    uint8_t shortName[14];    // 51, 7 units
    uint8_t comment[160];     // 65, 80 units

    static constexpr size_t kLongNameUnits = 15;
    static constexpr size_t kShortNameUnits = 7;
    static constexpr size_t kCommentUnits = 80;
    wxString GetLongName() const;
    wxString GetShortName() const;
    wxString GetComment() const;
};
#pragma pack(pop)
static_assert(sizeof(FREQUENCYLISTENTRY) == 225);
static_assert(offsetof(FREQUENCYLISTENTRY, operatingMode) == 12);
static_assert(offsetof(FREQUENCYLISTENTRY, maxPowerTenths) == 20);
static_assert(offsetof(FREQUENCYLISTENTRY, longName) == 21);
static_assert(offsetof(FREQUENCYLISTENTRY, shortName) == 51);
static_assert(offsetof(FREQUENCYLISTENTRY, comment) == 65);

namespace listmill {

struct FrequencyList {
    wxString title;
    std::vector<FREQUENCYLISTENTRY> channels;
};

// The seven lists in the order of the tree.
const std::vector<FrequencyList>& GetFrequencyLists();

// The tree text of a channel: "162.400000 - Weather1".
wxString FormatFrequencyListItem(const FREQUENCYLISTENTRY& entry);

// What the radio view told about its name column.
struct NameRules {
    bool showNames = false;
    LRESULT nameCase = 1;
    LRESULT nameLength = 0;
};

// The channel record written for a list channel.
StdMemory BuildFrequencyListChannel(const FREQUENCYLISTENTRY& entry, const NameRules& rules);

} // namespace listmill

// Control ids of dialog 1052.
inline constexpr int IDD_FREQUENCY_LISTS = 1052;
inline constexpr int IDC_FREQUENCY_TREE = 1072;
inline constexpr int IDC_CHECKED_COUNT = 1073;
inline constexpr int IDC_START_CHANNEL = 1074;

class CFrequencyLists : public wxDialog, public plat::MessageTarget {
public:
    CFrequencyLists(wxWindow* parent, const wxString& text);

    CXHtmlTree* GetTree() const { return m_tree; }
    wxString GetCountText() const;
    wxTextCtrl* GetStartChannel() const { return m_startChannel; }
    // The channel of a tree item, nullptr for a list's title.
    const FREQUENCYLISTENTRY* GetEntry(const wxTreeItemId& item) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Fills the tree when the dialog is shown.
    bool OnInitDialog();
    // "Apply": the checked channels go into the radio view, from the start channel on.
    void OnApply();
    // Writes the checked channels into the radio view behind the handle.
    void WriteChecked(HWND radioView);
    // The view of the active document window of the main window; nullptr when there is none.
    HWND FindRadioView() const;

    CXHtmlTree* m_tree = nullptr;
    wxString m_text;
    wxStaticText* m_count = nullptr;
    wxTextCtrl* m_startChannel = nullptr;
    std::map<void*, const FREQUENCYLISTENTRY*> m_entries;
};

// Runs the dialog modally with the owner as its parent.
void RunFrequencyLists(wxWindow* owner, const wxString& text);
