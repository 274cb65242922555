// Channel lists imported into the FTM-300's document as the user meets them: the host started with the
// module from its program folder, the list written as a file, File > Import chosen from the menu, the
// wizard's pages shown and gone through with their own controls, and then what the grid shows and what the
// message at the end names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Grid/TabStrip.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Window.h"
#include "Sheetbase/StdMemory.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using programtest::CellText;
using programtest::ColumnTitled;
using suitetest::DialogAnswerer;

constexpr UINT kImport = 32779;
constexpr UINT kExport = 32780;
constexpr UINT kFileNew = 0xE100;

// A list file as other programs write them, UTF-8 with a byte-order mark.
wxString WriteList(const wxString& name, const char* lines) {
    const wxString path = wxString::FromUTF8(suitetest::MakeTempDir("lists")) + "/" + name;
    wxFile file(path, wxFile::write);
    file.Write("\xEF\xBB\xBF", 3);
    file.Write(lines, std::char_traits<char>::length(lines));
    return path;
}

// The shown columns of a grid row as the user reads them, "title: text", in the grid's order.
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

// The same columns, by their titles, of a row of another grid.
std::vector<std::string> RowTextsLike(plat::CSpreadSheet* grid, int row,
                                      const std::vector<std::string>& like) {
    std::vector<std::string> texts;
    for (const std::string& shown : like) {
        const wxString title = wxString::FromUTF8(shown.substr(0, shown.find(": ")));
        const int col = ColumnTitled(grid, title);
        texts.push_back(
            (title + ": " + (col > 0 ? CellText(grid, col, row) : wxString("(no column)"))).utf8_string());
    }
    return texts;
}

// Clicks the tab of a sheet through the display, as the user shows another sheet; true once it is shown.
bool ClickSheetTab(plat::CSpreadSheet* grid, int sheet) {
    plat::grid::TabStrip* tabs = nullptr;
    for (wxWindow* child : grid->GetChildren())
        if (auto* strip = dynamic_cast<plat::grid::TabStrip*>(child))
            tabs = strip;
    if (!tabs || !suitetest::WaitFor([&] { return tabs->IsShownOnScreen(); })) {
        ADD_FAILURE() << "no sheet tabs on screen";
        return false;
    }
    const wxRect tab = tabs->TabRect(sheet);
    if (!wxRect(tabs->GetClientSize()).Contains(tab)) {
        ADD_FAILURE() << "the tab of sheet " << sheet << " is not on screen";
        return false;
    }
    wxUIActionSimulator user;
    user.MouseMove(tabs->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    user.MouseClick();
    return suitetest::WaitFor([&] { return grid->GetActiveSheet() == sheet; });
}

class ImportLists : public programtest::HostTest {
protected:
    // File > Import of the file through the wizard's pages as they come. On the page that maps the file's
    // columns, each column is given the field named for it, when fields are given: its title clicked, the
    // name chosen in the list. The pages gone through.
    int ImportFrom(const wxString& path, const std::vector<wxString>& fields) {
        int pages = 0;
        DialogAnswerer import([&](wxDialog* d) {
            if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                suitetest::ChooseFile(files, path);
                return wxID_OK;
            }
            auto* wizard = dynamic_cast<wxWizard*>(d);
            for (; pages < 10 && wizard && wizard->IsModal(); ++pages) {
                wxWindow* page = wizard->GetCurrentPage();
                auto* names = dynamic_cast<wxChoice*>(plat::GetDlgItem(page, 5020));
                auto* columns = dynamic_cast<wxListCtrl*>(plat::GetDlgItem(page, 5011));
                if (names && columns && !fields.empty()) {
                    EXPECT_EQ(columns->GetColumnCount(), static_cast<int>(fields.size()));
                    for (size_t c = 0; c < fields.size(); ++c) {
                        suitetest::ClickColumnTitle(columns, static_cast<int>(c));
                        suitetest::Choose(names, fields[c]);
                    }
                }
                suitetest::ClickButton(wizard, wxID_FORWARD);
            }
            return wxID_CANCEL;
        });
        EXPECT_TRUE(ChooseMenu(kImport));
        return pages;
    }

    // File > Export of the sheet shown, the file dialog answered with the path.
    void ExportTo(const wxString& path) {
        DialogAnswerer save([&](wxDialog* d) {
            suitetest::ChooseFile(d, path);
            return wxID_OK;
        });
        ASSERT_TRUE(ChooseMenu(kExport));
        EXPECT_EQ(save.calls, 1);
    }

    wxString Cell(const wxString& title, int row) const {
        plat::CSpreadSheet* grid = Grid();
        const int col = ColumnTitled(grid, title);
        EXPECT_GT(col, 0) << title.utf8_string();
        return col > 0 ? CellText(grid, col, row) : wxString();
    }
};

// A comma list of the shape other programs write (Location, Name, Frequency, Duplex, Offset ...): an empty
// Duplex is a simplex channel, whatever its Offset says; only a Duplex of its own gives a shift. "off" (the
// transmitter off) is no direction the FTM-300 has: it is named, not turned into a shift or a silent
// simplex.
TEST_F(ImportLists, AnEmptyDirectionIsASimplexChannelWhateverTheOffsetSays) {
    const wxString list =
        WriteList("PL Calling Frequencies and Simplex.csv", "Location,Name,Frequency,Duplex,Offset\r\n"
                                                            "1,CALL,146.520000,,0.600000\r\n"
                                                            "2,SIMP A,145.212500,,0.600000\r\n"
                                                            "3,SIMP B,147.555000,,0.600000\r\n"
                                                            "4,RPT MIN,146.940000,-,0.600000\r\n"
                                                            "5,RPT PLS,147.000000,+,0.600000\r\n"
                                                            "6,UHF SIM,442.100000,,5.000000\r\n"
                                                            "7,RX ONLY,146.565000,off,0.000000\r\n");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(ImportFrom(list, {"Channel Number", "Name", "Receive Frequency", "Offset Direction",
                                "Offset Frequency"}),
              4);
    const struct {
        int row;
        const char* direction;
        const char* tx;
    } channels[] = {
        {1, "Simplex", "146.52000"}, {2, "Simplex", "145.21250"}, {3, "Simplex", "147.55500"},
        {4, "Minus", "146.34000"},   {5, "Plus", "147.60000"},    {6, "Simplex", "442.10000"},
        {7, "Simplex", "146.56500"},
    };
    for (const auto& c : channels) {
        EXPECT_EQ(Cell("Offset Direction", c.row), c.direction) << c.row;
        EXPECT_EQ(Cell("Transmit Frequency", c.row), c.tx) << c.row;
    }
    EXPECT_EQ(Cell("Name", 2), "SIMP A");
    EXPECT_EQ(Cell("Name", 6), "UHF SIM");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Some values were not imported as they stand (1): the channel cannot hold them, or the radio "
              "does not know them. A name or a comment keeps what the radio can hold of it; any other of "
              "these cells keeps what a new channel has.\nLine: column \"value\"\n8: Offset Direction "
              "\"off\"");
    EXPECT_EQ(boxes.Calls()[0].caption, "Import Error");
}

// What the radio cannot hold of a name or a comment is named with its line: characters outside the radio's
// set, a name longer than the radio takes, a comment longer than a channel keeps; so is a skip the radio has
// no place for ("Select", and "S", which other lists use for a selected channel as well as for a skipped
// one). The rest of each row comes in.
TEST_F(ImportLists, WhatTheRadioCannotHoldOfANameCommentOrSkipIsNamed) {
    const std::string longComment(90, 'c');
    const std::string lines = "Channel Number,Receive Frequency,Name,Skip,Comment\r\n"
                              "1,146.52000,\xC3\x9C-TEST,On,umlaut\r\n"
                              "2,146.54000,REPEATER NORTH HILL,On,long name\r\n"
                              "3,146.56000,SEL,Select,selected\r\n"
                              "4,146.58000,LETTER,S,one letter\r\n"
                              "5,146.60000,LONG,Off," +
                              longComment + "\r\n6,146.62000,PLAIN,,\r\n";
    const wxString list = WriteList("names.csv", lines.c_str());
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(ImportFrom(list, {}), 4);

    const struct {
        int row;
        const char* name;
        const char* skip;
        std::string comment;
    } channels[] = {
        {1, "-TEST", "1", "umlaut"},
        {2, "REPEATER NORTH H", "1", "long name"},
        {3, "SEL", "0", "selected"},
        {4, "LETTER", "0", "one letter"},
        {5, "LONG", "0", std::string(80, 'c')},
        {6, "PLAIN", "0", ""},
    };
    for (const auto& c : channels) {
        EXPECT_EQ(Cell("Receive Frequency", c.row), wxString::Format("146.%d000", 50 + 2 * c.row)) << c.row;
        EXPECT_EQ(Cell("Name", c.row), c.name) << c.row;
        EXPECT_EQ(Cell("Skip", c.row), c.skip) << c.row;
        EXPECT_EQ(Cell("Comment", c.row), c.comment) << c.row;
    }
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(
        boxes.Calls()[0].text,
        wxString::FromUTF8("Some values were not imported as they stand (5): the channel cannot hold "
                           "them, or the radio does not know them. A name or a comment keeps what the "
                           "radio can hold of it; any other of these cells keeps what a new channel "
                           "has.\nLine: column \"value\"\n2: Name \"\xC3\x9C-TEST\"\n3: Name \"REPEATER "
                           "NORTH HILL\"\n4: Skip \"Select\"\n5: Skip \"S\"\n6: Comment \"") +
            longComment + "\"");
}

// A word the radio does not know, or a value its lists lack, is named and the cell keeps what a new channel
// has, rather than some other value standing in for it: a tone that is no tone, a DCS code that is not
// one, a mode or a tone mode the FTM-300 lacks, a user tone past its range, a DG-ID past 99, a check box
// that is neither on nor off. Known values of the same columns come in.
TEST_F(ImportLists, ValuesTheRadioDoesNotKnowAreNamedAndNotGuessed) {
    const wxString list = WriteList(
        "words.csv",
        "Channel Number,Receive Frequency,Operating Mode,Tone Mode,CTCSS,DCS,User Tone,RX DGID,AMS\r\n"
        "1,146.52000,FM Narrow,T Sql,100.0,754,1500 Hz,7,On\r\n"
        "2,146.54000,USB,,,,,,\r\n"
        "3,146.56000,,Bell,,,,,\r\n"
        "4,146.58000,,,300,,,,\r\n"
        "5,146.60000,,,,024,,,\r\n"
        "6,146.62000,,,,,3100 Hz,,\r\n"
        "7,146.64000,,,,,,100,\r\n"
        "8,146.66000,,,,,,,maybe\r\n"
        "9,146.68000,,,,,,,\r\n");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(ImportFrom(list, {}), 4);
    const std::vector<wxString> columns = {"Operating Mode", "Tone Mode", "CTCSS", "DCS",
                                           "User Tone",      "RX DGID",   "AMS"};
    auto texts = [&](int row) {
        std::vector<wxString> t;
        for (const wxString& column : columns)
            t.push_back(Cell(column, row));
        return t;
    };
    EXPECT_EQ(texts(1), (std::vector<wxString>{"FM Narrow", "T Sql", "100.0", "754", "1500 Hz", "07", "1"}));
    // Row 9 carries no value in these columns: what a new channel has.
    const std::vector<wxString> fresh = texts(9);
    EXPECT_NE(fresh, texts(1));
    for (int row = 2; row <= 8; ++row)
        EXPECT_EQ(texts(row), fresh) << row;
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.EndsWith(
        "\nLine: column \"value\"\n3: Operating Mode \"USB\"\n4: Tone Mode \"Bell\"\n5: CTCSS \"300\"\n6: "
        "DCS \"024\"\n7: User Tone \"3100 Hz\"\n8: RX DGID \"100\"\n9: AMS \"maybe\""))
        << boxes.Calls()[0].text.utf8_string();
}

// ---- Export, then import: every column of every sheet comes back

// A channel using every column of the FTM-300 with a value a new channel does not have; k varies them.
StdMemory Channel(int k, DWORD rx, DWORD tx, BYTE direction, BYTE mode, BYTE step) {
    static const BYTE kToneModes[] = {1, 2, 3, 8, 15, 14, 9, 10, 11, 0};
    StdMemory m{};
    m.inUse = 1;
    m.rxFrequency = rx;
    m.txFrequency = tx;
    m.offsetFrequency = rx > tx ? rx - tx : tx - rx;
    m.offsetDirection = direction;
    m.operatingMode = mode;
    m.SetName(wxString::Format("CH %d", k));
    m.toneMode = kToneModes[k % 10];
    m.ctcssTone = static_cast<uint8_t>(12 + k);
    m.rxCtcssTone = m.ctcssTone;
    m.SetDcsCode(static_cast<uint16_t>(20 + 3 * k));
    m.SetRxDcsCode(m.GetDcsCode());
    m.step = step;
    m.txPower = static_cast<uint8_t>(k % 2);
    m.skip = 1;
    m.column25Flag = 1;
    m.column57Value = static_cast<uint8_t>(5 + k);   // user tone
    m.digitalArea[0] = 1;                            // AMS
    m.digitalArea[2] = 1;                            // memory group
    m.digitalArea[8] = static_cast<uint8_t>(10 + k); // TX DG-ID
    m.digitalArea[9] = static_cast<uint8_t>(50 + k); // RX DG-ID
    m.SetComment(wxString::Format("Row %d, \"quoted\"", k));
    m.bank = 0xFF;
    m.bankChannel = -1;
    return m;
}

// One channel on each band, in the order of the Home and VFO rows: air band, 144, 222, 430, 850 MHz.
std::vector<StdMemory> OneOnEachBand(int k) {
    return {Channel(k, 118100000, 118100000, 0, 1, 12), Channel(k + 1, 146940000, 146340000, 1, 3, 4),
            Channel(k + 2, 223500000, 221900000, 1, 28, 6), Channel(k + 3, 442100000, 447100000, 2, 29, 3),
            Channel(k + 4, 851012500, 851012500, 0, 0, 4)};
}

// The channels of a sheet: bands, shifts, modes and steps of every kind on the channel sheets; one channel
// per band row on the Home and VFO sheets.
std::vector<StdMemory> SheetChannels(int sheet) {
    if (sheet == 3 || sheet == 4)
        return OneOnEachBand(sheet * 3);
    if (sheet == 5) {
        std::vector<StdMemory> channels = OneOnEachBand(0);
        for (const StdMemory& m : OneOnEachBand(5))
            channels.push_back(m);
        return channels;
    }
    return {Channel(0, 146940000, 146340000, 1, 3, 4),  Channel(1, 147000000, 147600000, 2, 0, 0),
            Channel(2, 118100000, 118100000, 0, 1, 12), Channel(3, 446500000, 441300000, 5, 28, 7),
            Channel(4, 442100000, 447100000, 2, 29, 3), Channel(5, 223500000, 221900000, 1, 0, 6),
            Channel(6, 260000000, 260000000, 0, 3, 9),  Channel(7, 851012500, 851012500, 0, 0, 4),
            Channel(8, 145500000, 145500000, 0, 0, 1),  Channel(9, 433000000, 433000000, 0, 3, 5)};
}

class ImportListsRoundTrip : public ImportLists, public testing::WithParamInterface<int> {};

// Every column the FTM-300's export writes comes back unchanged through the import wizard, from comma and
// from tab text: the module's own columns (AMS, memory group, DG-IDs) and the user tone as much as the
// common ones. Import serves the channel sheets; the Home and VFO rows come back on the memory sheet.
TEST_P(ImportListsRoundTrip, EveryExportedColumnComesBackThroughCommaAndTabText) {
    const int sheet = GetParam();
    auto* view = dynamic_cast<plat::MessageTarget*>(ActiveDocument()->GetFirstView());
    ASSERT_NE(view, nullptr);
    // Written into the sheet shown as the list windows write channels into a radio document.
    ASSERT_TRUE(ClickSheetTab(ShownGrid(), sheet));
    const std::vector<StdMemory> channels = SheetChannels(sheet);
    for (size_t k = 0; k < channels.size(); ++k)
        ::SendMessage(view->GetSafeHwnd(), UM_WRITE_CHANNEL, k + 1, reinterpret_cast<LPARAM>(&channels[k]));
    plat::CSpreadSheet* source = Grid();
    ASSERT_EQ(source->GetActiveSheet(), sheet);
    std::vector<std::vector<std::string>> shown;
    for (size_t k = 0; k < channels.size(); ++k)
        shown.push_back(RowTexts(source, static_cast<int>(k) + 1));
    // The module's columns show what was written.
    const StdMemory& first = channels.front();
    EXPECT_EQ(CellText(source, ColumnTitled(source, "AMS"), 1), "1");
    EXPECT_EQ(CellText(source, ColumnTitled(source, "Memory Group"), 1), "1");
    EXPECT_EQ(CellText(source, ColumnTitled(source, "RX DGID"), 1),
              wxString::Format("%02d", first.digitalArea[9]));
    EXPECT_EQ(CellText(source, ColumnTitled(source, "TX DGID"), 1),
              wxString::Format("%02d", first.digitalArea[8]));
    EXPECT_EQ(CellText(source, ColumnTitled(source, "User Tone"), 1),
              wxString::Format("%d Hz", 300 + 100 * first.column57Value));

    const wxString folder = wxString::FromUTF8(suitetest::MakeTempDir("roundtrip"));
    const wxString lists[] = {folder + "/channels.csv", folder + "/channels.tab"};
    for (const wxString& list : lists)
        ExportTo(list);
    // Import serves the sheets of channels only.
    const int target = sheet <= 2 ? sheet : 1;
    for (const wxString& list : lists) {
        SCOPED_TRACE(list.utf8_string());
        ASSERT_TRUE(ChooseMenu(kFileNew));
        plat::CSpreadSheet* grid = ShownGrid();
        ASSERT_NE(grid, source);
        ASSERT_TRUE(ClickSheetTab(grid, target));
        plat::ScriptedMessageBoxes boxes;
        // The wizard maps the columns of the program's own list by their titles.
        EXPECT_EQ(ImportFrom(list, {}), 4);
        EXPECT_EQ(boxes.Calls().size(), 0u) << boxes.Calls()[0].text.utf8_string();
        ASSERT_EQ(grid->GetActiveSheet(), target);
        for (size_t k = 0; k < channels.size(); ++k)
            EXPECT_EQ(RowTextsLike(grid, static_cast<int>(k) + 1, shown[k]), shown[k]) << "channel " << k + 1;
    }
}

std::string SheetName(const testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"", "Memories", "LimitMemories", "HomeA", "HomeB", "Vfos"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Sheets, ImportListsRoundTrip, testing::Values(1, 2, 3, 4, 5), SheetName);

} // namespace
