// "Radio Menu Settings..." from the FTM-300 grid's Radio menu: the window runs over the open document, and
// what it leaves in the document's settings, modified flag and settings-source name, and in its saved file.
#include <array>
#include <random>
#include <vector>

#include <wx/choice.h>

#include "Platform/Messages.h"
#include "Platform/Registry.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/Ftm300ViewFixture.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

namespace {

class SettingsCommandTest : public ftm300test::Ftm300ViewTest {
protected:
    // Chooses the command from the Radio menu; act works the window while it is open and closes it.
    void RunCommand(CFTM300View* view, const std::function<void(CSettings&)>& act) {
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            auto* settings = dynamic_cast<CSettings*>(d);
            EXPECT_NE(settings, nullptr);
            if (!settings)
                return static_cast<int>(wxID_CANCEL);
            act(*settings);
            EXPECT_FALSE(settings->IsModal()) << "the window is still open";
            return static_cast<int>(wxID_ABORT);
        });
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(32776));
        EXPECT_EQ(answer.calls, 1);
    }

    static void ChooseBeepHigh(CSettings& s) {
        suitetest::Choose(s.GetPages().at(0)->FindWindow(1035), "High");
    }
};

TEST_F(SettingsCommandTest, AppliedChangesReachTheDocumentAndMarkIt) {
    settingstest::UseSettingFiles(0);
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->UseSettingFiles());
    const BYTE* record = doc->GetFileData()->radioSettings;
    const BYTE before = record[0xF147];
    std::array<BYTE, 10> model;
    std::memcpy(model.data(), doc->GetFileData()->fileHeader + 38, model.size());
    doc->SetSourceTag("ReadRadio");
    doc->Modify(false);

    // Discarded: nothing changes.
    RunCommand(view, [](CSettings& s) {
        ChooseBeepHigh(s);
        settingstest::ChooseMenu(s, "&Close", 32833);
    });
    EXPECT_EQ(record[0xF147], before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ(doc->GetSourceTag(), "ReadRadio");

    RunCommand(view, [](CSettings& s) {
        ChooseBeepHigh(s);
        settingstest::ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(record[0xF147], before | 0x08);
    EXPECT_TRUE(doc->IsModified());
    // The window worked on a new setting, so the document's settings no longer name the radio read.
    EXPECT_STREQ(doc->GetSourceTag(), "NewFile");
    // The model mark the window put in while it ran is gone again.
    EXPECT_EQ(std::memcmp(doc->GetFileData()->fileHeader + 38, model.data(), model.size()), 0);

    // Applying without a change keeps the document's own unsaved changes marked.
    RunCommand(view, [](CSettings& s) { settingstest::ChooseMenu(s, "&Close", 32832); });
    EXPECT_TRUE(doc->IsModified());

    // Saved with File Save As, the file opens again with the setting in it.
    const wxString path = wxString::FromUTF8(suitetest::MakeTempDir("saved")) + "/Beep.FTM300";
    {
        suitetest::DialogAnswerer save(
            [&](wxDialog* d) { return suitetest::ChooseFile(d, path) ? wxID_OK : wxID_CANCEL; });
        ASSERT_TRUE(
            suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(57604)));
        EXPECT_EQ(save.calls, 1);
    }
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(
        suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(57602)));
    ASSERT_TRUE(manager->GetDocumentsVector().empty());
    auto* reopened = dynamic_cast<CFTM300Doc*>(manager->CreateDocument(path, wxDOC_SILENT));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetFileData()->radioSettings[0xF147], before | 0x08);
}

// Settings records as radios and old files hold them, past what the pages' lists and edits can show: every
// byte one value at or just beyond the end of some list (or the unset code 0xCA), records mixed from those
// values, and wholly random ones.
std::vector<std::vector<BYTE>> VariedRecords() {
    constexpr BYTE kEdges[] = {0,   1,   2,   3,   4,    5,    6,    8,    9,    10,   11,   14,  15,
                               16,  17,  18,  24,  25,   49,   50,   56,   57,   99,   100,  101, 175,
                               176, 180, 181, '*', 0x7F, 0x80, 0xB2, 0xCA, 0xDC, 0xED, 0xEE, 0xFF};
    // "Range Limit" is 16 bits: its list's ends and the values between its entries.
    constexpr int kRangeLimits[] = {-1, 0, 10, 11, 15, 3000, 3001, 0x7FFF};
    std::mt19937 random(300);
    std::vector<std::vector<BYTE>> records;
    for (const BYTE edge : kEdges)
        records.emplace_back(tunerdeck::kRadioSettingsSize, edge);
    for (size_t i = 0; i < std::size(kRangeLimits); ++i) {
        std::vector<BYTE> mixed(tunerdeck::kRadioSettingsSize);
        for (BYTE& b : mixed)
            b = kEdges[random() % std::size(kEdges)];
        const int limit = kRangeLimits[i];
        mixed[1164] = static_cast<BYTE>(limit >> 8);
        mixed[1165] = static_cast<BYTE>(limit & 0xFF);
        records.push_back(std::move(mixed));
    }
    for (int i = 0; i < 8; ++i) {
        std::vector<BYTE> noise(tunerdeck::kRadioSettingsSize);
        for (BYTE& b : noise)
            b = static_cast<BYTE>(random());
        records.push_back(std::move(noise));
    }
    return records;
}

TEST_F(SettingsCommandTest, ApplyingWithoutAnEditLeavesEveryByteOfTheDocumentAsItWas) {
    settingstest::UseSettingFiles(0);
    // The document holds the last radio read: the first page puts that radio's identity byte into the record
    // as it opens, the one the document already has.
    constexpr int kIdentityByte = 0x26C;
    std::array<BYTE, 13> configuration{'A', 'H', '0', '7', '1', '$', 0, 0, 0, 0x0B, 0x01, 0, 0};
    for (int i = 0; i < 12; ++i)
        configuration[12] = static_cast<BYTE>(configuration[12] + configuration[i]);
    plat::Registry::User().WriteBinary(settingstest::SettingsKey(), "Configuration", configuration.data(),
                                       configuration.size());
    CFTM300View* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFTM300Doc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->UseSettingFiles());
    tunerdeck::Ftm300DocumentData* data = doc->GetFileData();
    const auto* block = reinterpret_cast<const BYTE*>(data);

    const std::vector<std::vector<BYTE>> records = VariedRecords();
    ASSERT_GE(records.size(), 50u);
    for (size_t n = 0; n < records.size(); ++n) {
        std::copy(records[n].begin(), records[n].end(), data->radioSettings);
        data->radioSettings[kIdentityByte] = configuration[10];
        doc->Modify(false);
        const std::vector<BYTE> before(block, block + sizeof *data);
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            if (auto* settings = dynamic_cast<CSettings*>(d))
                settingstest::ChooseMenu(*settings, "&Close", 32832);
            EXPECT_FALSE(d->IsModal()) << "the window is still open";
            return static_cast<int>(wxID_ABORT);
        });
        ASSERT_TRUE(
            suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()), plat::CommandToId(32776)));
        ASSERT_EQ(answer.calls, 1) << "record " << n;
        EXPECT_FALSE(doc->IsModified()) << "record " << n;
        size_t changed = 0, first = 0;
        for (size_t i = 0; i < before.size(); ++i)
            if (block[i] != before[i] && changed++ == 0)
                first = i;
        EXPECT_EQ(changed, 0u) << "record " << n << ": first changed byte at block offset " << first
                               << " (record offset " << static_cast<long>(first) - settingstest::kRecordAt
                               << "), " << int(before[first]) << " became " << int(block[first]);
    }
}

} // namespace
