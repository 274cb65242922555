// The radio view's private messages: the framework's default answers of a view and document that override
// nothing, the settings the handlers keep, the texts they copy, and the transfer queries handed to the
// document.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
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
#include "Platform/Packed.h"
#include "Platform/Window.h"
#include "Services/ServiceFactory.h"
#include "Services/SettingsStore.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/ImportTables.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeBandPlan.h"
#include "testing/PrintDialog.h"
#include "testing/TestEnv.h"

namespace {

using plat::CSpreadSheet;

// A document that overrides nothing but what a test sets; it records the transfer calls it gets.
class MessageDoc : public CBaseDocument {
public:
    // While this is false the transfer overrides pass on to CBaseDocument. When it is true they
    // give fixed answers, many of them distinct numbers such as 11 to 15, so a test can tell which
    // call an answer came from.
    bool recording = false;
    std::vector<std::string> calls;
    wxString location;
    LONG channels = 20;

    // An argument left out is written as 0 and a bool as 0 or 1, so IsAckNeeded for block 3 reads
    // "IsAckNeeded(3,0)".
    void Note(const char* what, long long a = 0, long long b = 0) {
        calls.push_back(wxString::Format("%s(%lld,%lld)", what, a, b).utf8_string());
    }
    wxString GetFileLocation() override { return recording ? location : CBaseDocument::GetFileLocation(); }
    // The count is the same in both modes; only the note depends on recording.
    LONG GetNumberOfMemoryChannels(int sheet) override {
        if (recording)
            Note("GetNumberOfMemoryChannels", sheet);
        return channels;
    }
    int SetSystemData(BYTE* data, int size) override {
        if (!recording)
            return CBaseDocument::SetSystemData(data, size);
        // The first byte goes into the note to show that the sender's buffer arrived: 0x42 is
        // noted as 66.
        Note("SetSystemData", data[0], size);
        return 11;
    }
    int GetSystemData(BYTE* buffer, int size) override {
        if (!recording)
            return CBaseDocument::GetSystemData(buffer, size);
        // The mark lets the test see that the document wrote into the sender's own buffer, which
        // must hold at least one byte.
        buffer[0] = 0x5A;
        Note("GetSystemData", 0, size);
        return 12;
    }
    int GetBlockCount(bool writing, LONG block) override {
        if (!recording)
            return CBaseDocument::GetBlockCount(writing, block);
        Note("GetBlockCount", writing, block);
        return 13;
    }
    int IsAckNeeded(int block) override {
        if (!recording)
            return CBaseDocument::IsAckNeeded(block);
        Note("IsAckNeeded", block);
        return 14;
    }
    int GetTotalNumberOfBlocksToTransfer(bool writing) override {
        if (!recording)
            return CBaseDocument::GetTotalNumberOfBlocksToTransfer(writing);
        Note("GetTotalNumberOfBlocksToTransfer", writing);
        return 15;
    }
    int GetSystemDataSize() override { return recording ? 98304 : CBaseDocument::GetSystemDataSize(); }
    int GetStartTransferString(wxString& text) override {
        if (!recording)
            return CBaseDocument::GetStartTransferString(text);
        text = "LEFT:Press the dial";
        return static_cast<int>(text.length());
    }
    int GetFirstByte() override { return recording ? 0x06 : CBaseDocument::GetFirstByte(); }
    bool GetDebugIO() override { return recording || CBaseDocument::GetDebugIO(); }
    int HandleSpecialIOChecksum() override {
        return recording ? 1 : CBaseDocument::HandleSpecialIOChecksum();
    }
    int GetWriteByteDelay() override { return recording ? 3 : CBaseDocument::GetWriteByteDelay(); }
    bool ValidateFrequency(DWORD frequency, int band) override {
        if (!recording)
            return CBaseDocument::ValidateFrequency(frequency, band);
        Note("ValidateFrequency", frequency, band);
        // Just one frequency passes, so a test can get both a yes and a no.
        return frequency == 145500000;
    }
};

// A radio view that overrides nothing.
class BareView : public CFormExEx {
public:
    // The using lines below make inherited members public here, so tests can set and read the
    // view's state without a message.
    BareView() : CFormExEx(0u) {}
    using CFormExEx::m_bCheckAsCombo;
    using CFormExEx::m_bSheetActivatedByMessage;
    using CFormExEx::m_bShowNameAuto;
    using CFormExEx::m_bToneColumns;
    using CFormExEx::m_bWriting;
    using CFormExEx::m_crAltRowBack;
    using CFormExEx::m_nFindColumn;
    using CFormExEx::m_nFindRow;
    using CFormExEx::m_nPrintMargin;
    using CFormExEx::m_nSheetCount;
    using CFormExEx::m_Spread;
    using CFormExEx::m_strFindText;
    using CFormExEx::m_strRegistrySection;
};

// The doubled backslash is one character, which makes the key 10 characters long.
constexpr const char* kModule = "Test\\Radio";

class ViewMessageTest : public testing::Test {
protected:
    // A failed assertion in here skips the test body, but TearDown still runs.
    void SetUp() override {
        // Installed before the view exists, so the view and its handlers find the fake plan. As a
        // member of the fixture it is released after TearDown, when the view is already gone.
        m_bandPlan = std::make_unique<svc::ScopedServiceOverride>(
            svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); });
        m_manager = std::make_unique<wxDocManager>();
        m_main = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(900, 600));
        m_main->Show();
        doc = new MessageDoc;
        m_manager->AddDocument(doc);
        view = new BareView;
        new wxDocChildFrame(doc, view, m_main, wxID_ANY, "Radio", wxDefaultPosition, wxSize(800, 500));
        view->SetDocument(doc);
        // The window handle is read only after OnCreate has succeeded, and Send depends on it.
        ASSERT_TRUE(view->OnCreate(doc, 0));
        hwnd = view->GetSafeHwnd();
        auto settings = svc::CreateService<svc::ISettingsStore>(svc::SettingsService);
        ASSERT_TRUE(settings);
        store = std::move(settings.service);
    }
    void TearDown() override {
        // In wxWidgets, deleting the last view of a document deletes the document too, and a
        // modified one would first ask whether to save. Clearing the flag keeps that prompt from
        // stopping the test.
        doc->Modify(false);
        delete view;
        m_main->Destroy();
        // Destroy only schedules a frame for deletion. The idle pass carries it out, so no window
        // of this test lives on into the next one.
        wxTheApp->ProcessIdle();
        // The manager goes last, because the document is in its list until the view is deleted.
        m_manager.reset();
    }

    // A grid of sheets with the given rows, the columns showing the given column ids.
    void BuildGrid(int sheets, int rows, std::initializer_list<int> colIds) {
        CSpreadSheet* grid = view->m_Spread;
        // The view keeps a sheet count of its own beside the grid's, so both are set to the same
        // number.
        view->m_nSheetCount = sheets;
        grid->SetSheetCount(sheets);
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            grid->SetSheet(sheet);
            grid->SetMaxRows(rows);
            grid->SetMaxCols(static_cast<int>(colIds.size()));
            int col = 1;
            for (int colId : colIds) {
                // Columns count from 1 in the order of the ids: {COL_RX_FREQUENCY, COL_NAME} puts
                // the name in column 2.
                grid->SetCol(col++);
                grid->SetColItemData(colId);
            }
        }
        // Cell calls act on the selected sheet, so tests start from sheet 1 whatever the number of
        // sheets.
        grid->SetSheet(1);
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        // SendMessage returns only after the handler has run, so lParam may point at a caller's
        // local buffer.
        return SendMessage(hwnd, message, wParam, lParam);
    }
    // A message with a text buffer of the given size; the text it leaves there.
    LRESULT SendForText(UINT message, size_t size, wxString* text, const wxString& in = wxString()) {
        // The buffer is eight units longer than the size the message is told, and '#' fills it so
        // that an unwritten buffer can be told from an empty text.
        std::vector<char16_t> buffer(size + 8, u'#');
        // Some messages read a key from the same buffer they answer in; the key goes in with its
        // terminator and must fit the buffer.
        if (!in.empty())
            plat::WriteUtf16(buffer.data(), in.length() + 1, in);
        const LRESULT answer = Send(message, size, reinterpret_cast<LPARAM>(buffer.data()));
        *text = buffer[0] == u'#' ? wxString("<untouched>") : plat::ReadUtf16(buffer.data(), size);
        return answer;
    }

    MessageDoc* doc = nullptr;
    BareView* view = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<svc::ISettingsStore> store;
    wxFrame* m_main = nullptr;

private:
    std::unique_ptr<svc::ScopedServiceOverride> m_bandPlan;
    std::unique_ptr<wxDocManager> m_manager;
};

// Every id of the radio view's range goes to a view and a document that override nothing; each gets the
// framework's own answer. Ids the framework leaves to its base answer 0; ids whose answer comes from the
// document or the grid are checked with their sources below and only sent here.
TEST_F(ViewMessageTest, EveryMessageOfABareViewGetsTheFrameworksDefaultAnswer) {
    plat::ScriptedMessageBoxes boxes;
    // UM_PRINT runs the print command; its print dialog is cancelled.
    suitetest::PrintDialogAnswerer print({});
    boxes.Answer(IDOK); // Find Next over a grid without the column
    // One buffer serves all ids; its 300 units match the size passed with most of the text
    // messages.
    std::array<char16_t, 300> buffer{};
    const LPARAM text = reinterpret_cast<LPARAM>(buffer.data());
    struct Arguments {
        WPARAM wParam;
        LPARAM lParam;
    };
    // Arguments other than (0, 0).
    const std::map<UINT, Arguments> arguments = {
        {UM_GET_OFFSET_LIST, {300, text}},
        {UM_GET_COLUMN6_LIST, {300, text}},
        {UM_GET_COLUMN4_LIST, {300, text}},
        {UM_GET_COLUMN15_LIST, {300, text}},
        {UM_GET_COLUMN17_LIST, {300, text}},
        {UM_GET_COLUMN16_LIST, {300, text}},
        {UM_GET_DATA_DIR, {300, text}},
        {UM_GET_SETTING_DIR, {300, text}},
        {UM_GET_HELP_FILE, {300, text}},
        {UM_GET_MODULE_TYPE, {300, text}},
        {UM_GET_TURN_ON_PROMPT, {300, text}},
        {UM_GET_DEFAULT_OFFSET, {300, text}},
        {UM_SET_DEFAULT_OFFSET, {300, text}},
        {UM_GET_PRINT_JOB_NAME, {300, text}},
        {UM_GET_COLUMN16_HEADER, {300, text}},
        {UM_GET_ACTIVE_COLUMN_HEADER, {300, text}},
        {UM_QUERY_68, {300, text}},
        {UM_GET_CLONE_PROMPT, {300, text}},
        {UM_QUERY_6A, {300, text}},
        {UM_QUERY_6B, {300, text}},
        {UM_GET_SHEET_NAME, {1, text}},
        {UM_FIND, {0, text}},
        {UM_GET_RADIO_KEY, {300, text}},
        {UM_GET_FILE_LOCATION, {300, text}},
        {UM_GET_START_TRANSFER_STRING, {300, text}},
        {UM_MULTIPLE_INSTANCE, {0, 5}},
        {UM_ALWAYS_NEW_FILE, {0, 6}},
        {UM_GET_BAUD_RATE, {0, 0}},
        {UM_CHECK_FREQUENCY, {1, 145500000}},
        {UM_GET_SYSTEM_DATA, {300, text}},
        {UM_SET_SYSTEM_DATA, {0, text}},
    };
    // Fixed answers; every other id not in `fromElsewhere` answers 0.
    const std::map<UINT, LRESULT> answers = {
        {UM_PRINT, 1},
        {UM_SET_ALT_ROW_BACK_COLOR, 1},
        {UM_SET_ALT_ROW_FORE_COLOR, 1},
        {UM_SET_FROZEN_COLUMNS, 1},
        {UM_QUERY_18, 1},
        {UM_MEMORY_EDITOR_CLOSED, 1},
        {UM_QUERY_1B, 1},
        {UM_QUERY_1C, 1},
        {UM_QUERY_1D, 1},
        {UM_QUERY_1E, 1},
        {UM_QUERY_1F, 1},
        {UM_QUERY_20, 1},
        {UM_GOTO_CHANNEL, 1},
        {UM_FIND, 1},
        {UM_SET_DATA_DIR, 1},
        {UM_BULK_UPDATE, 1},
        {UM_WRITE_CHANNEL, 1},
        {UM_SET_DEFAULT_OFFSET, 1},
        {UM_GET_SHOW_NAME_AUTO, 1},
        {UM_SET_SHOW_NAME_AUTO, 1},
        {UM_GET_TONE_COLUMNS, 1},
        {UM_SET_TONE_COLUMNS, 1},
        {UM_GET_CONVERT_SPLITS, 1},
        {UM_SET_CONVERT_SPLITS, 1},
        {UM_GET_PRINT_MARGIN, 720},
        {UM_SET_PRINT_MARGIN, 1},
        {UM_QUERY_3A, 1},
        {UM_GET_PRINT_ORIENTATION, 2},
        {UM_SET_PRINT_ORIENTATION, 1},
        {UM_QUERY_3E, 1},
        {UM_SET_PRINT_SCALING, 1},
        {UM_SET_POSTAMBLE, 1},
        {UM_SET_DATA_LENGTH, 1},
        {UM_GET_OPEN_LAST_FILE, 1},
        {UM_GET_READ_RADIO_INFO, 1},
        {UM_USE_HTML_HELP, 1},
        {UM_USE_USB_CABLE, 1},
        {UM_GET_DECIMAL_SEPARATOR, '.'},
        {UM_RELOAD_OFFSET_LISTS, 1},
        {UM_SET_MODIFIED, 1},
        {UM_RADIO_INFO_NOTIFY, 1},
        {UM_GET_REQUIRE_RADIO_ID, 1},
        {UM_SET_REQUIRE_RADIO_ID, 1},
        {UM_GET_ICOM_TIMING, 4},
        {UM_GET_NAME_CASE, 1},
        {UM_IMPORT_START, 1},
        {UM_IMPORT_RECORD_PLACED, -1}, // no record placed outside an import
        {UM_LOAD_SETTINGS_BLOCK, 1},
        {UM_MULTIPLE_INSTANCE, 5},
        {UM_ALWAYS_NEW_FILE, 6},
        {UM_RESTART_HOST, 1},
        {UM_SET_CHECK_AS_COMBO, 1},
        {UM_ACTIVATE_SHEET, 1},
        {UM_GET_MEMORY_SHEET, 1},
        {UM_IMPORT_DCS_INDEX, 0xFFFF},
        {UM_IMPORT_FIELD_INDEX, 0xFFFF},
        {UM_FIND_DR_GROUP, -1},
        {UM_IMPORT_DONE, 1},
        {UM_GET_ROW_OFFSET_DIRECTION, -1},
        {UM_WRITE_COMPLETE, 1},
        {UM_CHECK_RADIO_IDENTITY, 1},
        {UM_GET_SECOND_BYTE, 0x100},
    };
    // Answers that come from the document, the grid or the program's folder.
    const std::set<UINT> fromElsewhere = {
        UM_GET_ALT_ROW_BACK_COLOR,
        UM_GET_ALT_ROW_FORE_COLOR,
        UM_GET_FROZEN_COLUMNS,
        UM_GET_DATA_DIR,
        UM_GET_CHANNEL_COUNT,
        UM_USE_SETTING_FILES,
        UM_GET_SETTING_DIR,
        UM_GET_HELP_FILE,
        UM_GET_MODULE_TYPE,
        UM_GET_SPREAD_HWND,
        UM_GET_SKIP_COLUMN_COUNT,
        UM_GET_CABLE_TYPE,
        UM_SET_RADIO_HEADER,
        UM_GET_ROW_POSITION,
        UM_LEAVE_ROW,
        UM_GET_CURRENT_SHEET,
        UM_CHECK_FREQUENCY,
        UM_SET_SYSTEM_DATA,
        UM_GET_SYSTEM_DATA,
        UM_GET_BLOCK_COUNT,
        UM_IS_ACK_NEEDED,
        UM_GET_TOTAL_BLOCKS,
        UM_GET_SYSTEM_DATA_SIZE,
        UM_GET_FIRST_BYTE,
        UM_GET_DEBUG_IO,
        UM_GET_FILE_LOCATION,
        UM_HANDLE_SPECIAL_CHECKSUM,
        UM_GET_WRITE_BYTE_DELAY,
        UM_GET_START_TRANSFER_STRING,
        UM_GET_TURN_ON_PROMPT,
        UM_GET_ACTIVE_COLUMN_HEADER,
    };
    // The ids go out in rising order to one and the same view, so a setting changed by one message
    // is in force for those after it. Reordering them, or changing the arguments of a set message,
    // can alter later answers.
    std::vector<UINT> ids;
    for (UINT id = 0x8001; id <= 0x8108; ++id)
        ids.push_back(id);
    for (UINT id = 0x8400; id <= 0x8415; ++id)
        ids.push_back(id);
    for (UINT id : ids) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << id);
        // Cleared before each message, so that a text left by one id is not taken as input by the
        // next, such as the search text of UM_FIND or the setting of UM_SET_DEFAULT_OFFSET.
        buffer.fill(0);
        const auto args = arguments.count(id) ? arguments.at(id) : Arguments{0, 0};
        const LRESULT answer = Send(id, args.wParam, args.lParam);
        // An id whose answer comes from elsewhere is only sent, but an entry in answers takes
        // precedence and is still checked.
        if (fromElsewhere.count(id) && !answers.count(id))
            continue;
        EXPECT_EQ(answer, answers.count(id) ? answers.at(id) : 0);
    }
    // The whole sweep opens the print dialog exactly once.
    EXPECT_EQ(print.calls, 1);
}

TEST_F(ViewMessageTest, TextsAreCopiedOnlyWhenTheyFitAndTheAnswerIsTheirLength) {
    // The offset list sits in column 2, and its combo box is set up in row 1.
    BuildGrid(1, 20, {COL_RX_FREQUENCY, COL_OFFSET_FREQUENCY});
    CSpreadSheet* grid = view->m_Spread;
    grid->SetCol(2);
    grid->SetRow(1);
    grid->SetCellType(plat::SS_CELL_TYPE_COMBOBOX);
    grid->SetTypeComboBoxList(" \t600 kHz\t5 MHz");
    const wxString list = " \t600 kHz\t5 MHz";
    wxString got;
    // The list has 15 characters. A size of 15 leaves no room for the terminator, so nothing is
    // copied, yet the answer is still 15, from which a sender can tell that it needs 16. The next
    // call passes 16 and gets the text.
    EXPECT_EQ(SendForText(UM_GET_OFFSET_LIST, list.length(), &got), static_cast<LRESULT>(list.length()));
    EXPECT_EQ(got, "<untouched>");
    EXPECT_EQ(SendForText(UM_GET_OFFSET_LIST, list.length() + 1, &got), static_cast<LRESULT>(list.length()));
    EXPECT_EQ(got, list);
    // A column the sheet does not show gives an empty list.
    EXPECT_EQ(SendForText(UM_GET_COLUMN15_LIST, 50, &got), 0);
    EXPECT_EQ(got, "");
}

TEST_F(ViewMessageTest, TheFileLocationAndTheRadioKeyAreCutToTheBuffer) {
    doc->recording = true;
    doc->location = "/home/ham/Documents/Radio/FTM3"; // 30 characters
    ASSERT_EQ(doc->location.length(), 30u);
    wxString got;
    // Ten units hold nine characters and the terminator, and the answer is the nine that were
    // copied.
    EXPECT_EQ(SendForText(UM_GET_FILE_LOCATION, 10, &got), 9);
    EXPECT_EQ(got, "/home/ham");
    EXPECT_EQ(SendForText(UM_GET_FILE_LOCATION, 260, &got), 30);
    EXPECT_EQ(got, doc->location);

    view->m_strRegistrySection = kModule; // 10 characters
    EXPECT_EQ(SendForText(UM_GET_RADIO_KEY, 100, &got), 10);
    EXPECT_EQ(got, kModule);
    // Here a cut text is answered differently: five units hold "Test" and its terminator, but the
    // answer is 5, the size of the buffer and not the four characters in it.
    EXPECT_EQ(SendForText(UM_GET_RADIO_KEY, 5, &got), 5);
    EXPECT_EQ(got, "Test");
}

TEST_F(ViewMessageTest, SheetNamesAndActivation) {
    BuildGrid(3, 15, {COL_RX_FREQUENCY});
    view->m_Spread->SetSheet(2);
    // Sheet 2 gets 14 rows while the others keep 15. It is the one expected to be called NOTUSED,
    // and sheet 1 is called Memories.
    view->m_Spread->SetMaxRows(14);
    view->m_Spread->SetSheet(1);
    std::array<char16_t, 100> name{};
    // The sheet number takes the place of the buffer size in wParam, so the handler is not told
    // how much room there is and the sender has to provide enough.
    EXPECT_EQ(Send(UM_GET_SHEET_NAME, 1, reinterpret_cast<LPARAM>(name.data())), 8);
    EXPECT_EQ(plat::ReadUtf16(name.data(), name.size()), "Memories");
    EXPECT_EQ(Send(UM_GET_SHEET_NAME, 2, reinterpret_cast<LPARAM>(name.data())), 7);
    EXPECT_EQ(plat::ReadUtf16(name.data(), name.size()), "NOTUSED");
    // With '#' in every unit, the 0 found below must have been written by the handler: a sheet
    // past the last one gives an empty text and the answer 0.
    name.fill(u'#');
    EXPECT_EQ(Send(UM_GET_SHEET_NAME, 4, reinterpret_cast<LPARAM>(name.data())), 0);
    EXPECT_EQ(name[0], 0);

    // 0 and 4 lie just outside the three sheets. The answer is 1 as for a valid sheet, so a sender
    // cannot tell from it whether a sheet was activated; the active sheet and the flag show that
    // nothing changed.
    for (WPARAM sheet : {0, 4}) {
        EXPECT_EQ(Send(UM_ACTIVATE_SHEET, sheet), 1);
        EXPECT_EQ(view->m_Spread->GetActiveSheet(), 1);
        EXPECT_FALSE(view->m_bSheetActivatedByMessage);
    }
    EXPECT_EQ(Send(UM_ACTIVATE_SHEET, 3), 1);
    EXPECT_EQ(view->m_Spread->GetActiveSheet(), 3);
    EXPECT_TRUE(view->m_bSheetActivatedByMessage);
    // A bulk update ends the sheet's activation by message.
    EXPECT_EQ(Send(UM_BULK_UPDATE, 0, 1), 1);
    EXPECT_EQ(Send(UM_BULK_UPDATE, 0, 0), 1);
    EXPECT_FALSE(view->m_bSheetActivatedByMessage);
}

TEST_F(ViewMessageTest, TheNameColumnGivesItsCaseAndLength) {
    // Without a name column the case is 1 and the length is 0.
    EXPECT_EQ(Send(UM_GET_NAME_CASE), 1);
    EXPECT_EQ(Send(UM_GET_NAME_LENGTH), 0);
    BuildGrid(1, 20, {COL_RX_FREQUENCY, COL_NAME});
    CSpreadSheet* grid = view->m_Spread;
    grid->SetCol(2);
    grid->SetRow(1);
    grid->SetCellType(plat::SS_CELL_TYPE_EDIT);
    grid->SetTypeMaxEditLen(12);
    // The answer is the cell's own case value, except that 0 is answered as 3. The last pair gives
    // 1, the same as a sheet without the column.
    for (auto [charCase, answer] : {std::pair{0, 3}, {2, 2}, {1, 1}}) {
        // Column and row are chosen anew in each pass, so the setting does not depend on where the
        // previous message left the grid.
        grid->SetCol(2);
        grid->SetRow(1);
        grid->SetTypeEditCharCase(static_cast<short>(charCase));
        EXPECT_EQ(Send(UM_GET_NAME_CASE), answer) << charCase;
    }
    EXPECT_EQ(Send(UM_GET_NAME_LENGTH), 12);
}

TEST_F(ViewMessageTest, ImportStartReadsHowTheSheetNumbersItsChannels) {
    BuildGrid(1, 20, {COL_RX_FREQUENCY});
    struct Case {
        const char* headers[3];
        int fromOne;
    };
    // Numbering counts as starting from zero only for headers that really run 0, 1, 2. A leading
    // "0" is not enough: both "0", "0", "0" and "0", "2", "3" are taken as numbered from one.
    const Case cases[] = {
        {{"0", "1", "2"}, 0}, {{"1", "2", "3"}, 1}, {{"0", "0", "0"}, 1}, {{"0", "2", "3"}, 1}};
    for (const Case& c : cases) {
        for (int row = 1; row <= 3; ++row) {
            // Column 0 holds the row headers, which the handler reads to find the numbering.
            view->m_Spread->SetCol(0);
            view->m_Spread->SetRow(row);
            view->m_Spread->SetText(c.headers[row - 1]);
        }
        // This is a global that stays set after each message, so it is cleared for every case to
        // show that the message set it again.
        ImportStartPending = false;
        EXPECT_EQ(Send(UM_IMPORT_START, 41), 1);
        EXPECT_EQ(ImportNumbersFromOne, c.fromOne) << c.headers[0] << c.headers[1] << c.headers[2];
        // The channel is kept as sent, 41 under either numbering.
        EXPECT_EQ(ImportStartChannel, 41);
        EXPECT_TRUE(ImportStartPending);
    }
}

TEST_F(ViewMessageTest, SettingsAreStoredAndReadWithTheirSectionsAndDefaults) {
    // The radio's own settings go under this section, so it must be set before the messages that
    // store them. Default offsets, print margins and print scaling are kept in a section shared by
    // all radios.
    view->m_strRegistrySection = kModule;
    wxString got;
    // The data folder falls back to the document's folder.
    doc->recording = true;
    doc->location = "/data/radio";
    EXPECT_EQ(SendForText(UM_GET_DATA_DIR, 260, &got), 11);
    EXPECT_EQ(got, "/data/radio");
    std::u16string folder = u"/home/ham/channels";
    // The size in wParam counts the terminator: 18 characters are sent as 19. From here on the
    // stored folder wins over the document's.
    EXPECT_EQ(Send(UM_SET_DATA_DIR, folder.size() + 1, reinterpret_cast<LPARAM>(folder.c_str())), 1);
    EXPECT_EQ(store->GetString(kModule, "DataDir", ""), "/home/ham/channels");
    EXPECT_EQ(SendForText(UM_GET_DATA_DIR, 260, &got), 18);
    EXPECT_EQ(got, "/home/ham/channels");

    // Default offsets: key|value in, the band plan's text of the stored value out.
    std::u16string setting = u"Offset2m|0.6";
    // The value goes through the band plan before it is stored: "0.6" is read as MHz and kept as
    // the number 600000. Reading it back formats that number again, so the text is "0.60" and not
    // the one sent.
    EXPECT_EQ(Send(UM_SET_DEFAULT_OFFSET, setting.size() + 1, reinterpret_cast<LPARAM>(setting.c_str())), 1);
    EXPECT_EQ(store->GetInt("Wavesmith", "Offset2m", -1), 600000);
    // The buffer carries the key in and the text out.
    EXPECT_EQ(SendForText(UM_GET_DEFAULT_OFFSET, 50, &got, "Offset2m"), 4);
    EXPECT_EQ(got, "0.60");
    // An offset that was never stored gives an empty text, not the text of a zero.
    EXPECT_EQ(SendForText(UM_GET_DEFAULT_OFFSET, 50, &got, "Offset70cm"), 0);
    EXPECT_EQ(got, "");
    std::u16string noBar = u"Offset6m";
    // A setting without a bar is answered with 1 but not stored; the -7 below is just the default
    // passed to GetInt.
    EXPECT_EQ(Send(UM_SET_DEFAULT_OFFSET, noBar.size() + 1, reinterpret_cast<LPARAM>(noBar.c_str())), 1);
    EXPECT_EQ(store->GetInt("Wavesmith", "Offset6m", -7), -7);

    // An 8-bit postamble is taken as Windows-1252; null deletes it.
    const char postamble[] = "\xB0\x45ND";
    // The E is written as an escape because a hex escape takes in every hex digit after it:
    // "\xB0E" would be read as one character.
    EXPECT_EQ(Send(UM_SET_POSTAMBLE, 0, reinterpret_cast<LPARAM>(postamble)), 1);
    // The degree sign, one byte in Windows-1252, is two bytes in UTF-8. The literal is split
    // before END for the same reason as the escape above.
    EXPECT_EQ(store->GetString(kModule, "PostAmble", "none"), wxString::FromUTF8("\xC2\xB0"
                                                                                 "END"));
    EXPECT_EQ(Send(UM_SET_POSTAMBLE, 0, 0), 1);
    EXPECT_EQ(store->GetString(kModule, "PostAmble", "none"), "none");

    EXPECT_EQ(Send(UM_SET_DATA_LENGTH, 0, 512), 1);
    EXPECT_EQ(Send(UM_GET_DATA_LENGTH), 512);
    // A length of 0 removes the entry instead of storing a 0, so the read below falls back to its
    // default of -1.
    EXPECT_EQ(Send(UM_SET_DATA_LENGTH, 0, 0), 1);
    EXPECT_EQ(store->GetInt(kModule, "DataLength", -1), -1);

    EXPECT_EQ(Send(UM_SET_SHOW_NAME_AUTO, 0), 1);
    EXPECT_EQ(Send(UM_GET_SHOW_NAME_AUTO), 0);
    EXPECT_FALSE(view->m_bShowNameAuto);
    EXPECT_EQ(Send(UM_SET_OPEN_LAST_FILE, 0), 0); // the store's status: done
    EXPECT_EQ(Send(UM_GET_OPEN_LAST_FILE), 0);
    // With wParam 1 the message stores lParam; with 0 it reads, and lParam is the default. The
    // stored 3 therefore comes back and not the 9.
    EXPECT_EQ(Send(UM_MULTIPLE_INSTANCE, 1, 3), 0);
    EXPECT_EQ(Send(UM_MULTIPLE_INSTANCE, 0, 9), 3);
    EXPECT_EQ(Send(UM_SET_REQUIRE_RADIO_ID, 0, 0), 1);
    EXPECT_EQ(Send(UM_GET_REQUIRE_RADIO_ID), 0);
    EXPECT_EQ(Send(UM_TRANSFER_TIMEOUT, 0, 1234), 0);
    EXPECT_EQ(store->GetInt(kModule, "CommTimeoutCount", 0), 1234);

    // wParam picks one of four margins, and index 2 is the top one. The new value has to reach the
    // store, the view's array and the grid.
    EXPECT_EQ(Send(UM_SET_PRINT_MARGIN, 2, 1440), 1);
    EXPECT_EQ(Send(UM_GET_PRINT_MARGIN, 2), 1440);
    EXPECT_EQ(store->GetInt("Wavesmith", "Print Top Margin", 0), 1440);
    EXPECT_EQ(view->m_Spread->GetPrintMarginTop(), 1440); // the preview lays pages out from the grid's
    EXPECT_EQ(Send(UM_SET_PRINT_ORIENTATION, 0, 2), 1);
    EXPECT_EQ(view->m_Spread->GetPrintOrientation(), 2);
    // Index 4 is one past the last margin. Setting it answers 1 but changes nothing, reading it
    // gives 0, and the array below shows the other margins untouched.
    EXPECT_EQ(Send(UM_SET_PRINT_MARGIN, 4, 99), 1);
    EXPECT_EQ(Send(UM_GET_PRINT_MARGIN, 4), 0);
    EXPECT_EQ(view->m_nPrintMargin, (std::array<LONG, 4>{720, 720, 1440, 720}));
    // Any value but 0 is meant to count as on: the 7 is stored and read back as 1.
    EXPECT_EQ(Send(UM_SET_PRINT_SCALING, 0, 7), 1);
    EXPECT_EQ(Send(UM_GET_PRINT_SCALING), 1);
    EXPECT_EQ(store->GetInt("Wavesmith", "Print Scaling", 0), 1);
}

TEST_F(ViewMessageTest, AlternateRowColoursChangeOnlyTheEvenRowColourOfEverySheet) {
    BuildGrid(2, 20, {COL_RX_FREQUENCY, COL_NAME, COL_TX_POWER});
    view->m_strRegistrySection = kModule;
    CSpreadSheet* grid = view->m_Spread;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        grid->SetSheet(sheet);
        // The order is odd back, odd fore, even back, even fore. Four different colours make a
        // value written to the wrong place show up.
        grid->SetOddEvenRowColor(0x111111, 0x222222, 0x333333, 0x444444);
    }
    // Sheet 2 is selected so that the check after the two messages shows the handlers going
    // through all sheets and then returning to the one selected before.
    grid->SetSheet(2);
    EXPECT_EQ(Send(UM_SET_ALT_ROW_BACK_COLOR, 0, 0x00C0FFEE), 1);
    EXPECT_EQ(Send(UM_SET_ALT_ROW_FORE_COLOR, 0, 0x00ABCDEF), 1);
    EXPECT_EQ(grid->GetSheet(), 2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        grid->SetSheet(sheet);
        COLORREF c[4] = {};
        grid->GetOddEvenRowColor(&c[0], &c[1], &c[2], &c[3]);
        EXPECT_EQ(c[0], 0x111111u);
        EXPECT_EQ(c[1], 0x222222u);
        EXPECT_EQ(c[2], 0xC0FFEEu);
        EXPECT_EQ(c[3], 0xABCDEFu);
        EXPECT_EQ(grid->GetBackColorStyle(), 1);
    }
    // The colour is read back in three ways: by message, from the store and, for the background,
    // from the view's own member.
    EXPECT_EQ(Send(UM_GET_ALT_ROW_BACK_COLOR), 0xC0FFEE);
    EXPECT_EQ(Send(UM_GET_ALT_ROW_FORE_COLOR), 0xABCDEF);
    EXPECT_EQ(store->GetInt(kModule, "AlternateBackColor", 0), 0xC0FFEE);
    EXPECT_EQ(store->GetInt(kModule, "AlternateForeColor", 0), 0xABCDEF);
    EXPECT_EQ(view->m_crAltRowBack, 0xC0FFEEu);

    EXPECT_EQ(Send(UM_SET_FROZEN_COLUMNS, 0, 2), 1);
    // The count was sent once without naming a sheet, and sheet 2 is looked at to see that it was
    // applied there.
    grid->SetSheet(2);
    EXPECT_EQ(grid->GetColsFrozen(), 2);
    EXPECT_EQ(Send(UM_GET_FROZEN_COLUMNS), 2);
    EXPECT_EQ(grid->GetSheet(), 2);
}

TEST_F(ViewMessageTest, OffsetListsAreReloadedFromTheSettingWithABlankFirstEntry) {
    BuildGrid(2, 10, {COL_RX_FREQUENCY, COL_OFFSET_FREQUENCY});
    // The message carries no list, so the setting must be in the store before it is sent. Its
    // empty entries, at the start and in the middle, are dropped, and a single blank is put in
    // front.
    ASSERT_TRUE(store->WriteString("Wavesmith", "OffsetFrequency", "\t600 kHz\t\t5 MHz"));
    EXPECT_EQ(Send(UM_RELOAD_OFFSET_LISTS), 1);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        view->m_Spread->SetSheet(sheet);
        // The first and the last row stand for the whole column.
        for (int row : {1, 10}) {
            view->m_Spread->SetCol(2);
            view->m_Spread->SetRow(row);
            EXPECT_EQ(view->m_Spread->GetTypeComboBoxList(), " \t600 kHz\t5 MHz") << sheet << "/" << row;
        }
    }
}

TEST_F(ViewMessageTest, TransferQueriesGoToTheDocumentWithTheWritingFlag) {
    doc->recording = true;
    // Only the first byte is 0x42; the rest are zero.
    std::array<BYTE, 16> bytes{0x42};
    const LPARAM data = reinterpret_cast<LPARAM>(bytes.data());
    EXPECT_EQ(Send(UM_SET_SYSTEM_DATA, 16, data), 11);
    EXPECT_EQ(Send(UM_GET_SYSTEM_DATA, 16, data), 12);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(Send(UM_GET_BLOCK_COUNT, 0, 7), 13);
    // The message says nothing about the direction; the handler takes it from the view's flag.
    // Block 8 is therefore noted with a 1, where block 7 before it was noted with a 0.
    view->m_bWriting = true;
    EXPECT_EQ(Send(UM_GET_BLOCK_COUNT, 0, 8), 13);
    EXPECT_EQ(Send(UM_GET_TOTAL_BLOCKS), 15);
    view->m_bWriting = false;
    EXPECT_EQ(Send(UM_GET_TOTAL_BLOCKS), 15);
    EXPECT_EQ(Send(UM_IS_ACK_NEEDED, 0, 3), 14);
    // The whole log is compared, so an extra call, a missing one or a change of order fails as
    // well.
    EXPECT_EQ(doc->calls,
              (std::vector<std::string>{"SetSystemData(66,16)", "GetSystemData(0,16)", "GetBlockCount(0,7)",
                                        "GetBlockCount(1,8)", "GetTotalNumberOfBlocksToTransfer(1,0)",
                                        "GetTotalNumberOfBlocksToTransfer(0,0)", "IsAckNeeded(3,0)"}));
    // The size does not fit 16 bits; cut to them, 98304 would come back as 32768.
    EXPECT_EQ(Send(UM_GET_SYSTEM_DATA_SIZE), 98304);
    EXPECT_EQ(Send(UM_GET_FIRST_BYTE), 6);
    EXPECT_EQ(Send(UM_GET_DEBUG_IO), 1);
    EXPECT_EQ(Send(UM_HANDLE_SPECIAL_CHECKSUM), 1);
    EXPECT_EQ(Send(UM_GET_WRITE_BYTE_DELAY), 3);
    wxString got;
    EXPECT_EQ(SendForText(UM_GET_START_TRANSFER_STRING, 255, &got), 19);
    EXPECT_EQ(got, "LEFT:Press the dial");
    // Six units hold "LEFT:" and the terminator, and as with the radio key a cut text is answered
    // with the buffer size, 6.
    EXPECT_EQ(SendForText(UM_GET_START_TRANSFER_STRING, 6, &got), 6);
    EXPECT_EQ(got, "LEFT:");

    // A bare document answers the link's defaults.
    doc->recording = false;
    // 0x100 lies just above the largest byte value, so it cannot be mistaken for a first byte the
    // document asks for, such as the 6 above.
    EXPECT_EQ(Send(UM_GET_FIRST_BYTE), 0x100);
    EXPECT_EQ(Send(UM_GET_BLOCK_COUNT, 0, 0), 0);
    EXPECT_EQ(Send(UM_GET_CABLE_TYPE), 0);
    EXPECT_EQ(Send(UM_SET_RADIO_HEADER), -1);
}

TEST_F(ViewMessageTest, FrequencyChecksTakeATextOrHertz) {
    doc->recording = true;
    std::u16string text = u"145.5";
    // wParam 0 means that lParam points to a text, which is parsed to 145500000 before the
    // document is asked. With 1, lParam is the frequency in hertz itself.
    EXPECT_EQ(Send(UM_CHECK_FREQUENCY, 0, reinterpret_cast<LPARAM>(text.c_str())), 1);
    EXPECT_EQ(Send(UM_CHECK_FREQUENCY, 1, 145500000), 1);
    EXPECT_EQ(Send(UM_CHECK_FREQUENCY, 1, 146000000), 0);
    // The message has no place for a band, and the document is asked with -1.
    EXPECT_EQ(doc->calls.back(), "ValidateFrequency(146000000,-1)");
}

TEST_F(ViewMessageTest, AChannelWrittenByMessageIsFilledAndStoredWithoutTouchingTheSendersRecord) {
    BuildGrid(1, 20, {COL_RX_FREQUENCY});
    doc->recording = true;
    StdMemory record{};
    record.inUse = 1;
    record.rxFrequency = 145500000;
    // The copy is taken before the message, and memcmp then compares the whole record, including
    // the fields not set here.
    const StdMemory before = record;
    EXPECT_EQ(Send(UM_WRITE_CHANNEL, 3, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    // The 20 is the document's own count, and the sheet number 2 reaches it unchanged.
    EXPECT_EQ(Send(UM_GET_CHANNEL_COUNT, 2, 1), 20);
    EXPECT_EQ(doc->calls.back(), "GetNumberOfMemoryChannels(2,0)");
}

TEST_F(ViewMessageTest, IdsOutsideTheViewsRangesGoToTheBase) {
    // 0x8000, 0x8109, 0x83FF and 0x8416 border the two id ranges sent in the sweep above, and
    // 0x9000 lies well past them.
    for (UINT id : {0x8000u, 0x8001u, 0x8109u, 0x83FFu, 0x8416u, 0x9000u})
        EXPECT_EQ(Send(id, 1, 1), 0) << std::hex << id;
}

} // namespace
