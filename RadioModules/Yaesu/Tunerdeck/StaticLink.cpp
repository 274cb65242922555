#include "RadioModules/Yaesu/Tunerdeck/StaticLink.h"

#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"

const wxColour CStaticLink::kUnvisited(0, 0, 255);
const wxColour CStaticLink::kVisited(128, 0, 128);

namespace {

// Room round the text for the focus rectangle.
constexpr int kFocusMargin = 1;

bool OpenWithDesktop(const wxString& target) {
    // A target that does not open only beeps: the toolkit's own error box stays away.
    wxLogNull quiet;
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
    if (wxGenericHyperlinkCtrl* control = m_control.get()) {
        control->Unbind(wxEVT_HYPERLINK, &CStaticLink::OnActivated, this);
        control->Unbind(wxEVT_DESTROY, &CStaticLink::OnDestroy, this);
        control->Unbind(wxEVT_PAINT, &CStaticLink::OnPaint, this);
    }
}

bool CStaticLink::SubclassDlgItem(int id, wxWindow* parent) {
    auto* text = dynamic_cast<wxStaticText*>(plat::GetDlgItem(parent, id));
    if (!text)
        return false;
    // No context menu: the link offers nothing but opening.
    auto* control = new wxGenericHyperlinkCtrl(
        text->GetParent(), text->GetId(), text->GetLabel(), m_link.empty() ? text->GetLabel() : m_link,
        text->GetPosition(), text->GetSize(), wxHL_ALIGN_CENTRE | wxNO_BORDER, text->GetName());
    control->SetFont(text->GetFont().Underlined());
    control->SetInitialSize(control->GetBestSize() + wxSize(2 * kFocusMargin, 2 * kFocusMargin));
    control->SetNormalColour(kUnvisited);
    control->SetVisitedColour(kVisited);
    control->MoveAfterInTabOrder(text);
    control->Show(text->IsShown());
    wxSizer* sizer = text->GetContainingSizer();
    if (sizer)
        sizer->Replace(text, control);
    text->Destroy();
    if (sizer)
        control->GetParent()->Layout();
    m_control = control;
    ShowColour();
    control->Bind(wxEVT_HYPERLINK, &CStaticLink::OnActivated, this);
    control->Bind(wxEVT_DESTROY, &CStaticLink::OnDestroy, this);
    control->Bind(wxEVT_PAINT, &CStaticLink::OnPaint, this);
    return true;
}

void CStaticLink::OnPaint(wxPaintEvent&) {
    wxGenericHyperlinkCtrl* control = m_control.get();
    if (!control)
        return;
    wxPaintDC dc(control);
    dc.SetFont(control->GetFont());
    dc.SetTextForeground(control->GetForegroundColour());
    const wxRect client = control->GetClientRect();
    const wxSize text = dc.GetTextExtent(control->GetLabel());
    // Centred, as the control finds the text under the pointer.
    dc.DrawText(control->GetLabel(), (client.width - text.x) / 2, (client.height - text.y) / 2);
    // The theme's focus outline is too faint to find on a bare text: a dotted frame in the link's colour.
    if (control->HasFocus()) {
        dc.SetPen(wxPen(control->GetForegroundColour(), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(client);
    }
}

void CStaticLink::ShowColour() {
    if (wxGenericHyperlinkCtrl* control = m_control.get()) {
        control->SetVisited(m_color == kVisited);
        control->SetForegroundColour(m_color);
        control->SetHoverColour(m_color);
        control->Refresh();
    }
}

bool CStaticLink::TryOpen(const wxString& target) {
    return !target.empty() && CurrentOpener()(target);
}

bool CStaticLink::Open() {
    wxGenericHyperlinkCtrl* control = m_control.get();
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
    if (opened)
        m_color = kVisited;
    else
        wxBell();
    // The control shows itself visited as it reports the click; only an open that worked may leave it so.
    ShowColour();
    return opened;
}

void CStaticLink::OnActivated(wxHyperlinkEvent&) {
    // Handled here: the toolkit would otherwise hand the address to the browser itself.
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
