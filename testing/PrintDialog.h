// The desktop's print dialog in tests: answered through its own controls once on screen, and the PDF file
// its file printer wrote.
#pragma once

#include <optional>

#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/timer.h>

namespace suitetest {

// What the user does in the desktop's print dialog.
struct PrintChoice {
    wxString file;                 // prints to this PDF file through the file printer; empty: Cancel
    int fromPage = 0, toPage = 0;  // a range of pages (from 1); 0: the pages as offered
    std::optional<bool> landscape; // turns the paper (the dialog's Page Setup); unset: as offered
    bool selection = false;        // prints the selection, as offered
};

// Answers the desktop's print dialog, the toolkit's own window, once it is on screen: the choice is put into
// its controls and its Print (or Cancel) button is pressed. The print job then runs as it does for the user.
class PrintDialogAnswerer : public wxModalDialogHook {
public:
    explicit PrintDialogAnswerer(PrintChoice choice);
    ~PrintDialogAnswerer() override;
    PrintDialogAnswerer(const PrintDialogAnswerer&) = delete;
    PrintDialogAnswerer& operator=(const PrintDialogAnswerer&) = delete;

    // The print dialogs this answerer was given.
    int calls = 0;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void OnTimer(wxTimerEvent& event);

    PrintChoice m_choice;
    const wxDialog* m_dialog = nullptr;
    bool m_chosen = false;
    wxTimer m_timer;
    wxStopWatch m_watch;
};

// What a PDF file the print job wrote holds: its page count (-1 when it is no such file) and whether its
// first page is wider than tall.
struct PdfFacts {
    int pages = -1;
    bool landscape = false;
};
PdfFacts ReadPdf(const wxString& path);

} // namespace suitetest
