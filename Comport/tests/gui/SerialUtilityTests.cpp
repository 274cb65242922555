// The serial port utility against the simulated radio and other devices on pseudo-terminals.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "Comport/Serial.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Platform/SerialPort.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeSysfs.h"
#include "testing/RadioSimulator.h"
#include "testing/UserActions.h"

using suitetest::DialogAnswerer;

namespace {

// Tests pass this where the simulated cable raises both lines; 0 or TIOCM_DSR alone stands for a
// device that raises neither or just one.
constexpr int kBoth = TIOCM_CTS | TIOCM_DSR;

// A device on a pseudo-terminal that answers whatever arrives with a reply of its own (or stays silent).
class AnsweringDevice {
public:
    // The descriptors and the raw mode are set up first and the thread starts last, so it finds a
    // working terminal on its first poll.
    explicit AnsweringDevice(std::string reply) : m_reply(std::move(reply)) {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(m_master);
        ::unlockpt(m_master);
        m_path = ::ptsname(m_master);
        // The device holds its own slave end open for its whole life. On Linux a master whose
        // slaves are all closed reports a hang-up, so without this the state would depend on
        // whether the port under test happens to be open.
        m_slave = ::open(m_path.c_str(), O_RDWR | O_NOCTTY);
        // Raw mode turns off the terminal's own echo and its line-end conversion. Otherwise the
        // reply would be echoed back to the master and answered again, and a "\r" could reach the
        // reader as "\n".
        termios t{};
        ::tcgetattr(m_slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
        m_thread = std::thread([this] {
            char buffer[64];
            while (!m_stop) {
                pollfd p{m_master, POLLIN, 0};
                // The 20 ms limit bounds how long the destructor waits, since m_stop is looked at
                // between polls. A timeout, an error or a bare hang-up goes round again.
                if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                    continue;
                // One reply goes out per successful read, whatever the bytes were, so a request
                // that arrives in two pieces is answered twice.
                if (::read(m_master, buffer, sizeof buffer) > 0 && !m_reply.empty())
                    (void)!::write(m_master, m_reply.data(), m_reply.size());
            }
        });
    }
    ~AnsweringDevice() {
        // The order matters: stop, join, then close. Closing first would leave the thread polling
        // a descriptor that is gone or already reused.
        m_stop = true;
        m_thread.join();
        ::close(m_slave);
        ::close(m_master);
    }
    const std::string& DevicePath() const { return m_path; }

private:
    std::string m_reply;
    int m_master = -1, m_slave = -1;
    std::string m_path;
    // Atomic because the destructor sets it on the test's thread while the device's thread reads
    // it.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Ports of this machine stay out of the tests: only the ports a test names exist.
class PortFixture : public ::testing::Test {
protected:
    // The port table outlives a single test, so each number attached here gets an empty path
    // again; otherwise a later test would find a port leading to a device that no longer exists.
    ~PortFixture() override {
        for (int port : m_ports)
            plat::SetComPortPath(port, {});
    }
    // The number is tied to the device path, but the lines are tied to the path itself. That is
    // why a test can change them later through DevicePath() while the port stays open.
    void Attach(int port, const std::string& device, int lines) {
        plat::SetComPortPath(port, device);
        plat::SerialPort::SetModemLinesOverride(device, lines);
        m_ports.push_back(port);
    }
    suitetest::FakeSysfs m_sysfs;
    std::vector<int> m_ports;
};

// Reads in chunks until at least count bytes are in. Up to 500 reads are tried, so missing bytes
// give a short string and a failed comparison instead of a hang. A chunk is appended whole, so
// surplus bytes show up as a mismatch too.
std::string ReadBack(CSerial& serial, size_t count) {
    std::string got;
    for (int tries = 0; got.size() < count && tries < 500; ++tries) {
        char buffer[64];
        const int n = serial.ReadComm(buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// The port list of the set-up dialog.
wxChoice* PortList(wxDialog* dialog) {
    return dynamic_cast<wxChoice*>(plat::GetDlgItem(dialog, 1000));
}

} // namespace

TEST_F(PortFixture, OpenFailuresNameThePortAndWhy) {
    suitetest::RadioSimulator radio;
    Attach(5, radio.DevicePath(), -1);
    plat::SerialPort other;
    // Holding the device here is what makes port 5 fail as already open, although its number is
    // known. Ports 3 and 12 fail because nothing is attached to them.
    ASSERT_TRUE(other.Open(radio.DevicePath(), {}));

    plat::ScriptedMessageBoxes boxes;
    // One answer for each of the four failing opens below.
    for (int k = 0; k < 4; ++k)
        boxes.Answer(IDOK);
    CSerial serial;
    EXPECT_FALSE(serial.OpenPort(nullptr));
    serial.SetPortNum(3);
    EXPECT_FALSE(serial.OpenPort(nullptr));
    serial.SetPortNum(12);
    EXPECT_FALSE(serial.OpenPort(nullptr));
    serial.SetPortNum(5);
    EXPECT_FALSE(serial.OpenPort(nullptr));
    ASSERT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(boxes.Calls()[0].text, "No com port selected");
    EXPECT_EQ(boxes.Calls()[1].text, "COM3: Invalid or unsupported port.");
    // Windows needs the "\\.\" prefix for port numbers of 10 and up, and the message shows the
    // name in that form; COM3 and COM5 stay plain.
    EXPECT_EQ(boxes.Calls()[2].text, "\\\\.\\COM12: Invalid or unsupported port.");
    EXPECT_EQ(boxes.Calls()[3].text, "COM5: Is already open.");
    for (const auto& box : boxes.Calls())
        EXPECT_EQ(box.caption, "Com port error");
    EXPECT_FALSE(serial.IsPortOpen());
    EXPECT_EQ(serial.GetOpenPortID(), nullptr);
}

TEST_F(PortFixture, BytesGoOutAndComeBackPlainAndPaced) {
    suitetest::RadioSimulator radio;
    Attach(4, radio.DevicePath(), -1);
    // With the echo on, whatever is written can be read back and compared.
    radio.Echo();
    CSerial serial;
    serial.SetPortNum(4);
    ASSERT_TRUE(serial.OpenPort(nullptr, 38400, 0, 8, 2));
    EXPECT_TRUE(serial.IsPortOpen());
    EXPECT_NE(serial.GetOpenPortID(), nullptr);
    EXPECT_EQ(serial.ReadCommByte(), 0xFF); // nothing arrived

    EXPECT_EQ(serial.WriteComm("hello", 5), 5);
    EXPECT_EQ(ReadBack(serial, 5), "hello");
    EXPECT_EQ(serial.WriteCommByte('x'), 1);
    EXPECT_EQ(ReadBack(serial, 1), "x");
    EXPECT_EQ(serial.WriteCommBytes("abc", 3, 2), 3);
    EXPECT_EQ(ReadBack(serial, 3), "abc");
    EXPECT_EQ(serial.WriteCommBytesEx("def", 3, 2), 3);
    EXPECT_EQ(ReadBack(serial, 3), "def");
    EXPECT_EQ(serial.WriteCommBytes("abc", 0, 2), 0);

    // Neither 9 is a possible answer, so the zeros below prove that both values were written.
    int cts = 9, dsr = 9;
    serial.GetControlLines(&cts, &dsr);
    EXPECT_EQ(cts, 0); // a pseudo-terminal has no modem lines
    EXPECT_EQ(dsr, 0);
    // The port is still open, and the new lines count from the next query. They come back as 0 or
    // 1, not as the TIOCM bit.
    plat::SerialPort::SetModemLinesOverride(radio.DevicePath(), TIOCM_DSR);
    serial.GetControlLines(&cts, &dsr);
    EXPECT_EQ(cts, 0);
    EXPECT_EQ(dsr, 1);
    serial.ClosePort();
    EXPECT_FALSE(serial.IsPortOpen());
}

TEST_F(PortFixture, TheProbeTellsTheCableFromOtherDevices) {
    suitetest::RadioSimulator cable, echoOnly;
    // The modem's reply repeats the probe's "at\r\n" but adds "OK", so it must not pass for a
    // plain echo. The two silent devices differ just in the lines they are attached with.
    AnsweringDevice modem("at\r\nOK\r\n"), silentLines(""), silent("");
    Attach(2, cable.DevicePath(), kBoth);
    Attach(3, echoOnly.DevicePath(), TIOCM_DSR);
    Attach(4, modem.DevicePath(), kBoth);
    Attach(5, silentLines.DevicePath(), kBoth);
    Attach(6, silent.DevicePath(), 0);
    cable.Echo();
    echoOnly.Echo();
    plat::SerialPort holder;
    AnsweringDevice busy("");
    Attach(7, busy.DevicePath(), kBoth);
    // Keeps port 7 occupied, so the probe must report it as in use even though its lines look like
    // a cable's.
    ASSERT_TRUE(holder.Open(busy.DevicePath(), {}));

    // The folded column sums the states up in three groups: 1 for the cable, 2 for a port without
    // a recognised cable, 3 for one that is taken, missing or answers like another device.
    struct Case {
        int port;
        int state;
        int folded;
    } cases[] = {{2, kProbeCable, 1},  {3, kProbeEchoOnly, 2}, {4, kProbeAnswers, 3}, {5, kProbeLinesOnly, 2},
                 {6, kProbeUsable, 2}, {7, kProbeInUse, 3},    {8, kProbeMissing, 3}};
    CSerial serial;
    for (const Case& c : cases) {
        EXPECT_EQ(serial.IsPortAvailable(c.port), c.state) << c.port;
        EXPECT_STREQ(serial.GetTopSpeedText(), "");
    }
    // The fold, on the quick cases only.
    EXPECT_EQ(serial.FindComPorts(7), 3);
    EXPECT_EQ(serial.FindComPorts(8), 3);
    EXPECT_EQ(serial.FindComPorts(2), 1);
    EXPECT_EQ(serial.FindFirstVntCable(), 2);
    // Port 2 was probed three times: in the loop, by FindComPorts(2) and by FindFirstVntCable. At
    // 4 bytes each that makes 12.
    EXPECT_EQ(cable.Result().received.size(), 4u * 3); // "at\r\n" per probe
}

TEST_F(PortFixture, ValidatingTheCableAsksAndSearches) {
    suitetest::RadioSimulator plain, cable;
    Attach(4, plain.DevicePath(), 0);
    CSerial serial;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(serial.ValidateIsVntCable(nullptr));
    EXPECT_EQ(boxes.Calls().back().text, "No comport is open");
    EXPECT_EQ(boxes.Calls().back().caption, "Validate Comm Port");

    serial.SetPortNum(4);
    ASSERT_TRUE(serial.OpenPort(nullptr));
    plat::SerialPort::SetModemLinesOverride(plain.DevicePath(), TIOCM_DSR);
    EXPECT_TRUE(serial.ValidateIsVntCable(nullptr)); // DSR alone will do, without asking
    // Still the one box from the closed port, so no question was put.
    EXPECT_EQ(boxes.Calls().size(), 1u);

    plat::SerialPort::SetModemLinesOverride(plain.DevicePath(), 0);
    boxes.Answer(IDYES);
    EXPECT_TRUE(serial.ValidateIsVntCable(nullptr));
    EXPECT_EQ(boxes.Calls().back().text, "Com 4 does not appear to have an Vantrel cable connected.");
    // The mask drops the icon and default-button bits, leaving the kind of buttons.
    EXPECT_EQ(boxes.Calls().back().style & MB_TYPEMASK, MB_YESNO);
    EXPECT_TRUE(serial.IsPortOpen());

    // No: the port closes and no cable is anywhere.
    boxes.Answer(IDNO).Answer(IDOK);
    // IDNO answers the question about port 4 and IDOK the notice that the search found nothing.
    // Port 4 has no lines raised and no echo, so it doesn't count as a cable.
    EXPECT_FALSE(serial.ValidateIsVntCable(nullptr));
    EXPECT_EQ(boxes.Calls().back().text,
              "No Vantrel cable has been found connected to the computer serial ports.");
    EXPECT_FALSE(serial.IsPortOpen());

    // No, with the cable on port 9: the object moves there.
    Attach(9, cable.DevicePath(), kBoth);
    cable.Echo();
    // The previous No closed the port, so it is opened again. Its lines are still 0, which brings
    // the question back; one answer is enough as a successful search shows no notice.
    ASSERT_TRUE(serial.OpenPort(nullptr));
    boxes.Answer(IDNO);
    EXPECT_TRUE(serial.ValidateIsVntCable(nullptr));
    EXPECT_EQ(serial.GetPortNum(), 9);
    EXPECT_TRUE(serial.IsPortOpen());
}

TEST_F(PortFixture, SetupShowsTheStoredPortAndKeepsTheChoice) {
    const wchar_t* key = L"Software\\Vantrel V5\\Test\\Settings";
    // Having no key and having a key without a stored value both read as 0, the number for no
    // port.
    EXPECT_EQ(GetRegComPort(nullptr), 0);
    EXPECT_EQ(GetRegComPort(key), 0);
    ASSERT_TRUE(plat::Registry::User().WriteDword(wxString(key), "comport", 25));

    // Port 25 beyond the first twenty is entry 21; Cancel changes nothing.
    DialogAnswerer cancel([](wxDialog* d) {
        auto* list = PortList(d);
        EXPECT_EQ(d->GetTitle(), "Com port setup");
        EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
        const auto entries = suitetest::Entries(list);
        // "None", "Com 1" to "Com 20" and the stored port make 22. Up to 20 the index equals the
        // port number; 25 is appended at index 21.
        EXPECT_EQ(entries.size(), 22u);
        EXPECT_EQ(entries.front(), "None");
        EXPECT_EQ(entries[20], "Com 20");
        EXPECT_EQ(list->GetSelection(), 21);
        EXPECT_EQ(list->GetStringSelection(), "Com 25");
        // Another port is picked before Cancel, so the unchanged 25 below shows that the choice
        // was really dropped.
        suitetest::Choose(list, "Com 3");
        suitetest::ClickButton(d, wxID_CANCEL);
        return d->GetReturnCode();
    });
    // Cancel gives -1, which keeps it apart from 0, the result of choosing "None".
    EXPECT_EQ(SetupPort(key, nullptr), -1);
    EXPECT_EQ(cancel.calls, 1);
    EXPECT_EQ(GetRegComPort(key), 25);
}

TEST_F(PortFixture, SetupOkOpensTheChosenPortOrStays) {
    suitetest::RadioSimulator radio;
    Attach(4, radio.DevicePath(), 0);
    const wchar_t* key = L"Software\\Vantrel V5\\Test\\Settings";
    ASSERT_TRUE(plat::Registry::User().WriteDword(wxString(key), "comport", 2));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    DialogAnswerer answer([](wxDialog* d) {
        auto* list = PortList(d);
        EXPECT_EQ(list->GetSelection(), 2);
        suitetest::Choose(list, "Com 3");
        suitetest::ClickButton(d, wxID_OK); // COM3 is not there: the dialog stays
        EXPECT_TRUE(d->IsModal());
        // After the failed open the list falls back to port 2, the stored one, instead of keeping
        // "Com 3".
        EXPECT_EQ(list->GetSelection(), 2);
        suitetest::Choose(list, "Com 4");
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    // The result and the stored value are both the port of the second try; the failed one leaves
    // no trace but its message.
    EXPECT_EQ(SetupPort(key, nullptr), 4);
    EXPECT_EQ(boxes.Calls()[0].text, "COM3: Invalid or unsupported port.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Com port error");
    EXPECT_EQ(GetRegComPort(key), 4);

    DialogAnswerer none([](wxDialog* d) {
        suitetest::Choose(PortList(d), "None");
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    EXPECT_EQ(SetupPort(key, nullptr), 0);
    EXPECT_EQ(GetRegComPort(key), 0);
}

TEST_F(PortFixture, SetupListsOnlyAvailablePortsOnRequest) {
    suitetest::RadioSimulator echoOnly, cable;
    Attach(4, echoOnly.DevicePath(), 0);
    Attach(7, cable.DevicePath(), kBoth);
    echoOnly.Echo();
    cable.Echo();
    DialogAnswerer answer([](wxDialog* d) {
        auto* box = dynamic_cast<wxCheckBox*>(plat::GetDlgItem(d, 5007));
        suitetest::Click(box);
        EXPECT_EQ(suitetest::Entries(PortList(d)),
                  (std::vector<wxString>{"None", "Com 4", "Com 7  Vnt Cable"}));
        // The search preselects the cable's entry. In the shortened list index 2 is port 7, so an
        // index no longer equals a port number.
        EXPECT_EQ(PortList(d)->GetSelection(), 2);
        EXPECT_FALSE(box->GetValue());
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    // The result is 7 and not 2, so the number has to come from the entry and not from its
    // position.
    EXPECT_EQ(SetupPort(nullptr, nullptr), 7);
}
