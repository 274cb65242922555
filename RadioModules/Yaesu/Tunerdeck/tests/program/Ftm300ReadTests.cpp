// Reading the radio as the user does: Get Data from the FTM-300 window's menu, the radio link's dialogs
// shown through the toolkit and worked through their controls, and the simulated radio on a pseudo-terminal
// as the cable. The tests run from a program folder of their own, so that the module binds the radio link
// there as it does in the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/stattext.h>

#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/IOBase.h"
#include "Portline/IOPrompt.h"
#include "Portline/StartPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "Services/ISettingsStore.h"
#include "testing/DialogAnswerer.h"
#include "testing/RadioSimulator.h"
#include "testing/UserActions.h"

using namespace tunerdeck;

namespace {

using Bytes = std::vector<BYTE>;
constexpr int kPort = 43;
constexpr const char* kModuleKey = "Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings";
constexpr const char* kReadDone =
    "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.";
constexpr const char* kOutOfOrder = "The radio's data arrived out of order.\nTry getting the data again.";

// The image of a radio whose first memory is a named channel.
Bytes RadioImage() {
    test::FakeDocumentServices services;
    Ftm300ChannelCodec codec(services);
    Bytes image(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
    StdMemory memory{};
    memory.inUse = 1;
    memory.rxFrequency = memory.txFrequency = 145500000;
    memory.column57Value = 12;
    memory.SetName("CALLING");
    codec.ConvertChannelRecord(&image[image::kMemoryRecords], &image[image::kMemoryNames],
                               &image[image::kMemoryNameWords], &memory, 0);
    image[image::kCheckByte] = ImageCheckByte(image.data());
    return image;
}

// The clone stream the radio sends for an image.
Bytes StreamOf(const Bytes& image) {
    test::FakeDocumentServices services;
    Ftm300TransferImage transfer(services);
    std::memcpy(transfer.Data(), image.data(), kImageSize);
    Bytes stream(kStreamSize);
    transfer.GetSystemData(stream.data(), kStreamSize);
    return stream;
}

Bytes ReadWhole(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CStartPrompt* FindStartPrompt() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* prompt = dynamic_cast<CStartPrompt*>(w); prompt && prompt->IsShown())
            return prompt;
    return nullptr;
}

class Ftm300Read : public ftm300test::Ftm300ViewTest {
protected:
    void SetUp() override {
        Ftm300ViewTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The module's port setting puts the cable on the simulated radio's line.
        plat::Registry& registry = plat::Registry::User();
        registry.CreateKey(kModuleKey);
        registry.WriteDword(kModuleKey, "ForceSerialPort", kPort);
        plat::SetComPortPath(kPort, radio.DevicePath());
        view = OpenView();
        ASSERT_NE(view, nullptr);
        doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        plat::SetComPortPath(kPort, "");
        Ftm300ViewTest::TearDown();
    }

    // Chooses Get Data from the window's menu and presses OK in the instructions; whileReading then acts
    // on the shown transfer dialog, which is left to run to its end.
    void GetData(const std::function<void(wxDialog*)>& whileReading) {
        suitetest::DialogAnswerer user([&](wxDialog* d) {
            if (dynamic_cast<CIOPrompt*>(d))
                suitetest::ClickButton(d, wxID_OK);
            else if (dynamic_cast<CIOBase*>(d))
                whileReading(d);
            else
                ADD_FAILURE() << "an unexpected dialog: " << d->GetTitle().utf8_string();
            suitetest::WaitUntilClosed(d, 120000);
            return d->GetReturnCode();
        });
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()),
                                     plat::CommandToId(ID_RADIO_GETDATAFROM));
    }

    // A text of the memories sheet as the grid shows it.
    wxString MemoryCell(int colId, int row) {
        plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
        grid->SetSheet(1);
        grid->SetCol(view->FindColumn(colId));
        grid->SetRow(row);
        return grid->GetText();
    }
    Bytes FileData() const {
        const auto* block = reinterpret_cast<const BYTE*>(doc->GetFileData());
        return Bytes(block, block + sizeof(Ftm300DocumentData));
    }

    suitetest::RadioSimulator radio;
    CFTM300View* view = nullptr;
    CFTM300Doc* doc = nullptr;
};

} // namespace

TEST_F(Ftm300Read, WhileTheReadWaitsTheUserIsToldTheStepsThatStartTheRadiosSend) {
    const Bytes stream = StreamOf(RadioImage());
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    wxString steps;
    GetData([&](wxDialog* transfer) {
        CStartPrompt* prompt = nullptr;
        if (!suitetest::WaitFor([&] { return (prompt = FindStartPrompt()) != nullptr; })) {
            ADD_FAILURE() << "the read shows no steps to start the radio's send";
            suitetest::ClickButton(transfer, wxID_CANCEL);
            return;
        }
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

TEST_F(Ftm300Read, AStreamWhoseBlocksAreNotWhereTheRadiosOrderPutsThemIsRefusedAsOutOfOrder) {
    // Whole blocks, each with a good checksum, but not at their places in the radio's order.
    const Bytes sound = StreamOf(RadioImage());
    const struct {
        const char* what;
        std::function<void(Bytes&)> disorder;
    } cases[] = {
        {"every block addressed to 0000",
         [](Bytes& stream) {
             for (int k = 0; k < kBlockCount; ++k) {
                 BYTE* block = stream.data() + k * kBlockSize;
                 block[0] = block[1] = 0;
                 block[kBlockSize - 1] = BlockChecksum(block, kBlockSize);
             }
         }},
        {"two blocks swapped",
         [](Bytes& stream) {
             std::swap_ranges(stream.begin() + 20 * kBlockSize, stream.begin() + 21 * kBlockSize,
                              stream.begin() + 40 * kBlockSize);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream = sound;
        c.disorder(stream);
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
        EXPECT_EQ(boxes.Calls()[0].text, kOutOfOrder);
        EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
        EXPECT_TRUE(FileData() == before);
        EXPECT_EQ(MemoryCell(COL_NAME, 1), name);
        EXPECT_EQ(MemoryCell(COL_RX_FREQUENCY, 1), frequency);
        EXPECT_FALSE(doc->IsModified());
    }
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
