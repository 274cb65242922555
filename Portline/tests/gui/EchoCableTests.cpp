// Cables that carry the program's own bytes back (echo): the engine reads its bytes and acknowledgements
// back before the radio's. The line is a test double that echoes what is written and plays the radio.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>

#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Portline/IOBase.h"
#include "Services/ServiceFactory.h"
#include "testing/DialogAnswerer.h"
#include "testing/RadioSimulator.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

// Drives the serial transfer engines end to end without hardware. RunEngine opens an engine on a
// port service replaced by EchoPort, and the engine asks EchoView, by window messages, for sizes,
// blocks and timing. What the engine writes goes to EchoLine, which queues the echo and then the
// radio's reaction; Read drains that queue from the front. Test and ports share one EchoLine, so a
// test assigns a fresh one before another transfer and sets its fields before the port opens. The
// checks then compare the line's written bytes and the view's received bytes with the stream.
constexpr size_t kBlock = 131;
constexpr size_t kBlocks = 5;

// The far end: echoes every byte written, and plays a radio that sends (read) or takes (write) blocks.
struct EchoLine {
    std::vector<uint8_t> stream;  // what the radio sends when read
    std::deque<uint8_t> incoming; // what the program reads next
    std::vector<uint8_t> written; // everything the program wrote
    size_t sent = 0;              // blocks the radio has sent
    size_t takenBytes = 0;        // data bytes the radio took
    bool reading = true;
    uint8_t answer = 0x06; // the radio's answer to each block taken
    int answerBlock = -1;  // the block answered with `answer`; others get 0x06
    bool open = false;
    bool echo = true;

    void SendNextBlock() {
        // Whole blocks only; once all are sent, a further acknowledgement brings nothing, which is
        // what the last 0x06 of a read meets.
        if (sent < stream.size() / kBlock) {
            incoming.insert(incoming.end(), stream.begin() + sent * kBlock,
                            stream.begin() + (sent + 1) * kBlock);
            ++sent;
        }
    }
    void Written(const BYTE* data, LONG count) {
        // The echo is queued before the radio's reaction, so the reader gets its own 0x06 back
        // first and the next block after it.
        written.insert(written.end(), data, data + count);
        if (echo)
            incoming.insert(incoming.end(), data, data + count);
        if (reading) {
            // The acknowledgement has to be a write of exactly one byte; a 0x06 sent along with
            // other bytes does not release a block.
            if (count == 1 && data[0] == 0x06)
                SendNextBlock();
            return;
        }
        for (LONG i = 0; i < count; ++i) {
            // Counts no further than the stream's length, so the closing 0x06 after a written
            // image is recorded and echoed but gets no answer.
            if (takenBytes < stream.size()) {
                ++takenBytes;
                // The count runs on across writes, so a block may arrive in pieces. The 393rd byte
                // gives 393 / 131 - 1 = 2, the third block.
                if (takenBytes % kBlock == 0) {
                    const int block = static_cast<int>(takenBytes / kBlock) - 1;
                    incoming.push_back(block == answerBlock ? answer : 0x06);
                }
            }
        }
    }
};

// Holds no transfer state of its own: an engine's port can come and go while the line and its
// records live on through the shared pointer.
class EchoPort : public svc::IPortService {
public:
    explicit EchoPort(std::shared_ptr<EchoLine> line) : m_line(std::move(line)) {}
    void FindPortForKey(const wxString&, LONG* port) override { *port = 5; }
    void GetPortForKey(const wxString&, LONG* port) override { *port = 5; }
    void WriteDelayed(const BYTE* data, LONG count, LONG, LONG* written) override {
        Write(data, count, written);
    }
    void Close() override { m_line->open = false; }
    void BeginWrite(LONG* pending) override { *pending = 0; }
    void GetPortNumber(LONG* port) override { *port = 5; }
    void SetPortNumber(LONG) override {}
    void Open(HWND, LONG, LONG, LONG, LONG, LONG* ok) override {
        m_line->open = true;
        // The first block has no acknowledgement before it, so opening the port releases it. A
        // test that sets sent to 1 beforehand supplies its own first bytes instead.
        if (m_line->reading && m_line->sent == 0)
            m_line->SendNextBlock();
        *ok = 1;
    }
    void Read(BYTE* buffer, LONG max, LONG* got) override {
        *got = 0;
        // Never waits: it hands over what is queued, up to max, and *got stays 0 on a quiet line.
        while (*got < max && !m_line->incoming.empty()) {
            buffer[(*got)++] = m_line->incoming.front();
            m_line->incoming.pop_front();
        }
    }
    void Write(const BYTE* data, LONG count, LONG* written) override {
        m_line->Written(data, count);
        *written = count;
    }
    // Drops what is queued but leaves sent alone, so a block discarded here is not sent again.
    void Reset() override { m_line->incoming.clear(); }
    void WriteByte(BYTE value, LONG* written) override { Write(&value, 1, written); }
    void ReadByte(BYTE* value) override {
        LONG got = 0;
        Read(value, 1, &got);
        // An empty queue gives the same value as a real 0xFF byte; ReadByteCounted tells the two
        // apart by its count.
        if (!got)
            *value = 0xFF;
    }
    void ReadByteCounted(LONG* count, BYTE* value) override { Read(value, 1, count); }
    void SetCableName(const wxString& name) override { m_name = name; }
    void GetCableName(wxString* name) override { *name = m_name; }
    void SetBaudRate(LONG) override {}
    void FindCable(LONG* result) override { *result = 0; }

private:
    std::shared_ptr<EchoLine> m_line;
    wxString m_name;
};

// The radio view of an echo cable (cable type 0) on the serial service.
class EchoView : public plat::MessageTarget {
public:
    // Its size answers UM_GET_SYSTEM_DATA_SIZE, so the tests give it the stream's length before a
    // read as well.
    std::vector<uint8_t> image;
    std::vector<uint8_t> received;
    LRESULT cableType = 0;
    bool writing = false;
    bool debug = false;
    wxString folder;
    int writeComplete = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_GET_DEBUG_IO:
            return debug ? 1 : 0;
        case UM_GET_FILE_LOCATION:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, folder);
            return 1;
        case UM_GET_CABLE_TYPE:
            return cableType;
        case UM_GET_SYSTEM_DATA_SIZE:
            return static_cast<LRESULT>(image.size());
        case UM_GET_SYSTEM_DATA:
            // Copies at most wParam bytes but returns the full image size, so the result is not
            // the number copied when the buffer is smaller.
            std::copy_n(image.begin(), std::min<size_t>(wParam, image.size()),
                        reinterpret_cast<BYTE*>(lParam));
            return static_cast<LRESULT>(image.size());
        case UM_GET_TOTAL_BLOCKS:
            return kBlocks;
        case UM_GET_FIRST_BYTE:
        case UM_GET_SECOND_BYTE:
            // One above the largest byte value, so no received byte can equal it.
            return 0x100;
        case UM_GET_BLOCK_COUNT:
            if (!writing)
                return kBlock;
            // A write gets the whole block at the first question for a number and 0 when the same
            // number is asked again. m_block outlives a transfer, so the next write must begin
            // with another number than the last one asked.
            if (lParam != m_block) {
                m_block = lParam;
                return kBlock;
            }
            return 0;
        case UM_GET_POLL_INTERVAL:
            return 10;
        case UM_IS_ACK_NEEDED:
            // With five blocks, numbers 0 to 4 need an acknowledgement and 5 does not.
            return lParam < static_cast<LPARAM>(kBlocks) ? 1 : 0;
        case UM_CHECK_RADIO_IDENTITY:
        case UM_HANDLE_SPECIAL_CHECKSUM:
            return 1;
        case UM_SET_SYSTEM_DATA:
            // Copies the bytes, so the test can compare them after the engine is gone.
            received.assign(reinterpret_cast<const BYTE*>(lParam),
                            reinterpret_cast<const BYTE*>(lParam) + wParam);
            return 1;
        case UM_WRITE_COMPLETE:
            ++writeComplete;
            return 1;
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }

private:
    LPARAM m_block = -1;
};

template <class Engine> int RunEngine(EchoView& view) {
    // Set before the engine exists, because the answer to UM_GET_BLOCK_COUNT depends on it and one
    // view serves reads and writes in turn.
    view.writing = std::is_same_v<Engine, CWriteIO> || std::is_same_v<Engine, CWriteIO3Wire>;
    Engine engine(view.GetSafeHwnd(), 38400, 8, 0, 2);
    // ASSERT_TRUE returns without a value and would not compile in a function returning int, so a
    // failed open is recorded and the run goes on.
    EXPECT_TRUE(engine.OpenPort(false));
    // The shown transfer dialog runs to its end.
    suitetest::DialogAnswerer answer([](wxDialog* d) {
        EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); }, 30000)) << "the transfer did not end";
        return d->GetReturnCode();
    });
    // Blocks until the transfer dialog ends, so the answerer above has to be in place first.
    return engine.DoModal();
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the "\r\n" pairs that the log check searches for. A file that cannot be
    // opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(EchoCable, ReadAndWriteReadTheirOwnBytesBackAndTheSameViewThenServesANoEchoRead) {
    auto line = std::make_shared<EchoLine>();
    // The lambda holds the line by shared pointer, so the port made for each engine talks to the
    // same EchoLine the test inspects.
    svc::ScopedServiceOverride serial(svc::SerialPortService,
                                      [line] { return svc::Creation(std::make_unique<EchoPort>(line)); });
    suitetest::CloneShape shape;
    shape.blockCount = kBlocks;
    line->stream = suitetest::RadioSimulator::MakeStream(shape, 21);
    EchoView view;
    view.image.assign(line->stream.size(), 0);

    // Read: each block, then the echo of its acknowledgement; one more acknowledgement at the end.
    EXPECT_EQ(RunEngine<CReadIO>(view), IDOK);
    EXPECT_EQ(view.received, line->stream);
    // Five blocks make six acknowledgements: one per block and the closing one.
    EXPECT_EQ(line->written, std::vector<uint8_t>(kBlocks + 1, 0x06));
    EXPECT_FALSE(line->open);

    // Write: each block and its echo, then the radio's acknowledgement.
    *line = EchoLine{};
    line->reading = false;
    // The line needs the stream too: its length tells the radio where the data ends and the
    // closing 0x06 begins.
    line->stream = view.image = suitetest::RadioSimulator::MakeStream(shape, 22);
    EXPECT_EQ(RunEngine<CWriteIO>(view), IDOK);
    auto expected = view.image;
    expected.push_back(0x06);
    EXPECT_EQ(line->written, expected);
    EXPECT_EQ(view.writeComplete, 1);

    // The same view, now answering "no echo" on a line that does not echo: the other handler serves it.
    *line = EchoLine{};
    line->echo = false;
    line->stream = suitetest::RadioSimulator::MakeStream(shape, 23);
    // Must change together with line->echo, since the engine learns from this answer whether to
    // expect its own bytes back.
    view.cableType = 1;
    EXPECT_EQ(RunEngine<CReadIO>(view), IDOK);
    EXPECT_EQ(view.received, line->stream);
    EXPECT_EQ(line->written, std::vector<uint8_t>(kBlocks + 1, 0x06));
}

TEST(EchoCable, AnEndOfTransmissionCountsAsAcknowledgementAndARefusalDumpsWhatCameBack) {
    auto line = std::make_shared<EchoLine>();
    svc::ScopedServiceOverride serial(svc::SerialPortService,
                                      [line] { return svc::Creation(std::make_unique<EchoPort>(line)); });
    suitetest::CloneShape shape;
    shape.blockCount = kBlocks;
    EchoView view;
    view.debug = true;
    view.folder = suitetest::MakeTempDir("logs");
    const struct {
        uint8_t answer;
        int result;
        const char* text;
    } cases[] = {
        {0x04, IDOK, nullptr},
        {0x15, IDCANCEL, "Communication error.\nTry again."},
        {0x41, IDCANCEL,
         "Communication error.\nInvalid character '41' should have been NACK/ACK.\n\nTry again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        *line = EchoLine{};
        line->reading = false;
        line->answer = c.answer;
        // Blocks 0 and 1 get 0x06, so the odd answer arrives in the middle of a running transfer.
        line->answerBlock = 2;
        line->stream = view.image = suitetest::RadioSimulator::MakeStream(shape, c.answer);
        plat::ScriptedMessageBoxes boxes;
        // A null text marks the case that succeeds: no answer is scripted and no box may appear.
        if (c.text)
            boxes.Answer(IDOK);
        EXPECT_EQ(RunEngine<CWriteIO>(view), c.result);
        // Fatal on a mismatch, because Calls()[0] below needs an entry.
        ASSERT_EQ(boxes.Calls().size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(boxes.Calls()[0].text, c.text);
        }
        // All cases share this path, and 0x41 runs right after the case that dumps. The check
        // below therefore also needs each run to start the log afresh.
        const std::string log = ReadAll(view.folder.ToStdString() + "/WriteIODebug.txt");
        // Only a refusal dumps the echoed bytes.
        EXPECT_EQ(log.find("\r\nMemory Dump\r\n") != std::string::npos, c.answer == 0x15)
            << log.substr(0, 300);
    }
}

TEST(ThreeWireCable, ReadAcknowledgesEachBlockAndWriteGoesOnWithoutReadingAnswers) {
    auto line = std::make_shared<EchoLine>();
    svc::ScopedServiceOverride serial(svc::SerialPortService,
                                      [line] { return svc::Creation(std::make_unique<EchoPort>(line)); });
    suitetest::CloneShape shape;
    shape.blockCount = kBlocks;
    line->stream = suitetest::RadioSimulator::MakeStream(shape, 31);
    EchoView view;
    view.image.assign(line->stream.size(), 0);
    EXPECT_EQ(RunEngine<CReadIO3Wire>(view), IDOK);
    EXPECT_EQ(view.received, line->stream);
    EXPECT_EQ(line->written, std::vector<uint8_t>(kBlocks + 1, 0x06));

    *line = EchoLine{};
    line->reading = false;
    line->stream = view.image = suitetest::RadioSimulator::MakeStream(shape, 32);
    EXPECT_EQ(RunEngine<CWriteIO3Wire>(view), IDOK);
    auto expected = view.image;
    expected.push_back(0x06);
    // The image once and one closing 0x06; a repeated block would make this longer.
    EXPECT_EQ(line->written, expected);
    EXPECT_EQ(view.writeComplete, 1);

    // A refusal while reading: the fixed text.
    *line = EchoLine{};
    line->echo = false;
    line->stream = suitetest::RadioSimulator::MakeStream(shape, 33);
    // Emptied so that the last check can tell that this run delivered nothing; the earlier read
    // left its image here.
    view.received.clear();
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The radio answers the first block's acknowledgement with a refusal.
    line->incoming.clear();
    // Marks the first block as sent, or opening the port would queue it a second time behind the
    // refusal.
    line->sent = 1;
    line->incoming.assign(line->stream.begin(), line->stream.begin() + kBlock);
    // Queued ahead of time: the program's acknowledgement then adds the second block behind it, so
    // the refusal is read first.
    line->incoming.push_back(0x15);
    EXPECT_EQ(RunEngine<CReadIO3Wire>(view), IDCANCEL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Communication error.\nTry again.");
    EXPECT_TRUE(view.received.empty());
}
