/*
 * Runs the clone dialog that reads a radio's memory image over a serial or USB cable or writes one
 * to it. Init sizes the buffers and, for a write, builds the whole stream; DoModal then shows the
 * dialog, and OK opens the port, identifies the radio, switches the speed and sends the clone
 * request. From there timers drive OnRxNotify, which collects echo and stream or sends the next
 * chunk until m_position reaches m_streamLength. Pauses are continuations run by Hold instead of
 * sleeps, so the window keeps handling messages, and m_busy and m_holding keep steps from
 * overlapping.
 */
#include "Portline/RadioIOBaseEx.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Platform/ComError.h"
#include "Platform/FileWrite.h"
#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Pace.h"
#include "Platform/Packed.h"
#include "Platform/SerialDevices.h"
#include "Portline/CableSearch.h"
#include "Portline/IOBase.h"
#include "Portline/IcomDataEx.h"
#include "Portline/IcomModels.h"
#include "Portline/Resources.h"
#include "Respack/Respack.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

namespace {

constexpr UINT_PTR kStartTimer = 300;
constexpr UINT_PTR kPollTimer = 199;
constexpr UINT_PTR kTimeoutTimer = 200;
// Ticks of the timeout timer without progress before the transfer is given up. Received bytes and
// sent chunks start the count again.
constexpr short kTicks = 50;
// The longer first count lasts into the transfer just for a clone-only read, where the user starts
// the radio by hand; StartDataTransfer replaces it with kTicks.
constexpr short kFirstTicks = 500;
constexpr int kHelpButton = 1000;
constexpr int kProgressId = 1001;
constexpr int kPromptId = 1008;
constexpr int kThirdLineId = 1009;
constexpr DWORD kDebugLogNote = 0x8405;
// An answer with bytes but no identification is asked again at most this often at one rate.
constexpr int kMaxUnreadableAnswers = 20;
// Entry 0 stands for the rate the port was opened with, so the scan tries that one before the
// listed rates.
constexpr int kScanRates[] = {0, 4800, 9600, 19200, 38400, 57600, 115200, 300};
// The radio's pauses: before its answer is read, after the speed change is sent and before the line's rate
// changes, after each chunk of a write, and before a write is reported done.
constexpr std::chrono::milliseconds kAnswerPause{15};
constexpr std::chrono::milliseconds kSpeedChangePause{150};
constexpr std::chrono::milliseconds kReopenPause{50};
constexpr std::chrono::milliseconds kChunkPause{50};
constexpr std::chrono::milliseconds kWriteEndPause{100};
// While an answer is awaited, the port is looked at again after this.
constexpr std::chrono::milliseconds kReadRetry{1};
// An answer that sends nothing more for longer than this (in whole seconds) is over.
constexpr std::time_t kAnswerQuietSeconds = 3;

wxString Res(UINT id) {
    return GetResString(id);
}

// An upper-case hexadecimal digit character's value; 0 for anything else.
int DigitValue(BYTE c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

wxString ModelName(const BYTE* id) {
    return plat::ReadUtf16(GetIcomModelName(id[0], id[1], id[2], id[3]), 20);
}

} // namespace

// ---- construction

CRadioIOBaseEx::CRadioIOBaseEx(const wxString& modelName, UINT templateId, HWND owner)
    : m_owner(owner), m_modelName(modelName), m_templateId(templateId) {
    m_holdTimer.Bind(wxEVT_TIMER, &CRadioIOBaseEx::OnHoldOver, this);
    // This model has its own pair of templates: 1002 for reading becomes 1102, and anything else
    // becomes 1103.
    if (modelName == "IC2800")
        m_templateId = templateId == 1002 ? 1102 : 1103;
    ClassInit();
}

CRadioIOBaseEx::CRadioIOBaseEx(UINT templateId, HWND owner) : m_owner(owner), m_templateId(templateId) {
    m_holdTimer.Bind(wxEVT_TIMER, &CRadioIOBaseEx::OnHoldOver, this);
    ClassInit();
}

CRadioIOBaseEx::~CRadioIOBaseEx() {
    // An exception that left a destructor would end the program, so failures while closing stop
    // here.
    try {
        KillTimers();
        ClosePort();
    } catch (...) {
        // The port is going away in any case.
    }
}

// SendMessage returns after the owner has handled the message, so callers can pass buffers on
// their own stack through lParam.
LRESULT CRadioIOBaseEx::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_owner, message, wParam, lParam);
}

int CRadioIOBaseEx::Message(const wxString& text, const wxString& caption, UINT style) {
    return ::MessageBox(GetSafeHwnd(), text, caption, style);
}

void CRadioIOBaseEx::Trace(const wxString& text) {
    if (m_debugSender)
        m_debugSender->SendString(text);
}

void CRadioIOBaseEx::TraceBytes(const BYTE* data, int count, DWORD code) {
    if (m_debugSender)
        m_debugSender->SendBytes(data, count, code);
}

void CRadioIOBaseEx::CreateService(bool usb) {
    // The old service is destroyed before the new one is made; a plain assignment would have both
    // alive for a moment.
    m_port.reset();
    m_port = svc::CreatePortService(usb);
}

// Runs from the constructors, so m_owner must already be set. The module's rate is fetched here
// because Init chooses a frame length by it and PrepareRadio compares it with the port's rate.
void CRadioIOBaseEx::ClassInit() {
    m_usb = Ask(UM_USE_USB_CABLE) != 0;
    m_moduleRate = static_cast<int>(Ask(UM_GET_BAUD_RATE));
    m_debugSender = std::make_unique<DebugLogSender>();
    m_debugSender->Clear();
    if (!m_usb) {
        CreateService(false);
        return;
    }
    portline::CableSearch search = portline::EngineCableSearch(*this, m_usb);
    search.trace = [this](const wxString& text) { Trace(text); };
    SaveDefaultPortName(portline::SearchCables(m_owner, search).first);
}

// For a write this must come before Init, which passes the number to the codec while it builds the
// frames.
void CRadioIOBaseEx::SetRadioNumber(BYTE n1, BYTE n2, BYTE n3, BYTE n4) {
    m_radioNumber[0] = n1;
    m_radioNumber[1] = n2;
    m_radioNumber[2] = n3;
    m_radioNumber[3] = n4;
}

// Null and an empty text both leave m_frameFormat empty, and the codec then gets a null end text.
// Like the radio number, it has to be set before Init for a write.
void CRadioIOBaseEx::SetIcomFormat(const unsigned char* text) {
    m_frameFormat.clear();
    if (text)
        m_frameFormat = reinterpret_cast<const char*>(text);
}

// Asks the owner for the transfer's settings, derives frame sizes and an upper estimate of the
// stream, and allocates the buffers. In write mode it also converts the image, so m_writeMode must
// be set by then. The image pointer is kept, not copied, and has to outlive the dialog.
void CRadioIOBaseEx::Init(BYTE* image, const wxString& modelName, int imageSize) {
    m_framesPerTick = 1;
    m_debug = m_owner && Ask(UM_GET_DEBUG_IO) == 1;
    std::array<char16_t, 260> folder{};
    Ask(UM_GET_FILE_LOCATION, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    m_debugFolder = plat::ReadUtf16(folder.data(), folder.size());
    if (modelName.Contains("IC-R10 "))
        m_thirdInstruction = "3: Turn the radio on while pressing V/M key.";

    DWORD dataLength = static_cast<DWORD>(Ask(UM_GET_DATA_LENGTH));
    m_cloneOnly = Ask(UM_GET_CLONE_ONLY) == 1;
    m_identifyRadio = Ask(UM_GET_READ_RADIO_INFO) == 1;
    m_extraPerFrame = static_cast<BYTE>(Ask(UM_GET_ICOM_TIMING) & 0xFF);
    m_frameFormatCode = static_cast<BYTE>(Ask(UM_ICOM_QUERY_FB) & 0xFF);

    // The packed value: start address, frame length, data per frame; one with low bits set is no value.
    if (dataLength & 0x0F)
        dataLength = 0;
    // For example 0x00402C10 means start address 0x0040, frame length 0x2C = 44 and 0x10 = 16 data
    // bytes per frame.
    WORD start = static_cast<WORD>(dataLength >> 16);
    int length = static_cast<int>((dataLength >> 8) & 0xFF);
    int perFrame = static_cast<int>(dataLength & 0xFF);
    // An oversized field drops just the length, which the default case below then computes: 16
    // data bytes with no extra give (16 + 5) * 2 = 42.
    if (length > 100 || perFrame > 100)
        length = 0;
    // Zero would divide by zero in the estimate below.
    if (perFrame == 0)
        perFrame = 16;

    const int size = std::max(imageSize, 0);
    const int x = m_extraPerFrame;
    // The estimate adds overhead per block, the data itself and 100 spare bytes. A 1024-byte image
    // with format 1 and no extra needs 32 * 10 + 2048 + 100 = 2468. Formats 4 and 5 count the data
    // once, not twice, which gives 1444.
    long long estimate = 0;
    switch (m_frameFormatCode) {
    case 1:
    case 6:
    case 7:
        m_frameLength = 76;
        m_dataPerFrame = 64;
        m_framesPerTick = 10;
        estimate = (size / 32) * (x + 10) + 2LL * size + 100;
        start = 0;
        break;
    case 2:
        m_frameLength = 74;
        m_dataPerFrame = 64;
        estimate = (size / 32) * (x + 10) + 2LL * size + 100;
        start = 0;
        break;
    case 3:
        m_frameLength = m_moduleRate == 38400 ? 44 : 82;
        m_dataPerFrame = 32;
        estimate = (size / 16) * (x + 10) + 2LL * size + 100;
        start = 0;
        break;
    case 4:
    case 5:
        m_frameLength = 76;
        m_dataPerFrame = 64;
        estimate = (size / 32) * (x + 10) + size + 100LL;
        start = 0;
        break;
    default:
        m_dataPerFrame = static_cast<BYTE>(perFrame);
        m_frameLength = static_cast<short>(length ? length : (perFrame + 5) * 2 + x);
        estimate = (size / perFrame) * (x + 10) + 2LL * size + 100;
        break;
    }
    // A stream the buffers cannot hold twice over is no stream.
    estimate = std::clamp<long long>(estimate, 0, std::numeric_limits<int>::max() / 2);
    // For a read this is a ceiling until EndFrame finds the real length; for a write the codec's
    // exact count replaces it below.
    m_streamLength = m_streamLimit = static_cast<int>(estimate);

    m_modelName = modelName;
    m_image = image;
    m_imageSize = size;
    m_data.assign(static_cast<size_t>(m_streamLength) * 2, 0);
    // The echo buffer matches the data buffer in size, so an echoed byte can stand at the same
    // index as the byte sent.
    if (m_writeMode)
        m_echo.assign(m_data.size(), 0);

    if (m_writeMode && image) {
        CIcomDataEx codec(static_cast<DWORD>(m_imageSize), static_cast<DWORD>(m_streamLength),
                          static_cast<WORD>(m_frameFormatCode << 8 | m_dataPerFrame),
                          static_cast<WORD>(m_extraPerFrame << 8 | (m_frameLength & 0xFF)), start,
                          m_frameFormat.empty() ? nullptr
                                                : reinterpret_cast<const BYTE*>(m_frameFormat.c_str()));
        codec.SetRadioNumber(m_radioNumber[0], m_radioNumber[1], m_radioNumber[2], m_radioNumber[3]);
        // Frames that do not fit leave nothing to send: the write is refused on OK, not reported done.
        m_buildFailed = codec.ConvertFromImage(image, m_data.data()) == nullptr;
        // The codec reports length 0 when it fails, so both lengths are then 0 and OnOK refuses
        // the write.
        m_streamLength = m_streamLimit = static_cast<int>(codec.GetDataLength());
    }
}

// ---- running the dialog

int CRadioIOBaseEx::DoModal() {
    const plat::ResourceModule* module = portline::DialogModule(m_templateId);
    plat::ResourceModuleGuard guard(module);
    // A template that does not load counts as a cancel, before any button is bound or the port is
    // opened.
    if (!module->LoadDialog(this, plat::WindowFromHandle(m_owner), m_templateId))
        return IDCANCEL;
    m_progress = dynamic_cast<wxGauge*>(plat::GetDlgItem(this, kProgressId));
    // OK runs inside Guarded because opening and writing the port can throw; Cancel just ends the
    // dialog and so works even while a step is pending.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Guarded([this] { OnOK(); }); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_end.End(IDCANCEL); }, wxID_CANCEL);
    if (wxWindow* help = plat::GetDlgItem(this, kHelpButton))
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelp(HelpTopic()); }, help->GetId());
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_end.End(IDCANCEL); });
    OnInitDialog();
    const int result = ShowModal();
    // The window's end: timers, port and buffers go; the caller's image stays the caller's.
    Trace("DestoryWindow");
    // Timers stop before the port goes, so no late tick can reach a closed service. The port and
    // the debug sender are gone afterwards, which makes an object good for one run.
    KillTimers();
    m_holdTimer.Stop();
    if (m_port) {
        Trace("ClosePort");
        ClosePort();
        m_port.reset();
    }
    Trace("Delete m_PioBuf");
    Trace("Delete m_PioBufEcho");
    Trace("Delete m_pDebugIO");
    m_debugSender.reset();
    return result == IDOK ? IDOK : IDCANCEL;
}

void CRadioIOBaseEx::OnInitDialog() {
    m_position = m_echoPosition = 0;
    // A failed build leaves a limit of 0, and the gauge still needs a range of at least 1.
    if (m_progress)
        m_progress->SetRange(std::max(m_streamLimit, 1));
    m_countdown = kFirstTicks;
    // The array starts as zeros and the owner is offered 254 of its 256 units, so the text is
    // terminated even if the owner writes nothing or fills its share.
    std::array<char16_t, 256> prompt{};
    Ask(UM_GET_CLONE_PROMPT, 254, reinterpret_cast<LPARAM>(prompt.data()));
    const wxString text = plat::ReadUtf16(prompt.data(), prompt.size());
    // A text given at run time wraps at the width the template gives its line: a long one makes the dialog
    // taller, never wider than the screen.
    bool changed = false;
    for (const auto& [id, instruction] :
         {std::pair{kThirdLineId, m_thirdInstruction}, std::pair{kPromptId, text}}) {
        auto* line = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, id));
        if (!line || instruction.empty())
            continue;
        // The width is taken before the new label is set, since the label may resize the control.
        const int width = line->GetSize().x;
        line->SetLabel(instruction);
        if (width > 0)
            line->Wrap(width);
        changed = true;
    }
    if (changed && GetSizer())
        GetSizer()->SetSizeHints(this);
    m_busy = false;
    Raise();
}

// Runs a step and shows its error in a message box. The handler sets m_busy because the box has a
// message loop of its own, in which poll ticks and hold continuations would otherwise carry on
// with the failed transfer. It does so after OnRxNotify's own release has run during unwinding.
template <class F> void CRadioIOBaseEx::Guarded(F&& step) {
    m_end.Guard(step, [this](const wxString& text) {
        m_busy = true;
        if (!m_end.Ended())
            Message(text, Res(4042), MB_OK | MB_ICONERROR);
    });
}

// Stores what comes next and returns at once, so a caller must do nothing afterwards that depends
// on it. There is one slot: a second Hold before the first is over replaces its continuation.
// While m_holding is set, polling rests and the timeout does not count down.
void CRadioIOBaseEx::Hold(std::chrono::milliseconds wait, std::function<void()> then) {
    m_holding = true;
    m_afterHold = std::move(then);
    m_holdTimer.StartOnce(static_cast<int>(plat::PacedLength(wait).count()));
}

void CRadioIOBaseEx::OnHoldOver(wxTimerEvent&) {
    if (m_end.Ended())
        return;
    if (m_busy) {
        // A step is still at work (a message box of its own is up): the next one waits for it.
        m_holdTimer.StartOnce(1);
        return;
    }
    // The flag is cleared and the function moved out before it runs, because it may call Hold
    // itself. Otherwise the new continuation would overwrite the one still executing, or be wiped
    // by the reset below.
    m_holding = false;
    const std::function<void()> then = std::move(m_afterHold);
    m_afterHold = nullptr;
    if (then)
        Guarded(then);
}

LRESULT CRadioIOBaseEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        Guarded([this, wParam] { OnTimer(wParam); });
        return 0;
    }
    return MessageTarget::WindowProc(message, wParam, lParam);
}

// With OK disabled a second click cannot start another transfer on the same port, and making
// Cancel the default turns Enter into a way out.
void CRadioIOBaseEx::LockButtons() {
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Disable();
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetDefault();
}

void CRadioIOBaseEx::OnOK() {
    SetTimer(kStartTimer, 10);
}

void CRadioIOBaseEx::ShowHelp(UINT topic) {
    if (!Ask(UM_USE_HTML_HELP))
        return; // no classic help system here
    std::array<char16_t, 260> file{};
    Ask(UM_GET_HELP_FILE, file.size(), reinterpret_cast<LPARAM>(file.data()));
    plat::ShowHelpContext(plat::ReadUtf16(file.data(), file.size()), static_cast<int>(topic));
}

// ---- the port

void CRadioIOBaseEx::SaveDefaultPortName(const wxString& name) {
    m_defaultPortName = portline::DefaultPortNameOf(name);
}

wxString CRadioIOBaseEx::GetPortName() {
    wxString name;
    if (m_port)
        m_port->GetCableName(&name);
    return name;
}

// The result alone does not tell whether the port is open. When the service fails to open and
// report is set, the user has been told, the dialog has ended and the result is still true, so
// callers test m_portOpen as well.
bool CRadioIOBaseEx::OpenPort(bool report) {
    const HWND self = GetSafeHwnd();
    if (m_usb) {
        LONG found = 0;
        m_port->FindCable(&found);
        // This path does not end the dialog: the buttons are not locked yet, so the user can plug
        // the cable in and press OK again.
        if (found != 1) {
            if (report)
                Message(sheetbase::FillFields(Res(4044), {m_defaultPortName}), Res(4042));
            return false;
        }
        LONG ok = 0;
        m_port->Open(self, m_currentRate, static_cast<LONG>(Ask(UM_ICOM_OPEN_QUERY)), 8, 2, &ok);
        m_portOpen = ok != 0;
        if (!m_portOpen && report) {
            Message(Res(4045), Res(4042));
            m_end.End(IDCANCEL);
            return true;
        }
        return m_portOpen;
    }
    const wxString name = GetPortName();
    Trace(name);
    // Stays negative when there is no cable name or no port matches it; the port remembered for
    // the owner is tried then.
    int port = -1;
    if (!name.empty()) {
        port = portline::FindComPort(name, [this](const wxString& text) { Trace(text); });
        Trace(wxString::Format("Using Port Number %d\n", port));
    }
    if (port < 0) {
        // An owner that asks for the USB cable gets no fallback to a remembered serial port.
        if (Ask(UM_USE_USB_CABLE) != 0) {
            if (report) {
                Message(sheetbase::FillFields(Res(4044), {m_defaultPortName}), Res(4042));
                m_end.End(IDCANCEL);
            }
            return false;
        }
        const LONG remembered = portline::RememberedPort(m_owner, *m_port);
        if (remembered <= 0) {
            if (report) {
                Message(Res(4046), Res(4042));
                m_end.End(IDCANCEL);
            }
            return false;
        }
        port = static_cast<int>(remembered);
    }
    Trace(wxString::Format("Attempt to open port %d\n", port));
    m_port->SetPortNumber(port);
    m_usb = false;
    LONG ok = 0;
    m_port->Open(self, m_currentRate, static_cast<LONG>(Ask(UM_ICOM_OPEN_QUERY)), 8, 2, &ok);
    m_portOpen = ok != 0;
    if (!m_portOpen) {
        Trace(wxString::Format("Did not to open port %d\n", port));
        if (report) {
            Message(Res(4047), Res(4042));
            m_end.End(IDCANCEL);
            return true;
        }
    }
    return m_portOpen;
}

// Can be called repeatedly: DoModal closes the port and the destructor tries again, which then
// does nothing.
void CRadioIOBaseEx::ClosePort() {
    if (m_portOpen && m_port)
        m_port->Close();
    m_portOpen = false;
}

int CRadioIOBaseEx::ReadPort(BYTE* buffer, int wanted) {
    if (wanted <= 0)
        return 0;
    LONG got = 0;
    m_port->Read(buffer, wanted, &got);
    // A negative count is reported and treated as no data, and the result below is capped at the
    // size asked for, so callers can add it to a buffer position without a check of their own.
    if (got < 0) {
        Message("Count Less than zero", "DEBUG");
        return 0;
    }
    return static_cast<int>(std::min<LONG>(got, wanted));
}

void CRadioIOBaseEx::WritePort(const BYTE* bytes, int count) {
    // A short write throws. Guarded catches that, so code after a WritePort call can rely on all
    // bytes having been accepted.
    if (svc::WriteAll(*m_port, bytes, count) < count)
        throw plat::Exception(Res(4040));
}

// ---- identification and speed

void CRadioIOBaseEx::GetRadioInfo(std::function<void()> then) {
    // Starts the identification scan with fresh state. The steps SendScanRequest, ReadScanAnswer
    // and ScanAnswered call each other through Hold until the radio is recognised, and then runs,
    // or until the dialog ends.
    m_scan = Scan{};
    m_scan.then = std::move(then);
    m_scan.mode = Ask(UM_GET_REQUIRE_RADIO_ID);
    m_scan.request.assign(m_scan.mode == 3 ? 12 : 0, 0xFE);
    // Taken before the fixed part is added: the number begins 5 bytes into it, at index 5 of a
    // 10-byte request, or at 17 of 22 when mode 3 puts 12 more FE in front.
    m_scan.numberAt = m_scan.request.size() + 5;
    m_scan.request.insert(m_scan.request.end(), {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0, 0, 0, 0, 0xFD});
    // Mode 0 asks first with zeros in place of the number; the other modes send the number from
    // the start.
    FillScanNumber(m_scan.mode == 0);
    m_echoExpected = false;
    Trace(wxString::Format("Baud Rate = %d\n", m_currentRate));
    SendScanRequest();
}

void CRadioIOBaseEx::FillScanNumber(bool zeros) {
    for (int i = 0; i < 3; ++i)
        m_scan.request[m_scan.numberAt + i] = zeros ? 0 : m_radioNumber[i];
    // The fourth byte goes out in mode 2 alone and is 0 otherwise, the same rule as in
    // CloneRequest.
    m_scan.request[m_scan.numberAt + 3] = (zeros || m_scan.mode != 2) ? 0 : m_radioNumber[3];
}

void CRadioIOBaseEx::SendScanRequest() {
    m_port->Reset();
    WritePort(m_scan.request.data(), static_cast<int>(m_scan.request.size()));
    TraceBytes(m_scan.request.data(), static_cast<int>(m_scan.request.size()), kDebugLogBytesSent);
    m_scan.answer.fill(0);
    m_scan.have = 0;
    Hold(kAnswerPause, [this] {
        // The quiet time is measured from the end of the pause, not from the sending.
        m_scan.last = std::time(nullptr);
        ReadScanAnswer();
    });
}

void CRadioIOBaseEx::ReadScanAnswer() {
    auto& answer = m_scan.answer;
    int& have = m_scan.have;
    while (have < static_cast<int>(answer.size())) {
        const int got = ReadPort(answer.data() + have, static_cast<int>(answer.size()) - have);
        // No data means looking again after a short hold. The bytes so far stay in m_scan, so the
        // next call continues where this one stopped.
        if (got == 0) {
            if (std::time(nullptr) - m_scan.last > kAnswerQuietSeconds)
                break;
            Hold(kReadRetry, [this] { ReadScanAnswer(); });
            return;
        }
        TraceBytes(answer.data() + have, got, kDebugLogBytesRead);
        have += got;
        m_scan.last = std::time(nullptr);
        // A 10-byte request echoed by the cable also ends in FD; asking for more than 11 bytes
        // keeps that echo from passing for the answer.
        if (have > 11 && answer[have - 1] == 0xFD)
            break;
    }
    ScanAnswered();
}

void CRadioIOBaseEx::ScanAnswered() {
    const auto& request = m_scan.request;
    const auto& answer = m_scan.answer;
    int have = m_scan.have;
    const int rate = m_scan.rateIndex == 0 ? m_currentRate : kScanRates[m_scan.rateIndex];
    const int requestLength = static_cast<int>(request.size());
    // A USB cable that returns the request itself will echo the transfer too. The flag set here
    // makes later sends wait for their echo.
    if (have >= 10 &&
        std::equal(answer.begin(), answer.begin() + std::min(have, requestLength), request.begin()) && m_usb)
        m_echoExpected = true;
    // A full buffer that does not end in FD is taken as noise and counts as no answer.
    if (have == static_cast<int>(answer.size()) && answer[have - 1] != 0xFD)
        have = 0;

    bool nextRate = false;
    // Exactly as many bytes as were sent are taken as the echo alone, with nothing from the radio.
    if (have != 0 && have != requestLength) {
        const auto e1 = std::find(answer.begin(), answer.begin() + have, 0xE1);
        const int at = static_cast<int>(e1 - answer.begin());
        // All four bytes after E1 must have arrived. With E1 at index 14 the identification is at
        // 15 to 18, so at least 19 bytes are needed.
        if (at + 4 < have) {
            const BYTE* id = answer.data() + at + 1;
            // The fourth byte may also be one higher than expected: software for 33 22 00 01, the
            // ID-31, accepts 33 22 00 02, the ID-31Plus.
            const bool same = std::equal(id, id + 3, m_radioNumber) &&
                              (id[3] == m_radioNumber[3] || id[3] == BYTE(m_radioNumber[3] + 1));
            if (!same) {
                Message(wxString::Format("The software is for the %s, but the radio is an %s",
                                         ModelName(m_radioNumber), ModelName(id)),
                        Res(4042));
                m_end.End(IDCANCEL);
                return;
            }
            // The radio's own fourth byte is kept, so the speed change frame and the codec of a
            // read use it.
            m_radioNumber[3] = id[3];
            // Bytes that follow the identification: with E1 at 14 and 40 bytes received, 40 - 19 =
            // 21 go to the owner.
            const int after = have - (at + 5);
            Ask(UM_ICOM_RADIO_INFO, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(id + 4));
            // The owner has the last word; an answer of 0 cancels the dialog.
            if (Ask(UM_RADIO_INFO_NOTIFY, 0, rate) == 0) {
                m_end.End(IDCANCEL);
                return;
            }
            if (m_scan.numberAdded)
                Ask(UM_SET_REQUIRE_RADIO_ID, 0, 1);
            const std::function<void()> then = std::move(m_scan.then);
            m_scan.then = nullptr;
            then();
            return;
        }
        // Bytes but no identification: ask again at this rate, a bounded number of times.
        nextRate = ++m_scan.unreadable > kMaxUnreadableAnswers;
    } else if (m_scan.numberAdded && m_scan.mode == 0) {
        FillScanNumber(true);
        m_scan.numberAdded = false;
        nextRate = true;
    } else {
        // The other form of the request is tried next. The first silence repeats at the same rate.
        // In mode 0, a silent radio is thus asked at the starting rate with zeros and then with
        // the number, and from 4800 on once per rate, with zeros and number in turn.
        FillScanNumber(false);
        m_scan.numberAdded = true;
        if (have == 0 && !m_scan.repeated)
            m_scan.repeated = true;
        else
            nextRate = true;
    }
    if (nextRate) {
        // The limit on unreadable answers holds per rate, so the count starts again with each new
        // one.
        m_scan.unreadable = 0;
        if (++m_scan.rateIndex >= std::size(kScanRates)) {
            Message("Could not find a valid baud rate", Res(4042));
            m_end.End(IDCANCEL);
            return;
        }
        Trace(wxString::Format("Baud Rate = %d\n", kScanRates[m_scan.rateIndex]));
        m_port->SetBaudRate(kScanRates[m_scan.rateIndex]);
    }
    SendScanRequest();
}

// Sets how much a read asks for per tick and, if the rate differs, tells the radio and then
// changes the line. Where no change is needed, then runs before this returns, otherwise after two
// holds. A baud of 0 means no change.
void CRadioIOBaseEx::ToggleTransferSpeed(int baud, std::function<void()> then) {
    switch (baud) {
    case 115200:
        m_framesPerTick = 10;
        break;
    case 57600:
        m_framesPerTick = 5;
        break;
    case 38400:
        m_framesPerTick = 4;
        break;
    default:
        m_framesPerTick = 2;
        break;
    }
    if (baud == 0 || baud == m_currentRate) {
        then();
        return;
    }
    // SendData picks its chunk size by this field, so it must follow the line's rate.
    m_currentRate = baud;
    std::vector<BYTE> frame(24, 0xFE);
    frame.insert(frame.end(), {0xEE, 0xEF, 0xE8, m_radioNumber[0], m_radioNumber[1], m_radioNumber[2],
                               m_radioNumber[3], 0x00, 0x00, 0x02, BYTE(baud == 9600 ? 0 : 1), 0xFD});
    WritePort(frame.data(), static_cast<int>(frame.size()));
    TraceBytes(frame.data(), static_cast<int>(frame.size()), kDebugLogBytesSent);
    // The frame goes out at the old rate, so the line may change only after it has left. The port
    // stays open in spite of the notes sent to the debug log; SetBaudRate is the one real change.
    Hold(kSpeedChangePause, [this, baud, then = std::move(then)]() mutable {
        static const char16_t kClose[] = u"Close Port";
        // The size leaves out the 2-byte terminator: 10 characters make 20 bytes.
        TraceBytes(reinterpret_cast<const BYTE*>(kClose), sizeof kClose - 2, kDebugLogNote);
        Hold(kReopenPause, [this, baud, then = std::move(then)] {
            static const char16_t kOpen[] = u"Open Port";
            TraceBytes(reinterpret_cast<const BYTE*>(kOpen), sizeof kOpen - 2, kDebugLogNote);
            m_port->SetBaudRate(baud);
            then();
        });
    });
}

// ---- the transfer

void CRadioIOBaseEx::PrepareRadio(std::function<void()> then) {
    // The continuation can run before this returns or much later, depending on whether a scan or a
    // speed change is needed. Callers therefore hand over everything that must follow.
    auto identified = [this, then = std::move(then)] {
        if (m_moduleRate != m_currentRate)
            ToggleTransferSpeed(m_moduleRate, then);
        else
            then();
    };
    if (m_identifyRadio)
        GetRadioInfo(std::move(identified));
    else
        identified();
}

std::vector<BYTE> CRadioIOBaseEx::CloneRequest(BYTE command) {
    const LRESULT mode = Ask(UM_GET_REQUIRE_RADIO_ID);
    return {0xFE,
            0xFE,
            0xEE,
            0xEE,
            command,
            m_radioNumber[0],
            m_radioNumber[1],
            m_radioNumber[2],
            BYTE(mode == 2 ? m_radioNumber[3] : 0),
            0xFD};
}

// Sends the clone request. A write leaves m_echoCounting alone, so the request's echo does not
// move m_echoPosition and the first chunk's echo overwrites it. That keeps m_echo in line with
// m_data.
void CRadioIOBaseEx::StartDataTransfer(const BYTE* bytes, int count) {
    WritePort(bytes, count);
    TraceBytes(bytes, count, kDebugLogBytesSent);
    if (!m_writeMode)
        m_echoCounting = true;
    // Without an expected echo nothing is pending, and polling goes straight to the stream.
    m_echoPending = m_echoExpected ? count : 0;
    m_countdown = kTicks;
}

void CRadioIOBaseEx::StartTimers() {
    const UINT ms = portline::PollInterval(Ask(UM_GET_POLL_INTERVAL));
    SetTimer(kPollTimer, ms);
    SetTimer(kTimeoutTimer, ms);
}

void CRadioIOBaseEx::KillTimers() {
    KillTimer(kPollTimer);
    KillTimer(kTimeoutTimer);
}

void CRadioIOBaseEx::OnTimer(UINT_PTR id) {
    switch (id) {
    case kStartTimer:
        // Used as a one-shot: it kills itself before it starts the two repeating timers.
        KillTimer(kStartTimer);
        StartTimers();
        break;
    case kTimeoutTimer:
        // A hold is the radio's own pause: it counts no more than a sleep did.
        if (m_end.Ended() || m_holding || --m_countdown > 0)
            break;
        // The timers stop before the box opens, as its message loop would deliver further ticks
        // and open more boxes.
        KillTimers();
        m_busy = true;
        Message(Res(4051), wxString());
        m_end.End(IDCANCEL);
        break;
    case kPollTimer:
        if (m_busy || m_holding || m_end.Ended())
            break;
        // A write without echo sends on each free tick. Otherwise an outstanding echo is collected
        // first, and then a read asks for stream bytes: 10 frames of 76 make 760, less when fewer
        // remain below the limit.
        if (m_writeMode && !m_echoExpected)
            OnRxNotify(0, static_cast<long>(kPollTimer));
        else if (m_echoPending)
            OnRxNotify(static_cast<UINT>(m_echoPending), 0);
        else
            OnRxNotify(
                static_cast<UINT>(std::min(m_framesPerTick * m_frameLength, m_streamLimit - m_position)), 0);
        break;
    default:
        break;
    }
}

void CRadioIOBaseEx::SetProgress(int value) {
    if (m_progress)
        m_progress->SetValue(std::clamp(value, 0, m_progress->GetRange()));
}

// One step of the transfer. The mode equal to kPollTimer sends the next chunk; any other value
// reads up to wanted bytes, as echo while some is pending and as the radio's stream after that.
LRESULT CRadioIOBaseEx::OnRxNotify(UINT wanted, long mode) {
    if (m_busy)
        return 1;
    m_busy = true;
    bool keepBusy = false;
    // Clears m_busy on each way out, including an exception, unless the dialog has ended. A
    // forgotten reset would stop the transfer for good.
    struct Release {
        bool& busy;
        bool& keep;
        ~Release() {
            if (!keep)
                busy = false;
        }
    } release{m_busy, keepBusy};

    if (mode == static_cast<long>(kPollTimer)) {
        m_countdown = kTicks;
        ContinueToWriteData();
        return 1;
    }
    if (m_echoPending) {
        int count = 0;
        if (m_writeMode) {
            // The read is limited to the space left, so extra echo cannot run past the buffer.
            const int room = static_cast<int>(m_echo.size()) - m_echoPosition;
            count = ReadPort(m_echo.data() + m_echoPosition, std::min(static_cast<int>(wanted), room));
            Trace(wxString::Format("bytesReadEcho = %d, wParam = %d, cnt = %d\n", m_echoPosition,
                                   static_cast<int>(wanted), count));
            if (count)
                TraceBytes(m_echo.data() + m_echoPosition, count, kDebugLogBytesRead);
        } else {
            // A read throws the echo of its request away. As no more than the pending count is
            // asked for, the start of the radio's stream stays in the port.
            std::array<BYTE, 2048> scratch{};
            count = ReadPort(scratch.data(), std::min<int>(static_cast<int>(wanted), scratch.size()));
            if (count)
                TraceBytes(scratch.data(), count, kDebugLogBytesRead);
        }
        // The countdown is left running here, so an echo that never comes ends in the timeout.
        if (count == 0)
            return 1;
        m_echoPending = std::max(m_echoPending - count, 0);
        if (m_echoCounting)
            m_echoPosition += count;
        m_countdown = kTicks;
        // The next chunk waits for the full echo of the last one, which paces the write to the
        // cable.
        if (m_writeMode && m_echoPending == 0)
            ContinueToWriteData();
        return 1;
    }

    // The stream from the radio.
    const int room = std::min(static_cast<int>(wanted), static_cast<int>(m_data.size()) - m_position);
    BYTE* at = m_data.data() + m_position;
    int count = ReadPort(at, room);
    if (count == 0)
        return 1;
    TraceBytes(at, count, kDebugLogBytesRead);
    m_countdown = kTicks;
    // Bytes ahead of the first FE are line noise: 00 00 FE FE becomes FE FE at the front of the
    // buffer. Without an FE nothing is kept and the position stays 0.
    if (m_position == 0) {
        BYTE* fe = std::find(at, at + count, 0xFE);
        const int kept = static_cast<int>(at + count - fe);
        std::memmove(at, fe, static_cast<size_t>(kept));
        count = kept;
    }
    m_position += count;
    // A block that ends in FD may hold the end frame. The search runs backwards for an E5 with FE
    // three or four bytes before it, so an E5 inside data does not count by itself. At position
    // 2000 it covers indexes 1997 down to 1937, and i >= 4 keeps the look-back inside the buffer.
    if (count > 0 && m_position > 63 && m_data[m_position - 1] == 0xFD) {
        for (int i = m_position - 3; i >= m_position - 63 && i >= 4; --i) {
            if (m_data[i] == 0xE5 && (m_data[i - 3] == 0xFE || m_data[i - 4] == 0xFE)) {
                EndFrame(i);
                if (m_end.Ended()) {
                    keepBusy = true;
                    return 1;
                }
                break;
            }
        }
    }
    SetProgress(m_position);
    // Equality comes from EndFrame setting the length to the position, or from the stream filling
    // the estimate without an end frame. In the second case the codec judges whether the end mark
    // is there.
    if (m_position == m_streamLength)
        CompleteRead();
    return 1;
}

void CRadioIOBaseEx::EndFrame(int at) {
    // The radio's end text reaches the owner.
    std::string text;
    for (int i = at + 1; i < m_position - 1 && text.size() < 61 && m_data[i] != 0; ++i)
        text.push_back(static_cast<char>(m_data[i]));
    Ask(UM_SET_POSTAMBLE, 0, reinterpret_cast<LPARAM>(text.c_str()));

    const BYTE timing = static_cast<BYTE>(Ask(UM_GET_ICOM_TIMING) & 0xFF);
    // The first data frame, marked by E4, shows the sizes the radio really used. They replace
    // those from Init before CompleteRead builds its codec.
    const auto first = std::find(m_data.begin(), m_data.begin() + m_position, 0xE4);
    if (first != m_data.begin() + m_position) {
        const int p = static_cast<int>(first - m_data.begin());
        int begin = p;
        while (begin > 0 && m_data[begin - 1] != 0xFD)
            --begin;
        int end = p;
        while (end < m_position && m_data[end] != 0xFD)
            ++end;
        // Both ends count: a frame from index 0 to an FD at index 43 is 44 bytes long.
        const int measured = end - begin + 1;
        const auto byteAt = [&](int offset) -> BYTE {
            // Offsets past the received bytes read as 0, so a cut-off frame cannot lead outside
            // the data.
            return p + offset < m_position ? m_data[p + offset] : 0;
        };
        // Reads hexadecimal text, one digit per byte: the characters 0140 give 0x0140 and 10 gives
        // 16.
        const auto digits = [&](int from, int to) {
            uint32_t value = 0;
            for (int i = from; i <= to; ++i)
                value = value << 4 | static_cast<uint32_t>(DigitValue(byteAt(i)));
            return value;
        };
        const auto nibbles = [&](int from, int to) {
            uint32_t value = 0;
            for (int i = from; i <= to; ++i)
                value = value << 4 | byteAt(i);
            return value;
        };
        uint32_t address = 0, count = 0;
        int length = measured;
        const BYTE f = m_frameFormatCode;
        // The header layout depends on the owner's timing value, the frame format and the rate.
        // The two text forms without a fixed length keep the measured one.
        if (timing == 8) {
            address = digits(5, 8);
            count = digits(9, 10);
        } else if ((f == 1 || f == 3) && m_moduleRate < 38400) {
            address = digits(5, 8);
            count = digits(9, 10);
            length = 82;
        } else if (f == 1 || f == 3 || (f >= 4 && f <= 7)) {
            address = nibbles(1, 4);
            count = byteAt(5);
            length = 76;
        } else if (f == 2) {
            address = nibbles(1, 2);
            count = byteAt(3);
            length = 74;
        } else {
            address = digits(1, 4);
            count = digits(5, 6);
        }
        m_frameLength = static_cast<short>(length);
        m_dataPerFrame = static_cast<BYTE>(count);
        // Packs the values in the layout Init unpacks: address 0, length 44 and 16 data bytes make
        // 0x2C10. The owner can hand them back for the next transfer.
        Ask(UM_SET_DATA_LENGTH, 0,
            static_cast<LPARAM>(
                static_cast<uint32_t>(address * 65536 + (length & 0xFF) * 256 + (count & 0xFF))));
    }
    if (m_position > m_streamLength) {
        KillTimers();
        Message("The bytes read from the radio exceeded the amount of memory allocated", wxString());
        m_end.End(IDCANCEL);
        return;
    }
    // Makes the length equal to the position, which is how OnRxNotify knows that the read is
    // complete.
    m_streamLength = m_position;
}

void CRadioIOBaseEx::CompleteRead() {
    // Timers go first because the codec may show a message box. The log is written before
    // decoding, so a stream that fails to decode can still be looked at.
    KillTimers();
    WriteDebugLog();
    CIcomDataEx codec(static_cast<DWORD>(m_imageSize), static_cast<DWORD>(m_streamLength),
                      static_cast<WORD>(m_frameFormatCode << 8 | m_dataPerFrame),
                      static_cast<WORD>(m_extraPerFrame << 8 | (m_frameLength & 0xFF)), 0,
                      m_frameFormat.empty() ? nullptr : reinterpret_cast<const BYTE*>(m_frameFormat.c_str()));
    codec.SetRadioNumber(m_radioNumber[0], m_radioNumber[1], m_radioNumber[2], m_radioNumber[3]);
    // A bad stream throws here, so the caller's image is not touched and the dialog does not end
    // with IDOK.
    const BYTE* image = codec.ConvertToImage(m_data.data());
    if (m_image && image)
        std::copy_n(image, m_imageSize, m_image);
    m_end.End(IDOK);
}

void CRadioIOBaseEx::ContinueToWriteData() {
    if (m_position >= m_streamLength) {
        // With the timers stopped, neither a poll nor the timeout can interfere during the closing
        // pause.
        KillTimers();
        WriteDebugLog();
        Hold(kWriteEndPause, [this] { m_end.End(IDOK); });
        return;
    }
    const int size = SendData();
    m_echoPending = m_echoExpected ? size : 0;
    SetProgress(m_position);
    // The radio takes the chunk in; the polling step that falls due meanwhile comes when it has.
    Hold(kChunkPause, [this] { OnTimer(kPollTimer); });
}

// Sends the next chunk and advances m_position. It needs bytes left to send, which
// ContinueToWriteData has checked.
int CRadioIOBaseEx::SendData() {
    m_echoCounting = true;
    int chunk;
    switch (m_currentRate) {
    case 115200:
        chunk = 1000;
        break;
    case 57600:
        chunk = 600;
        break;
    case 38400:
        chunk = 400;
        break;
    case 19200:
        chunk = 200;
        break;
    default:
        chunk = std::max<int>(m_frameLength, 1);
        break;
    }
    const int rest = m_streamLimit - m_position;
    // Chunks grow until they end on FD, so no frame is split by the pause between chunks. At 38400
    // with 44-byte frames, 400 falls inside the tenth frame and the chunk becomes 440.
    if (rest >= chunk && m_data[m_position + chunk - 1] != 0xFD) {
        while (m_position + chunk < m_streamLimit && m_data[m_position + chunk - 1] != 0xFD)
            ++chunk;
    } else if (rest < chunk) {
        chunk = rest;
        // A rest of exactly 50 is cut after its first FD, and both lengths shrink to match. With
        // FD at offset 19, 20 bytes go out and the lengths drop by 30, so the position still meets
        // the end.
        if (rest == 50) {
            const auto begin = m_data.begin() + m_position;
            const auto fd = std::find(begin, begin + rest, 0xFD);
            if (fd != begin + rest) {
                chunk = static_cast<int>(fd - begin) + 1;
                m_streamLength -= rest - chunk;
                m_streamLimit -= rest - chunk;
            }
        }
    }
    WritePort(m_data.data() + m_position, chunk);
    TraceBytes(m_data.data() + m_position, chunk, kDebugLogBytesSent);
    // Advanced after the write, so a write that throws does not count its bytes as sent.
    m_position += chunk;
    m_lastChunk = chunk;
    return m_echoExpected ? chunk : 0;
}

void CRadioIOBaseEx::WriteDebugLog() {
    if (!m_debug || m_debugFolder.empty())
        return;
    if (!m_writeMode && m_debugFolder == "C:\\")
        return;
    wxString text;
    if (!m_writeMode) {
        text << wxString::Format("Data Read from radio.  ImageSize = %d\r\n", m_imageSize);
        for (int i = 0; i < m_streamLength; ++i) {
            text << wxString::Format("%02X ", m_data[i]);
            if (m_data[i] == 0xFD)
                text << "\r\n";
        }
    } else {
        text << "Data written to radio\r\n";
        for (int i = 0; i < m_streamLength; ++i) {
            text << wxString::Format("%02X", m_data[i]);
            if (m_data[i] == 0xFD)
                text << "\r\n";
        }
        text << "\r\nData echoed from cable\r\n";
        // The echo is broken into lines where the sent data has FD, so both dumps line up even if
        // the echo is damaged.
        for (int i = 0; i < m_streamLength && i < static_cast<int>(m_echo.size()); ++i) {
            text << wxString::Format("%02X", m_echo[i]);
            if (m_data[i] == 0xFD)
                text << "\r\n";
        }
    }
    // Two bytes for each character, as the log is stored as UTF-16LE.
    std::vector<uint8_t> bytes(text.length() * 2);
    plat::WriteUtf16LE(bytes.data(), text.length(), text);
    // A log that cannot be written is skipped.
    plat::WriteWholeFile(AppendPath(m_debugFolder, "IoDebug.txt"), bytes.data(), bytes.size());
}

// Puts the low byte of the sum of the other bytes into the last one: 10 20 F0 sum to 0x120, so 20
// is stored. A length below 1 changes nothing and still returns true.
bool CRadioIOBaseEx::SetCksum(unsigned char* buffer, int length) {
    if (length < 1)
        return true;
    unsigned sum = 0;
    for (int i = 0; i < length - 1; ++i)
        sum += buffer[i];
    buffer[length - 1] = static_cast<unsigned char>(sum & 0xFF);
    return true;
}

// Sums the stream and compares it with the byte just behind it, at index m_streamLimit. That index
// must exist in the buffer, otherwise the answer is false.
bool CRadioIOBaseEx::CalcCksum() {
    if (m_streamLimit < 0 || m_streamLimit >= static_cast<int>(m_data.size()))
        return false;
    unsigned sum = 0;
    for (int i = 0; i < m_streamLimit; ++i)
        sum += m_data[i];
    return (sum & 0xFF) == m_data[m_streamLimit];
}

// ---- the reader and the writer

CReadIcomRadioEx::CReadIcomRadioEx(const wxString& modelName, HWND owner)
    : CRadioIOBaseEx(modelName, 1002, owner) {}

CReadIcomRadioEx::CReadIcomRadioEx(const wxString& modelName, int baud, HWND owner)
    : CRadioIOBaseEx(modelName, 1002, owner) {
    // This is the rate the port opens with. The module's rate was already fetched by the base
    // constructor, and PrepareRadio switches to it if the two differ.
    m_currentRate = baud;
}

CReadIcomRadioEx::CReadIcomRadioEx(HWND owner) : CRadioIOBaseEx(1002, owner) {}

void CReadIcomRadioEx::OnOK() {
    if (!OpenPort(true) || !m_portOpen)
        return; // not open: the message was shown and, when the dialog has ended, nothing more is sent
    const std::vector<BYTE> request = CloneRequest(0xE2);
    LockButtons();
    // The request is captured by value because this may run after OnOK has returned.
    const auto start = [this, request] {
        // In clone-only mode the radio is not asked for anything; the dialog just waits for the
        // stream the user starts there.
        if (!m_cloneOnly)
            StartDataTransfer(request.data(), static_cast<int>(request.size()));
        else
            m_echoPending = 0;
        SetTimer(kStartTimer, 10);
    };
    PrepareRadio(start);
}

CWriteIcomRadioEx::CWriteIcomRadioEx(const wxString& modelName, HWND owner)
    : CRadioIOBaseEx(modelName, 1003, owner) {
    // Must be set before Init is called, which builds the frames and the echo buffer in write mode
    // alone.
    m_writeMode = true;
}

CWriteIcomRadioEx::CWriteIcomRadioEx(const wxString& modelName, int baud, HWND owner)
    : CRadioIOBaseEx(modelName, 1003, owner) {
    m_currentRate = baud;
    m_writeMode = true;
}

CWriteIcomRadioEx::CWriteIcomRadioEx(HWND owner) : CRadioIOBaseEx(1003, owner) {
    m_writeMode = true;
}

void CWriteIcomRadioEx::OnInitDialog() {
    CRadioIOBaseEx::OnInitDialog();
    m_writeMode = true;
}

void CWriteIcomRadioEx::OnOK() {
    if (m_buildFailed || m_streamLength <= 0) {
        // The image did not turn into frames: nothing goes to the radio.
        Message(GetResString(4039), GetResString(4042));
        m_end.End(IDCANCEL);
        return;
    }
    if (!OpenPort(true) || !m_portOpen)
        return;
    const std::vector<BYTE> request = CloneRequest(0xE3);
    const auto start = [this, request] {
        // SendData goes by this rate. A module rate of 0, for which no switch was made, gives
        // chunks that start from one frame's length.
        m_currentRate = m_moduleRate;
        StartDataTransfer(request.data(), static_cast<int>(request.size()));
        SetTimer(kStartTimer, 10);
    };
    // The dialog answers Cancel while the radio is identified and the speed changes.
    LockButtons();
    PrepareRadio(start);
}
