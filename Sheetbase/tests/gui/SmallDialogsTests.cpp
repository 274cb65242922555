// The frequency-range dialog worked through its shown controls (its step list, its count and spin, and the
// frequencies it hands out), the suite's file dialog over the toolkit's and the bare about box.
#include <gtest/gtest.h>

#include <functional>

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/DocManager.h"
#include "Sheetbase/SmallDialogs.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using suitetest::DialogAnswerer;

// The band plan as the range dialog relies on it: MHz without a unit, kHz with one.
class StepBandPlan : public suitetest::FakeBandPlan {
public:
    // A text ending in " kHz" loses that suffix in t and is scaled to hertz, with 0.5 added before
    // the cut to a whole number: "12.5 kHz" gives 12500. Any other text leaves t as it came and
    // goes to the base fake.
    LONG ParseFrequency(const wxString& text) override {
        wxString t = text;
        if (t.EndsWith(" kHz", &t)) {
            double khz = 0;
            // ToCDouble reads a dot as the decimal point in any locale. A rest that is no number
            // gives 0.
            return t.ToCDouble(&khz) ? static_cast<LONG>(khz * 1000 + 0.5) : 0;
        }
        return FakeBandPlan::ParseFrequency(t);
    }
};

// Each call of the returned creator builds a new plan and hands its ownership to the Creation.
svc::Creator StepPlan() {
    return [] { return svc::Creation(std::make_unique<StepBandPlan>()); };
}

// Null when control 1004 is absent or is not a text box.
wxTextCtrl* start(wxDialog* d) {
    return dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1004));
}

std::vector<wxString> ChoiceItems(wxChoice* choice) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        out.push_back(choice->GetString(i));
    return out;
}

// An empty list gives the ten defaults, while a list of nothing but tabs counts as given and
// offers no step at all. "Auto", "8.33 kHz" and "9 kHz" are dropped, as are the blank entries
// between tabs.
TEST(AddFrequencyRange, StepListKeepsOnlyStepsARangeCanUse) {
    const std::vector<wxString> defaults{"5 kHz",  "10 kHz", "12.5 kHz", "15 kHz",  "20 kHz",
                                         "25 kHz", "30 kHz", "50 kHz",   "100 kHz", "200 kHz"};
    const struct {
        const char* list;
        std::vector<wxString> offered;
    } cases[] = {
        {"", defaults},
        {"Auto\t8.33 kHz\t9 kHz\t12.5 kHz\t25 kHz", {"12.5 kHz", "25 kHz"}},
        {"5 kHz\t\t\t6.25 kHz\t", {"5 kHz", "6.25 kHz"}},
        {"\t\t\t", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(CAddFrequencyRange::StepEntries(c.list), c.offered);
    }
}

TEST(AddFrequencyRange, HandsOutTheRangeOneFrequencyAtATime) {
    // The override has to stand before a dialog is built: the missing-plan test below sees its
    // error right after construction, so the service is fetched there and not in DoModal.
    svc::ScopedServiceOverride plan(svc::BandPlanService, StepPlan());
    const struct {
        const char* start;
        const char* count;
        int step; // position in the default step list
        std::vector<int> expected;
    } cases[] = {
        {"145.5", "3", 2, {145500000, 145512500, 145525000}},
        {"446.00625", "1", 0, {446006250}},
        {"144", "4", 9, {144000000, 144200000, 144400000, 144600000}},
        {"145.5", "0", 0, {}},
        {"145.5", "x", 0, {}}, // a count that is no number
        {"145.5", "-2", 0, {}},
        {"", "5", 0, {}},        // no start frequency: nothing
        {"2000", "9999", 9, {}}, // past the 32-bit range the range ends (checked below)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%s x %s", c.start, c.count).utf8_string());
        // A new dialog for each case, so no range or read position carries over from the case
        // before.
        CAddFrequencyRange dlg(nullptr);
        std::vector<wxString> steps;
        DialogAnswerer answer([&](wxDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Add Frequency List");
            auto* start = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1004));
            auto* count = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1005));
            auto* step = dynamic_cast<wxChoice*>(plat::GetDlgItem(d, 1007));
            auto* spin = dynamic_cast<wxSpinButton*>(plat::GetDlgItem(d, 1008));
            // A missing control ends the run early. The step list then stays empty, so the test
            // cannot pass unnoticed.
            if (!start || !count || !step || !spin)
                return wxID_ABORT;
            // The opening state is checked before anything is typed: count 1, first step chosen,
            // spin limited to 1 to 1000.
            EXPECT_EQ(count->GetValue(), "1");
            EXPECT_EQ(step->GetSelection(), 0);
            EXPECT_EQ(spin->GetMin(), 1);
            EXPECT_EQ(spin->GetMax(), 1000);
            // Copied out while the dialog runs, because the list is checked after DoModal has
            // returned.
            steps = ChoiceItems(step);
            suitetest::Type(start, c.start);
            // The spin's limit of 1000 does not bind typed text: "9999" is taken, and that range
            // ends at the 32-bit limit instead.
            suitetest::Type(count, c.count);
            suitetest::Choose(step, c.step);
            suitetest::ClickButton(d, wxID_OK);
            EXPECT_FALSE(d->IsModal()) << "OK left the dialog open";
            // The same id is returned on the early exit, so the IDOK asserted below comes from the
            // click on OK and not from this value.
            return wxID_ABORT;
        });
        EXPECT_EQ(dlg.GetNextFrequency(), 0); // nothing before OK
        ASSERT_EQ(dlg.DoModal(wxString()), IDOK);
        EXPECT_EQ(steps.size(), 10u);
        std::vector<int> got;
        // The cap keeps a range that never ends from hanging the test. It lies well above 9999,
        // the largest count typed.
        for (int f = dlg.GetNextFrequency(); f != 0 && got.size() < 20000; f = dlg.GetNextFrequency())
            got.push_back(f);
        // The expected list of this case is not compared; the size and the last value are checked
        // instead. One more step would give 2147600000, above the int maximum of 2147483647.
        if (std::string(c.start) == "2000") {
            // 2 GHz + 737 x 200 kHz is the last that fits.
            ASSERT_EQ(got.size(), 738u);
            EXPECT_EQ(got.back(), 2147400000);
        } else {
            EXPECT_EQ(got, c.expected);
        }
        // A range that has run out keeps answering 0 and does not start again.
        EXPECT_EQ(dlg.GetNextFrequency(), 0);
    }
}

// The spin steps from the text in the box, not from a position of its own: 1 goes to 2, a typed 10
// goes to 11, and two steps down give 9.
TEST(AddFrequencyRange, TheSpinStepsTheCountTypedInItsBox) {
    svc::ScopedServiceOverride plan(svc::BandPlanService, StepPlan());
    CAddFrequencyRange dlg(nullptr);
    std::vector<wxString> shown;
    DialogAnswerer answer([&](wxDialog* d) {
        auto* count = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1005));
        wxWindow* spin = plat::GetDlgItem(d, 1008);
        if (!count || !spin)
            return wxID_ABORT;
        suitetest::Spin(spin, 1);
        shown.push_back(count->GetValue());
        suitetest::Type(count, "10");
        suitetest::Spin(spin, 1);
        shown.push_back(count->GetValue());
        suitetest::Spin(spin, -1);
        suitetest::Spin(spin, -1);
        shown.push_back(count->GetValue());
        // At the upper limit a step up leaves 1000 standing, and that is the count OK then takes.
        suitetest::Type(count, "1000");
        suitetest::Spin(spin, 1);
        shown.push_back(count->GetValue());
        suitetest::Type(start(d), "145.5");
        suitetest::ClickButton(d, wxID_OK);
        return wxID_ABORT;
    });
    ASSERT_EQ(dlg.DoModal(wxString()), IDOK);
    EXPECT_EQ(shown, (std::vector<wxString>{"2", "11", "9", "1000"}));
    int handedOut = 0;
    // With the first step of 5 kHz the last frequency is 145.5 MHz + 999 x 5 kHz = 150.495 MHz, so
    // the 32-bit limit plays no part and the count alone ends the loop.
    while (dlg.GetNextFrequency() != 0)
        ++handedOut;
    EXPECT_EQ(handedOut, 1000);
}

TEST(AddFrequencyRange, CancelAndAMissingBandPlan) {
    {
        // The inner block ends this override and its dialog before the failing one is installed.
        svc::ScopedServiceOverride plan(svc::BandPlanService, StepPlan());
        CAddFrequencyRange dlg(nullptr);
        DialogAnswerer cancel([](wxDialog* d) {
            suitetest::ClickButton(d, wxID_CANCEL);
            return wxID_ABORT;
        });
        EXPECT_EQ(dlg.DoModal("12.5 kHz"), IDCANCEL);
        EXPECT_EQ(dlg.GetNextFrequency(), 0);
    }
    svc::ScopedServiceOverride none(svc::BandPlanService, E_FAIL, "Class not registered");
    // The message boxes must be scripted before the dialog is built, since the constructor already
    // reports the error.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CAddFrequencyRange dlg(nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_EQ(boxes.Calls()[0].text, "Class not registered");
    // The dialog still runs; without the band plan the range is empty.
    DialogAnswerer ok([](wxDialog* d) {
        suitetest::Type(start(d), "145.5");
        suitetest::ClickButton(d, wxID_OK);
        return wxID_ABORT;
    });
    EXPECT_EQ(dlg.DoModal(wxString()), IDOK);
    EXPECT_EQ(dlg.GetNextFrequency(), 0);
}

// One or two closing bars are dropped, and the pattern "*.*" becomes "*", which also matches names
// without a dot. The label in front keeps its "*.*".
TEST(FileDialogEx, FiltersAndFlagsMapOntoTheToolkitDialog) {
    const struct {
        const char* filter;
        const char* wildcard;
    } filters[] = {
        {"Radio Data Files (*.FTM300)|*.FTM300||", "Radio Data Files (*.FTM300)|*.FTM300"},
        {"A (*.a)|*.a|All Files (*.*)|*.*||", "A (*.a)|*.a|All Files (*.*)|*"},
        {"Text (*.txt;*.csv)|*.txt;*.csv|", "Text (*.txt;*.csv)|*.txt;*.csv"},
        {"", ""},
    };
    for (const auto& f : filters)
        EXPECT_EQ(CFileDialogEx::ToWildcard(f.filter), f.wildcard) << f.filter;

    // The overwrite prompt counts only when saving, and the must-exist flag only when opening.
    // OFN_HIDEREADONLY adds no style in either direction.
    const struct {
        bool open;
        DWORD flags;
        long style;
    } styles[] = {
        {true, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, wxFD_OPEN},
        {true, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE},
        {false, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, wxFD_SAVE | wxFD_OVERWRITE_PROMPT},
        {false, OFN_FILEMUSTEXIST, wxFD_SAVE},
    };
    for (const auto& s : styles)
        EXPECT_EQ(CFileDialogEx::ToStyle(s.open, s.flags), s.style);
}

TEST(FileDialogEx, RunsWithTheCallersSettingsAndAnswersOneOrTwo) {
    const std::string folder = suitetest::MakeTempDir("radio");
    CFileDialogEx dlg(false, "FTM300", "My Radio", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Radio Data Files (*.FTM300)|*.FTM300|All Files (*.*)|*.*||");
    dlg.m_ofn.initialDir = wxString::FromUTF8(folder);
    dlg.m_ofn.title = "Save Radio File";
    // This index counts from 1 and the toolkit's from 0, so 2 is expected as 1 below.
    dlg.m_ofn.filterIndex = 2;
    {
        // The block ends this answerer before the second one is installed for the next run of the
        // same dialog.
        DialogAnswerer answer([&](wxDialog* d) {
            auto* fd = dynamic_cast<wxFileDialog*>(d);
            if (!fd)
                return wxID_ABORT;
            EXPECT_EQ(fd->GetMessage(), "Save Radio File");
            EXPECT_EQ(fd->GetDirectory(), wxString::FromUTF8(folder));
            EXPECT_EQ(fd->GetFilename(), "My Radio"); // exactly the name given
            EXPECT_EQ(fd->GetWildcard(), "Radio Data Files (*.FTM300)|*.FTM300|All Files (*.*)|*");
            EXPECT_EQ(fd->GetFilterIndex(), 1);
            EXPECT_TRUE(fd->HasFlag(wxFD_SAVE) && fd->HasFlag(wxFD_OVERWRITE_PROMPT));
            return wxID_CANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), 2);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(dlg.GetPathName().empty());
    }
    // A dialog the toolkit ends without a file answers 2 as well.
    DialogAnswerer empty([](wxDialog*) { return wxID_OK; });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_TRUE(dlg.GetPathName().empty());
}

TEST(AboutBox, HasNoTemplateToRun) {
    // No answerer is set up, because no dialog is expected to open: DoModal comes back at once
    // with -1.
    CAboutBox about(nullptr);
    EXPECT_EQ(about.DoModal(), -1);
}

} // namespace
