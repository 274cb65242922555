// The link to an Icom radio's CI-V command bus: finds and opens the programming cable through the port
// services as the transfer engine does, then sends CI-V frames (FE FE, to, from, command bytes, FD) and
// reads the radio's answers with time-outs. Synchronous, on the calling (UI) thread, whose windows go on
// while it waits for the radio (plat::WaitPaced).
#pragma once

#include <memory>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Portline/CableSearch.h"
#include "Services/IPortService.h"

class DebugLogSender;

class CVntIcomHF {
public:
    CVntIcomHF();
    ~CVntIcomHF();
    // A copy shares the port service and has a debug-log sender of its own.
    CVntIcomHF(const CVntIcomHF& other);
    CVntIcomHF& operator=(const CVntIcomHF& other);

    // Finds and opens the cable: 0 = open, 1 = the owner's cable list said stop. Every other failure raises
    // plat::Exception with the text for the user (plat::ComError for a failing service).
    int Init(HWND owner, int baud, int dataBits, int parity, int stopBits);
    bool IsPortOpen() const { return m_open; }
    // From now on an unanswered command raises instead of answering -2.
    void SetIOStarted() { m_ioStarted = true; }
    void MyEndDialog(int) {}
    static wxString GetIOError(int code);

    int SendData(const unsigned char* data, int count);
    // Sends the frame and consumes its echo: the length, or -12 when no byte of the echo came.
    int SendCmd(const unsigned char* frame, int length);
    // Sends the request and reads the answer into answer (room for requestLength + replyLength bytes):
    // 0 = a full answer to this command, 2 = a full answer to another, 1 = FB (accepted), -1 = FA (refused),
    // 255 = a short answer of another kind, -2 = nothing (raises once IO is started), -12 = no echo.
    int SendAndReadData(const unsigned char* request, int requestLength, unsigned char* answer,
                        int replyLength);
    // FE FE address E0, the low byte of each of the count int arguments, FD (at most 75 bytes).
    int SendCIVCmd(unsigned char address, int replyLength, unsigned char* answer, int count, ...);
    // The radio's CI-V address; 0 when none answered, FF when the port is not open.
    unsigned char GetRadioID();
    // Reads for five seconds; whether the last byte received was FB.
    bool GetAck();
    void SetTransceiveOn(unsigned char address);
    // Raises when the port is not open or the radio does not accept.
    void SetTransceiveOff(unsigned char address);
    void ClosePort();

    bool EchoExpected() const { return m_echoExpected; }

private:
    bool OpenPort(bool showErrors);
    wxString GetPortName();
    void CreateService(bool usb);
    template <class Engine>
    friend portline::CableSearch portline::EngineCableSearch(Engine& engine, bool& usb);
    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Reads what has arrived into buffer at have (at most room bytes); the count.
    int ReadSome(unsigned char* buffer, int room);
    void Trace(const unsigned char* data, int count, DWORD code);

    int m_baud = 0, m_dataBits = 0, m_parity = 0, m_stopBits = 0;
    HWND m_owner = nullptr;
    bool m_open = false;
    bool m_ioStarted = false;
    std::shared_ptr<svc::IPortService> m_port;
    bool m_echoExpected = true;
    std::unique_ptr<DebugLogSender> m_debug;
    bool m_usb = false;
};
