// Sort: the dialog in which the user chooses how the radio view sorts its channel rows.
#include <algorithm>

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include "Comport/Portwiz.h"
#include "Comport/Resources.h"
#include "Platform/Help.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"

namespace {

template <class T> T* Control(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(plat::GetDlgItem(dialog, id));
}

bool Checked(wxWindow* dialog, int id) {
    auto* radio = Control<wxRadioButton>(dialog, id);
    return radio && radio->GetValue();
}

// The choices of the dialog's controls, as the options carry them.
void ReadChoices(wxDialog& dialog, SortOptions& options) {
    auto* first = Control<wxComboBox>(&dialog, 5001);
    auto* second = Control<wxComboBox>(&dialog, 5002);
    // A typed text that names no entry leaves its list without a selection.
    auto selection = [](wxComboBox* box) {
        return box ? box->FindString(box->GetValue(), true) : wxNOT_FOUND;
    };
    options.firstKey = selection(first) + 1;
    options.secondKey = selection(second);
    options.order = Checked(&dialog, 5003) ? 1 : Checked(&dialog, 5004) ? 2 : 0;
    options.range = !Checked(&dialog, 5005) && Checked(&dialog, 5006) ? 1 : 0;
}

} // namespace

bool Sort(HWND owner, SortOptions& options) {
    SortOptions copy;
    copy.count = std::clamp<int32_t>(options.count, 0, kSortNameSlots);
    for (int k = 0; k < copy.count; ++k)
        copy.names[k] = options.names[k];

    const plat::ResourceModule* language = portwiz::LanguageModuleWithImportTemplates();
    int result = -1;
    if (language) {
        plat::ResourceModuleGuard resources(language);
        wxDialog dialog;
        wxWindow* parent = plat::WindowFromHandle(owner);
        if (language->LoadDialog(&dialog, parent ? wxGetTopLevelParent(parent) : nullptr, 5005)) {
            auto* first = Control<wxComboBox>(&dialog, 5001);
            auto* second = Control<wxComboBox>(&dialog, 5002);
            if (second)
                second->Append("None");
            for (int k = 0; k < copy.count; ++k) {
                const wxString name = copy.names[k] ? wxString(copy.names[k]) : wxString();
                if (first)
                    first->Append(name);
                if (second)
                    second->Append(name);
            }
            if (first && first->GetCount() > 0)
                first->SetSelection(0);
            if (second)
                second->SetSelection(0);
            if (auto* ascending = Control<wxRadioButton>(&dialog, 5003))
                ascending->SetValue(true);
            if (auto* selected = Control<wxRadioButton>(&dialog, 5005))
                selected->SetValue(true);
            // OK ends with 0 and Cancel with -1; every other command is taken as handled.
            dialog.Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& event) {
                if (event.GetId() == wxID_OK)
                    dialog.EndModal(0);
                else if (event.GetId() == wxID_CANCEL)
                    dialog.EndModal(-1);
            });
            dialog.SetEscapeId(wxID_CANCEL);
            plat::BindHelpKey(&dialog, owner, kSortHelpTopic);
            result = dialog.ShowModal();
            if (result == 0)
                ReadChoices(dialog, copy);
        }
    }
    // The whole record goes back: the choices (zero after Cancel), the names given and null beyond them.
    options = copy;
    return result == 0;
}
