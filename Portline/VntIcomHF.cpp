/*
 * Opens a cable to an Icom radio through a port service and exchanges CI-V frames over it. Init
 * has to come first: it picks the service, opens the port and starts the debug log. SendCIVCmd
 * builds a frame for SendAndReadData, which sends it through SendData, consumes the echo when one
 * is expected and turns the answer into a result code. GetRadioID finds out whether the line
 * echoes at all, and the flag it leaves behind steers the later exchanges.
 */
#include "Portline/VntIcomHF.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "Platform/ComError.h"
#include "Platform/Pace.h"
#include "Platform/Packed.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"
#include "Portline/CableSearch.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

// The echo and id limits, and the answer limit in SendAndReadData, measure silence, not total
// time: each chunk received restarts the clock. GetAck alone takes kAnswerSeconds as a total.
constexpr int kEchoSeconds = 3;
constexpr int kAnswerSeconds = 5;
constexpr int kIdSeconds = 10;
constexpr int kMaxCommandBytes = 75;
// Write tries a millisecond apart that may take no byte before the line counts as stopped.
constexpr int kMaxIdleWrites = 1000;
// While bytes are awaited, the port is looked at again after this; the windows go on meanwhile.
constexpr std::chrono::milliseconds kReadRetry{1};
// The radio's pause before each command it is sent.
constexpr std::chrono::milliseconds kCommandPause{50};

// Whole seconds of the clock since t.
long SecondsSince(std::time_t t) {
    // Both times are whole seconds, so a test for more than 3 first holds after somewhere between
    // 3 and 4 real seconds.
    return static_cast<long>(std::time(nullptr) - t);
}

// Drops what comes before the first FE of a first chunk; the bytes kept.
int TrimToFrameStart(unsigned char* data, int count) {
    // From 00 FE FE 94 three bytes are kept. Without an FE, find gives the end, the count becomes
    // 0 and the caller goes on as if nothing had come.
    unsigned char* fe = std::find(data, data + count, 0xFE);
    const int kept = static_cast<int>(data + count - fe);
    std::memmove(data, fe, static_cast<size_t>(kept));
    return kept;
}

} // namespace

CVntIcomHF::CVntIcomHF() = default;

CVntIcomHF::~CVntIcomHF() {
    try {
        // Closing goes through the service and may raise; an exception that left a destructor
        // would end the program.
        ClosePort();
    } catch (...) {
        // The port is going away in any case.
    }
}

CVntIcomHF::CVntIcomHF(const CVntIcomHF& other) {
    *this = other;
}

CVntIcomHF& CVntIcomHF::operator=(const CVntIcomHF& other) {
    if (this == &other)
        return *this;
    m_baud = other.m_baud;
    m_dataBits = other.m_dataBits;
    m_parity = other.m_parity;
    m_stopBits = other.m_stopBits;
    m_owner = other.m_owner;
    m_open = other.m_open;
    m_ioStarted = other.m_ioStarted;
    m_port = other.m_port;
    m_echoExpected = other.m_echoExpected;
    m_usb = other.m_usb;
    m_debug = other.m_debug ? std::make_unique<DebugLogSender>() : nullptr;
    return *this;
}

LRESULT CVntIcomHF::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
    // SendMessage returns only when the owner window has handled the message, so the result is the
    // owner's answer.
    return ::SendMessage(m_owner, message, wParam, lParam);
}

wxString CVntIcomHF::GetIOError(int code) {
    switch (code) {
    case 2:
        return "Invalid port selected.\nDo Radio|Comport Setup to select the port.";
    case 3:
        return "Could not open comport";
    default:
        return wxString::Format("Unknow communication error %d", code);
    }
}

void CVntIcomHF::CreateService(bool usb) {
    m_port = svc::CreatePortService(usb);
}

void CVntIcomHF::Trace(const unsigned char* data, int count, DWORD code) {
    // There is no sender until Init has opened the port, so bytes exchanged before that are not
    // logged.
    if (m_debug)
        m_debug->SendBytes(data, count, code);
}

int CVntIcomHF::Init(HWND owner, int baud, int dataBits, int parity, int stopBits) {
    m_owner = owner;
    m_baud = baud;
    m_dataBits = dataBits;
    m_parity = parity;
    m_stopBits = stopBits;
    m_usb = Ask(UM_USE_USB_CABLE) != 0;
    if (!m_usb) {
        CreateService(false);
    } else {
        // m_usb goes in by reference, so the search can change it; OpenPort then follows the value
        // left there.
        portline::CableSearch search = portline::EngineCableSearch(*this, m_usb);
        // A serial entry is taken when a device answers to it; the port opens below.
        search.serialOpens = [](const wxString& entry) { return portline::FindComPort(entry) >= 0; };
        if (portline::SearchCables(m_owner, search).found == -1)
            return 1;
    }
    // OpenPort returns true or raises, so reaching the return of 0 means that the port is open.
    if (OpenPort(true)) {
        m_debug = std::make_unique<DebugLogSender>();
        m_debug->Clear();
    }
    return 0;
}

bool CVntIcomHF::OpenPort(bool) {
    if (m_usb) {
        LONG found = 0;
        m_port->FindCable(&found);
        // Anything but exactly 1 counts as no cable, including the 0 that stands when the service
        // leaves the variable untouched.
        if (found != 1)
            throw plat::Exception(
                "Please check that the Vantrel USB-VNX01 cable is securely in the USB Port.");
        LONG ok = 0;
        m_port->Open(m_owner, m_baud, m_parity, m_dataBits, m_stopBits, &ok);
        if (!ok)
            throw plat::Exception("Could not open USB Device.");
        m_open = true;
        return m_open;
    }
    const wxString name = GetPortName();
    // The serial port comes from the cable's name if a device answers to it, and otherwise from
    // the remembered port number. A missing name or device gives -1 and leads to the second way.
    int port = name.empty() ? -1 : portline::FindComPort(name);
    if (port < 0) {
        // The owner is asked again here, because a yes means that the user should be told to look
        // at the USB cable and not at the port settings.
        if (Ask(UM_USE_USB_CABLE) != 0) {
            m_usb = true;
            throw plat::Exception("Please check that the Vantrel cable is securely in the USB Port.");
        }
        const LONG remembered = portline::RememberedPort(m_owner, *m_port);
        if (remembered <= 0)
            throw plat::Exception(
                "Invalid port selected.\nDo Communications |Comport Setup to select the port.");
        port = static_cast<int>(remembered);
    }
    // The number has to be set before Open, which is not given one itself.
    m_port->SetPortNumber(port);
    LONG ok = 0;
    m_port->Open(m_owner, m_baud, m_parity, m_dataBits, m_stopBits, &ok);
    if (!ok)
        throw plat::Exception("Could not open comport.");
    m_open = true;
    return m_open;
}

wxString CVntIcomHF::GetPortName() {
    wxString name;
    if (m_port)
        m_port->GetCableName(&name);
    return name;
}

int CVntIcomHF::ReadSome(unsigned char* buffer, int room) {
    if (room <= 0)
        return 0;
    LONG got = 0;
    m_port->Read(buffer, room, &got);
    // Whatever count the service reports is held within 0 to room, so callers can add it to their
    // offset without passing the end of the buffer.
    return got > 0 ? static_cast<int>(std::min<LONG>(got, room)) : 0;
}

// Needs the port that Init made. A short write raises, so the value returned is always count.
int CVntIcomHF::SendData(const unsigned char* data, int count) {
    plat::WaitPaced(kCommandPause);
    // A line that takes nothing for a second has stopped.
    if (svc::WriteAll(*m_port, data, count, kMaxIdleWrites) < count)
        throw plat::Exception("Lost communication with the radio.\nCheck the connections and try again.");
    Trace(data, count, kDebugLogBytesSent);
    return count;
}

int CVntIcomHF::SendCmd(const unsigned char* frame, int length) {
    SendData(frame, length);
    // A length of 0 or less gives an empty buffer, skips the reading loop and ends in -12.
    std::vector<unsigned char> echo(static_cast<size_t>(std::max(length, 0)));
    int have = 0;
    std::time_t last = std::time(nullptr);
    while (have < length && SecondsSince(last) <= kEchoSeconds) {
        const int got = ReadSome(echo.data() + have, length - have);
        if (got > 0) {
            have += got;
            last = std::time(nullptr);
        } else {
            plat::WaitPaced(kReadRetry);
        }
    }
    Trace(echo.data(), have, kDebugLogBytesRead);
    // One echoed byte is enough for success; the echo is logged but not compared with the frame.
    return have == 0 ? -12 : length;
}

int CVntIcomHF::SendAndReadData(const unsigned char* request, int requestLength, unsigned char* answer,
                                int replyLength) {
    SendData(request, requestLength);
    bool echoTimedOut = false;
    if (m_echoExpected) {
        std::array<unsigned char, 2048> echo{};
        const int want = std::min<int>(requestLength, static_cast<int>(echo.size()));
        int have = 0;
        bool any = false;
        std::time_t last = std::time(nullptr);
        for (;;) {
            if (have == want) {
                if (std::memcmp(echo.data(), request, static_cast<size_t>(want)) == 0)
                    break;
                // As many bytes as the request has, but different ones, are not its echo. If they
                // begin with FE FE and do not end in FD, they are the start of some longer frame
                // and are all dropped.
                if (have >= 2 && echo[0] == 0xFE && echo[1] == 0xFE && echo[have - 1] != 0xFD) {
                    have = 0;
                } else {
                    // Otherwise the next possible frame start is moved to the front: FE 12 FE FE
                    // 94 E0 keeps its last four bytes and waits for two more. With no further FE
                    // the search for the echo ends and the answer is read.
                    unsigned char* next = std::find(echo.data() + 2, echo.data() + have, 0xFE);
                    if (next == echo.data() + have)
                        break;
                    have = static_cast<int>(echo.data() + have - next);
                    std::memmove(echo.data(), next, static_cast<size_t>(have));
                }
            }
            if (SecondsSince(last) > kEchoSeconds) {
                // A time-out after some bytes came is not yet a failure: the answer is still
                // tried, but this flag ends that loop after a single read.
                echoTimedOut = true;
                break;
            }
            int got = ReadSome(echo.data() + have, want - have);
            if (got <= 0) {
                plat::WaitPaced(kReadRetry);
                continue;
            }
            any = true;
            last = std::time(nullptr);
            // Only the first chunk is trimmed; later ones continue a frame, where bytes before an
            // FE belong to it.
            if (have == 0)
                got = TrimToFrameStart(echo.data(), got);
            have += got;
        }
        Trace(echo.data(), have, kDebugLogBytesRead);
        if (!any)
            return -12;
    }

    // A full answer repeats the command bytes before its data, hence the sum. For the 6-byte
    // request FE FE 94 E0 03 FD and 5 data bytes it is 11: four header bytes, 03, the data and FD.
    const int room = requestLength + replyLength;
    int have = 0;
    std::time_t last = std::time(nullptr);
    for (;;) {
        int got = ReadSome(answer + have, room - have);
        if (got > 0) {
            last = std::time(nullptr);
            if (have == 0)
                got = TrimToFrameStart(answer, got);
            have += got;
            // An FB or FA answer is shorter than room, so a chunk ending in FD also ends the wait;
            // without this it would last until the time-out.
            if (have > 0 && answer[have - 1] == 0xFD)
                break;
        }
        if (have >= room || echoTimedOut || SecondsSince(last) > kAnswerSeconds)
            break;
        if (got <= 0)
            plat::WaitPaced(kReadRetry);
    }
    Trace(answer, have, kDebugLogBytesRead);

    if (have == room) {
        // The comparison covers the command bytes, from index 4 up to the closing FD. The two
        // addresses before them are left out because an answer has them swapped. The max keeps the
        // range empty for a request too short to hold a command.
        const bool same = std::equal(request + 4, request + std::max(requestLength - 1, 4), answer + 4);
        return same ? 0 : 2;
    }
    if (have == 0) {
        if (m_ioStarted)
            throw plat::Exception("Lost communication with the radio.\nCheck the connections and try again.");
        return -2;
    }
    if (have < 2)
        return 255;
    // The code stands just before the closing FD: in FE FE E0 94 FB FD it is byte 4 of 6.
    switch (answer[have - 2]) {
    case 0xFB:
        return 1;
    case 0xFA:
        return -1;
    default:
        return 255;
    }
}

int CVntIcomHF::SendCIVCmd(unsigned char address, int replyLength, unsigned char* answer, int count, ...) {
    // The clamp bounds the frame to 80 bytes, 4 before and 1 after the 75; arguments past the
    // limit are ignored. Each argument is fetched as an int, so callers must pass ints or types
    // that promote to int.
    count = std::clamp(count, 0, kMaxCommandBytes);
    std::vector<unsigned char> frame = {0xFE, 0xFE, address, 0xE0};
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i)
        frame.push_back(static_cast<unsigned char>(va_arg(args, int) & 0xFF));
    va_end(args);
    frame.push_back(0xFD);
    return SendAndReadData(frame.data(), static_cast<int>(frame.size()), answer, replyLength);
}

unsigned char CVntIcomHF::GetRadioID() {
    // An echo is assumed until the reply proves otherwise, even if an earlier call had found none.
    m_echoExpected = true;
    if (!m_open)
        return 0xFF;
    static const unsigned char kQuery[] = {0xFE, 0xFE, 0x00, 0x00, 0x19, 0x00, 0xFD};
    SendData(kQuery, sizeof kQuery);
    std::array<unsigned char, 15> buffer{};
    int have = 0;
    std::time_t last = std::time(nullptr);
    while (have < static_cast<int>(buffer.size()) && SecondsSince(last) <= kIdSeconds) {
        int got = ReadSome(buffer.data() + have, static_cast<int>(buffer.size()) - have);
        if (got <= 0) {
            plat::WaitPaced(kReadRetry);
            continue;
        }
        last = std::time(nullptr);
        if (have == 0)
            got = TrimToFrameStart(buffer.data(), got);
        have += got;
        Trace(buffer.data(), have, kDebugLogBytesRead);
        // The query's own echo is 7 bytes long and ends in FD too, so only a longer read may end
        // the loop.
        if (have > 7 && buffer[have - 1] == 0xFD)
            break;
    }
    // Fifteen bytes are the 7-byte echo and an 8-byte reply. The sender's address is at index 3 of
    // a frame, so here at 7 + 3 = 10.
    if (have == 15)
        return buffer[10];
    // Eight bytes are a reply without an echo. Later exchanges must then not wait for one, or they
    // would take the answer for it.
    if (have == 8 && buffer[7] == 0xFD) {
        m_echoExpected = false;
        return buffer[3];
    }
    return 0;
}

bool CVntIcomHF::GetAck() {
    const auto start = std::chrono::steady_clock::now();
    // -1 equals no byte value, so silence gives false.
    int last = -1;
    while (std::chrono::steady_clock::now() - start <= std::chrono::seconds(kAnswerSeconds)) {
        LONG count = 0;
        BYTE value = 0;
        m_port->ReadByteCounted(&count, &value);
        if (count == 1)
            last = value;
        else
            plat::WaitPaced(kReadRetry);
    }
    return last == 0xFB;
}

void CVntIcomHF::SetTransceiveOn(unsigned char address) {
    if (!m_open)
        return;
    // The same frame as in SetTransceiveOff but for the ninth byte, 01 here and 00 there. The
    // result is ignored, whereas SetTransceiveOff raises on anything but an FB answer.
    const unsigned char request[] = {0xFE, 0xFE, address, 0x00, 0x1A, 0x05, 0x00, 0x92, 0x01, 0xFD};
    std::array<unsigned char, sizeof request + 1> answer{};
    SendAndReadData(request, sizeof request, answer.data(), 1);
}

void CVntIcomHF::SetTransceiveOff(unsigned char address) {
    if (!m_open)
        throw plat::Exception("There was a problem opening the comport");
    const unsigned char request[] = {0xFE, 0xFE, address, 0x00, 0x1A, 0x05, 0x00, 0x92, 0x00, 0xFD};
    std::array<unsigned char, sizeof request + 1> answer{};
    if (SendAndReadData(request, sizeof request, answer.data(), 1) != 1)
        throw plat::Exception(
            wxString::Format("Check the connection to the radio and\nbe sure the CI-V Address "
                             "%02Xh matches the radio.\nAlso check that the CI-V Baud Rate "
                             "is set to Auto.",
                             address));
}

void CVntIcomHF::ClosePort() {
    // Repeated calls are harmless, since the flag is cleared after the first. If Close raises, the
    // flag and the log sender stay as they were.
    if (m_open && m_port) {
        m_port->Close();
        m_open = false;
    }
    m_debug.reset();
}
