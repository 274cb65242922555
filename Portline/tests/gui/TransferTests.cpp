// The transfer engine against the simulated radio on a pseudo-terminal, through a radio view that answers
// the transfer questions with the FTM-300's values.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/MessageBox.h"
#include "Platform/Pace.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/CableSearch.h"
#include "Portline/IOBase.h"
#include "Portline/StartPrompt.h"
#include "Services/PortService.h"
#include "Services/SettingsStore.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeSysfs.h"
#include "testing/RadioSimulator.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

// SetComPortPath ties this number to the simulator's pseudo-terminal, and the view's default cable
// entry, "serial|41|", names the same port. Both have to change together.
constexpr int kPort = 41;

// The radio view: FTM-300 answers by default; each test changes what it needs.
class TestView : public plat::MessageTarget {
public:
    bool usb = true;
    std::vector<wxString> cables{wxString::Format("serial|%d|", kPort)};
    LRESULT cableNotFoundAnswer = 1;
    int cableNotFoundAsked = 0;
    bool debug = false;
    wxString folder;
    LRESULT cableType = 1;
    suitetest::CloneShape shape;
    std::vector<uint8_t> image; // what the view gives to send
    // Any value but 0 makes the view contradict itself: UM_GET_SYSTEM_DATA_SIZE still answers
    // ImageSize(), while the data request returns a different count.
    int sizeOffset = 0;         // added to the answer of UM_GET_SYSTEM_DATA
    LRESULT blockSize = 131;    // 0 = the shape's block size
    LRESULT totalBlocks = 0;    // 0 = the shape's block count
    // 0x100 is outside the range of a byte, so no received byte can equal it. The test with
    // leading noise sets a real start byte instead.
    LRESULT firstByte = 0x100;
    LRESULT readComplete = 0;
    LRESULT handleChecksum = 1;
    LRESULT pollInterval = 10;
    wxString startText;

    std::vector<uint8_t> received; // what UM_SET_SYSTEM_DATA handed over
    int setSystemData = 0;
    int writeComplete = 0;
    std::vector<LPARAM> timeouts;

    int ImageSize() const { return static_cast<int>(shape.blockSize * shape.blockCount); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_USE_USB_CABLE:
            return usb ? 1 : 0;
        case UM_GET_CABLE_ENTRY: {
            // An index past the end of the list is answered with empty text, so the engine can ask
            // for more entries than a test has set.
            const size_t i = wParam;
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), 200, i < cables.size() ? cables[i] : "");
            return 1;
        }
        case UM_CABLE_NOT_FOUND:
            ++cableNotFoundAsked;
            return cableNotFoundAnswer;
        case UM_GET_RADIO_KEY:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, "FTM-300");
            return 1;
        case UM_GET_WRITE_BYTE_DELAY:
            return 0;
        case UM_GET_DEBUG_IO:
            return debug ? 1 : 0;
        case UM_GET_FILE_LOCATION:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, folder);
            return 1;
        case UM_GET_CABLE_TYPE:
            return cableType;
        case UM_GET_SYSTEM_DATA_SIZE:
            return ImageSize();
        case UM_GET_SYSTEM_DATA: {
            // A request larger than the image is refused with 0 before anything is copied.
            if (static_cast<int>(wParam) > ImageSize())
                return 0;
            // The copy is also limited to what image really holds. A test that leaves image
            // shorter than ImageSize() gets the rest of the engine's buffer back unwritten, with
            // the full size still reported.
            std::copy_n(image.begin(), std::min<size_t>(wParam, image.size()),
                        reinterpret_cast<BYTE*>(lParam));
            return ImageSize() + sizeOffset;
        }
        case UM_GET_SPECIAL_ACK_SIZE:
            return 0;
        case UM_GET_TOTAL_BLOCKS:
            return totalBlocks ? totalBlocks : static_cast<LRESULT>(shape.blockCount);
        case UM_GET_FIRST_BYTE:
            return firstByte;
        case UM_GET_SECOND_BYTE:
            return 0x100;
        case UM_GET_BLOCK_COUNT: {
            const LRESULT size = blockSize ? blockSize : static_cast<LRESULT>(shape.blockSize);
            // A read gets the plain block size however often it asks. Only a write needs the
            // bookkeeping below.
            if (!writing)
                return size;
            // Writing: the whole block at the first question for it, nothing more at the second.
            if (lParam != currentBlock) {
                currentBlock = lParam;
                given = 0;
            }
            // With 131-byte blocks the first question for block 0 gives 131 - 0 = 131 and sets
            // given to 131, so the second gives 131 - 131 = 0. The next block number resets given.
            const LRESULT n = size - given;
            given = size;
            return n;
        }
        case UM_GET_START_TRANSFER_STRING:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, startText);
            return static_cast<LRESULT>(startText.length());
        case UM_GET_POLL_INTERVAL:
            return pollInterval;
        case UM_IS_ACK_NEEDED:
            // Block numbers count from 0: with 768 blocks, 767 still needs an acknowledgement and
            // 768 does not.
            return lParam < (totalBlocks ? totalBlocks : static_cast<LPARAM>(shape.blockCount)) ? 1 : 0;
        case UM_SET_RADIO_HEADER:
            return 0;
        case UM_IS_READ_COMPLETE:
            return readComplete;
        case UM_TRANSFER_TIMEOUT:
            // lParam is the count of bytes received so far, which the stall test compares with its
            // own sum.
            timeouts.push_back(lParam);
            return 0;
        case UM_CHECK_RADIO_IDENTITY:
            return 1;
        case UM_HANDLE_SPECIAL_CHECKSUM:
            return handleChecksum;
        case UM_SET_SYSTEM_DATA: {
            ++setSystemData;
            const BYTE* data = reinterpret_cast<const BYTE*>(lParam);
            // The bytes are copied out of the engine's buffer, so a test can still compare them
            // once the transfer is over.
            received.assign(data, data + wParam);
            return 1;
        }
        case UM_WRITE_COMPLETE:
            ++writeComplete;
            return 1;
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }

    // Open sets this from the engine type. It has to be right before the transfer runs, because it
    // decides how UM_GET_BLOCK_COUNT is answered.
    bool writing = false;

private:
    // Starts at -1 so that block 0 counts as a new block. The value outlives a transfer: a second
    // write on the same view gets its first block only if the last question of the previous write
    // was for another block.
    LPARAM currentBlock = -1;
    LRESULT given = 0;
};

// Runs the shown transfer dialog until it ends by itself or, after cancelAfterMs, by its Cancel button; steps
// run first, while it is up.
int RunModal(CIOBase& engine, int cancelAfterMs = -1, const std::function<void(CIOBase*)>& steps = {}) {
    // DoModal does not return before the dialog ends, so everything done to the running dialog has
    // to happen in this handler, which must be in place before the call.
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        EXPECT_EQ(d, &engine);
        EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
        if (steps)
            steps(&engine);
        if (cancelAfterMs >= 0) {
            // The condition is never true, so this waits out the whole of cancelAfterMs.
            suitetest::WaitFor([] { return false; }, cancelAfterMs);
            // The transfer may have ended by itself during the wait. Its Cancel button is pressed
            // only while the dialog is still modal.
            if (d->IsModal())
                suitetest::ClickButton(d, wxID_CANCEL);
        }
        // The limit is four minutes, since a full image is 768 * 131 = 100608 bytes. It bounds a
        // transfer that hangs; a normal one leaves the wait as soon as the dialog ends.
        EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); }, 240000)) << "the transfer did not end";
        return d->GetReturnCode();
    });
    const int rc = engine.DoModal();
    EXPECT_EQ(answer.calls, 1);
    return rc;
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends as they were written, which matters because the tests look for
    // \r\n in one log and for the absence of \r in another. A file that cannot be opened reads as
    // empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Transfer : public ::testing::Test {
protected:
    void SetUp() override {
        // The path has to be set before a test opens an engine, since the engine knows the port
        // only by its number.
        plat::SetComPortPath(kPort, radio.DevicePath());
        view.folder = suitetest::MakeTempDir("logs");
    }
    // The path is set outside the fixture's own members, so it is cleared here, while the radio
    // still exists, and later tests do not find port 41 tied to a closed terminal.
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    // A read engine with its port open, as the prompt hands it over.
    template <class Engine> std::unique_ptr<Engine> Open() {
        // The engine type alone decides the view's role, so a test cannot open a write engine
        // against a view that answers as for a read.
        view.writing = std::is_same_v<Engine, CWriteIO>;
        auto engine = std::make_unique<Engine>(view.GetSafeHwnd(), 38400, 8, 0, 2);
        // EXPECT is used because ASSERT needs a function returning void. After a failure the
        // engine is still returned and the test goes on.
        EXPECT_TRUE(engine->OpenPort(false));
        return engine;
    }

    std::vector<std::string> LogFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(view.folder.ToStdString()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    suitetest::RadioSimulator radio;
    TestView view;
    plat::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(Transfer, FullReadOf768BlocksHandsTheWholeStreamToTheViewAndWritesNoLogWhenNotAsked) {
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 7);
    // The view gives out zeros, so the stream found in received can have come only from the radio.
    view.image.assign(stream.size(), 0);
    radio.SendClone(stream);
    auto engine = Open<CReadIO>();
    EXPECT_EQ(RunModal(*engine), IDOK);
    // The radio's script runs beside the dialog. Its result is read after Wait, when the script
    // has ended.
    ASSERT_TRUE(radio.Wait());
    const auto result = radio.Result();
    EXPECT_TRUE(result.finished) << result.error;
    EXPECT_EQ(result.blocksDone, 768u);
    // One acknowledgement per block and one more at the end.
    EXPECT_EQ(result.received, std::vector<uint8_t>(769, 0x06));
    EXPECT_EQ(view.setSystemData, 1);
    EXPECT_EQ(view.received, stream);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(Transfer, FullWriteSendsEveryBlockWaitsForEachAcknowledgementAndEndsWithOneMore) {
    // The radio's pace in full is kept by the FTM-300's own round trip; here the pauses are short.
    plat::TestPace fast(25);
    view.image = suitetest::RadioSimulator::MakeStream(view.shape, 11);
    view.debug = true;
    radio.ReceiveClone();
    auto engine = Open<CWriteIO>();
    EXPECT_EQ(RunModal(*engine), IDOK);
    ASSERT_TRUE(radio.Wait());
    const auto result = radio.Result();
    EXPECT_TRUE(result.finished) << result.error;
    EXPECT_EQ(result.blocksDone, 768u);
    EXPECT_TRUE(result.badBlocks.empty());
    // What the radio should have received is the image and one closing 0x06 byte, 100608 + 1 =
    // 100609 bytes in all. Any repeated or missing block breaks the comparison.
    auto expected = view.image;
    expected.push_back(0x06);
    EXPECT_EQ(result.received, expected);
    EXPECT_EQ(view.writeComplete, 1);
    EXPECT_EQ(view.setSystemData, 0);
    EXPECT_TRUE(boxes.Calls().empty());

    EXPECT_EQ(LogFiles(), (std::vector<std::string>{"DebugIO.txt", "WriteIODebug.txt"}));
    const std::string log = ReadAll(view.folder.ToStdString() + "/WriteIODebug.txt");
    // The total in the log is 768 * 131 = 100608, the full image. rfind with position 0 checks
    // that the log begins with this text.
    EXPECT_EQ(log.rfind("Special ACK size = 0Total number of bytes to read  100608\nSend Data To Radio\n", 0),
              0u)
        << log.substr(0, 200);
    EXPECT_NE(log.find("SendDate total byteswritten=131=========================\n "), std::string::npos);
    // 767 is the last block, counted from 0. The 1 in "Ending Dialog 1" is IDOK.
    EXPECT_NE(log.find("NeedAck BlockCounter = 767\nReceived ACK\nGot all bytes needed\nEnding Dialog 1\n"),
              std::string::npos);
    EXPECT_EQ(log.find('\r'), std::string::npos);
    // The first chunk, as the radio got it, then the start mark.
    std::string first;
    // Two hex digits, a blank and the closing zero fill the four characters exactly.
    char hex[4];
    for (size_t i = 0; i < 131; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", view.image[i]);
        first += hex;
    }
    // The comparison covers the whole file: DebugIO.txt holds the first 131 bytes and the start
    // mark, and none of the later blocks.
    EXPECT_EQ(ReadAll(view.folder.ToStdString() + "/DebugIO.txt"), first + "Write Data IO Start\n");
}

TEST_F(Transfer, ARefusalEndsTheWriteWithItsMessage) {
    view.shape.blockCount = 6;
    view.image = suitetest::RadioSimulator::MakeStream(view.shape, 3);
    const struct {
        int block;
        int answer;
        const char* text;
        const char* caption;
    } cases[] = {
        {3, IDOK, "Communication error.\nTry again.", ""},
        // At the first block, with bytes already counted, the hardware message; Cancel opens no help.
        {0, IDCANCEL,
         "The information in the radio does not match that of the file.\nClick OK for more information about "
         "this error.\nClick Cancel to cancel and try again.",
         "Communication Error"},
    };
    // Both rounds share one view. Block 3 is refused first, so the view's remembered block is not
    // 0 when the second write asks for block 0. Swapping the two cases would break the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        // Each round has its own scripted boxes, so the count of one message below covers that
        // round alone.
        plat::ScriptedMessageBoxes answers;
        answers.Answer(c.answer);
        suitetest::RadioFaults faults;
        faults.refuseBlock = c.block;
        radio.ReceiveClone(view.shape, faults);
        view.writeComplete = 0;
        auto engine = Open<CWriteIO>();
        EXPECT_EQ(RunModal(*engine), IDCANCEL);
        ASSERT_TRUE(radio.Wait());
        // The refused block itself has arrived, but nothing after it: (3 + 1) * 131 = 524 bytes in
        // the first case and 131 in the second.
        EXPECT_EQ(radio.Result().received.size(), (c.block + 1) * view.shape.blockSize);
        ASSERT_EQ(answers.Calls().size(), 1u);
        EXPECT_EQ(answers.Calls()[0].text, c.text);
        EXPECT_EQ(answers.Calls()[0].caption, c.caption);
        // The engine is still alive here, so its handle can be compared with the owner of the
        // message box.
        EXPECT_EQ(answers.Calls()[0].owner, engine->GetSafeHwnd());
        EXPECT_EQ(view.writeComplete, 0);
    }
}

TEST_F(Transfer, ARadioThatStopsSendingTimesOutWithTheBytesCountedAndADumpInTheLog) {
    view.shape.blockCount = 8;
    view.debug = true;
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 5);
    view.image.assign(stream.size(), 0);
    suitetest::RadioFaults faults;
    // Blocks 0 to 4 arrive and block 5 does not, which makes 5 * 131 = 655 bytes, the number
    // expected in the message and in the view's timeouts.
    faults.stallBlock = 5;
    radio.SendClone(stream, view.shape, faults);
    auto engine = Open<CReadIO>();
    // The answer is queued before the run because the box opens while RunModal is still waiting.
    boxes.Answer(IDOK);
    EXPECT_EQ(RunModal(*engine), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Communication timeout error.\nData Count = 655");
    EXPECT_EQ(boxes.Calls()[0].caption, "");
    EXPECT_EQ(view.timeouts, std::vector<LPARAM>{655});
    EXPECT_EQ(view.setSystemData, 0);
    const std::string log = ReadAll(view.folder.ToStdString() + "/ReadIODebug.txt");
    const size_t dump = log.find("\r\nMemory Dump\r\n");
    ASSERT_NE(dump, std::string::npos) << log;
    char first[8];
    std::snprintf(first, sizeof first, "%02X%02X", stream[0], stream[1]);
    // The heading with its line ends is 2 + 11 + 2 = 15 characters long, so the dump's first
    // digits start at dump + 15. The first two bytes stand there as four hex digits without a
    // blank.
    EXPECT_EQ(log.compare(dump + 15, 4, first), 0);
    // 655 bytes: 40 full rows and 15 bytes on the last.
    EXPECT_NE(log.find("\r\nEnding Dialog 2\n", dump), std::string::npos);
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"ReadIODebug.txt"});
}

TEST_F(Transfer, CancelEndsAReadWhileTheRadioIsSilentWithoutATimeOut) {
    // This engine stays in scope to the end of the test, so the second Open shows that the port is
    // released when the dialog ends and not first by the destructor.
    auto engine = Open<CReadIO>();
    view.image.assign(view.ImageSize(), 0);
    // No script was started, so the radio sends nothing. The cancel after 3.5 seconds has to come
    // before the engine's own time out, or timeouts would not be empty.
    EXPECT_EQ(RunModal(*engine, 3500), IDCANCEL);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(view.timeouts.empty());
    EXPECT_EQ(view.setSystemData, 0);
    // The port was given back: another transfer can open it.
    auto again = Open<CReadIO>();
}

TEST_F(Transfer, APulledCableEndsTheTransferWithThePortsMessage) {
    view.shape.blockCount = 8;
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 9);
    view.image.assign(stream.size(), 0);
    suitetest::RadioFaults faults;
    faults.dropBlock = 2;
    radio.SendClone(stream, view.shape, faults);
    auto engine = Open<CReadIO>();
    boxes.Answer(IDOK);
    EXPECT_EQ(RunModal(*engine), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // Only a part of the text is compared. Together with the caption it tells a lost port from the
    // time out message, which has an empty caption.
    EXPECT_NE(boxes.Calls()[0].text.Find("was lost"), wxNOT_FOUND) << boxes.Calls()[0].text;
    EXPECT_EQ(boxes.Calls()[0].caption, "Communication Error");
    // A block or more may have arrived before the cable went, but a partial image must not reach
    // the view.
    EXPECT_EQ(view.setSystemData, 0);
}

TEST_F(Transfer, AnImageSizeTheViewDoesNotKeepToEndsAtOnceBeforeAnyTraffic) {
    view.image.assign(view.ImageSize(), 0x55);
    // The view now announces 100608 bytes but answers the data request with 100607, and the engine
    // has to notice the difference.
    view.sizeOffset = -1;
    radio.ReceiveClone();
    auto engine = Open<CWriteIO>();
    boxes.Answer(IDOK);
    EXPECT_EQ(RunModal(*engine), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid data buffer size");
    // The result is read without Wait: the radio's script is still waiting for bytes that are not
    // going to come.
    EXPECT_TRUE(radio.Result().received.empty());
}

TEST_F(Transfer, BlocksThatReachPastTheReceiveBufferAreRefusedNotStored) {
    // The view claims a 2-block image but 6 blocks: the buffer holds 4.
    suitetest::CloneShape sent = view.shape;
    sent.blockCount = 6;
    view.shape.blockCount = 2;
    // Image and block count now disagree: the image is 2 * 131 = 262 bytes, the radio sends 6 *
    // 131 = 786 and the buffer takes 4 * 131 = 524. The fifth block would end at 655, past the
    // buffer.
    view.totalBlocks = 6;
    view.image.assign(view.ImageSize(), 0);
    radio.SendClone(suitetest::RadioSimulator::MakeStream(sent, 1), sent);
    auto engine = Open<CReadIO>();
    boxes.Answer(IDOK);
    EXPECT_EQ(RunModal(*engine), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "An error occurred with the data received from the radio.\nTry the operation again.");
    EXPECT_EQ(view.setSystemData, 0);
}

TEST_F(Transfer, TheEngineChecksTheImageChecksumWhenTheViewLeavesItToIt) {
    view.shape.blockCount = 3;
    // With 0 the view declines the checksum question, so the engine has to do its own check of the
    // image.
    view.handleChecksum = 0;
    view.image.assign(view.ImageSize(), 0);
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good);
        // The whole image's last byte is the sum of the others; the radio's blocks are sums of their own.
        auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 2);
        uint8_t sum = 0;
        // The last byte is left out because it is to hold the sum. The sum is kept in 8 bits, so
        // it wraps at 256 as the check expects.
        for (size_t i = 0; i + 1 < stream.size(); ++i)
            sum = static_cast<uint8_t>(sum + stream[i]);
        // Adding 1 in 8 bits gives a different byte for every sum, 0xFF included, which becomes
        // 0x00. The bad round therefore cannot pass by chance.
        stream.back() = good ? sum : static_cast<uint8_t>(sum + 1);
        plat::ScriptedMessageBoxes answers;
        if (!good)
            answers.Answer(IDOK);
        // The view is shared by both rounds, so the count of the good one has to be cleared before
        // the bad one expects 0.
        view.setSystemData = 0;
        radio.SendClone(stream, view.shape);
        auto engine = Open<CReadIO>();
        EXPECT_EQ(RunModal(*engine), good ? IDOK : IDCANCEL);
        EXPECT_EQ(view.setSystemData, good ? 1 : 0);
        if (!good) {
            ASSERT_EQ(answers.Calls().size(), 1u);
            EXPECT_EQ(answers.Calls()[0].text, "Error: Check sum error.");
        }
        // The script has to be finished before the next round starts another one on the same
        // radio.
        EXPECT_TRUE(radio.Wait());
    }
}

TEST_F(Transfer, LeadingBytesBeforeTheStartByteAreDropped) {
    view.shape.blockCount = 2;
    auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 4);
    // The image has to begin with the start byte, since the engine keeps that byte as the first of
    // the block. None of the three noise bytes equals it.
    stream[0] = 0xA5;
    // The radio sends three bytes of noise first: they form a block of the script's own.
    suitetest::CloneShape sent = view.shape;
    std::vector<uint8_t> noisy = {0x11, 0x22, 0x33};
    noisy.insert(noisy.end(), stream.begin(), stream.end());
    view.firstByte = 0xA5;
    view.image.assign(view.ImageSize(), 0);
    sent.blockSize = 134;
    sent.blockCount = 1;
    // Three bytes of noise and one block make 3 + 131 = 134 bytes. The second block of the stream
    // is cut off here.
    noisy.resize(134);
    // Whatever comes after the first block is sent by a second script.
    radio.SendClone(noisy, sent);
    auto engine = Open<CReadIO>();
    // The view's answers change to one block of 131 bytes before the transfer runs. Otherwise the
    // engine would wait for a second block that the radio does not send.
    view.shape.blockCount = 1;
    EXPECT_EQ(RunModal(*engine), IDOK);
    ASSERT_EQ(view.received.size(), 131u);
    EXPECT_TRUE(std::equal(view.received.begin(), view.received.end(), stream.begin()));
}

TEST_F(Transfer, AnOwnerThatSaysTheReadIsCompleteEndsItWithoutATimeOut) {
    view.shape.blockCount = 4;
    view.readComplete = 1;
    // The engine is told to expect 10 * 131 = 1310 bytes but gets 4 * 131 = 524. Only the view's
    // answer to UM_IS_READ_COMPLETE can end this read as a success.
    view.totalBlocks = 10; // more than the radio will send
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 8);
    view.image.assign(view.ImageSize(), 0);
    radio.SendClone(stream, view.shape);
    auto engine = Open<CReadIO>();
    EXPECT_EQ(RunModal(*engine), IDOK);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(view.timeouts.empty());
    EXPECT_EQ(view.received, stream);
}

TEST(CableChoice, AUsbCableOfTheListIsFoundAndAMissingOneIsReported) {
    suitetest::FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-2", "067b", "2303", "ABC123", "RC-2 Radio Cable");
    TestView view;
    view.cables = {"SCU-20", "RC-2"};
    {
        CReadIO engine(view.GetSafeHwnd(), 38400, 8, 0, 2);
        // The constructor already searches the list: "SCU-20" fits no adapter and "RC-2" does. The
        // default name is still the first entry, whether or not it was found.
        EXPECT_EQ(engine.GetInitCompleted(), 1);
        EXPECT_EQ(engine.GetPortName(), "RC-2");
        EXPECT_EQ(engine.GetDefaultPortName(), "SCU-20");
    }
    // An empty first entry ends the search at once; opening searches again and reports the cable missing.
    sysfs.Remove("ttyUSB0");
    view.cables = {"", "RC-2"};
    // With 0 the view leaves the message to the engine, so a box is expected below. With 1, set
    // later, the engine has to stay silent.
    view.cableNotFoundAnswer = 0;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CReadIO engine(view.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_EQ(engine.GetInitCompleted(), 0);
    EXPECT_FALSE(engine.OpenPort(false));
    EXPECT_EQ(view.cableNotFoundAsked, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Please check that the Vantrel  cable is securely in the USB Port.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Communication Error");
    // A view that shows its own message keeps the engine quiet.
    view.cableNotFoundAnswer = 1;
    EXPECT_FALSE(engine.OpenPort(false));
    // The count is still 1 from the first attempt, so the second one failed without opening a box.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST(CableChoice, SerialEntriesFindTheirPortByNumberOrByDeviceId) {
    suitetest::FakeSysfs sysfs;
    sysfs.AddUsbSerial("ttyUSB0", "1-1", "0403", "6001", "OTHER");
    sysfs.AddUsbSerial("ttyUSB1", "1-2", "0403", "6001", "FT12AB");
    suitetest::RadioSimulator radio;
    int second = 0;
    // The layer gives out the port numbers, so the one for ttyUSB1 is looked up by its kernel
    // name. If it is not listed, second stays 0 and the ASSERT stops the test.
    for (const auto& device : plat::ListSerialDevices())
        if (device.kernelName == "ttyUSB1")
            second = device.port;
    ASSERT_GT(second, 0);
    // The found number is pointed at the simulator, because the adapter in the fake sysfs has no
    // device that could be opened.
    plat::SetComPortPath(second, radio.DevicePath());
    TestView view;
    // The first entry names no present device; the second's prefix matches both adapters, but only the
    // second carries the serial number asked for.
    view.cables = {"serial|77|", "USB\\VID_0403&PID_6001|FT12|AB", "RC-2"};
    CReadIO engine(view.GetSafeHwnd(), 38400, 8, 0, 2);
    // Finding a serial entry leaves this at 0, unlike the USB cable in the test before, although
    // the port name is already set.
    EXPECT_EQ(engine.GetInitCompleted(), 0);
    EXPECT_EQ(engine.GetPortName(), "USB\\VID_0403&PID_6001|FT12|AB");
    EXPECT_EQ(portline::FindComPort("USB\\VID_0403&PID_6001|FT12|AB"), second);
    // The word before the bar is matched without regard to case, and the number is returned
    // without a device for it. Text that is no number gives 0, while an id that fits no device
    // gives kNoComPort.
    EXPECT_EQ(portline::FindComPort("SERIAL|12|"), 12);
    EXPECT_EQ(portline::FindComPort("serial|x|"), 0);
    EXPECT_EQ(portline::FindComPort("USB\\VID_0403&PID_6001|NOPE"), portline::kNoComPort);
    EXPECT_TRUE(engine.OpenPort(false));
    plat::SetComPortPath(second, "");
}

TEST(CableChoice, TheSerialServiceOpensThePortRememberedForTheRadio) {
    suitetest::RadioSimulator radio;
    plat::SetComPortPath(kPort, radio.DevicePath());
    TestView view;
    view.usb = false;
    CReadIO engine(view.GetSafeHwnd(), 38400, 8, 0, 2);
    EXPECT_EQ(engine.GetInitCompleted(), 0);
    // Nothing remembered: the service asks the user, who chooses nothing.
    {
        suitetest::DialogAnswerer answer([](wxDialog* d) {
            EXPECT_NE(dynamic_cast<wxSingleChoiceDialog*>(d), nullptr);
            suitetest::ClickButton(d, wxID_CANCEL);
            return d->GetReturnCode();
        });
        EXPECT_FALSE(engine.OpenPort(false));
        EXPECT_EQ(answer.calls, 1);
    }
    // The key has to be built from the same name the view gives for UM_GET_RADIO_KEY, or the
    // service would not find the remembered port.
    ASSERT_TRUE(
        plat::Registry::User().WriteDword(svc::SettingsKeyOf("FTM-300"), svc::kRememberedPortValue, kPort));
    // The first answerer is gone by now, so this opening has to succeed from the remembered value
    // without a choice by the user.
    EXPECT_TRUE(engine.OpenPort(false));
    plat::SetComPortPath(kPort, "");
}

TEST(Checksum, TheLastByteIsTheSumOfTheOthers) {
    TestView view;
    view.usb = false;
    CReadIO engine(view.GetSafeHwnd(), 38400, 8, 0, 2);
    const BYTE good[] = {0x80, 0x90, 0x10};
    const BYTE bad[] = {0x80, 0x90, 0x11};
    const BYTE zero[] = {0x00};
    const BYTE one[] = {0x01};
    // 0x80 + 0x90 = 0x110, of which the low byte 0x10 is kept; that matches the last byte of good
    // but not of bad.
    EXPECT_TRUE(engine.CheckCksum(good, 3));
    EXPECT_FALSE(engine.CheckCksum(bad, 3));
    // With a length of 1 there are no other bytes, so the sum is 0 and only a last byte of 0
    // passes.
    EXPECT_TRUE(engine.CheckCksum(zero, 1));
    EXPECT_FALSE(engine.CheckCksum(one, 1));
    // The length includes the checksum byte but the sum does not: adding the last 0x10 as well
    // would give 0x20.
    EXPECT_EQ(engine.GetCksum(good, 3), 0x10);
}

namespace {

CStartPrompt* FindStartPrompt() {
    CStartPrompt* newest = nullptr;
    // The last shown prompt in the list wins, and hidden ones are passed over, so a prompt left
    // from an earlier round is not taken for the current one. Without a shown prompt the result is
    // null, which lets the caller poll.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* prompt = dynamic_cast<CStartPrompt*>(w); prompt && prompt->IsShown())
            newest = prompt;
    return newest;
}

} // namespace

TEST_F(Transfer, TheStartPromptWaitsForTheRadioAndItsCancelEndsTheRead) {
    view.shape.blockCount = 3;
    view.image.assign(view.ImageSize(), 0);
    view.startText = "LEFT:Switch the radio to clone mode.\nLEFT:Then press [F].";
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 6);
    // The cancelled round has to come first: setSystemData is not reset between rounds, so it is 0
    // after the first and 1 after the second.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        auto engine = Open<CReadIO>();
        CStartPrompt* prompt = nullptr;
        const int rc = RunModal(*engine, -1, [&](CIOBase*) {
            // The prompt comes up only after the transfer dialog is running, so it is polled for.
            // A failed ASSERT leaves just this lambda, and RunModal then still waits for the
            // dialog to end.
            ASSERT_TRUE(suitetest::WaitFor([&] { return (prompt = FindStartPrompt()) != nullptr; }));
            EXPECT_EQ(suitetest::LayoutProblems(prompt), std::vector<std::string>{});
            EXPECT_EQ(suitetest::CutTexts(prompt), std::vector<std::string>{});
            auto* left = wxDynamicCast(plat::GetDlgItem(prompt, 11007), wxStaticText);
            EXPECT_TRUE(suitetest::Reachable(left, "left-aligned text"));
            // The LEFT: mark is taken off each line and both lines go into the one left-aligned
            // control. Control 11001 has to stay hidden, as no line is without the mark.
            EXPECT_EQ(left->GetLabel(), "Switch the radio to clone mode.\nThen press [F].");
            EXPECT_FALSE(plat::GetDlgItem(prompt, 11001)->IsShown());
            if (cancel) {
                suitetest::ClickButton(prompt, wxID_CANCEL);
                EXPECT_FALSE(prompt->IsShown());
                return;
            }
            // The first bytes from the radio put the prompt away.
            radio.SendClone(stream, view.shape);
            // The script starts only after the prompt was checked, since the first bytes to arrive
            // would hide it.
            EXPECT_TRUE(suitetest::WaitFor([prompt] { return !prompt->IsShown(); }));
        });
        EXPECT_EQ(rc, cancel ? IDCANCEL : IDOK);
        EXPECT_EQ(view.setSystemData, cancel ? 0 : 1);
        EXPECT_TRUE(boxes.Calls().empty());
    }
}
