// The import wizard's pages: lines to skip (files only), delimiter and qualifier, column mapping, and the
// rows to import with the hand-over on Finish.
#pragma once

#include <initializer_list>
#include <vector>

#include <wx/wizard.h>

#include "Comport/ImportState.h"

class wxListCtrl;
class wxPanel;

namespace portwiz {

// Each step's help contexts: the classic help file's and the help book's, steps 1 to 4 in order.
struct StepHelp {
    int winHelp;
    int htmlHelp;
};
inline constexpr StepHelp kStepHelp[] = {{200, 201}, {201, 202}, {202, 203}, {203, 204}};

// What every page shares: its template's form inside the page, its list (5011), its caption and help.
class CImportStepBase : public wxWizardPageSimple {
public:
    // The page of templateId, which must hold the controls listed.
    CImportStepBase(wxWizard* wizard, ImportState& state, UINT templateId,
                    std::initializer_list<int> controls, int winHelp, int htmlHelp);
    const wxString& GetCaption() const { return m_caption; }
    wxListCtrl* GetList() const { return m_list; }

protected:
    // The control of the page's template with that id.
    template <class T> T* Item(int id) const {
        return dynamic_cast<T*>(FindWindow(wxString::Format("%d", id)));
    }
    // Runs the first time the page is shown.
    virtual void OnInitPage() {}
    // Runs every time the page becomes active (after OnInitPage the first time).
    virtual void OnSetActive() {}
    // Next (or Finish on the last page); false keeps the wizard on the page.
    virtual bool OnWizardNext() { return true; }
    virtual void OnLeavePage() {}

    ImportState& m_state;
    wxPanel* m_form = nullptr;
    wxListCtrl* m_list = nullptr;

private:
    void OnChanged(wxWizardEvent& event);
    void OnChanging(wxWizardEvent& event);
    void OnCancel(wxWizardEvent& event);
    void OnHelp(wxWizardEvent& event);

    wxString m_caption;
    int m_winHelp, m_htmlHelp;
    bool m_initialised = false;
};

// Page 1: how many lines at the top of a file are left out.
class CImportStep1 : public CImportStepBase {
public:
    CImportStep1(wxWizard* wizard, ImportState& state);
    // One step of the up-down control by delta (the control's acceleration gives larger ones).
    void Step(int delta);

protected:
    void OnInitPage() override;

private:
    void ShowSkip();
};

// Page 2: the field delimiter and the text qualifier, with a preview of the split.
class CImportStep2 : public CImportStepBase {
public:
    CImportStep2(wxWizard* wizard, ImportState& state);
    wxChar GetDelimiter() const { return m_delimiter; }

protected:
    void OnInitPage() override;
    void OnSetActive() override;
    bool OnWizardNext() override;

private:
    void Preview();
    void OnRadio(wxCommandEvent& event);
    void OnOtherText(wxCommandEvent& event);
    void OnQualifier(wxCommandEvent& event);

    wxChar m_delimiter = '\t';
    int m_qualifierIndex = 0;
};

// Page 3: which source column carries which import field.
class CImportStep3 : public CImportStepBase {
public:
    CImportStep3(wxWizard* wizard, ImportState& state);
    // Column j's entry: 0 Ignore, else the field's index + 1.
    const std::vector<int>& GetEntries() const { return m_entries; }
    // A click on column j's title, then a choice from the field list.
    void SelectColumn(int column);
    void ChooseEntry(int entry);

protected:
    void OnInitPage() override;
    bool OnWizardNext() override;

private:
    // Maps columns to fields by the titles in the first shown line; the number of columns mapped.
    int AutoMap();
    void SetColumnTitle(int column, const wxString& title);

    std::vector<int> m_entries;
    int m_selected = -1;
};

// Page 4: the rows to import, the starting memory and the mode; Finish hands the rows over.
class CImportStep4 : public CImportStepBase {
public:
    CImportStep4(wxWizard* wizard, ImportState& state);
    void FillImportPreviewList();
    void SelectAll(bool check);
    void ShowOnlyValidFrequencies(bool on);
    void ShowOnlySelectedColumns(bool on);
    void SetOverwrite(bool on);
    int GetSelectedCount() const { return m_selected; }

protected:
    void OnInitPage() override;
    void OnSetActive() override;
    bool OnWizardNext() override;
    void OnLeavePage() override;

private:
    void ShowValues();
    void OnItemChecked(bool on);
    // The texts of a source line by source column, each cut to the cell limit.
    std::vector<wxString> RowFields(size_t line);

    int m_start = 0;
    int m_available = 0;
    int m_selected = 0;
    bool m_countingSuspended = false;
    std::vector<bool> m_hidden;
};

// Builds the wizard (page 1 only for a file) and runs it; true when it ended with Finish.
bool RunImportWizard(ImportState& state, wxWindow* parent, bool fromFile);

} // namespace portwiz
