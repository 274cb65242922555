// The framework's Icom clone dialogs against a simulated Icom radio behind an echoing cloning cable on a
// pseudo-terminal: the port remembered for the model, the identity query, reading and writing the clone
// stream, and what a time-out, a bad checksum or a dropped line leave behind.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <fstream>

#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Services/ISettingsStore.h"
#include "Services/PortService.h"
#include "Sheetbase/IcomData.h"
#include "Sheetbase/RadioIOBase.h"
#include "testing/DialogAnswerer.h"
#include "testing/HelpBook.h"
#include "testing/IcomRadio.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

// SetUp ties this number to the radio's pseudo-terminal and also stores it as the model's
// remembered port, so the dialog reaches the simulated radio only while both use the same value.
constexpr int kPort = 45;
constexpr int kImageSize = 128;
constexpr int kPerFrame = 16;
// Each image byte travels as two hex digits, with 14 bytes of framing, address, length and
// checksum around them: 2 * 16 + 14 = 46.
constexpr int kFrameLength = 2 * kPerFrame + 14;
const char kEndRecord[] = "\xFE\xFE\xEE\xEE\xE5IC-T70\xFD";
// Eight frames of 46 bytes plus the end record give 8 * 46 + 12 = 380. The 12 is the length of
// kEndRecord without its closing zero, so the two must change together.
constexpr int kStreamSize = kImageSize / kPerFrame * kFrameLength + 12;
using Bytes = std::vector<uint8_t>;

// Stands in for the window that owns the dialogs. They ask it by message for the debug switch, the
// log folder and the help file, and a test steers them by setting the fields before DoModal.
class Owner : public plat::MessageTarget {
public:
    bool debug = false;
    wxString folder;
    wxString helpFile; // empty: no HTML help
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_GET_DEBUG_IO:
            return debug ? 1 : 0;
        case UM_USE_HTML_HELP:
            return helpFile.empty() ? 0 : 1;
        case UM_GET_HELP_FILE:
            // lParam is the asker's UTF-16 buffer and wParam is handed on as its size. The length
            // returned is that of the whole name, whatever the buffer holds.
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, helpFile);
            return static_cast<LRESULT>(helpFile.length());
        case UM_GET_FILE_LOCATION:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, folder);
            return 1;
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }
};

// Works a clone dialog as the user does: looks at it, clicks OK when asked to, then watches the transfer to
// its end. The port service's set-up, when it comes, is closed without a choice.
class RunClone {
public:
    // The answerer runs look first and then, if wanted, clicks OK. The IsModal check keeps OK from
    // being clicked on a dialog that look has already ended.
    explicit RunClone(bool pressOk, std::function<void(CRadioIOBase*)> look = {})
        : m_answer([pressOk, look = std::move(look)](wxDialog* d) {
              if (dynamic_cast<wxSingleChoiceDialog*>(d)) {
                  suitetest::ClickButton(d, wxID_CANCEL);
                  return static_cast<int>(wxID_CANCEL);
              }
              auto* clone = dynamic_cast<CRadioIOBase*>(d);
              // EXPECT_NE does not stop the function, so the steps below test clone again before
              // using it.
              EXPECT_NE(clone, nullptr) << "an unexpected dialog";
              if (clone && look)
                  look(clone);
              if (clone && pressOk && clone->IsModal())
                  suitetest::ClickButton(d, wxID_OK);
              // The transfer runs while this waits, so the return code is read only after the
              // dialog has closed or the wait has run out.
              suitetest::WaitUntilClosed(d, 30000);
              return d->GetReturnCode();
          }) {}

private:
    // Must exist before DoModal is called, because the modal loop does not return until someone
    // answers the dialog.
    suitetest::DialogAnswerer m_answer;
};

// Byte i is 3 * i + seed modulo 256: with seed 1, byte 0 is 1 and byte 127 is 382 - 256 = 126. All
// 128 values differ, so a byte stored in the wrong place shows up.
Bytes MakeImage(unsigned seed) {
    Bytes image(kImageSize);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 3 + seed);
    return image;
}

// The radio's side of a read: the frames of the image and the end record.
Bytes RadioStream(const Bytes& image, int badFrame = -1) {
    Bytes out;
    for (int a = 0; a < kImageSize; a += kPerFrame) {
        const size_t start = out.size();
        sheetbase::AppendIcomTextFrame(out, static_cast<uint32_t>(a), false, image.data() + a, kPerFrame);
        // Swaps one hex digit for another, so the frame keeps its form and length and only its
        // checksum stops matching. With badFrame at -1 no frame is touched.
        if (a / kPerFrame == badFrame)
            out[start + 20] = out[start + 20] == '0' ? '1' : '0';
    }
    // The - 1 leaves out the string literal's closing zero, which is not part of the record.
    out.insert(out.end(), kEndRecord, kEndRecord + sizeof kEndRecord - 1);
    return out;
}

// Halving the byte count gives UTF-16 units. A log that was never written reads as an empty
// string, so the comparisons fail instead of the reading.
std::string ReadUtf16File(const wxString& path) {
    std::ifstream in(path.ToStdString(), std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return plat::ReadUtf16LE(reinterpret_cast<const uint8_t*>(raw.data()), raw.size() / 2).ToStdString();
}

class FrameworkIcomClone : public ::testing::Test {
protected:
    // The pseudo-terminal path exists before the radio is started, so the port can be bound here
    // and each test starts the radio later with its own set-up.
    void SetUp() override {
        plat::SetComPortPath(kPort, radio.DevicePath());
        plat::Registry::User().WriteDword(svc::SettingsKeyOf("IC-T70"), svc::kRememberedPortValue, kPort);
        owner.folder = suitetest::MakeTempDir("logs");
    }
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    // Runs one whole read with OK pressed. The dialog works on image's own storage, so image must
    // already hold kImageSize bytes, and the return value is DoModal's.
    int Read(Bytes& image, const char* model = "IC-T70", std::function<void(CRadioIOBase*)> look = {}) {
        CReadIcomRadio dlg(owner.GetSafeHwnd());
        // These bytes turn up in the frames sent: the identity query carries 32 53 00 00 and the
        // read request 32 53 00 01, so the last one belongs to the request alone.
        dlg.SetRadioNumber(0x32, 0x53, 0x00, 0x01);
        dlg.SetIcomFormat(kEndRecord);
        dlg.Init(image.data(), model, kStreamSize, kImageSize, kPerFrame, kFrameLength);
        RunClone user(true, std::move(look));
        return dlg.DoModal();
    }

    suitetest::IcomRadio radio;
    Owner owner;
    // Catches message boxes raised during a test; an empty Calls() afterwards shows that the
    // transfer ended without a complaint.
    plat::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(FrameworkIcomClone, AReadAsksTheRadioItsIdentityThenTakesTheStreamIntoTheImage) {
    const Bytes wanted = MakeImage(1);
    suitetest::IcomRadioSetup setup;
    setup.cloneOut = RadioStream(wanted);
    radio.Start(setup);
    owner.debug = true;
    // The model name is the key of the remembered port.
    plat::Registry::User().WriteDword(svc::SettingsKeyOf("IC-R10"), svc::kRememberedPortValue, kPort);
    Bytes image(kImageSize, 0xEE);
    wxString line3;
    EXPECT_EQ(Read(image, "IC-R10",
                   [&](CRadioIOBase* dlg) {
                       line3 = wxDynamicCast(plat::GetDlgItem(dlg, 1009), wxStaticText)->GetLabel();
                   }),
              IDOK);
    EXPECT_EQ(line3, "3: Turn the radio on while pressing V/M key.");
    EXPECT_EQ(image, wanted);
    EXPECT_TRUE(boxes.Calls().empty());
    const auto log = radio.Log();
    // The order matters: the E0 query must come first and the E2 request second, with nothing else
    // sent.
    ASSERT_EQ(log.frames.size(), 2u);
    EXPECT_EQ(log.frames[0], (Bytes{0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x32, 0x53, 0x00, 0x00, 0xFD}));
    EXPECT_EQ(log.frames[1], (Bytes{0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x32, 0x53, 0x00, 0x01, 0xFD}));

    const std::string text = ReadUtf16File(owner.folder + "/IoDebug.txt");
    // rfind with position 0 tests for a prefix. After E4 the digits 30303030 are the text \"0000\"
    // for address 0, and 3130 is \"10\", hex for 16 bytes.
    EXPECT_EQ(text.rfind("Data Read from radio\r\nFEFEEEEEE4303030303130", 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.find("FEFEEEEEE549432D543730FD\r\n"), std::string::npos);
}

TEST_F(FrameworkIcomClone, AWriteSendsFrameByFrameAfterEachEchoAndLogsStreamAndEcho) {
    radio.Start({});
    owner.debug = true;
    Bytes image = MakeImage(2);
    CWriteIcomRadio dlg(owner.GetSafeHwnd());
    dlg.SetRadioNumber(0x32, 0x53, 0x00, 0x01);
    dlg.SetIcomFormat(kEndRecord);
    dlg.Init(image.data(), "IC-T70", kStreamSize, kImageSize, kPerFrame, kFrameLength);
    // Taken before the dialog runs, so the bytes the radio collects are compared with what was
    // prepared and not with a later state.
    const Bytes stream = dlg.Stream();
    RunClone user(true);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(boxes.Calls().empty());
    const auto log = radio.Log();
    EXPECT_TRUE(log.endFrame);
    EXPECT_EQ(log.cloneIn, stream);
    EXPECT_EQ(log.frames.at(0), (Bytes{0xFE, 0xFE, 0xEE, 0xEE, 0xE3, 0x32, 0x53, 0x00, 0x01, 0xFD}));
    EXPECT_EQ(image, MakeImage(2));

    const std::string text = ReadUtf16File(owner.folder + "/IoDebug.txt");
    const std::string head = "Data written to radio\r\n";
    const std::string middle = "\r\nData echoed from cable\r\n";
    const size_t half = text.find(middle);
    ASSERT_NE(half, std::string::npos);
    // The log is head, stream, middle, echo. The second half is taken to the end of the file, so
    // anything after the echo would make the halves differ.
    EXPECT_EQ(text.substr(head.size(), half - head.size()), text.substr(half + middle.size()));
    EXPECT_EQ(text.rfind(head + "FEFEEEEEE4", 0), 0u);
}

TEST_F(FrameworkIcomClone, FailuresLeaveTheImageAsItWas) {
    const Bytes wanted = MakeImage(3);
    // badFrame -1 spoils nothing, dropAfter -1 is the value of the cases that keep the line, and a
    // null text means that only the caption is compared.
    const struct {
        const char* name;
        int badFrame;
        bool silent;
        long dropAfter;
        const char* text;
    } cases[] = {
        {"bad checksum", 2, false, -1,
         "An error occurred with the data received from the radio.\nTry the operation again."},
        {"radio silent", -1, true, -1, "Communication timeout"},
        {"line dropped", -1, false, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh radio, so kPort is bound anew to that radio's path before the
        // dialog opens it.
        suitetest::IcomRadio peer;
        plat::SetComPortPath(kPort, peer.DevicePath());
        suitetest::IcomRadioSetup setup;
        if (!c.silent)
            setup.cloneOut = RadioStream(wanted, c.badFrame);
        setup.dropAfter = c.dropAfter;
        peer.Start(setup);
        plat::ScriptedMessageBoxes answers;
        answers.Answer(IDOK);
        Bytes image(kImageSize, 0x42);
        EXPECT_EQ(Read(image), IDCANCEL);
        // In the checksum case frames 0 and 1 arrive intact before frame 2 fails, so an unchanged
        // image also shows that good frames are not stored one by one.
        EXPECT_EQ(image, Bytes(kImageSize, 0x42));
        ASSERT_EQ(answers.Calls().size(), 1u);
        if (c.text)
            EXPECT_EQ(answers.Calls()[0].text, c.text);
        else
            EXPECT_EQ(answers.Calls()[0].caption, "Communication Error");
        peer.Stop();
    }
}

TEST_F(FrameworkIcomClone, CancelWhileTheRadioKeepsSilentOnItsIdentityEndsTheReadBeforeTheRequest) {
    suitetest::IcomRadioSetup setup;
    setup.echo = false;
    setup.answerIdentification = false;
    radio.Start(setup);
    Bytes image(kImageSize, 0x5A);
    CReadIcomRadio dlg(owner.GetSafeHwnd());
    dlg.SetRadioNumber(0x32, 0x53, 0x00, 0x01);
    dlg.Init(image.data(), "IC-T70", kStreamSize, kImageSize, kPerFrame, kFrameLength);
    bool whileAsking = false; // Cancel was pressed while OK's query still waited for the radio
    // The click on OK does not return while the query waits, so the timer fires inside that click.
    // asked is still false then, which is how whileAsking proves that the dialog kept handling
    // events.
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        bool asked = false;
        bool cancelled = false;
        // The first byte of the query waits for the radio; the user gives up meanwhile.
        wxTimer user;
        user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            cancelled = true;
            whileAsking = !asked;
            suitetest::ClickButton(d, wxID_CANCEL);
        });
        user.StartOnce(100);
        suitetest::ClickButton(d, wxID_OK);
        asked = true;
        // Both conditions are needed: the timer must have pressed Cancel, and the dialog must have
        // left its modal state because of it.
        EXPECT_TRUE(suitetest::WaitFor([&] { return cancelled && !d->IsModal(); }))
            << "Cancel did not end the read";
        return d->GetReturnCode();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(whileAsking) << "the dialog did not answer while the radio was asked";
    EXPECT_TRUE(boxes.Calls().empty());
    // Nothing followed the query's first byte: no read request reached the radio.
    EXPECT_TRUE(radio.Log().frames.empty());
    EXPECT_EQ(image, Bytes(kImageSize, 0x5A));
}

// SetUp remembers a port for IC-T70 alone. This model has none, the set-up is closed without a
// choice, and the result is -1, distinct from IDCANCEL.
TEST_F(FrameworkIcomClone, NoPortForTheModelEndsWithMinusOne) {
    radio.Start({});
    boxes.Answer(IDOK);
    Bytes image(kImageSize, 0);
    CReadIcomRadio dlg(owner.GetSafeHwnd());
    dlg.Init(image.data(), "IC-V80", kStreamSize, kImageSize, kPerFrame, kFrameLength);
    // The port service offers its set-up; the user chooses nothing.
    RunClone user(false);
    EXPECT_EQ(dlg.DoModal(), -1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Invalid port selected.\nDo Communications |Comport Setup to select the port.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Communication Error");
    EXPECT_TRUE(radio.Log().frames.empty());
}

TEST_F(FrameworkIcomClone, HelpOpensTheOwnersBookAtTheDialogsContext) {
    const std::string path = suitetest::MakeTempDir("help") + "/IcomHelp.htb";
    ASSERT_TRUE(suitetest::WriteHelpBook(path, {{"read.htm", 105}, {"write.htm", 106}}));
    const wxString book = wxString::FromUTF8(path);
    // The first round runs without a help file and must leave page empty; the second uses the
    // book.
    for (const wxString& file : {wxString(), book}) {
        owner.helpFile = file;
        Bytes image(kImageSize, 0);
        CReadIcomRadio dlg(owner.GetSafeHwnd());
        dlg.Init(image.data(), "IC-T70", kStreamSize, kImageSize, kPerFrame, kFrameLength);
        wxString page;
        RunClone user(false, [&](CRadioIOBase* d) {
            // Over the modal dialog the help viewer runs until the user, having read it, closes it.
            wxTimer reader;
            reader.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                // Skipping hidden frames and those being deleted keeps a later tick from closing
                // the viewer twice.
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w);
                        viewer && viewer->IsShown() && !viewer->IsBeingDeleted()) {
                        page = plat::ShownHelpPage(book);
                        viewer->Close();
                    }
            });
            reader.Start(5);
            // The click returns after the viewer has closed, so page is filled by then. Cancel
            // below ends the dialog within look.
            suitetest::ClickButton(d, 1000); // Help
            reader.Stop();
            suitetest::ClickButton(d, wxID_CANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Without HTML help nothing opens; with it, the reader's context 105.
        EXPECT_EQ(page.EndsWith("#zip:read.htm"), !file.empty()) << page;
    }
    EXPECT_TRUE(radio.Log().frames.empty());
}

TEST(FrameworkIcomCloneSums, SetCksumWritesTheLowByteOfTheSumOfTheBytesBefore) {
    // 0xF0 + 0x20 = 0x110, of which the low byte 0x10 is kept. The size counts the checksum's own
    // place, so a buffer of one byte has nothing to sum and gets 0.
    unsigned char buffer[3] = {0xF0, 0x20, 0};
    EXPECT_TRUE(CRadioIOBase::SetCksum(buffer, 3));
    EXPECT_EQ(buffer[2], 0x10);
    unsigned char one[1] = {7};
    CRadioIOBase::SetCksum(one, 1);
    EXPECT_EQ(one[0], 0);
}
