// The route calculator over a real "dstar" file: the route fields each function builds, what Apply writes
// into the owner, the gateway question, the hotspot frequency, the remembered choices and a missing database.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "Dialogkit/tests/gui/DStarTestSupport.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

using namespace dstartest;

// Drives the basic route calculator over a real database and checks both the fields it shows and
// the messages its owner receives. A test sets a function and a source, and for some functions a
// destination, then compares the texts built from them; where Apply (1039) is clicked, the
// RecordingView holds the messages in the order sent. RunDialog runs a callback on the live
// dialog. Settings outlast a dialog within a test, so a second dialog starts from the choices of
// the first unless the key is deleted.
class RouteCalc : public testing::Test {
protected:
    // Stored before a test body builds its dialog; tests of a missing or broken database overwrite
    // the path.
    void SetUp() override { SetSetting("DBPath", MakeDStarDb()); }

    // Chooses a list entry by its text.
    static void Pick(CDStarCalc& d, int id, const wxString& text) {
        suitetest::Choose(Ctl<wxChoice>(&d, id), text);
    }
    // The enumerators of CDStarCalc serve directly as positions in the function list.
    static void Function(CDStarCalc& d, int function) {
        suitetest::Choose(Ctl<wxChoice>(&d, 2011), function);
    }
    // Country, city and call sign must be picked in this order, as each choice fills the next
    // list.
    static void Source(CDStarCalc& d, const wxString& country, const wxString& city, const wxString& call) {
        Pick(d, 2006, country);
        Pick(d, 2007, city);
        // A city can choose a call sign by itself, so a pick is needed only when another one, or
        // none, is selected.
        if (Ctl<wxChoice>(&d, 2008)->GetStringSelection() != call)
            Pick(d, 2008, call);
    }
    static wxString Text(CDStarCalc& d, int id) { return Ctl<wxTextCtrl>(&d, id)->GetValue(); }
    static std::vector<wxString> Items(wxListBox* list) { return suitetest::Entries(list); }

    // Answers the dialog's questions about bands, name length and row, and records what it sends.
    RecordingView view;
};

// Follows one route from the lists to the record and applies it twice, to see the row move on.
TEST_F(RouteCalc, EchoTestFromA144ModuleWritesOneChannelWithItsRouteFields) {
    CDStarCalc dlg(view.GetSafeHwnd());
    const int runs = RunDialog<CDStarCalc>(dlg, Labels(20), [&](CDStarCalc& d) {
        EXPECT_EQ(d.GetTitle(), "DStar Calc");
        // The channel list holds the owner's rows and starts at its active row, auto-increment on.
        EXPECT_EQ(Ctl<wxChoice>(&d, 2021)->GetCount(), 20u);
        EXPECT_EQ(Ctl<wxChoice>(&d, 2021)->GetStringSelection(), "Ch 3");
        // With this box ticked, the second Apply below goes to channel 4 and does not overwrite
        // channel 3.
        EXPECT_TRUE(Ctl<wxCheckBox>(&d, 2022)->GetValue());

        Function(d, CDStarCalc::kEchoTest);
        Source(d, "United States", "Denver", "W0ABC");
        // Modules in the order C, B, A; the first is chosen.
        EXPECT_EQ(Items(Ctl<wxListBox>(&d, 2009)),
                  (std::vector<wxString>{"145.3400 -0.6000", "447.9750 -5.0000", "1293.0000 -20.0000"}));
        // The call is padded to seven characters and the letter stands eighth: C for the module, G
        // for the gateway, E for the echo test.
        EXPECT_EQ(Text(d, 2016), "W0ABC  C");
        EXPECT_EQ(Text(d, 2017), "W0ABC  G");
        EXPECT_EQ(Text(d, 2018), "W0ABC  E");
        EXPECT_EQ(Text(d, 2020), "W0ABC  E");
        EXPECT_EQ(Text(d, 2015), "145.3400 -0.6000");
        // Clicked twice with nothing changed between, so a difference between the two channels can
        // come only from the row.
        suitetest::ClickButton(&d, 1039);
        suitetest::ClickButton(&d, 1039);
    });
    EXPECT_EQ(runs, 1);

    // Each Apply: bulk on, the record, three route fields, bulk off, leave row; the next Apply one row on.
    std::vector<UINT> order;
    // The three questions to the owner are left out: they change nothing there, and their number
    // and place are not under test.
    for (const Written& w : view.sent)
        if (w.message != UM_GET_BAND_FLAGS && w.message != UM_GET_NAME_LENGTH &&
            w.message != UM_GET_ROW_POSITION)
            order.push_back(w.message);
    // The order is the point here: record and route fields lie between bulk on and bulk off, and
    // the row is left last.
    const std::vector<UINT> one = {UM_BULK_UPDATE,    UM_WRITE_CHANNEL, UM_SET_DSTAR_CALL, UM_SET_DSTAR_CALL,
                                   UM_SET_DSTAR_CALL, UM_BULK_UPDATE,   UM_LEAVE_ROW};
    std::vector<UINT> two = one;
    // Copied from the separate vector, because a vector must not insert a range of its own
    // elements.
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(order, two);
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].wParam, 3u);
    EXPECT_EQ(channels[1].wParam, 4u);
    // The route fields come back as destination, source module, gateway.
    EXPECT_EQ(view.Calls(3), (std::vector<wxString>{"W0ABC  E", "W0ABC  C", "W0ABC  G"}));
    // The first two bulk messages belong to the first Apply: 1 switches on, 0 switches off.
    EXPECT_EQ(view.Of(UM_BULK_UPDATE)[0].lParam, 1);
    EXPECT_EQ(view.Of(UM_BULK_UPDATE)[1].lParam, 0);
    EXPECT_EQ(view.Of(UM_LEAVE_ROW)[0].wParam, 3u);

    const StdMemory& r = channels[0].record;
    EXPECT_EQ(r.inUse, 1);
    EXPECT_EQ(r.operatingMode, kOperatingModeDV);
    EXPECT_EQ(+r.rxFrequency, 145340000u);
    // The 0.6000 MHz of the list in hertz; the sign is kept apart, in the direction.
    EXPECT_EQ(+r.offsetFrequency, 600000u);
    EXPECT_EQ(r.offsetDirection, 3); // -DUP
    // 145340000 - 600000 = 144740000.
    EXPECT_EQ(+r.txFrequency, 144740000u);
    EXPECT_EQ(r.ctcssTone, 10);
    EXPECT_EQ(r.rxCtcssTone, 10);
    EXPECT_EQ(r.txPower, 2);
    // The unary plus promotes a narrow member to int, so a failure prints a number and not a
    // character.
    EXPECT_EQ(+r.bank, 0xFF);
    EXPECT_EQ(r.GetName(), "W0ABC  E");
    EXPECT_EQ(r.longName, 0);
}

// Runs a table of functions over one source, so that only the function makes the difference.
TEST_F(RouteCalc, EachFunctionBuildsItsRouteFields) {
    // The name is not always the destination call: unlinking sends seven spaces and U but is named
    // W0ABC  U. The second repeater field ends in G except for the plain local repeater.
    const struct {
        int function;
        const char* yourCall;
        const char* rpt2;
        const char* name;
    } cases[] = {
        // The destination follows the source here, so RPT2 names its first module.
        {CDStarCalc::kLocalRepeater, "CQCQCQ", "W0ABC  C", "W0ABC  C"},
        {CDStarCalc::kLocalRepeaterWithGateway, "CQCQCQ", "W0ABC  G", "W0ABC  G"},
        {CDStarCalc::kRepeaterStatus, "W0ABC  I", "W0ABC  G", "W0ABC  I"},
        {CDStarCalc::kSourceRoute, "", "W0ABC  G", ""}, // no destination module chosen
        {CDStarCalc::kSpecificUser, "CQCQCQ", "W0ABC  G", "CQCQCQ"},
        {CDStarCalc::kUnlink, "       U", "W0ABC  G", "W0ABC  U"},
    };
    for (const auto& c : cases) {
        // Names the function's number in a failure, as the checks are the same for each row.
        SCOPED_TRACE(c.function);
        RecordingView owner;
        // A new dialog for each row, though the settings of the row before remain; function and
        // source are therefore set again each time.
        CDStarCalc dlg(owner.GetSafeHwnd());
        RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
            Function(d, c.function);
            Source(d, "United States", "Denver", "W0ABC");
            EXPECT_EQ(Text(d, 2016), "W0ABC  C");
            EXPECT_EQ(Text(d, 2018), c.yourCall);
            EXPECT_EQ(Text(d, 2017), c.rpt2);
            EXPECT_EQ(Text(d, 2020), c.name);
        });
    }
}

// The same destination is written in two ways, depending on whether it is linked or routed to.
TEST_F(RouteCalc, DestinationRouteAndLinkUseTheDestinationModule) {
    CDStarCalc dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
        Function(d, CDStarCalc::kLinkToRepeater);
        Source(d, "United States", "Denver", "W0ABC");
        // The destination lists hold gateway repeaters only.
        wxChoice* countries = Ctl<wxChoice>(&d, 2010);
        // Germany and the United States remain.
        EXPECT_EQ(countries->GetCount(), 2u);
        // 2010 is the destination country in this dialog; in the advanced one the same id is the
        // offset direction.
        Pick(d, 2010, "Germany");
        Pick(d, 2012, "Berlin");
        // One gateway call sign: chosen at once with its only module, B.
        EXPECT_EQ(Ctl<wxChoice>(&d, 2013)->GetStringSelection(), "DB0ABC");
        // A link is the call, the module and L: DB0ABC, B, L.
        EXPECT_EQ(Text(d, 2018), "DB0ABCBL");
        Function(d, CDStarCalc::kSourceRoute);
        // Source and destination are picked again, so the check does not depend on what survives a
        // change of function.
        Source(d, "United States", "Denver", "W0ABC");
        Pick(d, 2010, "Germany");
        Pick(d, 2012, "Berlin");
        // A route starts with a slash and has no L: /, DB0ABC, B. Both forms come to eight
        // characters.
        EXPECT_EQ(Text(d, 2018), "/DB0ABCB");
    });
}

// The radio's bands limit the source, which it must reach itself, but not the destination.
TEST_F(RouteCalc, ARadioWithOnly144MHzSeesOnlyCModulesAtTheSource) {
    // Set before the dialog is built, since the dialog asks the owner for this value. Here 4
    // stands for 144 MHz alone; the hotspot test uses 2 for 430 MHz.
    view.bandFlags = 4;
    CDStarCalc dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
        Function(d, CDStarCalc::kLinkToRepeater);
        // The call sign can still be picked although none of its modules suits the radio.
        Source(d, "Germany", "Berlin", "DB0ABC");
        // Berlin's only module is on 430 MHz: nothing to offer, Apply is off.
        EXPECT_EQ(Items(Ctl<wxListBox>(&d, 2009)), (std::vector<wxString>{"No Repeaters Available"}));
        // The list is not empty, as it holds the notice, so Apply cannot go by the number of
        // entries.
        EXPECT_FALSE(plat::GetDlgItem(&d, 1039)->IsEnabled());
        Source(d, "United States", "Denver", "W0ABC");
        // Of the three modules of W0ABC only C is left; those on 447 and 1293 MHz are dropped.
        EXPECT_EQ(Items(Ctl<wxListBox>(&d, 2009)), (std::vector<wxString>{"145.3400 -0.6000"}));
        EXPECT_TRUE(plat::GetDlgItem(&d, 1039)->IsEnabled());
        // The destination shows every module.
        Pick(d, 2010, "United States");
        // Only the country was picked: city and call sign followed by themselves, and all three
        // modules are listed.
        EXPECT_EQ(Items(Ctl<wxListBox>(&d, 2014)).size(), 3u);
    });
}

// Tries both answers to the question; No takes the city back, Yes goes on with it.
TEST_F(RouteCalc, ACityWithoutGatewaysAsksBeforeItIsUsed) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // A remembered city would ask already while the dialog starts.
        const wxString path = Setting("DBPath");
        // This deletes the database path too, so it was read before and is put back after.
        plat::Registry::User().DeleteKey(dstar::kSettingsKey);
        SetSetting("DBPath", path);
        RecordingView owner;
        CDStarCalc dlg(owner.GetSafeHwnd());
        // Made inside the loop, so each pass has its own answer and its own count of boxes.
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
            // This function routes through the gateway, which is what makes a city without one
            // questionable.
            Function(d, CDStarCalc::kLocalRepeaterWithGateway);
            Pick(d, 2006, "United States");
            Pick(d, 2007, "Boulder");
            if (answer == IDNO) {
                // After No neither the city nor call signs of it may remain.
                EXPECT_EQ(Ctl<wxChoice>(&d, 2007)->GetSelection(), wxNOT_FOUND);
                EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetCount(), 0u);
            } else {
                EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "K0XYZ");
                // After Yes the field is built with G as usual, although the city has no gateway.
                EXPECT_EQ(Text(d, 2017), "K0XYZ  G");
            }
        });
        // Exactly one question for each pass; a second one would mean the answer was not kept.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text,
                  "This city does not appear to have any Gateway systems\nDo you want to use it anyway?");
        EXPECT_EQ(boxes.Calls()[0].caption, "DStar Calc");
    }
}

// The hotspot replaces the repeater lists: its frequency is typed and its route depends on a
// function list of its own.
TEST_F(RouteCalc, HotspotFrequencyIsFilledToEightDigits) {
    view.bandFlags = 2;
    CDStarCalc dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
        Function(d, CDStarCalc::kDVAccessPoint);
        // The country list gives way to the list of hotspot functions, 2027.
        EXPECT_FALSE(plat::GetDlgItem(&d, 2006)->IsShown());
        EXPECT_TRUE(plat::GetDlgItem(&d, 2027)->IsShown());
        // Nothing entered on a 430 MHz radio: its band's default.
        EXPECT_EQ(Text(d, 5000), "440.00000");
        // The same frequency with six decimals here and five in the entry field.
        EXPECT_EQ(Text(d, 2015), "440.000000");
        EXPECT_EQ(Text(d, 2016), "DIRECT");
        // DVAP has four characters, so three spaces bring E to the eighth place.
        EXPECT_EQ(Text(d, 2018), "DVAP   E");
        // A frequency typed, then the user moves on.
        suitetest::TypeKeys(Ctl<wxTextCtrl>(&d, 5000), "145");
        // Leaving the field completes the number. 145 is taken although the radio is set to 430
        // MHz: the band gave only the default.
        suitetest::PressKey(Ctl<wxTextCtrl>(&d, 5000), WXK_TAB);
        EXPECT_EQ(Text(d, 5000), "145.00000");
        EXPECT_EQ(Text(d, 2015), "145.000000");
        suitetest::Choose(Ctl<wxChoice>(&d, 2027), CDStarCalc::kDVUnlink);
        EXPECT_EQ(Text(d, 2018), "       U");
        // Here the name is the bare command, while unlinking a repeater puts its call sign in
        // front.
        EXPECT_EQ(Text(d, 2020), "       U");
        suitetest::ClickButton(&d, 1039);
    });
    const auto channels = view.Channels();
    ASSERT_EQ(channels.size(), 1u);
    // Transmit equals receive and the direction is 0, as a hotspot has no offset here.
    EXPECT_EQ(+channels[0].record.rxFrequency, 145000000u);
    EXPECT_EQ(+channels[0].record.txFrequency, 145000000u);
    EXPECT_EQ(channels[0].record.offsetDirection, 0);
    // Eight digits without the point: 145.00000 is stored as 14500000.
    EXPECT_EQ(Setting("DVAPFrequency"), "14500000");
}

// A reflector as destination: the route comes from a row of the report list.
TEST_F(RouteCalc, AReflectorGivesItsNameWithL) {
    CDStarCalc dlg(view.GetSafeHwnd());
    RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
        Function(d, CDStarCalc::kLinkToReflector);
        Source(d, "United States", "Denver", "W0ABC");
        wxListCtrl* reflectors = Ctl<wxListCtrl>(&d, 2026);
        // The list is needed for this function, so it must be visible before a row can be clicked.
        EXPECT_TRUE(reflectors->IsShown());
        ASSERT_EQ(reflectors->GetItemCount(), 2);
        // Column 1 holds the place, and the row is clicked by its position.
        EXPECT_EQ(reflectors->GetItemText(0, 1), "Connecticut");
        suitetest::ClickListItem(reflectors, 0);
        // REF001, module C and L make up the eight characters.
        EXPECT_EQ(Text(d, 2018), "REF001CL");
        EXPECT_EQ(Text(d, 2020), "REF001CL");
        EXPECT_EQ(Text(d, 2017), "W0ABC  G");
    });
}

// The inner block ends the first dialog before the second is built, so the second can know the
// choices only from the settings.
TEST_F(RouteCalc, TheChoicesAreRememberedForTheNextRun) {
    {
        CDStarCalc dlg(view.GetSafeHwnd());
        RunDialog<CDStarCalc>(dlg, Labels(5), [&](CDStarCalc& d) {
            Function(d, CDStarCalc::kEchoTest);
            Source(d, "United States", "Denver", "W0ABC");
            // The second module, not the first that is chosen by default; otherwise a forgotten
            // module would look like a remembered one.
            suitetest::Choose(Ctl<wxListBox>(&d, 2009), 1);
        });
    }
    EXPECT_EQ(Setting("Function"), "<missing>"); // a DWORD, not a text
    // The fallback 99 fits no expected value, so a missing entry fails.
    EXPECT_EQ(plat::Registry::User().ReadDword(dstar::kSettingsKey, "Function").value_or(99), 2u);
    EXPECT_EQ(Setting("Country"), "United States");
    EXPECT_EQ(Setting("City"), "Denver");
    EXPECT_EQ(Setting("Callsign"), "W0ABC");
    EXPECT_EQ(Setting("Module"), "447.9750 -5.0000");

    CDStarCalc again(view.GetSafeHwnd());
    RunDialog<CDStarCalc>(again, Labels(5), [&](CDStarCalc& d) {
        EXPECT_EQ(Ctl<wxChoice>(&d, 2011)->GetSelection(), CDStarCalc::kEchoTest);
        EXPECT_EQ(Ctl<wxChoice>(&d, 2008)->GetStringSelection(), "W0ABC");
        EXPECT_EQ(Ctl<wxListBox>(&d, 2009)->GetStringSelection(), "447.9750 -5.0000");
        // B, where a fresh choice of W0ABC would give C.
        EXPECT_EQ(Text(d, 2016), "W0ABC  B");
    });
}

// The folder exists but the file does not, so the dialog must end before it shows its lists.
TEST_F(RouteCalc, AMissingDatabaseAsksForAnUpdateAndEnds) {
    const std::string folder = suitetest::MakeTempDir("gone");
    SetSetting("DBPath", folder + "/dstar");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDStarCalc dlg(view.GetSafeHwnd());
    // 0, in contrast to the broken file further down, where the dialog still runs.
    EXPECT_EQ(RunDialog<CDStarCalc>(dlg, Labels(5), [](CDStarCalc&) {}), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "An update is needed for the DStar data.\n\nTo get the update click on Check "
              "For Updates in the Help menu.");
    EXPECT_EQ(Setting("DStar Version"), "1");
    // The path that is not there gives way to the default one, which is stored for the updater.
    EXPECT_TRUE(Setting("DBPath").EndsWith("/Vantrel V5/Wavesmiths/dstar"));
    // The dialog ended before there were choices to store, so the value is absent and not merely
    // empty.
    EXPECT_EQ(Setting("Country"), "<missing>");
    EXPECT_TRUE(view.Channels().empty());
}

// Without a stored path the default folder is searched, and the name there is matched without
// regard to case.
TEST_F(RouteCalc, TheDatabaseTheUpdaterPutInTheDataFolderIsFoundWhateverItsCase) {
    const wxString folder = AppendPath(plat::GetUserDataFolder(), "Wavesmiths");
    // wxCopyFile creates no folders, so the whole path is made first.
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // DStar in place of dstar: on a file system that minds case, a plain open of the default name
    // would miss it.
    ASSERT_TRUE(wxCopyFile(Setting("DBPath"), AppendPath(folder, "DStar")));
    // A stored path that exists would be used, and the search would not be tested.
    plat::Registry::User().DeleteValue(dstar::kSettingsKey, "DBPath");
    CDStarCalc dlg(view.GetSafeHwnd());
    EXPECT_EQ(RunDialog<CDStarCalc>(
                  dlg, Labels(5), [](CDStarCalc& d) { EXPECT_EQ(Ctl<wxChoice>(&d, 2006)->GetCount(), 2u); }),
              1);
    // The path must carry the spelling found on disk, as that is the one that opens.
    EXPECT_EQ(dlg.GetDatabasePath(), AppendPath(folder, "DStar"));
}

// The file exists, so the check for a missing database passes, and the failure comes when it is
// read.
TEST_F(RouteCalc, AFileThatIsNoDatabaseIsReportedAndTheListsStayEmpty) {
    const std::string path = suitetest::MakeTempDir("junk") + "/dstar";
    wxFile junk(path, wxFile::write);
    // The content matters: SQLite accepts an empty file as an empty database, but not 4000 bytes
    // of x.
    junk.Write(wxString('x', 4000));
    // Closed here so that the bytes are on disk before the dialog opens the file.
    junk.Close();
    SetSetting("DBPath", path);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDStarCalc dlg(view.GetSafeHwnd());
    EXPECT_EQ(RunDialog<CDStarCalc>(
                  dlg, Labels(5), [](CDStarCalc& d) { EXPECT_EQ(Ctl<wxChoice>(&d, 2006)->GetCount(), 0u); }),
              1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Open Error");
    // This is SQLite's own error text, shown to the user unchanged.
    EXPECT_EQ(boxes.Calls()[0].text, "file is not a database");
    // The dialog got as far as the database: its choices are stored.
    EXPECT_EQ(Setting("Country"), "");
}

TEST_F(RouteCalc, WithoutTheBandPlanTheUserIsToldAndTheDialogStillRuns) {
    // Makes the creation of this service fail until the test ends; the object restores it when it
    // goes out of scope.
    svc::ScopedServiceOverride noPlan(svc::BandPlanService, E_FAIL);
    // Set up before the dialog is built, because the message already comes from the constructor.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDStarCalc dlg(view.GetSafeHwnd());
    // Checked before the dialog runs, which pins the box to the constructor.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Control could not be created. 55");
    EXPECT_EQ(boxes.Calls()[0].caption, "Control Error");
    // The missing band plan is reported but does not stop the dialog, unlike a missing database.
    EXPECT_EQ(RunDialog<CDStarCalc>(dlg, Labels(5), [](CDStarCalc&) {}), 1);
}

} // namespace
