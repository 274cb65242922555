// The preferences dialog and its pages: what they read from the view when they open and what Apply sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>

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

namespace {

using dktest::Click;
using dktest::FakeMainFrame;
using dktest::FakeView;
using dktest::Sent;
using suitetest::DialogAnswerer;

const wxString kSettings = "Software\\Vantrel V5\\Wavesmith\\Settings";

ColumnToHideData Column(const wxString& title, int id, short hidden) {
    ColumnToHideData c{};
    plat::WriteUtf16(c.title, 80, title);
    c.columnId = id;
    c.hidden = hidden;
    return c;
}

// The view's side of the preferences: the answers a framework view gives, with buffers filled.
void AnswerLikeAView(FakeView& view, const wxString& offsetList = " \t600 kHz\t1.60 MHz\t5.00 MHz") {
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
    view.answer = [offsetList](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message == UM_GET_OFFSET_LIST) {
            plat::WriteUtf16(reinterpret_cast<char16_t*>(buffer), size, offsetList);
            return static_cast<LRESULT>(offsetList.length());
        }
        if (message == UM_GET_DEFAULT_OFFSET) {
            auto* text = reinterpret_cast<char16_t*>(buffer);
            const wxString key = plat::ReadUtf16(text, size);
            const wxString value = key == "2mOffset" ? "600 kHz" : key == "70cmOffset" ? "5.00 MHz" : "";
            plat::WriteUtf16(text, size, value);
            return static_cast<LRESULT>(value.length());
        }
        return 0;
    };
}

std::vector<wxString> Tabs(wxNotebook* tabs) {
    std::vector<wxString> out;
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        out.push_back(tabs->GetPageText(i));
    return out;
}

// The page of a tab, by its text.
wxWindow* Page(wxDialog* d, const wxString& tab) {
    auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 2001));
    for (size_t i = 0; tabs && i < tabs->GetPageCount(); ++i)
        if (tabs->GetPageText(i) == tab)
            return tabs->GetPage(i);
    return nullptr;
}

template <class T> T* Item(wxWindow* page, int id) {
    return page ? dynamic_cast<T*>(plat::GetDlgItem(page, id)) : nullptr;
}

// The messages the view was sent that change something (everything but the questions).
std::vector<Sent> Changes(const FakeView& view) {
    static const UINT questions[] = {
        UM_GET_ALT_ROW_BACK_COLOR, UM_GET_ALT_ROW_FORE_COLOR, UM_GET_FROZEN_COLUMNS, UM_GET_CHECK_AS_COMBO,
        UM_GET_DECIMAL_SEPARATOR,  UM_GET_OFFSET_LIST,        UM_GET_DEFAULT_OFFSET, UM_GET_SHOW_NAME_AUTO,
        UM_GET_TONE_COLUMNS,       UM_GET_CONVERT_SPLITS,     UM_GET_OPEN_LAST_FILE};
    std::vector<Sent> out;
    for (const Sent& s : view.sent) {
        const bool question =
            std::find(std::begin(questions), std::end(questions), s.message) != std::end(questions);
        const bool get = (s.message == UM_USE_SETTING_FILES || s.message == UM_ALWAYS_NEW_FILE ||
                          s.message == UM_MULTIPLE_INSTANCE) &&
                         s.wParam == 0;
        if (!question && !get)
            out.push_back(s);
    }
    return out;
}

TEST(Preferences, OpensWithFourPagesAndOkWithoutAChangeSendsNothing) {
    FakeView view;
    AnswerLikeAView(view);
    std::vector<ColumnToHideData> columns{Column("Receive\nFrequency", 1, 0), Column("Name", 8, 1),
                                          Column("", 0, 0)};
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 2001));
        auto* apply = plat::GetDlgItem(d, 2002);
        if (!tabs || !apply)
            return wxID_ABORT;
        EXPECT_EQ(d->GetTitle(), "Preferences");
        EXPECT_EQ(Tabs(tabs), (std::vector<wxString>{"Grid Display", "Memory Defaults", "Font", "Other"}));
        EXPECT_FALSE(apply->IsEnabled());
        auto* grid = Item<plat::CSpreadSheet>(Page(d, "Grid Display"), 1000);
        if (!grid)
            return wxID_ABORT;
        EXPECT_EQ(grid->GetMaxRows(), 2);
        grid->SetRow(1);
        grid->SetCol(1);
        EXPECT_EQ(grid->GetText(), "Receive Frequency");
        grid->SetCol(2);
        EXPECT_EQ(grid->GetText(), "0");
        grid->SetRow(2);
        EXPECT_EQ(grid->GetText(), "1");
        grid->SetCol(3);
        EXPECT_EQ(grid->GetInteger(), 8);
        EXPECT_TRUE(grid->GetColHidden());
        auto* spin = Item<wxSpinButton>(Page(d, "Grid Display"), 1010);
        EXPECT_TRUE(spin && spin->GetValue() == 2 && spin->GetMax() == 2);
        Click(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), columns.data());
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(Changes(view).empty());
    // The Grid Display page asks first, in this order.
    ASSERT_GE(view.sent.size(), 4u);
    EXPECT_EQ(view.sent[0].message, UM_GET_ALT_ROW_BACK_COLOR);
    EXPECT_EQ(view.sent[1].message, UM_GET_ALT_ROW_FORE_COLOR);
    EXPECT_EQ(view.sent[2].message, UM_GET_FROZEN_COLUMNS);
    EXPECT_EQ(view.sent[3].message, UM_GET_CHECK_AS_COMBO);
}

TEST(Preferences, GridDisplayApplySendsEveryColumnAndTheLookEachTime) {
    FakeView view;
    AnswerLikeAView(view);
    std::vector<ColumnToHideData> columns{Column("Receive Frequency", 1, 0), Column("Name", 8, 1),
                                          Column("Mode", 12, 0), Column("", 0, 0)};
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* page = Page(d, "Grid Display");
        auto* grid = Item<plat::CSpreadSheet>(page, 1000);
        auto* combo = Item<wxCheckBox>(page, 1061);
        if (!grid || !combo)
            return wxID_ABORT;
        grid->SetCol(2);
        grid->SetRow(1);
        grid->SetText("1");
        grid->SetRow(2);
        grid->SetText("0");
        combo->SetValue(true);
        ::SendMessage(dynamic_cast<plat::MessageTarget*>(d)->GetSafeHwnd(), UM_PAGE_MODIFIED, 0, 0);
        EXPECT_TRUE(plat::GetDlgItem(d, 2002)->IsEnabled());
        Click(d, 2002);
        EXPECT_FALSE(plat::GetDlgItem(d, 2002)->IsEnabled());
        view.answers[UM_GET_CHECK_AS_COMBO] = 1; // the view took it
        Click(d, 2002);
        return wxID_CANCEL;
    });
    RunPreferenceDlg(view.GetSafeHwnd(), columns.data());
    const std::vector<Sent> once{{UM_SET_COLUMN_HIDDEN, 1, 1},
                                 {UM_SET_COLUMN_HIDDEN, 0, 8},
                                 {UM_SET_COLUMN_HIDDEN, 0, 12},
                                 {UM_SET_COLUMN_HIDDEN, 0, 255},
                                 {UM_SET_ALT_ROW_BACK_COLOR, 0, 0xE0FFFF},
                                 {UM_SET_ALT_ROW_FORE_COLOR, 0, 0x80},
                                 {UM_SET_FROZEN_COLUMNS, 0, 2}};
    std::vector<Sent> expected = once;
    expected.push_back({UM_SET_CHECK_AS_COMBO, 0, 1});
    expected.insert(expected.end(), once.begin(), once.end()); // the second Apply: no check-box change
    std::vector<Sent> display;
    for (const Sent& s : Changes(view))
        if (s.message <= UM_SET_FROZEN_COLUMNS || s.message == UM_SET_CHECK_AS_COMBO)
            display.push_back(s);
    EXPECT_EQ(display, expected);
}

TEST(Preferences, LanguagesAreTheLibrariesFoundBesideTheProgram) {
    const std::string folder = suitetest::MakeTempDir("program");
    std::filesystem::create_directories(folder + "/Lang");
    std::ofstream(folder + "/Lang/RespackDEU.res") << "pack";
    std::ofstream(folder + "/Lang/RespackJPN.res") << "pack";
    const auto languages = CDisplay::AvailableLanguages(folder);
    ASSERT_EQ(languages.size(), 3u);
    EXPECT_EQ(languages[0].name, "English");
    EXPECT_EQ(languages[1].name, "German");
    EXPECT_EQ(languages[1].value, 1u);
    EXPECT_EQ(languages[2].name, "Japanese");
    EXPECT_EQ(languages[2].value, 6u);
}

TEST(Preferences, AnotherLanguageIsStoredAndTheRestartAsked) {
    for (int reply : {IDNO, IDYES}) {
        SCOPED_TRACE(reply == IDYES ? "restart" : "later");
        plat::Registry::User().WriteDword(kSettings, "Language", 3); // Italian, whose library is missing
        FakeView view;
        AnswerLikeAView(view);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(reply);
        DialogAnswerer answer([&](wxDialog* d) -> int {
            auto* language = Item<wxChoice>(Page(d, "Grid Display"), 5002);
            if (!language)
                return wxID_ABORT;
            EXPECT_EQ(language->GetCount(), 1u);
            EXPECT_EQ(language->GetSelection(), wxNOT_FOUND);
            language->SetSelection(0);
            ::SendMessage(dynamic_cast<plat::MessageTarget*>(d)->GetSafeHwnd(), UM_PAGE_MODIFIED, 0, 0);
            Click(d, wxID_OK);
            return dktest::ResultOf(d);
        });
        RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
        EXPECT_EQ(plat::Registry::User().ReadDword(kSettings, "Language"), 0u);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, "Language Choice");
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNO);
        suitetest::RunEventLoopUntil([&] { return !view.Of(UM_RESTART_HOST).empty(); }, 300);
        EXPECT_EQ(view.Of(UM_RESTART_HOST).size(), reply == IDYES ? 1u : 0u);
    }
    // The language already stored: nothing written, nothing asked.
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    DialogAnswerer answer([&](wxDialog* d) -> int {
        ::SendMessage(dynamic_cast<plat::MessageTarget*>(d)->GetSafeHwnd(), UM_PAGE_MODIFIED, 0, 0);
        Click(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(boxes.Calls().empty());
}

// Types a text into an offset cell as the grid raises it: editing starts, the text lands, editing ends, the
// cell is left.
void TypeOffset(plat::CSpreadSheet* grid, int row, const wxString& text) {
    auto raise = [grid, row](wxEventType type, short mode) {
        plat::SpreadEvent e(type, grid->GetId());
        e.SetEventObject(grid);
        e.col = 1;
        e.row = row;
        e.mode = mode;
        e.changeMade = mode == 0;
        grid->GetEventHandler()->ProcessEvent(e);
        return !e.cancel;
    };
    if (!raise(plat::EVT_SPREAD_BEFORE_EDIT_MODE, 2))
        return;
    raise(plat::EVT_SPREAD_EDIT_MODE, 1);
    grid->SetCol(1);
    grid->SetRow(row);
    grid->SetText(text);
    raise(plat::EVT_SPREAD_EDIT_MODE, 0);
    if (!text.empty())
        raise(plat::EVT_SPREAD_CHANGE, 0);
    raise(plat::EVT_SPREAD_LEAVE_CELL, 0);
}

std::vector<wxString> Column1(plat::CSpreadSheet* grid, int rows) {
    std::vector<wxString> out;
    grid->SetCol(1);
    for (int r = 1; r <= rows; ++r) {
        grid->SetRow(r);
        out.push_back(grid->GetText());
    }
    return out;
}

// Runs the dialog; `work` gets the Memory Defaults page and its grid.
void WithMemoryDefaults(FakeView& view,
                        const std::function<void(wxDialog*, wxWindow*, plat::CSpreadSheet*)>& work,
                        bool ok = true) {
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* page = Page(d, "Memory Defaults");
        auto* grid = Item<plat::CSpreadSheet>(page, 1001);
        if (!grid)
            return wxID_ABORT;
        work(d, page, grid);
        if (!ok)
            return wxID_CANCEL;
        Click(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
}

TEST(MemoryDefaults, TheViewsListAndTypedOffsets) {
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    WithMemoryDefaults(view, [&](wxDialog*, wxWindow* page, plat::CSpreadSheet* grid) {
        EXPECT_EQ(Column1(grid, 4),
                  (std::vector<wxString>{"600 kHz", "1.60 MHz", "5.00 MHz", "END OF LIST"}));
        auto* twoMetre = Item<wxComboBox>(page, 1026);
        auto* sixMetre = Item<wxComboBox>(page, 1023);
        ASSERT_TRUE(twoMetre && sixMetre);
        EXPECT_EQ(twoMetre->GetValue(), "600 kHz");
        EXPECT_EQ(twoMetre->GetCount(), 3u);
        EXPECT_EQ(sixMetre->GetValue(), "500 kHz"); // unknown to the view: the band's default

        TypeOffset(grid, 4, "1600");   // 1.60 MHz again
        TypeOffset(grid, 4, "100000"); // 100 MHz
        TypeOffset(grid, 4, "300");
        TypeOffset(grid, 6, "700"); // past the end
        EXPECT_EQ(Column1(grid, 5),
                  (std::vector<wxString>{"300 kHz", "600 kHz", "1.60 MHz", "5.00 MHz", "END OF LIST"}));
        grid->SetCol(2);
        grid->SetRow(1);
        EXPECT_EQ(grid->GetText(), "300000.000000000");
        EXPECT_EQ(twoMetre->GetCount(), 4u);
        EXPECT_EQ(twoMetre->GetValue(), "600 kHz");
    });
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, "This frequency already exists in the list.");
    EXPECT_EQ(boxes.Calls()[1].text,
              "Invalid entry for the offset.\nThe frequency needs to be between 100kHz and 99.9MHz.");
    EXPECT_EQ(boxes.Calls()[2].text, "You are trying to add past\nthe end of the list.");
    for (const auto& b : boxes.Calls())
        EXPECT_EQ(b.caption, "Invalid Action");

    EXPECT_EQ(plat::Registry::User().ReadString(kSettings, "OffsetFrequency"),
              wxString(" \t300 kHz\t600 kHz\t1.60 MHz\t5.00 MHz"));
    EXPECT_EQ(view.Of(UM_RELOAD_OFFSET_LISTS).size(), 1u);
    const auto sets = view.Of(UM_SET_DEFAULT_OFFSET);
    EXPECT_EQ(sets.size(), 6u);
    const auto options = view.Of(UM_SET_SHOW_NAME_AUTO);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].wParam, 1u);
    ASSERT_EQ(view.Of(UM_SET_TONE_COLUMNS).size(), 1u);
    EXPECT_EQ(view.Of(UM_SET_TONE_COLUMNS)[0].wParam, 0u);
}

TEST(MemoryDefaults, ApplySendsEachBandsTextToTheView) {
    FakeView view;
    AnswerLikeAView(view);
    std::vector<wxString> sent;
    view.answer = [inner = view.answer, &sent](UINT message, WPARAM size, LPARAM buffer) -> LRESULT {
        if (message == UM_SET_DEFAULT_OFFSET)
            sent.push_back(plat::ReadUtf16(reinterpret_cast<const char16_t*>(buffer), size));
        return inner(message, size, buffer);
    };
    WithMemoryDefaults(view, [&](wxDialog*, wxWindow* page, plat::CSpreadSheet*) {
        auto* check = Item<wxCheckBox>(page, 1032);
        ASSERT_TRUE(check);
        check->SetValue(false);
        wxCommandEvent click(wxEVT_CHECKBOX, 1032);
        click.SetEventObject(check);
        check->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(sent,
              (std::vector<wxString>{"HFOffset|100 kHz", "6mOffset|500 kHz", "2mOffset|600 kHz",
                                     "1.2cmOffset|1.60 MHz", "70cmOffset|5.00 MHz", "23cmOffset|25.00 MHz"}));
    ASSERT_EQ(view.Of(UM_SET_OPEN_LAST_FILE).size(), 1u);
    EXPECT_EQ(view.Of(UM_SET_OPEN_LAST_FILE)[0].wParam, 0u);
    // A clicked option stores the list again.
    EXPECT_EQ(view.Of(UM_RELOAD_OFFSET_LISTS).size(), 1u);
}

TEST(MemoryDefaults, AFullListTakesNoMoreAndRemoveNeedsAnEntry) {
    wxString list = " ";
    for (int i = 0; i < 25; ++i)
        list << "\t" << (200 + i * 10) << " kHz";
    plat::Registry::User().WriteString(kSettings, "OffsetFrequency", list);
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    WithMemoryDefaults(
        view,
        [&](wxDialog*, wxWindow* page, plat::CSpreadSheet* grid) {
            auto* pageImpl = dynamic_cast<CMemoryDefaults*>(page);
            ASSERT_TRUE(pageImpl);
            EXPECT_EQ(pageImpl->EndOfListRow(), 26);
            TypeOffset(grid, 26, "900");
            EXPECT_EQ(Column1(grid, 26).back(), "END OF LIST");
            EXPECT_TRUE(boxes.Calls().empty()); // refused without a word
            // Remove with the end row active, then with an entry active.
            grid->SetActiveCell(1, 26);
            Click(page, 1054);
            grid->SetActiveCell(1, 1);
            Click(page, 1054);
            EXPECT_EQ(pageImpl->EndOfListRow(), 25);
            EXPECT_EQ(Column1(grid, 2), (std::vector<wxString>{"210 kHz", "220 kHz"}));
        },
        false);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "You are trying to remove\n a frequency that does not exist.");
}

TEST(MemoryDefaults, ADecimalCommaShowsInStoredEntries) {
    plat::Registry::User().WriteString(kSettings, "OffsetFrequency", " \t600 kHz\t1.60 MHz");
    FakeView view;
    AnswerLikeAView(view);
    view.answers[UM_GET_DECIMAL_SEPARATOR] = ',';
    WithMemoryDefaults(
        view,
        [&](wxDialog*, wxWindow*, plat::CSpreadSheet* grid) {
            EXPECT_EQ(Column1(grid, 3), (std::vector<wxString>{"600 kHz", "1,60 MHz", "END OF LIST"}));
            grid->SetCol(2);
            grid->SetRow(2);
            EXPECT_EQ(grid->GetText(), "1600000.000000000");
            TypeOffset(grid, 3, "2,5");
            EXPECT_EQ(Column1(grid, 3).back(), "2,50 MHz");
        },
        false);
    EXPECT_TRUE(view.Of(UM_GET_OFFSET_LIST).empty());
}

TEST(GlobalSettings, ReadsAndSendsTheThreeChoices) {
    FakeView view;
    AnswerLikeAView(view);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* page = Page(d, "Other");
        auto* separate = Item<wxRadioButton>(page, 1030);
        auto* single = Item<wxRadioButton>(page, 1031);
        auto* newFile = Item<wxCheckBox>(page, 1059);
        auto* windows = Item<wxCheckBox>(page, 1060);
        if (!separate || !single || !newFile || !windows)
            return wxID_ABORT;
        EXPECT_TRUE(separate->GetValue());
        EXPECT_TRUE(newFile->GetValue());
        EXPECT_TRUE(windows->GetValue());
        single->SetValue(true);
        windows->SetValue(false);
        ::SendMessage(dynamic_cast<plat::MessageTarget*>(d)->GetSafeHwnd(), UM_PAGE_MODIFIED, 0, 0);
        Click(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    EXPECT_EQ(view.Of(UM_ALWAYS_NEW_FILE).at(0), (Sent{UM_ALWAYS_NEW_FILE, 0, 1}));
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
    broken.SetFallback(GetLangResInst());
    ASSERT_TRUE(broken.AddXrc(R"(<?xml version="1.0"?><resource version="2.5.3.0">
        <object class="wxDialog" name="236"><title>x</title></object>
        <object class="wxDialog" name="242"><title>x</title></object></resource>)"));
    auto* main = new FakeMainFrame(&broken);
    FakeView view;
    AnswerLikeAView(view);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 2001));
        if (!tabs)
            return wxID_ABORT;
        EXPECT_EQ(Tabs(tabs), (std::vector<wxString>{"Memory Defaults", "Font"}));
        return wxID_CANCEL;
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Could not create Display dialog.");
    EXPECT_EQ(boxes.Calls()[1].text, "Could not create Display dialog.");
    main->Destroy();
}

TEST(Preferences, ALanguageModuleWithoutTheDialogGivesWayToTheResourceLibrary) {
    plat::ResourceModule bare("Bare");
    auto* main = new FakeMainFrame(&bare);
    FakeView view;
    AnswerLikeAView(view);
    const plat::ResourceModule* current = nullptr;
    DialogAnswerer answer([&](wxDialog*) -> int {
        current = plat::CurrentResourceModule();
        return wxID_CANCEL;
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    EXPECT_EQ(current, GetLangResInst());
    main->Destroy();
}

TEST(FontPage, StoredChoiceSampleAndApply) {
    plat::Registry::User().WriteString(kSettings, "FontSize", "12"); // not a number value: ignored
    FakeView view;
    AnswerLikeAView(view);
    wxString faceSent;
    view.answer = [inner = view.answer, &faceSent](UINT message, WPARAM w, LPARAM l) -> LRESULT {
        if (message == UM_FONT_CHANGED)
            faceSent = plat::ReadUtf16(reinterpret_cast<const char16_t*>(l), 100);
        return inner(message, w, l);
    };
    DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* page = dynamic_cast<CXMonoFontDialog*>(Page(d, "Font"));
        if (!page)
            return wxID_ABORT;
        // The first choice is made shortly after the page opens.
        auto* sizes = Item<wxComboBox>(page, 260);
        if (!sizes)
            return wxID_ABORT;
        suitetest::RunEventLoopUntil([&] { return sizes->GetCount() > 0; }, 2000);
        EXPECT_EQ(sizes->GetValue(), "8");
        EXPECT_EQ(sizes->GetCount(), CXMonoFontDialog::StandardSizes().size());
        sizes->SetValue("13"); // not a standard size, typed
        suitetest::RunEventLoopUntil([&] { return page->GetSize() == 130; }, 2000);
        EXPECT_EQ(page->GetSize(), 130);
        EXPECT_TRUE(plat::GetDlgItem(d, 2002)->IsEnabled());
        Click(d, wxID_OK);
        return dktest::ResultOf(d);
    });
    RunPreferenceDlg(view.GetSafeHwnd(), nullptr);
    const auto sent = view.Of(UM_FONT_CHANGED);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 13u);
    EXPECT_FALSE(faceSent.empty());
    EXPECT_EQ(plat::Registry::User().ReadDword(kSettings, "FontSize"), 13u);
    EXPECT_EQ(plat::Registry::User().ReadString(kSettings, "FontName"), faceSent);
}

TEST(FontPage, TheFilterKeepsFacesOfItsKinds) {
    const DWORD mono = XFONT_TRUETYPE | XFONT_MONOSPACED;
    const DWORD plain = XFONT_TRUETYPE;
    EXPECT_TRUE(CXMonoFontDialog::PassesFilter(mono, XFONT_SHOW_MONOSPACED));
    EXPECT_FALSE(CXMonoFontDialog::PassesFilter(plain, XFONT_SHOW_MONOSPACED));
    EXPECT_TRUE(CXMonoFontDialog::PassesFilter(plain, XFONT_SHOW_NORMAL));
    EXPECT_FALSE(CXMonoFontDialog::PassesFilter(mono | XFONT_BOLD, XFONT_SHOW_MONOSPACED));
    EXPECT_FALSE(CXMonoFontDialog::PassesFilter(mono, 0));
    EXPECT_TRUE(CXMonoFontDialog::PassesFilter(mono | XFONT_BOLD, XFONT_SHOW_ALL));

    // Only faces whose "W" and "!" are as wide pass a monospaced-only filter.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fonts");
    auto* list = new CXMonoFontListCombo(frame, 259);
    list->Fill(XFONT_SHOW_MONOSPACED, true, LOGFONT{});
    for (int i = 0; i < list->GetCount(); ++i)
        EXPECT_TRUE(list->GetItemData(i) & XFONT_MONOSPACED) << list->GetLBText(i);
    frame->Destroy();
}

TEST(FontPage, PointsAndHeightsFollowTheDisplay) {
    const int r = CXFontSize::Resolution();
    ASSERT_GT(r, 0);
    EXPECT_EQ(CXFontSize::HeightFromPoints(72), -r);
    EXPECT_EQ(CXFontSize::PointsFromHeight(-r), 72);
    EXPECT_EQ(CXFontSize::PointsFromHeight(CXFontSize::HeightFromPoints(10)), 10);
}

} // namespace
