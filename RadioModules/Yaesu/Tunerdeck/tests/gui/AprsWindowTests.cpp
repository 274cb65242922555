// The two APRS pages inside the settings window as the view opens it, worked through their shown
// controls: where they sit, what they show of the document's record and what applying writes back.
#include <functional>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "RadioModules/Yaesu/Tunerdeck/AprsBeaconSetting.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsSettings1.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "Sheetbase/ComboControls.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

using namespace settingstest;

namespace {

// Zero-based positions, used for the page list, the tab control and the "&Tabs" menu, whose
// command ids are 32868 plus the tab.
constexpr int kAprsTab = 3;
constexpr int kBeaconTab = 4;

// Opens the whole settings window on a document of its own. The window is gone once Run returns,
// so tests copy what they want to check into local variables while it is open, and look at the
// document afterwards.
class AprsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSettingFiles(0);
        doc = MakeDocument(1);
        FillFactoryRecord(doc->radioSettings);
        // These few known values go on top of the factory record, so that a test can tell the
        // document's data from a control's default.
        BYTE* r = doc->radioSettings;
        tunerdeck::WritePaddedText(r + 1130, "JA1ABC", 6);
        r[1136] = 9;
        r[1168] = 6; // "15 minutes"
        r[1197 + 5] = 26;
    }

    // Runs the window modally in document mode; act works it while it is open and closes it.
    int Run(const std::function<void(TestSettings&)>& act) {
        // Made now: the window takes its mode when it is made.
        TestSettings settings;
        // The view and the document must be set before DoModal, which blocks until act has closed
        // the window and then returns IDOK or IDCANCEL to the test.
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        suitetest::DialogAnswerer answer([&](wxDialog*) {
            act(settings);
            EXPECT_FALSE(settings.IsModal()) << "the window is still open";
            return wxID_ABORT;
        });
        return settings.DoModal();
    }

    // The search covers just the page of the given tab. A tab number out of range throws from
    // at(), while a missing or wrongly typed control fails the test and comes back as null.
    template <class T> static T* Item(TestSettings& s, int tab, int id) {
        auto* item = dynamic_cast<T*>(s.GetPages().at(tab)->FindWindow(id));
        EXPECT_NE(item, nullptr) << "tab " << tab << " control " << id;
        return item;
    }

    FakeRadioView view;
    std::unique_ptr<Ftm300DocumentData> doc;
};

TEST_F(AprsWindowTest, ThePagesSitBetweenDtmfAndGmAndShowTheDocumentsRecord) {
    std::vector<wxString> titles;
    bool mainPage = false, beaconPage = false;
    wxString callsign, interval, slope;
    Run([&](TestSettings& s) {
        titles = suitetest::TabTexts(s.GetTabs());
        mainPage = dynamic_cast<CAPRSSettings1*>(s.GetPages().at(kAprsTab)) != nullptr;
        beaconPage = dynamic_cast<CAPRSBeaconSetting*>(s.GetPages().at(kBeaconTab)) != nullptr;
        suitetest::SelectTab(s.GetTabs(), kAprsTab);
        // The text is taken only if the user could reach the control. Otherwise the string stays
        // empty and the comparison after Run fails.
        if (auto* edit = Item<wxTextCtrl>(s, kAprsTab, 1174); suitetest::Reachable(edit))
            callsign = edit->GetValue();
        suitetest::SelectTab(s.GetTabs(), kBeaconTab);
        if (auto* list = Item<wxChoice>(s, kBeaconTab, 1123); suitetest::Reachable(list))
            interval = list->GetStringSelection();
        if (auto* edit = Item<wxTextCtrl>(s, kBeaconTab, 1221); suitetest::Reachable(edit))
            slope = edit->GetValue();
        // Command 32833 closes without applying, while 32832 in the later tests applies first.
        ChooseMenu(s, "&Close", 32833);
    });
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[2], "DTMF / Internet");
    EXPECT_EQ(titles[kAprsTab], "APRS");
    EXPECT_EQ(titles[kBeaconTab], "APRS Beacon");
    EXPECT_EQ(titles[5], "GM Settings");
    EXPECT_TRUE(mainPage);
    EXPECT_TRUE(beaconPage);
    EXPECT_EQ(callsign, "JA1ABC");
    EXPECT_EQ(interval, "15 minutes");
    EXPECT_EQ(slope, "26");
}

TEST_F(AprsWindowTest, EditsOnBothPagesReachTheDocumentOnApplyAndNothingElseChanges) {
    const std::vector<BYTE> before(doc->radioSettings, doc->radioSettings + kRadioSettingsSize);
    const int result = Run([&](TestSettings& s) {
        ChooseMenu(s, "&Tabs", 32868 + kAprsTab);
        suitetest::Type(Item<wxTextCtrl>(s, kAprsTab, 1174), "W1AW");
        // Leaving the tab stores the page into the window's record.
        ChooseMenu(s, "&Tabs", 32868 + kBeaconTab);
        suitetest::Choose(Item<wxChoice>(s, kBeaconTab, 1123), 1);
        suitetest::Type(Item<wxTextCtrl>(s, kBeaconTab, 1221), "40");
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    // Both pages were edited, yet the view hears of the change once, for the whole window.
    EXPECT_EQ(view.modifiedCalls, 1);
    const BYTE* r = doc->radioSettings;
    EXPECT_EQ(tunerdeck::ReadPaddedText(r + 1130, 6), "W1AW");
    // "W1AW" is two characters shorter than "JA1ABC", so the old B at 1134 must give way to
    // filler.
    EXPECT_EQ(r[1134], 0xCA);
    EXPECT_EQ(r[1168], 1);
    EXPECT_EQ(r[1197 + 5], 40);
    for (int i = 0; i < kRadioSettingsSize; ++i) {
        // The bytes the three edits may change: six of call sign, one interval and one turn slope.
        // A difference at another offset fails with its number.
        if ((i >= 1130 && i < 1136) || i == 1168 || i == 1197 + 5)
            continue;
        ASSERT_EQ(r[i], before[i]) << "record byte " << i;
    }
}

TEST_F(AprsWindowTest, ValuesTheControlsCannotShowGoBackAsTheyWereAndShowNoEntry) {
    BYTE* r = doc->radioSettings;
    const BYTE longitude[] = {0x01, 0x39, 0x45, 0x03, 0xE7}; // E 139°45.999'
    std::memcpy(r + 1143, longitude, 5);
    std::memcpy(r + 1156, "?!", 2); // a symbol the table lacks
    r[1187] = 5;                    // "My Position" past its two entries
    r[1221] = 8;                    // no "Waypoint Filter" entry has the value 8
    r[1195] = 3;                    // "Com Port Speed" 38400 bps
    r[1173] = 0b0110'0000;          // "Beacon TX" 3
    r[1169] = 4;                    // "Rate Limit" below its list
    r[1170] = 0;                    // "Low Speed" below its list
    r[1164] = 0;
    r[1165] = 15;       // "Range Limit" between two entries
    r[1177] = 9;        // "Status Text Tx Rate" past its entries
    r[1197 + 5] = 0;    // a "Turn Slope" below its limits, as stored
    r[1698 + 6] = 0x20; // a call-ringer SSID code of no row
    r[13196 + 60] = 7;  // a status text's "Additional" past its list
    const std::vector<BYTE> before(r, r + kRadioSettingsSize);
    wxString shownLongitude;
    std::vector<int> aprsShown, beaconShown;
    const int result = Run([&](TestSettings& s) {
        suitetest::SelectTab(s.GetTabs(), kAprsTab);
        if (auto* edit = Item<wxTextCtrl>(s, kAprsTab, 1283))
            shownLongitude = edit->GetValue();
        // The ids mix wxChoice with CAutoComboBox, so they are read through the item container
        // interface that both offer.
        for (int id : {1162, 1175, 1331})
            if (auto* list = Item<wxItemContainerImmutable>(s, kAprsTab, id))
                aprsShown.push_back(list->GetSelection());
        suitetest::SelectTab(s.GetTabs(), kBeaconTab);
        for (int id : {1122, 1296, 1295, 1292, 1251})
            if (auto* list = Item<wxItemContainerImmutable>(s, kBeaconTab, id))
                beaconShown.push_back(list->GetSelection());
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shownLongitude, wxString::FromUTF8("E 139°45.99'"));
    EXPECT_EQ(aprsShown, (std::vector<int>{wxNOT_FOUND, wxNOT_FOUND, wxNOT_FOUND}));
    EXPECT_EQ(beaconShown, (std::vector<int>(5, wxNOT_FOUND)));
    // Applying ends with IDOK even when nothing was edited, but the document must not be marked as
    // changed.
    EXPECT_EQ(view.modifiedCalls, 0);
    for (int i = 0; i < kRadioSettingsSize; ++i)
        ASSERT_EQ(r[i], before[i]) << "record byte " << i;
}

TEST_F(AprsWindowTest, AnEntryChosenForAValueTheListCannotShowIsStored) {
    BYTE* r = doc->radioSettings;
    r[1221] = 8; // "Waypoint Filter"
    r[1195] = 7; // "Com Port Speed"
    r[1169] = 4; // "Rate Limit"
    const int result = Run([&](TestSettings& s) {
        suitetest::SelectTab(s.GetTabs(), kAprsTab);
        suitetest::Choose(Item<wxChoice>(s, kAprsTab, 1331), "ALL");
        suitetest::Choose(Item<wxChoice>(s, kAprsTab, 1297), "57600 bps");
        suitetest::SelectTab(s.GetTabs(), kBeaconTab);
        suitetest::Choose(Item<wxChoice>(s, kBeaconTab, 1296), "5 seconds");
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(r[1221], 0);
    // The three lists store different things: "57600 bps" is the number 4, "5 seconds" is the
    // seconds themselves, and "ALL" is 0.
    EXPECT_EQ(r[1195], 4);
    EXPECT_EQ(r[1169], 5);
    EXPECT_EQ(view.modifiedCalls, 1);
}

TEST_F(AprsWindowTest, EveryEditIsAskedAboutAtTheCloseBoxAndAppliedOnYes) {
    const struct {
        const char* what;
        int tab;
        int control;
        const char* typed; // null: the list's sixth row is chosen
        // Looks at the document's record after the window has closed, with the offset that belongs
        // to the edited control.
        std::function<bool(const BYTE*)> applied;
    } cases[] = {
        {"Turn Slope", kBeaconTab, 1221, "40", [](const BYTE* r) { return r[1197 + 5] == 40; }},
        {"call ringer call sign", kBeaconTab, 1307, "W1AW",
         [](const BYTE* r) { return tunerdeck::ReadPaddedText(r + 1698, 6) == "W1AW"; }},
        {"call ringer SSID", kBeaconTab, 1251, nullptr, [](const BYTE* r) { return r[1698 + 6] == 5; }},
        {"reply text", kAprsTab, 1306, "QRT",
         [](const BYTE* r) { return tunerdeck::ReadPaddedText(r + 1250, 68) == "QRT"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before applied its edit to the document, so the record, the call count and the
        // message boxes start afresh for each case.
        FillFactoryRecord(doc->radioSettings);
        // With a known 0 here, choosing row 5 is sure to be a change; without one the close box
        // would have nothing to ask about.
        doc->radioSettings[1698 + 6] = 0;
        view.modifiedCalls = 0;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        const int result = Run([&](TestSettings& s) {
            suitetest::SelectTab(s.GetTabs(), c.tab);
            if (c.typed)
                suitetest::Type(Item<wxTextCtrl>(s, c.tab, c.control), c.typed);
            else
                suitetest::ChooseInList(Item<CAutoComboBox>(s, c.tab, c.control), 5);
            suitetest::PressCloseBox(&s);
        });
        // ASSERT, because the next line reads the first call and there may be none.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Apply settings before closing?");
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(c.applied(doc->radioSettings));
        EXPECT_EQ(view.modifiedCalls, 1);
    }
}

TEST_F(AprsWindowTest, DiscardLeavesTheDocumentAsItWas) {
    const std::vector<BYTE> before(doc->radioSettings, doc->radioSettings + kRadioSettingsSize);
    const int result = Run([&](TestSettings& s) {
        suitetest::SelectTab(s.GetTabs(), kAprsTab);
        suitetest::Type(Item<wxTextCtrl>(s, kAprsTab, 1174), "N0CALL");
        // Leaving the first tab stores its edit in the window's record, so this shows that the
        // window works on its own copy and the document sees nothing until settings are applied.
        suitetest::SelectTab(s.GetTabs(), kBeaconTab);
        suitetest::Choose(Item<wxChoice>(s, kBeaconTab, 1123), 0);
        ChooseMenu(s, "&Close", 32833);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::vector<BYTE>(doc->radioSettings, doc->radioSettings + kRadioSettingsSize), before);
}

} // namespace
