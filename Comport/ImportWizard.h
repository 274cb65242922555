// The import wizard's pages: lines to skip (files only), delimiter and qualifier, column mapping, and the
// rows to import with the hand-over on Finish.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/listctrl.h>
#include <wx/wizard.h>

#include "Comport/ImportState.h"

class wxPanel;
class wxProgressDialog;
class wxStaticText;

namespace portwiz {

// Each step's help contexts: the classic help file's and the help book's, steps 1 to 4 in order.
struct StepHelp {
    int winHelp;
    int htmlHelp;
};
inline constexpr StepHelp kStepHelp[] = {{200, 201}, {201, 202}, {202, 203}, {203, 204}};

// A page's list (5011) as a virtual list: it asks for the texts of the rows it draws only, so that a long
// source shows its first rows at once and takes no memory per row shown.
class CPreviewList : public wxListCtrl {
public:
    using TextOf = std::function<wxString(long row, long column)>;
    using CheckedOf = std::function<bool(long row)>;
    // Takes the place of the template's list, with its size, style and name.
    explicit CPreviewList(wxListCtrl* templateList);
    void ShowRows(size_t count, TextOf text, CheckedOf checked = nullptr);
    // A cell's text as the page gives it, without the list's own lookup of the whole row.
    wxString Text(long row, long column) const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    bool OnGetItemIsChecked(long item) const override;

private:
    TextOf m_text;
    CheckedOf m_checked;
};

// A progress window with Cancel for a step over many rows; it shows only once the step takes long.
class CLongStep {
public:
    CLongStep(wxWindow* parent, const wxString& title, size_t total);
    ~CLongStep();
    // False once the user cancelled.
    bool Update(size_t done, const wxString& text);

private:
    wxWindow* m_parent;
    wxString m_title;
    size_t m_total;
    std::chrono::steady_clock::time_point m_start, m_updated;
    std::unique_ptr<wxProgressDialog> m_dialog;
    bool m_cancelled = false;
};

// What every page shares: its template's form inside the page, its list (5011), its caption and help.
class CImportStepBase : public wxWizardPageSimple {
public:
    // The page of templateId, which must hold the controls listed.
    CImportStepBase(wxWizard* wizard, ImportState& state, UINT templateId,
                    std::initializer_list<int> controls, int winHelp, int htmlHelp);
    const wxString& GetCaption() const { return m_caption; }
    CPreviewList* GetList() const { return m_list; }
    // The columns of the list: titles, each as wide as its title and the texts of the first rows.
    void SetColumns(const std::vector<wxString>& titles);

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

    // The fields of a row of the state, split at d; the last row asked for is kept, as the list asks
    // column by column.
    const std::vector<wxString>& RowFieldsOf(size_t row, wxChar d);
    void ForgetRowFields() { m_cachedRow = SIZE_MAX; }
    // The state's rows as found last, split at d.
    void ShowRows(wxChar d);
    // Pages 2 and 3: the rows from the skip count on, split at d; titles "Column n" or "Ignore".
    void ShowSplitRows(wxChar d, bool numberedTitles);

    ImportState& m_state;
    wxPanel* m_form = nullptr;
    CPreviewList* m_list = nullptr;

private:
    void OnChanged(wxWizardEvent& event);
    void OnChanging(wxWizardEvent& event);
    void OnCancel(wxWizardEvent& event);
    void OnHelp(wxWizardEvent& event);

    wxString m_caption;
    int m_winHelp, m_htmlHelp;
    bool m_initialised = false;
    size_t m_cachedRow = SIZE_MAX;
    wxChar m_cachedDelimiter = 0;
    std::vector<wxString> m_cachedFields;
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
    void ShowLines();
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
    void OnSetActive() override;
    bool OnWizardNext() override;

private:
    // Shows the rows from the skip count on and maps their columns to fields by the titles found.
    void Map();
    // Maps columns to fields by the fields of a row when it reads as titles; the number of columns mapped.
    // The rows of values begin at row firstData.
    int AutoMap(const std::vector<wxString>& first, size_t firstData);
    // Whether the first rows of values hold whole numbers only in the column (and some number).
    bool WholeNumbers(int column, size_t firstData) const;
    void SetColumnTitle(int column, const wxString& title);
    // Names the line taken for the titles; an empty note hides it.
    void ShowTitleRowNote(const wxString& note);

    std::vector<int> m_entries;
    int m_selected = -1;
    wxStaticText* m_titleRowNote = nullptr;
    // What the columns were mapped for: the lines skipped and the delimiter.
    size_t m_mappedSkip = 0;
    wxChar m_mappedDelimiter = 0;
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
    void ShowList();
    void OnItemChecked(long item, bool on);
    // The text of a shown row in a source column, cut to the cell limit.
    wxString CellText(size_t shownRow, size_t column);
    // A value the view left out of a row it placed: the source row and the field.
    struct LeftOutValue {
        size_t row;
        size_t field;
    };
    // Tells which rows the view left out, by line and receive frequency, and which values of the rows it
    // placed, by line, field and text.
    void ReportLeftOut(const std::vector<size_t>& rows, const std::vector<LeftOutValue>& values);

    int m_start = 0;
    int m_available = 0;
    int m_selected = 0;
    bool m_countingSuspended = false;
    std::vector<bool> m_hidden;
    // The rows the list shows (indexes of the state's rows), whether each is checked, and the source
    // column of each list column.
    std::vector<size_t> m_rows;
    std::vector<char> m_checked;
    std::vector<size_t> m_columns;
};

// Builds the wizard (page 1 only for a file) and runs it; true when it ended with Finish.
bool RunImportWizard(ImportState& state, wxWindow* parent, bool fromFile);

} // namespace portwiz
