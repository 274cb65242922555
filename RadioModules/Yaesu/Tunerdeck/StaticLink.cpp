#include "RadioModules/Yaesu/Tunerdeck/StaticLink.h"

#include <wx/stattext.h>
#include <wx/utils.h>

#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"

const wxColour CStaticLink::kUnvisited(0, 0, 255);
const wxColour CStaticLink::kVisited(128, 0, 128);

namespace {

bool OpenWithDesktop(const wxString& target) {
    // Web and mail addresses go to the browser, anything else (a file) to its default application.
    if (target.Contains("://") || target.StartsWith("mailto:") || target.StartsWith("www."))
        return wxLaunchDefaultBrowser(target);
    return wxLaunchDefaultApplication(target);
}

CStaticLink::Opener& CurrentOpener() {
    static CStaticLink::Opener opener = OpenWithDesktop;
    return opener;
}

} // namespace

CStaticLink::Opener CStaticLink::SetOpener(Opener opener) {
    Opener previous = CurrentOpener();
    CurrentOpener() = opener ? std::move(opener) : Opener(OpenWithDesktop);
    return previous;
}

CStaticLink::CStaticLink(const wxString& target, bool deleteOnDestroy)
    : m_link(target), m_color(kUnvisited), m_bDeleteOnDestroy(deleteOnDestroy) {}

CStaticLink::~CStaticLink() {
    if (wxStaticText* control = m_control.get()) {
        control->Unbind(wxEVT_LEFT_UP, &CStaticLink::OnLeftUp, this);
        control->Unbind(wxEVT_DESTROY, &CStaticLink::OnDestroy, this);
    }
}

bool CStaticLink::SubclassDlgItem(int id, wxWindow* parent) {
    auto* control = dynamic_cast<wxStaticText*>(plat::GetDlgItem(parent, id));
    if (!control)
        return false;
    m_control = control;
    wxFont font = control->GetFont();
    font.SetUnderlined(true);
    control->SetFont(font);
    control->SetForegroundColour(m_color);
    control->SetCursor(wxCursor(wxCURSOR_HAND));
    control->Bind(wxEVT_LEFT_UP, &CStaticLink::OnLeftUp, this);
    control->Bind(wxEVT_DESTROY, &CStaticLink::OnDestroy, this);
    return true;
}

bool CStaticLink::TryOpen(const wxString& target) {
    return !target.empty() && CurrentOpener()(target);
}

bool CStaticLink::Open() {
    wxStaticText* control = m_control.get();
    bool opened = TryOpen(m_link);
    if (!opened && control) {
        const wxString resource =
            tunerdeck::Ftm300ModuleResources().GetString(static_cast<UINT>(control->GetId()));
        if (!resource.empty()) {
            m_link = resource;
            opened = TryOpen(m_link);
        }
    }
    if (!opened && control && !control->GetLabel().empty()) {
        m_link = control->GetLabel();
        opened = TryOpen(m_link);
    }
    if (!opened) {
        wxBell();
        return false;
    }
    m_color = kVisited;
    if (control) {
        control->SetForegroundColour(m_color);
        control->Refresh();
    }
    return true;
}

void CStaticLink::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    Open();
}

void CStaticLink::OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_control.get())
        return;
    // The control is going: nothing is left to unbind from.
    m_control = nullptr;
    if (m_bDeleteOnDestroy)
        delete this;
}
