/*
 * Prompts for a transfer and turns its outcome into IDOK or IDCANCEL. The entry points at the end
 * go through RunPrompt to DoModal, where InitPrompt asks the owner window for the title data and
 * the steps before the dialog shows. OK then runs a transfer engine modally on top of the prompt,
 * and the engine's result closes both. The write engine is made before the prompt shows and is
 * held in m_writeIO, while a read engine lives only for one press of OK.
 */
#include "Portline/IOPrompt.h"

#include <algorithm>
#include <array>
#include <vector>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include "Platform/ComError.h"
#include "Platform/Help.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Portline/AutoRichEditCtrl.h"
#include "Portline/IOBase.h"
#include "Portline/Resources.h"
#include "Respack/Respack.h"
#include "Sheetbase/TemplateText.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
constexpr DWORD kJapanese = 6;
// The buffer the owner writes a line into, and the size it is told.
constexpr int kLineBuffer = 200;
// One less than the buffer, which starts zeroed: an owner that writes all 199 units still leaves a
// zero in the last one.
constexpr int kLineBufferTold = 199;
constexpr int kModuleTypeBuffer = 200;

LRESULT Ask(HWND owner, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(owner, message, wParam, lParam);
}

} // namespace

CIOPrompt::CIOPrompt(bool reading, HWND owner, int baud, int dataBits, int parity, int stopBits)
    : m_reading(reading), m_owner(owner), m_baud(baud), m_dataBits(dataBits), m_parity(parity),
      m_stopBits(stopBits) {}

// Covers the ends that pass by OnOK and OnCancel, such as an exception out of InitPrompt. When
// those two end the prompt they have already reset m_writeIO.
CIOPrompt::~CIOPrompt() {
    if (m_writeIO)
        m_writeIO->ClosePort();
}

int CIOPrompt::DoModal() {
    const plat::ResourceModule* module = portline::DialogModule(kIOPromptDialogId);
    plat::ResourceModuleGuard guard(module);
    if (!module->LoadDialog(this, plat::WindowFromHandle(m_owner), kIOPromptDialogId))
        return IDCANCEL;
    // The -1 is seen only by a direct caller of DoModal; RunPrompt folds it into IDCANCEL.
    if (!InitPrompt())
        return -1;
    Bind(wxEVT_BUTTON, &CIOPrompt::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CIOPrompt::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        wxCommandEvent cancel;
        OnCancel(cancel);
    });
    plat::BindHelpKey(this, m_owner, kTransferStepsHelpTopic);
    const int result = ShowModal();
    return result == IDOK ? IDOK : IDCANCEL;
}

bool CIOPrompt::InitPrompt() {
    // The template holds a place for the instruction list; the list itself is made here.
    wxWindow* place = plat::GetDlgItem(this, kInstructionControlId);
    m_instructions = new CAutoRichEditCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(460, 120));
    if (place) {
        // Replace looks through nested sizers too and only detaches the old window, so the place
        // has to be destroyed separately or it would stay on the dialog.
        GetSizer()->Replace(place, m_instructions, true);
        place->Destroy();
    } else {
        GetSizer()->Insert(0, m_instructions, 1, wxALL | wxEXPAND, 10);
    }
    m_instructions->SetName(wxString::Format("%d", kInstructionControlId));

    std::array<char16_t, kModuleTypeBuffer> typeBuffer{};
    const LRESULT typeLength =
        Ask(m_owner, UM_GET_MODULE_TYPE, kModuleTypeBuffer, reinterpret_cast<LPARAM>(typeBuffer.data()));
    const wxString type = plat::ReadUtf16(typeBuffer.data(), typeBuffer.size());
    // Cuts the type into the two fields of the title: "FTM12" gives "FTM" and "12", "AB34" gives
    // "AB" and "34".
    const size_t split = type.StartsWith("FTM") ? 3 : 2;

    wxString title;
    UINT instructionMessage = UM_GET_READ_INSTRUCTION;
    if (m_reading) {
        title = typeLength > 0
                    ? sheetbase::FillFields(GetResString(5256), {type.Left(split), type.Mid(split)})
                    : GetResString(4067);
    } else {
        // Made this early so that a missing cable ends the prompt before it shows. The answer of
        // OpenPort is not used here; OnOK calls it again and goes by that answer.
        m_writeIO = std::make_unique<CWriteIO>(m_owner, m_baud, m_dataBits, m_parity, m_stopBits);
        if (m_writeIO->GetInitCompleted() == -1) {
            m_writeIO.reset();
            return false;
        }
        m_writeIO->OpenPort(false);
        title = typeLength > 0
                    ? sheetbase::FillFields(GetResString(5257), {type.Left(split), type.Mid(split)})
                    : GetResString(4001);
        instructionMessage = UM_GET_WRITE_INSTRUCTION;
    }
    SetTitle(title);
    FillInstructions(instructionMessage);
    return true;
}

void CIOPrompt::FillInstructions(UINT message) {
    const DWORD language = plat::Registry::User().ReadDword(kSettingsKey, "Language").value_or(0);

    std::vector<wxString> lines;
    // Each request is the same message without an index, so the owner has to step through its
    // lines itself and answer 0 after the last one.
    for (;;) {
        std::array<char16_t, kLineBuffer> line{};
        if (!Ask(m_owner, message, kLineBufferTold, reinterpret_cast<LPARAM>(line.data())))
            break;
        lines.push_back(plat::ReadUtf16(line.data(), line.size()));
    }

    const wxString spacing = "\\pard\\lang1033\\f0\\fs18  \\li600 \\ri500 \\par ";
    // A hanging indent in twips: the first line starts at 725 - 325 = 400 and wrapped lines at
    // 725, to the right of the number.
    const wxString numbered = "\\pard\\lang1033\\f0\\fs18  \\li725 \\ri500 \\fi-325 ";
    if (language == kJapanese) {
        // The RTF stream goes through the ANSI code page, so the lines go in afterwards as plain text.
        wxString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 MS UI "
                       "Gothic;}{\\f1\\fnil\\fcharset128 MS UI Gothic;}}\\viewkind4\\uc1\\pard";
        for (size_t i = 0; i < lines.size(); ++i)
            rtf += spacing + numbered + wxString::Format("%d. ", static_cast<int>(i + 1)) + "\\par ";
        rtf += "\\par}";
        m_instructions->LoadRtfText(rtf);
        for (size_t i = 0; i < lines.size(); ++i) {
            const wxString mark = wxString::Format("%d. ", static_cast<int>(i + 1));
            // Looks for the number the RTF left as a placeholder. Going from the top down, item 1
            // is met before the "1. " inside "11. ", and the replacement has a tab after the dot,
            // so a finished number no longer matches.
            const long at = m_instructions->GetValue().Find(mark);
            if (at == wxNOT_FOUND)
                continue;
            // The flag waits for the last item. With no lines it stays false, and FitInstructions
            // leaves the dialog's size alone.
            if (i + 1 == lines.size())
                m_resizeEnabled = true;
            m_instructions->Replace(at, at + static_cast<long>(mark.length()),
                                    wxString::Format("%d.\t%s", static_cast<int>(i + 1), lines[i].Left(249)));
        }
    } else {
        wxString rtf =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;} }\\viewkind4\\uc1"
            "\\pard\\lang1033\\f0\\fs18 ";
        for (size_t i = 0; i < lines.size(); ++i)
            rtf += spacing + numbered + wxString::Format("%d.\t%s", static_cast<int>(i + 1), lines[i]) +
                   "\\par ";
        rtf += "\\par}";
        m_resizeEnabled = true;
        m_instructions->LoadRtfText(rtf);
    }
    FitInstructions();
}

void CIOPrompt::FitInstructions() {
    if (!m_resizeEnabled)
        return;
    // The cached size is that of the last layout, so the layout has to come first.
    m_instructions->LayoutContent();
    const int wanted = m_instructions->GetBuffer().GetCachedSize().y + 10;
    const wxRect screen =
        wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(this), 0))).GetClientArea();
    // The inner max keeps the upper limit from falling below 60, as std::clamp requires. On a
    // client area 900 high the limit is 600: a list of 300 asks for 310 and gets it, one of 800
    // gets 600.
    const int height = std::clamp(wanted, 60, std::max(60, screen.height * 2 / 3));
    m_instructions->SetMinSize(wxSize(m_instructions->GetMinSize().x, height));
    Fit();
    CentreOnParent();
}

void CIOPrompt::RunEngine(CIOBase& engine) {
    const int result = engine.DoModal();
    EndPrompt(result == IDOK ? IDOK : IDCANCEL);
}

void CIOPrompt::EndPrompt(int code) {
    SetReturnCode(code);
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void CIOPrompt::OnOK(wxCommandEvent&) {
    try {
        if (m_reading) {
            CReadIO engine(m_owner, m_baud, m_dataBits, m_parity, m_stopBits);
            if (engine.GetInitCompleted() == -1) {
                EndPrompt(IDCANCEL);
                return;
            }
            // A port that does not open leaves the prompt up for another try.
            if (!engine.OpenPort(false))
                return;
            RunEngine(engine);
        } else {
            if (!m_writeIO || !m_writeIO->OpenPort(false))
                return;
            RunEngine(*m_writeIO);
            // RunEngine has already ended the prompt; dropping the engine here keeps the
            // destructor from calling ClosePort on it.
            m_writeIO.reset();
        }
    } catch (const plat::ComError& e) {
        // A port service that fails ends the transfer; the user learns why.
        e.ReportError();
        // Dropped without ClosePort, so that the destructor does not turn again to an engine whose
        // service has just failed.
        m_writeIO.reset();
        EndPrompt(IDCANCEL);
    }
}

void CIOPrompt::OnCancel(wxCommandEvent&) {
    if (m_writeIO) {
        m_writeIO->ClosePort();
        m_writeIO.reset();
    }
    EndPrompt(IDCANCEL);
}

namespace {

int RunPrompt(bool reading, HWND owner, int baud, int dataBits, int parity, int stopBits) {
    CIOPrompt prompt(reading, owner, baud, dataBits, parity, stopBits);
    const int result = prompt.DoModal();
    return result == IDOK ? IDOK : IDCANCEL;
}

} // namespace

extern "C" {

int ReadIO(HWND owner, int baud, int dataBits, int parity, int stopBits) {
    return RunPrompt(true, owner, baud, dataBits, parity, stopBits);
}

int WriteIO(HWND owner, int baud, int dataBits, int parity, int stopBits) {
    return RunPrompt(false, owner, baud, dataBits, parity, stopBits);
}

int ReadIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits) {
    return RunPrompt(true, owner, baud, dataBits, parity, stopBits);
}

int WriteIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits) {
    return RunPrompt(false, owner, baud, dataBits, parity, stopBits);
}
}
