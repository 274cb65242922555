// The RadioReference list: checks the user's account with the directory's web service, walks the chosen state
// or county down through its counties, categories, agencies and subcategories, collects every frequency
// record into one result tree, and shows the records as channel rows.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "Listmill/BaseView.h"
#include "Listmill/RadioReferenceLogin.h"
#include "Listmill/RadioReferenceService.h"

class CRadioReferenceView : public CBaseView {
public:
    CRadioReferenceView();
    ~CRadioReferenceView() override;

    void OnInitialUpdate() override;
    UINT GetCloseNotification() const override { return UM_RADIOREFERENCE_FRAME_CLOSED; }
    bool RunSearchDialog() override;
    UINT GetColumnTitleId(int index, UINT firstTitleId) const override;

    // Keeps the six values for the search, then asks the service for the account's data: true when the
    // account is valid. Why a check failed without an answer is in GetLastFailure. The window that asks is
    // disabled while the service is asked.
    bool VerifyAccount(int stateId, const wxString& stateName, int countyId, const wxString& countyName,
                       const wxString& userId, const wxString& password, wxWindow* asking = nullptr);
    // Empty when the service answered the last account check.
    const wxString& GetLastFailure() const { return m_lastFailure; }

    // One search into the result tree, with the prompt.
    void RunRadioReferenceSearch();

    // The tone kind (0 none, 1 tone, 2 tone squelch, 3 DCS) of a tone text; value gets its value part.
    static int ParseToneText(const wxString& text, wxString& value, uint32_t rxHz);

    int GetRecordCount() const { return m_recordCount; }
    const pugi::xml_document& GetResult() const { return m_result; }
    // The prompt while a search runs, else null.
    CSearchPrompt* GetPrompt() const { return m_prompt; }
    const StdMemory* GetRecords() const { return m_records.data(); }

protected:
    void InitSpreadSheet() override;
    void FillGrid() override;

private:
    // The chosen county's id in the state's own county list: the built-in tables do not know every id.
    // The table's id when the list does not name the county or the state gave no list.
    int DirectoryCountyId();
    // One service call each and the walk below it, while the search's prompt is up; false when the search
    // was cancelled.
    bool QueryStateInfo(int stateId, const wxString& stateName);
    bool QueryCountyInfo(int countyId, const wxString& countyName);
    void QueryAgencyInfo(int agencyId, const wxString& countyName, const wxString& agencyName);
    void QuerySubcatFreqs(const wxString& subcatId, const wxString& countyName, const wxString& label);
    // Calls one operation: false (and nothing in answer) when no answer came. While the search's prompt is up
    // its Cancel stops the call; otherwise a progress window stands over the wait and asking is disabled.
    bool Request(const std::string& operation, const std::string& idName, const wxString& idText,
                 pugi::xml_document& answer, wxWindow* asking = nullptr);
    // A fault answer to getStateInfo or getCountyInfo: its text in a box; true when the answer was one.
    bool ShowFault(const pugi::xml_document& answer);
    // Handles waiting events, then tests the cancel flag.
    bool CancelPoint();

    wxString m_stateName;
    wxString m_countyName;
    pugi::xml_document m_result;
    int m_stateId = 0;
    int m_countyId = -1;
    rrservice::Account m_account;
    rrservice::ServiceSettings m_service;
    wxString m_lastFailure;
    CSearchPrompt* m_prompt = nullptr; // the toolkit deletes it once destroyed
    bool m_cancel = false;
};
