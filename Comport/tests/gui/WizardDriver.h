// Driving the import wizard from a test: pressing its buttons, clicking page controls, and a radio view
// stand-in that records what the wizard tells it.
#pragma once

#include <vector>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/wizard.h>

#include "Comport/ImportWizard.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"

namespace wiztest {

struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// The radio view as the wizard sees it: records the messages and takes frequencies starting with "14" as
// valid.
class FakeView : public plat::MessageTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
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
};

// One callback call, the record read back field by field.
struct Row {
    std::vector<wxString> fields;
    int channel;
    int mode;
};

inline std::vector<Row> rows;
inline std::vector<int> widths;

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
    explicit Driver(wxDialog* dialog) : wizard(dynamic_cast<wxWizard*>(dialog)) {}

    portwiz::CImportStepBase* Page() const {
        return dynamic_cast<portwiz::CImportStepBase*>(wizard->GetCurrentPage());
    }
    wxString Caption() const { return Page() ? Page()->GetCaption() : wxString(); }
    template <class T> T* Ctrl(int id) const { return dynamic_cast<T*>(plat::GetDlgItem(Page(), id)); }
    wxListCtrl* List() const { return Page()->GetList(); }

    void Press(wxWindowID id) {
        wxWindow* button = wizard->FindWindow(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void Next() { Press(wxID_FORWARD); }
    void Back() { Press(wxID_BACKWARD); }
    void Cancel() { Press(wxID_CANCEL); }
    // The result the modal run would have ended with.
    int Result() const { return wizard->GetCurrentPage() ? wxID_NONE : wizard->GetReturnCode(); }

    void Check(int id, bool on) {
        auto* box = Ctrl<wxCheckBox>(id);
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void Radio(int id) {
        auto* radio = Ctrl<wxRadioButton>(id);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    void Click(int id) {
        wxWindow* button = plat::GetDlgItem(Page(), id);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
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
