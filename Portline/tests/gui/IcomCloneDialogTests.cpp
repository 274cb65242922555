// The Icom clone read and write dialogs against a simulated Icom radio on a pseudo-terminal: identification,
// speed change, clone read and write, and what a time-out, a dropped line, a bad checksum or a wrong radio
// leave behind (the caller's image as it was).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/html/helpfrm.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/IORaw.h"
#include "Portline/IcomDataEx.h"
#include "Portline/RadioIOBaseEx.h"
#include "Portline/VntIcomHF.h"
#include "Services/ISettingsStore.h"
#include "Services/PortService.h"
#include "Sheetbase/IcomData.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeSysfs.h"
#include "testing/HelpBook.h"
#include "testing/IcomRadio.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

constexpr int kPort = 44;
constexpr int kImageSize = 256;
using Bytes = std::vector<uint8_t>;

// The radio view of an Icom module: the framework's defaults unless a test changes them.
class IcomView : public plat::MessageTarget {
public:
    bool usb = false;
    std::vector<wxString> cables;
    LRESULT moduleRate = 9600;
    bool debug = false;
    wxString folder;
    LRESULT cloneOnly = 0;
    LRESULT identify = 1;
    LRESULT mode = 1;
    LRESULT notifyAnswer = 1;
    wxString clonePrompt;

    std::vector<LPARAM> notifiedRates;
    Bytes radioInfo;
    int requireIdSet = 0;
    std::string postamble;
    std::vector<LPARAM> dataLengths;
    wxString helpFile; // empty: no HTML help

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_USE_HTML_HELP:
            return helpFile.empty() ? 0 : 1;
        case UM_GET_HELP_FILE:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, helpFile);
            return static_cast<LRESULT>(helpFile.length());
        case UM_USE_USB_CABLE:
            return usb ? 1 : 0;
        case UM_GET_CABLE_ENTRY:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), 200,
                             wParam < cables.size() ? cables[wParam] : "");
            return 1;
        case UM_GET_BAUD_RATE:
            return moduleRate;
        case UM_GET_DEBUG_IO:
            return debug ? 1 : 0;
        case UM_GET_FILE_LOCATION:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, folder);
            return 1;
        case UM_GET_DATA_LENGTH:
            return 0;
        case UM_GET_CLONE_ONLY:
            return cloneOnly;
        case UM_GET_READ_RADIO_INFO:
            return identify;
        case UM_GET_ICOM_TIMING:
            return 4;
        case UM_ICOM_QUERY_FB:
            return 0;
        case UM_GET_CLONE_PROMPT:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, clonePrompt);
            return 0;
        case UM_ICOM_OPEN_QUERY:
            return 0;
        case UM_GET_RADIO_KEY:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, "IC-92");
            return 1;
        case UM_GET_REQUIRE_RADIO_ID:
            return mode;
        case UM_ICOM_RADIO_INFO: {
            const BYTE* bytes = reinterpret_cast<const BYTE*>(lParam);
            radioInfo.assign(bytes, bytes + wParam);
            return 0;
        }
        case UM_RADIO_INFO_NOTIFY:
            notifiedRates.push_back(lParam);
            return notifyAnswer;
        case UM_SET_REQUIRE_RADIO_ID:
            ++requireIdSet;
            return 1;
        case UM_GET_POLL_INTERVAL:
            return 10;
        case UM_SET_POSTAMBLE:
            postamble = reinterpret_cast<const char*>(lParam);
            return 1;
        case UM_SET_DATA_LENGTH:
            dataLengths.push_back(lParam);
            return 1;
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }
};

// The user at the shown dialog: looks at it, presses OK (unless told not to), Cancel after cancelAfterMs when
// that is not negative, and waits for the end.
int RunModal(CRadioIOBaseEx& dlg, bool pressOk = true, int cancelAfterMs = -1,
             std::function<void(CRadioIOBaseEx*)> look = {}) {
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        EXPECT_EQ(d, &dlg);
        EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
        if (look)
            look(&dlg);
        if (pressOk)
            suitetest::ClickButton(d, wxID_OK);
        if (cancelAfterMs >= 0) {
            suitetest::WaitFor([d] { return !d->IsModal(); }, cancelAfterMs);
            if (d->IsModal())
                suitetest::ClickButton(d, wxID_CANCEL);
        }
        EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); }, 60000)) << "the transfer did not end";
        return d->GetReturnCode();
    });
    const int rc = dlg.DoModal();
    EXPECT_EQ(answer.calls, 1);
    return rc;
}

Bytes MakeImage(unsigned seed) {
    Bytes image(kImageSize);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>((i * 7 + seed * 13) & 0xFF);
    return image;
}

// What the radio sends when read: text frames of 16 bytes and its end frame.
Bytes CloneStream(const Bytes& image, int badFrame = -1) {
    Bytes out;
    for (size_t a = 0; a < image.size(); a += 16) {
        const size_t start = out.size();
        sheetbase::AppendIcomTextFrame(out, static_cast<uint32_t>(a), false, image.data() + a, 16);
        if (static_cast<int>(a / 16) == badFrame)
            out[start + 12] = out[start + 12] == '0' ? '1' : '0'; // one data character changed
    }
    for (uint8_t b : {0xFE, 0xFE, 0xEE, 0xEE, 0xE5})
        out.push_back(b);
    for (char c : std::string("IC-92 V1"))
        out.push_back(static_cast<uint8_t>(c));
    out.push_back(0xFD);
    return out;
}

class IcomClone : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetComPortPath(kPort, radio.DevicePath());
        plat::Registry::User().WriteDword(svc::SettingsKeyOf("IC-92"), svc::kRememberedPortValue, kPort);
        view.folder = suitetest::MakeTempDir("logs");
    }
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    suitetest::IcomRadioSetup Radio(bool echo = false) {
        suitetest::IcomRadioSetup setup;
        setup.echo = echo;
        return setup;
    }

    // A reader of the IC-92 (30 66 00 01) into image.
    std::unique_ptr<CReadIcomRadioEx> Reader(Bytes& image) {
        auto dlg = std::make_unique<CReadIcomRadioEx>("IC-92", view.GetSafeHwnd());
        dlg->SetRadioNumber(0x30, 0x66, 0x00, 0x01);
        dlg->Init(image.data(), "IC-92", kImageSize);
        return dlg;
    }

    suitetest::IcomRadio radio;
    IcomView view;
    plat::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(IcomClone, AReadIdentifiesTheRadioSendsTheRequestAndFillsTheImageAtTheEndFrame) {
    const Bytes wanted = MakeImage(1);
    auto setup = Radio();
    // Line noise before the first frame is dropped.
    setup.cloneOut = {0x00, 0x11};
    const Bytes stream = CloneStream(wanted);
    setup.cloneOut.insert(setup.cloneOut.end(), stream.begin(), stream.end());
    radio.Start(setup);
    Bytes image(kImageSize, 0xAA);
    auto dlg = Reader(image);
    EXPECT_EQ(RunModal(*dlg), IDOK);
    EXPECT_EQ(image, wanted);
    EXPECT_TRUE(boxes.Calls().empty());
    const auto log = radio.Log();
    ASSERT_EQ(log.frames.size(), 2u);
    EXPECT_EQ(log.frames[0], (Bytes{0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x30, 0x66, 0x00, 0x00, 0xFD}));
    EXPECT_EQ(log.frames[1], (Bytes{0xFE, 0xFE, 0xEE, 0xEE, 0xE2, 0x30, 0x66, 0x00, 0x00, 0xFD}));
    // The owner learns the rate, what followed the identification, the end text and the first frame.
    EXPECT_EQ(view.notifiedRates, std::vector<LPARAM>{9600});
    EXPECT_EQ(view.radioInfo, (Bytes{0x12, 0x34, 0xFD}));
    EXPECT_EQ(view.postamble, "IC-92 V1");
    EXPECT_EQ(view.dataLengths, std::vector<LPARAM>{46 * 256 + 16});
    EXPECT_EQ(dlg->StreamLength(), static_cast<int>(stream.size()));
    EXPECT_EQ(Bytes(dlg->Stream().begin(), dlg->Stream().begin() + dlg->StreamLength()), stream);
}

TEST_F(IcomClone, ASpeedChangeGoesOutAtTheOldRateAndTheRequestAtTheNew) {
    view.moduleRate = 19200;
    view.mode = 2;
    const Bytes wanted = MakeImage(2);
    auto setup = Radio();
    setup.cloneOut = CloneStream(wanted);
    setup.id[3] = 0x02; // one above the number: accepted
    radio.Start(setup);
    Bytes image(kImageSize, 0);
    auto dlg = Reader(image);
    EXPECT_EQ(RunModal(*dlg), IDOK);
    EXPECT_EQ(image, wanted);
    const auto log = radio.Log();
    ASSERT_EQ(log.frames.size(), 3u);
    Bytes speed(24, 0xFE);
    for (uint8_t b : {0xEE, 0xEF, 0xE8, 0x30, 0x66, 0x00, 0x02, 0x00, 0x00, 0x02, 0x01, 0xFD})
        speed.push_back(b);
    EXPECT_EQ(log.frames[1], speed);
    EXPECT_EQ(log.frameRates[1], 9600u);
    // Mode 2 carries the fourth byte; the request was built before the radio answered.
    EXPECT_EQ(log.frames[2], (Bytes{0xFE, 0xFE, 0xEE, 0xEE, 0xE2, 0x30, 0x66, 0x00, 0x01, 0xFD}));
    EXPECT_EQ(log.frameRates[2], 19200u);
}

TEST_F(IcomClone, AWriteOverAnEchoingUsbCableStreamsEveryFrameAndTheEndText) {
    suitetest::FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "0403", "6001", "IC0001", "OPC Clone Cable");
    int port = 0;
    for (const auto& device : plat::ListSerialDevices())
        port = device.port;
    ASSERT_GT(port, 0);
    plat::SetComPortPath(port, radio.DevicePath());
    view.usb = true;
    view.cables = {"OPC Clone"};
    view.debug = true;
    radio.Start(Radio(true));

    Bytes image = MakeImage(3);
    const Bytes original = image;
    CWriteIcomRadioEx dlg("IC-92", view.GetSafeHwnd());
    dlg.SetRadioNumber(0x30, 0x66, 0x00, 0x01);
    const char endText[] = "\xFE\xFE\xEE\xEE\xE5IC-92\xFD";
    dlg.SetIcomFormat(reinterpret_cast<const unsigned char*>(endText));
    dlg.Init(image.data(), "IC-92", kImageSize);
    const Bytes stream(dlg.Stream().begin(), dlg.Stream().begin() + dlg.StreamLength());
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_TRUE(boxes.Calls().empty());
    ASSERT_TRUE(radio.WaitFor([](const suitetest::IcomRadioLog& log) { return log.endFrame; }));
    EXPECT_EQ(radio.Log().cloneIn, stream);
    EXPECT_EQ(image, original);
    plat::SetComPortPath(port, "");

    // The log: the stream and the cable's echo of it, a line per frame, in UTF-16.
    std::ifstream in((view.folder + "/IoDebug.txt").ToStdString(), std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const wxString log = plat::ReadUtf16LE(reinterpret_cast<const uint8_t*>(raw.data()), raw.size() / 2);
    EXPECT_TRUE(log.StartsWith("Data written to radio\r\nFEFEEEEEE4303030303130")) << log.Left(80);
    const int half = log.Find("\r\nData echoed from cable\r\n");
    ASSERT_NE(half, wxNOT_FOUND);
    EXPECT_EQ(log.Mid(23, half - 23), log.Mid(half + 26));
}

TEST_F(IcomClone, AnotherRadioIsNamedAndNothingMoreIsSent) {
    auto setup = Radio();
    setup.id[0] = 0x73;
    setup.id[1] = 0x00;
    radio.Start(setup);
    boxes.Answer(IDOK);
    Bytes image(kImageSize, 0x55);
    auto dlg = Reader(image);
    EXPECT_EQ(RunModal(*dlg), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The software is for the IC-92, but the radio is an IC-7300");
    EXPECT_EQ(boxes.Calls()[0].caption, "Communication Error");
    EXPECT_EQ(radio.Log().frames.size(), 1u);
    EXPECT_EQ(image, Bytes(kImageSize, 0x55));
}

TEST_F(IcomClone, FailuresLeaveTheImageAsItWasAndSayWhy) {
    const Bytes wanted = MakeImage(4);
    const struct {
        const char* name;
        long dropAfter;
        int badFrame;
        bool silent;
        const char* text;
    } cases[] = {
        {"bad checksum", -1, 5, false,
         "An error occurred with the data received from the radio.\nTry the operation again."},
        {"radio silent", -1, -1, true, "Communication timeout"},
        {"line dropped", 300, -1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        suitetest::IcomRadio peer;
        plat::SetComPortPath(kPort, peer.DevicePath());
        auto setup = Radio();
        if (!c.silent)
            setup.cloneOut = CloneStream(wanted, c.badFrame);
        setup.dropAfter = c.dropAfter;
        peer.Start(setup);
        plat::ScriptedMessageBoxes answers;
        answers.Answer(IDOK);
        Bytes image(kImageSize, 0x77);
        auto dlg = Reader(image);
        EXPECT_EQ(RunModal(*dlg), IDCANCEL);
        EXPECT_EQ(image, Bytes(kImageSize, 0x77));
        ASSERT_EQ(answers.Calls().size(), 1u);
        if (c.text)
            EXPECT_EQ(answers.Calls()[0].text, c.text);
        else
            EXPECT_EQ(answers.Calls()[0].caption, "Communication Error");
        peer.Stop();
    }
}

TEST_F(IcomClone, ACloneOnlyReadSendsNothingAfterTheIdentificationAndCancelEndsIt) {
    view.cloneOnly = 1;
    view.identify = 0;
    radio.Start(Radio());
    Bytes image(kImageSize, 0x11);
    auto dlg = Reader(image);
    EXPECT_EQ(RunModal(*dlg, true, 800), IDCANCEL);
    EXPECT_TRUE(boxes.Calls().empty()); // 500 ticks had not passed
    EXPECT_TRUE(radio.Log().frames.empty());
    EXPECT_EQ(image, Bytes(kImageSize, 0x11));
}

TEST_F(IcomClone, AnOwnerThatSaysStopEndsTheDialogWithoutAMessage) {
    view.notifyAnswer = 0;
    radio.Start(Radio());
    Bytes image(kImageSize, 0);
    auto dlg = Reader(image);
    EXPECT_EQ(RunModal(*dlg), IDCANCEL);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(radio.Log().frames.size(), 1u);
}

TEST_F(IcomClone, TemplatesAndInstructionLinesFollowTheModel) {
    // As long as the owner may make it: it wraps within the dialog.
    view.clonePrompt =
        "2: Insert the cloning cable into the DATA socket on the rear panel of the radio, plug its "
        "other end into the computer, make sure that no other program holds the port and that the "
        "radio is set to the clone speed given in its manual before you go on.";
    ASSERT_LE(view.clonePrompt.length(), 254u);
    radio.Start(Radio());
    CReadIcomRadioEx ic2800("IC2800", view.GetSafeHwnd());
    CWriteIcomRadioEx ic2800w("IC2800", view.GetSafeHwnd());
    EXPECT_EQ(ic2800.TemplateId(), 1102u);
    EXPECT_EQ(ic2800w.TemplateId(), 1103u);
    CReadIcomRadioEx r10("IC-R10 ", view.GetSafeHwnd());
    Bytes image(kImageSize, 0);
    r10.Init(image.data(), "IC-R10 ", kImageSize);
    wxString second, third;
    EXPECT_EQ(RunModal(r10, false, 0,
                       [&](CRadioIOBaseEx* dlg) {
                           second = wxDynamicCast(plat::GetDlgItem(dlg, 1008), wxStaticText)->GetLabel();
                           third = wxDynamicCast(plat::GetDlgItem(dlg, 1009), wxStaticText)->GetLabel();
                       }),
              IDCANCEL);
    second.Replace("\n", " ");
    EXPECT_EQ(second, view.clonePrompt);
    EXPECT_EQ(third, "3: Turn the radio on while pressing V/M key.");
    // The IC2800's own templates, with its two-line third step, show whole as well.
    for (CRadioIOBaseEx* dlg : std::initializer_list<CRadioIOBaseEx*>{&ic2800, &ic2800w}) {
        dlg->Init(image.data(), "IC2800", kImageSize);
        EXPECT_EQ(RunModal(*dlg, false, 0), IDCANCEL);
    }
    EXPECT_TRUE(radio.Log().frames.empty());
}

TEST_F(IcomClone, WhenFiftyBytesRemainTheWriteEndsAtTheFirstFrameEndAmongThem) {
    // Six frames of 46 bytes and a 4-byte end text at 19200 baud: one chunk of five frames, then 50 bytes
    // of which only the frame up to its FD goes out.
    view.moduleRate = 19200;
    radio.Start(Radio());
    Bytes image(96);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i);
    CWriteIcomRadioEx dlg("IC-92", 19200, view.GetSafeHwnd());
    dlg.SetRadioNumber(0x30, 0x66, 0x00, 0x01);
    const unsigned char endText[] = {0xFE, 0xFE, 0xE5, 0xFD, 0};
    dlg.SetIcomFormat(endText);
    dlg.Init(image.data(), "IC-92", static_cast<int>(image.size()));
    ASSERT_EQ(dlg.StreamLength(), 6 * 46 + 4);
    const Bytes frames(dlg.Stream().begin(), dlg.Stream().begin() + 6 * 46);
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.StreamLength(), 6 * 46);
    ASSERT_TRUE(radio.WaitFor([](const suitetest::IcomRadioLog& log) { return log.frames.size() >= 8; }));
    const auto log = radio.Log();
    EXPECT_EQ(log.cloneIn, frames);
    EXPECT_FALSE(log.endFrame);
}

TEST(IcomCloneSums, SetCksumStoresTheLowByteOfTheSumBeforeIt) {
    unsigned char buffer[4] = {0x80, 0x90, 0x05, 0};
    EXPECT_TRUE(CRadioIOBaseEx::SetCksum(buffer, 4));
    EXPECT_EQ(buffer[3], 0x15);
    unsigned char one[1] = {9};
    CRadioIOBaseEx::SetCksum(one, 1);
    EXPECT_EQ(one[0], 0);
}

TEST_F(IcomClone, TheScanTriesTheRatesInTurnUntilTheRadioAnswers) {
    view.moduleRate = 19200;
    const Bytes wanted = MakeImage(5);
    auto setup = Radio();
    setup.lineBaud = 19200;
    setup.cloneOut = CloneStream(wanted);
    radio.Start(setup);
    Bytes image(kImageSize, 0);
    auto dlg = Reader(image);
    EXPECT_EQ(RunModal(*dlg), IDOK);
    EXPECT_EQ(image, wanted);
    const auto log = radio.Log();
    // The current rate twice (nothing came back at all), then 4800, 9600 and 19200.
    const std::vector<uint32_t> rates(log.frameRates.begin(), log.frameRates.begin() + 5);
    EXPECT_EQ(rates, (std::vector<uint32_t>{9600, 9600, 4800, 9600, 19200}));
    EXPECT_EQ(view.notifiedRates, std::vector<LPARAM>{19200});
    EXPECT_EQ(view.requireIdSet, 1);
}

TEST_F(IcomClone, HelpOpensTheViewsBookAtTheDialogsContext) {
    const std::string path = suitetest::MakeTempDir("help") + "/IcomHelp.htb";
    ASSERT_TRUE(suitetest::WriteHelpBook(path, {{"read.htm", 105}, {"write.htm", 106}}));
    const wxString book = wxString::FromUTF8(path);
    for (const wxString& file : {wxString(), book}) {
        view.helpFile = file;
        Bytes image(kImageSize, 0);
        auto dlg = Reader(image);
        // Over a modal dialog the viewer keeps the input until it is closed: the user reads it and closes it.
        wxString shown;
        wxStopWatch watch;
        wxTimer reader;
        reader.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w); viewer && viewer->IsShown()) {
                    // Read once: a viewer on its way out shows no page any more.
                    if (shown.empty())
                        shown = plat::ShownHelpPage(book);
                    if (!shown.empty() || watch.Time() > 10000) // once it has its page
                        viewer->Close();
                }
        });
        reader.Start(10);
        // Help, then Cancel before the transfer starts.
        EXPECT_EQ(RunModal(*dlg, false, 0,
                           [&](CRadioIOBaseEx* d) {
                               suitetest::ClickButton(d, 1000);
                               suitetest::WaitFor([&] { return file.empty() || !shown.empty(); });
                           }),
                  IDCANCEL);
        // Without HTML help nothing opens; with it, the reader's context 105.
        EXPECT_EQ(shown.EndsWith("#zip:read.htm"), !file.empty()) << shown;
    }
}

TEST_F(IcomClone, WhileAWriteRunsItsBarMovesOnOnScreenAndCancelStopsItBetweenTwoFrames) {
    radio.Start(Radio());
    Bytes image(1024);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 5);
    const Bytes original = image;
    CWriteIcomRadioEx dlg("IC-92", view.GetSafeHwnd());
    dlg.SetRadioNumber(0x30, 0x66, 0x00, 0x01);
    dlg.Init(image.data(), "IC-92", static_cast<int>(image.size()));
    // At 9600 baud a chunk is one frame of 46 bytes, with the radio's pause after it.
    constexpr int kFrame = 46;
    constexpr int kWatched = 20;
    std::set<int> drawn; // the places the bar was drawn at
    int sent = 0;        // where the bar stood when Cancel was pressed
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        auto* bar = wxDynamicCast(plat::GetDlgItem(d, 1001), wxGauge);
        if (!bar) {
            ADD_FAILURE() << "the dialog shows no progress";
            suitetest::ClickButton(d, wxID_CANCEL);
            return d->GetReturnCode();
        }
        suitetest::DrawWatch watch(bar, [&] { drawn.insert(bar->GetValue()); });
        suitetest::ClickButton(d, wxID_OK);
        EXPECT_TRUE(
            suitetest::WaitFor([&] { return bar->GetValue() >= kWatched * kFrame || !d->IsModal(); }, 60000))
            << "the write did not get through " << kWatched << " frames";
        sent = bar->GetValue();
        suitetest::ClickButton(d, wxID_CANCEL);
        EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); })) << "Cancel did not end the write";
        return d->GetReturnCode();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(answer.calls, 1);
    // Each frame's place came on screen while the radio took the next; a busy machine may hide a few.
    int shown = 0;
    for (int k = 1; k <= kWatched; ++k)
        shown += drawn.count(k * kFrame) ? 1 : 0;
    EXPECT_GE(shown, kWatched * 3 / 4)
        << "the bar showed " << shown << " of the first " << kWatched << " frames going out";
    // The radio has what went out before Cancel: whole frames, and no end.
    ASSERT_GE(sent, kWatched * kFrame);
    EXPECT_TRUE(radio.WaitFor([&](const suitetest::IcomRadioLog& log) {
        return log.cloneIn.size() >= static_cast<size_t>(sent);
    })) << "the frames before Cancel did not all reach the radio";
    const auto log = radio.Log();
    EXPECT_EQ(log.cloneIn, Bytes(dlg.Stream().begin(), dlg.Stream().begin() + sent));
    EXPECT_FALSE(log.endFrame);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(image, original);
}

TEST_F(IcomClone, CancelEndsTheRateScanWhileTheRadioIsSilent) {
    auto setup = Radio();
    setup.answerIdentification = false;
    radio.Start(setup);
    Bytes image(kImageSize, 0x33);
    auto dlg = Reader(image);
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        suitetest::ClickButton(d, wxID_OK);
        // The radio hears the first request and says nothing: the user gives up while the dialog waits.
        EXPECT_TRUE(suitetest::WaitFor([&] { return !radio.Log().frames.empty() || !d->IsModal(); }));
        EXPECT_TRUE(d->IsModal()) << "the scan ended before the user could cancel it";
        suitetest::ClickButton(d, wxID_CANCEL);
        EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); })) << "Cancel did not end the scan";
        return d->GetReturnCode();
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_EQ(answer.calls, 1);
    // No rate was given up on and nothing more was asked.
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(radio.Log().frames.size(), 1u);
    EXPECT_EQ(image, Bytes(kImageSize, 0x33));
}

TEST_F(IcomClone, RawAndCommandReadsThatWaitForTheRadioLeaveTheWindowsAnswering) {
    radio.Start(Radio());
    // A timer of the windows': it ticks only while their event loop runs.
    int ticks = 0;
    wxTimer tick;
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    tick.Start(20);

    CIORaw raw(view.GetSafeHwnd(), 9600, 8, 0, 2);
    ASSERT_TRUE(raw.OpenSerial(-1));
    const unsigned char identify[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x30, 0x66, 0x00, 0x00, 0xFD};
    ASSERT_EQ(raw.SendData(identify, sizeof identify), static_cast<int>(sizeof identify));
    // More than the radio says: the read waits its seconds after the last byte.
    std::array<unsigned char, 64> answer{};
    ticks = 0;
    EXPECT_EQ(raw.GetData(answer.data(), static_cast<int>(answer.size())), 12);
    EXPECT_EQ(answer[4], 0xE1);
    EXPECT_GT(ticks, 10) << "the windows stood still while the raw read waited";
    raw.CloseSerial();

    CVntIcomHF civ;
    ASSERT_EQ(civ.Init(view.GetSafeHwnd(), 9600, 8, 0, 1), 0);
    // A command to an address no radio has: no echo comes on this line, and the command waits for one.
    const unsigned char nobody[] = {0xFE, 0xFE, 0x50, 0xE0, 0x03, 0xFD};
    ticks = 0;
    EXPECT_EQ(civ.SendCmd(nobody, sizeof nobody), -12);
    EXPECT_GT(ticks, 10) << "the windows stood still while the command waited for its echo";
    civ.ClosePort();
}
