// Channel lists as other programs and editors write them, brought in as the user does: File > Import of a
// file, or text pasted into the grid, through the FTM-300 window of the running program and the import
// wizard's pages as they show; what arrives is read from the grid.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Clipboard.h"
#include "Platform/Window.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using programtest::CellText;
using programtest::ColumnTitled;
using suitetest::DialogAnswerer;

constexpr UINT kImport = 32779;
constexpr UINT kPaste = 57637;

// The wizard on screen, its pages as the user meets them. Its classes live in the library the module binds
// by name, so the pages are read through their controls.
class Wizard {
public:
    explicit Wizard(wxDialog* dialog) : m_wizard(dynamic_cast<wxWizard*>(dialog)) {
        EXPECT_NE(m_wizard, nullptr) << (dialog ? dialog->GetTitle().utf8_string() : "no dialog");
    }
    explicit operator bool() const { return m_wizard && m_wizard->IsModal(); }
    wxString Title() const { return m_wizard->GetTitle(); }
    wxWindow* Page() const { return m_wizard->GetCurrentPage(); }
    template <class T> T* Ctrl(int id) const { return dynamic_cast<T*>(plat::GetDlgItem(Page(), id)); }
    wxListCtrl* List() const { return Ctrl<wxListCtrl>(5011); }
    wxString Label(int id) const {
        wxWindow* control = plat::GetDlgItem(Page(), id);
        return control ? control->GetLabel() : wxString();
    }

    // Next, or Finish on the last page.
    void Next() { suitetest::ClickButton(m_wizard, wxID_FORWARD); }
    void Cancel() { suitetest::ClickButton(m_wizard, wxID_CANCEL); }

    std::vector<wxString> ColumnTitles() const {
        std::vector<wxString> titles;
        for (int c = 0; List() && c < List()->GetColumnCount(); ++c) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            List()->GetColumn(c, item);
            titles.push_back(item.GetText());
        }
        return titles;
    }
    std::vector<wxString> Row(long row) const {
        std::vector<wxString> texts;
        for (int c = 0; List() && c < List()->GetColumnCount(); ++c)
            texts.push_back(List()->GetItemText(row, c));
        return texts;
    }
    // The line the mapping page shows above the rows about the title row, empty when it shows none.
    wxString TitleRowNote() const {
        wxWindow* note = Page()->FindWindow("titleRowNote");
        return note && note->IsShownOnScreen() ? note->GetLabel() : wxString();
    }
    // The mapping page: a column's title clicked, then a field chosen from the drop-down list.
    void MapColumn(int column, const wxString& field) {
        suitetest::ClickColumnTitle(List(), column);
        suitetest::Choose(Ctrl<wxChoice>(5020), field);
    }

private:
    wxWizard* m_wizard;
};

class ListImport : public programtest::HostTest {
protected:
    wxString Cell(const wxString& column, int row) const {
        const int col = ColumnTitled(Grid(), column);
        EXPECT_GT(col, 0) << column.utf8_string();
        return col > 0 ? CellText(Grid(), col, row) : wxString();
    }

    // A list file of these bytes, as another program left it.
    static wxString ListFile(const std::string& name, const std::string& bytes) {
        const std::string path = suitetest::MakeTempDir("lists") + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return wxString::FromUTF8(path);
    }

    // File > Import of the file; the wizard is handed to walk.
    void Import(const wxString& path, const std::function<void(Wizard&)>& walk) {
        int wizards = 0;
        DialogAnswerer answer([&](wxDialog* d) {
            if (dynamic_cast<wxFileDialog*>(d)) {
                suitetest::ChooseFile(d, path);
                return wxID_OK;
            }
            ++wizards;
            Wizard wizard(d);
            if (wizard)
                walk(wizard);
            // A step the walk did not take ends the wizard instead of leaving it for a user.
            if (wizard)
                wizard.Cancel();
            return wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(kImport));
        EXPECT_EQ(wizards, 1);
    }

    // Text another program copied, pasted into the grid at the row: the wizard is handed to walk.
    void Paste(const wxString& text, int row, const std::function<void(Wizard&)>& walk) {
        plat::CSpreadSheet* grid = ShownGrid();
        grid->SetSheet(grid->GetActiveSheet());
        grid->SetActiveCell(1, row);
        const unsigned before = plat::ClipboardChanges();
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return plat::ClipboardChanges() != before; }));
        int wizards = 0;
        DialogAnswerer answer([&](wxDialog* d) {
            ++wizards;
            Wizard wizard(d);
            if (wizard)
                walk(wizard);
            if (wizard)
                wizard.Cancel();
            return wxID_CANCEL;
        });
        ASSERT_TRUE(ChooseMenu(kPaste));
        EXPECT_EQ(wizards, 1);
    }
};

// Three channels without a title row, the first holding the word "Tone" (its tone mode): all three arrive,
// pasted as typed into another window or imported from a file.
TEST_F(ListImport, AFirstRowHoldingAFieldsWordIsAChannelPastedOrImported) {
    suitetest::ClipboardLock clipboardLock;
    const std::string rows = "146.94\tW1ABC\tTone\r\n147.00\tK2DEF\tNone\r\n445.50\tN3GHI\tNone\r\n";
    const struct {
        const char* how;
        bool pasted;
        int firstRow; // where the rows land: the row pasted into, or the first channel
    } ways[] = {{"pasted", true, 50}, {"imported", false, 1}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        std::vector<wxString> titles;
        wxString note = "(not shown)", selected;
        auto walk = [&](Wizard& w) {
            if (w.Title() == "Import Step 1 of 4")
                w.Next();
            w.Next();
            ASSERT_EQ(w.Title(), "Import Step 3 of 4");
            titles = w.ColumnTitles();
            note = w.TitleRowNote();
            w.MapColumn(0, "Receive Frequency");
            w.MapColumn(1, "Name");
            w.MapColumn(2, "Tone Mode");
            w.Next();
            ASSERT_EQ(w.Title(), "Import Step 4 of 4");
            selected = w.Label(5026);
            EXPECT_EQ(w.Row(0), (std::vector<wxString>{"146.94", "W1ABC", "Tone"}));
            w.Next();
        };
        if (way.pasted)
            Paste(wxString(rows), way.firstRow, walk);
        else
            Import(ListFile("three.tab", rows), walk);
        // Nothing was taken for titles, so nothing was mapped or left out before the user mapped it.
        EXPECT_EQ(titles, (std::vector<wxString>{"Ignore", "Ignore", "Ignore"}));
        EXPECT_EQ(note, "");
        EXPECT_EQ(selected, "3");
        const int r = way.firstRow;
        EXPECT_EQ(Cell("Receive Frequency", r), "146.94000");
        EXPECT_EQ(Cell("Name", r), "W1ABC");
        EXPECT_EQ(Cell("Receive Frequency", r + 1), "147.00000");
        EXPECT_EQ(Cell("Name", r + 1), "K2DEF");
        EXPECT_EQ(Cell("Receive Frequency", r + 2), "445.50000");
        EXPECT_EQ(Cell("Name", r + 2), "N3GHI");
    }
}

// A list saved as UTF-8 without a byte-order mark reads as its writer wrote it, in the wizard and in the
// grid; a list in the Windows code page still reads as before.
TEST_F(ListImport, TextWithoutAMarkReadsAsUtf8WhenItIsUtf8AndInTheCodePageOtherwise) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<wxString> comments;
    } lists[] = {
        {"UTF-8",
         "Receive Frequency\tName\tComment\r\n"
         "146.52\tCALL\tCz\xC4\x99stotliwo\xC5\x9B\xC4\x87 wywo\xC5\x82"
         "awcza\r\n"
         "145.50\tHOME\tR\xC3\xBC"
         "ckweg \xC3\xBC"
         "ber S\xC3\xBC"
         "d\r\n",
         {wxString::FromUTF8("Częstotliwość wywoławcza"), wxString::FromUTF8("Rückweg über Süd")}},
        {"Windows code page",
         "Receive Frequency\tName\tComment\r\n"
         "146.52\tCALL\tR\xFC"
         "ckweg \xFC"
         "ber S\xFC"
         "d \x80 5\r\n",
         {wxString::FromUTF8("Rückweg über Süd € 5")}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        std::vector<wxString> shown;
        Import(ListFile("comments.tab", list.bytes), [&](Wizard& w) {
            w.Next();
            w.Next();
            w.Next();
            ASSERT_EQ(w.Title(), "Import Step 4 of 4");
            for (long row = 0; row < w.List()->GetItemCount(); ++row)
                shown.push_back(w.Row(row).back());
            w.Next();
        });
        EXPECT_EQ(shown, list.comments);
        for (size_t k = 0; k < list.comments.size(); ++k)
            EXPECT_EQ(Cell("Comment", static_cast<int>(k) + 1), list.comments[k]) << k;
    }
}

// A comma list that numbers its channels under "Location" and carries a "Comment" column: each column
// goes to the field its title names, a field's own title before any alias, and the channels land on their
// numbers. The mapping page says which line held the titles.
TEST_F(ListImport, ExactTitlesWinOverAliasesAndLocationNumbersTheChannels) {
    const wxString list = ListFile(
        "channels.csv", "Location,Name,Frequency,Duplex,Offset,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                        "TStep,Power,Comment,URCALL\r\n"
                        "5,CALL,146.520000,,0.600000,88.5,88.5,023,NN,5.00,50W,Calling channel,\r\n"
                        "6,CLUB,146.940000,-,0.600000,88.5,88.5,023,NN,5.00,50W,\"Club, Tuesdays\",\r\n");
    // The channels before the numbered ones stay as the new document has them.
    std::vector<wxString> before;
    for (int row = 1; row <= 4; ++row)
        before.push_back(Cell("Receive Frequency", row) + "|" + Cell("Name", row));
    std::vector<wxString> titles;
    wxString note, selected;
    bool startEditable = true;
    Import(list, [&](Wizard& w) {
        w.Next();
        w.Next();
        ASSERT_EQ(w.Title(), "Import Step 3 of 4");
        titles = w.ColumnTitles();
        note = w.TitleRowNote();
        w.Next();
        ASSERT_EQ(w.Title(), "Import Step 4 of 4");
        selected = w.Label(5026);
        startEditable = w.Ctrl<wxTextCtrl>(5022)->IsEnabled();
        w.Next();
    });
    const std::vector<wxString> expected = {"Channel Number",
                                            "Name",
                                            "Receive Frequency",
                                            "Ignore",
                                            "Offset Frequency",
                                            "Ignore",
                                            "Ignore",
                                            "Ignore",
                                            "Ignore",
                                            "Ignore",
                                            "Ignore",
                                            "Comment",
                                            "Ignore"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(note, "Line 1 holds the column titles and is not imported.");
    EXPECT_EQ(selected, "2");
    EXPECT_FALSE(startEditable); // the rows carry their channel numbers
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(Cell("Receive Frequency", row) + "|" + Cell("Name", row), before[row - 1]) << row;
    EXPECT_EQ(Cell("Receive Frequency", 5), "146.52000");
    EXPECT_EQ(Cell("Name", 5), "CALL");
    EXPECT_EQ(Cell("Comment", 5), "Calling channel");
    EXPECT_EQ(Cell("Receive Frequency", 6), "146.94000");
    EXPECT_EQ(Cell("Name", 6), "CLUB");
    EXPECT_EQ(Cell("Comment", 6), "Club, Tuesdays");
}

} // namespace
