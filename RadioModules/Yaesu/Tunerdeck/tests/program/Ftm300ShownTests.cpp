// What a row of the FTM-300 window shows is what a saved file, the SD-card backup and the radio receive:
// channels that enter a document from another radio's file, a paste, a list window or an import, their
// offsets, their "Auto" step and the offsets of simplex channels, followed through Save, reopening, the
// SD card and Send Data to the simulated radio.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "Platform/MessageBox.h"
#include "Platform/Pace.h"
#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"
#include "RadioModules/Yaesu/Tunerdeck/WriteToNonSDCard.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/program/Ftm300LinkFixture.h"
#include "Services/BandPlan.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/RowClipboard.h"
#include "Sheetbase/tests/OtherRadioFiles.h"
#include "testing/ClipboardLock.h"

using namespace tunerdeck;
using namespace ftm300test;

namespace {

constexpr UINT kReadSdCard = 32884;
constexpr UINT kWriteSdCard = 32885;
constexpr UINT kPaste = 0xE125;

// A row as the grid shows it: the text of every cell the user sees, by column id.
using Shown = std::map<int, wxString>;

std::string Describe(const Shown& shown) {
    std::string text;
    for (const auto& [colId, cell] : shown)
        text += wxString::Format("%d=\"%s\" ", colId, cell).utf8_string();
    return text;
}

// What the radio or the card cannot take from a row: the comment stays with the program.
Shown WithoutComment(Shown shown) {
    shown.erase(COL_COMMENT);
    return shown;
}

void WriteWhole(const wxString& path, const Bytes& bytes) {
    std::ofstream(path.fn_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The image a clone stream carries, as the radio takes it in.
Bytes ImageOf(const Bytes& stream) {
    test::FakeDocumentServices services;
    Ftm300TransferImage transfer(services);
    transfer.SetSystemData(stream.data(), kStreamSize);
    return Bytes(transfer.Data(), transfer.Data() + kImageSize);
}

// Memory channel `index` (from 0) of an image, as the radio's record decodes.
StdMemory MemoryOf(Bytes& image, int index) {
    test::FakeDocumentServices services;
    Ftm300ChannelCodec codec(services);
    StdMemory m{};
    codec.ConvertChannelRecord(&image[image::kMemoryRecords + 16 * index],
                               &image[image::kMemoryNames + 16 * index],
                               &image[image::kMemoryNameWords + 2 * index], &m, 1);
    return m;
}

// A file of another radio, one sheet of 999 memories and one of 100 PMS channels, holding these memories.
wxString OtherRadioFile(const wxString& path, const std::map<int, StdMemory>& memories) {
    const othertest::FileLayout layout{"Other Radio", 5, 999, 1, 100, 1, 0};
    othertest::Bytes file = othertest::MakeFile(layout);
    for (const auto& [index, record] : memories)
        std::memcpy(&file[94 + static_cast<size_t>(index) * sizeof(StdMemory)], record.Bytes(),
                    sizeof record);
    WriteWhole(path, Bytes(file.begin(), file.end()));
    return path;
}

StdMemory Record(DWORD rx, DWORD tx, int direction, DWORD offset, const char* name) {
    StdMemory m{};
    m.inUse = 1;
    m.rxFrequency = rx;
    m.txFrequency = tx;
    m.offsetDirection = static_cast<uint8_t>(direction);
    m.offsetFrequency = offset;
    m.txPower = 2;
    m.SetName(name);
    return m;
}

class ShownIsSent : public Ftm300LinkTest {
protected:
    void SetUp() override {
        Ftm300LinkTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // This user has read a radio before: its identity is kept, so that a write is allowed.
        std::unique_ptr<svc::ISettingsStore> store =
            svc::CreateService<svc::ISettingsStore>(svc::SettingsService).service;
        Ftm300RadioConfiguration configuration(*store);
        Bytes identity(GetFactoryImage(0), GetFactoryImage(0) + kImageSize);
        configuration.GetRadioVariant(identity.data(), true);
    }

    static wxFrame* FrameOf(CFTM300View* v) { return dynamic_cast<wxFrame*>(v->GetFrame()); }
    static CFTM300Doc* DocOf(CFTM300View* v) { return dynamic_cast<CFTM300Doc*>(v->GetDocument()); }

    // The row of the memories sheet as shown: every visible cell of a column with an id.
    static Shown RowShown(CFTM300View* v, int row) {
        plat::CSpreadSheet* grid = v->GetSpreadSheetPointer();
        grid->SetSheet(1);
        Shown shown;
        for (LONG col = 1; col < grid->GetMaxCols(); ++col) {
            grid->SetCol(col);
            const int colId = static_cast<int>(grid->GetColItemData());
            if (colId == COL_NONE || grid->GetColHidden())
                continue;
            grid->SetRow(row);
            shown[colId] = grid->GetText();
        }
        return shown;
    }
    static wxString Cell(CFTM300View* v, int colId, int row) { return RowShown(v, row)[colId]; }

    CFTM300View* Open(const wxString& path) {
        wxDocument* opened = manager->OpenDocumentFile(path);
        return opened ? dynamic_cast<CFTM300View*>(opened->GetFirstView()) : nullptr;
    }
    void Close(CFTM300View* v) {
        wxDocument* d = v->GetDocument();
        d->Modify(false);
        manager->CloseDocument(d, true);
    }

    // File, Save As: the file chosen in the dialog.
    void SaveAs(CFTM300View* v, const wxString& path) {
        suitetest::DialogAnswerer user(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL; });
        suitetest::ChooseMenuBarItem(FrameOf(v), plat::CommandToId(ID_FILE_SAVE_AS));
    }

    // Write Data To SD Card, onto a file the user chooses: the notice that it is no card is read, a call sign
    // given when the document has none, and the program's default settings are sent.
    void WriteSdCard(CFTM300View* v, const wxString& path) {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        suitetest::DialogAnswerer user([&](wxDialog* d) { return AnswerWrite(d, path); });
        suitetest::ChooseMenuBarItem(FrameOf(v), plat::CommandToId(kWriteSdCard));
    }
    int AnswerWrite(wxDialog* d, const wxString& path) {
        if (auto* prompt = dynamic_cast<CCallsignPrompt*>(d)) {
            suitetest::Type(wxDynamicCast(plat::GetDlgItem(prompt, 1086), wxTextCtrl), "W1AW");
            suitetest::ClickButton(prompt, wxID_OK);
            return wxID_NONE;
        }
        if (dynamic_cast<CWriteToNonSDCard*>(d)) {
            suitetest::ClickButton(d, wxID_OK);
            return wxID_NONE;
        }
        return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL;
    }
    // Read Data From SD Card, from a file the user chooses, over whatever the window holds.
    void ReadSdCard(CFTM300View* v, const wxString& path) {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        suitetest::DialogAnswerer user(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL; });
        suitetest::ChooseMenuBarItem(FrameOf(v), plat::CommandToId(kReadSdCard));
    }

    // Send Data, at a quicker pace: the image the simulated radio took in.
    Bytes Send(CFTM300View* v) {
        plat::TestPace fast(25);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        radio.ReceiveClone();
        suitetest::DialogAnswerer user([&](wxDialog* d) {
            if (dynamic_cast<CCallsignPrompt*>(d))
                return AnswerWrite(d, wxString());
            if (dynamic_cast<CIOPrompt*>(d))
                suitetest::ClickButton(d, wxID_OK);
            else if (!dynamic_cast<CIOBase*>(d))
                ADD_FAILURE() << "an unexpected dialog: " << d->GetTitle().utf8_string();
            suitetest::WaitUntilClosed(d, 240000);
            return d->GetReturnCode();
        });
        suitetest::ChooseMenuBarItem(FrameOf(v), plat::CommandToId(ID_RADIO_SENDDATATO));
        if (!radio.Wait())
            return Bytes();
        const suitetest::RadioResult result = radio.Result();
        EXPECT_TRUE(result.finished) << result.error;
        if (result.received.size() < static_cast<size_t>(kStreamSize))
            return Bytes();
        return ImageOf(result.received);
    }

    const wxString folder = wxString::FromUTF8(suitetest::MakeTempDir("shown"));
    // The band plan the program uses, so that the grid shows the channels as the user sees them.
    svc::ScopedServiceOverride realBandPlan{svc::BandPlanService, svc::CreateBandPlanService};
};

} // namespace

// Channels of another radio's file whose stored offset disagrees with their frequencies: the grid shows the
// frequencies, and the saved file, the reopened window and the radio have them too.
TEST_F(ShownIsSent, AnotherRadiosChannelsAreSentWithTheTransmitFrequencyTheGridShows) {
    const wxString other =
        OtherRadioFile(folder + "/Other.dat", {{0, Record(146000000, 147000000, 2, 0, "PLUS")},
                                               {1, Record(145000000, 144400000, 1, 1000000, "MINUS")},
                                               {2, Record(146512500, 147125000, 2, 612500, "ODD")}});
    CFTM300View* taken = Open(other);
    ASSERT_NE(taken, nullptr);
    const struct {
        int row;
        const char* tx;
        const char* offset;
        const char* direction;
        DWORD sentTx;
    } rows[] = {{1, "147.00000", "1.00 MHz", "Plus", 147000000},
                {2, "144.40000", "600 kHz", "Minus", 144400000},
                {3, "147.12500", " ", "Split", 147125000}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Cell(taken, COL_TX_FREQUENCY, r.row), r.tx);
        EXPECT_EQ(Cell(taken, COL_OFFSET_FREQUENCY, r.row), r.offset);
        EXPECT_EQ(Cell(taken, COL_OFFSET_DIRECTION, r.row), r.direction);
    }
    std::map<int, Shown> shown;
    for (const auto& r : rows)
        shown[r.row] = RowShown(taken, r.row);

    SaveAs(taken, folder + "/Taken.FTM300");
    Bytes image = Send(taken);
    ASSERT_EQ(image.size(), static_cast<size_t>(kImageSize));
    Close(taken);
    CFTM300View* reopened = Open(folder + "/Taken.FTM300");
    ASSERT_NE(reopened, nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(RowShown(reopened, r.row), shown[r.row]);
        EXPECT_EQ(DWORD{MemoryOf(image, r.row - 1).txFrequency}, r.sentTx);
    }
}

// Rows copied from a list window or another radio's file, pasted into the window: the offsets they carry
// give way to what their rows show.
TEST_F(ShownIsSent, PastedChannelsAreSavedAndSentAsTheirRowsShowThem) {
    suitetest::ClipboardLock clipboardLock;
    const std::vector<StdMemory> rows = {Record(146000000, 147000000, 2, 0, "PLUS"),
                                         Record(145000000, 144400000, 1, 1000000, "MINUS")};
    ASSERT_TRUE(sheetbase::CopyRowsToClipboard(rows, {}));
    plat::CSpreadSheet* grid = view->GetSpreadSheetPointer();
    grid->SetActiveSheet(1);
    grid->SetSheet(1);
    grid->SetSelection(-1, 10, -1, 10);
    suitetest::ChooseMenuBarItem(FrameOf(view), plat::CommandToId(kPaste));
    ASSERT_EQ(Cell(view, COL_NAME, 10), "PLUS");
    EXPECT_EQ(Cell(view, COL_OFFSET_FREQUENCY, 10), "1.00 MHz");
    EXPECT_EQ(Cell(view, COL_OFFSET_FREQUENCY, 11), "600 kHz");
    const Shown plus = RowShown(view, 10), minus = RowShown(view, 11);

    SaveAs(view, folder + "/Pasted.FTM300");
    Bytes image = Send(view);
    ASSERT_EQ(image.size(), static_cast<size_t>(kImageSize));
    EXPECT_EQ(DWORD{MemoryOf(image, 9).txFrequency}, 147000000u);
    EXPECT_EQ(DWORD{MemoryOf(image, 10).txFrequency}, 144400000u);
    CFTM300View* reopened = Open(folder + "/Pasted.FTM300");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(RowShown(reopened, 10), plus);
    EXPECT_EQ(RowShown(reopened, 11), minus);
}

// A list window writes its rows into a new window one channel at a time; the radio gets what they show.
TEST_F(ShownIsSent, ChannelsAListWindowWritesAreSentAsTheirRowsShowThem) {
    const HWND target = view->GetSafeHwnd();
    StdMemory plus = Record(146000000, 147000000, 2, 0, "PLUS");
    StdMemory minus = Record(145000000, 144400000, 1, 1000000, "MINUS");
    SendMessage(target, UM_BULK_UPDATE, 0, 1);
    SendMessage(target, UM_WRITE_CHANNEL, 1, reinterpret_cast<LPARAM>(&plus));
    SendMessage(target, UM_WRITE_CHANNEL, 2, reinterpret_cast<LPARAM>(&minus));
    SendMessage(target, UM_BULK_UPDATE, 0, 0);
    EXPECT_EQ(Cell(view, COL_OFFSET_FREQUENCY, 1), "1.00 MHz");
    EXPECT_EQ(Cell(view, COL_OFFSET_FREQUENCY, 2), "600 kHz");
    Bytes image = Send(view);
    ASSERT_EQ(image.size(), static_cast<size_t>(kImageSize));
    EXPECT_EQ(DWORD{MemoryOf(image, 0).txFrequency}, 147000000u);
    EXPECT_EQ(DWORD{MemoryOf(image, 1).txFrequency}, 144400000u);
}

namespace {

// Channels of every band the radio has, on the rasters it stores, with the pairs, offsets, directions,
// steps, modes and codes of other radios' files: many agree with themselves, many do not.
class RandomChannels {
public:
    explicit RandomChannels(uint32_t seed) : rng_(seed) {}

    StdMemory Next() {
        StdMemory m{};
        m.inUse = 1;
        m.rxFrequency = Receive();
        Pair(m);
        m.operatingMode = static_cast<uint8_t>(Pick(5) ? From({0, 1, 3, 28, 29}) : Pick(33));
        m.step = static_cast<uint8_t>(From({0, 1, 3, 4, 5, 6, 7, 9, 10, 12, 127, 2, 8, 11, 15}));
        m.toneMode = static_cast<uint8_t>(Pick(3) ? From({0, 1, 2, 3, 8, 15, 14, 9, 10, 11}) : Pick(26));
        m.ctcssTone = m.rxCtcssTone = static_cast<uint8_t>(Pick(50));
        m.SetDcsCode(static_cast<uint16_t>(Pick(104)));
        m.txPower = static_cast<uint8_t>(Pick(5) ? Pick(3) : 3 + Pick(13));
        // A memory-group channel is never skipped: were all of them, the radio would take the first
        // unskipped.
        const bool group = Pick(4) == 0;
        m.digitalArea[78 - 76] = group ? 1 : 0;
        m.skip = static_cast<uint8_t>(group ? 0 : Pick(2));
        m.column25Flag = Pick(2);
        m.column57Value = static_cast<uint8_t>(Pick(28));
        m.digitalArea[0] = static_cast<BYTE>(Pick(2));
        m.digitalArea[85 - 76] = static_cast<BYTE>(Pick(100));
        m.digitalArea[84 - 76] = static_cast<BYTE>(Pick(100));
        m.SetName(Name());
        m.SetComment(Pick(2) ? wxString::Format("note %d", Pick(1000)) : wxString());
        return m;
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    int From(std::initializer_list<int> values) {
        return *(values.begin() + Pick(static_cast<int>(values.size())));
    }

    DWORD Receive() {
        const auto on = [this](DWORD low, DWORD high, DWORD raster) {
            return low + raster * static_cast<DWORD>(Pick(static_cast<int>((high - low) / raster)));
        };
        const DWORD raster = static_cast<DWORD>(From({5000, 6250, 12500}));
        switch (Pick(7)) {
        case 0:
            return on(108000000, 136975000, 25000);
        case 1:
            // The air band's 8.33 kHz channels, as the radio stores them.
            return 118000000 + static_cast<DWORD>(uint64_t{25000} * static_cast<uint64_t>(Pick(2160)) / 3);
        case 2:
            return on(144000000, 148000000, raster);
        case 3:
            return on(137000000, 300000000, raster);
        case 4:
            return on(420000000, 450000000, raster);
        case 5:
            return on(450000000, 824000000, 12500);
        default:
            return on(895000000, 999900000, 12500);
        }
    }

    void Pair(StdMemory& m) {
        const DWORD rx = m.rxFrequency;
        const DWORD shift = static_cast<DWORD>(From({600000, 1000000, 1600000, 5000000, 7600000, 25000000}));
        const DWORD odd = static_cast<DWORD>(From({12500, 612500, 1234000, 2500, 105000000}));
        const int sign = Pick(2) ? 1 : -1;
        const auto apart = [rx](int s, DWORD d) { return s > 0 ? rx + d : rx - d; };
        m.offsetFrequency = static_cast<DWORD>(From({0, 600000, 1000000, 5000000}));
        switch (Pick(10)) {
        case 0: // simplex, with the transmit frequency of another radio's habit
            m.offsetDirection = 0;
            m.txFrequency = static_cast<DWORD>(From({0, static_cast<int>(rx), static_cast<int>(rx + shift)}));
            break;
        case 1:
        case 2: // a shift that agrees with itself
            m.offsetDirection = sign > 0 ? 2 : 1;
            m.txFrequency = apart(sign, shift);
            m.offsetFrequency = shift;
            break;
        case 3: // a shift whose stored offset is another
            m.offsetDirection = sign > 0 ? 2 : 1;
            m.txFrequency = apart(sign, shift);
            break;
        case 4: // frequencies apart by what the offset field cannot hold
            m.offsetDirection = sign > 0 ? 2 : 1;
            m.txFrequency = apart(sign, odd);
            m.offsetFrequency = odd;
            break;
        case 5: // a split, to anywhere the radio goes
            m.offsetDirection = 5;
            m.txFrequency = Receive();
            break;
        case 6: // the direction codes of other radios
            m.offsetDirection = static_cast<uint8_t>(From({3, 4, 6, 7}));
            m.txFrequency = apart(sign, shift);
            break;
        case 7: // a shift without a transmit frequency
            m.offsetDirection = sign > 0 ? 2 : 1;
            m.txFrequency = 0;
            break;
        case 8: // a direction against its frequencies
            m.offsetDirection = sign > 0 ? 1 : 2;
            m.txFrequency = apart(sign, shift);
            m.offsetFrequency = shift;
            break;
        default: // simplex with the offset the radio keeps for it
            m.offsetDirection = 0;
            m.txFrequency = rx;
            m.offsetFrequency = shift;
            break;
        }
    }

    wxString Name() {
        static const wxString kCharacters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+*#";
        wxString name;
        const int length = Pick(4) ? Pick(17) : 17 + Pick(8);
        for (int i = 0; i < length; ++i)
            name += kCharacters[static_cast<size_t>(Pick(static_cast<int>(kCharacters.length())))];
        return name;
    }

    std::mt19937 rng_;
};

// One channel of a document: where it was and what its row showed when the document was opened.
struct ShownRow {
    int document;
    int row;
    Shown shown;
};

} // namespace

// Documents of random channels, inconsistent ones among them, each taken over from another radio's file or
// written by a list window into a window of its own: every row shows the same after Save and reopening,
// after the SD-card backup is read back, and after the radio received it and it is read back. The files,
// the card and the radio take the documents' channels in the rows of one window, a full image at a time.
TEST_F(ShownIsSent, EveryRowShowsTheSameInTheFileOnTheCardAndInTheRadio) {
    const char* given = std::getenv("SUITE_SHOWN_SEED");
    const uint32_t seed = given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : 20241218u;
    SCOPED_TRACE(wxString::Format("seed %u (set SUITE_SHOWN_SEED to repeat)", seed).utf8_string());
    RandomChannels random(seed);
    constexpr int kDocuments = 200;
    constexpr int kMostFailures = 12;
    int failures = 0;
    const auto expectSame = [&](const ShownRow& at, const Shown& got, const char* leg) {
        if (got == at.shown || ++failures > kMostFailures)
            return;
        ADD_FAILURE() << leg << ", document " << at.document << ", row " << at.row << "\n  shown "
                      << Describe(at.shown) << "\n  then  " << Describe(got);
    };
    const auto started = std::chrono::steady_clock::now();
    std::vector<ShownRow> shown;
    std::vector<StdMemory> channels;
    for (int d = 0; d < kDocuments; ++d) {
        std::map<int, StdMemory> memories{{0, random.Next()}};
        for (int n = random.Pick(5); n > 0; --n)
            memories[1 + random.Pick(998)] = random.Next();
        CFTM300View* window = nullptr;
        if (random.Pick(4) != 0) {
            window = Open(OtherRadioFile(folder + wxString::Format("/other%d.dat", d), memories));
        } else if ((window = OpenView()) != nullptr) {
            for (auto& [index, record] : memories)
                SendMessage(window->GetSafeHwnd(), UM_WRITE_CHANNEL, index + 1,
                            reinterpret_cast<LPARAM>(&record));
        }
        ASSERT_NE(window, nullptr) << "document " << d;
        for (const auto& [index, record] : memories) {
            shown.push_back({d, index + 1, RowShown(window, index + 1)});
            channels.push_back(*DocOf(window)->GetMemoryChannel(index, 1));
        }
        Close(window);
    }
    const auto documents = std::chrono::steady_clock::now();

    for (size_t first = 0; first < channels.size() && failures <= kMostFailures; first += kMemoryCount) {
        const size_t count = std::min<size_t>(kMemoryCount, channels.size() - first);
        CFTM300View* batch = OpenView();
        ASSERT_NE(batch, nullptr);
        SendMessage(batch->GetSafeHwnd(), UM_BULK_UPDATE, 0, 1);
        for (size_t k = 0; k < count; ++k)
            SendMessage(batch->GetSafeHwnd(), UM_WRITE_CHANNEL, k + 1,
                        reinterpret_cast<LPARAM>(&channels[first + k]));
        SendMessage(batch->GetSafeHwnd(), UM_BULK_UPDATE, 0, 0);
        const wxString file = folder + wxString::Format("/batch%zu.FTM300", first);
        const wxString card = wxString::FromUTF8(suitetest::MakeTempDir("card")) + "/FTM300D/Backup";
        const wxString received = wxString::FromUTF8(suitetest::MakeTempDir("radio")) + "/FTM300D/Backup";
        ASSERT_TRUE(wxFileName::Mkdir(card, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(received, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        SaveAs(batch, file);
        WriteSdCard(batch, card + "/CLNFTM300D.dat");
        const Bytes image = Send(batch);
        ASSERT_EQ(image.size(), static_cast<size_t>(kImageSize));
        WriteWhole(received + "/CLNFTM300D.dat", image);
        Close(batch);

        CFTM300View* reopened = Open(file);
        ASSERT_NE(reopened, nullptr);
        for (size_t k = 0; k < count; ++k)
            expectSame(shown[first + k], RowShown(reopened, static_cast<int>(k + 1)), "saved and reopened");
        ReadSdCard(reopened, card + "/CLNFTM300D.dat");
        for (size_t k = 0; k < count; ++k) {
            const ShownRow at{shown[first + k].document, shown[first + k].row,
                              WithoutComment(shown[first + k].shown)};
            expectSame(at, WithoutComment(RowShown(reopened, static_cast<int>(k + 1))),
                       "the SD card read back");
        }
        ReadSdCard(reopened, received + "/CLNFTM300D.dat");
        for (size_t k = 0; k < count; ++k) {
            const ShownRow at{shown[first + k].document, shown[first + k].row,
                              WithoutComment(shown[first + k].shown)};
            expectSame(at, WithoutComment(RowShown(reopened, static_cast<int>(k + 1))),
                       "the radio read back");
        }
        Close(reopened);
    }
    const auto end = std::chrono::steady_clock::now();
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    std::printf(
        "%d documents, %zu channels: %.1f s to open them, %.1f s through the file, the card and the radio\n",
        kDocuments, channels.size(), seconds(started, documents), seconds(documents, end));
}

// A comma list of another program imported through the wizard: its simplex channels keep the offset the list
// gives them (the radio keeps it for a later shift), its "Auto" step shows as the step the radio takes, and
// a channel whose offset disagrees with its frequencies shows and sends its frequencies.
TEST_F(ShownIsSent, AnImportedListKeepsItsSimplexOffsetsAndShowsTheStepTheRadioTakesForAuto) {
    const wxString list = folder + "/list.csv";
    {
        std::ofstream out(list.fn_str(), std::ios::binary);
        out << "CH No,Name,Frequency,Input Frequency,DUP,Offset,TS\r\n"
               "1,SPX1,146.520000,,Simplex,0.600000,5\r\n"
               "2,SPX2,147.420000,,Simplex,0.600000,5\r\n"
               "3,SPX3,445.500000,,Simplex,0.600000,5\r\n"
               "4,UHF,433.412500,,Simplex,0.000000,Auto\r\n"
               "5,RPT,146.000000,147.000000,+,0.600000,5\r\n";
    }
    {
        plat::ScriptedMessageBoxes boxes;
        suitetest::DialogAnswerer user([&](wxDialog* d) {
            auto* wizard = dynamic_cast<wxWizard*>(d);
            if (!wizard)
                return suitetest::ChooseFile(d, list) ? wxID_OK : wxID_CANCEL;
            // Every page as the wizard sets it up for a list with a title line: Next, and Finish at the end.
            for (int page = 0; page < 6 && wizard->IsModal(); ++page)
                suitetest::ClickButton(wizard, wxID_FORWARD);
            return wizard->IsModal() ? wxID_CANCEL : wxID_NONE;
        });
        suitetest::ChooseMenuBarItem(FrameOf(view), plat::CommandToId(ID_FILE_IMPORT));
        EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().text;
    }
    ASSERT_EQ(Cell(view, COL_NAME, 5), "RPT");
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(view, COL_OFFSET_DIRECTION, row), "Simplex");
        EXPECT_EQ(Cell(view, COL_OFFSET_FREQUENCY, row), " ");
    }
    EXPECT_EQ(Cell(view, COL_STEP, 4), "12.5 kHz");
    EXPECT_EQ(Cell(view, COL_TX_FREQUENCY, 5), "147.00000");
    EXPECT_EQ(Cell(view, COL_OFFSET_FREQUENCY, 5), "1.00 MHz");
    std::map<int, Shown> shown;
    for (int row = 1; row <= 5; ++row)
        shown[row] = RowShown(view, row);

    SaveAs(view, folder + "/Imported.FTM300");
    Close(view);
    CFTM300View* reopened = Open(folder + "/Imported.FTM300");
    ASSERT_NE(reopened, nullptr);
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(RowShown(reopened, row), shown[row]) << "row " << row;
    for (int channel : {0, 1, 2})
        EXPECT_EQ(DWORD{DocOf(reopened)->GetMemoryChannel(channel, 1)->offsetFrequency}, 600000u) << channel;

    Bytes image = Send(reopened);
    ASSERT_EQ(image.size(), static_cast<size_t>(kImageSize));
    for (int channel : {0, 1, 2})
        EXPECT_EQ(DecodeOffset(&image[image::kMemoryRecords + 16 * channel + 12]), 600000) << channel;
    EXPECT_EQ(+MemoryOf(image, 3).step, 4) << "12.5 kHz";
    EXPECT_EQ(DWORD{MemoryOf(image, 4).txFrequency}, 147000000u);
}
