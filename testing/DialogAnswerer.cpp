#include "testing/DialogAnswerer.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "testing/UserActions.h"

namespace suitetest {
namespace {

// How long a dialog may take to come on screen before the test gives up on it.
constexpr long kOnScreenLimitMs = 30000; // a loaded machine draws slowly

std::vector<const wxDialog*>& AnsweredDialogs() {
    static std::vector<const wxDialog*> dialogs;
    return dialogs;
}

// The toolkit's own dialogs: their windows are the toolkit's, not the suite's.
bool IsCommonDialog(wxDialog* dialog) {
    return dynamic_cast<wxFileDialog*>(dialog) || dynamic_cast<wxDirDialog*>(dialog) ||
           dynamic_cast<wxColourDialog*>(dialog) || dynamic_cast<wxFontDialog*>(dialog) ||
           dynamic_cast<wxMessageDialogBase*>(dialog);
}

} // namespace

// One dialog being shown: waits until the toolkit has drawn it, then checks it and answers it.
class DialogAnswerer::Shown {
public:
    Shown(wxDialog* dialog, const std::function<int(wxDialog*)>& answer)
        : m_dialog(dialog), m_answer(answer) {
        m_drawSignal = g_signal_connect_after(dialog->GetHandle(), "draw", G_CALLBACK(OnDraw), this);
        // Controls placed into their dialog after it was made are shown by the toolkit when it next goes
        // idle: the dialog is complete once it was drawn and then idle.
        dialog->Bind(wxEVT_IDLE, &Shown::OnIdle, this);
        m_timer.Bind(wxEVT_TIMER, &Shown::OnTimer, this);
        m_timer.Start(5);
    }
    ~Shown() {
        m_timer.Stop();
        if (m_drawSignal && m_dialog->GetHandle())
            g_signal_handler_disconnect(m_dialog->GetHandle(), m_drawSignal);
        m_dialog->Unbind(wxEVT_IDLE, &Shown::OnIdle, this);
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    const wxDialog* Dialog() const { return m_dialog; }

private:
    static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer self) {
        static_cast<Shown*>(self)->m_drawn = true;
        return FALSE;
    }

    void OnIdle(wxIdleEvent& event) {
        m_complete = m_complete || m_drawn;
        event.Skip();
    }

    void OnTimer(wxTimerEvent&) {
        if (!m_dialog->IsModal()) { // it ended by itself
            m_timer.Stop();
            return;
        }
        // The toolkit's timers also fire while the program waits in a yield for one kind of event (the
        // clipboard's answer, say), which holds back every other event: a user's click waits for its end.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop && loop->IsYielding())
            return;
        if (!m_complete) {
            if (m_watch.Time() < kOnScreenLimitMs)
                return;
            m_timer.Stop();
            ADD_FAILURE() << "the dialog \"" << m_dialog->GetTitle().utf8_string()
                          << "\" never came on screen";
            m_dialog->EndModal(wxID_CANCEL);
            return;
        }
        m_timer.Stop();
        for (const std::string& problem : LayoutProblems(m_dialog))
            ADD_FAILURE() << "dialog \"" << m_dialog->GetTitle().utf8_string() << "\": " << problem;
        const int result = m_answer(m_dialog);
        if (m_dialog->IsModal() && result != wxID_NONE)
            m_dialog->EndModal(result);
    }

    wxDialog* m_dialog;
    const std::function<int(wxDialog*)>& m_answer;
    gulong m_drawSignal = 0;
    bool m_drawn = false;
    bool m_complete = false;
    wxTimer m_timer;
    wxStopWatch m_watch;
};

DialogAnswerer::DialogAnswerer(std::function<int(wxDialog*)> answer) : m_answer(std::move(answer)) {
    Register();
}

DialogAnswerer::~DialogAnswerer() {
    for (const auto& shown : m_shown)
        std::erase(AnsweredDialogs(), shown->Dialog());
    Unregister();
}

bool DialogAnswerer::IsAnswered(const wxDialog* dialog) {
    return std::find(AnsweredDialogs().begin(), AnsweredDialogs().end(), dialog) != AnsweredDialogs().end();
}

int DialogAnswerer::Enter(wxDialog* dialog) {
    if (IsAnswered(dialog)) // a newer answerer took it
        return wxID_NONE;
    ++calls;
    if (IsCommonDialog(dialog))
        return m_answer(dialog);
    AnsweredDialogs().push_back(dialog);
    m_shown.push_back(std::make_unique<Shown>(dialog, m_answer));
    return wxID_NONE;
}

void DialogAnswerer::Exit(wxDialog* dialog) {
    auto it =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const auto& s) { return s->Dialog() == dialog; });
    if (it == m_shown.end())
        return;
    m_shown.erase(it);
    std::erase(AnsweredDialogs(), dialog);
}

} // namespace suitetest
