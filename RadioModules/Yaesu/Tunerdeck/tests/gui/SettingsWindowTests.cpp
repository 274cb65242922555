// The settings window run as the view runs it: its tabs and menus in both modes, the ways out (apply,
// discard, Esc, Exit with its question) and what each leaves in the document.
#include <optional>

#include <wx/choice.h>
#include <wx/html/helpfrm.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include "Platform/CommandIds.h"
#include "Platform/Help.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/HelpBook.h"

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

    // Runs the window modally; act runs while it is open and its return ends it (wxID_NONE: the window's
    // own result).
    int Run(TestSettings& settings, const std::function<void(TestSettings&)>& act) {
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            EXPECT_EQ(d, &settings);
            act(settings);
            return settings.IsShown() || settings.GetReturnCode() == 0 ? wxID_ABORT
                                                                       : settings.GetReturnCode();
        });
        return settings.DoModal();
    }

    static wxChoice* Choice(TestSettings& s, int page, int id) {
        return dynamic_cast<wxChoice*>(s.GetPages().at(page)->FindWindow(id));
    }

    wxString folder;
    FakeRadioView view;
    std::unique_ptr<Ftm300DocumentData> doc;
};

// Over a modal window the help viewer holds the input and runs until it is closed: the user reads the page
// it shows and closes it. Made just before the help command, so that the page read is the command's.
class ReadAndCloseHelp {
public:
    explicit ReadAndCloseHelp(const wxString& book) : m_book(book) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w);
                if (viewer && viewer->IsShown() && !viewer->IsBeingDeleted()) {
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
    std::vector<wxString> titles, tabItems, help;
    std::vector<int> ids;
    wxString windowTitle;
    Run(settings, [&](TestSettings& s) {
        for (size_t i = 0; i < s.GetTabs()->GetPageCount(); ++i)
            titles.push_back(s.GetTabs()->GetPageText(i));
        wxMenu* tabs = s.FindMenu("&Tabs");
        ASSERT_NE(tabs, nullptr);
        for (wxMenuItem* item : tabs->GetMenuItems()) {
            tabItems.push_back(item->GetItemLabel());
            ids.push_back(static_cast<int>(plat::IdToCommand(item->GetId())));
        }
        help = Labels(s.FindMenu("&Help"));
        windowTitle = s.GetTitle();
        s.OnCommand(32833);
    });
    EXPECT_EQ(settings.GetMenuTitles(), (std::vector<wxString>{"&File", "&Tabs", "&Help"}));
    EXPECT_EQ(titles, (std::vector<wxString>{"Common 1", "Common 2", "DTMF / Internet", "APRS", "APRS Beacon",
                                             "GM Settings"}));
    EXPECT_EQ(tabItems, titles);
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
        Choice(s, 0, 1035)->SetSelection(2);
        s.OnCommand(32832);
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

TEST_F(SettingsWindowTest, ApplyWithoutChangesCopiesTheRecordButSaysNothingChanged) {
    UseSettingFiles(0);
    TestSettings settings;
    // Bytes no page shows, which the window copies all the same.
    doc->radioSettings[20000] = 0x5A;
    const int result = Run(settings, [&](TestSettings& s) {
        s.GetRecord()[20001] = 0x6B;
        s.OnCommand(32832);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(view.modifiedCalls, 0);
    EXPECT_FALSE(settings.IsModified());
    EXPECT_EQ(doc->radioSettings[20000], 0x5A);
    EXPECT_EQ(doc->radioSettings[20001], 0x6B);
}

TEST_F(SettingsWindowTest, DiscardAndEscLeaveTheDocumentAsItWasEvenAfterEdits) {
    UseSettingFiles(0);
    const auto before = *doc;
    for (bool esc : {false, true}) {
        TestSettings settings;
        const int result = Run(settings, [&](TestSettings& s) {
            Choice(s, 0, 1035)->SetSelection(2);
            if (esc) {
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = WXK_ESCAPE;
                key.SetEventObject(&s);
                s.ProcessWindowEvent(key);
            } else {
                s.OnCommand(32833);
            }
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(std::memcmp(doc.get(), &before, sizeof before), 0);
        EXPECT_EQ(view.modifiedCalls, 0);
    }
}

TEST_F(SettingsWindowTest, EnterLeavesTheWindowOpen) {
    UseSettingFiles(0);
    TestSettings settings;
    bool open = false;
    Run(settings, [&](TestSettings& s) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(&s);
        s.ProcessWindowEvent(key);
        open = s.GetReturnCode() == 0;
        s.OnCommand(32833);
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
        EXPECT_EQ(Run(settings, [](TestSettings& s) { s.OnCommand(32778); }), IDOK);
        EXPECT_TRUE(boxes.Calls().empty());
    }
    {
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDCANCEL).Answer(IDNO);
        bool openAfterCancel = false;
        const int result = Run(settings, [&](TestSettings& s) {
            Choice(s, 1, 1007)->SetSelection(4);
            s.OnCommand(32778);
            openAfterCancel = s.GetReturnCode() == 0;
            s.OnCommand(32778);
        });
        EXPECT_TRUE(openAfterCancel);
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].text, "Save settings before closing?");
        EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
        // No: nothing saved, nothing applied.
        EXPECT_TRUE(settings.shown.empty());
        EXPECT_EQ(doc->radioSettings[0xF124], 0);
    }
    {
        // Document mode: Yes applies and closes.
        UseSettingFiles(0);
        TestSettings settings;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES);
        const int result = Run(settings, [&](TestSettings& s) {
            Choice(s, 1, 1007)->SetSelection(4);
            s.OnCommand(32778);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(boxes.Calls().at(0).text, "Apply settings before closing?");
        EXPECT_EQ(doc->radioSettings[0xF124], 4);
        EXPECT_EQ(view.modifiedCalls, 1);
    }
}

TEST_F(SettingsWindowTest, TabCommandsAndTabChangesStoreTheLeftPageAndLoadTheNewOne) {
    UseSettingFiles(0);
    TestSettings settings;
    int selected = -1;
    BYTE stored = 0xEE;
    Run(settings, [&](TestSettings& s) {
        Choice(s, 0, 1023)->SetSelection(3);
        s.OnCommand(32868 + 2);
        selected = s.GetTabs()->GetSelection();
        stored = s.GetRecord()[0xF100];
        s.OnCommand(32833);
    });
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(stored, 3);
}

TEST_F(SettingsWindowTest, TheViewLoadsTheDocumentsFileAndTheWindowOpensOnIt) {
    UseSettingFiles(1);
    WriteFile((folder + "/Club.rsf").ToStdString(), MakeFileImage(0));
    SetCurrentSettingFile(folder, "Club.rsf");
    TestSettings settings;
    settings.SetSettingFileName("NewFile");
    wxString title;
    Run(settings, [&](TestSettings& s) {
        title = s.GetTitle();
        s.OnCommand(32833);
    });
    EXPECT_EQ(title, "Menu Settings for Yaesu FTM-300 - Club.rsf");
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
            s.OnCommand(c.command);
            s.OnCommand(32833); // discard and close
        });
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->page.EndsWith(wxString("#zip:") + c.page)) << reader->page;
        if (c.command != 32811) {
            EXPECT_EQ(plat::GetAppHelpFile(), book);
        }
    }
}

} // namespace
