// The DMR directory dialogs for radio modules of DMR radios: users (contacts) and repeaters found in an
// online DMR ID directory by country, state and city, handed to the owner view on Apply. Both are
// modeless: the caller creates the window, shows it and forgets the object, which goes with its window.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/string.h>

#include "Platform/Types.h"

struct StdMemory;
class wxComboBox;
class wxTextCtrl;

namespace plat {
class CSpreadSheet;
}
namespace svc {
class IBandPlan;
}

// One directory user as the contacts dialog hands it to its owner: fixed zero-terminated UTF-16 fields,
// every unit after a terminator zero.
#pragma pack(push, 1)
struct DMRCONTACT {
    char16_t id[8];
    char16_t callsign[10];
    char16_t fname[25];
    char16_t surname[25];
    char16_t city[50];
    char16_t state[50];
    char16_t country[25];
};
#pragma pack(pop)
static_assert(sizeof(DMRCONTACT) == 386);
static_assert(offsetof(DMRCONTACT, callsign) == 16 && offsetof(DMRCONTACT, fname) == 36 &&
              offsetof(DMRCONTACT, surname) == 86 && offsetof(DMRCONTACT, city) == 136 &&
              offsetof(DMRCONTACT, state) == 236 && offsetof(DMRCONTACT, country) == 336);

// Where the directory's web API lies: a setting of the installation, empty until it is set up.
inline constexpr const char* kDMRDirectoryKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kDMRDirectoryValue = "DMRDirectoryAddress";

namespace dialogkit {

// What both directory dialogs share: the search fields kept per dialog in the registry, the search itself
// and the grid of results.
class DMRDirectoryDialog : public wxDialog {
public:
    // The owner is the message target of every notice; no window yet.
    DMRDirectoryDialog(HWND owner, UINT templateId, const wxString& registryKey);
    ~DMRDirectoryDialog() override;

    using wxDialog::SetParent;
    void SetParent(HWND owner) { m_owner = owner; }

    // Creates the window from the dialog's template and sets it up; false when the template is missing.
    bool Create();

    // The directory's address for a search: the base address, the path and the query with every value
    // encoded; empty when no country is given.
    static std::string SearchUrl(const wxString& base, const std::string& path, const wxString& country,
                                 const wxString& state, const wxString& city);

    void OnBnClickedOk();
    void OnBnClickedBtnselectall();
    void OnBnClickedBtnunselect();
    virtual void OnBnClickedBtnapply() = 0;
    // Posts the closed notice to the owner and destroys the window; the object goes with it.
    void OnCancel();
    // Kept for the callers that use it; there is nothing to fill.
    void FillList() {}

protected:
    virtual bool OnInitDialog();
    // Takes the search fields from the controls.
    void TakeFields();
    // Runs one search of the directory path and fills the grid with the named members of each result;
    // false when the answer holds no readable "results" (said naming what was asked for: "contacts"...).
    bool Search(const std::string& path, const char* what, const char* const* members, int count);
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;
    static void ShowRowCountError();
    // An empty grid with the given column headers, selecting whole rows.
    void SetHeaders(const char* const* headers, int count);

    HWND m_owner;
    wxString m_strKey;
    UINT m_templateId;
    wxString m_strCountry, m_strState, m_strCity;
    plat::CSpreadSheet* m_Grid = nullptr;
    wxComboBox* m_country = nullptr;
    wxTextCtrl* m_state = nullptr;
    wxTextCtrl* m_city = nullptr;

private:
    void OnClose(wxCloseEvent& event);
    void ReadSettings();
    void WriteSettings();
    virtual void SetUpGrid() = 0;
    virtual bool OnSearch() = 0;
    virtual void NoticeOwnerOfStart() {}
    virtual UINT ClosedNotice() const = 0;
};

} // namespace dialogkit

class CDMRContacts : public dialogkit::DMRDirectoryDialog {
public:
    explicit CDMRContacts(HWND owner = nullptr);
    ~CDMRContacts() override;

    // One search; false when the answer holds no readable "results".
    bool GetContacts();
    // The grid row as a record (the record starts zeroed).
    void ReadRow(int row, DMRCONTACT* contact);
    // Sends the selected rows to the owner as records.
    void OnBnClickedBtnapply() override;

private:
    void SetUpGrid() override;
    bool OnSearch() override { return GetContacts(); }
    UINT ClosedNotice() const override;
};

class CDMRRepeaters : public dialogkit::DMRDirectoryDialog {
public:
    // Also creates the band-plan service; a failure is shown and the dialog goes on without it.
    explicit CDMRRepeaters(HWND owner = nullptr);
    ~CDMRRepeaters() override;

    bool GetRepeaters();
    // The grid row as a channel record (the record starts zeroed); false without the band-plan service.
    bool ReadRow(int row, StdMemory* memory);
    // Writes the selected rows into the owner's memory sheet from the start channel on.
    void OnBnClickedBtnapply() override;

private:
    void SetUpGrid() override;
    bool OnSearch() override { return GetRepeaters(); }
    void NoticeOwnerOfStart() override;
    UINT ClosedNotice() const override;

    std::unique_ptr<svc::IBandPlan> m_pBandPlan;
    wxTextCtrl* m_startChannel = nullptr;
};
