// The block transfer engine: a modal dialog that moves one memory image between the radio and its owner
// window (the radio view), driven by window timers on the UI thread. Every radio-specific value is asked
// from the owner with the view messages; the port goes through the outside port services.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "Platform/Window.h"
#include "Portline/CableSearch.h"
#include "Portline/Log.h"
#include "Services/IPortService.h"
#include "Sheetbase/TransferEnd.h"

class CStartPrompt;
class DebugLogSender;
class wxGauge;
class wxStaticText;
class wxInitDialogEvent;

namespace portline {

// The page the "Communication Error" box opens on OK: the host's help book in the program folder.
inline constexpr const char* kHardwareHelpBook = "HostmainV4u.htb";
inline constexpr const char* kHardwareHelpTopic = "::/hardware_information_error.htm";

// Dialog template of the transfer dialog and its controls.
inline constexpr UINT kTransferDialogId = 11000;
inline constexpr int kProgressBarId = 11000;
inline constexpr int kProgressTextId = 11006;

// Window timers: start (once), receive polling, time-out tick.
inline constexpr UINT_PTR kStartTimer = 300;
inline constexpr UINT_PTR kPollTimer = 199;
inline constexpr UINT_PTR kTimeoutTimer = 200;
inline constexpr UINT kStartDelayMs = 5;
inline constexpr int kTimeoutTicks = 250;
// The owner is asked whether a read is complete only while this many ticks or fewer are left.
inline constexpr int kReadCompleteTicks = 175;
inline constexpr UINT kChunkPauseMs = 50;

inline constexpr BYTE ACK = 0x06;
inline constexpr BYTE NAK = 0x15;
inline constexpr BYTE EOT = 0x04;
inline constexpr BYTE SPECIAL_ACK_LETTER = 0x5A;
// A first or second byte of this value means none is expected.
inline constexpr WORD kNoByte = 0x100;
// The largest special acknowledgement read back; a longer one from the owner is clipped to it.
inline constexpr int kMaxSpecialAck = 32;

// The poll interval the timers run at for an owner's answer: its low 16 bits when at most 50 ms, else 10.
UINT PollInterval(LRESULT answer);

// The display form of cable entry 0 for the cable messages ("CT-77" -> "USB-77").
wxString DefaultPortNameOf(const wxString& entry);

} // namespace portline

class CIOBase : public wxDialog, public plat::MessageTarget {
public:
    // Stores the line values and chooses the cable (Init). A port service that cannot be created raises
    // plat::ComError.
    CIOBase(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CIOBase() override;

    // Runs the transfer modally: 1 = done, 2 = failed or cancelled (the failure was shown).
    virtual int DoModal();

    // Opens the port with the transfer's line values; true when open. With endOnFailure a failure also ends
    // the running dialog with 2.
    bool OpenPort(bool endOnFailure);
    void ClosePort();
    // Logs the end and ends the dialog with code.
    void MyEndDialog(int code);
    // The user's Cancel: ends the transfer, once the chunk on its way is out whole.
    void UserCancel();
    // 0 = no cable decided, 1 = a USB cable was found, -1 = the owner's list said stop.
    int GetInitCompleted() const { return m_initResult; }

    // The service's cable name; empty without a service.
    wxString GetPortName();
    virtual void SaveDefaultPortName(const wxString& entry);
    virtual wxString GetDefaultPortName() const { return m_defaultPortName; }

    // The 8-bit sum of bytes 0 to length - 2 equals byte length - 1.
    virtual bool CheckCksum(const BYTE* data, int length) const;
    // The low 8 bits of the sum of bytes 0 to length - 2.
    virtual unsigned char GetCksum(const BYTE* data, int length) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The receive handlers (wParam = bytes wanted); both answer 1.
    virtual LRESULT OnRxNotify(WPARAM wanted, LPARAM);
    LRESULT OnRxNotifyNoEcho(WPARAM wanted, LPARAM);
    // Asks for the next chunk of the current block and sends it once the radio's pause is over; its size, 0
    // when the block is complete.
    virtual int SendData();
    virtual void KillTimers();
    // Chooses the port service and tests the owner's cable entries.
    virtual void Init();

    void SendACK();
    char GetAck(int* count);
    void Finish();
    void StartTimers();
    void ShowHardwareMessage();
    void OnTimer(UINT_PTR id);

    // How the cable carries the program's own bytes.
    enum class Cable { NoEcho, Echo, ThreeWire };
    // One call of a receive handler: the end-of-block step or collecting bytes.
    LRESULT Receive(int wanted, Cable cable);
    void Collect(int wanted, Cable cable);
    void EndOfBlock(Cable cable);
    // Reads up to wanted bytes into the receive buffer after the bytes received and drops what comes before
    // the expected first byte; what is left to count, 0 for none. A radio or owner that would fill the
    // buffer past its end ends the transfer instead.
    int ReadIntoBuffer(int wanted, Cable cable);
    // Writes the chunk of n bytes at the send position from byte done on; idle = writes in a row that the
    // port took nothing of.
    void WriteChunk(int n, int done, int idle);
    // Holds the transfer for a paced wait (see Platform/Pace.h) and then runs then, followed by the polling
    // step that fell due meanwhile. The polling and time-out ticks pass while it holds, as they would during
    // a sleep; the window goes on repainting and answering.
    void Pause(std::chrono::milliseconds wait, std::function<void()> then);
    void OnPauseOver(wxTimerEvent& event);
    void TimedOut();
    // The refusal's message (or the hardware message); the caller ends the dialog.
    void Refused();
    void InvalidAnswer(BYTE value);
    void FinishThreeWire();
    // "Memory Dump" and the bytes received, to the log.
    void DumpReceived();

    // The owner's answer to a message.
    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Shows a message box owned by the dialog.
    int Message(const wxString& text, const wxString& caption = wxString(), UINT style = 0);
    // Ends the transfer because a port service call failed.
    void PortFailed(const wxString& description);
    void UpdateProgress();
    // Releases everything the transfer held; the port service too when releaseService.
    void CleanUp(bool releaseService);
    void CreateService(bool usb);
    template <class Engine>
    friend portline::CableSearch portline::EngineCableSearch(Engine& engine, bool& usb);
    void OnInitDialog(wxInitDialogEvent& event);

    using Handler = LRESULT (CIOBase::*)(WPARAM, LPARAM);

    HWND m_owner;
    int m_baud, m_dataBits, m_parity, m_stopBits;
    int m_initResult = 0;
    bool m_writing = false;

    // Part of the cable choice.
    std::unique_ptr<svc::IPortService> m_port;
    bool m_useUsb = false;
    bool m_portOpen = false;
    wxString m_defaultPortName;

    bool m_startPromptShown = false;
    WORD m_firstByte = portline::kNoByte;
    WORD m_secondByte = portline::kNoByte;
    std::vector<BYTE> m_receive; // twice the image size
    std::vector<BYTE> m_send;    // twice the image size
    int m_sendPosition = 0;
    int m_blockIndex = 0;
    int m_writeByteDelay = 0;
    wxString m_logFolder;
    bool m_debug = false;
    int m_blockBytesExpected = 0;
    bool m_ackExpected = false;
    int m_totalBlocks = 0;
    int m_imageSize = 0;
    int m_specialAckSize = 0;
    std::vector<BYTE> m_specialAck;
    bool m_dataStarted = false;
    int m_bytesReceived = 0;
    int m_blockBytesReceived = 0;
    bool m_blockDone = false;
    int m_ackBytesSent = 0;
    bool m_busy = false;
    sheetbase::TransferEnd m_end{*this, [this] {
                                     KillTimers();
                                     m_pauseTimer.Stop();
                                 }};
    int m_countdown = portline::kTimeoutTicks;
    CLog m_log;
    std::unique_ptr<DebugLogSender> m_debugSender;
    wxString m_progressText;
    Handler m_receiveHandler = &CIOBase::OnRxNotify;
    wxTimer m_pauseTimer;
    bool m_pausing = false;
    std::function<void()> m_afterPause;
    bool m_chunkInPart = false;
    bool m_cancelAfterChunk = false;

    wxGauge* m_progressBar = nullptr;
    wxStaticText* m_progressLabel = nullptr;
    CStartPrompt* m_startPrompt = nullptr; // destroyed by CleanUp
};

class CReadIO : public CIOBase {
public:
    CReadIO(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CReadIO() override;
};

class CWriteIO : public CIOBase {
public:
    CWriteIO(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CWriteIO() override;
};

// For cables that carry the program's bytes back on three wires: reads in both directions like the echo
// handler, but acknowledges with plain 0x06 and finishes by itself.
class CIOBase3Wire : public CIOBase {
public:
    CIOBase3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CIOBase3Wire() override;

protected:
    LRESULT OnRxNotify(WPARAM wanted, LPARAM) override;
};

class CReadIO3Wire : public CIOBase3Wire {
public:
    CReadIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CReadIO3Wire() override;
};

class CWriteIO3Wire : public CIOBase3Wire {
public:
    CWriteIO3Wire(HWND owner, int baud, int dataBits, int parity, int stopBits);
    ~CWriteIO3Wire() override;
};

// Busy wait of at least ms milliseconds.
void DelayMilliSecs(unsigned long ms);
