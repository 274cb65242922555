// The transfer window stays with the user while the radio link works at the radio's pace: what it shows on
// screen moves on, and its Cancel, and the Cancel of the steps a read shows while it waits, end the transfer.
#include <gtest/gtest.h>

#include <set>

#include <wx/gauge.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/program/Ftm300LinkFixture.h"

using namespace tunerdeck;
using namespace ftm300test;

namespace {

class TransferWindow : public Ftm300LinkTest {
protected:
    // The radio's settings and the image read from it, as the document keeps them.
    Bytes Settings() const {
        const auto* data = reinterpret_cast<const Ftm300DocumentData*>(doc->GetFileData());
        const auto* from = reinterpret_cast<const BYTE*>(data->radioSettings);
        return Bytes(from, reinterpret_cast<const BYTE*>(data + 1));
    }
};

} // namespace

TEST_F(TransferWindow, TheStepsCancelEndsAReadThatWaitsForTheRadioAndTheWindowKeepsWhatItHeld) {
    const Bytes before = FileData();
    const wxString name = MemoryCell(COL_NAME, 1);
    plat::ScriptedMessageBoxes boxes;
    bool cancelled = false;
    GetData([&](wxDialog* transfer) {
        CStartPrompt* prompt = WaitForSteps(transfer);
        if (!prompt)
            return;
        // The radio never starts sending: the user gives up from the steps.
        cancelled = suitetest::ClickButton(prompt, wxID_CANCEL);
        if (!cancelled)
            suitetest::ClickButton(transfer, wxID_CANCEL);
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(FindStartPrompt(), nullptr);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(FileData() == before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(MemoryCell(COL_NAME, 1), name);
}

TEST_F(TransferWindow, WhileAWriteRunsItsCountMovesOnOnScreenAndCancelStopsItBetweenTwoBlocks) {
    // The window holds what was read from the radio.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    GetData([&](wxDialog*) { radio.SendClone(StreamOf(RadioImage())); });
    ASSERT_TRUE(radio.Wait());
    ASSERT_TRUE(doc->IsModified()) << "the read was not taken";
    const Bytes settings = Settings();

    radio.ReceiveClone();
    // The user watches the first blocks go out and then thinks better of it.
    constexpr int kWatched = 20;
    std::set<long> counts; // the counts the window drew on screen
    std::set<int> bars;    // the places the progress bar was drawn at
    long bytesSent = 0;    // what the window said had gone out when Cancel was pressed
    RunTransfer(ID_RADIO_SENDDATATO, [&](wxDialog* transfer) {
        auto* count = wxDynamicCast(plat::GetDlgItem(transfer, portline::kProgressTextId), wxStaticText);
        auto* bar = wxDynamicCast(plat::GetDlgItem(transfer, portline::kProgressBarId), wxGauge);
        if (!count || !bar) {
            ADD_FAILURE() << "the transfer window shows no progress";
            suitetest::ClickButton(transfer, wxID_CANCEL);
            return;
        }
        suitetest::DrawWatch countWatch(count, [&] {
            long n = 0;
            if (count->GetLabel().ToLong(&n))
                counts.insert(n);
        });
        suitetest::DrawWatch barWatch(bar, [&] { bars.insert(bar->GetValue()); });
        EXPECT_TRUE(suitetest::WaitFor([&] { return bar->GetValue() >= kWatched * kBlockSize; }, 120000))
            << "the write did not get through " << kWatched << " blocks";
        suitetest::ClickButton(transfer, wxID_CANCEL);
        count->GetLabel().ToLong(&bytesSent);
    });
    // The count of each block came on screen while the radio stored the next; a busy machine may hide a few.
    int blocksShown = 0;
    for (int k = 1; k <= kWatched; ++k)
        blocksShown += counts.count(k * kBlockSize) && bars.count(k * kBlockSize) ? 1 : 0;
    EXPECT_GE(blocksShown, kWatched * 3 / 4)
        << "the window showed " << blocksShown << " of the first " << kWatched << " blocks going out";
    // The radio takes in what went out before Cancel: whole blocks, each answered, and nothing more.
    const auto settled = [&] {
        const auto r = radio.Result();
        return r.received.size() >= static_cast<size_t>(bytesSent) &&
               r.received.size() == r.blocksDone * kBlockSize;
    };
    EXPECT_TRUE(suitetest::WaitFor(settled, 20000)) << "a block went out in part";
    const auto result = radio.Result();
    EXPECT_EQ(result.received.size(), static_cast<size_t>(bytesSent));
    EXPECT_FALSE(result.finished);
    EXPECT_GE(result.blocksDone, static_cast<size_t>(kWatched));
    EXPECT_TRUE(result.badBlocks.empty());
    // The window is as the read left it: the send changed nothing and told of no error.
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(Settings() == settings);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(MemoryCell(COL_NAME, 1), "CALLING");
    EXPECT_EQ(MemoryCell(COL_RX_FREQUENCY, 1), "145.50000");
}
