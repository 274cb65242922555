// The framework's Icom clone transfer dialogs: a radio module hands one the radio's framing values and the
// image buffer and runs it modally; it opens the serial port remembered for the model, and then receives
// the radio's clone stream into the image or streams the image's frames to the radio over the echoing
// cloning cable, paced by a 5 ms poll and a 20 ms watchdog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "Platform/Window.h"
#include "Services/IPortService.h"
#include "Sheetbase/TransferEnd.h"

class wxGauge;

// The help-book contexts of the clone dialogs' Help buttons, reading and writing (Portline's dialogs too).
inline constexpr UINT kReadCloneHelpContext = 105;
inline constexpr UINT kWriteCloneHelpContext = 106;

class CRadioIOBase : public wxDialog, public plat::MessageTarget {
public:
    // owner: the radio view that answers the debug and help questions (may be none). A port service that
    // cannot be created raises plat::ComError.
    CRadioIOBase(UINT templateId, HWND owner);
    ~CRadioIOBase() override;

    void SetRadioNumber(BYTE r0, BYTE r1, BYTE r2, BYTE r3);
    // The end record the stream ends with and a read must end with (null or empty clears it).
    void SetIcomFormat(const char* endText);
    // The dialog's set-up; a write dialog with an image builds the stream. The image stays the caller's and
    // must hold imageSize bytes until the dialog has ended; a read fills it only on success.
    virtual void Init(BYTE* image, const char* modelName, int streamSize, int imageSize, int bytesPerFrame,
                      int frameLength);
    // 1 = done, 2 = time-out, failed conversion or Cancel, -1 = no port could be opened.
    virtual int DoModal();

    virtual LRESULT OnRxNotify(UINT wanted, LPARAM);
    virtual bool CalcCksum();
    static bool SetCksum(unsigned char* buffer, int length);

    const std::vector<BYTE>& Stream() const { return m_stream; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void OnInitDialog();
    // The base's OK only starts the two timers.
    virtual void OnOK();
    virtual UINT HelpTopic() const = 0;
    void StartDataTransfer(const BYTE* bytes, int count);
    void StartTimers();
    void StopTimers();
    void LockButtons();
    void ShowHelp(UINT topic);
    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void WritePort(const BYTE* bytes, int count);
    int ReadPort(BYTE* buffer, int wanted);
    void SendData();
    void WriteDebugLog();
    // Runs a handler step; a failing port call ends the dialog with its message.
    template <class F> void Guarded(F&& step);

    HWND m_owner;
    int m_baud = 9600;
    BYTE m_radioNumber[4] = {};
    bool m_writeMode = false;
    bool m_countEcho = false;
    BYTE* m_image = nullptr;
    int m_streamSize = 0;
    std::string m_modelName;
    int m_frameLength = 0;
    int m_position = 0;
    int m_echoPosition = 0;
    int m_echoExpected = 0;
    bool m_busy = false;
    int m_timeout = 500;
    int m_bytesToSend = 0;
    std::vector<BYTE> m_stream;
    std::vector<BYTE> m_echo;
    std::unique_ptr<svc::IPortService> m_port;
    wxString m_debugFolder;
    bool m_debug = false;
    wxString m_line3;
    std::string m_endText;
    int m_imageSize = 0;
    int m_bytesPerFrame = 0;

    UINT m_templateId;
    sheetbase::TransferEnd m_end{*this, [this] { StopTimers(); }};
    wxGauge* m_progress = nullptr;
};

class CReadIcomRadio : public CRadioIOBase {
public:
    explicit CReadIcomRadio(HWND owner = nullptr);
    CReadIcomRadio(HWND owner, int baud);

protected:
    void OnOK() override;
    UINT HelpTopic() const override { return kReadCloneHelpContext; }
    // Sends the identity query byte by byte and reads the radio's answer; the answer is not used. The windows
    // go on while it waits for a byte, and a Cancel meanwhile ends it.
    void GetRadioInfo();
};

class CWriteIcomRadio : public CRadioIOBase {
public:
    explicit CWriteIcomRadio(HWND owner = nullptr);

    virtual bool PreWrite() { return true; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    UINT HelpTopic() const override { return kWriteCloneHelpContext; }
};

// The port set-up dialog class; nothing in the suite shows it and no resource module holds its template.
class CSetupComport : public wxDialog {
public:
    explicit CSetupComport(wxWindow* parent = nullptr);
};
