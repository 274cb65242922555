// The Icom clone transfer: a modal dialog that moves an Icom radio's memory image in clone mode over the
// programming cable. It opens the cable through the port services, may identify the radio by scanning
// baud rates, sends the clone request and then receives the radio's clone frames into the image or streams
// the image's frames to the radio, driven by window timers. Everything radio-specific is asked from the
// owner window (the radio module's view). The reader and the writer add the OK handlers.
#pragma once

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "Platform/Window.h"
#include "Portline/CableSearch.h"
#include "Services/IPortService.h"
#include "Sheetbase/RadioIOBase.h"

class DebugLogSender;
class wxGauge;

class CRadioIOBaseEx : public wxDialog, public plat::MessageTarget {
public:
    // owner: the radio view that answers the transfer questions (may be none). A port service that cannot
    // be created raises plat::ComError.
    CRadioIOBaseEx(const wxString& modelName, UINT templateId, HWND owner);
    CRadioIOBaseEx(UINT templateId, HWND owner);
    ~CRadioIOBaseEx() override;

    void SetRadioNumber(BYTE n1, BYTE n2, BYTE n3, BYTE n4);
    // The frame format text handed to the codec (zero-terminated; null or empty clears it).
    void SetIcomFormat(const unsigned char* text);
    // Asks the owner for the transfer values and sizes the buffers; in write mode turns the image into the
    // clone stream. The image stays the caller's and must hold imageSize bytes until the dialog has ended;
    // a read fills it only on success.
    virtual void Init(BYTE* image, const wxString& modelName, int imageSize);
    // 1 = the transfer completed, 2 = failed or cancelled (the failure was shown).
    virtual int DoModal();

    bool OpenPort(bool report);
    void ClosePort();

    static bool SetCksum(unsigned char* buffer, int length);
    virtual bool CalcCksum();
    virtual wxString GetDefaultPortName() const { return m_defaultPortName; }
    virtual void SaveDefaultPortName(const wxString& name);

    UINT TemplateId() const { return m_templateId; }
    int StreamLength() const { return m_streamLength; }
    const std::vector<BYTE>& Stream() const { return m_data; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void StartDataTransfer(const BYTE* bytes, int count);
    // Tells the radio the new rate and, after its pause, changes the line's; then runs then.
    void ToggleTransferSpeed(int baud, std::function<void()> then);
    // Identifies the radio, scanning the rates while it does not answer, and runs then once it has; a wrong
    // radio, an owner that says stop or a scan without an answer ends the dialog with 2.
    void GetRadioInfo(std::function<void()> then);
    // Identifies the radio when the owner asks for it and moves to the module's rate, then runs then.
    void PrepareRadio(std::function<void()> then);
    void StartTimers();
    void ShowHelp(UINT topic);
    virtual LRESULT OnRxNotify(UINT wanted, long mode);
    void OnTimer(UINT_PTR id);
    // The OK button; the base only starts the timers.
    virtual void OnOK();
    virtual void OnInitDialog();
    virtual UINT HelpTopic() const { return 0; }
    // Disables OK and makes Cancel the default button.
    void LockButtons();
    // The request E2 (read) or E3 (write) with the radio number as the owner's mode asks.
    std::vector<BYTE> CloneRequest(BYTE command);
    // Runs a handler step; a failing port call ends the dialog with its message.
    template <class F> void Guarded(F&& step);
    // Holds the transfer for a paced wait of the radio's (see Platform/Pace.h) and then runs then; the polls
    // pass meanwhile and the window goes on repainting and answering.
    void Hold(std::chrono::milliseconds wait, std::function<void()> then);

    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int Message(const wxString& text, const wxString& caption, UINT style = 0);
    void Trace(const wxString& text);
    void TraceBytes(const BYTE* data, int count, DWORD code);

    bool m_cloneOnly = false;
    bool m_identifyRadio = true;
    HWND m_owner;
    int m_currentRate = 9600;
    BYTE m_radioNumber[4] = {};
    wxString m_modelName;
    bool m_writeMode = false;
    bool m_echoExpected = true;
    bool m_echoCounting = false;
    BYTE* m_image = nullptr;
    int m_streamLength = 0;
    bool m_usb = false;
    wxString m_defaultPortName;
    int m_moduleRate = 0;
    short m_framesPerTick = 1;
    short m_frameLength = 0;
    int m_position = 0;
    int m_echoPosition = 0;
    int m_echoPending = 0;
    bool m_busy = false;
    short m_countdown = 500;
    int m_streamLimit = 0;
    std::vector<BYTE> m_data;
    std::vector<BYTE> m_echo;
    std::unique_ptr<svc::IPortService> m_port;
    int m_lastChunk = 0;
    wxString m_debugFolder;
    bool m_debug = false;
    wxString m_thirdInstruction;
    std::string m_frameFormat;
    bool m_portOpen = false;
    int m_imageSize = 0;
    BYTE m_dataPerFrame = 0;
    BYTE m_extraPerFrame = 0;
    BYTE m_frameFormatCode = 0;
    std::unique_ptr<DebugLogSender> m_debugSender;

    UINT m_templateId;
    sheetbase::TransferEnd m_end{*this, [this] {
                                     KillTimers();
                                     m_holdTimer.Stop();
                                 }};
    bool m_buildFailed = false;
    wxGauge* m_progress = nullptr;

private:
    // Where the identification stands between its steps.
    struct Scan {
        std::function<void()> then;
        std::vector<BYTE> request;
        size_t numberAt = 0;
        LRESULT mode = 0;
        bool numberAdded = false;
        bool repeated = false;
        int unreadable = 0;
        size_t rateIndex = 0;
        std::array<BYTE, 350> answer{};
        int have = 0;
        std::time_t last = 0;
    };
    Scan m_scan;
    wxTimer m_holdTimer;
    bool m_holding = false;
    std::function<void()> m_afterHold;

    void FillScanNumber(bool zeros);
    void SendScanRequest();
    // Takes the answer's bytes as they come; looks at it once it is whole or the radio has gone quiet.
    void ReadScanAnswer();
    void ScanAnswered();
    void OnHoldOver(wxTimerEvent& event);
    int SendData();
    void ContinueToWriteData();
    void KillTimers();
    void ClassInit();
    wxString GetPortName();
    void CreateService(bool usb);
    template <class Engine>
    friend portline::CableSearch portline::EngineCableSearch(Engine& engine, bool& usb);
    // Takes up to wanted bytes that have arrived into buffer; never negative.
    int ReadPort(BYTE* buffer, int wanted);
    void WritePort(const BYTE* bytes, int count);
    void EndFrame(int at);
    void CompleteRead();
    void WriteDebugLog();
    void SetProgress(int value);
};

class CReadIcomRadioEx : public CRadioIOBaseEx {
public:
    CReadIcomRadioEx(const wxString& modelName, HWND owner);
    CReadIcomRadioEx(const wxString& modelName, int baud, HWND owner);
    explicit CReadIcomRadioEx(HWND owner = nullptr);

protected:
    void OnOK() override;
    UINT HelpTopic() const override { return kReadCloneHelpContext; }
};

class CWriteIcomRadioEx : public CRadioIOBaseEx {
public:
    CWriteIcomRadioEx(const wxString& modelName, HWND owner);
    CWriteIcomRadioEx(const wxString& modelName, int baud, HWND owner);
    explicit CWriteIcomRadioEx(HWND owner = nullptr);

    // A hook for subclasses; nothing calls it.
    virtual bool PreWrite() { return true; }

protected:
    void OnOK() override;
    void OnInitDialog() override;
    UINT HelpTopic() const override { return kWriteCloneHelpContext; }
};
