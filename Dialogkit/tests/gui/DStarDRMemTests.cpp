// The calculator for DR memories over a real "dstar2.db": DR groups, regions and areas, bands the radio
// lacks, names and what each channel tells the owner.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "Dialogkit/tests/gui/DStarTestSupport.h"
#include "Platform/MessageBox.h"

namespace {

using namespace dstartest;

// Runs the DR memory calculator dialog against a temporary SQLite database and checks the messages
// its owner window receives. SetUp stores the database path in a setting before any dialog exists.
// A test first sets the view's answers, such as its group list or row count, then usually calls
// Apply, which opens the dialog, ticks tree items and presses the write button. The view copies
// records and texts as they arrive, so the checks can run after the dialog has closed.
class DRMemCalc : public testing::Test {
protected:
    void SetUp() override { SetSetting("DBPath2", MakeDStar2Db()); }

    // Ticks the items at the paths, runs Apply and gives back what the owner heard.
    void Apply(const std::vector<std::vector<wxString>>& paths,
               const std::function<void(CDRMemDStarCalc&)>& before = {},
               const std::function<void(CDRMemDStarCalc&)>& after = {}) {
        CDRMemDStarCalc dlg(view.GetSafeHwnd());
        RunDialog<CDRMemDStarCalc>(dlg, Labels(view.rows), [&](CDRMemDStarCalc& d) {
            if (before)
                before(d);
            for (const auto& path : paths) {
                const wxTreeItemId item = FindItem(d.GetRepeaterTree(), path);
                // A failed ASSERT leaves only this lambda: the write button is not pressed, the
                // dialog still closes, and the calling test goes on to its own checks.
                ASSERT_TRUE(item.IsOk());
                suitetest::ClickTreeCheck(d.GetRepeaterTree(), item);
            }
            suitetest::ClickButton(&d, 1039);
            if (after)
                after(d);
        });
    }

    RecordingView view;
};

TEST_F(DRMemCalc, AGroupMissingFromTheRadioTakesTheFirstFreeEntry) {
    // Tabs separate the entries, and each holds a number, a space and a name. Entry 3 has no name,
    // which makes it free, so the new group lands at zero-based index 2.
    view.drGroupList = "01 Africa\t02 Japan\t03 \t04 Europe";
    view.drGroupCode = 0x01020304;
    Apply(
        {{"Repeaters", "USA Midwest", "Colorado", "Denver", "W0ABC", "B 447.9750 -5.0000"},
         {"Repeaters", "USA Midwest", "Colorado", "Denver", "W0ABC", "C 145.3400 -0.6000"}},
        [](CDRMemDStarCalc& d) {
            EXPECT_EQ(d.GetTitle(), "DSTAR Calculator for DR Memories");
            EXPECT_TRUE(Ctl<wxCheckBox>(&d, 1093)->GetValue());
            EXPECT_FALSE(plat::GetDlgItem(&d, 1098)->IsEnabled());
            EXPECT_TRUE(Ctl<wxRadioButton>(&d, 1097)->GetValue());
            EXPECT_TRUE(Ctl<wxCheckBox>(&d, 1092)->GetValue());
            EXPECT_EQ(Ctl<wxChoice>(&d, 1098)->GetCount(), 4u);
        },
        [](CDRMemDStarCalc& d) {
            EXPECT_EQ(d.GetGroupTable(), (std::vector<wxString>{"Africa", "Japan", "USA Midwest", "Europe"}));
            // The tree is unticked after Apply.
            EXPECT_EQ(d.GetRepeaterTree()->GetCheckedCount(), 0);
            EXPECT_EQ(Ctl<wxStaticText>(&d, 1072)->GetLabel(), "0 repeaters selected");
        });
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const StdMemory& r = channels[i].record;
        // Unary plus hands the macro a plain value instead of the record's field itself.
        EXPECT_EQ(+r.bank, 2);
        EXPECT_EQ(r.GetName(), "Denver");
        EXPECT_EQ(r.GetComment(), "Colorado Denver");
        EXPECT_EQ(r.column86Value, 2); // coordinates given and a latitude
        EXPECT_FLOAT_EQ(r.latitude, 39.5f);
        EXPECT_FLOAT_EQ(r.longitude, -104.9f);
        // The code 0x01020304 arrives as 01, 02, 04, 03: the high two bytes are stored in order
        // and the low two swapped.
        EXPECT_EQ(r.digitalArea[0], 0x01);
        EXPECT_EQ(r.digitalArea[1], 0x02);
        EXPECT_EQ(r.digitalArea[2], 0x04);
        EXPECT_EQ(r.digitalArea[3], 0x03);
    }
    EXPECT_EQ(+channels[0].record.rxFrequency, 447975000u);
    EXPECT_EQ(+channels[1].record.rxFrequency, 145340000u);
    // Writing starts at the view's active row, 3. Call signs are padded to seven characters so
    // that the module letter, or G, is the eighth: W0ABC plus two spaces plus B.
    EXPECT_EQ(view.Calls(3), (std::vector<wxString>{"", "W0ABC  B", "W0ABC  G"}));
    EXPECT_EQ(view.Of(UM_FIND_DR_GROUP)[0].text, "North America|USA Midwest|Colorado");

    // Beside each channel: the level-1 text, the position kind, the repeater use and the UTC offset.
    const auto names = view.Of(UM_SET_DR_GROUP_NAME);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, "Colorado");
    EXPECT_EQ(names[1].wParam, 4u);
    EXPECT_EQ(view.Of(UM_SET_DR_GROUP_VALUE1)[0].lParam, 2);
    EXPECT_EQ(view.Of(UM_SET_DR_GROUP_VALUE2)[0].lParam, 1);
    EXPECT_EQ(view.Of(UM_SET_DR_GROUP_DATA)[0].text, "-7:00");
}

// The last part of the search text is the state where there is one. Here it is the country again,
// except for Japan, where the call area takes its place: the 3 in JP3YAA gives JA3 : Kansai.
TEST_F(DRMemCalc, RegionsAndAreasOfRepeatersWithoutAState) {
    // Africa is found at index 0; the other two groups each use up one free entry, giving banks 1
    // and 2.
    view.drGroupList = "01 Africa\t02 \t03 ";
    Apply({{"Repeaters", "Africa", "South Africa", "Pretoria", "ZS6ABC", "B 438.0000 -7.6000"},
           {"Repeaters", "Japan", "Osaka", "JP3YAA", "B 439.0300 -5.0000"},
           {"Repeaters", "Latin America", "Chile", "Santiago", "CE3ABC", "B 438.5000 -5.0000"}});
    const auto finds = view.Of(UM_FIND_DR_GROUP);
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_EQ(finds[0].text, "Africa|South Africa|South Africa");
    EXPECT_EQ(finds[1].text, "Asia|Japan|JA3 : Kansai");
    EXPECT_EQ(finds[2].text, "South America|Chile|Chile");
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(+channels[0].record.bank, 0);
    EXPECT_EQ(+channels[1].record.bank, 1);
    EXPECT_EQ(+channels[2].record.bank, 2);
    // The owner answered no region code: the bytes stay clear.
    EXPECT_EQ(channels[0].record.digitalArea[0], 0);
    // Without a level-1 item the group stands in for it.
    EXPECT_EQ(channels[1].record.GetComment(), "Japan Osaka");
}

TEST_F(DRMemCalc, AModuleOnABandTheRadioLacksIsWrittenWithoutFrequencies) {
    // The default of 7 covers the bands the other tests write; 2 leaves out the one this 145 MHz
    // module needs.
    view.bandFlags = 2;
    Apply({{"Repeaters", "USA Midwest", "Nebraska", "Omaha", "KD0ABC", "C 145.1500 +0.6000"}},
          [](CDRMemDStarCalc& d) { suitetest::Click(Ctl<wxCheckBox>(&d, 1094)); });
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 1u);
    const StdMemory& r = channels[0].record;
    EXPECT_EQ(+r.rxFrequency, 0u);
    EXPECT_EQ(+r.txFrequency, 0u);
    EXPECT_EQ(+r.offsetFrequency, 0u);
    EXPECT_EQ(r.offsetDirection, 0);
    EXPECT_EQ(view.Of(UM_SET_DR_GROUP_VALUE2)[0].lParam, 0);
    // With "Use Callsign for channel name" the name is RPT1.
    EXPECT_EQ(r.GetName(), "KD0ABC C");
    // No group found and no free entry: no group.
    EXPECT_EQ(+r.bank, 0xFF);
}

TEST_F(DRMemCalc, ARadioThatTakesOneGroupOffersOnlyTheGroupList) {
    view.drGroupCount = 1;
    view.drGroupList = "01 Africa\t02 Japan";
    // The ticked group holds at least four modules, three of W0ABC and one of KD0ABC, but the
    // active row is also the last one, so a single channel is written.
    view.rows = 3; // only channel 3 is left
    Apply({{"Repeaters", "USA Midwest"}}, [](CDRMemDStarCalc& d) {
        EXPECT_FALSE(Ctl<wxCheckBox>(&d, 1093)->GetValue());
        EXPECT_FALSE(plat::GetDlgItem(&d, 1093)->IsEnabled());
        EXPECT_FALSE(plat::GetDlgItem(&d, 1096)->IsEnabled());
        EXPECT_TRUE(plat::GetDlgItem(&d, 1098)->IsEnabled());
        suitetest::Choose(Ctl<wxChoice>(&d, 1098), 1);
    });
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].wParam, 3u);
    EXPECT_EQ(+channels[0].record.bank, 1);
}

TEST_F(DRMemCalc, GroupNumbersFromTheTenthOnHaveFourCharacters) {
    wxString list;
    // Numbers 1 to 9 with their two spaces take three characters, while 10 and 11 take four, so a
    // fixed cut of three would leave a space before G10 and G11.
    for (int i = 1; i <= 11; ++i)
        list << (i > 1 ? "\t" : "") << wxString::Format("%d", i) << "  G" << i;
    view.drGroupList = list;
    CDRMemDStarCalc dlg(view.GetSafeHwnd());
    RunDialog<CDRMemDStarCalc>(dlg, Labels(5), [](CDRMemDStarCalc& d) {
        ASSERT_EQ(d.GetGroupTable().size(), 11u);
        EXPECT_EQ(d.GetGroupTable()[0], "G1");
        EXPECT_EQ(d.GetGroupTable()[10], "G11");
    });
}

TEST_F(DRMemCalc, ADeletedDatabaseAsksForAnUpdateAndEnds) {
    wxRemoveFile(Setting("DBPath2"));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDRMemDStarCalc dlg(view.GetSafeHwnd());
    // RunDialog returns how often the dialog was shown; 0 means it ended before appearing, so the
    // empty body is not run.
    EXPECT_EQ(RunDialog<CDRMemDStarCalc>(dlg, Labels(5), [](CDRMemDStarCalc&) {}), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(Setting("DStar Version"), "1");
}

} // namespace
