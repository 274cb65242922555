// Reading the radio as the user does: Get Data from the FTM-300 window's menu, the radio link's dialogs
// shown through the toolkit and worked through their controls, and the simulated radio on a pseudo-terminal
// as the cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/program/Ftm300LinkFixture.h"
#include "Services/ISettingsStore.h"

using namespace tunerdeck;
using namespace ftm300test;

namespace {

constexpr const char* kReadDone =
    "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.";
constexpr const char* kNoDataTaken = "Check sum error.\nTry getting the data again.";

Bytes ReadWhole(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Ftm300Read : public Ftm300LinkTest {};

} // namespace

TEST_F(Ftm300Read, WhileTheReadWaitsTheUserIsToldTheStepsThatStartTheRadiosSend) {
    const Bytes stream = StreamOf(RadioImage());
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    wxString steps;
    GetData([&](wxDialog* transfer) {
        CStartPrompt* prompt = WaitForSteps(transfer);
        if (!prompt)
            return;
        auto* left = wxDynamicCast(plat::GetDlgItem(prompt, 11007), wxStaticText);
        if (suitetest::Reachable(left, "the steps"))
            steps = left->GetLabel();
        EXPECT_FALSE(plat::GetDlgItem(prompt, 11001)->IsShown());
        EXPECT_EQ(suitetest::CutTexts(prompt), std::vector<std::string>{});
        // The user follows the steps: the radio sends, and the steps are put away.
        radio.SendClone(stream);
        EXPECT_TRUE(suitetest::WaitFor([prompt] { return !prompt->IsShown(); }));
    });
    // The steps go on from the instructions' last one ("5. Click OK on the computer.").
    EXPECT_EQ(steps, "6. Press the Dial to select [CLONE].\n"
                     "7. Rotate the Dial to [1 This -> other].  Press the Dial to select.\n"
                     "8. Rotate the Dial to [OK]. Press the Dial to start the transfer.");

    ASSERT_TRUE(radio.Wait());
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kReadDone);
    EXPECT_EQ(MemoryCell(COL_NAME, 1), "CALLING");
    EXPECT_EQ(MemoryCell(COL_RX_FREQUENCY, 1), "145.50000");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Ftm300Read, AStreamWhoseBlocksAreNotWhereTheRadiosOrderPutsThemIsRefusedAndTheDocumentStaysAsItWas) {
    // Whole blocks with good checksums, but every one addressed to 0000: most of the image never arrives.
    Bytes stream = StreamOf(RadioImage());
    for (int k = 0; k < kBlockCount; ++k) {
        BYTE* block = stream.data() + k * kBlockSize;
        block[0] = block[1] = 0;
        block[kBlockSize - 1] = BlockChecksum(block, kBlockSize);
    }
    const Bytes before = FileData();
    const wxString name = MemoryCell(COL_NAME, 1);
    const wxString frequency = MemoryCell(COL_RX_FREQUENCY, 1);
    ASSERT_FALSE(doc->IsModified());

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    GetData([&](wxDialog*) { radio.SendClone(stream); });

    ASSERT_TRUE(radio.Wait());
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kNoDataTaken);
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    EXPECT_TRUE(FileData() == before);
    EXPECT_EQ(MemoryCell(COL_NAME, 1), name);
    EXPECT_EQ(MemoryCell(COL_RX_FREQUENCY, 1), frequency);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(Ftm300Read, WithDebugIOAReadLeavesItsImageInTheDocumentFolder) {
    const Bytes image = RadioImage();
    const struct {
        LONG debugIO;
        bool text;
    } cases[] = {{1, false}, {31, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debugIO);
        // The document takes the setting when it is made: a new window for each.
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService)
            .service->WriteInt("Wavesmith", "DebugIO", c.debugIO);
        for (wxDocument* open : manager->GetDocumentsVector())
            open->Modify(false);
        ASSERT_TRUE(manager->CloseDocuments(true));
        view = OpenView();
        ASSERT_NE(view, nullptr);
        doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        const wxString folder = doc->GetFileLocation() + "/";
        for (const char* name : {"ReadFrom10.deb", "ReadFromU.deb", "DebugIORead.txt"})
            if (wxFileExists(folder + name))
                wxRemoveFile(folder + name);

        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        GetData([&](wxDialog*) { radio.SendClone(StreamOf(image)); });
        ASSERT_TRUE(radio.Wait());
        ASSERT_TRUE(doc->IsModified()) << "the read was not taken";
        // What came from the radio, as the document keeps it.
        const auto* data = reinterpret_cast<const Ftm300DocumentData*>(doc->GetFileData());
        const Bytes read(data->readImage, data->readImage + kImageSize);
        ASSERT_TRUE(std::equal(read.begin(), read.begin() + 0x7F, image.begin()));

        EXPECT_TRUE(ReadWhole(folder + "ReadFromU.deb") == read);
        EXPECT_TRUE(ReadWhole(folder + "ReadFrom10.deb") == Bytes(read.begin() + 10, read.end()));
        ASSERT_EQ(wxFileExists(folder + "DebugIORead.txt"), c.text);
        if (c.text) {
            const Bytes text = ReadWhole(folder + "DebugIORead.txt");
            const std::string dump(text.begin(), text.end());
            std::string expected;
            for (int i = 0; i < kImageSize; ++i)
                expected +=
                    wxString::Format((i + 1) % 16 == 0 ? "0x%02X,\n" : "0x%02X, ", read[i]).ToStdString();
            expected += "Data Read";
            EXPECT_TRUE(dump == expected) << dump.substr(0, 200);
        }
        // Only the dumps are there: no temporary file is left beside them.
        wxArrayString left;
        wxDir::GetAllFiles(folder, &left, "*.tmp*");
        EXPECT_TRUE(left.empty()) << (left.empty() ? wxString() : left[0]);
    }
}
