// The CI-V link against a simulated Icom radio on a pseudo-terminal, through the real serial port service
// and the port remembered for the radio key.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Platform/Exception.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"
#include "Portline/VntIcomHF.h"
#include "Services/ISettingsStore.h"
#include "Services/PortService.h"
#include "testing/IcomRadio.h"
#include "testing/TestEnv.h"

namespace {

// The number stands for no real port: it reaches the simulated radio only while its path is set to
// that radio's device.
constexpr int kPort = 43;
using Bytes = std::vector<uint8_t>;

// Stands in for the window that the link questions during Init: whether it uses a cable list, what
// each entry holds, and which radio key its settings are under.
class Owner : public plat::MessageTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_USE_USB_CABLE:
            return cables.empty() ? 0 : 1;
        case UM_GET_CABLE_ENTRY:
            // Here wParam is the entry's index and the buffer size is fixed, while for the radio
            // key wParam is the size. An index past the end gives an empty entry.
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), 200,
                             wParam < cables.size() ? cables[wParam] : wxString());
            return 1;
        case UM_GET_RADIO_KEY:
            // This has to be the key under which SetUp stores the port, or Init would not find the
            // remembered value.
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, "IC-7300");
            return 1;
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }

    // The cable list of a view that uses a cable list; empty for one that takes the remembered port.
    std::vector<wxString> cables;
};

// Each test gets its own radio, owner and link. SetUp both maps the port number to the radio's
// device and remembers that number, since Init needs the two to get from the radio key to an open
// port. The link is declared last and so destroyed first, before the owner and the radio it works
// with.
class CivLink : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetComPortPath(kPort, radio.DevicePath());
        plat::Registry::User().WriteDword(svc::SettingsKeyOf("IC-7300"), svc::kRememberedPortValue, kPort);
    }
    // The mapping lives outside the fixture, so it has to be removed by hand; the remembered port
    // is not erased here.
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    // The radio is started with its script before Init opens the port. The owner's cable list is
    // empty here, so Init takes the remembered port.
    void Open(suitetest::IcomRadioSetup setup = {}) {
        radio.Start(std::move(setup));
        ASSERT_EQ(link.Init(owner.GetSafeHwnd(), 19200, 8, 0, 1), 0);
        ASSERT_TRUE(link.IsPortOpen());
    }

    suitetest::IcomRadio radio;
    Owner owner;
    CVntIcomHF link;
};

} // namespace

TEST_F(CivLink, ACommandFrameGoesOutByteForByteAndAFullAnswerToItGivesZero) {
    suitetest::IcomRadioSetup setup;
    setup.civReplies.push_back({{0x03, 0x00}, {0x03, 0x00, 0x00, 0x50, 0x14, 0x45, 0x01}});
    Open(setup);
    std::array<unsigned char, 12> answer{};
    // The 5 is the number of data bytes awaited and the 2 the number of command bytes that follow.
    // The answer is 4 bytes of start and addresses, 2 of command, 5 of data and the end byte, 12
    // in all, which is the array's size.
    EXPECT_EQ(link.SendCIVCmd(0x94, 5, answer.data(), 2, 0x03, 0x00), 0);
    EXPECT_EQ(Bytes(answer.begin(), answer.end()),
              (Bytes{0xFE, 0xFE, 0xE0, 0x94, 0x03, 0x00, 0x00, 0x50, 0x14, 0x45, 0x01, 0xFD}));
    const auto log = radio.Log();
    ASSERT_EQ(log.frames.size(), 1u);
    // Request and answer carry the two addresses in opposite order: 94 E0 going out, E0 94 coming
    // back.
    EXPECT_EQ(log.frames[0], (Bytes{0xFE, 0xFE, 0x94, 0xE0, 0x03, 0x00, 0xFD}));
    EXPECT_EQ(log.frameRates[0], 19200u);
}

TEST_F(CivLink, ShortAnswersTellAcceptedRefusedAndOther) {
    const struct {
        Bytes reply;
        // 0xFB is the radio's acceptance and 0xFA its refusal; a lone byte that is neither gives
        // 255.
        int result;
    } cases[] = {{{0xFB}, 1}, {{0xFA}, -1}, {{0x1A}, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        suitetest::IcomRadioSetup setup;
        // Replies are looked up by the frame's content without start bytes, addresses and end
        // byte, so this list must match the middle of the request below.
        setup.civReplies.push_back({{0x1A, 0x05, 0x00, 0x92, 0x01}, c.reply});
        CVntIcomHF fresh;
        radio.Start(setup);
        ASSERT_EQ(fresh.Init(owner.GetSafeHwnd(), 9600, 8, 0, 1), 0);
        const unsigned char request[] = {0xFE, 0xFE, 0x94, 0x00, 0x1A, 0x05, 0x00, 0x92, 0x01, 0xFD};
        std::array<unsigned char, 11> answer{};
        EXPECT_EQ(fresh.SendAndReadData(request, sizeof request, answer.data(), 1), c.result);
        // The port is released before the next round starts the radio anew and opens the same port
        // with another link.
        fresh.ClosePort();
    }
}

TEST_F(CivLink, AFullAnswerToAnotherCommandGivesTwo) {
    suitetest::IcomRadioSetup setup;
    // The reply has the awaited length, one command byte and two data bytes, so only the command
    // 0x04 in place of 0x03 sets it apart from a result of 0.
    setup.civReplies.push_back({{0x03}, {0x04, 0x01, 0x02}});
    Open(setup);
    std::array<unsigned char, 8> answer{};
    EXPECT_EQ(link.SendCIVCmd(0x94, 2, answer.data(), 1, 0x03), 2);
}

TEST_F(CivLink, TheRadioIdIsReadWithOrWithoutTheCableEcho) {
    for (bool echo : {true, false}) {
        SCOPED_TRACE(echo);
        suitetest::IcomRadioSetup setup;
        setup.echo = echo;
        setup.civAddress = 0xA4;
        CVntIcomHF fresh;
        radio.Start(setup);
        ASSERT_EQ(fresh.Init(owner.GetSafeHwnd(), 9600, 8, 0, 1), 0);
        // The request goes to address 0x00 and never mentions 0xA4, so the id can only come from
        // the radio's answer.
        EXPECT_EQ(fresh.GetRadioID(), 0xA4);
        // The link learns from this exchange whether its own bytes come back; a new link is used
        // each round so that nothing learned carries over.
        EXPECT_EQ(fresh.EchoExpected(), echo);
        EXPECT_EQ(radio.Log().frames.at(0), (Bytes{0xFE, 0xFE, 0x00, 0x00, 0x19, 0x00, 0xFD}));
    }
}

TEST_F(CivLink, TransceiveOnAndOff) {
    Open();
    link.SetTransceiveOn(0x94);
    link.SetTransceiveOff(0x94);
    const auto log = radio.Log();
    ASSERT_EQ(log.frames.size(), 2u);
    // On and off differ only in the last byte before 0xFD, 0x01 against 0x00.
    EXPECT_EQ(log.frames[0], (Bytes{0xFE, 0xFE, 0x94, 0x00, 0x1A, 0x05, 0x00, 0x92, 0x01, 0xFD}));
    EXPECT_EQ(log.frames[1], (Bytes{0xFE, 0xFE, 0x94, 0x00, 0x1A, 0x05, 0x00, 0x92, 0x00, 0xFD}));

    // A radio that refuses names the address it was asked at.
    suitetest::IcomRadioSetup refusing;
    refusing.civReplies.push_back({{0x1A, 0x05, 0x00, 0x92, 0x00}, {0xFA}});
    // The fixture's link still holds the port, so it is closed before another link opens it.
    link.ClosePort();
    CVntIcomHF other;
    radio.Start(refusing);
    ASSERT_EQ(other.Init(owner.GetSafeHwnd(), 9600, 8, 0, 1), 0);
    try {
        other.SetTransceiveOff(0x94);
        // Reached only when the call returns normally; without it a missing exception would let
        // the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.GetErrorMessage(),
                  "Check the connection to the radio and\nbe sure the CI-V Address 94h matches "
                  "the radio.\nAlso check that the CI-V Baud Rate is set to Auto.");
    }
}

TEST(CivLinkClosed, AClosedLinkSendsNothingAndSaysSo) {
    CVntIcomHF link;
    EXPECT_FALSE(link.IsPortOpen());
    EXPECT_EQ(link.GetRadioID(), 0xFF);
    // On a closed link switching on returns quietly, whereas switching off throws. An exception
    // here would leave the test and fail it.
    link.SetTransceiveOn(0x94);
    try {
        link.SetTransceiveOff(0x94);
        ADD_FAILURE() << "no exception";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.GetErrorMessage(), "There was a problem opening the comport");
    }
    EXPECT_EQ(CVntIcomHF::GetIOError(2),
              "Invalid port selected.\nDo Radio|Comport Setup to select the port.");
    EXPECT_EQ(CVntIcomHF::GetIOError(3), "Could not open comport");
    // A code without a text of its own is reported by its number.
    EXPECT_EQ(CVntIcomHF::GetIOError(9), "Unknow communication error 9");
}

TEST(CivLinkClosed, NoRememberedPortIsReported) {
    Owner owner;
    CVntIcomHF link;
    try {
        // The owner lists no cables, so Init looks for a remembered port and throws when there is
        // none. The wording differs from that of GetIOError(2), so the two texts can't be
        // exchanged.
        link.Init(owner.GetSafeHwnd(), 9600, 8, 0, 1);
        ADD_FAILURE() << "no exception";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.GetErrorMessage(),
                  "Invalid port selected.\nDo Communications |Comport Setup to select the port.");
    }
    EXPECT_FALSE(link.IsPortOpen());
}

TEST(CivLinkCable, ASerialEntryOfTheCableListNamesItsPortByNumber) {
    suitetest::IcomRadio radio;
    plat::SetComPortPath(kPort, radio.DevicePath());
    radio.Start({});
    Owner owner;
    // No port is remembered for the radio: the entry alone leads to it.
    owner.cables = {wxString::Format("serial|%d|", kPort)};
    CVntIcomHF link;
    EXPECT_EQ(link.Init(owner.GetSafeHwnd(), 19200, 8, 0, 1), 0);
    EXPECT_TRUE(link.IsPortOpen());
    // There is no fixture to undo the mapping here.
    plat::SetComPortPath(kPort, "");
}

TEST_F(CivLink, ASilentRadioWithIoStartedIsALostLine) {
    suitetest::IcomRadioSetup setup;
    setup.rawAnswer = {0x00}; // noise without a frame start: nothing counts as an answer
    Open(setup);
    // With this set, an unanswered command is reported as a lost connection, which is the text
    // checked below.
    link.SetIOStarted();
    std::array<unsigned char, 8> answer{};
    try {
        link.SendCIVCmd(0x94, 1, answer.data(), 2, 0x03, 0x00);
        ADD_FAILURE() << "no exception";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.GetErrorMessage(),
                  "Lost communication with the radio.\nCheck the connections and try again.");
    }
}
