// Driving the import wizard from a test: pressing its buttons, clicking page controls, and a radio view
// stand-in that records what the wizard tells it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "Comport/ImportWizard.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "testing/UserActions.h"

namespace wiztest {

struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// One callback call, the record read back field by field.
struct Row {
    std::vector<wxString> fields;
    int channel;
    int mode;
};

inline std::vector<Row> rows;
inline std::vector<int> widths;

// The radio view as the wizard sees it: records the messages, takes frequencies starting with "14" as
// valid, leaves out the records that refuses names and the fields of a record that leavesOut names.
class FakeView : public plat::MessageTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_IMPORT_RECORD_PLACED)
            return !rows.empty() && refuses && refuses(rows.back()) ? -1 : static_cast<LRESULT>(rows.size());
        if (message == UM_IMPORT_VALUES_LEFT_OUT) {
            const std::vector<int32_t> fields =
                !rows.empty() && leavesOut ? leavesOut(rows.back()) : std::vector<int32_t>{};
            std::copy_n(fields.begin(), std::min<size_t>(fields.size(), wParam),
                        reinterpret_cast<int32_t*>(lParam));
            return static_cast<LRESULT>(fields.size());
        }
        if (message == UM_CHECK_FREQUENCY) {
            const wxString text = plat::ReadUtf16(reinterpret_cast<const char16_t*>(lParam), 64);
            checked.push_back(text);
            return text.StartsWith("14") ? 1 : 0;
        }
        messages.push_back({message, wParam, message == UM_CHECK_FREQUENCY ? 0 : lParam});
        return 1;
    }
    std::vector<Message> messages;
    std::vector<wxString> checked;
    std::function<bool(const Row&)> refuses;
    std::function<std::vector<int32_t>(const Row&)> leavesOut;
};

inline void RecordRow(void* record, int channel, int mode) {
    const auto* units = static_cast<const char16_t*>(record);
    Row row{{}, channel, mode};
    size_t at = 0;
    for (int width : widths) {
        row.fields.push_back(plat::ReadUtf16(units + at, static_cast<size_t>(width)));
        at += static_cast<size_t>(width);
    }
    rows.push_back(row);
}

class Driver {
public:
    // The page on screen when the user takes over shows whole as well.
    explicit Driver(wxDialog* dialog) : wizard(dynamic_cast<wxWizard*>(dialog)) { CheckPage(); }

    portwiz::CImportStepBase* Page() const {
        return dynamic_cast<portwiz::CImportStepBase*>(wizard->GetCurrentPage());
    }
    wxString Caption() const { return Page() ? Page()->GetCaption() : wxString(); }
    template <class T> T* Ctrl(int id) const { return dynamic_cast<T*>(plat::GetDlgItem(Page(), id)); }
    wxListCtrl* List() const { return Page()->GetList(); }

    // The wizard's own buttons; the page they bring shows whole.
    void Next() {
        suitetest::ClickButton(wizard, wxID_FORWARD);
        CheckPage();
    }
    void Back() {
        suitetest::ClickButton(wizard, wxID_BACKWARD);
        CheckPage();
    }
    void CheckPage() const {
        if (!wizard->IsModal())
            return;
        EXPECT_EQ(suitetest::LayoutProblems(wizard), std::vector<std::string>{}) << Caption();
        EXPECT_EQ(suitetest::CutTexts(wizard), std::vector<std::string>{}) << Caption();
    }
    void Cancel() { suitetest::ClickButton(wizard, wxID_CANCEL); }
    // The result the wizard ended with; wxID_NONE while it runs.
    int Result() const { return wizard->IsModal() ? wxID_NONE : wizard->GetReturnCode(); }

    // Clicks a check box of the page when it is not as wanted.
    void Check(int id, bool on) {
        auto* box = Ctrl<wxCheckBox>(id);
        if (box && box->GetValue() != on)
            suitetest::Click(box);
        EXPECT_EQ(box && box->GetValue(), on) << id;
    }
    // Clicks a radio button or a button of the page.
    void Radio(int id) { suitetest::Click(Ctrl<wxRadioButton>(id)); }
    void Click(int id) { suitetest::ClickButton(Page(), id); }
    void Type(int id, const wxString& text) { suitetest::Type(Ctrl<wxTextCtrl>(id), text); }
    // Page 1: the up-down control's arrows, one press at a time, or held until the value moved by delta.
    void Spin(int presses) { suitetest::Spin(Ctrl<wxSpinButton>(5028), presses); }
    void HoldSpin(int delta) { suitetest::HoldSpin(Ctrl<wxSpinButton>(5028), delta); }
    // Page 3: a column's title, then a name from the drop-down list.
    void MapColumn(int column, int entry) {
        suitetest::ClickColumnTitle(List(), column);
        suitetest::Choose(Ctrl<wxChoice>(5020), entry);
    }

    std::vector<wxString> ColumnTitles() const {
        std::vector<wxString> titles;
        for (int c = 0; c < List()->GetColumnCount(); ++c) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            List()->GetColumn(c, item);
            titles.push_back(item.GetText());
        }
        return titles;
    }
    std::vector<wxString> RowTexts(long row) const {
        std::vector<wxString> texts;
        for (int c = 0; c < List()->GetColumnCount(); ++c)
            texts.push_back(List()->GetItemText(row, c));
        return texts;
    }
    wxString Label(int id) const { return plat::GetDlgItem(Page(), id)->GetLabel(); }

    wxWizard* wizard;
};

} // namespace wiztest
