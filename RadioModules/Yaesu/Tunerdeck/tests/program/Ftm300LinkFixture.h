// The FTM-300 window with the simulated radio on a pseudo-terminal as its cable: Get Data and Send Data
// chosen from the window's menu, the radio link's dialogs shown through the toolkit and worked through their
// controls. The tests run from a program folder of their own, so that the module binds the radio link there
// as it does in the program.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <wx/frame.h>

#include "Platform/CommandIds.h"
#include "Platform/Registry.h"
#include "Platform/SerialDevices.h"
#include "Portline/IOBase.h"
#include "Portline/IOPrompt.h"
#include "Portline/StartPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/RadioSimulator.h"
#include "testing/UserActions.h"

namespace ftm300test {

using Bytes = std::vector<BYTE>;
inline constexpr int kLinkPort = 43;
inline constexpr const char* kModuleKey = "Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings";

// The owner's call sign in an image, so that a write asks for none.
inline void PutOwnersCallsign(Bytes& image) {
    using namespace tunerdeck;
    for (int i = 0; i < kImageSize; ++i) {
        if (RecordOffsetOfImage(i) == record::kCallsign) {
            std::memset(&image[i], 0xFF, record::kCallsignSize);
            std::memcpy(&image[i], "W1AW", 4);
            break;
        }
    }
}

// The image of a radio whose first memory is a named channel, with the owner's call sign.
inline Bytes RadioImage() {
    using namespace tunerdeck;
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
    PutOwnersCallsign(image);
    image[image::kCheckByte] = ImageCheckByte(image.data());
    return image;
}

// The clone stream the radio sends for an image.
inline Bytes StreamOf(const Bytes& image) {
    using namespace tunerdeck;
    test::FakeDocumentServices services;
    Ftm300TransferImage transfer(services);
    std::memcpy(transfer.Data(), image.data(), kImageSize);
    Bytes stream(kStreamSize);
    transfer.GetSystemData(stream.data(), kStreamSize);
    return stream;
}

// The steps a read shows while it waits for the radio, when on screen.
inline CStartPrompt* FindStartPrompt() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* prompt = dynamic_cast<CStartPrompt*>(w); prompt && prompt->IsShown())
            return prompt;
    return nullptr;
}

// The steps of a read that waits for the radio, once on screen; nullptr when none come, with a test failure
// and the transfer cancelled.
inline CStartPrompt* WaitForSteps(wxDialog* transfer) {
    CStartPrompt* prompt = nullptr;
    if (suitetest::WaitFor([&] { return (prompt = FindStartPrompt()) != nullptr; }))
        return prompt;
    ADD_FAILURE() << "the read shows no steps to start the radio's send";
    suitetest::ClickButton(transfer, wxID_CANCEL);
    return nullptr;
}

class Ftm300LinkTest : public Ftm300ViewTest {
protected:
    void SetUp() override {
        Ftm300ViewTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The module's port setting puts the cable on the simulated radio's line.
        plat::Registry& registry = plat::Registry::User();
        registry.CreateKey(kModuleKey);
        registry.WriteDword(kModuleKey, "ForceSerialPort", kLinkPort);
        plat::SetComPortPath(kLinkPort, radio.DevicePath());
        view = OpenView();
        ASSERT_NE(view, nullptr);
        doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        plat::SetComPortPath(kLinkPort, "");
        Ftm300ViewTest::TearDown();
    }

    // Chooses Get Data (or Send Data) from the window's menu and presses OK in the instructions; whileRunning
    // then acts on the shown transfer dialog, which is left to run to its end.
    void RunTransfer(UINT command, const std::function<void(wxDialog*)>& whileRunning) {
        suitetest::DialogAnswerer user([&](wxDialog* d) {
            if (dynamic_cast<CIOPrompt*>(d))
                suitetest::ClickButton(d, wxID_OK);
            else if (dynamic_cast<CIOBase*>(d))
                whileRunning(d);
            else
                ADD_FAILURE() << "an unexpected dialog: " << d->GetTitle().utf8_string();
            suitetest::WaitUntilClosed(d, 240000);
            return d->GetReturnCode();
        });
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(command));
    }
    void GetData(const std::function<void(wxDialog*)>& whileReading) {
        RunTransfer(ID_RADIO_GETDATAFROM, whileReading);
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
        return Bytes(block, block + sizeof(tunerdeck::Ftm300DocumentData));
    }

    suitetest::RadioSimulator radio;
    CFTM300View* view = nullptr;
    CFTM300Doc* doc = nullptr;
};

} // namespace ftm300test
