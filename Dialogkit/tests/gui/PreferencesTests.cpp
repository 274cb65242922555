// The preferences dialog and its pages as the user meets them: shown, acted on through their controls,
// confirmed with OK or Apply; what lands at the view and in the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include "Dialogkit/FontDialog.h"
#include "Dialogkit/Preferences.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using dktest::FakeMainFrame;
using dktest::FakeView;
using dktest::Sent;
using suitetest::ClickButton;
using suitetest::DialogAnswerer;

// The key the tests share with the dialog: several plant or delete Language, OffsetFrequency,
// FontName or FontSize here before the dialog opens, and read them back after it has closed. A
// value left by one run can steer the next, so a test that depends on one sets it first.
const wxString kSettings = "Software\\Vantrel V5\\Wavesmith\\Settings";

// Builds one entry of the list given to RunPreferenceDlg. That call gets a bare pointer and no
// count, so the callers close the list with Column("", 0, 0); two real entries before it make two
// grid rows.
ColumnToHideData Column(const wxString& title, int id, short hidden) {
    ColumnToHideData c{};
    plat::WriteUtf16(c.title, 80, title);
    c.columnId = id;
    c.hidden = hidden;
    return c;
}

// The view's side of the preferences: the answers a framework view gives, with buffers filled.
void AnswerLikeAView(FakeView& view, const wxString& offsetList = " \t600 kHz\t1.60 MHz\t5.00 MHz") {
    // The colours are COLORREF values, laid out 0x00BBGGRR: 0x00E0FFFF is red 0xFF, green 0xFF,
    // blue 0xE0, and 0x00000080 is a dark red. Later tests expect just these numbers back, so a
    // change here has to be followed there.
    view.answers = {{UM_GET_ALT_ROW_BACK_COLOR, 0x00E0FFFF},
                    {UM_GET_ALT_ROW_FORE_COLOR, 0x00000080},
                    {UM_GET_FROZEN_COLUMNS, 2},
                    {UM_GET_CHECK_AS_COMBO, 0},
                    {UM_GET_DECIMAL_SEPARATOR, '.'},
                    {UM_GET_SHOW_NAME_AUTO, 1},
                    {UM_GET_TONE_COLUMNS, 0},
                    {UM_GET_CONVERT_SPLITS, 1},
                    {UM_GET_OPEN_LAST_FILE, 1},
                    {UM_USE_SETTING_FILES, 1},
                    {UM_ALWAYS_NEW_FILE, 1},
                    {UM_MULTIPLE_INSTANCE, 2}};
    // Text answers go into the sender's buffer: wParam is its size, lParam its address, the result
    // the length of the text. The list is captured by copy because the function object stays in
    // the view after the parameter, perhaps a temporary made from the default argument, is gone.
    view.answer = [offsetList](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message == UM_GET_OFFSET_LIST) {
            plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size, offsetList);
            return static_cast<LRESULT>(offsetList.length());
        }
        if (message == UM_GET_DEFAULT_OFFSET) {
            // One buffer serves both ways: it arrives holding the band's key and leaves holding
            // the offset. "2mOffset" comes back as "600 kHz"; a key not known here comes back
            // empty with length 0, which makes the page fall back on its own default for that
            // band.
            auto* text = reinterpret_cast<char16_t*>(buffer);
            const wxString key = plat::ReadUtf16(text, size);
            const wxString value = key == "2mOffset" ? "600 kHz" : key == "70cmOffset" ? "5.00 MHz" : "";
            plat::WriteUtf16(text, size, value);
            return static_cast<LRESULT>(value.length());
        }
        return 0;
    };
}

// Gives null when the dialog has no control 2001 or it is not a notebook.
wxNotebook* TabsOf(wxDialog* d) {
    return dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 2001));
}

// Brings a page to the front by clicking its tab, and hands it back once it is on screen.
wxWindow* OpenTab(wxDialog* d, const wxString& tab) {
    wxNotebook* tabs = TabsOf(d);
    const std::vector<wxString> texts = suitetest::TabTexts(tabs);
    const auto it = std::find(texts.begin(), texts.end(), tab);
    if (it == texts.end()) {
        // ADD_FAILURE marks the test failed but lets it run on, so the caller gets null and must
        // cope with it. Item takes a null page for that reason.
        ADD_FAILURE() << "no tab \"" << tab.utf8_string() << "\"";
        return nullptr;
    }
    const int index = static_cast<int>(it - texts.begin());
    if (!suitetest::SelectTab(tabs, index))
        return nullptr;
    wxWindow* page = tabs->GetPage(static_cast<size_t>(index));
    // The page becomes visible through events that still have to be handled, so the loop runs
    // until it is on screen. The outcome of the wait is not looked at: when the limit is reached,
    // the page is handed back all the same.
    suitetest::RunEventLoopUntil([page] { return page->IsShownOnScreen(); }, 2000);
    return page;
}

// Finds a control by id and type. A null page, an unknown id and a control of another type all end
// as a recorded failure and a null result. EXPECT is used since ASSERT cannot stand in a function
// that returns a value, so callers test the pointer before they use it.
template <class T> T* Item(wxWindow* page, int id) {
    T* found = page ? dynamic_cast<T*>(plat::GetDlgItem(page, id)) : nullptr;
    EXPECT_NE(found, nullptr) << "control " << id;
    return found;
}

// Control 2002 is the Apply button. The tests read its state as the sign that a page has noted a
// change.
bool ApplyEnabled(wxDialog* d) {
    return plat::GetDlgItem(d, 2002)->IsEnabled();
}

// Whether each entry of a list is there once only.
bool EachOnce(const std::vector<wxString>& entries) {
    // A set drops repeats, so {"8", "9", "8"} gives 2 against 3 entries and the answer is false.
    return std::set<wxString>(entries.begin(), entries.end()).size() == entries.size();
}

// The messages the view was sent that change something (everything but the questions).
std::vector<Sent> Changes(const FakeView& view) {
    // These messages ask whatever their parameters are, so the number alone is enough to leave
    // them out.
    static const UINT questions[] = {
        UM_GET_ALT_ROW_BACK_COLOR, UM_GET_ALT_ROW_FORE_COLOR, UM_GET_FROZEN_COLUMNS, UM_GET_CHECK_AS_COMBO,
        UM_GET_DECIMAL_SEPARATOR,  UM_GET_OFFSET_LIST,        UM_GET_DEFAULT_OFFSET, UM_GET_SHOW_NAME_AUTO,
        UM_GET_TONE_COLUMNS,       UM_GET_CONVERT_SPLITS,     UM_GET_OPEN_LAST_FILE};
    std::vector<Sent> out;
    for (const Sent& s : view.sent) {
        const bool question =
            std::find(std::begin(questions), std::end(questions), s.message) != std::end(questions);
        // These three both ask and set under one number, and wParam tells which:
        // {UM_ALWAYS_NEW_FILE, 0, 1} is a question and is dropped, {UM_ALWAYS_NEW_FILE, 1, 1} is a
        // change and is kept.
        const bool get = (s.message == UM_USE_SETTING_FILES || s.message == UM_ALWAYS_NEW_FILE ||
                          s.message == UM_MULTIPLE_INSTANCE) &&
                         s.wParam == 0;
        if (!question && !get)
            out.push_back(s);
    }
    return out;
}

// The text of a grid cell as it shows.
wxString CellText(plat::CSpreadSheet* grid, int col, int row) {
    // Reading moves the grid's current cell and leaves it at (col, row). Code that goes on to use
    // the current row, or to press a button that acts on it, has to allow for that.
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->GetText();
}

std::vector<wxString> Column1(plat::CSpreadSheet* grid, int rows) {
    std::vector<wxString> out;
    // Rows count from 1. The last row read stays the current one.
    for (int r = 1; r <= rows; ++r)
        out.push_back(CellText(grid, 1, r));
    return out;
}

// The controls each page shows, by the page's tab.
const std::vector<std::pair<wxString, std::vector<int>>>& PageControls() {
    // Ids are unique within a page but not across pages: 1001, 1030 and 1031 each stand on two of
    // them. A control must therefore be looked up on its page, not on the dialog.
    static const std::vector<std::pair<wxString, std::vector<int>>> pages{
        {"Grid Display", {1000, 1001, 1005, 1006, 1008, 1010, 1061, 5002}},
        {"Memory Defaults", {1001, 1054, 1030, 1023, 1026, 1027, 1028, 1031, 1024, 1025, 1029, 1032}},
        {"Font", {259, 260, 261}},
        {"Other", {1030, 1031, 1059, 1060}}};
    return pages;
}

TEST(Preferences, ShowsFourPagesWithTheirControlsAndOkWithoutAChangeSendsNothing) {
    FakeView view;
    AnswerLikeAView(view);
    // The line break in the first title is expected as a space in the grid, and the hidden flag of
    // "Name" as a "1" in its check column. The vector has to live until RunPreferenceDlg returns.
    std::vector<ColumnToHideData> columns{Column("Receive\nFrequency", 1, 0), Column("Name", 8, 1),
                                          Column("", 0, 0)};
    // This runs while RunPreferenceDlg is still busy with the dialog. What is checked on the
    // controls has to be checked in here, and what OK sent to the view after the call.
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxNotebook* tabs = TabsOf(d);
        if (!tabs)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Preferences");
        EXPECT_EQ(suitetest::TabTexts(tabs),
                  (std::vector<wxString>{"Grid Display", "Memory Defaults", "Font", "Other"}));
        EXPECT_EQ(tabs->GetSelection(), 0);
        // Filling the controls from the view's answers must not count as a change.
        EXPECT_FALSE(ApplyEnabled(d));

        // Every control of a page can be reached once its tab is chosen, and only then.
        for (const auto& [tab, ids] : PageControls()) {
            SCOPED_TRACE(tab.utf8_string());
            wxWindow* page = OpenTab(d, tab);
            if (!page)
                continue;
            for (int id : ids)
                EXPECT_TRUE(suitetest::Reachable(plat::GetDlgItem(page, id))) << "control " << id;
            // Compares shown with "is the chosen page" for the whole notebook, so a second page
            // left visible fails just as the chosen one staying hidden does.
            for (size_t i = 0; i < tabs->GetPageCount(); ++i)
                EXPECT_EQ(tabs->GetPage(i)->IsShownOnScreen(), tabs->GetPage(i) == page);
            EXPECT_EQ(suitetest::LayoutProblems(d), std::vector<std::string>{});
        }
        // The loop ends with "Other" in front, so the first page is brought back before its
        // controls are examined.
        OpenTab(d, "Grid Display");

        // The hidden columns as listed, with their checks; the id column is not shown.
        wxWindow* page = tabs->GetPage(0);
        auto* grid = Item<plat::CSpreadSheet>(page, 1000);
        auto* spin = Item<wxSpinButton>(page, 1010);
        auto* frozen = Item<wxTextCtrl>(page, 1008);
        auto* language = Item<wxChoice>(page, 5002);
        if (!grid || !spin || !frozen || !language)
            return wxID_ABORT;
        EXPECT_EQ(grid->GetMaxRows(), 2);
        EXPECT_EQ(CellText(grid, 1, 1), "Receive Frequency");
        EXPECT_EQ(CellText(grid, 2, 1), "0");
        EXPECT_EQ(CellText(grid, 2, 2), "1");
        // The row is still 2 from the CellText call above, so changing the column alone reaches
        // the id of "Name", which is 8. Another read put in between would break this.
        grid->SetCol(3);
        EXPECT_EQ(grid->GetInteger(), 8);
        EXPECT_TRUE(grid->GetColHidden());
        EXPECT_EQ(frozen->GetValue(), "2");
        EXPECT_EQ(spin->GetValue(), 2);
        // The upper limit is 2 with two columns listed; in the next test, with three, one step up
        // from 2 reaches 3.
        EXPECT_EQ(spin->GetMax(), 2);
        EXPECT_EQ(suitetest::Entries(language), std::vector<wxString>{"English"});
        EXPECT_EQ(language->GetStringSelection(), "English");

        wxWindow* defaults = tabs->GetPage(1);
        // The six band boxes are filled from the one list the view gave. Its leading blank, before
        // the first tab, does not become an entry.
        for (int band : {1030, 1023, 1026, 1027, 1028, 1031}) {
            const auto entries = suitetest::Entries(plat::GetDlgItem(defaults, band));
            EXPECT_EQ(entries, (std::vector<wxString>{"600 kHz", "1.60 MHz", "5.00 MHz"})) << band;
        }
        auto* sizes = Item<wxComboBox>(tabs->GetPage(2), 260);
        if (sizes) {
            EXPECT_TRUE(EachOnce(suitetest::Entries(sizes)));
        }
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), columns.data());
    EXPECT_EQ(answer.calls, 1);
    // OK was pressed with Apply off, so the questions asked while the pages were filled are the
    // whole traffic.
    EXPECT_TRUE(Changes(view).empty());
    // The Grid Display page asks first, in this order.
    ASSERT_GE(view.sent.size(), 4u);
    EXPECT_EQ(view.sent[0].message, UM_GET_ALT_ROW_BACK_COLOR);
    EXPECT_EQ(view.sent[1].message, UM_GET_ALT_ROW_FORE_COLOR);
    EXPECT_EQ(view.sent[2].message, UM_GET_FROZEN_COLUMNS);
    EXPECT_EQ(view.sent[3].message, UM_GET_CHECK_AS_COMBO);
}

TEST(Preferences, GridDisplayChangesLandWithApplyAndAgainAfterTheNextChange) {
    FakeView view;
    AnswerLikeAView(view);
    std::vector<ColumnToHideData> columns{Column("Receive Frequency", 1, 0), Column("Name", 8, 1),
                                          Column("Mode", 12, 0), Column("", 0, 0)};
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* page = OpenTab(d, "Grid Display");
        auto* grid = Item<plat::CSpreadSheet>(page, 1000);
        auto* combo = Item<wxCheckBox>(page, 1061);
        auto* spin = Item<wxSpinButton>(page, 1010);
        auto* frozen = Item<wxTextCtrl>(page, 1008);
        if (!grid || !combo || !spin || !frozen)
            return wxID_ABORT;
        // Column 2 is the check: a click turns row 1 from "0" to "1", and the next turns row 2,
        // which began hidden, from "1" to "0".
        suitetest::ClickCell(grid, 2, 1); // hide
        EXPECT_TRUE(ApplyEnabled(d));
        suitetest::ClickCell(grid, 2, 2); // show again
        EXPECT_EQ(CellText(grid, 2, 1), "1");
        EXPECT_EQ(CellText(grid, 2, 2), "0");
        suitetest::Click(combo);
        suitetest::Spin(spin, 1);
        EXPECT_EQ(frozen->GetValue(), "3");
        // Apply sends the changes and leaves the dialog open. It goes off again until something
        // else is changed.
        ClickButton(d, 2002);
        EXPECT_FALSE(ApplyEnabled(d));
        // The answer is brought in line by hand with the box just applied, so that a page asking
        // again is told 1. The second round below expects no check-box message.
        view.answers[UM_GET_CHECK_AS_COMBO] = 1; // the view took it
        suitetest::Spin(spin, -1);
        EXPECT_TRUE(ApplyEnabled(d));
        ClickButton(d, 2002);
        // Leaving with Cancel takes nothing back and sends nothing more: the expected list holds
        // exactly the two rounds sent by Apply.
        return wxID_CANCEL;
    });
    RunPreferenceDlg(view.GetSafeHwnd(), columns.data());
    // What one Apply sends for this page, in order. For a column, wParam is the hidden flag and
    // lParam the id, so {1, 1} hides column 1 and {0, 8} shows column 8. The block goes out whole,
    // with the two colours in it though nobody touched them; between the rounds just the frozen
    // count differs.
    auto look = [](LPARAM frozen) {
        return std::vector<Sent>{{UM_SET_COLUMN_HIDDEN, 1, 1},
                                 {UM_SET_COLUMN_HIDDEN, 0, 8},
                                 {UM_SET_COLUMN_HIDDEN, 0, 12},
                                 {UM_SET_COLUMN_HIDDEN, 0, 255},
                                 {UM_SET_ALT_ROW_BACK_COLOR, 0, 0xE0FFFF},
                                 {UM_SET_ALT_ROW_FORE_COLOR, 0, 0x80},
                                 {UM_SET_FROZEN_COLUMNS, 0, frozen}};
    };
    std::vector<Sent> expected = look(3);
    expected.push_back({UM_SET_CHECK_AS_COMBO, 0, 1});
    const std::vector<Sent> again = look(2); // no check-box change the second time
    expected.insert(expected.end(), again.begin(), again.end());
    std::vector<Sent> display;
    // Keeps this page's messages and drops those the other pages send on Apply. The comparison
    // leans on the order of the message numbers: a new one placed at or below
    // UM_SET_FROZEN_COLUMNS would join the list and upset the exact match.
    for (const Sent& s : Changes(view))
        if (s.message <= UM_SET_FROZEN_COLUMNS || s.message == UM_SET_CHECK_AS_COMBO)
            display.push_back(s);
    EXPECT_EQ(display, expected);
}

TEST(Preferences, ForeAndBackOpenTheColourDialogAtTheSamplesColours) {
    // Button 1006 is for the foreground, 1005 for the background. Two cases choose a new colour;
    // the third picks the colour already there and the fourth cancels, and neither of these may
    // count as a change.
    const struct {
        int button;
        wxColour chosen; // what the user picks; invalid: Cancel
        bool modified;
    } cases[] = {{1006, wxColour(255, 0, 0), true},
                 {1005, wxColour(0, 0, 255), true},
                 {1005, wxColour(0xFF, 0xFF, 0xE0), false}, // the colour it had
                 {1006, wxColour(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        FakeView view;
        AnswerLikeAView(view);
        std::vector<wxColour> started;
        COLORREF sampleBack = 0, sampleFore = 0;
        DialogAnswerer answer([&](wxDialog* d) -> int {
            // The same function answers both dialogs. The click on the colour button further down
            // opens the colour dialog while the first call is still at work, so this is entered a
            // second time, inside it, and takes this branch.
            if (auto* colours = dynamic_cast<wxColourDialog*>(d)) {
                started.push_back(colours->GetColourData().GetColour());
                EXPECT_TRUE(colours->GetColourData().GetChooseFull());
                if (!c.chosen.IsOk())
                    return wxID_CANCEL;
                suitetest::PickColour(colours, c.chosen);
                return wxID_OK;
            }
            wxWindow* page = OpenTab(d, "Grid Display");
            if (!page)
                return wxID_ABORT;
            suitetest::ClickButton(page, c.button);
            // The click comes back after the colour dialog has been answered, so Apply already
            // shows whether the choice was a change.
            EXPECT_EQ(ApplyEnabled(d), c.modified);
            // The sample is a grid of the page and goes with the dialog, so its colours are copied
            // out here. The outer variables take the even rows' pair, the one the dialog is
            // expected to edit; the odd pair is read because the call returns both.
            COLORREF oddBack = 0, oddFore = 0;
            if (auto* sample = Item<plat::CSpreadSheet>(page, 1001))
                sample->GetOddEvenRowColor(&oddBack, &oddFore, &sampleBack, &sampleFore);
            if (c.modified)
                ClickButton(d, wxID_OK);
            return dktest::ResultOf(d);
        });
        // Null in place of a column list is accepted: the page opens without columns to hide.
        RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
        // The dialog starts at the even rows' colour of the side chosen.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0], c.button == 1006 ? wxColour(0x80, 0, 0) : wxColour(0xFF, 0xFF, 0xE0));
        const auto back = view.Of(UM_SET_ALT_ROW_BACK_COLOR);
        const auto fore = view.Of(UM_SET_ALT_ROW_FORE_COLOR);
        if (!c.modified) {
            EXPECT_TRUE(back.empty() && fore.empty());
            continue;
        }
        // Both colours are sent though one was chosen, so both lists have one entry and the check
        // below picks the side that changed.
        ASSERT_EQ(back.size(), 1u);
        ASSERT_EQ(fore.size(), 1u);
        // RGB puts red in the lowest byte, as the view's answers have it: red 255 becomes 0x0000FF
        // and blue 255 becomes 0xFF0000.
        const COLORREF chosen = RGB(c.chosen.Red(), c.chosen.Green(), c.chosen.Blue());
        EXPECT_EQ(c.button == 1006 ? fore[0].lParam : back[0].lParam, static_cast<LPARAM>(chosen));
        EXPECT_EQ(c.button == 1006 ? sampleFore : sampleBack, chosen); // the sample shows it
    }
}

TEST(Preferences, LanguagesAreTheLibrariesFoundBesideTheProgram) {
    const std::string folder = suitetest::MakeTempDir("program");
    std::filesystem::create_directories(folder + "/Lang");
    // Their content is no real library: the list is made from the file names. DEU gives German and
    // JPN Japanese, while English is there without a file and comes first.
    std::ofstream(folder + "/Lang/RespackDEU.res") << "pack";
    std::ofstream(folder + "/Lang/RespackJPN.res") << "pack";
    const auto languages = CDisplay::AvailableLanguages(folder);
    ASSERT_EQ(languages.size(), 3u);
    EXPECT_EQ(languages[0].name, "English");
    EXPECT_EQ(languages[1].name, "German");
    EXPECT_EQ(languages[1].value, 1u);
    EXPECT_EQ(languages[2].name, "Japanese");
    // The value is the language's own number, the one kept in the settings, not its place in the
    // list: Japanese is third here but has 6.
    EXPECT_EQ(languages[2].value, 6u);
}

TEST(Preferences, AnotherLanguageIsStoredAndTheRestartAsked) {
    for (int reply : {IDNO, IDYES}) {
        SCOPED_TRACE(reply == IDYES ? "restart" : "later");
        // Written anew in each round, since OK in the round before has stored 0. With 3 stored and
        // no such entry to show, nothing is selected, so picking English counts as a change.
        plat::Registry::User().WriteDword(kSettings, "Language", 3); // Italian, whose library is missing
        FakeView view;
        AnswerLikeAView(view);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(reply);
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* language = Item<wxChoice>(OpenTab(d, "Grid Display"), 5002);
            if (!language)
                return wxID_ABORT;
            EXPECT_EQ(suitetest::Entries(language), std::vector<wxString>{"English"});
            EXPECT_EQ(language->GetSelection(), wxNOT_FOUND);
            suitetest::Choose(language, "English");
            EXPECT_TRUE(ApplyEnabled(d));
            ClickButton(d, wxID_OK);
            return dktest::ResultOf(d);
        });
        RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
        EXPECT_EQ(plat::Registry::User().ReadDword(kSettings, "Language"), 0u);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, "Language Choice");
        EXPECT_EQ(
            boxes.Calls()[0].text,
            "The programmer must be restarted for Language to be changed.\nDo you want to restart now?");
        // The style also carries bits for icon and default button; the mask leaves the set of
        // buttons to compare.
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNO);
        // The restart message may reach the view after the dialog has returned, so events are
        // handled for a while. After "No" the condition cannot come true and the full wait is used
        // to see that no message turns up.
        suitetest::RunEventLoopUntil([&] { return !view.Of(UM_RESTART_HOST).empty(); }, 300);
        EXPECT_EQ(view.Of(UM_RESTART_HOST).size(), reply == IDYES ? 1u : 0u);
    }
    // The language already stored: another change applied writes no language and asks nothing.
    FakeView view;
    AnswerLikeAView(view);
    // No reply is scripted, as no box is expected. The rounds above left 0, English, in the
    // settings.
    plat::ScriptedMessageBoxes boxes;
    DialogAnswerer answer([&](wxDialog* d) -> int {
        suitetest::Click(Item<wxCheckBox>(OpenTab(d, "Grid Display"), 1061));
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    EXPECT_EQ(view.Of(UM_SET_CHECK_AS_COMBO).size(), 1u);
    EXPECT_TRUE(boxes.Calls().empty());
}

// Runs the dialog on its Memory Defaults page: `work` gets the dialog, the page and its offset grid; OK
// confirms unless `ok` is off.
void WithMemoryDefaults(FakeView& view,
                        const std::function<void(wxDialog*, wxWindow*, plat::CSpreadSheet*)>& work,
                        bool ok = true) {
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* page = OpenTab(d, "Memory Defaults");
        auto* grid = Item<plat::CSpreadSheet>(page, 1001);
        if (!grid)
            return wxID_ABORT;
        // An ASSERT that fails inside `work` returns from `work` alone. The dialog is still
        // confirmed or cancelled below, so it does not stay open.
        work(d, page, grid);
        if (!ok)
            return wxID_CANCEL;
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
}

TEST(MemoryDefaults, TheViewsListAndTypedOffsets) {
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    // One reply for each of the three entries refused below; the texts are checked in the same
    // order after the dialog has closed.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    WithMemoryDefaults(view, [&](wxDialog* d, wxWindow* page, plat::CSpreadSheet* grid) {
        EXPECT_EQ(Column1(grid, 4),
                  (std::vector<wxString>{"600 kHz", "1.60 MHz", "5.00 MHz", "END OF LIST"}));
        auto* twoMetre = Item<wxComboBox>(page, 1026);
        auto* sixMetre = Item<wxComboBox>(page, 1023);
        ASSERT_TRUE(twoMetre && sixMetre);
        EXPECT_EQ(twoMetre->GetValue(), "600 kHz");
        EXPECT_EQ(twoMetre->GetCount(), 3u);
        EXPECT_EQ(sixMetre->GetValue(), "500 kHz"); // unknown to the view: the band's default
        EXPECT_FALSE(ApplyEnabled(d));

        // Plain digits are taken as kHz: 1600 is 1.60 MHz, which is in row 3 already, and 100000
        // is 100 MHz, above the limit of 99.9 MHz. Typing in the end row is how an entry is added;
        // after a refusal the row must read "END OF LIST" again.
        suitetest::TypeInCell(grid, 1, 4, "1600");   // 1.60 MHz again
        suitetest::TypeInCell(grid, 1, 4, "100000"); // 100 MHz
        EXPECT_EQ(Column1(grid, 4).back(), "END OF LIST");
        // The letters are dropped and 300 remains, which is 300 kHz. The list is kept in rising
        // order, so it goes in at row 1 and moves the end to row 5; row 6 in the next step is
        // therefore past the end.
        suitetest::TypeInCell(grid, 1, 4, "3x0k0"); // what is not a digit does not go in
        suitetest::TypeInCell(grid, 1, 6, "7");     // past the end
        EXPECT_EQ(Column1(grid, 5),
                  (std::vector<wxString>{"300 kHz", "600 kHz", "1.60 MHz", "5.00 MHz", "END OF LIST"}));
        // Column 2 holds the same offset in Hz as text with nine decimals: 300 kHz is 300000.
        EXPECT_EQ(CellText(grid, 2, 1), "300000.000000000");
        EXPECT_TRUE(ApplyEnabled(d));
        // The new entry is offered in every band box, once; the boxes keep their choice.
        EXPECT_EQ(suitetest::Entries(twoMetre),
                  (std::vector<wxString>{"300 kHz", "600 kHz", "1.60 MHz", "5.00 MHz"}));
        EXPECT_EQ(twoMetre->GetValue(), "600 kHz");
    });
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, "This frequency already exists in the list.");
    EXPECT_EQ(boxes.Calls()[1].text,
              "Invalid entry for the offset.\nThe frequency needs to be between 100kHz and 99.9MHz.");
    EXPECT_EQ(boxes.Calls()[2].text, "You are trying to add past\nthe end of the list.");
    for (const auto& b : boxes.Calls())
        EXPECT_EQ(b.caption, "Invalid Action");

    // Stored in the form the view uses for its list: a blank, then a tab before each entry.
    EXPECT_EQ(plat::Registry::User().ReadString(kSettings, "OffsetFrequency"),
              wxString(" \t300 kHz\t600 kHz\t1.60 MHz\t5.00 MHz"));
    EXPECT_EQ(view.Of(UM_RELOAD_OFFSET_LISTS).size(), 1u);
    // One message per band box, though none of the six choices was altered. The options checked
    // next are sent in the same way, with the values the view had given.
    EXPECT_EQ(view.Of(UM_SET_DEFAULT_OFFSET).size(), 6u);
    const auto options = view.Of(UM_SET_SHOW_NAME_AUTO);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].wParam, 1u);
    ASSERT_EQ(view.Of(UM_SET_TONE_COLUMNS).size(), 1u);
    EXPECT_EQ(view.Of(UM_SET_TONE_COLUMNS)[0].wParam, 0u);
}

TEST(MemoryDefaults, ABandChoiceAndAnOptionGoToTheView) {
    // A stored list is used in place of the view's, so one left behind would hide the answer this
    // test needs.
    plat::Registry::User().DeleteValue(kSettings, "OffsetFrequency"); // the view's list, stored again
    FakeView view;
    AnswerLikeAView(view);
    std::vector<wxString> sent;
    // The earlier answer is copied into the lambda before the assignment replaces it. Held by
    // reference, it would call itself without end. The text is read during the message because
    // lParam is just an address and its buffer may be gone later.
    view.answer = [inner = view.answer, &sent](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message == UM_SET_DEFAULT_OFFSET)
            sent.push_back(plat::ReadUtf16(reinterpret_cast<const char16_t*>(buffer), size));
        return inner(message, size, buffer);
    };
    WithMemoryDefaults(view, [&](wxDialog*, wxWindow* page, plat::CSpreadSheet*) {
        suitetest::Choose(Item<wxComboBox>(page, 1027), "5.00 MHz");
        // The view answered 1 for this option, so the box starts checked and the click turns it
        // off.
        suitetest::Click(Item<wxCheckBox>(page, 1032));
    });
    // Sent as key, bar, offset. 2mOffset and 70cmOffset carry what the view answered; HFOffset,
    // 6mOffset and 23cmOffset were unknown to it and carry the page's defaults, which need not be
    // in the list: 25.00 MHz is not.
    EXPECT_EQ(sent,
              (std::vector<wxString>{"HFOffset|100 kHz", "6mOffset|500 kHz", "2mOffset|600 kHz",
                                     "1.2cmOffset|5.00 MHz", "70cmOffset|5.00 MHz", "23cmOffset|25.00 MHz"}));
    ASSERT_EQ(view.Of(UM_SET_OPEN_LAST_FILE).size(), 1u);
    EXPECT_EQ(view.Of(UM_SET_OPEN_LAST_FILE)[0].wParam, 0u);
    // A clicked option stores the list again.
    EXPECT_EQ(view.Of(UM_RELOAD_OFFSET_LISTS).size(), 1u);
    EXPECT_EQ(plat::Registry::User().ReadString(kSettings, "OffsetFrequency"),
              wxString(" \t600 kHz\t1.60 MHz\t5.00 MHz"));
}

TEST(MemoryDefaults, AFullListTakesNoMoreAndRemoveNeedsAnEntry) {
    wxString list = " ";
    // Makes 25 entries from 200 kHz to 440 kHz (200 + 24 * 10), which puts the end in row 26.
    for (int i = 0; i < 25; ++i)
        list << "\t" << (200 + i * 10) << " kHz";
    plat::Registry::User().WriteString(kSettings, "OffsetFrequency", list);
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    WithMemoryDefaults(view, [&](wxDialog*, wxWindow* page, plat::CSpreadSheet* grid) {
        auto* pageImpl = dynamic_cast<CMemoryDefaults*>(page);
        ASSERT_TRUE(pageImpl);
        EXPECT_EQ(pageImpl->EndOfListRow(), 26);
        // 900 kHz is within the limits and not in the list, so its refusal can come from nothing
        // but the list being full.
        suitetest::TypeInCell(grid, 1, 26, "900");
        EXPECT_EQ(Column1(grid, 26).back(), "END OF LIST");
        EXPECT_TRUE(boxes.Calls().empty()); // refused without a word
        // Remove with the end row active, then with an entry active.
        suitetest::ClickCell(grid, 1, 26);
        suitetest::ClickButton(page, 1054);
        EXPECT_EQ(boxes.Calls().size(), 1u);
        suitetest::ClickCell(grid, 1, 1);
        // Row 1, 200 kHz, goes and the rest move up: the end is now in row 25 and the band boxes
        // offer 24 entries.
        suitetest::ClickButton(page, 1054);
        EXPECT_EQ(pageImpl->EndOfListRow(), 25);
        EXPECT_EQ(Column1(grid, 2), (std::vector<wxString>{"210 kHz", "220 kHz"}));
        EXPECT_EQ(suitetest::Entries(Item<wxComboBox>(page, 1030)).size(), 24u);
    });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "You are trying to remove\n a frequency that does not exist.");
    // A missing value becomes an empty text, so the checks below fail with a message and no
    // exception is thrown.
    const wxString stored = plat::Registry::User().ReadString(kSettings, "OffsetFrequency").value_or("");
    EXPECT_TRUE(stored.StartsWith(" \t210 kHz\t220 kHz\t")) << stored;
    EXPECT_FALSE(stored.Contains("200 kHz"));
}

TEST(MemoryDefaults, ADecimalCommaShowsInStoredEntries) {
    // Stored with a point, whatever separator the view asks for. The comma appears in column 1
    // alone; the Hz text in column 2 keeps its point.
    plat::Registry::User().WriteString(kSettings, "OffsetFrequency", " \t600 kHz\t1.60 MHz");
    FakeView view;
    AnswerLikeAView(view);
    view.answers[UM_GET_DECIMAL_SEPARATOR] = ',';
    WithMemoryDefaults(
        view,
        [&](wxDialog*, wxWindow*, plat::CSpreadSheet* grid) {
            EXPECT_EQ(Column1(grid, 3), (std::vector<wxString>{"600 kHz", "1,60 MHz", "END OF LIST"}));
            EXPECT_EQ(CellText(grid, 2, 2), "1600000.000000000");
            // With a separator the number is read as MHz, unlike plain digits: "2,5" becomes 2,50
            // MHz. It is larger than 1,60 MHz, so it stays in row 3, where it was typed.
            suitetest::TypeInCell(grid, 1, 3, "2,5");
            EXPECT_EQ(Column1(grid, 3).back(), "2,50 MHz");
        },
        false);
    // The stored list was enough, so the view was not asked for its own.
    EXPECT_TRUE(view.Of(UM_GET_OFFSET_LIST).empty());
}

TEST(GlobalSettings, ReadsAndSendsTheThreeChoices) {
    FakeView view;
    AnswerLikeAView(view);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* page = OpenTab(d, "Other");
        auto* separate = Item<wxRadioButton>(page, 1030);
        auto* single = Item<wxRadioButton>(page, 1031);
        auto* newFile = Item<wxCheckBox>(page, 1059);
        auto* windows = Item<wxCheckBox>(page, 1060);
        if (!separate || !single || !newFile || !windows)
            return wxID_ABORT;
        EXPECT_TRUE(separate->GetValue());
        EXPECT_TRUE(newFile->GetValue());
        EXPECT_TRUE(windows->GetValue());
        // The two radio buttons exclude each other, so this also clears `separate`, and the value
        // sent for UM_USE_SETTING_FILES goes from 1 to 0.
        suitetest::Click(single);
        EXPECT_TRUE(ApplyEnabled(d));
        suitetest::Click(windows);
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    // The first message of this number is the question asked when the page was filled, known by
    // its wParam of 0.
    EXPECT_EQ(view.Of(UM_ALWAYS_NEW_FILE).at(0), (Sent{UM_ALWAYS_NEW_FILE, 0, 1}));
    // With wParam 1 the value travels in lParam. UM_ALWAYS_NEW_FILE is sent along with its old
    // value though its box was not clicked.
    const std::vector<Sent> sets{
        {UM_USE_SETTING_FILES, 1, 0}, {UM_ALWAYS_NEW_FILE, 1, 1}, {UM_MULTIPLE_INSTANCE, 1, 0}};
    std::vector<Sent> got;
    for (const Sent& s : Changes(view))
        if (s.message == UM_USE_SETTING_FILES || s.message == UM_ALWAYS_NEW_FILE ||
            s.message == UM_MULTIPLE_INSTANCE)
            got.push_back(s);
    EXPECT_EQ(got, sets);
}

TEST(Preferences, APageThatCannotBeMadeIsReportedAndLeftOut) {
    // A language module whose page templates are of the wrong kind.
    plat::ResourceModule broken("Broken");
    // Templates the module does not have itself come from the language library. Just the two
    // defined below are of the wrong kind, so the other two pages can still be made.
    broken.SetFallback(GetLangResInst());
    ASSERT_TRUE(broken.AddXrc(R"(<?xml version="1.0"?><resource version="2.5.3.0">
        <object class="wxDialog" name="236"><title>x</title></object>
        <object class="wxDialog" name="242"><title>x</title></object></resource>)"));
    auto* main = new FakeMainFrame(&broken);
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    // One reply for each of the two pages that fail.
    boxes.Answer(IDOK).Answer(IDOK);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        EXPECT_EQ(suitetest::TabTexts(TabsOf(d)), (std::vector<wxString>{"Memory Defaults", "Font"}));
        // What is left works.
        suitetest::Click(Item<wxCheckBox>(OpenTab(d, "Memory Defaults"), 1024));
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Could not create Display dialog.");
    EXPECT_EQ(boxes.Calls()[1].text, "Could not create Display dialog.");
    ASSERT_EQ(view.Of(UM_SET_SHOW_NAME_AUTO).size(), 1u);
    EXPECT_EQ(view.Of(UM_SET_SHOW_NAME_AUTO)[0].wParam, 0u);
    main->Destroy();
}

TEST(Preferences, ALanguageModuleWithoutTheDialogGivesWayToTheResourceLibrary) {
    plat::ResourceModule bare("Bare");
    // The frame holds a pointer to the module, so the module is declared before it and outlives
    // it. A wxWidgets window is ended with Destroy and not with delete.
    auto* main = new FakeMainFrame(&bare);
    FakeView view;
    AnswerLikeAView(view);
    const plat::ResourceModule* current = nullptr;
    DialogAnswerer answer([&](wxDialog*) -> int {
        // Taken while the dialog is up, since the module in force after it has closed may be
        // another.
        current = plat::CurrentResourceModule();
        return wxID_CANCEL;
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    EXPECT_EQ(current, GetLangResInst());
    main->Destroy();
}

// The Font page's face list, size box and face edit.
struct FontControls {
    // Pointers into the open dialog, not owned: they are good until it closes, and null where a
    // control was not found.
    CXMonoFontDialog* page = nullptr;
    CXMonoFontListCombo* faces = nullptr;
    wxVListBox* list = nullptr;
    wxComboBox* sizes = nullptr;
    wxStaticText* mono = nullptr;
};

FontControls FontPage(wxDialog* d) {
    FontControls c;
    wxWindow* page = OpenTab(d, "Font");
    c.page = dynamic_cast<CXMonoFontDialog*>(page);
    c.faces = Item<CXMonoFontListCombo>(page, 259);
    c.sizes = Item<wxComboBox>(page, 260);
    c.mono = Item<wxStaticText>(page, 262);
    if (c.faces) {
        // The list has no id to look it up by, so it is found among the combo's children by its
        // type.
        for (wxWindow* child : c.faces->GetChildren())
            if (auto* list = dynamic_cast<wxVListBox*>(child))
                c.list = list;
    }
    EXPECT_NE(c.list, nullptr);
    // The first choice is made shortly after the page opens.
    if (c.sizes)
        suitetest::RunEventLoopUntil([&] { return c.sizes->GetCount() > 0; }, 2000);
    return c;
}

// The view's side of the Font page: the face it was told.
void RecordFace(FakeView& view, wxString& face) {
    // wParam is the size in points and lParam the address of the face name. The name is copied
    // here, at most 100 characters, because the address need not be good after the message; the
    // earlier answer is kept and called as before.
    view.answer = [inner = view.answer, &face](UINT message, WPARAM w, LPARAM l) -> LRESULT {
        if (message == UM_FONT_CHANGED)
            face = plat::ReadUtf16(reinterpret_cast<const char16_t*>(l), 100);
        return inner(message, w, l);
    };
}

TEST(FontPage, ATypedSizeIsStoredAndSent) {
    plat::Registry::User().WriteString(kSettings, "FontSize", "12"); // not a number value: ignored
    FakeView view;
    AnswerLikeAView(view);
    wxString faceSent;
    RecordFace(view, faceSent);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        const FontControls c = FontPage(d);
        CXMonoFontDialog* page = c.page;
        if (!c.sizes || !page)
            return wxID_ABORT;
        EXPECT_EQ(c.sizes->GetValue(), "8");
        EXPECT_EQ(suitetest::Entries(c.sizes).size(), CXMonoFontDialog::StandardSizes().size());
        EXPECT_FALSE(ApplyEnabled(d));
        suitetest::TypeKeys(c.sizes, "13"); // not a standard size
        // The page takes over a typed size a little later, so events are handled until it has.
        // GetSize counts in tenths of a point, 130 for 13, while the view and the settings get
        // whole points.
        suitetest::RunEventLoopUntil([&] { return page->GetSize() == 130; }, 2000);
        EXPECT_EQ(page->GetSize(), 130);
        EXPECT_TRUE(ApplyEnabled(d));
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    const auto sent = view.Of(UM_FONT_CHANGED);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 13u);
    EXPECT_FALSE(faceSent.empty());
    // The number replaces the text "12" that was planted under the same name.
    EXPECT_EQ(plat::Registry::User().ReadDword(kSettings, "FontSize"), 13u);
    EXPECT_EQ(plat::Registry::User().ReadString(kSettings, "FontName"), faceSent);
}

TEST(FontPage, AFaceThisMachineLacksShowsAsTheDesktopFontAndAnUntouchedPageKeepsTheViewsFont) {
    const wxString desktop = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    // Two ways to have no usable face: no value stored at all, written here as "", and a name this
    // machine is expected not to have. The values are deleted in each round so that neither the
    // round before nor another test shows through.
    for (const char* stored : {"", "MS Sans Serif"}) {
        SCOPED_TRACE(stored);
        plat::Registry& registry = plat::Registry::User();
        registry.DeleteValue(kSettings, "FontName");
        registry.DeleteValue(kSettings, "FontSize");
        if (*stored)
            registry.WriteString(kSettings, "FontName", stored);
        FakeView view;
        AnswerLikeAView(view);
        DialogAnswerer answer([&](wxDialog* d) -> int {
            const FontControls c = FontPage(d);
            if (!c.faces)
                return wxID_ABORT;
            EXPECT_EQ(c.faces->GetEdit()->GetValue(), desktop);
            EXPECT_EQ(c.faces->GetLBText(c.faces->GetCurSel()), desktop);
            EXPECT_TRUE(EachOnce([&] {
                std::vector<wxString> faces;
                for (int i = 0; i < c.faces->GetCount(); ++i)
                    faces.push_back(c.faces->GetLBText(i));
                return faces;
            }()));
            // Showing the desktop font in place of the stored one is no change. Were it counted as
            // one, OK would overwrite the stored name, which the checks after the dialog rule out.
            EXPECT_FALSE(ApplyEnabled(d));
            // A change on another page, confirmed.
            suitetest::Click(Item<wxCheckBox>(OpenTab(d, "Other"), 1059));
            ClickButton(d, wxID_OK);
            return dktest::ResultOf(d);
        });
        RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
        EXPECT_EQ(view.Of(UM_ALWAYS_NEW_FILE).size(), 2u); // asked, then set
        EXPECT_TRUE(view.Of(UM_FONT_CHANGED).empty());
        // The stored name must be as it was: the same text, or still no value where there was
        // none.
        EXPECT_EQ(registry.ReadString(kSettings, "FontName"),
                  *stored ? std::optional<wxString>(stored) : std::nullopt);
        EXPECT_FALSE(registry.ReadDword(kSettings, "FontSize").has_value());
    }
}

TEST(FontPage, AChosenFaceIsMarkedWhenMonospacedAndStored) {
    FakeView view;
    AnswerLikeAView(view);
    wxString faceSent;
    RecordFace(view, faceSent);
    wxString chosen;
    DialogAnswerer answer([&](wxDialog* d) -> int {
        const FontControls c = FontPage(d);
        if (!c.faces || !c.list || !c.mono)
            return wxID_ABORT;
        int mono = -1;
        for (int i = 0; i < c.faces->GetCount() && mono < 0; ++i)
            if (c.faces->GetItemData(i) & XFONT_MONOSPACED)
                mono = i;
        // Clicking the face already selected would be no change, so the test needs a monospaced
        // face other than the current one and says so when the machine offers none.
        if (mono < 0 || mono == c.faces->GetCurSel()) {
            ADD_FAILURE() << "no other monospaced face to choose";
            return wxID_CANCEL;
        }
        EXPECT_FALSE(c.mono->IsShown());
        suitetest::ClickItem(c.list, mono);
        // Copied now, as the list is gone when the settings are compared.
        chosen = c.faces->GetLBText(mono);
        EXPECT_EQ(c.faces->GetEdit()->GetValue(), chosen);
        EXPECT_TRUE(c.faces->GetEdit()->IsBold());
        EXPECT_TRUE(c.mono->IsShown());
        EXPECT_EQ(c.mono->GetLabel(), "MONOSPACED");
        EXPECT_TRUE(ApplyEnabled(d));
        // The label has just appeared and the face edit turned bold, so the layout is checked
        // again in this state.
        EXPECT_EQ(suitetest::LayoutProblems(d), std::vector<std::string>{});
        suitetest::Choose(c.sizes, "12");
        ClickButton(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    ASSERT_EQ(view.Of(UM_FONT_CHANGED).size(), 1u);
    EXPECT_EQ(view.Of(UM_FONT_CHANGED)[0].wParam, 12u);
    EXPECT_EQ(faceSent, chosen);
    EXPECT_EQ(plat::Registry::User().ReadString(kSettings, "FontName"), chosen);
    EXPECT_EQ(plat::Registry::User().ReadDword(kSettings, "FontSize"), 12u);
}

TEST(FontPage, TheFilterKeepsFacesOfItsKinds) {
    const DWORD mono = XFONT_TRUETYPE | XFONT_MONOSPACED;
    const DWORD plain = XFONT_TRUETYPE;
    EXPECT_TRUE(CXMonoFontDialog::PassesFilter(mono, XFONT_SHOW_MONOSPACED));
    EXPECT_FALSE(CXMonoFontDialog::PassesFilter(plain, XFONT_SHOW_MONOSPACED));
    EXPECT_TRUE(CXMonoFontDialog::PassesFilter(plain, XFONT_SHOW_NORMAL));
    // A face passes when the filter allows every kind it has: bold is one more kind, so a bold
    // monospaced face fails a filter for monospaced alone. An empty filter lets neither kind
    // through.
    EXPECT_FALSE(CXMonoFontDialog::PassesFilter(mono | XFONT_BOLD, XFONT_SHOW_MONOSPACED));
    EXPECT_FALSE(CXMonoFontDialog::PassesFilter(mono, 0));
    EXPECT_TRUE(CXMonoFontDialog::PassesFilter(mono | XFONT_BOLD, XFONT_SHOW_ALL));

    // Only faces whose "W" and "!" are as wide pass a monospaced-only filter.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fonts");
    auto* list = new CXMonoFontListCombo(frame, 259);
    // Faces come from the machine. Where it has no monospaced one, the list is empty and the loop
    // has nothing to check.
    list->Fill(XFONT_SHOW_MONOSPACED, true, LOGFONT{});
    for (int i = 0; i < list->GetCount(); ++i)
        EXPECT_TRUE(list->GetItemData(i) & XFONT_MONOSPACED) << list->GetLBText(i);
    // Takes the list with it, as a wxWidgets parent owns its children.
    frame->Destroy();
}

TEST(FontPage, PointsAndHeightsFollowTheDisplay) {
    const int r = CXFontSize::Resolution();
    ASSERT_GT(r, 0);
    // An inch has 72 points, so 72 points are as many pixels as the resolution. The height is
    // negative, which in a LOGFONT means the height of the characters rather than of the cell.
    EXPECT_EQ(CXFontSize::HeightFromPoints(72), -r);
    EXPECT_EQ(CXFontSize::PointsFromHeight(-r), 72);
    // The way there and back has to round, not cut off: at 96 dots per inch 10 points are 13.33
    // pixels, kept as -13, and 13 * 72 / 96 is 9.75, which must come out as 10.
    EXPECT_EQ(CXFontSize::PointsFromHeight(CXFontSize::HeightFromPoints(10)), 10);
}

} // namespace
