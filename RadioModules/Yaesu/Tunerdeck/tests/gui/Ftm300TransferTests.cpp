// Reading and writing the radio: the document's transfers through the real radio link against the simulated
// radio on a pseudo-terminal, and the send's ways out with a scripted link.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/docview.h>

#include "Platform/ComError.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/SerialDevices.h"
#include "Platform/Window.h"
#include "Portline/IOBase.h"
#include "Portline/IOPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioFile.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"
#include "Services/ISettingsStore.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/RadioExceptions.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/RadioSimulator.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

using namespace tunerdeck;
using tunerdeck::test::FakeDocumentServices;

namespace {

using Bytes = std::vector<BYTE>;
// The simulated radio is reached only if two places agree on this number: the cable entry the view
// hands to the link, and the path the fixture registers for the pseudo-terminal.
constexpr int kPort = 43;
constexpr const char* kNoDataTaken = "Check sum error.\nTry getting the data again.";
constexpr const char* kReadDone =
    "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.";

// The inverse of RecordOffsetOfImage, found by trying each image offset from 0 upward, so the
// lowest match wins. A record offset with no place in the image gives -1, which must not be used
// as an index.
int ImageOffsetOfRecord(int recordOffset) {
    for (int i = 0; i < kImageSize; ++i)
        if (RecordOffsetOfImage(i) == recordOffset)
            return i;
    return -1;
}

// The radio view's side of the link: every transfer question answered from the document's transfer image.
class LinkView : public plat::MessageTarget {
public:
    explicit LinkView(Ftm300TransferImage& transfer) : transfer_(transfer) {}

    // The two message arguments change meaning with the message. For most text questions lParam is
    // a UTF-16 buffer and wParam its size; for the data messages lParam is a byte buffer and
    // wParam a byte count. The cast to text above the switch is harmless for the others because
    // they don't use it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* text = reinterpret_cast<char16_t*>(lParam);
        switch (message) {
        case UM_GET_MODULE_TYPE:
            plat::WriteUtf16(text, wParam, kModelIdentifier);
            return 6;
        case UM_GET_READ_INSTRUCTION:
        case UM_GET_WRITE_INSTRUCTION:
            return 0;
        case UM_USE_USB_CABLE:
        case UM_CABLE_NOT_FOUND:
            return 1;
        // Here wParam is the index of the entry, not the size of the buffer, so a fixed limit of
        // 200 is passed instead. Index 0 yields "serial|43|" and every other index an empty text,
        // so the link sees a single cable.
        case UM_GET_CABLE_ENTRY:
            plat::WriteUtf16(text, 200, wParam == 0 ? wxString::Format("serial|%d|", kPort) : wxString());
            return 1;
        case UM_GET_RADIO_KEY:
            plat::WriteUtf16(text, wParam, "FTM-300");
            return 1;
        case UM_GET_CABLE_TYPE:
            return transfer_.GetInterfaceCableType();
        case UM_GET_SYSTEM_DATA_SIZE:
            return transfer_.GetSystemDataSize();
        case UM_GET_SYSTEM_DATA:
            return transfer_.GetSystemData(reinterpret_cast<BYTE*>(lParam), static_cast<int>(wParam));
        // The view keeps no direction of its own. This and the block count below ask the transfer
        // image whether it is writing, so that flag has to be set before the link starts and
        // cleared when it ends.
        case UM_GET_TOTAL_BLOCKS:
            return transfer_.GetTotalNumberOfBlocksToTransfer(transfer_.IsWriting());
        case UM_GET_FIRST_BYTE:
            return transfer_.GetFirstByte();
        case UM_GET_SECOND_BYTE:
            return 0x100;
        case UM_GET_BLOCK_COUNT:
            return transfer_.GetBlockCount(transfer_.IsWriting(), static_cast<int>(lParam));
        case UM_GET_POLL_INTERVAL:
            return 10;
        case UM_IS_ACK_NEEDED:
            return transfer_.IsAckNeeded(static_cast<int>(lParam)) ? 1 : 0;
        case UM_CHECK_RADIO_IDENTITY:
            return CheckImageId(reinterpret_cast<const char*>(lParam), static_cast<int>(wParam));
        case UM_HANDLE_SPECIAL_CHECKSUM:
            return transfer_.HandleSpecialIOChecksum();
        case UM_WRITE_COMPLETE:
            return 1;
        case UM_SET_SYSTEM_DATA:
            return transfer_.SetSystemData(reinterpret_cast<const BYTE*>(lParam), static_cast<int>(wParam));
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }

private:
    // Not owned. Document declares its transfer image before its view, so the image is built first
    // and destroyed last.
    Ftm300TransferImage& transfer_;
};

// One FTM-300 document: its data block and codecs, the transfer image with the view that answers the link,
// and the document's side of the transfers and the radio file.
class Document : public Ftm300TransferServices, public Ftm300RadioFileDocument {
public:
    // The order of these members matters, since they are initialised as declared and the later
    // ones take references to the earlier: the codec uses the services, the configuration uses the
    // store, the conversion uses all three, and the view uses the transfer image.
    FakeDocumentServices docServices;
    Ftm300ChannelCodec codec{docServices};
    std::unique_ptr<svc::ISettingsStore> store =
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
    Ftm300RadioConfiguration config{*store};
    Ftm300ImageConversion conversion{docServices, codec, config};
    std::unique_ptr<Ftm300DocumentData> data = std::make_unique<Ftm300DocumentData>();
    // Pointers don't convert to BYTE, so the braces pick the range constructor and copy kImageSize
    // bytes rather than making a two-element list.
    Bytes factory{GetFactoryImage(0), GetFactoryImage(0) + kImageSize};
    Ftm300TransferImage transfer{docServices};
    LinkView view{transfer};

    // The radio link; the real one unless a test scripts it.
    std::function<int()> readIO = [this] { return ::ReadIO(view.GetSafeHwnd(), kBaudRate, 8, 0, 2); };
    std::function<int()> writeIO = [this] { return ::WriteIO(view.GetSafeHwnd(), kBaudRate, 8, 0, 2); };

    // Each transfer should add true when it starts and false when it ends, whatever its outcome,
    // so tests compare the entire sequence.
    std::vector<bool> notices;
    // Filled by two routes: KeepImageCopy with kind 2, and StampImageEvent. Neither writes a stamp
    // into the data block.
    std::vector<ImageEvent> stamps;
    bool modified = false;
    // Counted apart from the flag, because a call with false would leave the flag looking
    // untouched. Zero calls proves that the transfer didn't touch the modified state at all.
    int modifiedCalls = 0;
    wxString sourceName;
    bool settingFiles = false;
    std::vector<std::pair<int, BYTE>> settingFileValues;
    int callsignAnswer = IDOK;
    int callsignAsked = 0;
    bool debugPrompts = false;
    int writeCalls = 0;
    Bytes sentImage;

    Document() {
        // A new document: decoded from the factory image, kept as the new image.
        conversion.ImageToDocument(factory.data(), *data);
        // Kind 0 tags the image as new and records no stamp, so a test starts with an empty list
        // of stamps. The tag also makes a send ask its question about default settings until a
        // test changes it.
        KeepImageCopy(factory.data(), 0);
        // The user's call sign, so that a send asks for none.
        std::memcpy(data->radioSettings + record::kCallsign, "K1ABC\xFF\xFF\xFF\xFF\xFF",
                    record::kCallsignSize);
    }

    // Built anew for each transfer. What a test checks afterwards is therefore held in this
    // document, not in the transfer object.
    Ftm300RadioTransfer Transfer() {
        return Ftm300RadioTransfer(*data, transfer, factory, conversion, config, *this);
    }
    // A raw copy of the entire block, including the image tag and the kept image, so comparing two
    // copies catches a change to any byte and not just to the decoded channels.
    Bytes Whole() const {
        const BYTE* p = reinterpret_cast<const BYTE*>(data.get());
        return Bytes(p, p + sizeof(Ftm300DocumentData));
    }

    // Ftm300TransferServices
    HWND OwnerWindow() override { return view.GetSafeHwnd(); }
    HINSTANCE ModuleResources() override { return nullptr; }
    wxString ChooseFile(const SdCardFileDialogRequest&) override { return {}; }
    void DumpImageToFile(const wxString&, const BYTE*) override {}
    void DumpDataToFile(const wxString&, const BYTE*, int) override {}
    void WriteDebugIORead(const BYTE*) override {}
    // The kind selects the tag: 2 for an image read from the radio, 1 for an old image, anything
    // else for a new one. Only kind 2 records a read stamp. The image is moved with memmove, so a
    // caller may pass the kept image itself.
    void KeepImageCopy(const BYTE* image, int kind) override {
        std::memcpy(data->imageTag,
                    kind == 2   ? kReadImageTag
                    : kind == 1 ? kOldImageTag
                                : "NEWIMAGE-",
                    kImageTagSize);
        if (kind == 2)
            stamps.push_back(ImageEvent::ReadFromRadio);
        std::memmove(data->readImage, image, kImageSize);
    }
    void SetSettingsSourceName(const wxString& name) override { sourceName = name; }
    void SetRadioVariant(DWORD) override {}
    bool UseSettingFiles() override { return settingFiles; }
    // Writes into the block it is given, which lets a test see whether a send undoes the values
    // afterwards.
    void ApplySettingFile(Ftm300DocumentData& d) override {
        for (const auto& [offset, value] : settingFileValues)
            d.radioSettings[offset] = value;
    }
    // On OK the field is filled with 0xFF before the six characters go in, so nothing of a longer
    // old call sign remains behind "AB-1/X". On any other answer the block is left alone.
    int AskCallsign(Ftm300DocumentData& d) override {
        ++callsignAsked;
        if (callsignAnswer == IDOK) {
            std::memset(d.radioSettings + record::kCallsign, 0xFF, record::kCallsignSize);
            std::memcpy(d.radioSettings + record::kCallsign, "AB-1/X", 6);
        }
        return callsignAnswer;
    }
    void ShowGetDataFirst() override {}
    int ReadIO(HWND, int, int, int, int) override { return readIO(); }
    // The image is copied before the link runs, so a test can inspect what was about to go out
    // even when the link fails or throws.
    int WriteIO(HWND, int, int, int, int) override {
        ++writeCalls;
        sentImage.assign(transfer.Data(), transfer.Data() + kImageSize);
        return writeIO();
    }
    void NotifyTransferActive(bool active) override { notices.push_back(active); }
    bool DebugPrompts() override { return debugPrompts; }
    // Only records the event and leaves the block as it is, which is why a successful send can
    // still be compared byte for byte with the copy taken before it.
    void StampImageEvent(ImageEvent event) override { stamps.push_back(event); }
    void SetFileHeader() override { tunerdeck::SetFileHeader(*data); }
    void SetModifiedFlag(bool m) override {
        modified = m;
        ++modifiedCalls;
    }

    // Ftm300RadioFileDocument
    const BYTE* GetWorkingImage() const override { return factory.data(); }
    BYTE* GetTransferImage() override { return transfer.Data(); }
    void ImageToDocument(const BYTE* image) override { conversion.ImageToDocument(image, *data); }
    bool IsImageDebugOn() const override { return false; }
    bool ConvertSettingsData(int, BYTE*, int) override { return false; }
    void ConformChannelData(StdMemory*) override {}
    BYTE CorrectCTCSSTones(BYTE tone, int, int) override { return tone; }
    void ShowOtherRadioFile(std::span<const BYTE>) override {}
    void SetFileForThisRadio(bool) override {}
    void AfterDocumentOpened() override {}
    wxString GetApplicationTitle() const override { return "FTM300 Wavesmith"; }
};

// The image of a radio with a few named memories, a call sign and a changed setting.
Bytes RadioImage(Ftm300ChannelCodec& codec, int settingOffset) {
    // Starting from the factory image keeps every byte not edited below equal to that of a new
    // document, so a difference after a read comes from these edits.
    Bytes image(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
    image[8] = 1;
    const DWORD frequencies[] = {145500000, 433500000, 146520000};
    const char* names[] = {"CALLING", "UHF", "SIMPLEX"};
    for (int i = 0; i < 3; ++i) {
        StdMemory m{};
        m.inUse = 1;
        m.rxFrequency = m.txFrequency = frequencies[i];
        m.column57Value = 12;
        m.SetName(names[i]);
        // Gives channels 4, 11 and 18. For i = 1 the slot is 11, so its record and its name each
        // start 176 bytes into their tables (16 * 11) and its name words 22 bytes in (2 * 11).
        const int at = 4 + 7 * i;
        // With 0 as the last argument the codec goes from the memory to the image, filling the
        // record, the name and the name words together.
        codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16 * at],
                                   &image[image::kMemoryNames + 16 * at],
                                   &image[image::kMemoryNameWords + 2 * at], &m, 0);
    }
    // A name another program left with a 0x00 byte inside, all sixteen places in use.
    const int odd = 25;
    StdMemory m{};
    m.inUse = 1;
    m.rxFrequency = m.txFrequency = 146520000;
    // The codec has to run first: it is handed the name and name-word places too, and would
    // overwrite the raw bytes put there next.
    codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16 * odd],
                               &image[image::kMemoryNames + 16 * odd],
                               &image[image::kMemoryNameWords + 2 * odd], &m, 0);
    // Five letters, the zero byte and ten more letters make sixteen. The length is given
    // explicitly because a string copy would stop at the zero.
    std::memcpy(&image[image::kMemoryNames + 16 * odd], "ABCDE\0GHIJKLMNOP", 16);
    image[image::kMemoryNameWords + 2 * odd] = 0;
    image[image::kMemoryNameWords + 2 * odd + 1] = 0;
    const int callsign = ImageOffsetOfRecord(record::kCallsign);
    // The field is padded with 0xFF before the four characters, so the factory image's own content
    // can't show through behind "W1AW".
    std::memset(&image[callsign], 0xFF, record::kCallsignSize);
    std::memcpy(&image[callsign], "W1AW", 4);
    // Flipping the lowest bit guarantees a value different from the factory's, whatever that is,
    // and lets a test predict the result with the same XOR.
    image[settingOffset] ^= 0x01;
    // Must come after all the edits, since the check byte is computed from the image's contents.
    image[image::kCheckByte] = ImageCheckByte(image.data());
    return image;
}

// The clone stream the radio sends for an image.
Bytes StreamOf(const Bytes& image) {
    // Uses a transfer image of its own, so making a stream doesn't disturb the one belonging to
    // the document under test.
    FakeDocumentServices services;
    Ftm300TransferImage transfer(services);
    std::memcpy(transfer.Data(), image.data(), kImageSize);
    Bytes stream(kStreamSize);
    transfer.GetSystemData(stream.data(), kStreamSize);
    return stream;
}

// Works the transfer's dialogs as the user does: presses a button of the instruction prompt, then watches
// the transfer run to its end.
class WorkTransfer {
public:
    // The instruction prompt gets the chosen button; any other dialog must be the link's progress
    // dialog, or the test fails. Both are then awaited until they close by themselves, so their
    // own return code is passed on.
    explicit WorkTransfer(int button)
        : answer_([button](wxDialog* d) {
              if (dynamic_cast<CIOPrompt*>(d))
                  suitetest::ClickButton(d, button);
              else
                  EXPECT_NE(dynamic_cast<CIOBase*>(d), nullptr) << "an unexpected dialog";
              suitetest::WaitUntilClosed(d, 240000);
              return d->GetReturnCode();
          }) {}

private:
    // Answers dialogs for as long as this object lives. Tests therefore create it in an inner
    // block around the transfer alone.
    suitetest::DialogAnswerer answer_;
};

class RadioTransfer : public ::testing::Test {
protected:
    // Has to happen before any transfer, since the link opens the port by its number and this ties
    // the number to the simulator's device.
    void SetUp() override { plat::SetComPortPath(kPort, radio.DevicePath()); }
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    // An offset into the radio settings record, not into the image. Tests that look at the image
    // translate it with ImageOffsetOfRecord first.
    const int settingRecordOffset = 1300;
    suitetest::RadioSimulator radio;
    Document doc;
};

const StdMemory& Memory(const Document& doc, int channel) {
    return doc.data->memories[channel];
}

} // namespace

// A full round trip through the real link: the read fills one document, a file carries it to a
// second, and the second sends it back. Checking the sent bytes against the first image shows that
// neither the decoding, the file nor the encoding lost anything.
TEST_F(RadioTransfer, ARadioReadIntoANewDocumentIsSavedReopenedAndWrittenBackBlockForBlockAtTheRadiosPace) {
    const int settingImageOffset = ImageOffsetOfRecord(settingRecordOffset);
    ASSERT_GE(settingImageOffset, 0);
    const Bytes image = RadioImage(doc.codec, settingImageOffset);
    // Taken before the read, while the document still holds the factory value. The radio's image
    // has the lowest bit of the same setting flipped, so the value afterwards must be this one XOR
    // 1.
    const BYTE settingBefore = doc.data->radioSettings[settingRecordOffset];
    // The simulator is given its stream before the transfer begins; Wait() later lets it finish
    // before its result is read.
    radio.SendClone(StreamOf(image));

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool read = false;
    {
        WorkTransfer user(wxID_OK);
        read = doc.Transfer().TransferFromRadio();
    }
    ASSERT_TRUE(read);
    ASSERT_TRUE(radio.Wait());
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kReadDone);
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM300 Wavesmith");

    // Channels, names and settings decoded.
    EXPECT_EQ(DWORD{Memory(doc, 4).rxFrequency}, 145500000u);
    EXPECT_EQ(Memory(doc, 4).GetName(), "CALLING");
    EXPECT_EQ(DWORD{Memory(doc, 11).rxFrequency}, 433500000u);
    EXPECT_EQ(Memory(doc, 11).GetName(), "UHF");
    EXPECT_EQ(Memory(doc, 18).GetName(), "SIMPLEX");
    // All sixteen places count, so the zero byte inside the name has not cut it to the five
    // characters before it.
    EXPECT_EQ(Memory(doc, 25).GetName().length(), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.data->radioSettings + record::kCallsign), 4),
              "W1AW");
    EXPECT_EQ(doc.data->radioSettings[settingRecordOffset], settingBefore ^ 0x01);
    EXPECT_TRUE(HoldsReadImage(*doc.data));
    EXPECT_EQ(doc.sourceName, "ReadRadio");
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(doc.config.HasRadioConfiguration());
    EXPECT_EQ(doc.notices, (std::vector<bool>{true, false}));

    // Saved and opened again into another document.
    const std::string path = suitetest::MakeTempDir("files") + "/radio.ftm";
    {
        std::ofstream out(path, std::ios::binary);
        Ftm300RadioFile(*doc.data, doc, doc.config).Save(out);
    }
    Document reopened;
    {
        std::ifstream in(path, std::ios::binary);
        wxString error;
        ASSERT_TRUE(Ftm300RadioFile(*reopened.data, reopened, reopened.config).Load(in, path, error))
            << error;
    }
    EXPECT_EQ(Memory(reopened, 4).GetName(), "CALLING");
    // Taken after the load, so the comparison at the end covers the send alone.
    const Bytes beforeSend = reopened.Whole();

    // Written back: a document holding the read image sends without the question.
    plat::ScriptedMessageBoxes sendBoxes;
    // Switches the same simulated radio from sending to receiving, and must precede the send so
    // that there is a partner to acknowledge the blocks.
    radio.ReceiveClone();
    bool sent = false;
    const auto start = std::chrono::steady_clock::now();
    {
        WorkTransfer user(wxID_OK);
        sent = reopened.Transfer().TransferToRadio();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sendBoxes.Calls().empty());
    ASSERT_TRUE(radio.Wait());
    const auto result = radio.Result();
    EXPECT_TRUE(result.finished) << result.error;
    EXPECT_EQ(result.blocksDone, static_cast<size_t>(kBlockCount));
    EXPECT_TRUE(result.badBlocks.empty());
    // Every block in the stream's order, then the closing acknowledgement.
    Bytes expected = StreamOf(reopened.sentImage);
    expected.push_back(0x06);
    EXPECT_TRUE(result.received == expected);
    // What went out is the radio's image with the document over it: the channels and the setting as read.
    EXPECT_EQ(reopened.sentImage[settingImageOffset], image[settingImageOffset]);
    // Covers slots 0 to 25, that is 416 bytes of names. The last of them is the name with the zero
    // byte, which has to come back exactly as the radio had it.
    EXPECT_TRUE(std::equal(image.begin() + image::kMemoryNames, image.begin() + image::kMemoryNames + 16 * 26,
                           reopened.sentImage.begin() + image::kMemoryNames));
    EXPECT_TRUE(std::equal(image.begin() + image::kMemoryNameWords,
                           image.begin() + image::kMemoryNameWords + 2 * 26,
                           reopened.sentImage.begin() + image::kMemoryNameWords));
    // The radio is given 150 ms for each block: 50 before it goes out and 50 after each of the document's
    // two answers on its size.
    EXPECT_GE(elapsed, std::chrono::milliseconds(150 * kBlockCount));
    // The document is as before, but for the stamp of the write.
    ASSERT_FALSE(reopened.stamps.empty());
    EXPECT_EQ(reopened.stamps.back(), ImageEvent::WrittenToRadio);
    EXPECT_TRUE(reopened.Whole() == beforeSend);
    EXPECT_FALSE(reopened.transfer.IsWriting());
    EXPECT_EQ(reopened.notices, (std::vector<bool>{true, false}));
}

// The decoded document must be replaced only after the whole stream has been accepted. One bad
// block has to end the read before the data block, the stamps or the modified flag are touched.
TEST_F(RadioTransfer, ACorruptBlockLeavesAnOpenDocumentAsItWas) {
    const Bytes image = RadioImage(doc.codec, 0x7000);
    const Bytes before = doc.Whole();
    suitetest::RadioFaults faults;
    faults.corruptBlock = 5;
    radio.SendClone(StreamOf(image), {}, faults);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // Starts as true so that the false expected below can only have come from the transfer.
    bool read = true;
    {
        WorkTransfer user(wxID_OK);
        read = doc.Transfer().TransferFromRadio();
    }
    radio.Wait();
    EXPECT_FALSE(read);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kNoDataTaken);
    // The caption tells the two message sources apart: this one has a hyphen in "FTM-300", while
    // the notice after a successful read uses the document's application title without it.
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith") << "the module title";
    EXPECT_TRUE(doc.Whole() == before);
    EXPECT_EQ(doc.modifiedCalls, 0);
    EXPECT_TRUE(doc.stamps.empty());
    // The end notice arrives after a failed read too; otherwise whoever follows these notices
    // would go on believing a transfer was running.
    EXPECT_EQ(doc.notices, (std::vector<bool>{true, false}));
}

TEST_F(RadioTransfer, ACancelledSendLeavesTheDocumentUnchangedAndUnmodified) {
    // Marks the image as read from a radio, so the send does not stop to ask about default
    // settings.
    std::memcpy(doc.data->imageTag, kReadImageTag, kImageTagSize);
    doc.config.GetRadioVariant(doc.factory.data(), true);
    doc.settingFiles = true;
    // Gives the send something to undo: the setting file's value is put into the document for the
    // send and must be gone again after the cancel.
    doc.settingFileValues = {{settingRecordOffset, 0x5A}};
    const Bytes before = doc.Whole();
    radio.ReceiveClone();
    plat::ScriptedMessageBoxes boxes;
    bool sent = true;
    {
        WorkTransfer user(wxID_CANCEL);
        sent = doc.Transfer().TransferToRadio();
    }
    EXPECT_FALSE(sent);
    // The cancel happens inside the link, so the send had already prepared its image and called it
    // once. This separates the case from one refused beforehand.
    EXPECT_EQ(doc.writeCalls, 1);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(doc.Whole() == before);
    EXPECT_EQ(doc.modifiedCalls, 0);
    EXPECT_TRUE(doc.stamps.empty());
    EXPECT_FALSE(doc.transfer.IsWriting());
    EXPECT_EQ(doc.notices, (std::vector<bool>{true, false}));
}

// ---- the send's ways out, with a scripted link ----

class ScriptedSend : public RadioTransfer {
protected:
    // The base set-up is still needed for the port path. The replacement link shows no dialogs and
    // moves no data; it checks that the transfer image is in writing mode at the moment of the
    // call, then returns the answer the test chose.
    void SetUp() override {
        RadioTransfer::SetUp();
        doc.writeIO = [this] {
            EXPECT_TRUE(doc.transfer.IsWriting());
            return linkAnswer;
        };
    }
    // Passing true makes the configuration store what it finds in the image. Without this step a
    // send is refused with an exception.
    void Configure() { doc.config.GetRadioVariant(doc.factory.data(), true); }
    void MarkRead() { std::memcpy(doc.data->imageTag, kReadImageTag, kImageTagSize); }

    // 1 is what the link returns for a completed transfer; a test sets 2 to play a failed one.
    int linkAnswer = 1;
};

// Everything else a send needs is in place, so only the absent configuration can stop it. The
// refusal leaves by exception rather than by return value, and the restoring of the block, the
// writing flag and the end notice must happen on that path as well.
TEST_F(ScriptedSend, WithoutAStoredConfigurationTheSendIsRefusedAfterTheDocumentIsPutBack) {
    MarkRead();
    doc.settingFiles = true;
    doc.settingFileValues = {{settingRecordOffset, 0x5A}};
    const Bytes before = doc.Whole();
    plat::ScriptedMessageBoxes boxes;
    try {
        doc.Transfer().TransferToRadio();
        ADD_FAILURE() << "the send was not refused";
    } catch (CRadioIOException* e) {
        EXPECT_EQ(
            e->GetErrorMessage(),
            "Your are required to do Communication | Get Data From before you can send data to the radio.");
        // The exception is thrown as a pointer, so whoever catches it owns it and has to delete
        // it.
        delete e;
    }
    EXPECT_EQ(doc.writeCalls, 0);
    EXPECT_TRUE(doc.Whole() == before);
    EXPECT_EQ(doc.modifiedCalls, 0);
    EXPECT_FALSE(doc.transfer.IsWriting());
    EXPECT_EQ(doc.notices, (std::vector<bool>{true, false}));
}

TEST_F(ScriptedSend, DefaultSettingsGoToTheRadioOnlyWhenTheUserSaysYes) {
    // Configured but not marked as read: the image still has its new-image tag, which is what
    // brings up the question.
    Configure();
    const Bytes before = doc.Whole();
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        // Reset on each pass so that the count belongs to this answer alone.
        doc.writeCalls = 0;
        EXPECT_EQ(doc.Transfer().TransferToRadio(), answer == IDYES);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_TRUE(boxes.Calls()[0].text.Contains("not read from a radio")) << boxes.Calls()[0].text;
        // The mask ignores other style bits, such as an icon, and requires both of these: Yes and
        // No buttons, with No as the default so that a stray Enter doesn't overwrite the radio's
        // settings.
        EXPECT_EQ(boxes.Calls()[0].style & (MB_YESNO | MB_DEFBUTTON2), MB_YESNO | MB_DEFBUTTON2);
        EXPECT_EQ(doc.writeCalls, answer == IDYES ? 1 : 0);
        EXPECT_TRUE(doc.Whole() == before);
    }
}

TEST_F(ScriptedSend, AfterAReadOrACloneFileTheSendBuildsOnTheRadiosImageWithoutTheQuestion) {
    Configure();
    // This local image hides the fixture's simulator of the same name, which this test does not
    // use.
    Bytes radio(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
    std::memset(&radio[0x6800], 0x5A, 0x280); // where the document holds nothing
    // Kind 2 is a read from the radio, kind 1 an old image. Both must count as the radio's own.
    for (const int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        doc.KeepImageCopy(radio.data(), kind);
        plat::ScriptedMessageBoxes boxes;
        EXPECT_TRUE(doc.Transfer().TransferToRadio());
        EXPECT_TRUE(boxes.Calls().empty());
        // The range 0x6800 up to but excluding 0x6A80 is the 0x280 bytes filled above. The
        // document's records don't reach it, so the pattern can only have come from the kept
        // image.
        EXPECT_EQ(Bytes(doc.sentImage.begin() + 0x6800, doc.sentImage.begin() + 0x6A80), Bytes(0x280, 0x5A));
    }
}

TEST_F(ScriptedSend, TheSettingFileReachesTheRadioButNotTheDocumentWhileTheCallSignStays) {
    Configure();
    MarkRead();
    const int imageOffset = ImageOffsetOfRecord(settingRecordOffset);
    const BYTE original = doc.data->radioSettings[settingRecordOffset];
    doc.settingFiles = true;
    doc.settingFileValues = {{settingRecordOffset, static_cast<BYTE>(original ^ 0x01)}};
    // An empty call sign, all 0xFF, makes the send ask for one. The constructor's call sign would
    // have suppressed the prompt.
    std::memset(doc.data->radioSettings + record::kCallsign, 0xFF, record::kCallsignSize);
    // The expected block has the original setting and the new call sign: the setting file's value
    // lasts only for the send, while what the user typed is kept.
    Bytes expected = doc.Whole();
    std::memcpy(expected.data() + offsetof(Ftm300DocumentData, radioSettings) + record::kCallsign, "AB-1/X",
                6);

    plat::ScriptedMessageBoxes boxes;
    EXPECT_TRUE(doc.Transfer().TransferToRadio());
    EXPECT_EQ(doc.callsignAsked, 1);
    EXPECT_EQ(doc.sentImage[imageOffset], original ^ 0x01);
    const int callsign = ImageOffsetOfRecord(record::kCallsign);
    // Seven bytes are compared, the six characters and the first byte of padding, to show that the
    // field ends after the X.
    EXPECT_EQ(Bytes(doc.sentImage.begin() + callsign, doc.sentImage.begin() + callsign + 7),
              Bytes({'A', 'B', '-', '1', '/', 'X', 0xFF}));
    // The written-to-radio stamp is the only other change.
    EXPECT_TRUE(std::equal(expected.begin() + offsetof(Ftm300DocumentData, radioSettings) + 36,
                           expected.end(),
                           doc.Whole().begin() + offsetof(Ftm300DocumentData, radioSettings) + 36));
    EXPECT_EQ(doc.stamps, std::vector<ImageEvent>{ImageEvent::WrittenToRadio});
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ScriptedSend, CancelAtTheCallSignPromptAFailedLinkAndAPortErrorEachPutTheDocumentBack) {
    Configure();
    MarkRead();
    doc.settingFiles = true;
    doc.settingFileValues = {{settingRecordOffset, 0x5A}};
    // A zero in the first byte also counts as no call sign, so the prompt appears.
    doc.data->radioSettings[record::kCallsign] = 0;
    const Bytes before = doc.Whole();

    doc.callsignAnswer = IDCANCEL;
    EXPECT_FALSE(doc.Transfer().TransferToRadio());
    EXPECT_EQ(doc.writeCalls, 0);
    EXPECT_TRUE(doc.Whole() == before);

    // With a valid call sign back in place the two remaining attempts get past the prompt and
    // reach the link. The comparison copy is taken again because the block has changed on purpose.
    std::memcpy(doc.data->radioSettings + record::kCallsign, "K1ABC\xFF\xFF\xFF\xFF\xFF", 10);
    const Bytes withCallsign = doc.Whole();
    linkAnswer = 2;
    EXPECT_FALSE(doc.Transfer().TransferToRadio());
    EXPECT_TRUE(doc.Whole() == withCallsign);

    // Unlike the refusal for an absent configuration, a port error doesn't leave the send: its
    // text is shown in a message box and the result is false.
    doc.writeIO = []() -> int { throw plat::ComError(-1, "The port went away."); };
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(doc.Transfer().TransferToRadio());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The port went away.");
    EXPECT_TRUE(doc.Whole() == withCallsign);

    EXPECT_TRUE(doc.stamps.empty());
    EXPECT_EQ(doc.modifiedCalls, 0);
    EXPECT_FALSE(doc.transfer.IsWriting());
    // Three attempts give three complete pairs, so the end notice also came when the link threw.
    EXPECT_EQ(doc.notices, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(ScriptedSend, DebugPromptsOfferTheReadImageThenTheFactoryImage) {
    Configure();
    MarkRead();
    // A uniform pattern makes the source of the sent image unmistakable.
    std::memset(doc.data->readImage, 0x33, kImageSize);
    doc.debugPrompts = true;
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK).Answer(IDYES);
        EXPECT_TRUE(doc.Transfer().TransferToRadio());
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].text, "Transfer To Radio");
        EXPECT_EQ(boxes.Calls()[0].caption, "DEBUG");
        EXPECT_EQ(boxes.Calls()[1].text, "Send original Image to radio?");
        EXPECT_EQ(boxes.Calls()[1].caption, "Serialize");
        // Every byte is still 0x33, so in this debug path the kept image goes out as it is,
        // without the document's channels and settings laid over it.
        EXPECT_EQ(doc.sentImage, Bytes(kImageSize, 0x33));
    }
    {
        plat::ScriptedMessageBoxes boxes;
        // The factory image is offered only after a No to the original one, hence the third
        // answer.
        boxes.Answer(IDOK).Answer(IDNO).Answer(IDYES);
        EXPECT_TRUE(doc.Transfer().TransferToRadio());
        ASSERT_EQ(boxes.Calls().size(), 3u);
        EXPECT_EQ(boxes.Calls()[2].text, "Send factory Image to radio?");
        EXPECT_EQ(doc.sentImage, doc.factory);
    }
}

// ---- the FTM-300 document's commands ----

TEST(Ftm300DocumentSend, WithoutAStoredConfigurationTheSendIsRefusedAndLeavesTheDocument) {
    // Declared before the document so that the fake band plan is in place when the document is
    // constructed and stays until after it is destroyed.
    svc::ScopedServiceOverride bandPlan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
    CFTM300Doc doc;
    std::memcpy(doc.GetFileData()->radioSettings + record::kCallsign, "K1ABC\xFF\xFF\xFF\xFF\xFF", 10);
    // Points into the document's own block rather than at a copy, so reading through it again
    // after the refusal shows the block's current state.
    const auto* block = reinterpret_cast<const BYTE*>(doc.GetFileData());
    const Bytes before(block, block + sizeof(Ftm300DocumentData));
    plat::ScriptedMessageBoxes boxes;
    try {
        doc.TransferToRadio();
        ADD_FAILURE() << "the send was not refused";
    } catch (CRadioIOException* e) {
        EXPECT_EQ(
            e->GetErrorMessage(),
            "Your are required to do Communication | Get Data From before you can send data to the radio.");
        delete e;
    }
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(Bytes(block, block + sizeof(Ftm300DocumentData)) == before);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Ftm300DocumentNew, ANewDocumentIsTheWorkingImageDecodedKeptAsTheNewImageAndNotModified) {
    svc::ScopedServiceOverride bandPlan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
    // The document is created without a template, so wxWidgets falls back on the current manager,
    // which this constructor registers. It is declared first so that it outlives the document.
    wxDocManager manager;
    CFTM300Doc doc;
    // Dirties the channels beforehand; otherwise a record that the new document failed to
    // overwrite could pass unnoticed.
    std::memset(doc.GetFileData()->memories, 0x5A, sizeof doc.GetFileData()->memories);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    // The length is given because the tag is a fixed-size field, not a terminated string.
    EXPECT_EQ(std::string(doc.GetFileData()->imageTag, kImageTagSize), "NEWIMAGE-");
    EXPECT_STREQ(doc.GetSourceTag(), "NewFile");
    EXPECT_NE(GetEventStampBuild(doc.GetFileData()->radioSettings, ImageEvent::NewDocument), 0);
    EXPECT_EQ(std::memcmp(doc.GetFileData()->readImage, doc.GetWorkingImage(), kImageSize), 0);
    // The records are the working image's, not what the block held before.
    FakeDocumentServices services;
    Ftm300ChannelCodec codec(services);
    std::unique_ptr<svc::ISettingsStore> store =
        svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
    Ftm300RadioConfiguration config(*store);
    Ftm300ImageConversion conversion(services, codec, config);
    auto expected = std::make_unique<Ftm300DocumentData>(*doc.GetFileData());
    // Decodes the same working image through a separate codec and conversion, giving an
    // independent result to hold the document's channels against.
    conversion.ImageToDocument(doc.GetWorkingImage(), *expected);
    EXPECT_EQ(std::memcmp(expected->memories, doc.GetFileData()->memories, sizeof expected->memories), 0);
}
