// The two APRS pages inside the settings window as the view opens it, worked through their shown
// controls: where they sit, what they show of the document's record and what applying writes back.
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "RadioModules/Yaesu/Tunerdeck/AprsBeaconSetting.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsSettings1.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "testing/DialogAnswerer.h"

using namespace settingstest;

namespace {

constexpr int kAprsTab = 3;
constexpr int kBeaconTab = 4;

class AprsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSettingFiles(0);
        doc = MakeDocument(1);
        FillFactoryRecord(doc->radioSettings);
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
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        suitetest::DialogAnswerer answer([&](wxDialog*) {
            act(settings);
            EXPECT_FALSE(settings.IsModal()) << "the window is still open";
            return wxID_ABORT;
        });
        return settings.DoModal();
    }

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
        if (auto* edit = Item<wxTextCtrl>(s, kAprsTab, 1174); suitetest::Reachable(edit))
            callsign = edit->GetValue();
        suitetest::SelectTab(s.GetTabs(), kBeaconTab);
        if (auto* list = Item<wxChoice>(s, kBeaconTab, 1123); suitetest::Reachable(list))
            interval = list->GetStringSelection();
        if (auto* edit = Item<wxTextCtrl>(s, kBeaconTab, 1221); suitetest::Reachable(edit))
            slope = edit->GetValue();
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
    EXPECT_EQ(view.modifiedCalls, 1);
    const BYTE* r = doc->radioSettings;
    EXPECT_EQ(tunerdeck::ReadPaddedText(r + 1130, 6), "W1AW");
    EXPECT_EQ(r[1134], 0xCA);
    EXPECT_EQ(r[1168], 1);
    EXPECT_EQ(r[1197 + 5], 40);
    for (int i = 0; i < kRadioSettingsSize; ++i) {
        if ((i >= 1130 && i < 1136) || i == 1168 || i == 1197 + 5)
            continue;
        ASSERT_EQ(r[i], before[i]) << "record byte " << i;
    }
}

TEST_F(AprsWindowTest, DiscardLeavesTheDocumentAsItWas) {
    const std::vector<BYTE> before(doc->radioSettings, doc->radioSettings + kRadioSettingsSize);
    const int result = Run([&](TestSettings& s) {
        suitetest::SelectTab(s.GetTabs(), kAprsTab);
        suitetest::Type(Item<wxTextCtrl>(s, kAprsTab, 1174), "N0CALL");
        suitetest::SelectTab(s.GetTabs(), kBeaconTab);
        suitetest::Choose(Item<wxChoice>(s, kBeaconTab, 1123), 0);
        ChooseMenu(s, "&Close", 32833);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::vector<BYTE>(doc->radioSettings, doc->radioSettings + kRadioSettingsSize), before);
}

} // namespace
