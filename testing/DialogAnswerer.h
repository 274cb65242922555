// Answers the modal dialogs a GUI test causes: each one shown while the answerer lives goes to the function,
// whose result ends it without a real modal loop.
#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace suitetest {

class DialogAnswerer : public wxModalDialogHook {
public:
    explicit DialogAnswerer(std::function<int(wxDialog*)> answer) : m_answer(std::move(answer)) {
        Register();
    }
    ~DialogAnswerer() override { Unregister(); }
    int calls = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++calls;
        return m_answer(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> m_answer;
};

} // namespace suitetest
