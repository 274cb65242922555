// The advanced route calculator over a real "dstar2.db": the source lists, the two trees, and the channels
// one Apply writes in their order.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Dialogkit/GroupCheck.h"
#include "Dialogkit/tests/gui/DStarTestSupport.h"
#include "Platform/MessageBox.h"

namespace {

using namespace dstartest;

// Drives the advanced dialog through its control ids over a freshly made database and compares the
// channels it sends to its owner with expected records. A test builds the dialog on the handle of
// a RecordingView, and RunDialog hands the running dialog to a callback that chooses a source,
// ticks boxes or tree entries and clicks Apply (1039). What was written is read from the view
// afterwards, and the remembered choices from the settings. The database path must be in the
// settings before the dialog runs, which is why SetUp stores it first.
class AdvancedCalc : public testing::Test {
protected:
    void SetUp() override { SetSetting("DBPath2", MakeDStar2Db()); }

    // Chooses by visible text, so a missing entry shows up as a wrong list and not as a wrong
    // index.
    static void Pick(CDStarCalcAdvanced& d, int id, const wxString& text) {
        suitetest::Choose(Ctl<wxChoice>(&d, id), text);
    }
    // USA, Colorado: Denver and W0ABC follow as the only entries; then the module of the given letter.
    static void SourceW0ABC(CDStarCalcAdvanced& d, const wxString& module) {
        // The order matters: the state list is filled from the country, and the city and call sign
        // follow from the state.
        Pick(d, 2006, "United States");
        Pick(d, 1086, "Colorado");
        // A failed ASSERT leaves this helper only; the calling test goes on without a module
        // chosen.
        ASSERT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "W0ABC");
        // The list shows frequency and offset, not the letter. 447.9750 -5.0000 is module B of
        // W0ABC and 145.3400 -0.6000 is module C.
        suitetest::Choose(Ctl<wxListBox>(&d, 2009), module);
    }
    static wxString Text(CDStarCalcAdvanced& d, int id) { return Ctl<wxTextCtrl>(&d, id)->GetValue(); }
    // Clicks the check boxes of the fixed channels that are ticked, so that none is.
    static void UntickFixedChannels(CDStarCalcAdvanced& d, std::initializer_list<int> checks) {
        // A click toggles, so each id passed must belong to a box that is ticked; a clear one
        // would become ticked and add a channel.
        for (int check : checks)
            suitetest::Click(Ctl<wxCheckBox>(&d, check));
    }
    // The path starts at the root entry and may stop at a branch. Ticking a branch takes in the
    // repeaters under it, as the Omaha tick below shows.
    static void Tick(CXHtmlTree* tree, const std::vector<wxString>& path) {
        suitetest::ClickTreeCheck(tree, FindItem(tree, path));
    }

    // Being a fixture member, it is new for each test and outlives the dialogs, which are locals
    // of the test body.
    RecordingView view;
};

// Four fixed channels and two typed routes give six records in rows 3 to 8, all on the source
// module's frequencies.
TEST_F(AdvancedCalc, FixedChannelsAndRoutesOnTheSourceModule) {
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    const int runs = RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
        EXPECT_EQ(d.GetTitle(), "Advanced DSTAR Calculator");
        // Apply stays off until the source is complete down to the module.
        EXPECT_FALSE(plat::GetDlgItem(&d, 1039)->IsEnabled());
        SourceW0ABC(d, "447.9750 -5.0000");
        EXPECT_TRUE(plat::GetDlgItem(&d, 1039)->IsEnabled());
        // The call sign is padded to seven characters and the module letter stands eighth: W0ABC,
        // two spaces, B. The second field ends in G whatever the module is.
        EXPECT_EQ(Text(d, 2016), "W0ABC  B");
        EXPECT_EQ(Text(d, 2017), "W0ABC  G");
        const char* names[] = {"W0ABC  T", "W0ABC  E", "W0ABC  I", "W0ABC  U"};
        // The ids are matched to the names by position. They are not in ascending order, because
        // the channels are written in the order T, E, I, U.
        const int checks[] = {1066, 1064, 1065, 1067}, edits[] = {1076, 1077, 1078, 1079};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Text(d, edits[i]), names[i]);
            EXPECT_TRUE(Ctl<wxCheckBox>(&d, checks[i])->GetValue());
        }
        // Routes typed one a line, with a blank line between.
        wxTextCtrl* routes = Ctl<wxTextCtrl>(&d, 2019);
        suitetest::TypeKeys(routes, "W1XYZ");
        suitetest::PressKey(routes, WXK_RETURN);
        // The second Return makes the blank line and the one after the next route leaves an empty
        // last line. Neither may become a channel.
        suitetest::PressKey(routes, WXK_RETURN);
        // Ten characters, but a call field holds eight, so K2ABCDEF is expected below.
        suitetest::TypeKeys(routes, "K2ABCDEFGH");
        suitetest::PressKey(routes, WXK_RETURN);
        suitetest::ClickButton(&d, 1039);
        // Apply clears the fixed boxes and the typed routes, unlike the ticks in the trees, which
        // stay.
        for (int check : checks)
            EXPECT_FALSE(Ctl<wxCheckBox>(&d, check)->GetValue());
        EXPECT_EQ(Text(d, 2019), "");
        // The channel list moved one entry per channel written.
        EXPECT_EQ(Ctl<wxChoice>(&d, 2021)->GetStringSelection(), "Ch 9");
    });
    // A result of 1 shows that the dialog ran; the test of the deleted database expects 0.
    EXPECT_EQ(runs, 1);

    const auto channels = view.Channels();
    // ASSERT, not EXPECT, because the loop below indexes six entries.
    ASSERT_EQ(channels.size(), 6u);
    // Fixed channels come first, then the routes in the order typed. The echo, status and unlink
    // calls are seven spaces and a letter, so the letter is again the eighth character.
    const struct {
        const char* name;
        const char* comment;
        const char* yourCall;
    } want[] = {
        {"W0ABC  T", "Talk Channel", "CQCQCQ"},     {"W0ABC  E", "Echo Test Channel", "       E"},
        {"W0ABC  I", "Status Channel", "       I"}, {"W0ABC  U", "Unlink Channel", "       U"},
        {"W1XYZ", "Route to W1XYZ", "W1XYZ"},       {"K2ABCDEF", "Route to K2ABCDEF", "K2ABCDEF"},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The owner's active row is 3, so entry i of the table lands in channel 3 + i.
        const int channel = static_cast<int>(3 + i);
        EXPECT_EQ(channels[i].wParam, static_cast<WPARAM>(channel));
        EXPECT_EQ(channels[i].record.GetName(), want[i].name);
        EXPECT_EQ(channels[i].record.GetComment(), want[i].comment);
        // EXPECT_EQ takes its arguments by reference; the unary plus hands it a copy of the value
        // in place of the record's member.
        EXPECT_EQ(+channels[i].record.rxFrequency, 447975000u);
        // 447.9750 MHz less the 5.0000 MHz offset is 442.9750 MHz, kept in hertz.
        EXPECT_EQ(+channels[i].record.txFrequency, 442975000u);
        EXPECT_EQ(channels[i].record.offsetDirection, 3);
        // Calls gives the destination first, then the source module, then the gateway.
        EXPECT_EQ(view.Calls(channel), (std::vector<wxString>{want[i].yourCall, "W0ABC  B", "W0ABC  G"}));
    }
    // One pair for the whole Apply, however many channels it writes: on (1) before them and off
    // (0) after them.
    const auto bulk = view.Of(UM_BULK_UPDATE);
    ASSERT_EQ(bulk.size(), 2u);
    EXPECT_EQ(bulk[0].lParam, 1);
    EXPECT_EQ(bulk[1].lParam, 0);

    // The source is stored level by level as the texts shown in the lists, which is what the next
    // run looks up again.
    EXPECT_EQ(Setting("Country"), "United States");
    EXPECT_EQ(Setting("State"), "Colorado");
    EXPECT_EQ(Setting("City"), "Denver");
    EXPECT_EQ(Setting("Callsign"), "W0ABC");
    EXPECT_EQ(Setting("Module"), "447.9750 -5.0000");
}

// Checks the labels and nesting of both trees without ticking anything.
TEST_F(AdvancedCalc, TheRepeaterTreeGroupsByGroupStateOrCountryAndCity) {
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
        CXHtmlTree* tree = d.GetRepeaterTree();
        const wxTreeItemId root = FindItem(tree, {"Repeaters"});
        ASSERT_TRUE(root.IsOk());
        EXPECT_TRUE(tree->IsExpanded(root));
        // The groups are expected in alphabetical order; the written channels follow this display
        // order too.
        EXPECT_EQ(Children(tree, root),
                  (std::vector<wxString>{"Africa", "Japan", "Latin America", "USA Midwest"}));
        // A country named like its group gives no level of its own.
        EXPECT_TRUE(FindItem(tree, {"Repeaters", "Japan", "Osaka", "JP3YAA", "B 439.0300 -5.0000"}).IsOk());
        // South Africa has no states, so the country takes the level where USA Midwest has
        // Colorado and Nebraska.
        EXPECT_TRUE(FindItem(tree, {"Repeaters", "Africa", "South Africa", "Pretoria", "ZS6ABC"}).IsOk());
        EXPECT_EQ(Children(tree, FindItem(tree, {"Repeaters", "USA Midwest"})),
                  (std::vector<wxString>{"Colorado", "Nebraska"}));
        // Tree labels put the module letter in front and run A, B, C, so the 1293 MHz module comes
        // first.
        EXPECT_EQ(
            Children(tree, FindItem(tree, {"Repeaters", "USA Midwest", "Colorado", "Denver", "W0ABC"})),
            (std::vector<wxString>{"A 1293.0000 -20.0000", "B 447.9750 -5.0000", "C 145.3400 -0.6000"}));
        // Modules of 0 Hz are left out.
        EXPECT_EQ(Children(tree, FindItem(tree, {"Repeaters", "USA Midwest", "Nebraska", "Omaha", "KD0ABC"})),
                  (std::vector<wxString>{"C 145.1500 +0.6000"}));
        CXHtmlTree* reflectors = d.GetReflectorTree();
        EXPECT_EQ(Children(reflectors, FindItem(reflectors, {"Reflectors"})),
                  (std::vector<wxString>{"REF001C - Connecticut", "XRF012A - Somewhere"}));
    });
}

// Runs the same ticks twice: pass 0 routes to the repeaters and names channels by call, pass 1
// links to them and names channels by city.
TEST_F(AdvancedCalc, TickedRepeatersAreRoutedOrLinkedAndReflectorsLinked) {
    for (int routing : {0, 1}) {
        SCOPED_TRACE(routing);
        // An owner for each pass. The shared view would keep the three channels of the first pass
        // and break the count in the second.
        RecordingView owner;
        CDStarCalcAdvanced dlg(owner.GetSafeHwnd());
        RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
            SourceW0ABC(d, "145.3400 -0.6000");
            // Otherwise the four fixed channels would be written first and push the ticked ones
            // down from row 3.
            UntickFixedChannels(d, {1066, 1064, 1065, 1067});
            suitetest::Choose(Ctl<wxChoice>(&d, 1081), routing);
            if (routing == 1)
                suitetest::Click(Ctl<wxRadioButton>(&d, 1070));
            CXHtmlTree* repeaters = d.GetRepeaterTree();
            // Ticked before Japan although it stands after it in the tree, so the rows below prove
            // that display order decides and not the order of ticking.
            Tick(repeaters, {"Repeaters", "USA Midwest", "Nebraska", "Omaha"});
            Tick(repeaters, {"Repeaters", "Japan", "Osaka", "JP3YAA"});
            // Repeaters are counted, not tree nodes: a tick on a city and one on a call sign give
            // 2.
            EXPECT_EQ(Ctl<wxStaticText>(&d, 1072)->GetLabel(), "2 repeaters selected");
            CXHtmlTree* reflectors = d.GetReflectorTree();
            Tick(reflectors, {"Reflectors", "XRF012A - Somewhere"});
            EXPECT_EQ(Ctl<wxStaticText>(&d, 1073)->GetLabel(), "1 reflectors selected");
            suitetest::ClickButton(&d, 1039);
            // The ticks stay until Reset.
            EXPECT_EQ(repeaters->GetCheckedCount(), 2);
            // Reset clears the ticks, and the label has to follow.
            suitetest::ClickButton(&d, 1054);
            EXPECT_EQ(Ctl<wxStaticText>(&d, 1072)->GetLabel(), "0 repeaters selected");
        });
        const auto channels = owner.Channels();
        ASSERT_EQ(channels.size(), 3u);
        // Display order: Japan before USA Midwest, then the reflector.
        const wxString japan = routing ? "JP3YAABL" : "/JP3YAAB";
        // Both forms fill eight characters: a route is a slash, the six-character call and the
        // module, as in /KD0ABCC; a link is the call, the module and L, as in KD0ABCCL.
        const wxString omaha = routing ? "KD0ABCCL" : "/KD0ABCC";
        EXPECT_EQ(owner.Calls(3), (std::vector<wxString>{japan, "W0ABC  C", "W0ABC  G"}));
        EXPECT_EQ(owner.Calls(4), (std::vector<wxString>{omaha, "W0ABC  C", "W0ABC  G"}));
        // Only the name depends on the radio button; the comment is the city in both passes.
        EXPECT_EQ(channels[0].record.GetName(), routing ? "Osaka" : japan);
        EXPECT_EQ(channels[0].record.GetComment(), "Osaka");
        EXPECT_EQ(channels[1].record.GetName(), routing ? "Omaha" : omaha);
        // Every channel is on the source's frequency.
        EXPECT_EQ(+channels[1].record.rxFrequency, 145340000u);
        // Reflectors are linked in both passes, and their name stays the call even when repeaters
        // are named by city.
        EXPECT_EQ(owner.Calls(5)[0], "XRF012AL");
        EXPECT_EQ(channels[2].record.GetName(), "XRF012AL");
        EXPECT_EQ(channels[2].record.GetComment(), "XRF012A - Somewhere");
        // A missing value reads as 9, which matches neither pass, so an absent setting cannot go
        // unnoticed.
        EXPECT_EQ(plat::Registry::User().ReadDword(dstar::kSettingsKey, "RepeaterRouting").value_or(9),
                  static_cast<DWORD>(routing));
        EXPECT_EQ(plat::Registry::User().ReadDword(dstar::kSettingsKey, "ChannelName").value_or(9),
                  static_cast<DWORD>(routing));
    }
}

// With the active row at 3 and four rows in all, 4 - 3 + 1 = 2 channels fit.
TEST_F(AdvancedCalc, TheTreesStopAtTheLastChannel) {
    view.rows = 4; // channels 3 and 4 are left
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalcAdvanced>(dlg, Labels(4), [&](CDStarCalcAdvanced& d) {
        SourceW0ABC(d, "145.3400 -0.6000");
        UntickFixedChannels(d, {1066, 1064, 1065, 1067});
        // The two ticked branches together hold more entries than the two rows left, so the
        // writing must stop by itself.
        Tick(d.GetRepeaterTree(), {"Repeaters", "USA Midwest"});
        Tick(d.GetReflectorTree(), {"Reflectors"});
        suitetest::ClickButton(&d, 1039);
    });
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 2u);
    // The unsigned literals match the unsigned message parameter; a signed one would draw a
    // comparison warning.
    EXPECT_EQ(channels[0].wParam, 3u);
    EXPECT_EQ(channels[1].wParam, 4u);
}

// A hotspot takes the place of the repeater source: its frequency and name are typed, and the call
// fields are built from them.
TEST_F(AdvancedCalc, HotspotSourceWithMinusAndCompletedRepeaterFields) {
    view.nameLength = 8;
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
        suitetest::Click(Ctl<CGroupCheck>(&d, 1090));
        // The two group boxes exclude each other, but the other one is cleared through the event
        // loop, so the test waits up to 2000 ms. The check after it catches a timeout.
        suitetest::RunEventLoopUntil([&] { return Ctl<CGroupCheck>(&d, 1089)->GetCheck() == BST_UNCHECKED; },
                                     2000);
        EXPECT_EQ(Ctl<CGroupCheck>(&d, 1089)->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(plat::GetDlgItem(&d, 2006)->IsEnabled());
        EXPECT_TRUE(plat::GetDlgItem(&d, 1068)->IsEnabled());
        // Typed, then the user moves on to the name.
        suitetest::TypeKeys(Ctl<wxTextCtrl>(&d, 1068), "145");
        // Typing here takes the focus from the frequency field, and leaving that field is what
        // completes 145 to 145.00000.
        suitetest::TypeKeys(Ctl<wxTextCtrl>(&d, 1091), "N0CALL");
        EXPECT_EQ(Text(d, 1068), "145.00000");
        EXPECT_TRUE(plat::GetDlgItem(&d, 1039)->IsEnabled());
        suitetest::Click(Ctl<wxCheckBox>(&d, 1075));
        // Tab leaves the name field, after which the call fields are filled from the name.
        suitetest::PressKey(Ctl<wxTextCtrl>(&d, 1091), WXK_TAB);
        // N0CALL has six characters, so one space pads it to seven. The letter is C, as for the
        // 145 MHz repeaters of the database.
        EXPECT_EQ(Text(d, 2016), "N0CALL C");
        EXPECT_EQ(Text(d, 2017), "N0CALL G");
        EXPECT_EQ(Text(d, 1076), "N0CALL T");
        suitetest::Choose(Ctl<wxChoice>(&d, 2010), "Minus");
        // 1066 is left ticked, so the talk channel is the only one written.
        UntickFixedChannels(d, {1064, 1065, 1067});
        suitetest::ClickButton(&d, 1039);
    });
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 1u);
    const StdMemory& r = channels[0].record;
    EXPECT_EQ(+r.rxFrequency, 145000000u);
    // Minus sets only the direction: the record says 3, yet the offset is 0 and transmit equals
    // receive.
    EXPECT_EQ(+r.txFrequency, 145000000u);
    EXPECT_EQ(+r.offsetFrequency, 0u);
    EXPECT_EQ(r.offsetDirection, 3);
    EXPECT_EQ(view.Calls(3), (std::vector<wxString>{"CQCQCQ", "N0CALL C", "N0CALL G"}));
    // Stored as digits without the point: 145.00000 becomes 14500000.
    EXPECT_EQ(Setting("DVAPFrequency"), "14500000");
    EXPECT_EQ(Setting("DVAPName"), "N0CALL");
}

// Without states the state list is skipped, and single entries below the country are chosen by
// themselves.
TEST_F(AdvancedCalc, ACountryWithoutStatesListsItsCitiesAtOnce) {
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
        Pick(d, 2006, "South Africa");
        EXPECT_FALSE(plat::GetDlgItem(&d, 1086)->IsEnabled());
        EXPECT_EQ(Ctl<wxChoice>(&d, 2007)->GetStringSelection(), "Pretoria");
        EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "ZS6ABC");
        EXPECT_EQ(Text(d, 2016), "ZS6ABC B");
        Pick(d, 2006, "United States");
        EXPECT_TRUE(plat::GetDlgItem(&d, 1086)->IsEnabled());
        // Two states and none chosen yet, so the cities of the country before must be gone and
        // Apply must be off again.
        EXPECT_EQ(Ctl<wxChoice>(&d, 1086)->GetCount(), 2u);
        EXPECT_EQ(Ctl<wxChoice>(&d, 2007)->GetCount(), 0u);
        EXPECT_FALSE(plat::GetDlgItem(&d, 1039)->IsEnabled());
    });
}

// Two searches succeed and the third fails; the failure must give one message and leave the source
// alone.
TEST_F(AdvancedCalc, SearchFindsARepeaterByCallSignOrSaysSo) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
        // The leading space and the small letters are deliberate: the search has to match W0ABC
        // all the same.
        suitetest::TypeKeys(Ctl<wxTextCtrl>(&d, 1074), " w0abc");
        suitetest::ClickButton(&d, 1055);
        EXPECT_EQ(Ctl<wxChoice>(&d, 2006)->GetStringSelection(), "United States");
        EXPECT_EQ(Ctl<wxChoice>(&d, 1086)->GetStringSelection(), "Colorado");
        EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "W0ABC");
        // A search goes on to choose a module as well, here C.
        EXPECT_EQ(Text(d, 2016), "W0ABC  C");
        suitetest::TypeKeys(Ctl<wxTextCtrl>(&d, 1074), "kd0abc");
        suitetest::ClickButton(&d, 1055);
        EXPECT_EQ(Ctl<wxChoice>(&d, 1086)->GetStringSelection(), "Nebraska");
        EXPECT_EQ(Text(d, 2016), "KD0ABC C");
        suitetest::TypeKeys(Ctl<wxTextCtrl>(&d, 1074), "W9OLD"); // not active
        suitetest::ClickButton(&d, 1055);
        // The repeater found before stays chosen after a search without a result.
        EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "KD0ABC");
    });
    // One box for three searches, so the two that succeeded said nothing.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "No Results");
}

// The five settings must name an existing chain, since each list is filled from the choice above
// it.
TEST_F(AdvancedCalc, TheRememberedSourceIsChosenAgain) {
    SetSetting("Country", "United States");
    SetSetting("State", "Nebraska");
    SetSetting("City", "Omaha");
    SetSetting("Callsign", "KD0ABC");
    SetSetting("Module", "145.1500 +0.6000");
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalcAdvanced>(dlg, Labels(20), [&](CDStarCalcAdvanced& d) {
        EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "KD0ABC");
        EXPECT_EQ(Ctl<wxListBox>(&d, 2009)->GetStringSelection(), "145.1500 +0.6000");
        // Apply is ready without any action by the user, because the module was restored too.
        EXPECT_TRUE(plat::GetDlgItem(&d, 1039)->IsEnabled());
        // The remembered name choice does not carry over: the dialog starts at the call sign.
        EXPECT_TRUE(Ctl<wxRadioButton>(&d, 1069)->GetValue());
    });
}

TEST_F(AdvancedCalc, ADeletedDatabaseAsksForAnUpdateAndEnds) {
    // The setting stays and now points to a file that is gone.
    wxRemoveFile(Setting("DBPath2"));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDStarCalcAdvanced dlg(view.GetSafeHwnd());
    // The result 0 means the dialog ended early, so the empty callback had nothing to check.
    EXPECT_EQ(RunDialog<CDStarCalcAdvanced>(dlg, Labels(5), [](CDStarCalcAdvanced&) {}), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "DStar Calc");
    EXPECT_EQ(Setting("DStar Version"), "1");
    // The path that no longer exists is replaced in the settings by the default place.
    EXPECT_TRUE(Setting("DBPath2").EndsWith("/Wavesmiths/dstar2.db"));
}

} // namespace
