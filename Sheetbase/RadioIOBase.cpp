/*
 * Moves a radio's memory through a port while a modal dialog shows the progress, decoding the byte
 * stream into an image when reading and encoding the image when writing. The radio number and end
 * text are set first, then Init is called, then DoModal, which opens the port. OK sends a request
 * and starts two timers. Poll ticks let OnRxNotify take the echo of the sent bytes, then the
 * radio's data or, when writing, send the next frame; the watchdog ends the dialog after too long
 * a silence. m_position, m_echoExpected and m_timeout carry the state between ticks.
 */
#include "Sheetbase/RadioIOBase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>

#include <wx/app.h>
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
#include "Platform/Resources.h"
#include "Respack/Respack.h"
#include "Sheetbase/IcomData.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr UINT_PTR kPollTimer = 199;
constexpr UINT_PTR kWatchdogTimer = 200;
constexpr UINT kPollMs = 5;
constexpr UINT kWatchdogMs = 20;
// Counted in watchdog ticks: 50 of 20 ms allow about one second of silence. The 500 that
// OnInitDialog sets, about ten seconds, hold until StartDataTransfer replaces them.
constexpr int kTicks = 50;
constexpr int kFirstTicks = 500;
constexpr int kHelpButton = 1000;
constexpr int kProgressId = 1001;
constexpr int kLine3Id = 1009;
// Compared with whole clock seconds, so the real wait lies between three and four seconds.
constexpr int kWaitSeconds = 3;
// While the radio's answer is awaited, the port is looked at again after this.
constexpr std::chrono::milliseconds kReadRetry{1};
// A byte of the identity query whose echo differs is sent again at most this often.
constexpr int kMaxResends = 10;
constexpr int kMaxAnswer = 100;

wxString Res(UINT id) {
    return GetResString(id);
}

// The language module the main window names, else Respack's current one.
const plat::ResourceModule* LanguageModule() {
    HINSTANCE language = nullptr;
    if (wxTheApp)
        if (auto* main = dynamic_cast<plat::MessageTarget*>(wxTheApp->GetTopWindow()))
            language =
                reinterpret_cast<HINSTANCE>(::SendMessage(main->GetSafeHwnd(), UM_GET_LANGUAGE_MODULE, 0, 0));
    return language ? language : GetLangResInst();
}

} // namespace

CSetupComport::CSetupComport(wxWindow*) {}

// ---- construction and set-up

CRadioIOBase::CRadioIOBase(UINT templateId, HWND owner) : m_owner(owner), m_templateId(templateId) {
    m_port = svc::CreatePortService(false);
}

CRadioIOBase::~CRadioIOBase() {
    // DoModal can return before its own clean-up or not be called, so the port is closed here too;
    // no exception may leave a destructor.
    try {
        StopTimers();
        if (m_port)
            m_port->Close();
    } catch (...) {
        // The port is going away in any case.
    }
}

LRESULT CRadioIOBase::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
    // SendMessage returns after the owner has handled the message, so callers can pass a local
    // buffer to be filled.
    return ::SendMessage(m_owner, message, wParam, lParam);
}

void CRadioIOBase::SetRadioNumber(BYTE r0, BYTE r1, BYTE r2, BYTE r3) {
    m_radioNumber[0] = r0;
    m_radioNumber[1] = r1;
    m_radioNumber[2] = r2;
    m_radioNumber[3] = r3;
}

void CRadioIOBase::SetIcomFormat(const char* endText) {
    // At most 49 characters are kept, and null clears the text. When writing, this and
    // SetRadioNumber must come before Init, which encodes the stream with both.
    m_endText.clear();
    if (endText)
        m_endText.assign(endText, strnlen(endText, 49));
}

// In write mode the image is encoded here, so later changes to it are not sent. In read mode the
// pointer is kept for the result: the caller's buffer must hold imageSize bytes and live until
// DoModal returns.
void CRadioIOBase::Init(BYTE* image, const char* modelName, int streamSize, int imageSize, int bytesPerFrame,
                        int frameLength) {
    if (m_owner && Ask(UM_GET_DEBUG_IO) == 1) {
        m_debug = true;
        std::array<char16_t, 260> folder{};
        Ask(UM_GET_FILE_LOCATION, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
        m_debugFolder = plat::ReadUtf16(folder.data(), folder.size());
    }
    m_modelName = modelName ? modelName : "";
    if (m_modelName.find("IC-R10") != std::string::npos)
        m_line3 = "3: Turn the radio on while pressing V/M key.";
    m_streamSize = std::max(streamSize, 0);
    m_imageSize = std::max(imageSize, 0);
    m_bytesPerFrame = std::max(bytesPerFrame, 0);
    // With a frame length of 0, SendData and the poll would ask for no bytes and the transfer
    // would not advance.
    m_frameLength = std::max(frameLength, 1);
    m_bytesToSend = m_streamSize;
    m_stream.assign(static_cast<size_t>(m_streamSize), 0);
    if (m_writeMode)
        m_echo.assign(m_stream.size(), 0);
    m_image = image;
    if (m_writeMode && image) {
        CIcomData codec(static_cast<DWORD>(m_imageSize), static_cast<DWORD>(m_streamSize),
                        static_cast<WORD>(m_bytesPerFrame), static_cast<WORD>(m_frameLength),
                        m_endText.empty() ? nullptr : m_endText.c_str());
        codec.SetRadioNumber(m_radioNumber[0], m_radioNumber[1], m_radioNumber[2], m_radioNumber[3]);
        // An image that does not make the stream leaves nothing to send: the write is refused on OK.
        if (!codec.ConvertFromImage(image, m_stream.data()))
            m_bytesToSend = 0;
    }
}

// ---- running the dialog

int CRadioIOBase::DoModal() {
    const plat::ResourceModule* module = LanguageModule();
    if (!module || !module->HasDialog(m_templateId))
        return -1;
    plat::ResourceModuleGuard guard(module);
    if (!module->LoadDialog(this, plat::WindowFromHandle(m_owner), m_templateId))
        return -1;
    m_progress = dynamic_cast<wxGauge*>(plat::GetDlgItem(this, kProgressId));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Guarded([this] { OnOK(); }); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_end.End(IDCANCEL); }, wxID_CANCEL);
    if (wxWindow* help = plat::GetDlgItem(this, kHelpButton))
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelp(HelpTopic()); }, help->GetId());
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_end.End(IDCANCEL); });
    Guarded([this] { OnInitDialog(); });
    const int result = ShowModal();
    // The window's end: timers stop, the port closes, the buffers go.
    StopTimers();
    if (m_port)
        m_port->Close();
    // The buffers go but the sizes stay, so another run needs a new Init first.
    m_stream.clear();
    m_echo.clear();
    return result;
}

void CRadioIOBase::OnInitDialog() {
    if (m_progress)
        m_progress->SetRange(std::max(m_bytesToSend, 1));
    m_position = m_echoPosition = 0;
    m_timeout = kFirstTicks;
    if (!m_line3.empty())
        if (auto* line = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, kLine3Id)))
            line->SetLabel(m_line3);

    LONG port = 0;
    m_port->GetPortForKey(m_modelName, &port);
    // A port of zero or less counts as none; the dialog ends with -1 when this second lookup fails
    // too.
    if (port <= 0)
        m_port->FindPortForKey(m_modelName, &port);
    if (port <= 0) {
        ::MessageBox(GetSafeHwnd(), Res(4046), Res(4042), MB_OK);
        m_end.End(-1);
        return;
    }
    m_port->SetPortNumber(port);
    LONG open = 0;
    m_port->Open(GetSafeHwnd(), m_baud, 0, 8, 2, &open);
    if (!open) {
        m_end.End(-1);
        return;
    }
    m_busy = false;
    Raise();
}

template <class F> void CRadioIOBase::Guarded(F&& step) {
    // The callback clears m_busy first so that a failed step does not block later polls, and shows
    // no box once the dialog has ended.
    m_end.Guard(step, [this](const wxString& text) {
        m_busy = false;
        if (!m_end.Ended())
            ::MessageBox(GetSafeHwnd(), text, Res(4042), MB_OK | MB_ICONERROR);
    });
}

LRESULT CRadioIOBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return MessageTarget::WindowProc(message, wParam, lParam);
    Guarded([this, wParam] {
        if (m_end.Ended())
            return;
        // While an echo is due the poll asks for what is left of it, otherwise for at most one
        // frame: with 96 of 100 bytes received and a frame length of 16 it asks for 4.
        if (wParam == kPollTimer) {
            if (!m_busy)
                OnRxNotify(static_cast<UINT>(m_echoExpected
                                                 ? m_echoExpected
                                                 : std::min(m_bytesToSend - m_position, m_frameLength)),
                           0);
        } else if (wParam == kWatchdogTimer) {
            // Arriving bytes set m_timeout back to 50, so this measures silence, not the length of
            // the transfer. The timers stop before the box opens, because it keeps messages going
            // and further ticks could open more boxes.
            if (--m_timeout > 0)
                return;
            StopTimers();
            ::MessageBox(GetSafeHwnd(), Res(4051), wxString(), MB_OK);
            m_end.End(IDCANCEL);
            m_busy = false;
        }
    });
    return 0;
}

void CRadioIOBase::OnOK() {
    StartTimers();
}

void CRadioIOBase::StartTimers() {
    SetTimer(kPollTimer, kPollMs);
    SetTimer(kWatchdogTimer, kWatchdogMs);
}

void CRadioIOBase::StopTimers() {
    KillTimer(kPollTimer);
    KillTimer(kWatchdogTimer);
}

void CRadioIOBase::LockButtons() {
    // A second OK would start another request in the middle of the transfer.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Disable();
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetDefault();
}

void CRadioIOBase::ShowHelp(UINT topic) {
    if (!m_owner || !Ask(UM_USE_HTML_HELP))
        return; // no classic help system here
    std::array<char16_t, 260> file{};
    Ask(UM_GET_HELP_FILE, file.size(), reinterpret_cast<LPARAM>(file.data()));
    plat::ShowHelpContext(plat::ReadUtf16(file.data(), file.size()), static_cast<int>(topic));
}

// ---- the port

void CRadioIOBase::WritePort(const BYTE* bytes, int count) {
    // A short write throws, so callers may advance by the full count afterwards.
    if (svc::WriteAll(*m_port, bytes, count) < count)
        throw plat::Exception(Res(4040));
}

int CRadioIOBase::ReadPort(BYTE* buffer, int wanted) {
    if (wanted <= 0)
        return 0;
    LONG got = 0;
    m_port->Read(buffer, wanted, &got);
    // Zero tells callers that nothing has come yet and to try later. The clamp matters because
    // they add the result to their buffer positions.
    return static_cast<int>(std::clamp<LONG>(got, 0, wanted));
}

// ---- the transfer

void CRadioIOBase::StartDataTransfer(const BYTE* bytes, int count) {
    WritePort(bytes, count);
    // Sent bytes come back from the cable, so the request's own echo must be taken off before the
    // answer is read. In write mode SendData sets m_countEcho instead, with the first frame.
    m_echoExpected = count;
    m_timeout = kTicks;
    if (!m_writeMode)
        m_countEcho = true;
}

LRESULT CRadioIOBase::OnRxNotify(UINT wanted, LPARAM) {
    // A message box opened below can let timer messages through; m_busy turns such a nested call
    // away, and Release clears it on each way out, exceptions included.
    if (m_busy)
        return 1;
    m_busy = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{m_busy};

    if (m_echoExpected) {
        int count;
        if (m_writeMode) {
            const int room = static_cast<int>(m_echo.size()) - m_echoPosition;
            count = ReadPort(m_echo.data() + m_echoPosition, std::min(static_cast<int>(wanted), room));
        } else {
            std::array<BYTE, 2048> scratch{};
            count = ReadPort(scratch.data(), std::min<int>(static_cast<int>(wanted), scratch.size()));
        }
        if (count == 0)
            return 1;
        m_echoExpected = std::max(m_echoExpected - count, 0);
        if (m_countEcho)
            m_echoPosition += count;
        m_timeout = kTicks;
        // A frame's whole echo must be back before the next one goes out. With a stream of 40
        // bytes and frames of 16, the request's echo releases the first 16, then 16 and 8 follow,
        // and the echo of the last 8 finds m_position at 40 and ends the dialog.
        if (m_writeMode && m_echoExpected == 0) {
            if (m_position == m_streamSize) {
                StopTimers();
                WriteDebugLog();
                m_end.End(IDOK);
            } else {
                SendData();
            }
        }
        return 1;
    }

    BYTE* at = m_stream.data() + m_position;
    const int room = std::min(static_cast<int>(wanted), m_streamSize - m_position);
    int count = ReadPort(at, room);
    if (count == 0)
        return 1;
    m_timeout = kTicks;
    // The stream must start at 0xFE, so bytes before it are dropped: 00 00 FE FE EF becomes FE FE
    // EF and counts as 3. Without any 0xFE the count is 0 and the next poll starts at the
    // beginning again.
    if (m_position == 0) {
        BYTE* fe = std::find(at, at + count, 0xFE);
        count = static_cast<int>(at + count - fe);
        std::memmove(at, fe, static_cast<size_t>(count));
    }
    m_position += count;
    if (m_progress)
        m_progress->SetValue(std::min(m_position, m_progress->GetRange()));
    if (m_position < m_streamSize)
        return 1;
    // The stream is complete, so the watchdog must not run out while it is decoded or the box
    // below stands open.
    StopTimers();
    CIcomData codec(static_cast<DWORD>(m_imageSize), static_cast<DWORD>(m_streamSize),
                    static_cast<WORD>(m_bytesPerFrame), static_cast<WORD>(m_frameLength),
                    m_endText.empty() ? nullptr : m_endText.c_str());
    codec.SetRadioNumber(m_radioNumber[0], m_radioNumber[1], m_radioNumber[2], m_radioNumber[3]);
    const BYTE* image = codec.ConvertToImage(m_stream.data());
    if (!image) {
        ::MessageBox(GetSafeHwnd(), Res(4038), wxString(), MB_OK);
        m_end.End(IDCANCEL);
        return 1;
    }
    // The caller's image is touched after the whole stream has decoded; a failed or cancelled read
    // leaves it as it was.
    if (m_image)
        std::copy_n(image, m_imageSize, m_image);
    WriteDebugLog();
    m_end.End(IDOK);
    return 1;
}

void CRadioIOBase::SendData() {
    const int chunk = std::min(m_bytesToSend - m_position, m_frameLength);
    m_countEcho = true;
    WritePort(m_stream.data() + m_position, chunk);
    // Advanced after the write, so a throw leaves the position at the unsent frame. m_echoExpected
    // then makes the next poll wait for this frame's echo.
    m_position += chunk;
    m_echoExpected = chunk;
    if (m_progress)
        m_progress->SetValue(std::min(m_position, m_progress->GetRange()));
}

void CRadioIOBase::WriteDebugLog() {
    // The program folder is never the current folder: no folder, no log.
    if (!m_debug || m_debugFolder.empty())
        return;
    wxString text = m_writeMode ? "Data written to radio\r\n" : "Data Read from radio\r\n";
    for (int i = 0; i < m_streamSize; ++i) {
        text << wxString::Format("%02X", m_stream[i]);
        if (m_stream[i] == 0xFD)
            text << "\r\n";
    }
    if (m_writeMode) {
        text << "\r\nData echoed from cable\r\n";
        for (int i = 0; i < m_streamSize && i < static_cast<int>(m_echo.size()); ++i) {
            text << wxString::Format("%02X", m_echo[i]);
            // Lines break where the sent stream has 0xFD, not where the echo has it, so both dumps
            // stay aligned when an echoed byte differs.
            if (m_stream[i] == 0xFD)
                text << "\r\n";
        }
    }
    std::vector<uint8_t> bytes(text.length() * 2);
    plat::WriteUtf16LE(bytes.data(), text.length(), text);
    plat::WriteWholeFile(AppendPath(m_debugFolder, "IoDebug.txt"), bytes.data(), bytes.size());
}

bool CRadioIOBase::SetCksum(unsigned char* buffer, int length) {
    if (length < 1)
        return true;
    unsigned sum = 0;
    for (int i = 0; i < length - 1; ++i)
        sum += buffer[i];
    // The low 8 bits of the sum: F0 20 05 add up to 0x115, so 0x15 is stored. A buffer of one byte
    // gets 0.
    buffer[length - 1] = length < 2 ? 0 : static_cast<unsigned char>(sum & 0xFF);
    return true;
}

bool CRadioIOBase::CalcCksum() {
    // The checksum byte is the stream's last; the bytes before it are summed.
    if (m_streamSize < 2)
        return false;
    unsigned sum = 0;
    for (int i = 0; i < m_streamSize - 1; ++i)
        sum += m_stream[i];
    return (sum & 0xFF) == m_stream[m_streamSize - 1];
}

// ---- the reader

CReadIcomRadio::CReadIcomRadio(HWND owner) : CRadioIOBase(1002, owner) {}

CReadIcomRadio::CReadIcomRadio(HWND owner, int baud) : CRadioIOBase(1002, owner) {
    m_baud = baud;
}

void CReadIcomRadio::OnOK() {
    const BYTE request[] = {
        0xFE, 0xFE, 0xEE, 0xEF, 0xE2, m_radioNumber[0], m_radioNumber[1], m_radioNumber[2], m_radioNumber[3],
        0xFD};
    // The order matters. GetRadioInfo reads the port itself, so it must finish before the timers
    // poll it, and the buttons are locked first because it lets the windows handle events, when a
    // second OK could start it again.
    LockButtons();
    GetRadioInfo();
    // A Cancel while the radio was asked ends the read here.
    if (m_end.Ended())
        return;
    StartDataTransfer(request, sizeof request);
    StartTimers();
}

// Sends the query byte by byte, then reads the answer up to 0xFD and discards it, so that it is
// not taken for memory data. When an echo fails to come it gives up silently, and OnOK still sends
// its request unless the dialog has ended.
void CReadIcomRadio::GetRadioInfo() {
    const BYTE query[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, m_radioNumber[0], m_radioNumber[1], m_radioNumber[2],
                          0x00, 0xFD};
    // One byte, waiting no more than the time-out with the windows going; false when none came or the
    // dialog has ended meanwhile.
    const auto readByte = [this](BYTE* value) {
        const std::time_t start = std::time(nullptr);
        while (std::time(nullptr) - start <= kWaitSeconds && !m_end.Ended()) {
            if (ReadPort(value, 1) == 1)
                return true;
            plat::WaitPaced(kReadRetry);
        }
        return false;
    };
    for (BYTE b : query) {
        for (int sent = 0;; ++sent) {
            WritePort(&b, 1);
            BYTE echo = 0;
            if (!readByte(&echo))
                return;
            // sent counts from 0, so a byte goes out at most 11 times; after that the next one
            // follows in spite of the wrong echo.
            if (echo == b || sent >= kMaxResends)
                break;
        }
    }
    BYTE value = 0;
    for (int i = 0; i < kMaxAnswer && readByte(&value) && value != 0xFD; ++i) {
    }
}

// ---- the writer

CWriteIcomRadio::CWriteIcomRadio(HWND owner) : CRadioIOBase(1003, owner) {
    // Set in the constructor because Init encodes the image and sizes m_echo in this mode alone.
    m_writeMode = true;
}

void CWriteIcomRadio::OnInitDialog() {
    // Must come before the base method, which opens the port at this rate.
    m_baud = 9600;
    CRadioIOBase::OnInitDialog();
    m_writeMode = true;
}

void CWriteIcomRadio::OnOK() {
    if (m_bytesToSend <= 0) {
        // The image did not make a stream: nothing goes to the radio.
        ::MessageBox(GetSafeHwnd(), Res(4039), Res(4042), MB_OK);
        m_end.End(IDCANCEL);
        return;
    }
    const BYTE request[] = {
        0xFE, 0xFE, 0xEE, 0xEE, 0xE3, m_radioNumber[0], m_radioNumber[1], m_radioNumber[2], m_radioNumber[3],
        0xFD};
    LockButtons();
    wxBusyCursor wait;
    // No stream data goes out here: once this request's echo is back, OnRxNotify calls SendData
    // for the first frame.
    StartDataTransfer(request, sizeof request);
    StartTimers();
}
