// The import wizard run through ImportData over real files and the display's clipboard, every page answered
// by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <wx/clipbrd.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Comport/ImportState.h"
#include "Comport/Portwiz.h"
#include "Platform/MessageBox.h"
#include "WizardDriver.h"
#include "testing/ClipboardLock.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"

using namespace wiztest;
using suitetest::DialogAnswerer;

namespace {

// The order gives the field numbers the tests use: MapColumn and the field choice count from 1, so
// 2 is Receive Frequency and 4 is Name, while Row::fields counts from 0.
const wchar_t* kNames[] = {L"Channel Number", L"Receive Frequency", L"Transmit Frequency", L"Name",
                           L"Tone Mode"};
// Field widths in characters, in the order of kNames. Not const, because ImportData takes a plain
// int pointer.
int kWidths[] = {10, 20, 20, 20, 81};

// The ending of the name matters, since the wizard takes its first delimiter and qualifier from
// it. Binary mode keeps the line ends each test wrote.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = suitetest::MakeTempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Only the view's handle is stored, so the view must outlive the import. The count of 5 has to
// match kNames and kWidths.
ImportDataStruct Data(const FakeView& view, int first, int available, int total) {
    ImportDataStruct data;
    data.owner = view.GetSafeHwnd();
    data.columnCount = 5;
    data.firstChannelNumber = first;
    data.availableChannels = available;
    data.totalChannels = total;
    return data;
}

// Clears what an earlier import recorded, so the rows afterwards belong to this call alone. An
// empty path is passed as null, which makes ImportData read the clipboard.
bool Import(ImportDataStruct& data, const std::string& path) {
    rows.clear();
    widths.assign(std::begin(kWidths), std::end(kWidths));
    // Must live until ImportData returns, because the pointer passed on points into it.
    const wxString file(path);
    return ImportData(data, const_cast<wchar_t**>(kNames), kWidths,
                      path.empty() ? nullptr : static_cast<const wchar_t*>(file.wc_str()), RecordRow);
}

// A wizard the script did not finish ends with Cancel instead of waiting for a user.
int Ended(const Driver& d) {
    // wxID_NONE means the wizard is still open, as after a Next that kept its page.
    const int result = d.Result();
    return result == wxID_NONE ? wxID_CANCEL : result;
}

// The pair of messages that brackets the handing over of rows: 1 opens it, 0 closes it.
const std::vector<Message> kBulk = {{UM_BULK_UPDATE, 0, 1}, {UM_BULK_UPDATE, 0, 0}};

} // namespace

// Follows one file through all four pages. The line above the titles is skipped by hand, the
// titles map the columns, and the rows keep the channel numbers they carry.
TEST(ImportWizard, TabFileWithATitleLineImportsEveryRowByItsChannelNumber) {
    const std::string path = WriteFile("list.tab", "Exported list\r\n"
                                                   "CH No\tFrequency\tAlpha Tag\tTone\tNotes\r\n"
                                                   "\r\n"
                                                   "1\t146.520\tCALL   \tNone\tsimplex\a\r\n"
                                                   "5\t147.330\tRPT1\t\tlong note\r\n");
    FakeView view;
    ImportDataStruct data = Data(view, 1, 50, 100);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        EXPECT_EQ(d.Caption(), "Import Step 1 of 4");
        // Five lines were written, but the empty one is not kept.
        EXPECT_EQ(d.List()->GetItemCount(), 4);
        // One less than the number of lines, so at least one line is left to import.
        EXPECT_EQ(d.Ctrl<wxSpinButton>(5028)->GetMax(), 3);
        d.Spin(1);
        EXPECT_EQ(d.Ctrl<wxTextCtrl>(5027)->GetValue(), "1");
        EXPECT_EQ(d.List()->GetItemText(0), "CH No\tFrequency\tAlpha Tag\tTone\tNotes");
        d.Next();

        EXPECT_EQ(d.Caption(), "Import Step 2 of 4");
        EXPECT_TRUE(d.Ctrl<wxRadioButton>(5015)->GetValue());
        EXPECT_EQ(d.Label(5013), "T&reat consecutive delimiters as one"); // the language module's page
        EXPECT_EQ(d.ColumnTitles(),
                  (std::vector<wxString>{"Column 1", "Column 2", "Column 3", "Column 4", "Column 5"}));
        // The empty Tone cell of this row shows as one blank, the splitter's form of an empty
        // field.
        EXPECT_EQ(d.RowTexts(2), (std::vector<wxString>{"5", "147.330", "RPT1", " ", "long note"}));
        d.Next();

        EXPECT_EQ(d.Caption(), "Import Step 3 of 4");
        // The words of the file's title line choose the fields; "Notes" matches none and its
        // column is ignored.
        EXPECT_EQ(d.ColumnTitles(), (std::vector<wxString>{"Channel Number", "Receive Frequency", "Name",
                                                           "Tone Mode", "Ignore"}));
        // The titles the mapping gave show whole.
        for (int c = 0; c < d.List()->GetColumnCount(); ++c)
            EXPECT_GE(d.List()->GetColumnWidth(c), d.List()->GetTextExtent(d.ColumnTitles()[c]).x) << c;
        d.Next();

        EXPECT_EQ(d.Caption(), "Import Step 4 of 4");
        EXPECT_FALSE(d.Ctrl<wxTextCtrl>(5022)->IsEnabled()); // the rows carry their channel numbers
        EXPECT_FALSE(plat::GetDlgItem(d.Page(), 5008)->IsEnabled());
        EXPECT_EQ(d.List()->GetItemCount(), 2); // the title line is not imported
        // 99 comes from the total of 100, not from the 50 available, because overwriting is on at
        // the start. The mode of 1 in the recorded rows shows the same setting.
        EXPECT_EQ(d.Label(5023), "99");
        EXPECT_EQ(d.Label(5024), "100");
        EXPECT_EQ(d.Label(5026), "2");
        EXPECT_TRUE(d.Ctrl<wxCheckBox>(5009)->IsShown());
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(Import(data, path));
    EXPECT_EQ(answer.calls, 1);
    ASSERT_EQ(rows.size(), 2u);
    // Transmit Frequency has no column and gets the preset. The Tone cell of the second row is
    // mapped but empty, so it arrives as an empty text instead.
    EXPECT_EQ(rows[0].fields, (std::vector<wxString>{"1", "146.520", "NACK", "CALL", "None"}));
    EXPECT_EQ(rows[1].fields, (std::vector<wxString>{"5", "147.330", "NACK", "RPT1", ""}));
    // The channel passed along just counts the rows from 0; the file's own number, 5 for the
    // second row, travels in the first field.
    EXPECT_EQ(rows[0].channel, 0);
    EXPECT_EQ(rows[1].channel, 1);
    EXPECT_EQ(rows[0].mode, 1);
    // Rows with their own channel numbers need no start channel, so UM_IMPORT_START is not sent.
    EXPECT_EQ(view.messages, kBulk);
}

// The file type chooses comma and double quote, which keeps "Main St, Town" in one field. With no
// channel number in the file, the start channel typed on the last page decides where the rows go.
TEST(ImportWizard, WayfarerListTakesCommaAndQuotesAndAnnouncesTheStartChannel) {
    const std::string path =
        WriteFile("result.wpx", "\"Output Frequency\",\"Input Frequency\",\"Call Sign\",\"Location\"\n"
                                "\"146.940\",\"146.340\",\"W1AW\",\"Main St, Town\"\n");
    FakeView view;
    ImportDataStruct data = Data(view, 1, 50, 100);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        d.Next();
        EXPECT_TRUE(d.Ctrl<wxRadioButton>(5017)->GetValue());
        EXPECT_EQ(d.Ctrl<wxChoice>(5014)->GetSelection(), 1);
        EXPECT_EQ(d.RowTexts(1), (std::vector<wxString>{"146.940", "146.340", "W1AW", "Main St, Town"}));
        d.Radio(5016);
        // The lines hold no semicolon, so each stays one column.
        EXPECT_EQ(d.List()->GetColumnCount(), 1);
        // Coming back to the page starts again from the file type's choices.
        d.Back();
        d.Next();
        EXPECT_TRUE(d.Ctrl<wxRadioButton>(5017)->GetValue());
        EXPECT_EQ(d.List()->GetColumnCount(), 4);
        d.Next();
        // "Output Frequency" is what the radio receives and "Input Frequency" what it transmits
        // on, so the two map crosswise to how they sound.
        EXPECT_EQ(d.ColumnTitles(),
                  (std::vector<wxString>{"Receive Frequency", "Transmit Frequency", "Name", "Ignore"}));
        d.Next();
        EXPECT_TRUE(d.Ctrl<wxTextCtrl>(5022)->IsEnabled());
        EXPECT_EQ(d.Ctrl<wxTextCtrl>(5022)->GetValue(), "1");
        d.Type(5022, "10");
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(Import(data, path));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields, (std::vector<wxString>{"NACK", "146.940", "146.340", "W1AW", "NACK"}));
    // The user counts channels from 1, while the callback and the message count from 0: 10 typed
    // becomes 9.
    EXPECT_EQ(rows[0].channel, 9);
    // The start channel is announced before the bulk bracket opens, so the view knows it when the
    // first row arrives.
    const std::vector<Message> expected = {{UM_IMPORT_START, 9, 0}, kBulk[0], kBulk[1]};
    EXPECT_EQ(view.messages, expected);
}

TEST(ImportWizard, ClipboardTextStartsOnTheDelimiterPage) {
    // The clipboard belongs to the whole display, so the lock is held to the end of the test
    // against others that use it.
    suitetest::ClipboardLock lock;
    FakeView view;
    ImportDataStruct data = Data(view, 1, 50, 100);
    ASSERT_TRUE(wxTheClipboard->Open());
    // Nothing but line ends gives no line at all, so the import returns false before any wizard
    // appears. The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxTextDataObject("\r\n\n"));
    wxTheClipboard->Close();
    {
        DialogAnswerer none([](wxDialog*) { return wxID_CANCEL; });
        EXPECT_FALSE(Import(data, ""));
        EXPECT_EQ(none.calls, 0);
    }
    ASSERT_TRUE(wxTheClipboard->Open());
    // Mixes line ends on purpose: the empty line is dropped and the lone carriage return before
    // "junk" ends a line, which makes three rows.
    wxTheClipboard->SetData(new wxTextDataObject("146.520\tA\r\n\r\n147.000\tB\rjunk"));
    wxTheClipboard->Close();

    plat::ScriptedMessageBoxes boxes;
    // One answer for the page without a mapping, one for the field chosen twice.
    boxes.Answer(IDOK).Answer(IDOK);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        EXPECT_EQ(d.Caption(), "Import Step 2 of 4");
        EXPECT_EQ(d.List()->GetItemCount(), 3);
        d.Next();
        // Kept to compare with the page after each refused Next; the same pointer shows the wizard
        // did not move on.
        auto* page3 = d.Page();
        EXPECT_EQ(d.ColumnTitles(), (std::vector<wxString>{"Ignore", "Ignore"}));
        d.Next(); // nothing mapped
        EXPECT_EQ(d.Page(), page3);
        // A click on the title selects the column whose field the choice sets. Its old name then
        // shows beside the choice, and the title stays empty until a field is chosen.
        suitetest::ClickColumnTitle(d.List(), 0);
        EXPECT_EQ(d.Label(5021), "Column 1");
        EXPECT_EQ(d.ColumnTitles()[0], "");
        suitetest::Choose(d.Ctrl<wxChoice>(5020), 2);
        // Gives the second column the field the first one already has, to bring up the duplicate
        // message.
        d.MapColumn(1, 2);
        d.Next(); // one field twice
        EXPECT_EQ(d.Page(), page3);
        // The second column is still the selected one, so this turns its mapping into Name and
        // leaves the first column alone.
        suitetest::Choose(d.Ctrl<wxChoice>(5020), 4);
        EXPECT_EQ(d.ColumnTitles(), (std::vector<wxString>{"Receive Frequency", "Name"}));
        d.Next();

        EXPECT_EQ(d.Label(5026), "3");
        // The filter asks the view about each row's receive frequency and drops "junk", which the
        // view does not accept.
        d.Check(5009, true);
        // The rows are asked from the last to the first, so dropping one does not shift those
        // still to be asked.
        EXPECT_EQ(view.checked, (std::vector<wxString>{"junk", "147.000", "146.520"}));
        EXPECT_EQ(d.List()->GetItemCount(), 2);
        EXPECT_EQ(d.Label(5026), "2");
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(Import(data, ""));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "No columns were identified!");
    EXPECT_EQ(boxes.Calls()[1].text, "Columns cannot be duplicated!");
    EXPECT_EQ(boxes.Calls()[1].caption, "Import Error");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (std::vector<wxString>{"NACK", "146.520", "NACK", "A", "NACK"}));
    EXPECT_EQ(rows[1].fields, (std::vector<wxString>{"NACK", "147.000", "NACK", "B", "NACK"}));
}

// Walks through what Finish does when more rows are checked than channels are free, or when none
// is checked. Each case scripts the answers to the questions and tells what must have been handed
// over.
TEST(ImportWizard, FinishHandsOverNoMoreThanTheAvailableChannels) {
    const std::string path = WriteFile("five.csv", "146.52,A\n146.54,B\n146.56,C\n146.58,D\n146.60,E\n");
    struct Case {
        int available;
        bool deselect;
        // Used up in order, one for each question that comes up.
        std::vector<int> answers;
        bool result;
        size_t calls;
        // Whether the start message and the bulk pair are expected. They can come without any row,
        // as in the case with nothing free.
        bool bulk;
    } cases[] = {
        // Five rows, three free channels (with overwrite off), Yes: three records.
        {4, false, {IDYES}, true, 3, true},
        // Five rows, three free, No: the page stays, then Cancel.
        {4, false, {IDNO}, false, 0, false},
        // Nothing free: Yes still brackets an empty run.
        {1, false, {IDYES}, true, 0, true},
        // No row checked, No keeps the page; then Yes finishes without a record.
        {4, true, {IDNO, IDYES}, true, 0, false},
    };
    for (const Case& c : cases) {
        FakeView view;
        ImportDataStruct data = Data(view, 1, c.available, 10);
        plat::ScriptedMessageBoxes boxes;
        for (int a : c.answers)
            boxes.Answer(a);
        DialogAnswerer answer([&](wxDialog* dialog) {
            Driver d(dialog);
            d.Next();
            d.Next();
            // The file has no title row to map by, so the first column is set to Receive Frequency
            // by hand.
            d.MapColumn(0, 2);
            d.Next();
            // With overwriting off the limit comes from the available channels instead of the
            // total: 4 available leave 3, and 1 leaves none.
            d.Check(5025, false);
            EXPECT_EQ(d.Label(5023), wxString::Format("%d", c.available - 1));
            if (c.deselect) {
                // Unchecks all rows at once. The Next that follows then asks its question and gets
                // the first scripted answer, No, so the wizard must still be open.
                d.Click(5030);
                EXPECT_EQ(d.Label(5026), "0");
                d.Next();
                EXPECT_NE(d.Result(), wxID_OK);
            }
            d.Next();
            // After a No the page stays, and only Cancel lets ImportData return, with false.
            if (d.Result() == wxID_NONE)
                d.Cancel();
            return Ended(d);
        });
        EXPECT_EQ(Import(data, path), c.result) << c.available;
        // A left-over answer would mean that an expected question was not asked.
        EXPECT_EQ(boxes.Pending(), 0u);
        ASSERT_EQ(rows.size(), c.calls);
        for (size_t k = 0; k < rows.size(); ++k) {
            // The start channel is left at 1, so the rows go to 0, 1 and 2 without gaps.
            EXPECT_EQ(rows[k].channel, static_cast<int>(k));
            EXPECT_EQ(rows[k].mode, 0);
        }
        // The text names the free channels, 3, and not the 4 given as available.
        if (!c.deselect && c.available == 4) {
            EXPECT_EQ(boxes.Calls()[0].text,
                      "More channels were selected than are available!\nDo you want to "
                      "continue importing the first 3 channels?");
        }
        // Without a checked row the import still reports success, but the view hears nothing. With
        // nothing free it gets the start message and both bulk messages, yet no row.
        std::vector<Message> expected;
        if (c.bulk)
            expected = {{UM_IMPORT_START, 0, 0}, kBulk[0], kBulk[1]};
        EXPECT_EQ(view.messages, expected);
    }
}

// Columns 1 and 3 of the file are left unmapped. Hiding them changes the list only: the texts
// handed over must still come from columns 2 and 4 and not from the positions now shown.
TEST(ImportWizard, ShowingOnlySelectedColumnsImportsTheSameTexts) {
    const std::string path = WriteFile("list.tab", "x1\t146.52\ty1\tN1\n"
                                                   "x2\t147.00\ty2\tN2\n");
    FakeView view;
    ImportDataStruct data = Data(view, 0, 10, 10);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        d.Next();
        d.Next();
        d.MapColumn(1, 2);
        d.MapColumn(3, 4);
        d.Next();
        d.Check(5010, true);
        EXPECT_EQ(d.ColumnTitles(), (std::vector<wxString>{"Receive Frequency", "Name"}));
        EXPECT_EQ(d.RowTexts(1), (std::vector<wxString>{"147.00", "N2"}));
        // Unchecks the first row, so only the second, 147.00, is imported.
        suitetest::ClickItemCheckBox(d.List(), 0);
        EXPECT_EQ(d.Label(5026), "1");
        // A starting memory outside the sheet keeps the page.
        d.Type(5022, "11");
        d.Next();
        // The refused number leaves the wizard open, and a corrected one can be tried on the same
        // page.
        EXPECT_EQ(d.Result(), wxID_NONE);
        d.Type(5022, "3");
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(Import(data, path));
    // The bounds come from the first channel, 0, and the total, 10, so 11 is just outside.
    EXPECT_EQ(boxes.Calls()[0].text, "Please enter an integer between 0 and 10.");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields, (std::vector<wxString>{"NACK", "147.00", "NACK", "N2", "NACK"}));
    // 3 typed is channel 2 counted from 0. The unchecked row takes no channel, so the row after it
    // begins there.
    EXPECT_EQ(rows[0].channel, 2);
}

TEST(ImportWizard, OlderHostGetsNoPresetsNoAnnouncementAndNoFrequencyFilter) {
    FakeView view;
    // Filled by hand instead of through ImportData, with the host version left as a new state has
    // it, which the wizard must treat as an old host.
    portwiz::ImportState state;
    state.owner = view.GetSafeHwnd();
    state.names = {"Channel Number", "Receive Frequency"};
    state.widths = {10, 20};
    // In bytes: 10 and 20 characters at two bytes each.
    state.recordCapacity = 60;
    state.ignoreText = "Ignore";
    state.lines = {"146.52"};
    state.firstChannel = 1;
    state.totalChannels = 5;
    state.availableChannels = 5;
    state.callback = RecordRow;
    rows.clear();
    // Only two fields here, so RecordRow needs other widths than Import would set.
    widths = {10, 20};
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        // This run begins on the delimiter page, so one Next reaches the mapping.
        d.Next();
        d.MapColumn(0, 2);
        d.Next();
        EXPECT_FALSE(d.Ctrl<wxCheckBox>(5009)->IsShown());
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(portwiz::RunImportWizard(state, nullptr, false));
    ASSERT_EQ(rows.size(), 1u);
    // The unmapped channel number arrives empty, where a newer host would get the preset.
    EXPECT_EQ(rows[0].fields, (std::vector<wxString>{"", "146.52"}));
    EXPECT_EQ(view.messages, kBulk);
}

// A file exported with its title row, the title row skipped on page 1: the columns are mapped by the
// titles the user skipped, and mapped again when the skip changes.
TEST(ImportWizard, ASkippedTitleRowStillMapsTheColumnsAndAChangedSkipMapsThemAgain) {
    const std::string path = WriteFile("export.tab", "CH No\tFrequency\tAlpha Tag\r\n"
                                                     "1\t146.520\tCALL\r\n"
                                                     "2\t147.330\tRPT1\r\n");
    const std::vector<wxString> mapped = {"Channel Number", "Receive Frequency", "Name"};
    FakeView view;
    ImportDataStruct data = Data(view, 1, 50, 100);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        d.Spin(1);
        d.Next();
        d.Next();
        EXPECT_EQ(d.Caption(), "Import Step 3 of 4");
        EXPECT_EQ(d.ColumnTitles(), mapped);
        // With the title row skipped, only the two data rows are listed, although that row still
        // named the columns.
        EXPECT_EQ(d.List()->GetItemCount(), 2);

        // Back to page 1: nothing skipped now, so the first row shown is the title row; it is mapped by and
        // left out.
        d.Back();
        d.Back();
        EXPECT_EQ(d.Caption(), "Import Step 1 of 4");
        d.Spin(-1);
        d.Next();
        d.Next();
        EXPECT_EQ(d.ColumnTitles(), mapped);
        d.Next();
        EXPECT_EQ(d.Caption(), "Import Step 4 of 4");
        // The title row is no longer skipped by number but left out as titles; taken out twice, it
        // would cost a data row.
        EXPECT_EQ(d.List()->GetItemCount(), 2);
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(Import(data, path));
    EXPECT_EQ(answer.calls, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (std::vector<wxString>{"1", "146.520", "NACK", "CALL", "NACK"}));
    EXPECT_EQ(rows[1].fields, (std::vector<wxString>{"2", "147.330", "NACK", "RPT1", "NACK"}));
}

// The first row is left out as titles only when it reads as titles: words, most of them (or, in a wide
// list, several) naming fields, and no frequency among them. The page that maps the columns says so.
TEST(ImportWizard, TheFirstRowIsTakenForTitlesOnlyWhenItReadsAsTitles) {
    const std::vector<wxString> ignored(3, "Ignore");
    const wxString note = "Line 1 holds the column titles and is not imported.";
    struct Case {
        const char* what;
        std::string text;
        std::vector<wxString> titles; // as the mapping page shows them
        wxString note;                // shown above the rows, or none
        const char* selected;         // rows the last page offers
    } cases[] = {
        {"a channel holding a field's word", "146.94\tW1ABC\tTone\n147.00\tK2DEF\t\n445.50\tN3GHI\tTone\n",
         ignored, "", "3"},
        {"a field's word and no frequency, but no titles either", "W1ABC\tTone\tnotes\n146.94\tW1ABC\tx\n",
         ignored, "", "2"},
        {"titles",
         "Receive Frequency\tCall Sign\tTone\n146.94\tW1ABC\tTone\n",
         {"Receive Frequency", "Name", "Tone Mode"},
         note,
         "1"},
        {"titles over a channel number",
         "Location\tName\tFrequency\tDuplex\tOffset\tTone\trToneFreq\tcToneFreq\tDtcsCode\tTStep\tPower\n"
         "1\tCALL\t146.520000\t\t0.000000\t\t88.5\t88.5\t023\t5.00\t50W\n"
         "2\tRPT\t146.940000\t-\t0.600000\tTone\t100.0\t88.5\t023\t5.00\t50W\n",
         {"Channel Number", "Name", "Receive Frequency", "Ignore", "Ignore", "Tone Mode", "Ignore", "Ignore",
          "Ignore", "Ignore", "Ignore"},
         note,
         "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("list.tab", c.text);
        FakeView view;
        ImportDataStruct data = Data(view, 1, 50, 100);
        std::vector<wxString> titles;
        wxString shownNote, selected;
        DialogAnswerer answer([&](wxDialog* dialog) {
            Driver d(dialog);
            d.Next();
            d.Next();
            titles = d.ColumnTitles();
            // The note may be absent or just hidden; either way shownNote stays empty, which the
            // cases without titles expect.
            wxWindow* shown = d.Page()->FindWindow("titleRowNote");
            if (shown && shown->IsShownOnScreen())
                shownNote = shown->GetLabel();
            // Rows without titles are mapped by hand.
            if (titles[0] == "Ignore")
                d.MapColumn(0, 2);
            d.Next();
            EXPECT_EQ(d.Caption(), "Import Step 4 of 4");
            selected = d.Label(5026);
            d.Cancel();
            return Ended(d);
        });
        // Cancelled on the last page, so the import reports false although the pages were filled.
        EXPECT_FALSE(Import(data, path));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(shownNote, c.note);
        EXPECT_EQ(selected, c.selected);
    }
}

// Clicks move the skip by one; a held button jumps further and lands on multiples of five. Twelve
// lines allow a skip of 0 to 11.
TEST(ImportWizard, SkipStepsMoveByOneOrToMultiplesOfFive) {
    std::string text;
    for (int k = 0; k < 12; ++k)
        text += wxString::Format("line %d\n", k).ToStdString();
    const std::string path = WriteFile("lines.txt", text);
    FakeView view;
    ImportDataStruct data = Data(view, 1, 10, 10);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        // Called while the wizard of the outer import is still open. It must refuse at once, or a
        // second wizard would share the one import state.
        EXPECT_FALSE(Import(data, path)); // one import at a time
        struct Step {
            int delta;
            int skip;
        } steps[] = {{1, 1}, {1, 2}, {3, 5}, {-1, 4}, {-3, 0}, {-1, 0}, {20, 0}, {7, 10}, {1, 11}, {-6, 5}};
        // From 2, a held step of 3 gives 5. From 4, 3 down is 1 and lands on 0. From 0, 20 is
        // beyond the last line and changes nothing, while 7 is rounded up to 10. From 11, 6 down
        // gives 5.
        for (const Step& s : steps) {
            if (s.delta == 1 || s.delta == -1)
                d.Spin(s.delta);
            else
                d.HoldSpin(s.delta);
            // Text, button and list show the same skip and must agree after each step.
            EXPECT_EQ(d.Ctrl<wxTextCtrl>(5027)->GetValue(), wxString::Format("%d", s.skip)) << s.delta;
            EXPECT_EQ(d.Ctrl<wxSpinButton>(5028)->GetValue(), s.skip);
            EXPECT_EQ(d.List()->GetItemCount(), 12 - s.skip);
            if (s.skip < 12) {
                EXPECT_EQ(d.List()->GetItemText(0), wxString::Format("line %d", s.skip));
            }
        }
        d.Cancel();
        return Ended(d);
    });
    EXPECT_FALSE(Import(data, path));
    // A cancelled import hands over nothing and tells the view nothing, not even an empty bulk
    // pair.
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(view.messages.empty());
}

TEST(ImportWizard, AFileThatCannotBeReadIsReportedWithoutTheWizard) {
    const std::string folder = suitetest::MakeTempDir();
    // A folder with a file's name can be opened on Linux, and only reading it fails, with error
    // 21, EISDIR. This reaches another error path than a path that does not exist.
    std::filesystem::create_directory(folder + "/folder.tab");
    FakeView view;
    ImportDataStruct data = Data(view, 1, 10, 10);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    DialogAnswerer answer([](wxDialog*) { return wxID_CANCEL; });
    EXPECT_FALSE(Import(data, folder + "/missing.tab"));
    EXPECT_FALSE(Import(data, folder + "/folder.tab"));
    // The message box is the whole answer; no page is shown for a file without content.
    EXPECT_EQ(answer.calls, 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("An error occurred while trying to open the file: \n" +
                                                 folder + "/missing.tab\nError: Cannot open file:"));
    // The reader looks at the start of a file when it opens it, so a folder fails there.
    EXPECT_TRUE(boxes.Calls()[1].text.StartsWith("An error occurred while trying to open the file: \n" +
                                                 folder + "/folder.tab\nError: Error 21 reading file:"))
        << boxes.Calls()[1].text;
    EXPECT_EQ(boxes.Calls()[1].caption, "Import Error");
    EXPECT_EQ(boxes.Calls()[1].style, MB_OK);
}

TEST(ImportWizard, FilesAreReadInTheEncodingTheirMarkNames) {
    // All three must give the same two lines. FC alone is no valid UTF-8, so the file without a
    // mark has to be read as single-byte text. The UTF-16 bytes contain zeros and need their
    // length given: a mark of 2 bytes and 14 characters of 2 bytes make 30.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ansi.tab", std::string("Z\xFCrich\tx\a\r\n\r\nb\n")},
        {"utf8.tab", std::string("\xEF\xBB\xBFZ\xC3\xBCrich\tx\r\n\r\nb")},
        {"le.tab", std::string("\xFF\xFEZ\0\xFC\0r\0i\0c\0h\0\t\0x\0\r\0\n\0\r\0\n\0b\0\n\0", 30)},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        FakeView view;
        ImportDataStruct data = Data(view, 1, 10, 10);
        std::vector<wxString> shown;
        DialogAnswerer answer([&](wxDialog* dialog) {
            Driver d(dialog);
            // Page 1 lists the lines as they were read, before any splitting, so the tab is still
            // in the text and the bell character is gone.
            for (long row = 0; row < d.List()->GetItemCount(); ++row)
                shown.push_back(d.List()->GetItemText(row));
            d.Cancel();
            return Ended(d);
        });
        EXPECT_FALSE(Import(data, path));
        EXPECT_EQ(shown, (std::vector<wxString>{wxString::FromUTF8("Zürich\tx"), "b"})) << c.name;
    }
}

// One line is split again after each change on page 2, so the same text shows the effect of every
// delimiter and of the qualifier.
TEST(ImportWizard, TheDelimiterPageSplitsByTheChosenDelimiterAndQualifier) {
    const std::string path = WriteFile("list.txt", "a;b c,'d'\n");
    FakeView view;
    ImportDataStruct data = Data(view, 1, 10, 10);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        d.Next();
        EXPECT_EQ(d.RowTexts(0), std::vector<wxString>{"a;b c,'d'"}); // tab-delimited by its name
        d.Radio(5016);
        // Only the semicolon splits now; the space, the comma and the quotes are ordinary text.
        EXPECT_EQ(d.RowTexts(0), (std::vector<wxString>{"a", "b c,'d'"}));
        d.Radio(5018);
        EXPECT_EQ(d.RowTexts(0), (std::vector<wxString>{"a;b", "c,'d'"}));
        // Typing a character is enough to make it the delimiter, without choosing the button for
        // it first.
        d.Type(5012, ",");
        EXPECT_EQ(d.RowTexts(0), (std::vector<wxString>{"a;b c", "'d'"}));
        // The choice of the single quote as qualifier strips it from the last field.
        suitetest::Choose(d.Ctrl<wxChoice>(5014), 2);
        EXPECT_EQ(d.RowTexts(0), (std::vector<wxString>{"a;b c", "d"}));
        // An emptied text or Other without text keeps the delimiter in force.
        d.Type(5012, "");
        d.Radio(5019);
        EXPECT_EQ(d.RowTexts(0), (std::vector<wxString>{"a;b c", "d"}));
        d.Next();
        // What the page showed last is also what the wizard goes on with, so the comma must be in
        // the state.
        EXPECT_EQ(portwiz::TheImportState().delimiter, ',');
        EXPECT_EQ(d.ColumnTitles(), (std::vector<wxString>{"Ignore", "Ignore"}));
        d.Cancel();
        return Ended(d);
    });
    EXPECT_FALSE(Import(data, path));
}

TEST(ImportWizard, AFileWithThousandsOfColumnsShowsThemAllOnTheMappingPage) {
    constexpr int kColumns = 3000;
    std::string header = "CH No\tFrequency", row = "7\t146.520";
    // Both lines get a tab for every further column, so all but the first two stay empty until the
    // note is added to the last one of the data row.
    for (int c = 2; c < kColumns; ++c) {
        header += "\t";
        row += "\t";
    }
    row += "a long last note";
    const std::string path = WriteFile("wide.tab", header + "\r\n" + row + "\r\n");
    FakeView view;
    ImportDataStruct data = Data(view, 1, 50, 100);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        d.Next();
        EXPECT_EQ(d.List()->GetColumnCount(), kColumns);
        // The last column is the one a limit on columns would lose first.
        EXPECT_EQ(d.List()->GetItemText(1, kColumns - 1), "a long last note");
        d.Next();
        EXPECT_EQ(d.Caption(), "Import Step 3 of 4");
        // Columns without a title are ignored, so only the first two differ.
        std::vector<wxString> titles(kColumns, "Ignore");
        titles[0] = "Channel Number";
        titles[1] = "Receive Frequency";
        EXPECT_EQ(d.ColumnTitles(), titles);
        // Each column is as wide as its longest text.
        EXPECT_GE(d.List()->GetColumnWidth(1), d.List()->GetTextExtent("Receive Frequency").x);
        EXPECT_GE(d.List()->GetColumnWidth(kColumns - 1), d.List()->GetTextExtent("a long last note").x);
        d.Cancel();
        return Ended(d);
    });
    EXPECT_FALSE(Import(data, path));
    EXPECT_EQ(answer.calls, 1);
}

// One quoted field runs over a line end, which makes lines and rows differ in number. The test
// checks that the pages count the right one and that the field arrives whole.
TEST(ImportWizard, QuotedFieldsKeepTheirDelimitersDoubledQuotesAndLineEnds) {
    const std::string path =
        WriteFile("air.csv", "Receive Frequency,Name,Comment\r\n"
                             "122.750,AIR,\"Multicom, air to air\"\r\n"
                             "123.025,HELI,\"Helicopters\r\nair to air, \"\"Heli\"\"\"\r\n"
                             "121.500,GUARD,Emergency\r\n");
    FakeView view;
    ImportDataStruct data = Data(view, 1, 50, 100);
    DialogAnswerer answer([&](wxDialog* dialog) {
        Driver d(dialog);
        EXPECT_EQ(d.List()->GetItemCount(), 5); // lines
        d.Next();
        // A comma-delimited file starts with the double quote as qualifier.
        EXPECT_EQ(d.Ctrl<wxChoice>(5014)->GetSelection(), 1);
        // The line that ends inside quotes is joined with the next one, so five lines become four
        // rows, the title row included.
        EXPECT_EQ(d.List()->GetItemCount(), 4); // rows
        EXPECT_EQ(d.RowTexts(1), (std::vector<wxString>{"122.750", "AIR", "Multicom, air to air"}));
        // The line end inside the field becomes a single line feed, and the doubled quotes become
        // one each.
        EXPECT_EQ(d.RowTexts(2),
                  (std::vector<wxString>{"123.025", "HELI", "Helicopters\nair to air, \"Heli\""}));
        EXPECT_EQ(d.RowTexts(3), (std::vector<wxString>{"121.500", "GUARD", "Emergency"}));
        d.Next();
        EXPECT_EQ(d.ColumnTitles(), (std::vector<wxString>{"Receive Frequency", "Name", "Ignore"}));
        // The comment goes to field 5, which has 81 characters. The longest text here has 30 and
        // would be cut in a field of 20.
        d.MapColumn(2, 5);
        d.Next();
        // The title row is left out, so three of the four rows remain.
        EXPECT_EQ(d.List()->GetItemCount(), 3);
        EXPECT_EQ(d.Label(5026), "3");
        // Back on the mapping page the rows are those page 4 imports.
        d.Back();
        EXPECT_EQ(d.List()->GetItemCount(), 3);
        EXPECT_EQ(d.RowTexts(2), (std::vector<wxString>{"121.500", "GUARD", "Emergency"}));
        d.Next();
        EXPECT_EQ(d.Label(5026), "3");
        d.Next();
        return Ended(d);
    });
    ASSERT_TRUE(Import(data, path));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fields,
              (std::vector<wxString>{"NACK", "122.750", "NACK", "AIR", "Multicom, air to air"}));
    EXPECT_EQ(rows[1].fields, (std::vector<wxString>{"NACK", "123.025", "NACK", "HELI",
                                                     "Helicopters\nair to air, \"Heli\""}));
    EXPECT_EQ(rows[2].fields, (std::vector<wxString>{"NACK", "121.500", "NACK", "GUARD", "Emergency"}));
}

// The view can refuse a row after it was handed over, and the message after Finish names such rows
// by their line in the file.
TEST(ImportWizard, RowsTheViewLeftOutAreNamedAfterFinish) {
    // Twelve rows the view leaves out, between rows it takes, and an empty line the numbering counts.
    std::string text = "Receive Frequency\tName\n\n";
    for (int k = 0; k < 14; ++k)
        text += (k == 0 || k == 13 ? "146.5" : "52.5") + std::to_string(k) + "\tN" + std::to_string(k) + "\n";
    const std::string path = WriteFile("list.tab", text);
    struct Case {
        // Tells which rows the view leaves out; an empty function takes them all.
        std::function<bool(const Row&)> refuses;
        std::vector<wxString> boxes;
    } cases[] = {
        {[](const Row& row) { return row.fields[1].StartsWith("52"); },
         {"Some rows were not imported (12): the radio cannot hold their frequency or channel "
          "number, or no free channel was left for them.\nLine: receive frequency\n4: 52.51\n5: 52.52\n6: "
          "52.53\n7: 52.54\n"
          "8: 52.55\n9: 52.56\n10: 52.57\n11: 52.58\n12: 52.59\n13: 52.510\n..."}},
        {[](const Row& row) { return row.fields[3] == "N13"; },
         {"Some rows were not imported (1): the radio cannot hold their frequency or channel "
          "number, or no free channel was left for them.\nLine: receive frequency\n16: 146.513"}},
        // A view that takes every row: nothing to say.
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        FakeView view;
        view.refuses = c.refuses;
        ImportDataStruct data = Data(view, 1, 50, 100);
        plat::ScriptedMessageBoxes boxes;
        // As many answers as messages are expected, so the last case has none ready.
        for (size_t k = 0; k < c.boxes.size(); ++k)
            boxes.Answer(IDOK);
        DialogAnswerer answer([&](wxDialog* dialog) {
            Driver d(dialog);
            d.Next();
            d.Next();
            d.Next();
            EXPECT_EQ(d.List()->GetItemCount(), 14);
            d.Next();
            return Ended(d);
        });
        ASSERT_TRUE(Import(data, path));
        // Refused rows are recorded as well: each of them reaches the callback, and the refusal is
        // known only from what the view reports.
        EXPECT_EQ(rows.size(), 14u);
        std::vector<wxString> texts;
        for (const plat::MessageBoxCall& box : boxes.Calls()) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "Import Error");
        }
        EXPECT_EQ(texts, c.boxes);
    }
}

// Here the view takes a row but not every value in it. Such cells are named by line, column and
// value, in the same message as the rows left out altogether.
TEST(ImportWizard, ValuesTheViewLeftOutOfTheRowsItTookAreNamedAfterFinish) {
    std::string text = "Receive Frequency\tName\n\n";
    for (int k = 0; k < 14; ++k)
        text += (k == 0 || k == 13 ? "146.5" : "52.5") + std::to_string(k) + "\tN" + std::to_string(k) + "\n";
    const std::string path = WriteFile("list.tab", text);
    // Counts from 0 like Row::fields, so 3 is the field MapColumn would call 4.
    const std::vector<int32_t> name = {3}; // the field "Name"
    // Makes a rule for the view: rows whose name is in the set lose their Name value, the others
    // lose nothing. The inner function copies the set and the field list, so it can be kept in the
    // cases table.
    auto nameOf = [&](std::set<wxString> names) {
        return [=](const Row& row) { return names.count(row.fields[3]) ? name : std::vector<int32_t>{}; };
    };
    // Builds the expected message, so the cases give only the count and the list. The list begins
    // with its own line break because it follows the heading directly.
    auto valuesSaid = [](const char* count, const wxString& list) {
        return wxString("Some values were not imported as they stand (") + count +
               "): the channel cannot hold them, or the radio does not know them. A name or a comment keeps "
               "what the radio can hold of it; any other of these cells keeps what a new channel has.\nLine: "
               "column \"value\"" +
               list;
    };
    struct Case {
        // In the second case the two rules touch different rows: N0 has 146.50 and is taken, while
        // the rows from 52.51 on are refused.
        std::function<bool(const Row&)> refuses;
        std::function<std::vector<int32_t>(const Row&)> leavesOut;
        wxString box;
    } cases[] = {
        {nullptr, nameOf({"N0", "N13"}), valuesSaid("2", "\n3: Name \"N0\"\n16: Name \"N13\"")},
        // Rows left out, and values left out of the others: one message tells both.
        {[](const Row& row) { return row.fields[1].StartsWith("52"); }, nameOf({"N0"}),
         "Some rows were not imported (12): the radio cannot hold their frequency or channel number, or no "
         "free "
         "channel was left for them.\nLine: receive frequency\n4: 52.51\n5: 52.52\n6: 52.53\n7: 52.54\n8: "
         "52.55\n9: 52.56\n10: 52.57\n11: 52.58\n12: 52.59\n13: 52.510\n...\n\n" +
             valuesSaid("1", "\n3: Name \"N0\"")},
        // Ten are named; the count tells how many there are.
        {nullptr, [&](const Row&) { return name; },
         valuesSaid("14", "\n3: Name \"N0\"\n4: Name \"N1\"\n5: Name \"N2\"\n6: Name \"N3\"\n7: Name "
                          "\"N4\"\n8: Name \"N5\"\n9: Name \"N6\"\n10: Name \"N7\"\n11: Name \"N8\"\n12: "
                          "Name \"N9\"\n...")},
    };
    for (const Case& c : cases) {
        FakeView view;
        view.refuses = c.refuses;
        view.leavesOut = c.leavesOut;
        ImportDataStruct data = Data(view, 1, 50, 100);
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        DialogAnswerer answer([&](wxDialog* dialog) {
            Driver d(dialog);
            // Three steps to page 4 and a fourth that finishes; the titles map the columns, so
            // nothing has to be set on the way.
            for (int page = 0; page < 4; ++page)
                d.Next();
            return Ended(d);
        });
        ASSERT_TRUE(Import(data, path));
        EXPECT_EQ(rows.size(), 14u);
        // Rows and values left out share one box, so the user has a single message to close.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.box);
        EXPECT_EQ(boxes.Calls()[0].caption, "Import Error");
    }
}
