// Answers the modal dialogs a GUI test causes, as a user meets them. Each dialog of the suite that is shown
// while the answerer lives goes through the toolkit's own show path (realised, laid out, initialised by the
// toolkit); once it has been drawn on screen its layout is checked (LayoutProblems) and the function acts on
// its shown controls. A dialog the function left open is ended with the function's result, unless that is
// wxID_NONE: the dialog then runs on in its own loop until it ends by itself (a transfer watched at work, as
// the user leaves it be). The toolkit's own common dialogs (files, folders, colours, fonts, messages, page
// setup), whose windows are not ours, are answered without being shown.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace suitetest {

class DialogAnswerer : public wxModalDialogHook {
public:
    explicit DialogAnswerer(std::function<int(wxDialog*)> answer);
    ~DialogAnswerer() override;
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // The dialogs this answerer was given.
    int calls = 0;

    // Whether a living answerer has taken this dialog (the test guard lets such a dialog be shown).
    static bool IsAnswered(const wxDialog* dialog);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    class Shown;
    std::function<int(wxDialog*)> m_answer;
    std::vector<std::unique_ptr<Shown>> m_shown;
};

} // namespace suitetest
