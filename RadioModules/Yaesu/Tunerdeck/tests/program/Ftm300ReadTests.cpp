// Reading the radio as the user does, and writing back what was read: Get Data and Send Data from the
// FTM-300 window's menu, the radio link's dialogs shown through the toolkit and worked through their
// controls, and the simulated radio on a pseudo-terminal as the cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/stattext.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/program/Ftm300LinkFixture.h"
#include "Services/BandPlan.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/ChildFrame.h"

using namespace tunerdeck;
using namespace ftm300test;

namespace {

constexpr const char* kReadDone =
    "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.";
constexpr const char* kOutOfOrder = "The radio's data arrived out of order.\nTry getting the data again.";

// The image of a radio whose channels hold more than the grid shows of them: simplex channels with the offset
// the radio keeps for them, splits, 8.33 kHz air-band channels, offsets the offset list lacks or cannot show,
// tones and DG-IDs beyond the lists, a sixteen-character name, digital modes and the channel flags, a 2 m
// channel stored without an offset.
Bytes VariedRadioImage() {
    test::FakeDocumentServices services;
    Ftm300ChannelCodec codec(services);
    Bytes image(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
    struct Channel {
        const char* name;
        DWORD rx;
        int direction; // 0 simplex, 1 minus, 2 plus, 5 split
        DWORD offset;
        DWORD splitTx;
        std::function<void(StdMemory&)> more;
    };
    const Channel channels[] = {
        {"SIMPLEX", 146520000, 0, 600000, 0, {}},
        {"RPT-", 146940000, 1, 600000, 0, {}},
        {"RPT+", 147330000, 2, 600000, 0, {}},
        {"SPLIT", 433500000, 5, 0, 144000000, {}},
        {"ODD SPLIT", 146520000, 5, 0, 146012500, {}},
        {"220 SPX", 223500000, 0, 1600000, 0, {}},
        {"440 SPX", 442100000, 0, 5000000, 0, {}},
        {"AIR", 118008333, 0, 0, 0, [](StdMemory& m) { m.operatingMode = 1, m.step = 12; }},
        {"AIR 2", 124991666, 0, 0, 0, [](StdMemory& m) { m.operatingMode = 1; }},
        {"WIDE", 145000000, 2, 25000000, 0, {}},
        {"ODD OFS", 445500000, 1, 2350000, 0, [](StdMemory& m) { m.operatingMode = 3; }},
        {"TONES", 146610000, 1, 600000, 0,
         [](StdMemory& m) {
             m.toneMode = 1, m.ctcssTone = 55, m.SetDcsCode(110), m.column57Value = 253;
             m.digitalArea[85 - 76] = 120, m.digitalArea[84 - 76] = 5;
         }},
        {"DIGITAL", 145375000, 0, 600000, 0,
         [](StdMemory& m) {
             m.operatingMode = 28, m.skip = 1, m.digitalArea[0] = 1, m.digitalArea[78 - 76] = 1;
             m.digitalArea[85 - 76] = 10, m.digitalArea[84 - 76] = 20;
         }},
        {"GROUP", 145400000, 0, 600000, 0,
         [](StdMemory& m) { m.operatingMode = 29, m.digitalArea[78 - 76] = 1, m.txPower = 1; }},
        {"ABCDEFGHIJKLMNOP", 147000000, 2, 600000, 0,
         [](StdMemory& m) {
             m.txPower = 0, m.step = 5, m.column25Flag = 1, m.toneMode = 8, m.ctcssTone = 8;
         }},
        {"CONVERT", 146520000, 5, 0, 147120000, {}},
        {"NO OFS", 146550000, 0, 0, 0, {}},
    };
    int at = 0;
    for (const Channel& c : channels) {
        StdMemory m{};
        m.inUse = 1;
        m.rxFrequency = c.rx;
        m.offsetDirection = static_cast<uint8_t>(c.direction);
        m.offsetFrequency =
            c.direction == 5 ? (c.splitTx > c.rx ? c.splitTx - c.rx : c.rx - c.splitTx) : c.offset;
        m.txFrequency = c.direction == 1   ? c.rx - c.offset
                        : c.direction == 2 ? c.rx + c.offset
                        : c.direction == 5 ? c.splitTx
                                           : c.rx;
        m.txPower = 2;
        m.column57Value = 12;
        m.SetName(c.name);
        if (c.more)
            c.more(m);
        codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16 * at],
                                   &image[image::kMemoryNames + 16 * at],
                                   &image[image::kMemoryNameWords + 2 * at], &m, 0);
        ++at;
    }
    for (int pms = 0; pms < 2; ++pms) {
        StdMemory m = {};
        m.inUse = 1;
        m.rxFrequency = m.txFrequency = pms == 0 ? 144000000 : 148000000;
        m.offsetFrequency = 600000;
        m.column57Value = 12;
        codec.ConvertChannelRecord(&image[image::kPmsRecords + 16 * pms], &image[image::kPmsNames + 16 * pms],
                                   &image[image::kPmsNameWords + 2 * pms], &m, 0);
    }
    // What the document does not hold: a channel the radio keeps out of use, and an area it never reads.
    const int unused = image::kMemoryRecords + 16 * 40;
    for (int i = 0; i < 16; ++i)
        image[unused + i] = static_cast<BYTE>(0x51 + i);
    image[unused] &= 0x7F;
    for (int i = 0x240; i < 0x280; ++i)
        image[i] = static_cast<BYTE>(i);
    PutOwnersCallsign(image);
    image[image::kCheckByte] = ImageCheckByte(image.data());
    return image;
}

Bytes ReadWhole(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Ftm300Read : public Ftm300LinkTest {};

// The image a clone stream carries, as the radio takes it in.
Bytes ImageOf(const Bytes& stream) {
    test::FakeDocumentServices services;
    Ftm300TransferImage transfer(services);
    transfer.SetSystemData(stream.data(), kStreamSize);
    return Bytes(transfer.Data(), transfer.Data() + kImageSize);
}

// The channel records of a document's five sheets, as a radio file holds them.
Bytes Records(CFTM300Doc* doc) {
    const auto* data = reinterpret_cast<const BYTE*>(doc->GetFileData());
    return Bytes(data + offsetof(Ftm300DocumentData, memories),
                 data + offsetof(Ftm300DocumentData, radioSettings));
}

// Where two record blocks first differ, as sheet, channel and byte of the record; empty when they do not.
std::string FirstRecordDifference(const Bytes& a, const Bytes& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end())
        return std::string();
    const size_t at = static_cast<size_t>(x - a.begin()) + offsetof(Ftm300DocumentData, memories);
    const struct {
        const char* sheet;
        size_t offset;
    } sheets[] = {{"memory", offsetof(Ftm300DocumentData, memories)},
                  {"PMS", offsetof(Ftm300DocumentData, pms)},
                  {"VFO", offsetof(Ftm300DocumentData, vfos)},
                  {"Home A", offsetof(Ftm300DocumentData, homeA)},
                  {"Home B", offsetof(Ftm300DocumentData, homeB)}};
    std::string where = "?";
    for (const auto& s : sheets)
        if (at >= s.offset)
            where = wxString::Format("%s %d, byte %d", s.sheet,
                                     static_cast<int>((at - s.offset) / sizeof(StdMemory)) + 1,
                                     static_cast<int>((at - s.offset) % sizeof(StdMemory)))
                        .ToStdString();
    return where;
}

// With the band plan the program uses, so that the grid shows the channels as the user sees them.
class Ftm300ReadBack : public Ftm300Read {
protected:
    svc::ScopedServiceOverride realBandPlan{svc::BandPlanService, svc::CreateBandPlanService};
};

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

// The memory grid's Name column, as it is on screen, holds a whole name of the longest the radio takes (16
// characters, in capitals as a call sign or a club's name is): in a new document and in one read from the
// radio, whose names are shorter.
TEST_F(Ftm300Read, TheNameColumnShowsAWholeSixteenCharacterNameInANewDocumentAndAfterARead) {
    auto expectRoomForName = [&](const char* when) {
        SCOPED_TRACE(when);
        plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
        grid->SetSheet(1);
        wxGrid* sheet = grid->GetSheetGrid(1);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(suitetest::WaitFor([&] { return sheet->IsShownOnScreen(); }, 5000))
            << "no grid on screen";
        const int col = view->FindColumn(COL_NAME) - 1;
        ASSERT_GE(col, 0);
        ASSERT_TRUE(sheet->IsColShown(col));
        wxClientDC dc(sheet->GetGridWindow());
        dc.SetFont(sheet->GetCellFont(0, col));
        const int name = dc.GetTextExtent(wxString('W', 16)).x;
        EXPECT_GE(sheet->GetColSize(col), name) << "a 16-character name needs " << name << " pixels";
    };
    expectRoomForName("a new document");

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    GetData([&](wxDialog*) { radio.SendClone(StreamOf(RadioImage())); });
    ASSERT_TRUE(radio.Wait());
    ASSERT_TRUE(radio.Result().finished) << radio.Result().error;
    ASSERT_EQ(MemoryCell(COL_NAME, 1), "CALLING");
    expectRoomForName("read from the radio");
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

TEST_F(Ftm300ReadBack, WhatWasReadIsSavedAndWrittenBackAsTheRadioGaveIt) {
    const Bytes image = VariedRadioImage();
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    GetData([&](wxDialog*) { radio.SendClone(StreamOf(image)); });
    ASSERT_TRUE(radio.Wait());
    ASSERT_TRUE(radio.Result().finished) << radio.Result().error;
    ASSERT_TRUE(doc->IsModified()) << "the read was not taken";
    const Bytes read = Records(doc);
    // What the grid shows of them only in part.
    EXPECT_EQ(+doc->GetMemoryChannel(0, 1)->offsetFrequency, 600000u);
    EXPECT_EQ(+doc->GetMemoryChannel(7, 1)->rxFrequency, 118008333u);
    EXPECT_EQ(MemoryCell(COL_RX_FREQUENCY, 8), "118.00833");

    // Saved to a file, which is opened again once the radio has been written.
    const wxString folder = wxString::FromUTF8(suitetest::MakeTempDir("files"));
    const wxString saved = folder + "/Read.FTM300";
    {
        suitetest::DialogAnswerer user(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, saved) ? wxID_OK : wxID_CANCEL; });
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()),
                                     plat::CommandToId(ID_FILE_SAVE_AS));
    }
    ASSERT_TRUE(wxFileExists(saved));

    // Written straight back: the radio gets what it gave, but where a write is to change it.
    radio.ReceiveClone();
    RunTransfer(ID_RADIO_SENDDATATO, [](wxDialog*) {});
    ASSERT_TRUE(radio.Wait());
    const suitetest::RadioResult result = radio.Result();
    ASSERT_TRUE(result.finished) << result.error;
    ASSERT_EQ(result.received.size(), static_cast<size_t>(kStreamSize + 1));
    const Bytes before = ImageOf(StreamOf(image));
    const Bytes after = ImageOf(result.received);
    // Where a write is to change what was read.
    const int converted = image::kMemoryRecords + 16 * 15;
    const int noOffset = image::kMemoryRecords + 16 * 16;
    const struct {
        int first;
        int count;
    } allowed[] = {
        {image::kIdentity, image::kIdentitySize}, // the identity block of the radio last read
        {image::kCheckByte, 1},                   // worked out anew
        {image::kDtmfMemories, 9 * 16},           // the DTMF codes, written from their texts
        {image::kHomeANameWords, 32},             // the Home name words, written over a fill of FF
        {image::kChoiceBytes, 2},                 // written from their list positions
        {image::kCodedTextRows, 5 * 16},          // codes above CA, which the radio lacks, written as CA
        // A split whose frequencies lie a valid offset apart is taken as a Plus or Minus channel (unless the
        // user turns that off): written with that direction and without the transmit frequency.
        {converted + 1, 1},
        {converted + 6, 3},
        // A channel of the 2 m, 1.25 m or 70 cm band stored without an offset is written with the band's
        // standard one.
        {noOffset + 12, 2},
        // Were every memory-group channel skipped, the first would be written unskipped: GROUP is not.
    };
    EXPECT_EQ(Bytes(after.begin() + noOffset + 12, after.begin() + noOffset + 14), (Bytes{0x00, 0x0C}))
        << "the 2 m channel stored without an offset goes with 600 kHz";
    std::vector<std::string> changed;
    for (int i = 0; i < kImageSize; ++i) {
        if (before[i] == after[i])
            continue;
        const bool expected = std::any_of(std::begin(allowed), std::end(allowed), [i](const auto& a) {
            return i >= a.first && i < a.first + a.count;
        });
        if (!expected)
            changed.push_back(wxString::Format("%05X: %02X -> %02X", i, before[i], after[i]).ToStdString());
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " bytes changed, the first "
                                 << ::testing::PrintToString(std::vector<std::string>(
                                        changed.begin(),
                                        changed.begin() + std::min<size_t>(changed.size(), 40)));

    // The file opened as a document of its own: every channel as it was read.
    ASSERT_TRUE(wxCopyFile(saved, folder + "/Again.FTM300"));
    auto* again = dynamic_cast<CFTM300Doc*>(manager->OpenDocumentFile(folder + "/Again.FTM300"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, doc);
    EXPECT_EQ(FirstRecordDifference(Records(again), read), "");
}
