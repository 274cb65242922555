#include "testing/DialogAnswerer.h"
#include "testing/PrintDialog.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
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

// The toolkit's own dialogs: their windows are the toolkit's, not the suite's (the page setup runs the
// desktop's own dialog in a loop of its own, which no answer of ours could end once it is shown).
bool IsCommonDialog(wxDialog* dialog) {
    return dynamic_cast<wxFileDialog*>(dialog) || dynamic_cast<wxDirDialog*>(dialog) ||
           dynamic_cast<wxColourDialog*>(dialog) || dynamic_cast<wxFontDialog*>(dialog) ||
           dynamic_cast<wxMessageDialogBase*>(dialog) || dynamic_cast<wxPageSetupDialogBase*>(dialog);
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
    // A newer answerer took it; the print dialog is the PrintDialogAnswerer's.
    if (IsAnswered(dialog) || dynamic_cast<wxPrintDialogBase*>(dialog))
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

namespace {

// The desktop's print dialog on screen, if any.
GtkDialog* ShownPrintDialog() {
    GtkDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !found; w = w->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
            found = GTK_DIALOG(w->data);
    g_list_free(windows);
    return found;
}

void PressButton(GtkDialog* dialog, int response) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
    if (button && gtk_widget_is_sensitive(button))
        gtk_button_clicked(GTK_BUTTON(button));
    else
        ADD_FAILURE() << "the print dialog's button " << response << " cannot be pressed";
}

} // namespace

PrintDialogAnswerer::PrintDialogAnswerer(PrintChoice choice) : m_choice(std::move(choice)) {
    m_timer.Bind(wxEVT_TIMER, &PrintDialogAnswerer::OnTimer, this);
    Register();
}

PrintDialogAnswerer::~PrintDialogAnswerer() {
    m_timer.Stop();
    if (m_dialog)
        std::erase(AnsweredDialogs(), m_dialog);
    Unregister();
}

int PrintDialogAnswerer::Enter(wxDialog* dialog) {
    if (m_dialog || !dynamic_cast<wxPrintDialogBase*>(dialog) || DialogAnswerer::IsAnswered(dialog))
        return wxID_NONE;
    ++calls;
    m_dialog = dialog;
    m_chosen = false;
    AnsweredDialogs().push_back(dialog);
    m_watch.Start();
    m_timer.Start(10);
    return wxID_NONE;
}

void PrintDialogAnswerer::Exit(wxDialog* dialog) {
    if (dialog != m_dialog)
        return;
    m_timer.Stop();
    std::erase(AnsweredDialogs(), dialog);
    m_dialog = nullptr;
}

void PrintDialogAnswerer::OnTimer(wxTimerEvent&) {
    GtkDialog* shown = ShownPrintDialog();
    if (!shown) {
        if (m_watch.Time() >= kOnScreenLimitMs) {
            m_timer.Stop();
            ADD_FAILURE() << "the print dialog never came on screen";
        }
        return;
    }
    if (m_choice.file.empty()) {
        m_timer.Stop();
        PressButton(shown, GTK_RESPONSE_CANCEL);
        return;
    }
    auto* dialog = GTK_PRINT_UNIX_DIALOG(shown);
    if (!m_chosen) {
        m_chosen = true;
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
        gtk_print_settings_set_printer(settings, "Print to File");
        gchar* uri = g_filename_to_uri(m_choice.file.utf8_str(), nullptr, nullptr);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
        g_free(uri);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        if (m_choice.fromPage > 0) {
            GtkPageRange range{m_choice.fromPage - 1, std::max(m_choice.toPage, m_choice.fromPage) - 1};
            gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
            gtk_print_settings_set_page_ranges(settings, &range, 1);
        }
        if (m_choice.selection)
            gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_SELECTION);
        gtk_print_unix_dialog_set_settings(dialog, settings);
        g_object_unref(settings);
        // A4, the paper the suite's own page counts assume when no printer says otherwise.
        GtkPageSetup* page = gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(dialog));
        GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
        gtk_page_setup_set_paper_size(page, a4);
        gtk_paper_size_free(a4);
        if (m_choice.landscape)
            gtk_page_setup_set_orientation(page, *m_choice.landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                     : GTK_PAGE_ORIENTATION_PORTRAIT);
        gtk_print_unix_dialog_set_page_setup(dialog, page);
        g_object_unref(page);
        return;
    }
    // The printers come in one by one; the file printer is chosen as soon as it is listed.
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    if (printer && g_strcmp0(gtk_printer_get_name(printer), "Print to File") == 0) {
        m_timer.Stop();
        PressButton(shown, GTK_RESPONSE_OK);
    } else if (m_watch.Time() >= kOnScreenLimitMs) {
        m_timer.Stop();
        ADD_FAILURE() << "the print dialog never offered the file printer";
        PressButton(shown, GTK_RESPONSE_CANCEL);
    }
}

PdfFacts ReadPdf(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PdfFacts facts;
    std::smatch match;
    if (bytes.rfind("%PDF-", 0) != 0)
        return facts;
    if (std::regex_search(bytes, match, std::regex(R"(/Type\s*/Pages\b[^>]*?/Count\s+(\d+))")))
        facts.pages = std::stoi(match[1]);
    if (std::regex_search(bytes, match,
                          std::regex(R"(/MediaBox\s*\[\s*[\d.]+\s+[\d.]+\s+([\d.]+)\s+([\d.]+)\s*\])")))
        facts.landscape = std::stod(match[1]) > std::stod(match[2]);
    return facts;
}

} // namespace suitetest
