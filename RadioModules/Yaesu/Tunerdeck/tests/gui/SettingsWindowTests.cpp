// The settings window shown as the view runs it and worked as a user works it: its tabs and menus in both
// modes, the ways out (the menus' apply, discard and exit, Esc) and what each leaves in the document.
#include <optional>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "Platform/CommandIds.h"
#include "Platform/Help.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/HelpBook.h"
#include "testing/UserActions.h"

using namespace settingstest;

namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = wxString::FromUTF8(suitetest::MakeTempDir("rsf"));
        view.settingFolder = folder;
        doc = MakeDocument(1);
        // A valid record for the pages: the bytes they show are in range.
        FillFactoryRecord(doc->radioSettings);
    }

    // Runs the window modally; act works it through its shown controls and closes it as the user does.
    int Run(TestSettings& settings, const std::function<void(TestSettings&)>& act) {
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            // A file dialog of the window's is counted and answered with the next file the user picks for
            // its kind, cancelled when none is left (or the pick is empty).
            if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                ++fileDialogs;
                std::vector<wxString>& queue = files->HasFlag(wxFD_SAVE) ? savePicks : openPicks;
                if (queue.empty())
                    return wxID_CANCEL;
                const wxString pick = queue.front();
                queue.erase(queue.begin());
                return !pick.empty() && suitetest::ChooseFile(d, pick) ? wxID_OK : wxID_CANCEL;
            }
            EXPECT_EQ(d, &settings);
            act(settings);
            EXPECT_FALSE(settings.IsModal()) << "the window is still open";
            return wxID_ABORT;
        });
        return settings.DoModal();
    }

    static wxChoice* Choice(TestSettings& s, int page, int id) {
        return dynamic_cast<wxChoice*>(s.GetPages().at(page)->FindWindow(id));
    }

    wxString folder;
    FakeRadioView view;
    std::unique_ptr<Ftm300DocumentData> doc;
    int fileDialogs = 0;
    std::vector<wxString> savePicks;
    std::vector<wxString> openPicks;
};

// Over a modal window the help viewer holds the input and runs until it is closed: the user reads the page
// it shows and closes it. Made just before the help command; the page shown then is not the command's.
class ReadAndCloseHelp {
public:
    explicit ReadAndCloseHelp(const wxString& book) : m_book(book), m_before(plat::ShownHelpPage(book)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w);
                if (viewer && viewer->IsShown() && !viewer->IsBeingDeleted() &&
                    plat::ShownHelpPage(m_book) != m_before) {
                    page = plat::ShownHelpPage(m_book);
                    viewer->Close();
                    return;
                }
            }
        });
        m_timer.Start(5);
    }
    wxString page;

private:
    wxString m_book;
    wxString m_before;
    wxTimer m_timer;
};

std::vector<wxString> Labels(wxMenu* menu) {
    std::vector<wxString> labels;
    if (menu)
        for (wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
    return labels;
}

TEST_F(SettingsWindowTest, TheTabsMenuHoldsOneItemPerTabAndSettingFileModeHasNoUpdateCheck) {
    UseSettingFiles(1);
    TestSettings settings;
    std::vector<wxString> tabs, menus, tabItems, help;
    std::vector<int> ids;
    wxString windowTitle;
    const int result = Run(settings, [&](TestSettings& s) {
        tabs = suitetest::TabTexts(s.GetTabs());
        for (const wxString& title : s.GetMenuTitles())
            if (suitetest::Reachable(MenuButton(s, title), "menu button"))
                menus.push_back(title);
        wxMenu* tabMenu = s.FindMenu("&Tabs");
        ASSERT_NE(tabMenu, nullptr);
        for (wxMenuItem* item : tabMenu->GetMenuItems()) {
            tabItems.push_back(item->GetItemLabel());
            ids.push_back(static_cast<int>(plat::IdToCommand(item->GetId())));
        }
        help = Labels(s.FindMenu("&Help"));
        windowTitle = s.GetTitle();
        ChooseMenu(s, "&File", 32778); // "E&xit"
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(menus, (std::vector<wxString>{"&File", "&Tabs", "&Help"}));
    EXPECT_EQ(tabs, (std::vector<wxString>{"Common 1", "Common 2", "DTMF / Internet", "APRS", "APRS Beacon",
                                           "GM Settings"}));
    EXPECT_EQ(tabItems, tabs);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], static_cast<int>(32868 + i));
    EXPECT_EQ(help, (std::vector<wxString>{"&Contents..."}));
    EXPECT_EQ(windowTitle, "Menu Settings for Yaesu FTM-300 - Untitled.rsf");
}

TEST_F(SettingsWindowTest, DocumentModeShowsItsOwnMenusAndApplyCopiesTheRecordIntoTheDocument) {
    UseSettingFiles(0);
    TestSettings settings;
    std::vector<wxString> menus, closeItems;
    wxString windowTitle;
    const int result = Run(settings, [&](TestSettings& s) {
        menus = s.GetMenuTitles();
        closeItems = Labels(s.FindMenu("&Close"));
        windowTitle = s.GetTitle();
        // Beep "High" on the first tab.
        suitetest::Choose(Choice(s, 0, 1035), "High");
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(menus, (std::vector<wxString>{"&Close", "External Setting &Files", "&Tabs", "&Help"}));
    EXPECT_EQ(closeItems,
              (std::vector<wxString>{"&Apply changes and close", "&Discard all changes and close"}));
    EXPECT_EQ(windowTitle, "Menu Settings for Yaesu FTM-300");
    EXPECT_EQ(doc->radioSettings[0xF147] & 0x08, 0x08);
    EXPECT_EQ(doc->radioSettings[0xF156] & 0x10, 0x10);
    EXPECT_EQ(view.modifiedCalls, 1);
    EXPECT_TRUE(settings.IsModified());
    // The model mark is back as it was.
    EXPECT_EQ(std::memcmp(doc->fileHeader + 38, "XY999", 6), 0);
}

TEST_F(SettingsWindowTest, ApplyTellsTheDocumentItChangedExactlyWhenItsSettingsChange) {
    UseSettingFiles(0);
    // Bytes no page shows, which the window copies all the same: once as the document has them, once changed
    // under the window (as settings opened from a file change them).
    doc->radioSettings[20000] = 0x5A;
    for (const BYTE changed : {0x00, 0x6B}) {
        SCOPED_TRACE(changed);
        view.modifiedCalls = 0;
        TestSettings settings;
        const int result = Run(settings, [&](TestSettings& s) {
            if (changed)
                s.GetRecord()[20001] = changed;
            ChooseMenu(s, "&Close", 32832);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(view.modifiedCalls, changed ? 1 : 0);
        EXPECT_FALSE(settings.IsModified());
        EXPECT_EQ(doc->radioSettings[20000], 0x5A);
        EXPECT_EQ(doc->radioSettings[20001], changed);
    }
}

TEST_F(SettingsWindowTest, DiscardLeavesTheDocumentAsItWasEvenAfterEditsAndEscWithoutEditsCloses) {
    UseSettingFiles(0);
    const auto before = *doc;
    for (bool edit : {true, false}) {
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        const int result = Run(settings, [&](TestSettings& s) {
            wxChoice* beep = Choice(s, 0, 1035);
            if (edit) {
                suitetest::Choose(beep, "High");
                ChooseMenu(s, "&Close", 32833);
            } else {
                suitetest::PressKey(beep, WXK_ESCAPE);
            }
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(std::memcmp(doc.get(), &before, sizeof before), 0);
        EXPECT_EQ(view.modifiedCalls, 0);
    }
}

TEST_F(SettingsWindowTest, EscWithAChangePendingAsksTheCloseBoxsQuestion) {
    const struct {
        DWORD useSettingFiles;
        int answer;
        const char* question;
        bool openAfterEsc;
        int result;
        bool applied;
    } cases[] = {
        {0, IDCANCEL, "Apply settings before closing?", true, IDCANCEL, false},
        {0, IDNO, "Apply settings before closing?", false, IDCANCEL, false},
        {0, IDYES, "Apply settings before closing?", false, IDOK, true},
        {1, IDNO, "Save settings before closing?", false, IDCANCEL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.question << " answered " << c.answer);
        UseSettingFiles(c.useSettingFiles);
        FillFactoryRecord(doc->radioSettings);
        view.modifiedCalls = 0;
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        bool openAfterEsc = false;
        const int result = Run(settings, [&](TestSettings& s) {
            wxChoice* beep = Choice(s, 0, 1035);
            suitetest::Choose(beep, "High");
            suitetest::PressKey(beep, WXK_ESCAPE);
            openAfterEsc = s.IsModal();
            if (openAfterEsc)
                ChooseMenu(s, "&Close", 32833);
        });
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.question);
        EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(openAfterEsc, c.openAfterEsc);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ((doc->radioSettings[0xF156] & 0x10) != 0, c.applied);
        EXPECT_EQ(view.modifiedCalls, c.applied ? 1 : 0);
    }
}

// Stored bytes the first two tabs' lists have no entry for.
struct UnlistedValue {
    const char* what;
    int tab;
    int control;
    int offset;
    BYTE stored;
};
constexpr UnlistedValue kUnlisted[] = {
    {"Auto Power Off", 0, 1023, 0xF100, 30},
    {"Time Zone", 0, 1064, 0xF104, 0x1E},
    {"GPS Datum", 0, 1046, 0xF10B, 0x33},
    {"LCD Brightness", 0, 1188, 0x331, 4},
    {"P3", 0, 1038, 0x383, 0x10},
    {"Date Format", 0, 1083, 0xF155, 0x06},
    {"Mic Gain", 1, 1039, 0x37F, 7},
    {"VOX Delay", 1, 1081, 0xF113, 6},
    {"Recording Band", 1, 1078, 0xF114, 9},
    {"Squelch", 1, 1007, 0xF124, 0xCA},
};

TEST_F(SettingsWindowTest, ValuesTheListsHaveNoEntryForShowNoEntryAndStayUntilTheUserChoosesOne) {
    UseSettingFiles(0);
    for (const UnlistedValue& u : kUnlisted)
        doc->radioSettings[u.offset] = u.stored;
    // A Wires preset off the radio's steps, as stored.
    const BYTE preset[] = {0x31, 0x45, 0x01};
    std::memcpy(doc->radioSettings + 0x35A, preset, 3);
    const auto before = *doc;
    {
        TestSettings settings;
        std::vector<int> shown;
        const int result = Run(settings, [&](TestSettings& s) {
            for (const UnlistedValue& u : kUnlisted) {
                suitetest::SelectTab(s.GetTabs(), u.tab);
                shown.push_back(Choice(s, u.tab, u.control)->GetSelection());
            }
            ChooseMenu(s, "&Close", 32832);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(shown, std::vector<int>(std::size(kUnlisted), wxNOT_FOUND));
        EXPECT_EQ(view.modifiedCalls, 0);
        EXPECT_FALSE(settings.IsModified());
        EXPECT_EQ(std::memcmp(doc.get(), &before, sizeof before), 0);
    }

    // The first entry, chosen, is a choice like any other.
    TestSettings settings;
    Run(settings, [&](TestSettings& s) {
        for (const UnlistedValue& u : kUnlisted) {
            suitetest::SelectTab(s.GetTabs(), u.tab);
            suitetest::Choose(Choice(s, u.tab, u.control), 0);
        }
        ChooseMenu(s, "&Close", 32832);
    });
    const BYTE written[] = {0, 0x9C, 0x15, 3, 0xDC, 0x00, 0, 0, 1, 0};
    for (size_t i = 0; i < std::size(kUnlisted); ++i)
        EXPECT_EQ(doc->radioSettings[kUnlisted[i].offset], written[i]) << kUnlisted[i].what;
    EXPECT_EQ(view.modifiedCalls, 1);
}

TEST_F(SettingsWindowTest, EnterLeavesTheWindowOpen) {
    UseSettingFiles(0);
    TestSettings settings;
    bool open = false;
    Run(settings, [&](TestSettings& s) {
        auto* callsign = dynamic_cast<wxTextCtrl*>(s.GetPages().at(0)->FindWindow(1086));
        suitetest::TypeKeys(callsign, "W1AW");
        suitetest::PressKey(callsign, WXK_RETURN);
        open = s.IsModal();
        ChooseMenu(s, "&Close", 32833);
    });
    EXPECT_TRUE(open);
}

TEST_F(SettingsWindowTest, ExitAsksOnlyAfterAChangeAndCancelKeepsTheWindowOpen) {
    UseSettingFiles(1);
    SetCurrentSettingFile(folder, "");
    {
        // No change: no question.
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        EXPECT_EQ(Run(settings, [](TestSettings& s) { ChooseMenu(s, "&File", 32778); }), IDOK);
        EXPECT_TRUE(boxes.Calls().empty());
    }
    {
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDCANCEL).Answer(IDNO);
        bool openAfterCancel = false;
        const int result = Run(settings, [&](TestSettings& s) {
            suitetest::SelectTab(s.GetTabs(), 1);
            suitetest::Choose(Choice(s, 1, 1007), 4);
            ChooseMenu(s, "&File", 32778);
            openAfterCancel = s.IsModal();
            ChooseMenu(s, "&File", 32778);
        });
        EXPECT_TRUE(openAfterCancel);
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].text, "Save settings before closing?");
        EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
        // No: nothing saved (no file dialog came up), nothing applied.
        EXPECT_EQ(fileDialogs, 0);
        EXPECT_EQ(doc->radioSettings[0xF124], 0);
    }
    {
        // Document mode: Yes applies and closes.
        UseSettingFiles(0);
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        const int result = Run(settings, [&](TestSettings& s) {
            suitetest::SelectTab(s.GetTabs(), 1);
            suitetest::Choose(Choice(s, 1, 1007), 4);
            // The document-mode menus have no Exit: the window's close button asks.
            s.Close();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(boxes.Calls().at(0).text, "Apply settings before closing?");
        EXPECT_EQ(doc->radioSettings[0xF124], 4);
        EXPECT_EQ(view.modifiedCalls, 1);
    }
}

constexpr int kBeaconTab = 4;
constexpr int kTurnSlope = 1221; // "Turn Slope" of type 1
constexpr int kTurnSlopeAt = 1197 + 5;

// What the user does that makes the window ask, given the window and the edit box typed in.
using AskAction = std::function<void(TestSettings&, wxTextCtrl*)>;

// The user answers Yes to saving and no file is saved: the save dialog cancelled, or a name given under
// which no file can be made.
struct UnsavedYes {
    const char* way;
    AskAction ask;
    const char* savedAs; // what the save dialog is given: nothing (Cancel), or a name no file can take
};

class UnsavedYesTest : public SettingsWindowTest {
protected:
    void SetUp() override {
        SettingsWindowTest::SetUp();
        UseSettingFiles(1);
        doc->radioSettings[kTurnSlopeAt] = 26;
        // A folder stands where the file would go: no file can be made there.
        ASSERT_TRUE(wxFileName::Mkdir(folder + "/Taken.rsf"));
        // Other settings the user could open in their place.
        std::vector<BYTE> other = MakeFileImage(0);
        FillFactoryRecord(other.data() + kSettingFileHeaderSize);
        other[kSettingFileHeaderSize + kTurnSlopeAt] = 99;
        WriteFile((folder + "/Other.rsf").ToStdString(), other);
    }

    // The user types 30 as the Turn Slope and is asked; once the answer has left the window open with the
    // edit, the user saves it under another name and leaves. That file reads back, as a send applies it, with
    // the edit in it.
    void TypeAskAndSaveLater(const std::vector<UnsavedYes>& cases) {
        for (size_t n = 0; n < cases.size(); ++n) {
            const UnsavedYes& c = cases[n];
            SCOPED_TRACE(testing::Message()
                         << c.way << (*c.savedAs ? ", file not written" : ", save cancelled"));
            SetCurrentSettingFile(folder, "");
            const wxString kept = folder + wxString::Format("/Kept%zu.rsf", n);
            savePicks = {*c.savedAs ? folder + "/" + c.savedAs : wxString(), kept};
            openPicks = {folder + "/Other.rsf"};
            plat::ScriptedMessageBoxes boxes;
            boxes.Answer(IDYES);
            if (*c.savedAs)
                boxes.Answer(IDOK);
            bool open = false;
            wxString shown;
            TestSettings settings;
            const int result = Run(settings, [&](TestSettings& s) {
                ChooseMenu(s, "&Tabs", 32868 + kBeaconTab);
                auto* slope = dynamic_cast<wxTextCtrl*>(s.GetPages().at(kBeaconTab)->FindWindow(kTurnSlope));
                ASSERT_NE(slope, nullptr);
                suitetest::TypeKeys(slope, "30");
                c.ask(s, slope);
                open = s.IsModal();
                shown = slope->GetValue();
                if (!open)
                    return;
                // Saved now: the window closes without asking again.
                ChooseMenu(s, "&File", 32777);
                ChooseMenu(s, "&File", 32778);
            });
            EXPECT_TRUE(open);
            EXPECT_EQ(shown, "30");
            EXPECT_EQ(result, IDOK);
            ASSERT_EQ(boxes.Calls().size(), *c.savedAs ? 2u : 1u);
            EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
            if (*c.savedAs) {
                EXPECT_EQ(boxes.Calls()[1].text, "Cannot create file:\n" + folder + "/Taken.rsf");
            }
            auto target = MakeDocument(2);
            TestSettings apply;
            apply.SetOwnerView(view.GetSafeHwnd());
            apply.ApplySettingFile(reinterpret_cast<BYTE*>(target.get()), "NewFile");
            EXPECT_TRUE(apply.IsFileLoaded());
            EXPECT_EQ(apply.GetCurrentFileName(), kept.AfterLast('/'));
            EXPECT_EQ(target->radioSettings[kTurnSlopeAt], 30);
        }
    }
};

TEST_F(UnsavedYesTest, ClosingKeepsTheWindowOpenWithItsEdits) {
    const AskAction exit = [](TestSettings& s, wxTextCtrl*) { ChooseMenu(s, "&File", 32778); };
    TypeAskAndSaveLater({
        {"close box", [](TestSettings& s, wxTextCtrl*) { suitetest::PressCloseBox(&s); }, ""},
        {"Exit", exit, ""},
        {"Exit", exit, "Taken.rsf"},
        {"Esc", [](TestSettings&, wxTextCtrl* slope) { suitetest::PressKey(slope, WXK_ESCAPE); }, ""},
    });
}

TEST_F(UnsavedYesTest, NewAndOpenLeaveTheEditsInTheWindow) {
    TypeAskAndSaveLater({
        {"New", [](TestSettings& s, wxTextCtrl*) { ChooseMenu(s, "&File", 57600); }, "Taken.rsf"},
        {"Open", [](TestSettings& s, wxTextCtrl*) { ChooseMenu(s, "&File", 57601); }, ""},
    });
}

TEST_F(SettingsWindowTest, AfterNewTheSettingsCountAsUnchangedUntilTheUserChangesOne) {
    UseSettingFiles(1);
    std::vector<BYTE> club = MakeFileImage(0);
    FillFactoryRecord(club.data() + kSettingFileHeaderSize);
    // A setting of the club's that the document lacks.
    club[kSettingFileHeaderSize + 20001] = 0x6B;
    WriteFile((folder + "/Club.rsf").ToStdString(), club);
    const struct {
        const char* then;
        std::function<void(TestSettings&)> next;
        int result;
        int openDialogs;
    } cases[] = {
        {"Exit", [](TestSettings& s) { ChooseMenu(s, "&File", 32778); }, IDOK, 0},
        {"Esc", [](TestSettings& s) { suitetest::PressKey(Choice(s, 0, 1035), WXK_ESCAPE); }, IDCANCEL, 0},
        {"New", [](TestSettings& s) { ChooseMenu(s, "&File", 57600); }, IDOK, 0},
        {"Open", [](TestSettings& s) { ChooseMenu(s, "&File", 57601); }, IDOK, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "New, then " << c.then);
        SetCurrentSettingFile(folder, "");
        openPicks = {folder + "/Club.rsf"};
        fileDialogs = 0;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        wxString beepAfterNew;
        TestSettings settings;
        const int result = Run(settings, [&](TestSettings& s) {
            suitetest::Choose(Choice(s, 0, 1035), "High");
            ChooseMenu(s, "&File", 57600);
            beepAfterNew = Choice(s, 0, 1035)->GetStringSelection();
            c.next(s);
            if (s.IsModal())
                ChooseMenu(s, "&File", 32778);
        });
        EXPECT_EQ(result, c.result);
        // New asks whether to save the changes (nothing closes); nothing is asked after it.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Save changes to Untitled.rsf?");
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
        // No: the edit went with the settings New put in its place, and nothing was saved.
        EXPECT_NE(beepAfterNew, "High");
        EXPECT_EQ(fileDialogs, c.openDialogs);
    }
}

TEST_F(SettingsWindowTest, OpenAsksToSaveTheChangesAndTheFileItOpensCountsAsUnchanged) {
    std::vector<BYTE> club = MakeFileImage(0);
    FillFactoryRecord(club.data() + kSettingFileHeaderSize);
    // A setting of the club's that the document lacks.
    club[kSettingFileHeaderSize + 20001] = 0x6B;
    WriteFile((folder + "/Club.rsf").ToStdString(), club);
    SetCurrentSettingFile(folder, "");
    // In setting-file mode and, through "External Setting Files", in document mode, where Yes would save a
    // setting file too rather than apply.
    const struct {
        DWORD useSettingFiles;
        const char* menu;
        UINT open;
        UINT close;
    } cases[] = {{1, "&File", 57601, 32778}, {0, "External Setting &Files", 32808, 32832}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        UseSettingFiles(c.useSettingFiles);
        openPicks = {folder + "/Club.rsf"};
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        TestSettings settings;
        const int result = Run(settings, [&](TestSettings& s) {
            suitetest::Choose(Choice(s, 0, 1035), "High");
            ChooseMenu(s, c.menu, c.open);
            ChooseMenu(s, c.useSettingFiles ? "&File" : "&Close", c.close);
        });
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Save changes to Untitled.rsf?");
        EXPECT_EQ(settings.GetCurrentFileName(), "Club.rsf");
    }
    // Applied in document mode: the file's settings, not the edit, and the document knows it changed, so that
    // closing it asks to save them.
    EXPECT_EQ(doc->radioSettings[0xF147], club[kSettingFileHeaderSize + 0xF147]);
    EXPECT_EQ(doc->radioSettings[20001], 0x6B);
    EXPECT_EQ(view.modifiedCalls, 1);
}

TEST_F(SettingsWindowTest, TabCommandsAndTabChangesStoreTheLeftPageAndLoadTheNewOne) {
    UseSettingFiles(0);
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "Tabs menu" : "tab");
        TestSettings settings;
        int selected = -1;
        BYTE stored = 0xEE;
        wxString shownAgain;
        Run(settings, [&](TestSettings& s) {
            suitetest::Choose(Choice(s, 0, 1023), 3);
            if (byMenu)
                ChooseMenu(s, "&Tabs", 32868 + 2);
            else
                suitetest::SelectTab(s.GetTabs(), 2);
            selected = s.GetTabs()->GetSelection();
            stored = s.GetRecord()[0xF100];
            suitetest::SelectTab(s.GetTabs(), 0);
            shownAgain = Choice(s, 0, 1023)->GetStringSelection();
            ChooseMenu(s, "&Close", 32833);
        });
        EXPECT_EQ(selected, 2);
        EXPECT_EQ(stored, 3);
        EXPECT_EQ(shownAgain, Choice(settings, 0, 1023)->GetString(3));
    }
}

TEST_F(SettingsWindowTest, TheViewLoadsTheDocumentsFileAndTheWindowOpensOnIt) {
    UseSettingFiles(1);
    std::vector<BYTE> file = MakeFileImage(0);
    FillFactoryRecord(file.data() + kSettingFileHeaderSize);
    file[kSettingFileHeaderSize + 0xF100] = 5; // Auto Power Off
    WriteFile((folder + "/Club.rsf").ToStdString(), file);
    SetCurrentSettingFile(folder, "Club.rsf");
    TestSettings settings;
    settings.SetSettingFileName("NewFile");
    wxString shown;
    wxString title;
    Run(settings, [&](TestSettings& s) {
        title = s.GetTitle();
        shown = Choice(s, 0, 1023)->GetStringSelection();
        ChooseMenu(s, "&File", 32778);
    });
    EXPECT_EQ(title, "Menu Settings for Yaesu FTM-300 - Club.rsf");
    EXPECT_EQ(shown, Choice(settings, 0, 1023)->GetString(5));
    EXPECT_TRUE(settings.IsFileLoaded());
    // The window never writes the document in setting-file mode.
    EXPECT_EQ(std::memcmp(doc->fileHeader + 38, "XY999", 6), 0);
}

TEST_F(SettingsWindowTest, HelpOpensTheOwnersBookAtTheSettingsTopicOrContext) {
    const std::string path = suitetest::MakeTempDir("help") + "/FTM300.htb";
    ASSERT_TRUE(suitetest::WriteHelpBook(
        path, {{"index.htm"}, {"programming_other_set_menu_ite.htm"}, {"settings_context.htm", 150}}));
    const wxString book = wxString::FromUTF8(path);
    view.helpFile = book;
    // "&Contents..." of the Help menu; the context commands are in no menu and arrive as commands.
    const struct {
        const char* version;
        UINT command;
        const char* page;
    } cases[] = {
        {"FTM-300 Wavesmith|Version 5.01.19", 32811, "programming_other_set_menu_ite.htm"},
        {"FTM-300 Wavesmith|Version 5.00.19", 32811, "settings_context.htm"},
        {"FTM-300 Wavesmith|Version 5.01.19", 32791, "settings_context.htm"},
        {"", 32800, "settings_context.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        view.versionText = c.version;
        plat::SetAppHelpFile("");
        plat::ShowHelpTopic(book, "index.htm");
        TestSettings settings;
        std::optional<ReadAndCloseHelp> reader;
        Run(settings, [&](TestSettings& s) {
            reader.emplace(book);
            if (c.command == 32811) {
                ChooseMenu(s, "&Help", c.command);
            } else {
                wxCommandEvent command(wxEVT_MENU, plat::CommandToId(c.command));
                s.ProcessWindowEvent(command);
            }
            ChooseMenu(s, "&File", 32778);
        });
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->page.EndsWith(wxString("#zip:") + c.page)) << reader->page;
        if (c.command != 32811) {
            EXPECT_EQ(plat::GetAppHelpFile(), book);
        }
    }
}

} // namespace
