// The instruction prompt of a transfer: the radio's numbered steps, then OK opens the cable and runs the
// block transfer engine modally. ReadIO and WriteIO are the library's entry points for a radio view.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "Platform/Types.h"

class CAutoRichEditCtrl;
class CIOBase;
class CWriteIO;

inline constexpr UINT kIOPromptDialogId = 11002;
inline constexpr int kInstructionControlId = 11005;
// The page of the owner view's help book that F1 in the prompt opens, in either direction.
inline constexpr const char* kTransferStepsHelpTopic = "transfer_steps.htm";

class CIOPrompt : public wxDialog {
public:
    CIOPrompt(bool reading, HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CIOPrompt() override;

    // 1 = the transfer ended well; 2 = cancelled or failed (the failure was shown); -1 = a write found no
    // cable and showed nothing more.
    int DoModal();

private:
    // Title and instruction lines; false when the prompt ends before it is shown.
    bool InitPrompt();
    // Builds the numbered instruction list from the owner's lines.
    void FillInstructions(UINT message);
    // Grows the dialog so that the whole list shows without scrolling, within the screen.
    void FitInstructions();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    // Runs an engine whose port is open; the prompt's result follows its result.
    void RunEngine(CIOBase& engine);
    void EndPrompt(int code);

    bool m_reading;
    HWND m_owner;
    int m_baud, m_dataBits, m_parity, m_stopBits;
    std::unique_ptr<CWriteIO> m_writeIO;
    bool m_resizeEnabled = false;
    CAutoRichEditCtrl* m_instructions = nullptr;
};

// The entry points a radio view calls: each runs the prompt for its direction and answers 1 when the image
// was moved, 2 when it was cancelled or failed (the failure was shown). The three-wire twins behave alike.
extern "C" {
int ReadIO(HWND owner, int baud, int dataBits, int parity, int stopBits);
int WriteIO(HWND owner, int baud, int dataBits, int parity, int stopBits);
int ReadIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits);
int WriteIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits);
}
