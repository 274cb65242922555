// Dialog templates of every resource module may carry the framework's own controls: <object class="CmEdit">
// (a masked edit, disabled until its mask is set) and <object class="CAutoComboBox"> (a multi-column list).
#include <wx/xrc/xmlres.h>

#include "Platform/Resources.h"
#include "Sheetbase/ComboControls.h"
#include "Sheetbase/MaskedEdit.h"

namespace {

class MaskedEditXmlHandler : public wxXmlResourceHandler {
public:
    // GetStyle() in DoCreateResource can only turn style names into bits that were registered
    // here; AddWindowStyles adds those common to windows of every kind.
    MaskedEditXmlHandler() {
        XRC_ADD_STYLE(wxTE_LEFT);
        XRC_ADD_STYLE(wxTE_CENTRE);
        XRC_ADD_STYLE(wxTE_RIGHT);
        AddWindowStyles();
    }
    wxObject* DoCreateResource() override {
        // The macro takes the object the loader was given, if there is one, and makes a new one
        // otherwise. Either way the control is only default-constructed, so Create has to follow.
        XRC_MAKE_INSTANCE(control, CmEdit)
        control->Create(m_parentAsWindow, GetID(), wxString(), GetPosition(), GetSize(), GetStyle(),
                        wxDefaultValidator, GetName());
        SetupWindow(control);
        control->Disable();
        return control;
    }
    bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, "CmEdit"); }
};

class AutoComboBoxXmlHandler : public wxXmlResourceHandler {
public:
    AutoComboBoxXmlHandler() {
        XRC_ADD_STYLE(wxCB_READONLY);
        AddWindowStyles();
    }
    wxObject* DoCreateResource() override {
        // Created without choices: a row consists of an item and its extra columns, which AddRow
        // adds together.
        XRC_MAKE_INSTANCE(control, CAutoComboBox)
        control->Create(m_parentAsWindow, GetID(), wxString(), GetPosition(), GetSize(), 0, nullptr,
                        GetStyle(), wxDefaultValidator, GetName());
        SetupWindow(control);
        return control;
    }
    bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, "CAutoComboBox"); }
};

// The constant exists for the sake of its initializer, which registers both handlers during static
// initialization. Factories are registered rather than handlers because a wxXmlResource owns and
// deletes the handlers added to it.
const bool g_handlersAdded = [] {
    plat::AddControlResourceHandler([] { return new MaskedEditXmlHandler; });
    plat::AddControlResourceHandler([] { return new AutoComboBoxXmlHandler; });
    return true;
}();

} // namespace
