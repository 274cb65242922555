/*
 * Moves a data image between an owner window and a radio, block by block, from a dialog driven by
 * timers. Messages to the owner fetch the image, block sizes and checks, while the port service
 * carries the bytes. After the start timer, the poll timer calls Receive, which gathers a block in
 * Collect and settles its acknowledgement in EndOfBlock, until Finish or FinishThreeWire hands
 * over the result. Writes wait through Pause, so the dialog stays alive. m_busy keeps ticks out of
 * a step at work, m_pausing holds polling and countdown, and m_end marks the dialog as over.
 */
#include "Portline/IOBase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Platform/Ansi.h"
#include "Platform/ComError.h"
#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Pace.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Platform/SerialDevices.h"
#include "Portline/CableSearch.h"
#include "Portline/Resources.h"
#include "Portline/StartPrompt.h"
#include "Respack/Respack.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

using namespace portline;

namespace portline {

UINT PollInterval(LRESULT answer) {
    // Just the low 16 bits count, and 0 to 50 ms pass as they are: 20 stays 20, 51 becomes 10,
    // 0x10014 becomes 20.
    const UINT ms = static_cast<UINT>(answer) & 0xFFFF;
    return ms <= 50 ? ms : 10;
}

wxString DefaultPortNameOf(const wxString& entry) {
    // "CT-" is tested before "CT", or "CT-29 Radio Cable" would become "USB--29" instead of
    // "USB-29". "K5" becomes "USB-K5". A name that fits none of the cases just loses the suffix.
    wxString name = entry;
    if (name.Contains("CT-"))
        name.Replace("CT-", "USB-");
    else if (name.Contains("CT"))
        name.Replace("CT", "USB-");
    else if (!name.empty() && (name[0] == 'K' || name[0] == 'R'))
        name = "USB-" + name;
    name.Replace(" Radio Cable", "");
    return name.Left(200);
}

} // namespace portline

namespace {

// A port that takes no byte of a chunk for this many tries in a row (a millisecond apart) has stopped.
constexpr int kMaxIdleWrites = 1000;

wxString Res(UINT id) {
    return GetResString(id);
}

std::string Ansi(const wxString& text) {
    return plat::StringToAnsi(text);
}

} // namespace

// ---- construction and the cable choice

CIOBase::CIOBase(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : m_owner(owner), m_baud(baud), m_dataBits(dataBits), m_parity(parity), m_stopBits(stopBits) {
    // Init talks to the owner from here, so the owner window has to answer messages before this
    // object is made. It may also open and close a serial port to test it.
    m_pauseTimer.Bind(wxEVT_TIMER, &CIOBase::OnPauseOver, this);
    Init();
}

CIOBase::~CIOBase() {
    try {
        CleanUp(true);
    } catch (...) {
        // The port is going away in any case.
    }
}

LRESULT CIOBase::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_owner, message, wParam, lParam);
}

int CIOBase::Message(const wxString& text, const wxString& caption, UINT style) {
    return ::MessageBox(GetSafeHwnd(), text, caption, style);
}

void CIOBase::CreateService(bool usb) {
    m_port.reset();
    m_port = svc::CreatePortService(usb);
}

void CIOBase::Init() {
    m_useUsb = Ask(UM_USE_USB_CABLE) != 0;
    m_defaultPortName.clear();
    m_initResult = 0;
    if (!m_useUsb) {
        CreateService(false);
        return;
    }
    // The search has m_useUsb bound by reference, so the flag ends up matching the service made
    // last. Its test of a serial entry calls OpenPort(false); the entry is set as the cable name
    // by then, which keeps OpenPort from coming back into Init.
    const CableFound cable = SearchCables(m_owner, EngineCableSearch(*this, m_useUsb));
    SaveDefaultPortName(cable.first);
    m_initResult = static_cast<int>(cable.found);
}

void CIOBase::SaveDefaultPortName(const wxString& entry) {
    m_defaultPortName = DefaultPortNameOf(entry);
}

wxString CIOBase::GetPortName() {
    wxString name;
    if (m_port)
        m_port->GetCableName(&name);
    return name;
}

bool CIOBase::OpenPort(bool endOnFailure) {
    if (m_portOpen)
        return true;
    // An empty name means that no cable is named or the service is gone, as after DoModal; the
    // search is then run again.
    if (GetPortName().empty())
        Init();
    const HWND self = GetSafeHwnd();
    if (m_useUsb) {
        LONG found = 0;
        m_port->FindCable(&found);
        // A cable found unusable (-1) is refused like a missing one. The message appears even
        // without endOnFailure, unless the owner answers non-zero.
        if (found != 1) {
            if (!Ask(UM_CABLE_NOT_FOUND))
                Message(sheetbase::FillFields(Res(4044), {m_defaultPortName}), Res(4042), MB_OK);
            if (endOnFailure)
                MyEndDialog(IDCANCEL);
            return false;
        }
        LONG ok = 0;
        m_port->Open(self, m_baud, m_parity, m_dataBits, m_stopBits, &ok);
        if (ok) {
            m_portOpen = true;
            return true;
        }
        m_log.WriteFormat("Could not open USB Device: %s\n", Ansi(GetPortName()).c_str());
        if (endOnFailure) {
            Message(Res(4045), Res(4042), MB_OK);
            MyEndDialog(IDCANCEL);
        }
        return false;
    }

    const wxString name = GetPortName();
    int port = name.empty() ? -1 : FindComPort(name);
    // Both an empty name (-1) and kNoComPort end up here. The owner is asked afresh for the cable
    // kind; if it now says USB this attempt fails, otherwise the port remembered for the radio
    // stands in.
    if (port < 0) {
        m_useUsb = Ask(UM_USE_USB_CABLE) != 0;
        if (m_useUsb) {
            if (endOnFailure) {
                Message(sheetbase::FillFields(Res(4044), {m_defaultPortName}), Res(4042), MB_OK);
                MyEndDialog(IDCANCEL);
            }
            return false;
        }
        const LONG remembered = RememberedPort(m_owner, *m_port);
        if (remembered <= 0) {
            if (endOnFailure) {
                Message(Res(4046), Res(4042), MB_OK);
                MyEndDialog(IDCANCEL);
            }
            return false;
        }
        port = static_cast<int>(remembered);
    }
    m_port->SetPortNumber(port);
    LONG ok = 0;
    m_port->Open(self, m_baud, m_parity, m_dataBits, m_stopBits, &ok);
    m_portOpen = ok != 0;
    if (!m_portOpen && endOnFailure) {
        m_log.WriteFormat("Could not open port %d\n", port);
        Message(Res(4047), Res(4042), MB_OK);
        MyEndDialog(IDCANCEL);
    }
    return m_portOpen;
}

void CIOBase::ClosePort() {
    if (m_portOpen && m_port)
        m_port->Close();
    // If Close throws, the flag stays set; CleanUp catches that and clears it.
    m_portOpen = false;
}

// ---- the dialog

int CIOBase::DoModal() {
    // Nothing in the dialog opens the port, so OpenPort must have succeeded before this call.
    const plat::ResourceModule* module = DialogModule(kTransferDialogId);
    plat::ResourceModuleGuard guard(module);
    if (!module->LoadDialog(this, nullptr, kTransferDialogId))
        return IDCANCEL;
    m_progressBar = dynamic_cast<wxGauge*>(plat::GetDlgItem(this, kProgressBarId));
    m_progressLabel = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, kProgressTextId));
    Bind(wxEVT_INIT_DIALOG, &CIOBase::OnInitDialog, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { UserCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { UserCancel(); });
    const int result = ShowModal();
    CleanUp(true);
    return result == IDOK ? IDOK : IDCANCEL;
}

// The request is kept in m_cancelAfterChunk and carried out at the end of WriteChunk; a port that
// has stopped still ends the dialog through TimedOut.
void CIOBase::UserCancel() {
    // A block goes out whole or not at all: a chunk the port took in part ends first.
    if (m_chunkInPart)
        m_cancelAfterChunk = true;
    else
        MyEndDialog(IDCANCEL);
}

void CIOBase::MyEndDialog(int code) {
    if (!m_end.Ended())
        m_log.WriteFormat("Ending Dialog %d\n", code);
    m_end.End(code);
}

LRESULT CIOBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UM_CANCEL_TRANSFER:
        UserCancel();
        return 1;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    default:
        return MessageTarget::WindowProc(message, wParam, lParam);
    }
}

void CIOBase::PortFailed(const wxString& description) {
    // The timers stop before the message box, whose own message loop would keep them ticking.
    // m_busy is cleared because the exception skipped the line that does so in the interrupted
    // step.
    KillTimers();
    m_busy = false;
    if (m_end.Ended())
        return;
    Message(description, Res(4042), MB_OK | MB_ICONERROR);
    MyEndDialog(IDCANCEL);
}

void CIOBase::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    try {
        m_debugSender = std::make_unique<DebugLogSender>();
        m_debugSender->Clear();
        m_bytesReceived = m_blockBytesReceived = m_blockIndex = m_sendPosition = 0;
        m_blockDone = m_busy = false;
        m_countdown = kTimeoutTicks;
        const char* logName = m_writing ? "WriteIODebug.txt" : "ReadIODebug.txt";

        m_writeByteDelay = static_cast<int>(Ask(UM_GET_WRITE_BYTE_DELAY));
        m_debug = Ask(UM_GET_DEBUG_IO) == 1;
        std::array<char16_t, 260> folder{};
        Ask(UM_GET_FILE_LOCATION, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
        m_logFolder = plat::ReadUtf16(folder.data(), folder.size());
        m_log.OpenLog(m_logFolder, logName, m_debug);

        // Cable type 1 takes the handler without echo, whatever the class. The choice is made once
        // and holds for the whole transfer.
        m_receiveHandler = Ask(UM_GET_CABLE_TYPE) == 1 ? &CIOBase::OnRxNotifyNoEcho : &CIOBase::OnRxNotify;

        const LRESULT size = Ask(UM_GET_SYSTEM_DATA_SIZE);
        // An image the buffers cannot hold twice over is no image.
        const bool sizeOk = size >= 0 && size <= std::numeric_limits<int>::max() / 2;
        // Twice the image size: a 1000-byte image gets 2000 bytes, so a transfer can run past the
        // image before ReadIntoBuffer stops it.
        if (sizeOk)
            m_receive.assign(static_cast<size_t>(size) * 2, 0);
        // The owner has to answer with exactly the size it announced; a different count ends the
        // dialog before the start timer is set.
        if (!sizeOk || Ask(UM_GET_SYSTEM_DATA, static_cast<WPARAM>(size),
                           reinterpret_cast<LPARAM>(m_receive.data())) != size) {
            Message(Res(4039));
            MyEndDialog(IDCANCEL);
            return;
        }
        m_imageSize = static_cast<int>(size);
        // The copy is needed because incoming bytes, echoes included, overwrite m_receive from its
        // start.
        m_send.assign(m_receive.size(), 0);
        std::copy_n(m_receive.begin(), m_imageSize, m_send.begin());

        const LRESULT special = Ask(UM_GET_SPECIAL_ACK_SIZE);
        m_specialAckSize = 0;
        m_specialAck.clear();
        if (special > 0) {
            m_specialAckSize = static_cast<int>(std::min<LRESULT>(special, kMaxSpecialAck));
            m_specialAck.assign(static_cast<size_t>(m_specialAckSize) + 1, 0);
            Ask(UM_GET_SPECIAL_ACK, static_cast<WPARAM>(m_specialAckSize),
                reinterpret_cast<LPARAM>(m_specialAck.data()));
        }
        m_log.WriteFormat("Special ACK size = %d", m_specialAckSize);

        m_totalBlocks = static_cast<int>(Ask(UM_GET_TOTAL_BLOCKS));
        m_firstByte = static_cast<WORD>(Ask(UM_GET_FIRST_BYTE) & 0xFFFF);
        m_secondByte = static_cast<WORD>(Ask(UM_GET_SECOND_BYTE) & 0xFFFF);
        m_log.WriteFormat("Total number of bytes to read  %d\n", m_imageSize);
        if (m_progressBar)
            m_progressBar->SetRange(std::max(m_imageSize, 1));
        m_startPromptShown = false;

        if (m_writing) {
            SetTitle(Res(4001));
            m_log.WriteText("Send Data To Radio\n");
            m_blockBytesExpected = 0;
            m_port->Reset();
        } else {
            SetTitle(Res(4067));
            m_log.WriteText("Get Data From Radio\n");
            m_blockBytesExpected = static_cast<int>(Ask(UM_GET_BLOCK_COUNT, 0, 0));
            m_log.WriteFormat("Number of bytes to read %d for block 0\n", m_blockBytesExpected);
            std::array<char16_t, 255> start{};
            Ask(UM_GET_START_TRANSFER_STRING, start.size(), reinterpret_cast<LPARAM>(start.data()));
            const wxString text = plat::ReadUtf16(start.data(), start.size());
            if (!text.empty()) {
                // A window of the transfer's own: its Cancel answers while the transfer runs modally.
                auto* prompt = new CStartPrompt(text, GetSafeHwnd(), this);
                if (prompt->Create()) {
                    m_startPrompt = prompt;
                    prompt->Show();
                    m_startPromptShown = true;
                } else {
                    delete prompt;
                }
            }
        }
        SetTimer(kStartTimer, kStartDelayMs);
    } catch (const plat::Exception& e) {
        PortFailed(e.GetErrorMessage());
    }
}

// ---- timers

void CIOBase::StartTimers() {
    // Both timers share one interval and the timeout counts ticks, so at 20 ms it lasts twice as
    // long as at 10 ms.
    const UINT ms = PollInterval(Ask(UM_GET_POLL_INTERVAL));
    SetTimer(kPollTimer, ms);
    SetTimer(kTimeoutTimer, ms);
}

void CIOBase::KillTimers() {
    KillTimer(kPollTimer);
    KillTimer(kTimeoutTimer);
}

void CIOBase::OnTimer(UINT_PTR id) {
    if (m_end.Ended())
        return;
    try {
        switch (id) {
        case kStartTimer:
            KillTimer(kStartTimer);
            if (m_writing)
                m_blockBytesExpected = SendData();
            if (!m_end.Ended())
                StartTimers();
            break;
        case kTimeoutTimer:
            // The countdown rests until data has started, so a read waits without limit for the
            // radio to begin. Pauses are not charged against the radio either.
            if (!m_dataStarted || m_pausing)
                break;
            --m_countdown;
            // A read can end by silence: in the last kReadCompleteTicks ticks the owner is asked
            // whether the bytes so far are the whole image. Otherwise the countdown goes on to 0.
            if (!m_writing && m_countdown >= 1 && m_countdown <= kReadCompleteTicks &&
                Ask(UM_IS_READ_COMPLETE, 0, m_bytesReceived)) {
                Finish();
                break;
            }
            if (m_countdown == 0)
                TimedOut();
            break;
        case kPollTimer: {
            if (m_pausing)
                break;
            // A finished block waits for its answer, one byte or the special acknowledgement.
            // Otherwise the rest of the block is wanted: 64 expected and 40 in leaves 24.
            const int wanted = m_blockDone ? (m_specialAckSize > 0 ? m_specialAckSize : 1)
                                           : m_blockBytesExpected - m_blockBytesReceived;
            (this->*m_receiveHandler)(static_cast<WPARAM>(std::max(wanted, 0)), 0);
            break;
        }
        default:
            break;
        }
    } catch (const plat::Exception& e) {
        PortFailed(e.GetErrorMessage());
    }
}

void CIOBase::TimedOut() {
    KillTimers();
    // When writing, 1 to 49 counted bytes in block 0 followed by silence bring up the hardware
    // help offer. It replaces the general timeout message, and the owner then hears no
    // UM_TRANSFER_TIMEOUT.
    if (m_writing && m_bytesReceived >= 1 && m_bytesReceived <= 49 && m_blockIndex == 0) {
        ShowHardwareMessage();
    } else {
        Ask(UM_TRANSFER_TIMEOUT, 0, m_bytesReceived);
        Message(sheetbase::FillFields(Res(4000), {m_bytesReceived}));
    }
    DumpReceived();
    MyEndDialog(IDCANCEL);
}

void CIOBase::DumpReceived() {
    m_log.WriteText("\r\nMemory Dump\r\n");
    m_log.WriteHexDump(m_receive.data(), std::min(m_bytesReceived, static_cast<int>(m_receive.size())));
}

void CIOBase::ShowHardwareMessage() {
    if (Message(Res(4043), Res(4042), MB_OKCANCEL) != IDOK)
        return;
    plat::ShowHelpTopic(wxFileName(plat::GetProgramFolder(), portline::kHardwareHelpBook).GetFullPath(),
                        portline::kHardwareHelpTopic);
}

// ---- sending and acknowledging

int CIOBase::SendData() {
    // The result is the size of the chunk to come, not of bytes written: the write itself runs
    // later from Pause, and the caller stores the size in m_blockBytesExpected. 0 means the owner
    // has nothing more for this block, or the dialog has ended.
    m_busy = true;
    m_blockDone = false;
    LONG pending = 0;
    m_port->BeginWrite(&pending);
    // The owner's answer may come with a wait of the radio's pace; nothing goes out before it is over.
    plat::OwedWaits owed;
    const int n = static_cast<int>(Ask(UM_GET_BLOCK_COUNT, 0, m_blockIndex));
    if (n <= 0) {
        m_busy = false;
        Pause(owed.Total(), {});
        return 0;
    }
    if (n > m_imageSize - m_sendPosition) {
        // The owner's blocks reach past its image: nothing beyond it goes to the radio.
        m_busy = false;
        KillTimers();
        Message(Res(4039));
        MyEndDialog(IDCANCEL);
        return 0;
    }
    m_dataStarted = true;
    Pause(owed.Total() + std::chrono::milliseconds(kChunkPauseMs), [this, n] { WriteChunk(n, 0, 0); });
    m_busy = false;
    return n;
}

void CIOBase::WriteChunk(int n, int done, int idle) {
    const BYTE* chunk = m_send.data() + m_sendPosition;
    // A retry comes with idle at 1 or more, so this start of a chunk runs once, however often the
    // port stalls.
    if (done == 0 && idle == 0) {
        m_countdown = kTimeoutTicks;
        if (m_blockIndex == 0 && m_debug) {
            const wxString path = wxFileName(m_logFolder, "DebugIO.txt").GetFullPath();
            if (std::FILE* f = std::fopen(path.fn_str(), "ab")) {
                for (int i = 0; i < n; ++i)
                    std::fprintf(f, "%02X ", chunk[i]);
                std::fputs("Write Data IO Start\n", f);
                std::fclose(f);
            }
        }
        m_debugSender->SendBytes(chunk, n, kDebugLogBytesSent);
    }
    while (done < n) {
        LONG written = 0;
        if (m_writeByteDelay == 0)
            m_port->Write(chunk + done, n - done, &written);
        else
            m_port->WriteDelayed(chunk + done, n - done, m_writeByteDelay, &written);
        if (written > 0) {
            done += std::min(static_cast<int>(written), n - done);
            idle = 0;
            continue;
        }
        if (++idle >= kMaxIdleWrites) {
            // Cleared ahead of TimedOut's message box, so a cancel arriving during it ends the
            // dialog at once.
            m_chunkInPart = false;
            TimedOut();
            return;
        }
        // A port that takes nothing now is given a moment for the rest.
        m_chunkInPart = done > 0;
        // Each retry gives control back to the event loop, where Cancel can be heard, and carries
        // its progress along in the lambda.
        Pause(std::chrono::milliseconds(1), [this, n, done, idle] { WriteChunk(n, done, idle); });
        return;
    }
    m_chunkInPart = false;
    m_log.WriteFormat("SendDate total byteswritten=%d=========================\n ", n);
    // The position moves once the chunk is complete; until then retries compute the same chunk
    // start from it.
    m_sendPosition += n;
    m_countdown = kTimeoutTicks;
    m_blockDone = false;
    m_ackExpected = false;
    if (m_cancelAfterChunk)
        MyEndDialog(IDCANCEL);
}

void CIOBase::Pause(std::chrono::milliseconds wait, std::function<void()> then) {
    // Without a wait the step runs inside this call. Otherwise it is kept in m_afterPause, which
    // holds a single step: a second Pause replaces the first.
    if (wait.count() <= 0) {
        if (then)
            then();
        return;
    }
    m_pausing = true;
    m_afterPause = std::move(then);
    m_pauseTimer.StartOnce(static_cast<int>(plat::PacedLength(wait).count()));
}

void CIOBase::OnPauseOver(wxTimerEvent&) {
    if (m_end.Ended())
        return;
    if (m_busy) {
        // A step is still at work (a message box of its own is up): the next one waits for it.
        m_pauseTimer.StartOnce(1);
        return;
    }
    // The flag and the stored step are cleared before the step runs, because the step may call
    // Pause again, as WriteChunk does for a stalled port. Clearing them afterwards would lose that
    // new wait.
    m_pausing = false;
    const std::function<void()> then = std::move(m_afterPause);
    m_afterPause = nullptr;
    try {
        if (then) {
            // Keeps Receive out while the step shows a message box.
            m_busy = true;
            then();
            m_busy = false;
        }
    } catch (const plat::Exception& e) {
        PortFailed(e.GetErrorMessage());
        return;
    }
    // The polling tick fell due while the transfer held; it comes now, as after a wait in its handler.
    if (!m_pausing)
        OnTimer(kPollTimer);
}

void CIOBase::SendACK() {
    LONG written = 0;
    // m_ackBytesSent tells EndOfBlock how many bytes an echo cable brings back. In the debug trace
    // the plain ACK is preceded by the low byte of the block number, which does not go to the
    // radio.
    if (m_specialAckSize > 0) {
        m_debugSender->SendBytes(m_specialAck.data(), m_specialAckSize, kDebugLogBytesSent);
        m_port->Write(m_specialAck.data(), m_specialAckSize, &written);
        m_ackBytesSent = m_specialAckSize;
    } else {
        const BYTE traced[2] = {static_cast<BYTE>(m_blockIndex & 0xFF), ACK};
        m_debugSender->SendBytes(traced, 2, kDebugLogBytesSent);
        m_port->WriteByte(ACK, &written);
        m_ackBytesSent = 1;
    }
}

char CIOBase::GetAck(int* count) {
    // A count of 0 means that nothing came, and the caller tries again at the next tick.
    if (m_specialAckSize == 0) {
        LONG got = 0;
        BYTE value = 0;
        m_port->ReadByteCounted(&got, &value);
        *count = static_cast<int>(got);
        if (got > 0)
            m_debugSender->SendBytes(&value, 1, kDebugLogBytesRead);
        return static_cast<char>(value);
    }
    *count = 0;
    std::array<BYTE, kMaxSpecialAck> buffer{};
    int got = 0;
    // The answer may arrive in pieces; up to ten reads are tried, and count reports what came. The
    // first byte alone is judged.
    for (int tries = 0; tries < 10 && got < m_specialAckSize; ++tries) {
        LONG n = 0;
        m_port->Read(buffer.data() + got, m_specialAckSize - got, &n);
        got += std::clamp(static_cast<int>(n), 0, m_specialAckSize - got);
    }
    m_debugSender->SendBytes(buffer.data(), m_specialAckSize, kDebugLogBytesRead);
    *count = got;
    return static_cast<char>(buffer[0]);
}

// ---- receiving

LRESULT CIOBase::OnRxNotify(WPARAM wanted, LPARAM) {
    return Receive(static_cast<int>(wanted), Cable::Echo);
}

LRESULT CIOBase::OnRxNotifyNoEcho(WPARAM wanted, LPARAM) {
    return Receive(static_cast<int>(wanted), Cable::NoEcho);
}

LRESULT CIOBase::Receive(int wanted, Cable cable) {
    // Message boxes and owner calls made in a step can let timer ticks through; such a tick
    // returns here without touching the block in progress.
    if (m_busy || m_end.Ended())
        return 1;
    m_busy = true;
    if (m_blockDone)
        EndOfBlock(cable);
    else
        Collect(wanted, cable);
    m_busy = false;
    return 1;
}

int CIOBase::ReadIntoBuffer(int wanted, Cable cable) {
    // Bytes are stored at m_bytesReceived without advancing it; Collect does that. Bytes for which
    // 0 is returned are therefore overwritten by the next read.
    if (wanted <= 0)
        return 0;
    const int room = static_cast<int>(m_receive.size()) - m_bytesReceived;
    if (wanted > room) {
        // The blocks asked for reach past the receive buffer: stop before a byte lands beyond it.
        KillTimers();
        Message(Res(4038));
        DumpReceived();
        MyEndDialog(IDCANCEL);
        return 0;
    }
    BYTE* at = m_receive.data() + m_bytesReceived;
    LONG got = 0;
    m_port->Read(at, wanted, &got);
    int n = std::clamp(static_cast<int>(got), 0, wanted);
    if (n == 0)
        return 0;
    m_debugSender->SendBytes(at, n, kDebugLogBytesRead);
    // Bytes dropped below also restart the countdown, since the line is alive.
    m_countdown = kTimeoutTicks;
    // Noise ahead of the image is cut until something has been accepted. With first byte 0x06, 00
    // 00 06 41 is shifted to 06 41 and n becomes 2.
    if (m_bytesReceived == 0 && m_firstByte != kNoByte && at[0] != m_firstByte) {
        int skip = 0;
        while (skip < n && at[skip] != m_firstByte)
            ++skip;
        if (skip == n)
            return 0;
        std::memmove(at, at + skip, static_cast<size_t>(n - skip));
        n -= skip;
        if (cable == Cable::NoEcho && m_secondByte != kNoByte && room > 1 && at[1] != m_secondByte)
            return 0;
    }
    return n;
}

void CIOBase::Collect(int wanted, Cable cable) {
    int n = 0;
    if (!m_writing || cable != Cable::NoEcho) {
        n = ReadIntoBuffer(wanted, cable);
        if (n == 0)
            return;
    } else {
        // No echo comes back on this cable while writing, so the chunk counts as received at the
        // first poll after it has gone out. m_bytesReceived then stands for bytes sent.
        n = m_blockBytesExpected;
        m_countdown = kTimeoutTicks;
    }
    m_dataStarted = true;
    if (m_startPromptShown && m_startPrompt) {
        m_startPrompt->Hide();
        m_startPromptShown = false;
    }
    m_bytesReceived += n;
    m_blockBytesReceived += n;
    m_log.WriteFormat("Number of bytes read %d  Total=%d\n", n, m_bytesReceived);
    UpdateProgress();
    if (m_blockBytesReceived != m_blockBytesExpected)
        return;

    m_blockDone = false;
    m_ackExpected = false;
    if (m_writing) {
        // One block may go out in several chunks. m_blockIndex is unchanged here, so SendData asks
        // the owner again for the same block, and an answer of 0 is what ends it and brings up the
        // acknowledgement.
        m_blockBytesExpected = SendData();
        if (m_end.Ended())
            return;
        m_log.WriteFormat("Number of bytes to read %d for block %d\n", m_blockBytesExpected, m_blockIndex);
        if (m_blockBytesExpected == 0) {
            if (Ask(UM_IS_ACK_NEEDED, 0, m_blockIndex)) {
                m_log.WriteFormat("NeedAck BlockCounter = %d\n", m_blockIndex);
                // Nothing was sent here; the count stands for the answer awaited and steers
                // EndOfBlock into GetAck.
                if (cable == Cable::Echo)
                    m_ackBytesSent = std::max(m_specialAckSize, 1);
                m_ackExpected = true;
            }
            m_blockDone = true;
        }
    } else {
        if (Ask(UM_IS_ACK_NEEDED, 0, m_blockIndex)) {
            m_log.WriteText("ACK Needed\n");
            if (cable == Cable::ThreeWire) {
                LONG written = 0;
                m_port->WriteByte(ACK, &written);
                // The radio has to answer this ACK before the next block is collected.
                m_ackExpected = true;
            } else {
                SendACK();
                // The cable returns our own acknowledgement, which must be read before it could be
                // taken for the next block's first byte.
                if (cable == Cable::Echo)
                    m_ackExpected = true;
            }
        }
        if (cable == Cable::NoEcho && m_blockIndex == 0) {
            // Block 0 is handed to the owner as the header; its answer may set a new number of
            // blocks, and 0 or less keeps the old one.
            const LRESULT total = Ask(UM_SET_RADIO_HEADER, 0, reinterpret_cast<LPARAM>(m_receive.data()));
            if (total > 0)
                m_totalBlocks = static_cast<int>(std::min<LRESULT>(total, std::numeric_limits<int>::max()));
        }
        m_blockDone = true;
    }
    m_blockBytesReceived = 0;
}

void CIOBase::Refused() {
    m_log.WriteText("Received NACK\n");
    KillTimers();
    if (m_writing && m_bytesReceived > 0 && m_blockIndex == 0)
        ShowHardwareMessage();
    else
        Message(Res(4040));
}

void CIOBase::InvalidAnswer(BYTE value) {
    m_log.WriteFormat("Invalid character '%02X' should have been NACK/ACK\n", value);
    KillTimers();
    Message(sheetbase::FillFields(Res(4041), {static_cast<int>(value)}));
    MyEndDialog(IDCANCEL);
}

void CIOBase::EndOfBlock(Cable cable) {
    if (m_ackExpected) {
        if (cable == Cable::ThreeWire) {
            // When writing on this cable no answer is read and the next block follows directly.
            // When reading, an empty read returns with m_ackExpected still set, so the next tick
            // looks again until the countdown ends it.
            if (!m_writing) {
                LONG got = 0;
                BYTE value = 0;
                m_port->ReadByteCounted(&got, &value);
                if (got == 0)
                    return;
                if (value == NAK) {
                    m_log.WriteText("Received NACK\n");
                    KillTimers();
                    if (m_writing && m_bytesReceived > 0 && m_blockIndex == 0)
                        ShowHardwareMessage();
                    else
                        Message("Communication error.\nTry again.");
                    MyEndDialog(IDCANCEL);
                    return;
                }
                if (value != ACK)
                    return InvalidAnswer(value);
                m_log.WriteText("Received ACK\n");
            }
        } else if (cable == Cable::NoEcho || m_ackBytesSent == 1 || m_specialAckSize > 0) {
            int count = 0;
            const BYTE value = static_cast<BYTE>(GetAck(&count));
            if (count == 0)
                return;
            const bool echo = cable == Cable::Echo;
            if (value == NAK) {
                Refused();
                if (echo)
                    DumpReceived();
                MyEndDialog(IDCANCEL);
                return;
            }
            // On an echo cable EOT also passes, as does SPECIAL_ACK_LETTER as the first byte of a
            // special acknowledgement.
            const bool acknowledged = value == ACK || (echo && value == EOT) ||
                                      (echo && m_specialAckSize > 0 && value == SPECIAL_ACK_LETTER);
            if (!acknowledged)
                return InvalidAnswer(value);
            m_log.WriteText("Received ACK\n");
        } else {
            std::array<BYTE, kMaxSpecialAck> echoed{};
            const int count = std::clamp(m_ackBytesSent, 0, kMaxSpecialAck);
            LONG got = 0;
            m_port->Read(echoed.data(), count, &got);
            m_debugSender->SendBytes(echoed.data(), std::clamp(static_cast<int>(got), 0, count),
                                     kDebugLogBytesRead);
        }
    }

    ++m_blockIndex;
    // When reading, the owner tells the size of the next block here; when writing, SendData asks
    // for it.
    if (!m_writing && m_blockIndex < m_totalBlocks) {
        m_blockBytesExpected = static_cast<int>(Ask(UM_GET_BLOCK_COUNT, 0, m_blockIndex));
        m_log.WriteFormat("Number of bytes to read %d for block %d\n", m_blockBytesExpected, m_blockIndex);
    }
    m_countdown = kTimeoutTicks;
    m_blockDone = false;
    m_blockBytesReceived = 0;
    if (m_blockIndex >= m_totalBlocks) {
        if (cable == Cable::ThreeWire)
            FinishThreeWire();
        else
            Finish();
    } else if (m_writing) {
        m_blockBytesExpected = SendData();
    }
}

void CIOBase::Finish() {
    SendACK();
    m_log.WriteText("Got all bytes needed\n");
    KillTimers();
    if (m_writing) {
        Ask(UM_WRITE_COMPLETE);
        MyEndDialog(IDOK);
        return;
    }
    if (Ask(UM_CHECK_RADIO_IDENTITY, 10, reinterpret_cast<LPARAM>(m_receive.data())) == -1) {
        Message(Res(4049));
        MyEndDialog(IDCANCEL);
        return;
    }
    // A non-zero answer from the owner turns off the check of the last byte here.
    if (Ask(UM_HANDLE_SPECIAL_CHECKSUM) == 0 && !CheckCksum(m_receive.data(), m_imageSize)) {
        Message(Res(4048));
        MyEndDialog(IDCANCEL);
        return;
    }
    if (Ask(UM_SET_SYSTEM_DATA, static_cast<WPARAM>(m_bytesReceived),
            reinterpret_cast<LPARAM>(m_receive.data())) == 1) {
        MyEndDialog(IDOK);
    } else {
        Message(Res(4048));
        MyEndDialog(IDCANCEL);
    }
    m_busy = false;
}

void CIOBase::FinishThreeWire() {
    // Differs from Finish: the plain ACK goes out even when a special one is set, the identity is
    // not asked for, the owner gets m_imageSize as the length, and its answer is not looked at.
    LONG written = 0;
    m_port->WriteByte(ACK, &written);
    m_log.WriteText("Got all bytes needed\n");
    KillTimers();
    if (m_writing) {
        Ask(UM_WRITE_COMPLETE);
        MyEndDialog(IDOK);
        return;
    }
    if (Ask(UM_HANDLE_SPECIAL_CHECKSUM) == 0 && !CheckCksum(m_receive.data(), m_imageSize)) {
        Message(Res(4048));
        MyEndDialog(IDCANCEL);
        return;
    }
    Ask(UM_SET_SYSTEM_DATA, static_cast<WPARAM>(m_imageSize), reinterpret_cast<LPARAM>(m_receive.data()));
    MyEndDialog(IDOK);
}

void CIOBase::UpdateProgress() {
    // Bytes past the image, which the receive buffer has room for, leave the gauge at its end.
    if (m_progressBar)
        m_progressBar->SetValue(std::clamp(m_bytesReceived, 0, m_progressBar->GetRange()));
    m_progressText = wxString::Format("%d", m_bytesReceived);
    if (m_progressLabel)
        m_progressLabel->SetLabel(m_progressText);
}

// ---- checksums

unsigned char CIOBase::GetCksum(const BYTE* data, int length) const {
    unsigned char sum = 0;
    // Sums all bytes but the last, modulo 256: 80 90 10 (hex) gives 0x110, cut to 0x10, which
    // CheckCksum finds in the last byte. A single byte gives 0.
    for (int i = 0; i + 1 < length; ++i)
        sum = static_cast<unsigned char>(sum + data[i]);
    return sum;
}

bool CIOBase::CheckCksum(const BYTE* data, int length) const {
    if (!data || length <= 0)
        return false;
    return GetCksum(data, length) == data[length - 1];
}

// ---- the end

void CIOBase::CleanUp(bool releaseService) {
    // Runs after DoModal and again from the destructor, so each step copes with having been done.
    // Timers go first, or a tick could meet a closed port and empty buffers.
    KillTimers();
    KillTimer(kStartTimer);
    m_pauseTimer.Stop();
    m_pausing = false;
    m_afterPause = nullptr;
    try {
        ClosePort();
    } catch (const plat::Exception&) {
        m_portOpen = false;
    }
    m_receive.clear();
    m_debugSender.reset();
    m_send.clear();
    if (m_startPrompt) {
        // Destruction waits for idle time; the prompt goes off the screen now.
        m_startPrompt->Hide();
        m_startPrompt->Destroy();
        m_startPrompt = nullptr;
    }
    m_specialAck.clear();
    if (releaseService)
        m_port.reset();
}

// ---- the directions

CReadIO::CReadIO(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : CIOBase(owner, baud, dataBits, parity, stopBits) {
    // Set after the base constructor, so Init cannot depend on the direction; OnInitDialog is the
    // first to read it.
    m_writing = false;
}
CReadIO::~CReadIO() = default;

CWriteIO::CWriteIO(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : CIOBase(owner, baud, dataBits, parity, stopBits) {
    m_writing = true;
}
CWriteIO::~CWriteIO() = default;

CIOBase3Wire::CIOBase3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : CIOBase(owner, baud, dataBits, parity, stopBits) {}
CIOBase3Wire::~CIOBase3Wire() = default;

LRESULT CIOBase3Wire::OnRxNotify(WPARAM wanted, LPARAM) {
    return Receive(static_cast<int>(wanted), Cable::ThreeWire);
}

CReadIO3Wire::CReadIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : CIOBase3Wire(owner, baud, dataBits, parity, stopBits) {
    m_writing = false;
}
CReadIO3Wire::~CReadIO3Wire() = default;

CWriteIO3Wire::CWriteIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits)
    : CIOBase3Wire(owner, baud, dataBits, parity, stopBits) {
    m_writing = true;
}
CWriteIO3Wire::~CWriteIO3Wire() = default;

void DelayMilliSecs(unsigned long ms) {
    // Spins without giving control back, so the event loop and its timers stand still meanwhile. 0
    // is treated as 1 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 1ul));
    while (std::chrono::steady_clock::now() <= until) {
    }
}
