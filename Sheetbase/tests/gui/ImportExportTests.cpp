// Importing channels through the wizard's callback and exporting a sheet to text, through a small radio view
// with the real band plan. A fake wizard stands in for the import wizard library: it lays out records from
// the field table the view hands it, as the wizard does, and calls the view's callback.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/frame.h>

#include "Platform/Grid/GridPrint.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/ImportTables.h"
#include "Sheetbase/SmallDialogs.h"
#include "Sheetbase/TextFile.h"
#include "testing/DialogAnswerer.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"

namespace {

using plat::CSpreadSheet;

// Short names keep the layout tables readable; BuildGrid passes them on as the cell type of a
// whole column.
constexpr short kEdit = plat::SS_CELL_TYPE_EDIT;
constexpr short kCombo = plat::SS_CELL_TYPE_COMBOBOX;
constexpr short kCheck = plat::SS_CELL_TYPE_CHECKBOX;
constexpr short kNumber = plat::SS_CELL_TYPE_NUMBER;
constexpr short kButton = plat::SS_CELL_TYPE_BUTTON;
constexpr int kGridColumns = 104;

// One column of the test radio. Its place in the vector gives the grid column (index + 1), while
// colId is what the view and the tests look it up by.
struct LayoutColumn {
    int colId;
    short cellType;
    wxString list; // combo list; "n:5" gives entries v0..v4
    // With -1 the column is listed in sheet 1's field table; 2 keeps it out.
    int sheet = -1;
    bool visible = true;
    // When empty, BuildGrid writes \"Title \" and the column id, so a test can tell from a title
    // which column it came from.
    wxString title = wxString();
};

// Entries(3) gives v0, v1 and v2 with tabs between; 0 gives an empty list. Such neutral words
// match no real tone or mode, so a position found for \"88.5\" cannot come from the list's text.
wxString Entries(int n) {
    wxString list;
    for (int e = 0; e < n; ++e)
        list << (e ? "\t" : "") << "v" << e;
    return list;
}

// Covers the cell kinds the import has to tell apart. COL_DCS has \"Off\" before its 104 codes and
// COL_RX_DCS has not, so the same code sits one position further down in the first.
std::vector<LayoutColumn> Layout() {
    return {
        {COL_RX_FREQUENCY, kEdit, "", -1, true, "Receive\nFrequency"},
        {COL_TX_FREQUENCY, kEdit, ""},
        {COL_OFFSET_FREQUENCY, kCombo, " \t600 kHz\t5.00 MHz"},
        {COL_OFFSET_DIRECTION, kCombo, Entries(5)},
        {COL_OFFSET_REVERSE, kCheck, ""},
        {COL_OPERATING_MODE, kCombo, Entries(4)},
        {COL_NAME, kEdit, ""},
        {COL_SHOW_NAME, kCheck, ""},
        {COL_TONE_MODE, kCombo, Entries(6)},
        {COL_CTCSS, kCombo, Entries(50)},
        {COL_DCS, kCombo, "Off\t" + Entries(104)},
        {COL_RX_DCS, kCombo, Entries(104)},
        {COL_TX_POWER, kCombo, Entries(3)},
        {COL_SKIP, kCombo, Entries(3)},
        {COL_MASK, kCheck, ""},
        {BankColumn(2), kCheck, ""},
        {COL_COMMENT, kEdit, "", 2}, // a column of sheet 2 only: no import field
        {COL_BANK_CHANNEL, kNumber, ""},
        {COL_FIELD_57, kCombo, Entries(4)},
        {COL_FIELD_86, kCombo, Entries(3)},
        {COL_HALF_DEVIATION, kButton, "", -1, false}, // not shown: no field
        {COL_CLOCK_SHIFT, kButton, ""},
    };
}

// In these lists the value at index i belongs to combo entry i, and -1 ends the list. Without the
// -1 each is as long as its combo in Layout: five directions, four modes, six tone modes, three
// powers, three skips.
int32_t kDirections[] = {0, 1, 2, 5, 7, -1};
int32_t kDuplexDirections[] = {0, 3, 4, 5, 7, -1};
int32_t kModes[] = {0, 1, 13, 3, -1};
int32_t kToneModes[] = {0, 1, 2, 3, 5, 9, -1};
// The values run downwards, so \"Low\" lands on position 2, where the value is 0. Mixing up
// position and value would show here.
int32_t kPowers[] = {2, 1, 0, -1};
int32_t kSkips[] = {0, 1, 2, -1};

class TestDoc : public CBaseDocument {
public:
    // MakeView sets this to the number of grid rows; the view's total and available channel counts
    // in the tests follow from it.
    LONG channels = 12;
    explicit TestDoc(wxChar model) { m_chModel = model; }
    LONG GetNumberOfMemoryChannels(int) override { return channels; }
    // Any frequency on a 10 Hz raster up to 1300 MHz.
    bool ValidateFrequency(DWORD f, int) override { return f > 0 && f <= 1300000000 && f % 10 == 0; }
};

// One message the view received, in order of arrival. text is filled for UM_IMPORT_DCS_INDEX
// alone; the defaulted comparison lets whole message lists be compared at once.
struct Message {
    UINT id;
    WPARAM wParam;
    wxString text;
    bool operator==(const Message&) const = default;
};

class FakeFileDialog : public CFileDialogEx {
public:
    using CFileDialogEx::CFileDialogEx;
    using CFileDialogEx::SetChosen;
    // Must be set before DoModal, since calling an empty std::function throws.
    std::function<int(FakeFileDialog&)> run;
    int DoModal() override { return run(*this); }
};

// The view under test. The using-declarations open inherited members to the tests, and the
// overrides replace the file dialog and the wizard, so an import runs from command to grid without
// a user.
class ImportView : public CFormExEx {
public:
    using CFormExEx::m_chModel;
    using CFormExEx::m_nPrintJob;
    using CFormExEx::m_nPrintMargin;
    using CFormExEx::m_nPrintOrientation;
    using CFormExEx::m_nPrintScaling;
    using CFormExEx::m_Spread;
    using CFormExEx::m_strRegistrySection;
    using CFormExEx::m_ValueLists;

    explicit ImportView(std::vector<LayoutColumn> columns, wxChar model)
        : CFormExEx(102), layout(std::move(columns)) {
        // The stored count includes the closing -1. The arrays have static storage, so the
        // pointers outlive every view made here.
        auto set = [this](int index, int32_t* values, size_t size) {
            m_ValueLists[index] = {values, static_cast<int32_t>(size)};
        };
        if (model == 'I')
            set(VL_OFFSET_DIRECTION, kDuplexDirections, std::size(kDuplexDirections));
        else
            set(VL_OFFSET_DIRECTION, kDirections, std::size(kDirections));
        set(VL_OPERATING_MODE, kModes, std::size(kModes));
        set(VL_TONE_MODE, kToneModes, std::size(kToneModes));
        set(VL_TX_POWER, kPowers, std::size(kPowers));
        set(VL_SKIP, kSkips, std::size(kSkips));
        m_chModel = model;
        m_strRegistrySection = wxString(model) + "aesu\\Test Radio";
        SetCTCSSToneArray();
    }

    std::vector<LayoutColumn> layout;
    std::vector<Message> messages;

    // The file dialog: what it was set up with, and the path and filter (from 1) it answers; an empty
    // path cancels.
    wxString answerPath;
    DWORD answerFilter = 1;
    // A copy of what the view asked for, taken before the answer is set, so it shows the starting
    // folder and filter and not the chosen ones.
    CFileDialogEx::OpenFileName shown;
    // Returns a dialog that shows nothing: it notes its set-up and then answers from answerPath
    // and answerFilter. The lambda holds this, so the view must outlive the dialog.
    std::unique_ptr<CFileDialogEx> OnCreateFileDialog(bool open, const wxString& defExt, DWORD flags,
                                                      const wxString& filter) override {
        auto dlg = std::make_unique<FakeFileDialog>(open, defExt, wxString(), flags, filter);
        dlg->run = [this](FakeFileDialog& d) {
            shown = d.m_ofn;
            if (answerPath.empty())
                return IDCANCEL;
            d.SetChosen({answerPath}, answerFilter);
            return IDOK;
        };
        return dlg;
    }
    // 0xFFFF leaves the view to look the code up itself; another answer gives the entry to select.
    LRESULT dcsAnswer = 0xFFFF;
    std::set<int> notForRadio;

    // The fake wizard: records to hand to the callback, by column id (0 = channel number).
    std::vector<std::map<int, wxString>> records;
    // Passed to the callback with each record: 0 leaves occupied rows alone, 1 clears and
    // overwrites them.
    int placement = 0;
    int announcedStart = -1; // UM_IMPORT_START's wParam; -1 sends none
    // What the wizard reports at the end. False plays a cancelled wizard, after which the document
    // must not count as modified.
    bool finish = true;
    ImportDataStruct seen;
    std::vector<wxString> names;
    std::vector<int> widths;
    bool fromClipboard = false;
    wxString file;
    int wizardRuns = 0;
    // What the view told of each record, as the wizard asks it: the column ids of the values it left out.
    std::vector<std::vector<int>> leftOut;

    // An index outside the layout leaves the outputs as the caller set them. The five unnamed
    // outputs are never written.
    void GetColumnInformation(int index, int* sheet, int* colId, int*, int*, int*, int*, int*,
                              bool* visible) override {
        if (index < 0 || index >= static_cast<int>(layout.size()))
            return;
        *sheet = layout[index].sheet;
        *colId = layout[index].colId;
        *visible = layout[index].visible;
    }
    bool IsColumnForRadio(int colId) override { return !notForRadio.count(colId); }

    // Notes the import messages and then lets the base class handle them as well. The DCS question
    // is the exception: it is answered here and does not reach the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case UM_IMPORT_BEGIN:
        case UM_IMPORT_END:
        case UM_IMPORT_CLEAR_ROW:
        case UM_IMPORT_DONE:
        case UM_IMPORT_START:
        case UM_BULK_UPDATE:
            messages.push_back({message, wParam, ""});
            break;
        case UM_IMPORT_DCS_INDEX:
            messages.push_back(
                {message, wParam, plat::ReadUtf16(reinterpret_cast<const char16_t*>(lParam), 64)});
            return dcsAnswer;
        default:
            break;
        }
        return CFormExEx::WindowProc(message, wParam, lParam);
    }

    // Plays the wizard's whole run: keep what the view handed over, switch bulk update on,
    // announce a start if one is set, pass the records one by one, and switch bulk update off.
    bool LocalImportData(ImportDataStruct& data, wchar_t** fieldNames, int* fieldWidths, const wchar_t* path,
                         ImportCallback callback) override {
        ++wizardRuns;
        seen = data;
        names.clear();
        widths.clear();
        size_t units = 0;
        for (int k = 0; k < data.columnCount; ++k) {
            names.push_back(wxString(fieldNames[k]));
            widths.push_back(fieldWidths[k]);
            // Widths are counted in UTF-16 units, and their sum is the length of one record.
            units += static_cast<size_t>(fieldWidths[k]);
        }
        fromClipboard = path == nullptr;
        file = path ? wxString(path) : wxString();
        // lParam 1 opens the bulk update and 0 closes it. Message keeps only wParam, so both
        // appear as the same entry in the noted messages.
        SendMessage(data.owner, UM_BULK_UPDATE, 0, 1);
        if (announcedStart >= 0)
            SendMessage(data.owner, UM_IMPORT_START, static_cast<WPARAM>(announcedStart), 0);
        int channel = 0;
        for (const auto& values : records) {
            // A record is one buffer with fields of fixed width and no separators. Zeros fill what
            // a text leaves free, so a short text is ended by the zero after it.
            std::u16string record(units, u'\0');
            size_t start = 0;
            for (int k = 0; k < data.columnCount; ++k) {
                const int colId = ImportFieldColumnIds[k];
                auto found = values.find(colId);
                // \"NACK\" marks a field that is not mapped, which differs from an empty text: an
                // empty tone mode counts as mapped and stops a DCS code from setting one.
                const wxString text = found == values.end() ? wxString("NACK") : found->second;
                // Cutting to the width keeps a long text out of the next field. A text that fills
                // its field, such as 20 units in a width of 20, has no zero after it.
                const std::u16string u = plat::ToUtf16(text).substr(0, static_cast<size_t>(fieldWidths[k]));
                std::copy(u.begin(), u.end(), record.begin() + static_cast<std::ptrdiff_t>(start));
                // Advances by the full width, not by the text's length, since the view finds each
                // field by adding up the widths.
                start += static_cast<size_t>(fieldWidths[k]);
            }
            // The number passed counts records from 1, whatever channel number the record itself
            // names.
            callback(record.data(), ++channel, placement);
            std::vector<int32_t> fields(static_cast<size_t>(data.columnCount));
            // Asked straight after the callback, so the answer is about this record. It gives
            // field indexes, which are turned into column ids because those do not shift with the
            // layout.
            const auto count = SendMessage(data.owner, UM_IMPORT_VALUES_LEFT_OUT, fields.size(),
                                           reinterpret_cast<LPARAM>(fields.data()));
            std::vector<int> ids;
            for (LRESULT f = 0; f < count; ++f)
                ids.push_back(ImportFieldColumnIds[fields[static_cast<size_t>(f)]]);
            leftOut.push_back(ids);
        }
        SendMessage(data.owner, UM_BULK_UPDATE, 0, 0);
        return finish;
    }
};

class ImportExportTest : public testing::Test {
protected:
    void SetUp() override {
        m_manager = std::make_unique<wxDocManager>();
        m_main = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(900, 600));
        m_main->Show();
        // The field table lives in globals, and one already built is kept. Without this reset a
        // test would import with the columns of the test before it.
        HeaderCount = 0;
        ImportStartPending = false;
        MakeView(Layout(), 'Y');
    }
    void TearDown() override {
        // An unmodified document closes without asking whether to save, a question that would hang
        // the test.
        if (doc)
            doc->Modify(false);
        // Deleting its last view also deletes the document, so doc must not be used after this
        // line.
        delete view;
        m_main->Destroy();
        // Destroy only puts the frame on the pending list; idle processing deletes it while the
        // document manager still exists.
        wxTheApp->ProcessIdle();
        m_manager.reset();
    }

    // Replaces the view, its document and its grid. firstNumber is the channel number shown in row
    // 1, and rows serves as both the grid's size and the document's channel count.
    void MakeView(std::vector<LayoutColumn> layout, wxChar model, int rows = 12, int firstNumber = 1) {
        if (view) {
            doc->Modify(false);
            delete view;
        }
        // Makes the next import or export build its field table from the new layout.
        HeaderCount = 0;
        doc = new TestDoc(model);
        doc->channels = rows;
        m_manager->AddDocument(doc);
        view = new ImportView(std::move(layout), model);
        auto* frame =
            new wxDocChildFrame(doc, view, m_main, wxID_ANY, "Radio", wxDefaultPosition, wxSize(800, 500));
        view->SetDocument(doc);
        // ASSERT leaves only MakeView, not the calling test. The grid is filled after this because
        // BuildGrid writes through m_Spread.
        ASSERT_TRUE(view->OnCreate(doc, 0));
        BuildGrid(rows, firstNumber);
        frame->Show();
        view->Activate(true);
    }

    void BuildGrid(int rows, int firstNumber) {
        CSpreadSheet* grid = view->m_Spread;
        grid->SetSheetCount(2);
        // Sheet 2 is built first and gets the same columns, so the work ends on sheet 1, which the
        // tests use.
        for (int sheet = 2; sheet >= 1; --sheet) {
            grid->SetSheet(sheet);
            grid->SetMaxRows(rows);
            grid->SetMaxCols(kGridColumns);
            for (size_t i = 0; i < view->layout.size(); ++i) {
                const LayoutColumn& c = view->layout[i];
                const int col = static_cast<int>(i) + 1;
                grid->SetCol(col);
                // Ties the grid column to its column id, independent of its position.
                grid->SetColItemData(c.colId);
                grid->SetRow(0);
                grid->SetText(c.title.empty() ? wxString::Format("Title %d", c.colId) : c.title);
                grid->SetColHidden(!c.visible);
                grid->SetCol2(col);
                grid->SetRow(1);
                grid->SetRow2(rows);
                // With block mode on, the settings below apply to rows 1 to rows of this column at
                // once. It must go off again before the next column, or single-cell calls would
                // act on the block.
                grid->SetBlockMode(true);
                grid->SetCellType(c.cellType);
                if (c.cellType == kButton)
                    grid->SetTypeButtonText("Press");
                // Three decimals turn an entered 440,5 into 440,500 in the export; a bank channel
                // is a whole number.
                if (c.cellType == kNumber)
                    grid->SetTypeNumberDecPlaces(c.colId == COL_BANK_CHANNEL ? 0 : 3);
                if (!c.list.empty())
                    grid->SetTypeComboBoxList(c.list);
                // An editable combo can hold an offset that its list lacks.
                if (c.colId == COL_OFFSET_FREQUENCY)
                    grid->SetTypeComboBoxEditable(true);
                grid->SetBlockMode(false);
            }
            // Column 0 carries the channel numbers, from which the import works out the numbering:
            // with firstNumber 0, row 12 shows 11.
            for (int row = 1; row <= rows; ++row) {
                grid->SetCol(0);
                grid->SetRow(row);
                grid->SetText(wxString::Format("%d", row - 1 + firstNumber));
            }
        }
        grid->SetActiveSheet(1);
        grid->SetSheet(1);
    }

    // Runs a paste import of the fake wizard's records from channel row on.
    void Paste(std::vector<std::map<int, wxString>> records, int placement = 0, int row = 1) {
        view->records = std::move(records);
        view->placement = placement;
        // Only records and placement are set here. announcedStart, finish and dcsAnswer keep what
        // the test gave them, even over several pastes.
        view->PasteClipData(1, row, 1, row);
    }

    wxString Cell(int colId, int row) { return view->GetCellText(colId, row); }
    // Moves the grid's current cell to the one asked for, as the getter reads the current cell. -1
    // means that no entry is selected.
    short Sel(int colId, int row) {
        view->m_Spread->SetCol(view->FindColumn(colId));
        view->m_Spread->SetRow(row);
        return view->m_Spread->GetTypeComboBoxCurSel();
    }
    void SetRx(int row, const wxString& text) { view->SetCellText(COL_RX_FREQUENCY, row, text); }

    TestDoc* doc = nullptr;
    // Owned by the fixture and deleted in MakeView and TearDown; the document goes with it.
    ImportView* view = nullptr;
    wxFrame* m_main = nullptr;

private:
    std::unique_ptr<wxDocManager> m_manager;
};

// ---- Field table

TEST_F(ImportExportTest, TheFieldTableListsSheetOneColumnsInTableOrder) {
    view->BuildHeaderTable();
    std::vector<wxString> titles;
    for (int k = 0; k < HeaderCount; ++k)
        titles.push_back(pHeaders[k]);
    ASSERT_EQ(HeaderCount, 21); // channel number + 22 columns - sheet 2's comment - the hidden one
    EXPECT_EQ(titles[0], "Channel Number");
    // The line break of a two-line heading becomes a space.
    EXPECT_EQ(titles[1], "Receive Frequency");
    EXPECT_EQ(titles[2], "Title 2");
    EXPECT_EQ(titles.back(), wxString::Format("Title %d", COL_CLOCK_SHIFT));
    // The titles end with a null pointer and the widths with a zero, for readers that take no
    // count.
    EXPECT_EQ(pHeaders[HeaderCount], nullptr);
    EXPECT_EQ(ImportFieldColumnIds[1], COL_RX_FREQUENCY);
    EXPECT_EQ(ImportFieldColumnIds[17], COL_BANK_CHANNEL);
    EXPECT_EQ(ColumnCount[0], 10);
    EXPECT_EQ(ColumnCount[1], 20);
    EXPECT_EQ(ColumnCount[HeaderCount - 1], 81);
    EXPECT_EQ(ColumnCount[HeaderCount], 0);
    // The channel number takes 10 units, the 19 fields after it 20 each and the last one 81,
    // together 471 units or 942 bytes.
    EXPECT_EQ(ImportRecordBytes, 2 * (10 + 20 * 19 + 81));

    // A built table is kept, even when another sheet is shown.
    view->m_Spread->SetActiveSheet(2);
    // One column fewer would give 20 fields. That 21 remain shows the table was not built again.
    view->layout.pop_back();
    view->BuildHeaderTable();
    EXPECT_EQ(HeaderCount, 21);
}

// ---- Placing records

TEST_F(ImportExportTest, ReceiveFrequenciesArePointedSnappedAndChecked) {
    // 146.5063 is short for 146.50625 and 146.51245 for 146.5125, so both move to the channel
    // raster. 146.50627 stays at 146,506,270 Hz, and a plain 4 means 4 MHz.
    Paste({{{0, "1"}, {COL_RX_FREQUENCY, "146"}},
           {{0, "2"}, {COL_RX_FREQUENCY, "146.5063"}},
           {{0, "3"}, {COL_RX_FREQUENCY, "146.51245"}},
           {{0, "4"}, {COL_RX_FREQUENCY, "146.50627"}},
           {{0, "5"}, {COL_RX_FREQUENCY, "4"}},
           {{0, "6"}, {COL_RX_FREQUENCY, "not a frequency"}},
           {{0, "7"}, {COL_RX_FREQUENCY, "1465"}}});
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 1), 146000000);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 146506250);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 3), 146512500);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 4), 146506270);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 5), 4000000);
    // Text that is no frequency leaves the cell empty, and the records after it are still placed.
    EXPECT_EQ(Cell(COL_RX_FREQUENCY, 6), "");
    // Four digits without a point are passed on as they stand; the band plan reads them as MHz, which this
    // radio refuses.
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 7), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(view->fromClipboard);
    EXPECT_EQ(view->seen.firstChannelNumber, 1);
    EXPECT_EQ(view->seen.totalChannels, 12);
    EXPECT_EQ(view->seen.availableChannels, 12);
    EXPECT_EQ(view->seen.owner, view->GetSafeHwnd());
}

TEST_F(ImportExportTest, ChannelNumbersFollowTheSheetsNumbering) {
    // Numbered from 1: channel 1 lands in row 1, channel 0 is dropped.
    Paste({{{0, "1"}, {COL_RX_FREQUENCY, "146.52"}}, {{0, "0"}, {COL_RX_FREQUENCY, "147.52"}}});
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 1), 146520000);
    // Row 2 is checked because a channel 0 taken for a record without a number would have gone to
    // the next free row.
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 0);

    // Numbered from 0: channel 0 lands in row 1; the start announcement works the numbering out.
    MakeView(Layout(), 'Y', 12, 0);
    // The wizard's start counts from 0, so this means the first row.
    view->announcedStart = 0;
    Paste({{{0, "0"}, {COL_RX_FREQUENCY, "146.52"}}, {{0, "12"}, {COL_RX_FREQUENCY, "147.52"}}});
    EXPECT_EQ(ImportNumbersFromOne, 0);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 1), 146520000);
    // Channel 12 would be row 13 of a 12-row grid.
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 12), 0);
}

TEST_F(ImportExportTest, RecordsWithoutNumbersFollowTheAnnouncedStartAndSkipOccupiedRows) {
    // Without an announced start nothing is placed.
    Paste({{{COL_RX_FREQUENCY, "146.52"}}});
    // All twelve rows are still free, so the record went nowhere.
    EXPECT_EQ(view->GetFreeMemories(), 12);

    SetRx(5, "145.5");
    view->announcedStart = 3; // the channel numbered 4 comes first
    // The start 3 means row 4. Row 5 is taken, so the second record moves on to row 6 and the
    // third to row 7.
    Paste({{{COL_RX_FREQUENCY, "146.52"}}, {{COL_RX_FREQUENCY, "146.54"}}, {{COL_RX_FREQUENCY, "146.56"}}});
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 4), 146520000);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 5), 145500000);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 6), 146540000);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 7), 146560000);

    // Mode 0 with a named channel that is occupied drops the record.
    Paste({{{0, "5"}, {COL_RX_FREQUENCY, "147.0"}}});
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 5), 145500000);

    // The search for a free row that reaches the end drops this and every later record.
    for (int row = 9; row <= 12; ++row)
        SetRx(row, "144.0");
    // Row 8 is the last free row from here on, as rows 9 to 12 were just filled. The second record
    // runs off the end, and rows 1 to 3, though free, are not tried.
    view->announcedStart = 7;
    Paste({{{COL_RX_FREQUENCY, "146.60"}}, {{COL_RX_FREQUENCY, "146.62"}}, {{COL_RX_FREQUENCY, "146.64"}}});
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 8), 146600000);
    for (int row = 9; row <= 12; ++row)
        EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, row), 144000000) << row;
}

TEST_F(ImportExportTest, OverwritingClearsTheRowAndTellsTheModule) {
    SetRx(2, "145.5");
    view->SetCellText(COL_NAME, 2, "OLD");
    view->SetCellText(BankColumn(2), 2, "1");
    // A locked receive-frequency cell refuses the record.
    view->m_Spread->SetCol(view->FindColumn(COL_RX_FREQUENCY));
    view->m_Spread->SetRow(3);
    view->m_Spread->SetLock(true);
    // Drops what filling the grid has sent, so that the comparison below sees the paste alone.
    view->messages.clear();
    Paste({{{0, "2"}, {COL_RX_FREQUENCY, "146.52"}}, {{0, "3"}, {COL_RX_FREQUENCY, "146.54"}}}, 1);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 2), 146520000);
    EXPECT_EQ(Cell(COL_NAME, 2), "");
    // A cleared check box reads \"0\", while a cleared text cell reads empty.
    EXPECT_EQ(Cell(BankColumn(2), 2), "0");
    EXPECT_EQ(Cell(COL_RX_FREQUENCY, 3), "");
    // Row 3 brings neither a clear nor a done message, so the lock is noticed before anything is
    // touched. A paste also sends no begin or end, unlike the import command.
    const std::vector<Message> expected = {{UM_BULK_UPDATE, 0, ""},
                                           {UM_IMPORT_CLEAR_ROW, 2, ""},
                                           {UM_IMPORT_DONE, 2, ""},
                                           {UM_BULK_UPDATE, 0, ""}};
    EXPECT_EQ(view->messages, expected);
}

TEST_F(ImportExportTest, AGridWithAnExtraRowPerHundredChannels) {
    // An extra row stands before each hundred, so channel n lies in row n + n / 100 + 1: 100 + 1 +
    // 1 = 102 and 250 + 2 + 1 = 253.
    MakeView({{COL_RX_FREQUENCY, kEdit, ""}}, 'Y', 10100);
    Paste({{{0, "100"}, {COL_RX_FREQUENCY, "146.52"}}, {{0, "250"}, {COL_RX_FREQUENCY, "147.52"}}});
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 102), 146520000);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 253), 147520000);
    EXPECT_EQ(view->seen.totalChannels, 2000);
}

// ---- Fields

TEST_F(ImportExportTest, OffsetDirectionWordsAndTransmitFrequencies) {
    struct Case {
        const char* what;
        wxChar model;
        std::map<int, wxString> fields;
        LONG tx;
        // -1 leaves the offset unchecked.
        LONG offset;
        short direction; // combo position
    };
    const Case cases[] = {
        {"split on a Y radio",
         'Y',
         {{COL_TX_FREQUENCY, "446.0"}, {COL_OFFSET_DIRECTION, "split"}},
         446000000,
         -1,
         3},
        {"minus word",
         'Y',
         {{COL_OFFSET_DIRECTION, "-DUP"}, {COL_OFFSET_FREQUENCY, "0.6"}},
         146340000,
         600000,
         1},
        {"duplex minus",
         'I',
         {{COL_OFFSET_DIRECTION, "-DUP"}, {COL_OFFSET_FREQUENCY, "0.6"}},
         146340000,
         600000,
         1},
        {"one character 1",
         'Y',
         {{COL_OFFSET_DIRECTION, "1"}, {COL_OFFSET_FREQUENCY, "0.6"}},
         146340000,
         600000,
         1},
        {"text 12 is a transmit frequency", 'Y', {{COL_OFFSET_DIRECTION, "147.54"}}, 147540000, 600000, 2},
        {"split works out for I",
         'I',
         {{COL_TX_FREQUENCY, "146.34"}, {COL_OFFSET_DIRECTION, "split"}},
         146340000,
         600000,
         1},
        {"Y: 1,225,000 Hz apart is split", 'Y', {{COL_TX_FREQUENCY, "148.165"}}, 148165000, 0, 3},
        {"Y: 600 kHz apart is plus", 'Y', {{COL_TX_FREQUENCY, "147.54"}}, 147540000, 600000, 2},
        {"simplex word",
         'Y',
         {{COL_TX_FREQUENCY, "147.54"}, {COL_OFFSET_DIRECTION, "Simplex"}},
         146940000,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view per case brings the model's direction list and an empty row 1. With placement
        // 0 an occupied row would drop the record.
        MakeView(Layout(), c.model);
        std::map<int, wxString> record = c.fields;
        record[0] = "1";
        record[COL_RX_FREQUENCY] = "146.94";
        Paste({record});
        EXPECT_EQ(view->GetLong(COL_TX_FREQUENCY, 1), c.tx);
        if (c.offset >= 0) {
            EXPECT_EQ(view->GetLong(COL_OFFSET_FREQUENCY, 1), c.offset);
        }
        EXPECT_EQ(Sel(COL_OFFSET_DIRECTION, 1), c.direction);
    }
}

TEST_F(ImportExportTest, WordsBecomeCellValuesByColumnAndCellType) {
    view->dcsAnswer = 0xFFFF;
    // Record 1 maps nearly every column; the three after it vary case, empty and missing fields.
    // Columns a record does not name arrive as \"NACK\".
    Paste({{{0, "1"},
            {COL_RX_FREQUENCY, "146.52"},
            {COL_OFFSET_REVERSE, "on"},
            {COL_OPERATING_MODE, "DV"},
            {COL_NAME, "SHORT NAME"},
            {COL_SHOW_NAME, "Show"},
            {COL_TONE_MODE, "tsql"},
            {COL_CTCSS, "88.5"},
            {COL_DCS, "023"},
            {COL_RX_DCS, "754"},
            {COL_TX_POWER, "Low"},
            {COL_SKIP, "Skip"},
            {COL_MASK, "yes"},
            {BankColumn(2), "Y"},
            {COL_BANK_CHANNEL, "17"},
            {COL_FIELD_57, "v2"},
            {COL_FIELD_86, "Ex"},
            {COL_CLOCK_SHIFT, "On"}},
           {{0, "2"},
            {COL_RX_FREQUENCY, "146.52"},
            {COL_OFFSET_REVERSE, "On"},
            {COL_TONE_MODE, ""},
            {COL_DCS, "023"}},
           {{0, "3"}, {COL_RX_FREQUENCY, "146.52"}, {COL_CTCSS, "100.0"}, {COL_FIELD_57, "zzz"}},
           {{0, "4"}, {COL_RX_FREQUENCY, "146.52"}, {COL_DCS, "754"}}});
    // This column takes \"On\" but not \"on\", as row 2 shows. The tone mode below accepts
    // \"tsql\" in small letters.
    EXPECT_EQ(Cell(COL_OFFSET_REVERSE, 1), "0");
    // DV has the value 13, which stands at index 2 of kModes.
    EXPECT_EQ(Sel(COL_OPERATING_MODE, 1), 2);
    EXPECT_EQ(Cell(COL_NAME, 1), "SHORT NAME");
    EXPECT_EQ(Cell(COL_SHOW_NAME, 1), "1");
    EXPECT_EQ(Sel(COL_TONE_MODE, 1), 2);
    // The position comes from the tone table, where 88.5 Hz is the ninth tone, counted from 0 as
    // 8, and 100.0 Hz is at 12.
    EXPECT_EQ(Sel(COL_CTCSS, 1), 8);
    EXPECT_EQ(Sel(COL_DCS, 1), 1); // the list begins with "Off"
    // The last of the 104 codes. In COL_DCS the same code is at 104 because of the leading
    // \"Off\".
    EXPECT_EQ(Sel(COL_RX_DCS, 1), 103);
    EXPECT_EQ(Sel(COL_TX_POWER, 1), 2);
    EXPECT_EQ(Sel(COL_SKIP, 1), 1);
    EXPECT_EQ(Cell(COL_MASK, 1), "1");
    EXPECT_EQ(Cell(BankColumn(2), 1), "1");
    EXPECT_EQ(Cell(COL_BANK_CHANNEL, 1), "17");
    // Here the list's own text is matched: v2 is the third entry.
    EXPECT_EQ(Sel(COL_FIELD_57, 1), 2);
    EXPECT_EQ(Sel(COL_FIELD_86, 1), 2);
    // A button cell is none of the kinds the flag columns take: it keeps its button.
    EXPECT_EQ(Cell(COL_CLOCK_SHIFT, 1), "Press");

    EXPECT_EQ(Cell(COL_OFFSET_REVERSE, 2), "1");
    // Tone mode mapped but empty: the DCS code sets no tone mode.
    EXPECT_EQ(Sel(COL_TONE_MODE, 2), -1);
    // Tone mode not mapped: a CTCSS tone sets mode 1, a DCS code mode 3.
    EXPECT_EQ(Sel(COL_TONE_MODE, 3), 1);
    EXPECT_EQ(Sel(COL_CTCSS, 3), 12);
    EXPECT_EQ(Sel(COL_TONE_MODE, 4), 3);
    EXPECT_EQ(Sel(COL_DCS, 4), 104);
    // A word the list does not hold is no entry of it: left out, and told to the wizard, which names it.
    EXPECT_EQ(Sel(COL_FIELD_57, 3), -1);
    // One list per record. An unmatched word is reported for record 3 alone; the refused \"on\" of
    // record 1 is not.
    EXPECT_EQ(view->leftOut, (std::vector<std::vector<int>>{{}, {}, {COL_FIELD_57}, {}}));

    const std::vector<wxString> dcsTexts = [&] {
        std::vector<wxString> t;
        for (const Message& m : view->messages)
            if (m.id == UM_IMPORT_DCS_INDEX)
                t.push_back(m.text);
        return t;
    }();
    // The module is asked once for each DCS field that holds a code, in field order: two from
    // record 1, none from record 3.
    EXPECT_EQ(dcsTexts, (std::vector<wxString>{"023", "754", "023", "754"}));
}

TEST_F(ImportExportTest, TheModuleMayAnswerTheDcsIndex) {
    // The low word, 5, becomes the position. Code 023 itself would be at 0, so a 5 can only come
    // from this answer.
    view->dcsAnswer = 0x10005;
    Paste({{{0, "1"}, {COL_RX_FREQUENCY, "146.52"}, {COL_RX_DCS, "023"}}});
    EXPECT_EQ(Sel(COL_RX_DCS, 1), 5);
}

// ---- The import command

TEST_F(ImportExportTest, TheImportCommandRunsTheWizardOverTheChosenFileAndReadsTheGridBack) {
    const std::string dir = suitetest::MakeTempDir();
    view->records = {{{0, "3"}, {COL_RX_FREQUENCY, "146.52"}}};
    view->answerPath = dir + "/list.csv";
    view->answerFilter = 2;
    view->OnFileImport();
    EXPECT_TRUE(view->shown.title == "Import Radio File");
    EXPECT_TRUE(view->shown.filter.Contains("Wayfarer (*.wpx)|*.wpx"));
    // Nothing is remembered yet, so the dialog starts in the current folder with no filter preset.
    EXPECT_EQ(view->shown.initialDir, ".");
    EXPECT_EQ(view->shown.filterIndex, 0u);
    EXPECT_EQ(view->shown.defExt, "tab");
    EXPECT_EQ(view->file, dir + "/list.csv");
    EXPECT_FALSE(view->fromClipboard);
    EXPECT_EQ(view->seen.firstChannelNumber, 1);
    EXPECT_EQ(view->seen.columnCount, 21);
    EXPECT_EQ(view->GetLong(COL_RX_FREQUENCY, 3), 146520000);
    EXPECT_TRUE(doc->IsModified());
    // The command drops the field table when it is done, so the next one starts from the columns
    // as they are then.
    EXPECT_EQ(HeaderCount, 0);
    ASSERT_FALSE(view->messages.empty());
    EXPECT_EQ(view->messages.front().id, UM_IMPORT_BEGIN);
    EXPECT_EQ(view->messages.back().id, UM_IMPORT_END);
    auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    ASSERT_TRUE(settings);
    // Only the folder is remembered, without the file name, along with the filter chosen.
    EXPECT_EQ(settings.service->GetString("Wavesmith", "LastImportDirectory", ""), dir);
    EXPECT_EQ(settings.service->GetInt("Wavesmith", "LastImportFilterNdx", 0), 2);

    // The next import starts where the last one was; a cancelled one still ends the import.
    doc->Modify(false);
    view->messages.clear();
    view->answerPath.clear();
    view->OnFileImport();
    EXPECT_EQ(view->shown.initialDir, dir);
    EXPECT_EQ(view->shown.filterIndex, 2u);
    // Still 1: without a chosen file the wizard does not run, though begin and end are both sent.
    EXPECT_EQ(view->wizardRuns, 1);
    EXPECT_EQ(view->messages, (std::vector<Message>{{UM_IMPORT_BEGIN, 0, ""}, {UM_IMPORT_END, 0, ""}}));
    EXPECT_FALSE(doc->IsModified());

    // A wizard that was cancelled leaves the document unmodified; a second import builds a record of the same
    // size for the same columns.
    view->finish = false;
    view->answerPath = dir + "/list.csv";
    view->OnFileImport();
    // The wizard did run this time, and its false result alone keeps the document unmodified.
    EXPECT_EQ(view->wizardRuns, 2);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(view->widths.size(), 21u);
    EXPECT_EQ(view->widths.back(), 81);
}

// ---- Export

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the line ends as written, so the tests can insist on \\r\\n. A missing
    // file reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportTest : public ImportExportTest {
protected:
    void SetUp() override {
        ImportExportTest::SetUp();
        // The columns are deliberately out of id order, with one hidden and one of each exported
        // cell kind, to show that the export sorts them and leaves the hidden one out.
        MakeView({{COL_RX_FREQUENCY, kEdit, "", -1, true, "Receive\nFrequency"},
                  {COL_NAME, kEdit, ""},
                  {COL_MASK, kCheck, ""},
                  {COL_TX_FREQUENCY, kNumber, ""},
                  {COL_CLOCK_SHIFT, kButton, ""},
                  {COL_COMMENT, kEdit, "", -1, false},
                  {103, kEdit, ""}},
                 'Y', 6);
        // Rows 1, 2 and 5 have a receive frequency and count as in use. Rows 3, 4 and 6 stay empty
        // and must not appear.
        SetRx(1, "146.52");
        view->SetCellText(COL_NAME, 1, "CALL, \"S\"");
        view->SetCellText(COL_MASK, 1, "1");
        SetRx(2, "147.0");
        SetRx(5, "445.5");
        // The decimal comma is intended: it stays in a tab file and would split the field in a
        // comma file.
        view->SetCellText(COL_TX_FREQUENCY, 5, "440,5");
        view->SetCellText(103, 5, "last");
    }

    // Each call writes to a new folder, so a result cannot be left over from an earlier export.
    std::string Export(const std::string& name, DWORD filterIndex) {
        const std::string path = suitetest::MakeTempDir() + "/" + name;
        view->answerPath = path;
        view->answerFilter = filterIndex;
        view->OnFileExport();
        return ReadFile(path);
    }
};

TEST_F(ExportTest, LinesListTheChannelsInUseInColumnIdOrder) {
    std::string got = Export("out.tab", 1);
    EXPECT_EQ(view->shown.title, "Export Radio File");
    EXPECT_EQ(view->shown.defExt, "tab");
    EXPECT_EQ(view->shown.initialDir, ".");
    EXPECT_FALSE(view->shown.filter.Contains("wpx"));
    // Check boxes are written as On and Off, a button as its caption. Between tabs the name's
    // comma and quotes stay as they are.
    EXPECT_EQ(got, "Channel Number\tReceive Frequency\tTitle 2\tTitle 7\tTitle 18\tTitle 54\tTitle 103\r\n"
                   "1\t146.52\t\tCALL, \"S\"\tOn\tPress\t\r\n"
                   "2\t147.0\t\t\tOff\tPress\t\r\n"
                   "5\t445.5\t440,500\t\tOff\tPress\tlast\r\n");

    // Every extension but exactly "tab" gives commas; a number cell's decimal comma becomes a point.
    for (const char* name : {"out.csv", "out.txt", "out.TAB"}) {
        SCOPED_TRACE(name);
        got = Export(name, 2);
        EXPECT_NE(got.find("Channel Number,Receive Frequency,Title 2,"), std::string::npos);
        EXPECT_NE(got.find("5,445.5,440.500,,Off,Press,last\r\n"), std::string::npos);
    }
}

TEST_F(ExportTest, NumbersFollowTheSheetAndLockedRowsAreNeitherWrittenNorCounted) {
    MakeView({{COL_RX_FREQUENCY, kEdit, ""}, {103, kEdit, ""}}, 'Y', 6, 0);
    for (int row = 1; row <= 6; ++row)
        SetRx(row, wxString::Format("146.%d", row));
    view->m_Spread->SetCol(view->FindColumn(COL_RX_FREQUENCY));
    view->m_Spread->SetRow(3);
    view->m_Spread->SetLock(true);
    view->SetCellText(COL_RX_FREQUENCY, 5, "");
    const std::string got = Export("out.csv", 2);
    // Row 3 is locked and takes no number, so row 4 becomes channel 2. Row 5 is empty but still
    // counts as 3, so row 6 is channel 4.
    EXPECT_EQ(got, "Channel Number,Title 1,Title 103\r\n0,146.1,\r\n1,146.2,\r\n2,146.4,\r\n4,146.6,\r\n");
    EXPECT_EQ(ImportNumbersFromOne, 0);
}

TEST_F(ExportTest, AllFilesWritesUtf8AndTheFilterOnlyPicksTheEncoding) {
    // The text is a Cyrillic letter and the euro sign: the ANSI code page lacks the first and has
    // the second at 0x80.
    view->SetCellText(COL_NAME, 2, wxString::FromUTF8("\xd0\x96\xe2\x82\xac"));
    std::string got = Export("out.txt", 3);
    // The third filter adds the UTF-8 byte order mark. The separator still follows the extension,
    // a comma for .txt.
    EXPECT_EQ(got.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(got.find("2,147.0,,\xd0\x96\xe2\x82\xac,Off"), std::string::npos);
    got = Export("ansi.tab", 1);
    // What the code page cannot hold becomes a question mark; the euro sign turns into the single
    // byte 0x80.
    EXPECT_NE(got.find("2\t147.0\t\t?\x80\tOff"), std::string::npos);
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReported) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The folder \"missing\" is not created, so opening the file must fail.
    view->answerPath = suitetest::MakeTempDir() + "/missing/out.tab";
    view->OnFileExport();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Export Error");
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith(
        "The data file could not be opened because of this error:Cannot open file for writing:"));
    EXPECT_EQ(boxes.Calls()[0].style & MB_ICONERROR, MB_ICONERROR);
    // A cancelled dialog does nothing.
    view->answerPath.clear();
    view->OnFileExport();
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// ---- Print

class PrintTest : public ImportExportTest {
protected:
    void SetUp() override {
        ImportExportTest::SetUp();
        // Print header and job name come from the title of the application's top window, so this
        // frame has to be it.
        wxTheApp->SetTopWindow(m_main);
        m_main->SetTitle("Wavesmith - Radio1");
        // Row 2 stays empty between two used rows. It is the row hidden for printing, and the one
        // RowHidden is asked about afterwards.
        SetRx(1, "146.52");
        SetRx(3, "147.0");
        // The default printer's orientation belongs to the whole process, so it is set to portrait
        // here and again in TearDown.
        SetDefaultPrinterOrientation(1);
        pdf = suitetest::MakeTempDir("print") + "/pages.pdf";
    }
    void TearDown() override {
        SetDefaultPrinterOrientation(1);
        ImportExportTest::TearDown();
    }
    bool RowHidden(int row) {
        view->m_Spread->SetRow(row);
        return view->m_Spread->GetRowHidden();
    }

    wxString pdf;
};

TEST_F(PrintTest, TheSetUpComesFromTheSettingsAndTheMainWindowsTitle) {
    auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    ASSERT_TRUE(settings);
    // Left and top are stored, right and bottom are not, so the latter show the default of 720.
    settings.service->WriteInt("Wavesmith", "Print Left Margin", 100);
    settings.service->WriteInt("Wavesmith", "Print Top Margin", 200);
    settings.service->WriteInt("Wavesmith", "Print Scaling", 5);
    view->PrintOutSetup();
    CSpreadSheet* grid = view->m_Spread;
    EXPECT_EQ(grid->GetPrintJobName(), "Wavesmith - Radio1");
    EXPECT_EQ(grid->GetPrintHeader(), "/fz\"14\"/cWavesmith - Radio1/n");
    EXPECT_EQ(grid->GetPrintFooter(), "/c/p");
    EXPECT_EQ(grid->GetPrintMarginLeft(), 100);
    EXPECT_EQ(grid->GetPrintMarginTop(), 200);
    EXPECT_EQ(grid->GetPrintMarginRight(), 720);
    EXPECT_EQ(grid->GetPrintMarginBottom(), 720);
    EXPECT_EQ(grid->GetPrintOrientation(), 2);
    // The stored scaling 5 is not a method of the grid: it is kept in m_nPrintScaling while the
    // grid gets method 1.
    EXPECT_EQ(grid->GetPrintScalingMethod(), 1);
    EXPECT_EQ(grid->GetPrintType(), 0);
    EXPECT_TRUE(grid->GetPrintUseDataMax());
    EXPECT_EQ(view->m_nPrintScaling, 5);
    // The default printer turned to landscape; what it was is kept for putting it back.
    EXPECT_EQ(view->m_nPrintJob, 1);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxLANDSCAPE);
    // The call returns the orientation that was set before, 2 for landscape. A value it does not
    // know, such as 7, returns 0 and changes nothing.
    EXPECT_EQ(SetDefaultPrinterOrientation(1), 2);
    EXPECT_EQ(SetDefaultPrinterOrientation(7), 0);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);

    // The preview's questions.
    std::vector<char16_t> buffer(64, u'#');
    EXPECT_EQ(
        SendMessage(view->GetSafeHwnd(), UM_GET_PRINT_JOB_NAME, 64, reinterpret_cast<LPARAM>(buffer.data())),
        18);
    EXPECT_EQ(plat::ReadUtf16(buffer.data(), 64), "Wavesmith - Radio1");
    EXPECT_EQ(SendMessage(view->GetSafeHwnd(), UM_GET_PRINT_PAGE_COUNT, 0, 0), grid->GetPrintPageCount());
    EXPECT_GE(grid->GetPrintPageCount(), 1);
}

TEST_F(PrintTest, PrintingThroughTheDialogWritesThePagesInTheChosenOrientationAndPutsThePrinterBack) {
    // The grid starts in landscape; portrait is chosen in the dialog. Empty rows are not printed.
    view->m_Spread->SetPrintOrientation(2);
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, false});
    SendMessage(view->GetSafeHwnd(), UM_PRINT, 0, 0);
    EXPECT_EQ(print.calls, 1);
    const suitetest::PdfFacts printed = suitetest::ReadPdf(pdf);
    // The expected page count comes from repeating the preparation: the same set-up, empty rows
    // hidden, portrait. Hiding and orientation both change how many pages come out.
    view->PrintOutSetup();
    view->HideRowsForPrinting(true);
    view->m_Spread->SetPrintOrientation(1);
    EXPECT_EQ(printed.pages, view->m_Spread->GetPrintPageCount());
    view->HideRowsForPrinting(false);
    EXPECT_FALSE(printed.landscape);
    EXPECT_EQ(view->m_Spread->GetPrintAbortMsg(), "Click cancel to abort printing.");
    // Afterwards: rows shown again, the chosen orientation stored, the printer as it was.
    EXPECT_FALSE(RowHidden(2));
    auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    EXPECT_EQ(settings.service->GetInt("Wavesmith", "Print Orientation", 0), 1);
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
}

TEST_F(PrintTest, TheSelectionChosenInTheDialogPrintsTheSelectedRows) {
    // Scaled to the page's width, three rows fit one page.
    auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
    settings.service->WriteInt("Wavesmith", "Print Scaling", 1);
    // -1 for the columns selects whole rows, here 1 to 3, with the empty row 2 among them.
    view->m_Spread->SetSelection(-1, 1, -1, 3);
    suitetest::PrintDialogAnswerer print({pdf, 0, 0, {}, true});
    view->OnFilePrint();
    EXPECT_EQ(print.calls, 1);
    EXPECT_EQ(suitetest::ReadPdf(pdf).pages, 1);
    // A selection prints as type 1 and without the limit to the used area; the plain set-up has
    // type 0 with that limit.
    EXPECT_EQ(view->m_Spread->GetPrintType(), 1);
    EXPECT_FALSE(view->m_Spread->GetPrintUseDataMax());
}

TEST_F(PrintTest, APageRangeChosenInTheDialogPrintsThosePages) {
    view->PrintOutSetup();
    view->HideRowsForPrinting(true);
    // Counted with the empty rows hidden, as they are while printing. The rows are then shown
    // again, so the print command starts from the normal grid.
    const int all = view->m_Spread->GetPrintPageCount();
    view->HideRowsForPrinting(false);
    // A range from page 2 needs at least two pages. Printing 2 to all leaves out the first, hence
    // all - 1.
    ASSERT_GE(all, 2);
    suitetest::PrintDialogAnswerer print({pdf, 2, all, true});
    view->OnFilePrint();
    EXPECT_EQ(suitetest::ReadPdf(pdf).pages, all - 1);
}

TEST_F(PrintTest, ACancelledDialogShowsTheRowsAgainAndPutsThePrinterBack) {
    // An empty set-up makes the answerer cancel the dialog, so no file may appear.
    suitetest::PrintDialogAnswerer print({});
    view->OnFilePrint();
    EXPECT_EQ(print.calls, 1);
    EXPECT_FALSE(wxFileExists(pdf));
    EXPECT_FALSE(RowHidden(2));
    EXPECT_EQ(plat::DefaultPrintData().GetOrientation(), wxPORTRAIT);
}

} // namespace
