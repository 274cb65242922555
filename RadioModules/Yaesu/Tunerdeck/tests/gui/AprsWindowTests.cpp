// The two APRS pages inside the settings window as the view opens it: where they sit, what they show of
// the document's record, what applying writes back, and how a bad value is refused.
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

    // Runs the window modally in document mode; act runs while it is open and must close it.
    int Run(const std::function<void(TestSettings&)>& act) {
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        suitetest::DialogAnswerer answer([&](wxDialog*) {
            act(settings);
            return settings.IsShown() || settings.GetReturnCode() == 0 ? wxID_ABORT
                                                                       : settings.GetReturnCode();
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
    TestSettings settings;
};

TEST_F(AprsWindowTest, ThePagesSitBetweenDtmfAndGmAndShowTheDocumentsRecord) {
    std::vector<wxString> titles;
    bool mainPage = false, beaconPage = false;
    wxString callsign, interval, slope;
    Run([&](TestSettings& s) {
        for (size_t i = 0; i < s.GetTabs()->GetPageCount(); ++i)
            titles.push_back(s.GetTabs()->GetPageText(i));
        mainPage = dynamic_cast<CAPRSSettings1*>(s.GetPages().at(kAprsTab)) != nullptr;
        beaconPage = dynamic_cast<CAPRSBeaconSetting*>(s.GetPages().at(kBeaconTab)) != nullptr;
        callsign = Item<wxTextCtrl>(s, kAprsTab, 1174)->GetValue();
        interval = Item<wxChoice>(s, kBeaconTab, 1123)->GetStringSelection();
        slope = Item<wxTextCtrl>(s, kBeaconTab, 1221)->GetValue();
        s.OnCommand(32833);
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
        s.OnCommand(32868 + kAprsTab);
        auto* callsign = Item<wxTextCtrl>(s, kAprsTab, 1174);
        callsign->ChangeValue("");
        Type(callsign, "w1aw-");
        // Leaving the tab stores the page into the window's record.
        s.OnCommand(32868 + kBeaconTab);
        Item<wxChoice>(s, kBeaconTab, 1123)->SetSelection(1);
        Item<wxTextCtrl>(s, kBeaconTab, 1221)->ChangeValue("40");
        s.OnCommand(32832);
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
        Item<wxTextCtrl>(s, kAprsTab, 1174)->ChangeValue("N0CALL");
        Item<wxChoice>(s, kBeaconTab, 1123)->SetSelection(0);
        s.OnCommand(32833);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::vector<BYTE>(doc->radioSettings, doc->radioSettings + kRadioSettingsSize), before);
}

TEST_F(AprsWindowTest, ASmartBeaconingValueOutsideItsLimitsIsReportedByName) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    wxString kept;
    Run([&](TestSettings& s) {
        s.OnCommand(32868 + kBeaconTab);
        auto* lowSpeed = Item<wxTextCtrl>(s, kBeaconTab, 1214);
        lowSpeed->ChangeValue("1");
        wxFocusEvent leave(wxEVT_KILL_FOCUS, lowSpeed->GetId());
        leave.SetEventObject(lowSpeed);
        lowSpeed->ProcessWindowEvent(leave);
        kept = lowSpeed->GetValue();
        s.OnCommand(32833);
    });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value for Slow Speed must be between 2 and 30");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    // The value stays for the user to correct.
    EXPECT_EQ(kept, "1");
}

} // namespace
