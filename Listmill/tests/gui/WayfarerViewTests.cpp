// The Wayfarer list over a real ODBC data source: an SQLite database in the Wayfarer folder, read through
// the SQLite ODBC driver, in a list window of a real MDI parent. Finding the database, the count and list
// queries, the query file, the records as channels and the errors the user is told of.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/mdi.h>

#include "Caretaker/Caretaker.h"
#include "Listmill/CheckComboBox.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WayfarerView.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "testing/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// One row for the Result table. The tests fill it by position, so the order of the members
// matters. The fields with defaults come last, which lets a test name only band, output, input and
// call sign.
struct Repeater {
    std::string band;
    std::string output;
    std::string input;
    std::string call;
    std::string tone = "";
    std::string state = "TX";
    std::string notes = "";
    std::string dcs = "";
};

// Counts the notice that a list window has closed and passes every message on, so the host
// otherwise behaves as usual.
class HostFrame : public wxMDIParentFrame, public plat::MessageTarget {
public:
    HostFrame() : wxMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 700)) {}
    int closed = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_LIST_FRAME_CLOSED)
            ++closed;
        return plat::MessageTarget::WindowProc(message, wParam, lParam);
    }
};

// Asks CCaretaker for the folder instead of naming one, so the test databases land where the view
// searches.
std::string DataHome() {
    CCaretaker caretaker;
    return caretaker.GetAllUserCaretakerPath().utf8_string();
}

fs::path VersionFolder(int version) {
    return fs::path(DataHome()) / wxString::Format("Wayfarer Version %d", version).utf8_string();
}

// The Wayfarer database in the folder of that version, as an SQLite file under the Access file's name.
std::string MakeDatabase(int version, const std::vector<Repeater>& rows) {
    const fs::path folder = VersionFolder(version);
    fs::create_directories(folder);
    const std::string path = (folder / "~result.mdb").string();
    // A file left from an earlier call would already contain the Result table, and creating the
    // table again would fail.
    fs::remove(path);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The full set of columns is created although the insert below fills only twelve; the others
    // are NULL in each row.
    const char* columns[] = {"Sequence REAL",
                             "Band TEXT",
                             "Country TEXT",
                             "State TEXT",
                             "Region TEXT",
                             "Location TEXT",
                             "Output_Frequency TEXT",
                             "Input_Frequency TEXT",
                             "Call_Sign TEXT",
                             "Repeater_Notes TEXT",
                             "CTCSS_Tones TEXT",
                             "Sponsor TEXT",
                             "Distance REAL",
                             "Bearing REAL",
                             "RouteBearing REAL",
                             "OpenRpt TEXT",
                             "Closed TEXT",
                             "Bilingual TEXT",
                             "LiTZ TEXT",
                             "Tone TEXT",
                             "DCS TEXT",
                             "DTMF TEXT",
                             "Remote_Base TEXT",
                             "Autopatch TEXT",
                             "Closed_Patch TEXT",
                             "Emergency_Power TEXT",
                             "Emergency_Sun TEXT",
                             "Emergency_Wind TEXT",
                             "Linked TEXT",
                             "Portable TEXT",
                             "RACES TEXT",
                             "ARES TEXT",
                             "Wide_Area TEXT",
                             "Law TEXT",
                             "Weather TEXT",
                             "CloseSeg REAL",
                             "R REAL",
                             "NOF REAL",
                             "NIF REAL",
                             "NPL REAL",
                             "Lat REAL",
                             "Lon REAL",
                             "Source TEXT",
                             "Color REAL"};
    std::string create = "CREATE TABLE Result (";
    for (size_t i = 0; i < std::size(columns); ++i)
        create += (i ? ", " : "") + std::string(columns[i]);
    create += ")";
    EXPECT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // Nine placeholders; region, location and sponsor are the same fixed texts in each row, and
    // the tests look for them in the grid.
    sqlite3_prepare_v2(db,
                       "INSERT INTO Result (Sequence, Band, State, Region, Location, Output_Frequency, "
                       "Input_Frequency, Call_Sign, Repeater_Notes, CTCSS_Tones, Sponsor, DCS) VALUES "
                       "(?, ?, ?, 'North', 'Town', ?, ?, ?, ?, ?, 'Club', ?)",
                       -1, &insert, nullptr);
    int sequence = 1;
    for (const auto& r : rows) {
        // A statement that has been stepped must be reset before new values can be bound. On the
        // first round this changes nothing.
        sqlite3_reset(insert);
        sqlite3_bind_int(insert, 1, sequence++);
        // Follows the order of the placeholders, not that of the struct: state comes second here,
        // and the notes come before the tone.
        const std::string* texts[] = {&r.band, &r.state, &r.output, &r.input,
                                      &r.call, &r.notes, &r.tone,   &r.dcs};
        // SQLite numbers parameters from 1 and the sequence has taken the first, so text 0 goes to
        // parameter 2 and text 7 to parameter 9.
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_text(insert, i + 2, texts[i]->c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    }
    // Finalized before closing, because SQLite refuses to close a connection that still has an
    // open statement.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return path;
}

void WriteQueryFile(int version, const std::string& line) {
    // The stream is a temporary and closes at the end of the statement, so the line is on disk
    // before a view reads it. The version folder has to exist already, which MakeDatabase sees to.
    std::ofstream(VersionFolder(version) / "~select.txt") << line << "\r\n";
}

// Runs the view against SQLite files through settings in the registry. A test first writes its
// database and query file and only then calls Open, since the list is read while the window is
// being created.
class WayfarerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The SQLite ODBC driver stands in for the Access driver.
        auto& registry = plat::Registry::User();
        registry.WriteString(kWayfarerSettingsKey, kWayfarerDriverValue, "SQLite3");
        // The first %s takes the driver name and the second the path of the database.
        registry.WriteString(kWayfarerSettingsKey, kWayfarerConnectValue, "ODBC;DRIVER={%s};Database=%s");
        host = new HostFrame();
        host->Show();
    }
    void TearDown() override { host->Destroy(); }

    // Null if the frame refused to open or holds another kind of view. The view is a child of the
    // frame and is not for the test to delete.
    CDBReaderView* Open() {
        auto* frame = new CWayfarerFrame();
        if (!frame->Create1(wxString(), "Wayfarer List", 0x50CF0000, wxRect(), host))
            return nullptr;
        return dynamic_cast<CDBReaderView*>(frame->GetView());
    }
    // Moves the grid's current cell and leaves it there. Row 0 holds the captions, so the data
    // starts at row 1.
    static wxString Cell(CBaseView* view, int col, int row) {
        view->GetGrid()->SetCol(col);
        view->GetGrid()->SetRow(row);
        return view->GetGrid()->GetText();
    }
    // The row's item data is the address of its channel record, so this shows what was stored for
    // the channel and not the text in the cells.
    static const StdMemory& Record(CBaseView* view, int row) {
        view->GetGrid()->SetRow(row);
        return *reinterpret_cast<const StdMemory*>(view->GetGrid()->GetRowItemData());
    }

    HostFrame* host = nullptr;
};

// Versions 16 and 18 both have a database, and 18 must win. Empty tables will do, as only paths
// and the connect string are checked. The query file is looked for beside the database that was
// chosen.
TEST_F(WayfarerViewTest, TheNewestVersionFolderHoldsTheDatabase) {
    MakeDatabase(16, {});
    const std::string newer = MakeDatabase(18, {});
    CDBReaderView view;
    EXPECT_TRUE(view.IsFound());
    EXPECT_EQ(view.GetDatabasePath(), wxString::FromUTF8(newer));
    EXPECT_EQ(view.GetQueryFilePath(),
              wxString::FromUTF8((fs::path(newer).parent_path() / "~select.txt").string()));
    EXPECT_EQ(view.GetConnectString(), "ODBC;DRIVER={SQLite3};Database=" + wxString::FromUTF8(newer));
}

// Goes through the sources from weakest to strongest: nothing, the program's folder, then the
// location the host stored. A new view is made after each change of the settings.
TEST_F(WayfarerViewTest, RegistryNamesTheDatabaseWithoutAVersionFolder) {
    auto& registry = plat::Registry::User();
    // Nothing installed: nothing found, and no connect string to try.
    {
        CDBReaderView view;
        EXPECT_FALSE(view.IsFound());
        EXPECT_TRUE(view.GetDatabasePath().empty());
        EXPECT_TRUE(view.GetConnectString().empty());
    }
    // The program's folder, with a separator at its end.
    registry.WriteString(kWayfarerInstallKey, "AppPath", "/opt/wayfarer/");
    {
        CDBReaderView view;
        // True although this test creates no file there: the registry entry alone counts as found.
        EXPECT_TRUE(view.IsFound());
        // The separator at the end of the stored folder must not be doubled in the joined path.
        EXPECT_EQ(view.GetDatabasePath(), "/opt/wayfarer/~result.mdb");
        EXPECT_EQ(view.GetQueryFilePath(), "/opt/wayfarer/~select.txt");
    }
    // The location the host stored wins over the program's folder.
    registry.WriteString(kWayfarerSettingsKey, kWayfarerLocationValue, "/data/lists/~result.mdb");
    CDBReaderView view;
    EXPECT_EQ(view.GetDatabasePath(), "/data/lists/~result.mdb");
    // The default connect string names the Access driver of this platform.
    registry.DeleteValue(kWayfarerSettingsKey, kWayfarerDriverValue);
    // SetUp wrote the driver and the connect string for each test, so both must go before the
    // built-in defaults can show.
    registry.DeleteValue(kWayfarerSettingsKey, kWayfarerConnectValue);
    CDBReaderView defaults;
    EXPECT_EQ(defaults.GetConnectString(), "ODBC;DRIVER={MDBTools};DBQ=/data/lists/~result.mdb");
}

// A missing database still opens a window, with one message and no rows. Only one answer is
// prepared, as a second box is not expected.
TEST_F(WayfarerViewTest, NoDatabaseSaysSoAndListsNothing) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    CDBReaderView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "File not found.\n");
    EXPECT_FALSE(view->IsFound());
    EXPECT_EQ(view->GetGrid()->GetMaxRows(), 0);
    // Closing the window tells the host, so that it may be opened again.
    view->GetParent()->Close();
    // The view's parent is the frame, so closing it runs the same path as a user closing the
    // window.
    EXPECT_EQ(host->closed, 1);
}

// Eleven rows go in and seven come out. Two are left out by their band, the points of interest and
// the call-sign information, which leaves nine. Two more, ZERO1 with the frequency "0" and EMPTY
// with none, are dropped while the rows are built.
TEST_F(WayfarerViewTest, RecordsBecomeRowsAndChannels) {
    // Longer than the 80 characters a record keeps, so the cell and the record have to differ.
    const std::string notes120(120, 'n');
    MakeDatabase(19, {
                         {"2 Meter", "146.940", "-", "W1ABC", "100", "TX", notes120},
                         {"2 Meter", "147.000", "+", "K2DEF", "0"},
                         {"70 cm", "442.100", "447.100", "N3GHI", "123.0"},
                         {"2 Meter", "0", "-", "ZERO1"},
                         {"D-Star Digital", "145.000", "", "W4DV"},
                         {"HF", "7.100", "", "AMSTN"},
                         {"Radio Points of Interest", "146.520", "", "POI"},
                         {"Call Sign Information", "146.550", "", "INFO"},
                         {"2 Meter", "146.500", "", "DCSRPT", "", "OK", "", "Y"},
                         {"2 Meter", "146.6", "this input is far too long to be one", "LONGIN"},
                         {"2 Meter", "", "-", "EMPTY"},
                     });
    // No answers are prepared, because this list must open without any box.
    plat::ScriptedMessageBoxes boxes;
    CDBReaderView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(boxes.Calls().empty());
    // Nine records counted (neither points of interest nor call-sign information); two have no frequency.
    ASSERT_EQ(view->GetGrid()->GetMaxRows(), 7);
    // Seven, the rows really listed, and not the nine that the count query found.
    EXPECT_EQ(view->GetRecordCount(), 7);
    EXPECT_EQ(view->GetGrid()->GetMaxCols(), 12);

    struct Expect {
        const char* call;
        const char* direction;
        uint32_t rx;
        uint32_t tx;
        int offsetDirection;
        int mode;
        int toneMode;
        const char* toneText;
    };
    // The sign picks the transmit frequency. On 2 metres "-" gives 146.94 - 0.6 = 146.34 MHz and
    // "+" gives 147.0 + 0.6 = 147.6 MHz. An input given as a frequency is used as it stands and
    // makes the channel a split. An empty input, or one too long to be a frequency, makes it
    // simplex.
    const Expect expected[] = {{"W1ABC", "Minus", 146940000, 146340000, 1, 0, 1, "100.0"},
                               {"K2DEF", "Plus", 147000000, 147600000, 2, 0, 0, "0"},
                               {"N3GHI", "Split", 442100000, 447100000, 5, 0, 1, "123.0"},
                               {"W4DV", "Simplex", 145000000, 145000000, 0, 13, 0, ""},
                               {"AMSTN", "Simplex", 7100000, 7100000, 0, 1, 0, ""},
                               {"DCSRPT", "Simplex", 146500000, 146500000, 0, 0, 3, ""},
                               {"LONGIN", "Simplex", 146600000, 146600000, 0, 0, 0, ""}};
    for (int row = 1; row <= 7; ++row) {
        // The table starts at 0 and the data rows at 1, so row 1 is compared with entry 0.
        const Expect& e = expected[row - 1];
        SCOPED_TRACE(e.call);
        const StdMemory& rec = Record(view, row);
        EXPECT_EQ(Cell(view, 5, row), e.call);
        EXPECT_EQ(rec.GetName(), e.call);
        EXPECT_EQ(Cell(view, 4, row), e.direction);
        EXPECT_EQ(+rec.rxFrequency, e.rx);
        EXPECT_EQ(+rec.txFrequency, e.tx);
        EXPECT_EQ(rec.offsetDirection, e.offsetDirection);
        EXPECT_EQ(rec.operatingMode, e.mode);
        EXPECT_EQ(rec.toneMode, e.toneMode);
        // The cell for the tone "100" is written "100.0", while "0" stays "0" in the cell although
        // the record has no tone mode.
        EXPECT_EQ(Cell(view, 6, row), e.toneText);
        EXPECT_EQ(rec.inUse, 1);
        EXPECT_EQ(rec.txPower, 2);
        EXPECT_EQ(+rec.bank, 0xFF);
        EXPECT_EQ(+rec.bankChannel, -1);
        EXPECT_EQ(rec.offsetReverse, 0);
    }
    // The output frequency as the band plan writes it, five decimals.
    EXPECT_EQ(Cell(view, 2, 1), "146.94000");
    // The database says "7.100"; the cell is filled up to five decimals.
    EXPECT_EQ(Cell(view, 2, 5), "7.10000");
    // The split's input shows in its own column; the others leave it empty.
    EXPECT_EQ(Cell(view, 3, 3), "447.100");
    EXPECT_EQ(Cell(view, 3, 1), "");
    // A tone of 100 is tone 100.0 both ways; "0" is no tone (index 8, 88.5 Hz).
    EXPECT_EQ(Record(view, 1).ctcssTone, Record(view, 1).rxCtcssTone);
    EXPECT_NE(Record(view, 1).ctcssTone, 8);
    EXPECT_EQ(Record(view, 2).ctcssTone, 8);
    EXPECT_EQ(Record(view, 2).rxCtcssTone, 8);
    // The notes are the default comment source: the first 80 characters.
    EXPECT_EQ(Record(view, 1).GetComment(), wxString(notes120.substr(0, 80)));
    // The cell shows all 120 characters; only the record is cut.
    EXPECT_EQ(Cell(view, 11, 1), wxString(notes120));
    // The other columns, and the bands in the filter.
    EXPECT_EQ(Cell(view, 1, 4), "D-Star Digital");
    EXPECT_EQ(Cell(view, 8, 1), "Town");
    // Row 6 is DCSRPT, the one record in this list whose state differs from the default TX.
    EXPECT_EQ(Cell(view, 9, 6), "OK");
    EXPECT_EQ(Cell(view, 10, 1), "North");
    EXPECT_EQ(Cell(view, 12, 1), "Club");
    // 2 Meter, 70 cm, D-Star Digital and HF. The bands of the two excluded kinds must not be
    // offered.
    EXPECT_EQ(view->GetBandFilter()->GetCount(), 4);
    // Captions: the name and comment sources are marked, and offered in both choice boxes.
    view->GetGrid()->SetRow(0);
    view->GetGrid()->SetCol(5);
    EXPECT_TRUE(view->GetGrid()->GetText().Contains("(Name)"));
    EXPECT_EQ(view->GetGrid()->GetColItemData(), 144);
    EXPECT_EQ(view->GetNameList()->GetCount(), 6u);
    EXPECT_EQ(view->GetNameList()->GetStringSelection(), "Callsign");
    EXPECT_EQ(view->GetCommentList()->GetStringSelection(), "Repeater Notes");
}

TEST_F(WayfarerViewTest, TheQueryFileChoosesTheRecords) {
    MakeDatabase(19, {{"2 Meter", "146.940", "-", "TEXAS", "", "TX"},
                      {"2 Meter", "147.000", "+", "OKLA", "", "OK"},
                      {"Call Sign Information", "146.550", "", "INFO", "", "TX"}});
    // Only the part from FROM onwards is used: the column list gives way to *, and the double
    // quotes become single ones.
    WriteQueryFile(19, "SELECT Band FROM Result WHERE State=\"TX\"");
    plat::ScriptedMessageBoxes boxes;
    CDBReaderView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(view->GetListQuery(), "SELECT * FROM RESULT WHERE [STATE]='TX'");
    // Two rows, one more than counted: the call-sign record is not left out by the query file's query.
    ASSERT_EQ(view->GetGrid()->GetMaxRows(), 2);
    ASSERT_EQ(view->GetRecords().size(), 2u);
    EXPECT_EQ(Cell(view, 5, 1), "TEXAS");
    EXPECT_EQ(Cell(view, 5, 2), "INFO");
    EXPECT_EQ(Record(view, 2).GetName(), "INFO");
}

// Two failures at different points: a query the database refuses, and a file that cannot be read
// as a database. In both the window opens without rows.
TEST_F(WayfarerViewTest, DatabaseErrorsAreShown) {
    MakeDatabase(19, {{"2 Meter", "146.940", "-", "TEXAS"}});
    // "from" in lower case: the whole line follows "Select * ", which the database refuses.
    WriteQueryFile(19, "select band from result");
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        CDBReaderView* view = Open();
        ASSERT_NE(view, nullptr);
        // One box only: here the database error is not followed by the empty-list message, as it
        // is for the broken file below.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("Database error: ")) << boxes.Calls()[0].text;
        EXPECT_EQ(view->GetGrid()->GetMaxRows(), 0);
        view->GetParent()->Close();
    }
    // A file that is no database at all.
    {
        const fs::path path = fs::path(DataHome()) / "Wayfarer Version 19" / "~result.mdb";
        // Overwrites the valid database of the first block, so the folder is found as before and
        // the failure comes from the file's contents.
        std::ofstream(path, std::ios::trunc)
            << "not a database, only some text that is long enough to be read";
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK).Answer(IDOK);
        CDBReaderView* view = Open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("Database error: ")) << boxes.Calls()[0].text;
        EXPECT_EQ(boxes.Calls()[1].text, "There is no frequency information available in the list");
        EXPECT_EQ(view->GetGrid()->GetMaxRows(), 0);
    }
}

// Needs no window, database or registry, since BuildListQuery is static and works on the line
// alone.
TEST(WayfarerListQuery, QueryFileLinesBecomeListQueries) {
    // What stands before an upper-case FROM is replaced by "SELECT *"; the rest is put in
    // capitals, and column names outside quotes get brackets. Values in quotes become capitals
    // too, as '2 Meter' shows, but get no brackets. A semicolon is accepted inside quotes or at
    // the very end; when more text follows it, the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT Band FROM Result WHERE State='TX'", "SELECT * FROM RESULT WHERE [STATE]='TX'"},
        {"SELECT Band FROM Result WHERE Band=\"2 Meter\" ORDER BY Distance",
         "SELECT * FROM RESULT WHERE [BAND]='2 METER' ORDER BY [DISTANCE]"},
        // Names inside longer names are left whole; " R " is the column R.
        {"SELECT x FROM Result WHERE CTCSS_Tones='100' AND RouteBearing < 5 AND R = 1",
         "SELECT * FROM RESULT WHERE [CTCSS_TONES]='100' AND [ROUTEBEARING] < 5 AND [R] = 1"},
        // Texts in quotes stay as they are.
        {"SELECT x FROM Result WHERE Location='Band Tone'",
         "SELECT * FROM RESULT WHERE [LOCATION]='BAND TONE'"},
        {"select band from result", "SELECT * SELECT [BAND] FROM RESULT"},
        // A second statement is never run.
        {"SELECT x FROM Result; DELETE FROM Result", ""},
        {"SELECT x FROM Result WHERE State='A;B';", "SELECT * FROM RESULT WHERE [STATE]='A;B';"},
    };
    // The line is printed with a failure, so the case that broke can be found in the table.
    for (const auto& [line, query] : cases)
        EXPECT_EQ(CDBReaderView::BuildListQuery(line), query) << line;
}

} // namespace
