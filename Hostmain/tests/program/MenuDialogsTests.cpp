// The dialogs a user opens from the program's menus, as the user meets them: the host starts with the
// FTM-300 module from its program folder and a new document, each dialog is opened by its menu item through
// the main frame, shown by the toolkit, looked at, changed through a visible control and confirmed, and the
// change is looked for where it must land.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <functional>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "Dialogkit/SendMail.h"
#include "Hostmain/HostApp.h"
#include "Hostmain/MainFrame.h"
#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Clipboard.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SecretStore.h"
#include "Platform/Window.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/StdMemory.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/MemorySecretStore.h"
#include "testing/SmtpServer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using programtest::ChooseStripMenu;
using programtest::ColumnTitled;
using suitetest::DialogAnswerer;

class MenuDialogs : public programtest::HostTest {
protected:
    // Chooses a menu item of the main window as the user does: the item must be on the menu bar shown (the
    // active document window's, else the frame's own) and enabled as the menu shows it.
    bool ChooseMenu(UINT command) {
        wxFrame* owner = Frame()->GetActiveChild();
        if (!owner || !owner->GetMenuBar())
            owner = Frame();
        wxMenuBar* bar = owner->GetMenuBar();
        const int id = plat::CommandToId(command);
        wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
        if (!item) {
            ADD_FAILURE() << "no menu item " << command;
            return false;
        }
        owner->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            bar->GetMenu(i)->UpdateUI(owner);
        if (!item->IsEnabled()) {
            ADD_FAILURE() << "menu item \"" << item->GetItemLabelText().utf8_string() << "\" is disabled";
            return false;
        }
        return owner->ProcessCommand(item);
    }

    // The text of a cell of the grid's shown sheet.
    wxString Cell(int col, int row) const { return programtest::CellText(Grid(), col, row); }

    // File > Export, the file dialog answered with the path.
    void ExportTo(const wxString& path) {
        DialogAnswerer save([&](wxDialog* d) {
            suitetest::ChooseFile(d, path);
            return wxID_OK;
        });
        ASSERT_TRUE(ChooseMenu(32780));
        EXPECT_EQ(save.calls, 1);
    }

    // File > Import of the file, through the wizard's pages as they come; the pages shown.
    int ImportFrom(const wxString& path) {
        int pages = 0;
        DialogAnswerer import([&](wxDialog* d) {
            if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                suitetest::ChooseFile(files, path);
                return wxID_OK;
            }
            auto* wizard = dynamic_cast<wxWizard*>(d);
            for (; pages < 10 && wizard && wizard->IsModal(); ++pages)
                suitetest::ClickButton(wizard, wxID_FORWARD);
            return wxID_CANCEL;
        });
        EXPECT_TRUE(ChooseMenu(32779));
        return pages;
    }
};

// A channel as the user reads it: each shown column's title and text.
std::vector<std::string> RowTexts(plat::CSpreadSheet* grid, int row) {
    grid->SetSheet(grid->GetActiveSheet());
    std::vector<std::string> texts;
    for (int col = 1; col <= grid->GetMaxCols(); ++col) {
        grid->SetCol(col);
        if (grid->GetColHidden())
            continue;
        grid->SetRow(0);
        wxString title = grid->GetText();
        title.Replace("\n", " ");
        grid->SetRow(row);
        texts.push_back((title + ": " + grid->GetText()).utf8_string());
    }
    return texts;
}

// What any dialog must not show: a tab or a list entry twice.
std::vector<std::string> Duplicates(wxWindow* window) {
    std::vector<std::string> found;
    auto twice = [&](const std::vector<wxString>& texts, const wxString& where) {
        std::set<wxString> seen;
        for (const wxString& t : texts)
            if (!seen.insert(t).second)
                found.push_back((where + " lists \"" + t + "\" twice").utf8_string());
    };
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
        twice(suitetest::TabTexts(book), "tab control " + window->GetName());
    else if (dynamic_cast<wxItemContainerImmutable*>(window))
        twice(suitetest::Entries(window), "list " + window->GetName());
    for (wxWindow* child : window->GetChildren())
        for (const std::string& d : Duplicates(child))
            found.push_back(d);
    return found;
}

// One dialog of the menus: how it is reached, what is done with it shown, and where the change lands.
struct MenuDialog {
    const char* name;
    UINT command;
    // Before the menu is chosen: what the document needs for the dialog to have something to work on.
    std::function<void(plat::CSpreadSheet*)> prepare;
    // On each shown dialog: look, change one thing through a visible control, confirm.
    std::function<void(wxDialog*)> use;
    // How many dialogs the command shows, and the answers to the message boxes it is expected to ask.
    int dialogs = 1;
    std::vector<int> boxes = {};
    // After it closed: the change where it must be.
    std::function<void(plat::CSpreadSheet*)> landed = nullptr;
};

TEST_F(MenuDialogs, EachOpensShownTakesOneChangeAndKeepsIt) {
    plat::ScopedSecretStore secrets{std::make_unique<suitetest::MemorySecretStore>()};
    suitetest::LoopbackSmtpServer mailServer;
    const wxString folder = wxString::FromUTF8(suitetest::MakeTempDir("lists"));
    const wxString exported = folder + "/channels.tab";
    const wxString imported = folder + "/simplex.tab";
    const MenuDialog dialogs[] = {
        {"Preferences",
         32786,
         nullptr,
         [](wxDialog* d) {
             auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 2001));
             EXPECT_EQ(suitetest::TabTexts(tabs),
                       (std::vector<wxString>{"Grid Display", "Memory Defaults", "Font", "Other"}));
             for (int page = 3; page >= 0; --page)
                 EXPECT_TRUE(suitetest::SelectTab(tabs, page)) << page;
             if (tabs)
                 suitetest::ClickButton(tabs->GetPage(0), 1061); // Use Combo for Check box
             suitetest::ClickButton(d, wxID_OK);
         },
         1,
         {},
         [](plat::CSpreadSheet* grid) {
             const int ams = ColumnTitled(grid, "AMS");
             ASSERT_GT(ams, 0);
             grid->SetCol(ams);
             grid->SetRow(1);
             EXPECT_EQ(grid->GetCellType(), plat::SS_CELL_TYPE_COMBOBOX);
         }},
        {"Go to Channel",
         32788,
         nullptr,
         [](wxDialog* d) {
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1013)), "37");
             suitetest::ClickButton(d, wxID_OK);
         },
         1,
         {},
         [](plat::CSpreadSheet* grid) {
             grid->SetSheet(grid->GetActiveSheet());
             EXPECT_EQ(grid->GetActiveRow(), 37);
         }},
        {"Find",
         0xE124,
         [](plat::CSpreadSheet* grid) {
             grid->SetSheet(grid->GetActiveSheet());
             grid->SetCol(ColumnTitled(grid, "Name"));
             grid->SetRow(12);
             grid->SetText("REPEATR");
         },
         [](wxDialog* d) {
             wxWindow* lookIn = plat::GetDlgItem(d, 1015);
             EXPECT_EQ(suitetest::Entries(lookIn).front(), "Receive Frequency");
             suitetest::Choose(lookIn, "Name");
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1014)), "REPEATR");
             suitetest::ClickButton(d, wxID_OK);
         },
         1,
         {},
         [](plat::CSpreadSheet* grid) {
             grid->SetSheet(grid->GetActiveSheet());
             EXPECT_EQ(grid->GetActiveRow(), 12);
             EXPECT_EQ(grid->GetActiveCol(), ColumnTitled(grid, "Name"));
         }},
        {"Add Frequency Range",
         32785,
         [](plat::CSpreadSheet* grid) {
             grid->SetSheet(grid->GetActiveSheet());
             grid->SetActiveCell(1, 20);
         },
         [](wxDialog* d) {
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1004)), "146.52");
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1005)), "3");
             suitetest::Choose(plat::GetDlgItem(d, 1007), "20 kHz");
             suitetest::ClickButton(d, wxID_OK);
         },
         1,
         {},
         [](plat::CSpreadSheet* grid) {
             grid->SetCol(ColumnTitled(grid, "Receive Frequency"));
             std::vector<wxString> added;
             for (int row = 20; row <= 23; ++row) {
                 grid->SetRow(row);
                 added.push_back(grid->GetText());
             }
             EXPECT_EQ(added, (std::vector<wxString>{"146.52000", "146.54000", "146.56000", ""}));
         }},
        {"Sort",
         32783,
         nullptr,
         [](wxDialog* d) {
             EXPECT_EQ(suitetest::Entries(plat::GetDlgItem(d, 5002)).front(), "None");
             suitetest::Choose(plat::GetDlgItem(d, 5001), "Receive Frequency");
             suitetest::ClickButton(d, 5004); // descending
             suitetest::ClickButton(d, 5006); // all rows
             suitetest::ClickButton(d, wxID_OK);
         },
         1,
         {},
         [](plat::CSpreadSheet* grid) {
             grid->SetCol(ColumnTitled(grid, "Receive Frequency"));
             std::vector<wxString> first;
             for (int row = 1; row <= 4; ++row) {
                 grid->SetRow(row);
                 first.push_back(grid->GetText());
             }
             EXPECT_EQ(first, (std::vector<wxString>{"146.56000", "146.54000", "146.52000", "144.00000"}));
         }},
        {"Get Data From Radio",
         32771,
         nullptr,
         [](wxDialog* d) {
             EXPECT_TRUE(suitetest::Reachable(plat::GetDlgItem(d, 11005), "instruction list"));
             EXPECT_TRUE(suitetest::Reachable(d->FindWindow(wxID_OK), "OK button"));
             suitetest::ClickButton(d, wxID_CANCEL);
         },
         1,
         {}, // the document was changed: the read goes to a new one
         [this](plat::CSpreadSheet*) {
             const wxDocVector docs = app->GetDocManager()->GetDocumentsVector();
             ASSERT_EQ(docs.size(), 2u) << "the read did not go to a new document";
             wxView* view = docs.front()->GetFirstView();
             plat::CSpreadSheet* changed = view ? programtest::FindGrid(view->GetFrame()) : nullptr;
             ASSERT_NE(changed, nullptr);
             EXPECT_EQ(programtest::CellText(changed, ColumnTitled(changed, "Receive Frequency"), 1),
                       "146.56000")
                 << "a cancelled read changed the document";
             // The new window closed, the changed document is in front again for the dialogs that follow.
             ASSERT_TRUE(ChooseMenu(ID_FILE_CLOSE));
             ASSERT_TRUE(suitetest::RunEventLoopUntil([&] {
                 wxMDIChildFrame* front = Frame()->GetActiveChild();
                 return app->GetDocManager()->GetDocumentsVector().size() == 1u && front &&
                        programtest::FindGrid(front) == changed && front->GetMenuBar() &&
                        front->GetMenuBar()->GetFrame() == front;
             }));
         }},
        {"Send Data To Radio",
         32772,
         nullptr,
         [](wxDialog* d) {
             EXPECT_EQ(d->GetName(), "111"); // the call sign prompt: no call sign is stored yet
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1086)), "W1AW");
             suitetest::ClickButton(d, wxID_OK);
         },
         // Nothing was read from a radio yet: the send is refused.
         1,
         {IDOK},
         [this](plat::CSpreadSheet*) {
             // The call sign was kept: the next send does not ask for it again.
             plat::ScriptedMessageBoxes refused;
             refused.Answer(IDOK);
             DialogAnswerer none([](wxDialog* d) {
                 ADD_FAILURE() << "asked again: \"" << d->GetTitle().utf8_string() << "\"";
                 return wxID_CANCEL;
             });
             ChooseMenu(32772);
             ASSERT_EQ(refused.Calls().size(), 1u);
             EXPECT_TRUE(refused.Calls()[0].text.StartsWith("Your are required to do Communication"));
         }},
        {"Preferences, Other page", 32786, nullptr,
         [](wxDialog* d) {
             auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 2001));
             suitetest::SelectTab(tabs, 3);
             if (tabs) // Keep menu settings and frequencies in a single file.
                 suitetest::ClickButton(tabs->GetPage(3), 1031);
             suitetest::ClickButton(d, wxID_OK);
         }},
        {"Radio Menu Settings",
         32776,
         nullptr,
         [](wxDialog* d) {
             auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 1004));
             ASSERT_NE(tabs, nullptr);
             EXPECT_EQ(suitetest::TabTexts(tabs).front(), "Common 1");
             for (int page = static_cast<int>(tabs->GetPageCount()) - 1; page >= 0; --page)
                 EXPECT_TRUE(suitetest::SelectTab(tabs, page)) << page;
             suitetest::Choose(plat::GetDlgItem(tabs->GetPage(0), 1023), "1.0 hour"); // Auto Power Off
             // The window's Close menu, from its strip of menu buttons: Apply changes and close.
             ChooseStripMenu(d, "&Close", 32832);
         },
         1,
         {},
         [this](plat::CSpreadSheet*) {
             // Opened again, the window shows what was applied.
             wxString shown;
             DialogAnswerer again([&](wxDialog* d) {
                 auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, 1004));
                 if (auto* box =
                         tabs ? dynamic_cast<wxChoice*>(plat::GetDlgItem(tabs->GetPage(0), 1023)) : nullptr)
                     shown = box->GetStringSelection();
                 ChooseStripMenu(d, "&Close", 32833); // discard and close
                 return wxID_CANCEL;
             });
             ChooseMenu(32776);
             EXPECT_EQ(shown, "1.0 hour");
         }},
        {"Print Preview",
         0xE109,
         nullptr,
         [](wxDialog* d) {
             if (d->GetName() == "244") {         // Setup, from the preview's toolbar
                 suitetest::ClickButton(d, 1011); // Landscape
                 suitetest::ClickButton(d, wxID_OK);
                 return;
             }
             auto* toolbar = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1005));
             suitetest::ClickCell(toolbar, 10, 1); // Setup
             suitetest::ClickCell(toolbar, 16, 1); // Close
         },
         2,
         {},
         [](plat::CSpreadSheet* grid) { EXPECT_EQ(grid->GetPrintOrientation(), 2); }},
        {"Send File to Tech Support",
         0xE10C,
         [&](plat::CSpreadSheet*) {
             plat::Registry& r = plat::Registry::User();
             r.WriteString(kSupportMailKey, "Address", "support@example.com");
             r.WriteString(kSupportMailKey, "Server", wxString::FromUTF8(mailServer.Url()));
             r.WriteString(kSupportMailKey, "User", "mailer");
             plat::Secrets().Store(kSupportMailSecretService, "mailer", "s3cret");
         },
         [](wxDialog* d) {
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1015)), "ham@example.org");
             suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1016)), "The grid looks odd.");
             suitetest::ClickButton(d, 1014); // Send
         },
         1,
         {IDOK},
         [&](plat::CSpreadSheet*) {
             const auto mails = mailServer.Mails();
             ASSERT_EQ(mails.size(), 1u);
             EXPECT_EQ(mails[0].from, "ham@example.org");
             EXPECT_EQ(mails[0].to, (std::vector<std::string>{"support@example.com"}));
             EXPECT_NE(mails[0].data.find("The grid looks odd."), std::string::npos);
             EXPECT_NE(mails[0].data.find(".FTM300"), std::string::npos) << "no radio file attached";
         }},
        {"Export",
         32780,
         nullptr,
         [&](wxDialog* d) { suitetest::ChooseFile(d, exported); },
         1,
         {},
         [&](plat::CSpreadSheet*) {
             wxString text;
             ASSERT_TRUE(wxFile(exported).ReadAll(&text));
             EXPECT_TRUE(text.StartsWith("Channel Number\tReceive Frequency")) << text;
             EXPECT_NE(text.Find("\n1\t146.56000\t"), wxNOT_FOUND) << text;
         }},
        {"Import",
         32779,
         [&](plat::CSpreadSheet*) {
             wxFile list(imported, wxFile::write);
             list.Write("Channel Number\tReceive Frequency\tName\n30\t145.50000\tSIMPLEX\n");
         },
         [&](wxDialog* d) {
             if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                 suitetest::ChooseFile(files, imported);
                 return;
             }
             // The wizard, taken through its pages as they come.
             auto* wizard = dynamic_cast<wxWizard*>(d);
             ASSERT_NE(wizard, nullptr) << d->GetTitle().utf8_string();
             for (int page = 0; page < 10 && wizard->IsModal(); ++page)
                 suitetest::ClickButton(wizard, wxID_FORWARD);
             EXPECT_FALSE(wizard->IsModal()) << "the wizard did not finish";
         },
         2,
         {},
         [](plat::CSpreadSheet* grid) {
             const int rx = ColumnTitled(grid, "Receive Frequency");
             const int name = ColumnTitled(grid, "Name");
             grid->SetRow(30);
             grid->SetCol(rx);
             EXPECT_EQ(grid->GetText(), "145.50000");
             grid->SetCol(name);
             EXPECT_EQ(grid->GetText(), "SIMPLEX");
         }},
        {"About", 0xE140, nullptr, [](wxDialog* d) { suitetest::ClickButton(d, wxID_OK); }},
    };
    for (const MenuDialog& m : dialogs) {
        SCOPED_TRACE(m.name);
        plat::CSpreadSheet* grid = Grid();
        ASSERT_NE(grid, nullptr);
        if (m.prepare)
            m.prepare(grid);
        plat::ScriptedMessageBoxes boxes;
        for (int answer : m.boxes)
            boxes.Answer(answer);
        int shown = 0;
        DialogAnswerer answer([&](wxDialog* d) {
            ++shown;
            for (const std::string& twice : Duplicates(d))
                ADD_FAILURE() << twice;
            m.use(d);
            // A file dialog is answered unshown: the path chosen in it is its answer.
            return dynamic_cast<wxFileDialog*>(d) ? wxID_OK : wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(m.command));
        // Get Data reaches its view through a posted message, as the frame hands it over.
        suitetest::RunEventLoopUntil([&] { return shown >= m.dialogs; }, 5000);
        EXPECT_EQ(shown, m.dialogs);
        EXPECT_EQ(boxes.Pending(), 0u);
        for (const plat::MessageBoxCall& box : boxes.Calls())
            SCOPED_TRACE(box.text.utf8_string());
        if (m.landed)
            m.landed(Grid());
    }
}

// The text on a document window's tab: the main frame shows its document windows as the tabs of a notebook.
std::string TabText(wxMDIChildFrame* child) {
    wxMDIClientWindowBase* client = child ? child->GetMDIParent()->GetClientWindow() : nullptr;
    const gchar* text =
        client ? gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(client->GetHandle()), child->GetHandle())
               : nullptr;
    return text ? text : "";
}

// A file dialog as the user meets it.
struct FilePrompt {
    bool saving;
    std::string title;
    std::string folder;
    std::string name;
};

TEST_F(MenuDialogs, SaveAsksInTheRadiosDataFolderAndKeepsTheFolderChosen) {
    const wxString radioKey = "Software\\Vantrel V5\\Yaesu\\FTM-300 Wavesmith\\Settings";
    const std::string dataDir = suitetest::MakeTempDir("radio");
    const std::string clubDir = suitetest::MakeTempDir("club");
    const wxString club = wxString::FromUTF8(clubDir + "/club.FTM300");
    ASSERT_TRUE(plat::Registry::User().WriteString(radioKey, "DataDir", wxString::FromUTF8(dataDir)));

    // Each file dialog is noted and answered with the next pick; an empty pick cancels it.
    std::vector<FilePrompt> prompts;
    std::vector<wxString> picks;
    DialogAnswerer answer([&](wxDialog* d) {
        auto* files = dynamic_cast<wxFileDialog*>(d);
        if (!files) {
            ADD_FAILURE() << "unexpected dialog \"" << d->GetTitle().utf8_string() << "\"";
            return static_cast<int>(wxID_CANCEL);
        }
        const gchar* title = gtk_window_get_title(GTK_WINDOW(files->GetHandle()));
        prompts.push_back({files->HasFlag(wxFD_SAVE), title ? title : "", files->GetDirectory().utf8_string(),
                           files->GetFilename().utf8_string()});
        wxString pick;
        if (!picks.empty()) {
            pick = picks.front();
            picks.erase(picks.begin());
        }
        return static_cast<int>(!pick.empty() && suitetest::ChooseFile(files, pick) ? wxID_OK : wxID_CANCEL);
    });

    plat::CSpreadSheet* grid = ShownGrid();
    const int rx = ColumnTitled(grid, "Receive Frequency");
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 1, "146.52"));
    wxDocument* doc = ActiveDocument();
    ASSERT_TRUE(doc && doc->IsModified());

    // Save of a new document asks for a name in the radio's data folder, the name field empty.
    picks = {wxString()};
    ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].saving);
    EXPECT_EQ(prompts[0].title, "Save As");
    EXPECT_EQ(prompts[0].folder, dataDir);
    EXPECT_EQ(prompts[0].name, "");
    EXPECT_TRUE(doc->IsModified()) << "a cancelled save counted as saved";

    // Save As into another folder: that folder becomes the radio's data folder.
    picks = {club};
    ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE_AS));
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(prompts[1].saving);
    EXPECT_EQ(prompts[1].folder, dataDir);
    EXPECT_EQ(prompts[1].name, "");
    EXPECT_TRUE(wxFileName::FileExists(club));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetFilename(), club);
    EXPECT_EQ(plat::Registry::User().ReadString(radioKey, "DataDir").value_or(wxString()).utf8_string(),
              clubDir);

    // Save As of a named document proposes its name, in the folder kept.
    picks = {wxString()};
    ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE_AS));
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[2].folder, clubDir);
    EXPECT_EQ(prompts[2].name, "club.FTM300");

    // Closed, and opened again from a new document's window: the open starts in the folder kept and the file
    // holds the change.
    wxMDIChildFrame* saved = Frame()->GetActiveChild();
    ASSERT_TRUE(ChooseMenu(ID_FILE_NEW));
    ASSERT_NE(Frame()->GetActiveChild(), saved);
    saved->Activate();
    ASSERT_EQ(Frame()->GetActiveChild(), saved);
    ASSERT_TRUE(ChooseMenu(ID_FILE_CLOSE));
    suitetest::RunEventLoopUntil([&] { return app->GetDocManager()->GetDocumentsVector().size() == 1; },
                                 2000);
    ASSERT_EQ(app->GetDocManager()->GetDocumentsVector().size(), 1u);
    picks = {club};
    ASSERT_TRUE(ChooseMenu(ID_FILE_OPEN));
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_FALSE(prompts[3].saving);
    EXPECT_EQ(prompts[3].folder, clubDir);
    ASSERT_EQ(ActiveDocument()->GetFilename(), club);
    EXPECT_EQ(Cell(rx, 1), "146.52000");

    // A named document saves to its file without asking.
    ASSERT_TRUE(suitetest::TypeInCell(ShownGrid(), rx, 2, "146.54"));
    ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE));
    EXPECT_EQ(prompts.size(), 4u);
    EXPECT_FALSE(ActiveDocument()->IsModified());
}

TEST_F(MenuDialogs, TheTabOfAChangedDocumentCarriesOneMark) {
    wxMDIChildFrame* child = Frame()->GetActiveChild();
    EXPECT_EQ(TabText(child), "FTM-300 Untitled1");
    plat::CSpreadSheet* grid = ShownGrid();
    const int rx = ColumnTitled(grid, "Receive Frequency");
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 1, "146.52"));
    EXPECT_EQ(TabText(child), "FTM-300 Untitled1 *");
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 2, "146.54"));
    EXPECT_EQ(TabText(child), "FTM-300 Untitled1 *");

    // Saved, the tab names the file unmarked; the next change marks it again.
    const wxString file = wxString::FromUTF8(suitetest::MakeTempDir("net")) + "/net.FTM300";
    DialogAnswerer answer([&](wxDialog* d) {
        suitetest::ChooseFile(d, file);
        return wxID_OK;
    });
    ASSERT_TRUE(ChooseMenu(ID_FILE_SAVE_AS));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(TabText(child), "net.FTM300");
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 3, "146.56"));
    EXPECT_EQ(TabText(child), "net.FTM300 *");
}

// A clone file chosen in File > Open that is damaged or cut short is refused with the file-format message; no
// window opens in its place and the user's own document stays in front.
TEST_F(MenuDialogs, ADamagedCloneFileChosenInFileOpenOpensNothing) {
    plat::CSpreadSheet* grid = ShownGrid();
    const int rx = ColumnTitled(grid, "Receive Frequency");
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 1, "146.52"));
    wxDocument* mine = ActiveDocument();

    // The radio's whole image as data lines of 32 bytes; its identity at the start.
    std::vector<std::string> lines = {"00000000"};
    for (unsigned at = 0; at < 98304; at += 32)
        lines.push_back(wxString::Format("%04X20%s", at & 0xFFFF, at == 0 ? "4148303731" : "").utf8_string());
    for (size_t k = 1; k < lines.size(); ++k)
        lines[k].resize(70, '0');
    const std::string folder = suitetest::MakeTempDir("clone");
    const struct {
        const char* what;
        std::function<void(std::vector<std::string>&)> damage;
    } cases[] = {
        {"a data line replaced by a bad one", [](auto& l) { l[50] = "0620ZZZZ"; }},
        {"a file cut after 100 lines", [](auto& l) { l.resize(100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> damaged = lines;
        c.damage(damaged);
        const wxString path = wxString::FromUTF8(folder) + "/Radio.icf";
        {
            wxFile file(path, wxFile::write);
            for (const std::string& line : damaged)
                file.Write(line + "\r\n");
        }
        // The user shows all files, the last filter, to see the clone file.
        DialogAnswerer open([&](wxDialog* d) {
            auto* files = dynamic_cast<wxFileDialog*>(d);
            if (!files || !files->GetWildcard().EndsWith("|*")) {
                ADD_FAILURE() << "no file dialog that shows all files";
                return static_cast<int>(wxID_CANCEL);
            }
            files->SetFilterIndex(static_cast<int>(files->GetWildcard().Freq('|') + 1) / 2 - 1);
            return static_cast<int>(suitetest::ChooseFile(files, path) ? wxID_OK : wxID_CANCEL);
        });
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        ASSERT_TRUE(ChooseMenu(ID_FILE_OPEN));
        EXPECT_EQ(open.calls, 1);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Radio data file has invalid format.");
        EXPECT_EQ(boxes.Calls()[0].caption, "File Open error");
        EXPECT_EQ(app->GetDocManager()->GetDocumentsVector().size(), 1u);
        EXPECT_TRUE(suitetest::RunEventLoopUntil(
            [&] { return Frame()->GetClientWindow()->GetChildren().size() == 1; }));
        EXPECT_EQ(ActiveDocument(), mine);
        EXPECT_EQ(Cell(rx, 1), "146.52000");
    }
}

TEST_F(MenuDialogs, ChannelsExportedCommaDelimitedComeBackWholeThroughTheImportWizard) {
    const wxString list = wxString::FromUTF8(suitetest::MakeTempDir("csv")) + "/channels.csv";
    plat::CSpreadSheet* source = Grid();
    const int name = ColumnTitled(source, "Name");
    const int comment = ColumnTitled(source, "Comment");
    ASSERT_GT(name, 0);
    ASSERT_GT(comment, 0);
    // Three channels from the user's own range, named and described with a comma, quotes, and plainly.
    {
        DialogAnswerer range([](wxDialog* d) {
            suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1004)), "146.52");
            suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, 1005)), "3");
            suitetest::Choose(plat::GetDlgItem(d, 1007), "20 kHz");
            suitetest::ClickButton(d, wxID_OK);
            return wxID_CANCEL;
        });
        source->SetSheet(source->GetActiveSheet());
        source->SetActiveCell(1, 20);
        ASSERT_TRUE(ChooseMenu(32785));
    }
    const wxString names[] = {"NET, TUE", "6\" \"DISH\"", "PLAIN"};
    const wxString comments[] = {"Club net, Tuesdays", "Say \"hi\", then \"73\"", "Simplex"};
    for (int k = 0; k < 3; ++k) {
        source->SetRow(20 + k);
        source->SetCol(name);
        source->SetText(names[k]);
        source->SetCol(comment);
        source->SetText(comments[k]);
    }
    std::vector<std::vector<std::string>> channels;
    for (int row = 20; row <= 22; ++row)
        channels.push_back(RowTexts(source, row));
    ASSERT_EQ(channels[0][0], "Receive Frequency: 146.52000");
    ASSERT_EQ(channels[0][name - 1], "Name: NET, TUE");
    ASSERT_EQ(channels[0].back(), "Comment: Club net, Tuesdays");

    ExportTo(list);
    // Into a new document, through the wizard's pages as they come.
    ASSERT_TRUE(ChooseMenu(0xE100));
    plat::CSpreadSheet* target = Grid();
    ASSERT_NE(target, source);
    EXPECT_EQ(ImportFrom(list), 4);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(RowTexts(target, 20 + k), channels[k]) << "channel " << 20 + k;
}

// The radio shows a step list of its own on the air band, and a narrow one from 250 to 300 MHz and above
// 580 MHz: a step comes back as the entry of the list its row shows, whatever entry that is in the others.
TEST_F(MenuDialogs, EveryStepOfEveryBandComesBackUnchangedThroughCommaAndTabText) {
    const struct {
        DWORD hz;
        std::vector<BYTE> steps; // the step codes of the band's list, in its order
    } bands[] = {
        {118000000, {127, 0, 1, 12, 3, 4, 5, 6, 7, 9, 10}},
        {146520000, {127, 0, 1, 3, 4, 5, 6, 7, 9, 10}},
        {260000000, {127, 3, 4, 6, 7, 9, 10}},
        {851012500, {127, 3, 4, 6, 7, 9, 10}},
    };
    // Written as the list windows write channels into a radio document.
    auto* view = dynamic_cast<plat::MessageTarget*>(ActiveDocument()->GetFirstView());
    ASSERT_NE(view, nullptr);
    int rows = 0;
    for (const auto& band : bands)
        for (BYTE step : band.steps) {
            StdMemory channel{};
            channel.inUse = 1;
            channel.rxFrequency = channel.txFrequency = band.hz;
            channel.step = step;
            channel.txPower = 2;
            ::SendMessage(view->GetSafeHwnd(), UM_WRITE_CHANNEL, static_cast<WPARAM>(++rows),
                          reinterpret_cast<LPARAM>(&channel));
        }
    plat::CSpreadSheet* source = Grid();
    const int stepColumn = ColumnTitled(source, "Step");
    ASSERT_GT(stepColumn, 0);
    std::vector<std::vector<std::string>> channels;
    std::set<wxString> shown;
    for (int row = 1; row <= rows; ++row) {
        channels.push_back(RowTexts(source, row));
        ASSERT_NE(Cell(ColumnTitled(source, "Receive Frequency"), row), "") << "channel " << row;
        shown.insert(Cell(stepColumn, row));
    }
    // Every step of every list: 5, 6.25, 8.33, 10, 12.5, 15, 20, 25, 50 and 100 kHz. Auto, which the radio's
    // record has no code for, shows as the step the radio takes for it.
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.count("Auto"), 0u);

    const wxString folder = wxString::FromUTF8(suitetest::MakeTempDir("steps"));
    const wxString lists[] = {folder + "/steps.csv", folder + "/steps.tab"};
    for (const wxString& list : lists)
        ExportTo(list);
    for (const wxString& list : lists) {
        SCOPED_TRACE(list.utf8_string());
        ASSERT_TRUE(ChooseMenu(0xE100));
        plat::CSpreadSheet* target = Grid();
        ASSERT_NE(target, source);
        plat::ScriptedMessageBoxes boxes;
        EXPECT_EQ(ImportFrom(list), 4);
        EXPECT_EQ(boxes.Calls().size(), 0u) << boxes.Calls()[0].text.utf8_string();
        for (int row = 1; row <= rows; ++row)
            EXPECT_EQ(RowTexts(target, row), channels[row - 1]) << "channel " << row;
    }
}

// What the row cannot take is left as a new channel has it and named when the import ends: a step its band's
// list lacks, a step no list has, a power in watts (each radio's levels are its own) and a word the radio
// does not know. No power becomes High for want of a better guess.
TEST_F(MenuDialogs, ImportedValuesTheRowCannotTakeAreLeftOutAndNamed) {
    const wxString list = wxString::FromUTF8(suitetest::MakeTempDir("values")) + "/values.csv";
    {
        wxFile file(list, wxFile::write);
        file.Write("Channel Number,Receive Frequency,Tx Power,Step\r\n"
                   "1,146.52000,High,5 kHz\r\n"
                   "2,146.54000,Low,Auto\r\n"
                   "3,146.56000,5W,25 kHz\r\n"
                   "4,146.58000,5.0W,20 kHz\r\n"
                   "5,146.60000,5 W,10 kHz\r\n"
                   "6,146.62000,what,15 kHz\r\n"
                   "7,851.01250,Medium,5 kHz\r\n"
                   "8,851.02500,Low,12.5 kHz\r\n"
                   "9,118.00000,Low,8.33 kHz\r\n"
                   "10,146.64000,Low,7 kHz\r\n");
    }
    plat::CSpreadSheet* grid = ShownGrid();
    const int rx = ColumnTitled(grid, "Receive Frequency");
    const int power = ColumnTitled(grid, "Tx Power");
    const int step = ColumnTitled(grid, "Step");
    ASSERT_GT(rx, 0);
    ASSERT_GT(power, 0);
    ASSERT_GT(step, 0);
    // What a new channel has, typed in by the user on each band.
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 30, "146.66"));
    ASSERT_TRUE(suitetest::TypeInCell(grid, rx, 31, "851.0375"));
    const wxString newPower = Cell(power, 30);
    const wxString newStep[] = {Cell(step, 30), Cell(step, 31)};
    ASSERT_NE(newPower, "");

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(ImportFrom(list), 4);
    const struct {
        int row;
        wxString power;
        wxString step;
    } channels[] = {
        {1, "High", "5 kHz"},    {2, "Low", "5 kHz"},     {3, newPower, "25 kHz"},   {4, newPower, "20 kHz"},
        {5, newPower, "10 kHz"}, {6, newPower, "15 kHz"}, {7, "Medium", newStep[1]}, {8, "Low", "12.5 kHz"},
        {9, "Low", "8.33 kHz"},  {10, "Low", newStep[0]},
    };
    for (const auto& c : channels) {
        EXPECT_NE(Cell(rx, c.row), "") << c.row;
        EXPECT_EQ(Cell(power, c.row), c.power) << c.row;
        EXPECT_EQ(Cell(step, c.row), c.step) << c.row;
    }
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(
        boxes.Calls()[0].text,
        "Some values were not imported as they stand (6): the channel cannot hold them, or the radio does "
        "not "
        "know them. A name or a comment keeps what the radio can hold of it; any other of these cells keeps "
        "what a new channel has.\nLine: column \"value\"\n4: Tx Power \"5W\"\n5: Tx Power \"5.0W\"\n6: Tx "
        "Power \"5 W\"\n7: Tx Power \"what\"\n8: Step \"5 kHz\"\n11: Step \"7 kHz\"");
    EXPECT_EQ(boxes.Calls()[0].caption, "Import Error");
}

// Text pasted into the grid goes through the import wizard too: its steps come from the list the row shows.
TEST_F(MenuDialogs, PastedStepsComeFromTheListTheRowShows) {
    suitetest::ClipboardLock clipboardLock;
    plat::CSpreadSheet* grid = ShownGrid();
    grid->SetSheet(grid->GetActiveSheet());
    grid->SetActiveCell(1, 50);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("Receive Frequency\tStep\r\n851.05\t12.5 kHz\r\n"
                                                 "118.025\t25 kHz\r\n851.0625\t5 kHz\r\n"));
    wxTheClipboard->Close();
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    {
        DialogAnswerer paste([](wxDialog* d) {
            auto* wizard = dynamic_cast<wxWizard*>(d);
            for (int page = 0; page < 10 && wizard && wizard->IsModal(); ++page)
                suitetest::ClickButton(wizard, wxID_FORWARD);
            return wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(0xE125));
        EXPECT_EQ(paste.calls, 1);
    }
    const int rx = ColumnTitled(grid, "Receive Frequency");
    const int step = ColumnTitled(grid, "Step");
    EXPECT_EQ(Cell(rx, 50), "851.05000");
    EXPECT_EQ(Cell(step, 50), "12.5 kHz");
    EXPECT_EQ(Cell(rx, 51), "118.02500");
    EXPECT_EQ(Cell(step, 51), "25 kHz");
    EXPECT_EQ(Cell(rx, 52), "851.06250");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.EndsWith("\n4: Step \"5 kHz\"")) << boxes.Calls()[0].text.utf8_string();
}

TEST_F(MenuDialogs, AChannelListFromAnotherProgramImportsWholeAndNamesTheRowsLeftOut) {
    // A comma-delimited list as other programs write them: quoted comments holding commas and doubled
    // quotes, steps in kHz without a unit, and rows the radio cannot hold (off its bands, off its raster,
    // past its last channel).
    const wxString list = wxString::FromUTF8(suitetest::MakeTempDir("list")) + "/public.csv";
    {
        wxFile file(list, wxFile::write);
        file.Write("Channel Number,Receive Frequency,Name,Step,Comment\r\n"
                   "1,146.52000,CALL,5.00,\"Simplex, calling \"\"national\"\"\"\r\n"
                   "2,147.33000,RPT A,12.50,\"Linked, open\"\r\n"
                   "3,52.52500,SIX,5.00,Off band\r\n"
                   "4,146.94000,RPT B,25.00,\"Say \"\"hi\"\"\"\r\n"
                   "5,154.45250,FIRE,12.5 kHz,Off raster\r\n"
                   "6,145.50000,SIMP,6.25,Plain\r\n"
                   "1200,146.55000,HIGH,5.00,Past the last channel\r\n"
                   "7,159.47250,EMS,12.50,Off raster\r\n"
                   "8,445.00000,UHF,Auto,\"a, b, c\"\r\n"
                   "9,146.58000,STEP,12.5 kHz,x\r\n");
    }
    std::vector<wxString> preview;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    DialogAnswerer import([&](wxDialog* d) {
        if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
            suitetest::ChooseFile(files, list);
            return wxID_OK;
        }
        auto* wizard = dynamic_cast<wxWizard*>(d);
        if (!wizard)
            return wxID_CANCEL;
        suitetest::ClickButton(wizard, wxID_FORWARD);
        // The delimiter page splits the quoted comments whole.
        auto* rows = dynamic_cast<wxListCtrl*>(plat::GetDlgItem(wizard->GetCurrentPage(), 5011));
        if (rows && rows->GetItemCount() > 1)
            for (int c = 0; c < rows->GetColumnCount(); ++c)
                preview.push_back(rows->GetItemText(1, c));
        for (int page = 0; page < 3 && wizard->IsModal(); ++page)
            suitetest::ClickButton(wizard, wxID_FORWARD);
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(32779));
    EXPECT_EQ(preview,
              (std::vector<wxString>{"1", "146.52000", "CALL", "5.00", "Simplex, calling \"national\""}));

    plat::CSpreadSheet* grid = Grid();
    const int rx = ColumnTitled(grid, "Receive Frequency");
    const int name = ColumnTitled(grid, "Name");
    const int step = ColumnTitled(grid, "Step");
    const int comment = ColumnTitled(grid, "Comment");
    ASSERT_GT(rx, 0);
    ASSERT_GT(name, 0);
    ASSERT_GT(step, 0);
    ASSERT_GT(comment, 0);
    struct Channel {
        int row;
        const char* rx;
        const char* name;
        const char* step;
        const char* comment;
    } channels[] = {
        {1, "146.52000", "CALL", "5 kHz", "Simplex, calling \"national\""},
        {2, "147.33000", "RPT A", "12.5 kHz", "Linked, open"},
        {3, "", "", "", ""},
        {4, "146.94000", "RPT B", "25 kHz", "Say \"hi\""},
        {5, "", "", "", ""},
        {6, "145.50000", "SIMP", "6.25 kHz", "Plain"},
        {7, "", "", "", ""},
        {8, "445.00000", "UHF", "5 kHz", "a, b, c"},
        {9, "146.58000", "STEP", "12.5 kHz", "x"},
    };
    for (const Channel& c : channels) {
        EXPECT_EQ(Cell(rx, c.row), c.rx) << c.row;
        EXPECT_EQ(Cell(name, c.row), c.name) << c.row;
        EXPECT_EQ(Cell(step, c.row), c.step) << c.row;
        EXPECT_EQ(Cell(comment, c.row), c.comment) << c.row;
    }
    // The rows left out are named by their line in the file and their frequency.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(
        boxes.Calls()[0].text,
        "Some rows were not imported (4): the radio cannot hold their frequency or channel "
        "number, or no free channel was left for them.\nLine: receive frequency\n4: 52.52500\n6: 154.45250\n"
        "8: 146.55000\n9: 159.47250");
    EXPECT_EQ(boxes.Calls()[0].caption, "Import Error");
}

// The characters the radio cannot hold are not kept, and the names they were dropped from are named when the
// import ends.
TEST_F(MenuDialogs, ImportedAndPastedNamesKeepOnlyTheRadiosCharacters) {
    suitetest::ClipboardLock clipboardLock;
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    const wxString list = wxString::FromUTF8(suitetest::MakeTempDir("names")) + "/names.tab";
    {
        wxFile file(list, wxFile::write);
        file.Write(wxString::FromUTF8("Channel Number\tReceive Frequency\tName\n"
                                      "40\t145.50000\tAB\xC3\xBF"
                                      "CD\n"
                                      "41\t145.52000\tAB\xE2\x82\xAC"
                                      "CD\n"),
                   wxConvUTF8);
    }
    auto runWizard = [](wxDialog* d) {
        auto* wizard = dynamic_cast<wxWizard*>(d);
        for (int page = 0; page < 10 && wizard && wizard->IsModal(); ++page)
            suitetest::ClickButton(wizard, wxID_FORWARD);
        return wxID_CANCEL;
    };
    {
        DialogAnswerer import([&](wxDialog* d) {
            if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                suitetest::ChooseFile(files, list);
                return wxID_OK;
            }
            return runWizard(d);
        });
        ASSERT_TRUE(ChooseMenu(32779));
    }
    // Pasted text goes through the same wizard from the clipboard, into the channel under the cursor.
    plat::CSpreadSheet* grid = Grid();
    grid->SetSheet(grid->GetActiveSheet());
    grid->SetActiveCell(1, 42);
    const unsigned before = plat::ClipboardChanges();
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(
        new wxTextDataObject(wxString::FromUTF8("Receive Frequency\tName\r\n145.54\tAB\xC3\xBF\xE2\x82\xAC"
                                                "CD\r\n")));
    wxTheClipboard->Close();
    // Text another program copies reaches the program with the display's notice of it.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return plat::ClipboardChanges() != before; }));
    {
        DialogAnswerer paste(runWizard);
        ASSERT_TRUE(ChooseMenu(0xE125));
    }
    const int rx = ColumnTitled(grid, "Receive Frequency");
    const int name = ColumnTitled(grid, "Name");
    for (int row : {40, 41, 42}) {
        EXPECT_NE(Cell(rx, row), "") << row;
        EXPECT_EQ(Cell(name, row), "ABCD") << row;
    }
    ASSERT_EQ(boxes.Calls().size(), 2u);
    const wxString said =
        "Some values were not imported as they stand (%s): the channel cannot hold them, or the "
        "radio does not know them. A name or a comment keeps what the radio can hold of it; "
        "any other of these cells keeps what a new channel has.\nLine: column \"value\"";
    // The file's names as its lines give them, the pasted one as the clipboard holds it.
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith(wxString::Format(said, "2") + "\n2: Name \"AB"))
        << boxes.Calls()[0].text.utf8_string();
    EXPECT_NE(boxes.Calls()[0].text.Find("CD\"\n3: Name \"AB"), wxNOT_FOUND)
        << boxes.Calls()[0].text.utf8_string();
    EXPECT_EQ(boxes.Calls()[1].text,
              wxString::Format(said, "1") + wxString::FromUTF8("\n2: Name \"AB\xC3\xBF\xE2\x82\xAC"
                                                               "CD\""));
}

TEST_F(MenuDialogs, WithoutADocumentTheHostsOwnAboutBoxShows) {
    ASSERT_TRUE(ChooseMenu(0xE102)); // File > Close
    suitetest::RunEventLoopUntil([&] { return Frame()->GetActiveChild() == nullptr; }, 2000);
    ASSERT_EQ(Frame()->GetActiveChild(), nullptr);
    wxString title;
    DialogAnswerer answer([&](wxDialog* d) {
        title = d->GetTitle();
        suitetest::ClickButton(d, wxID_OK);
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(0xE140));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(title.empty());
}

} // namespace
