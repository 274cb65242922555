// The list view base in a real window: band filter, name and comment sources, and the rows it sends into a
// radio view (a message-recording stand-in for the module's view) or copies to the clipboard.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include "Listmill/BaseView.h"
#include "Listmill/CheckComboBox.h"
#include "Listmill/ListRows.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Sheetbase/RowClipboard.h"
#include "testing/ClipboardLock.h"

namespace {

// One repeater as a test states it. FillGrid turns it into four cells and a StdMemory record; hz
// is in Hertz, so 52525000 is 52.525 MHz, and mode 13 marks the digital voice rows.
struct Row {
    uint32_t hz;
    const char* call;
    const char* notes;
    int mode;
};

// A list of five rows: band, frequency, call sign and notes columns, as the views lay them out.
class TestListView : public CBaseView {
public:
    // The tests rely on this order and mix: rows 1, 3 and 5 share the 144 MHz band, rows 2 and 5
    // are digital voice, and the lower-case letters in W1aw show whether the name's case was left
    // alone.
    std::vector<Row> rows = {{146520000, "W1aw", "first", 0},
                             {446000000, "K1ABC", "second", 13},
                             {147000000, "N0CALL", "third", 0},
                             {52525000, "KD0XYZ", "fourth", 0},
                             {146940000, "W9XX", "fifth", 13}};

protected:
    // Row 0 is the header row. The three titles go to columns 2 to 4, since column 1 holds the
    // band and gets no title here. DecorateHeader adds the (Name) or (Comment) marker to the title
    // of a source column.
    void InitSpreadSheet() override {
        m_grid->SetMaxCols(4);
        m_grid->SetMaxRows(static_cast<int>(rows.size()));
        const UINT ids[] = {141, 144, 150};
        for (int i = 0; i < 3; ++i) {
            m_grid->SetCol(i + 2);
            m_grid->SetRow(0);
            m_grid->SetText(DecorateHeader(LoadColumnTitle(ids[i])));
        }
    }
    // The index counts titled columns from 0, so index 1 is sheet column 3. It must give the same
    // ids in the same order as InitSpreadSheet; outside 0 to 2 the answer is 0.
    UINT GetColumnTitleId(int index, UINT) const override {
        const UINT ids[] = {141, 144, 150};
        return index >= 0 && index < 3 ? ids[index] : 0;
    }
    void FillGrid() override {
        // The vector gets its full size before the loop because the rows keep pointers to its
        // elements. Growing it while filling could move the records and leave those pointers
        // dangling.
        m_records.assign(rows.size(), StdMemory{});
        for (size_t i = 0; i < rows.size(); ++i) {
            StdMemory& rec = m_records[i];
            rec.rxFrequency = rows[i].hz;
            rec.operatingMode = rows[i].mode;
            // The name is written as UTF-16 through its byte offset, with the same limit of 15
            // that Name() uses to read it back.
            plat::WriteUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 15, rows[i].call);
            const int row = static_cast<int>(i) + 1;
            const wxString band = listmill::GetBandName(listmill::ClassifyBand(rows[i].hz));
            const wxString cells[] = {band, wxString::Format("%u", rows[i].hz), rows[i].call, rows[i].notes};
            for (int c = 0; c < 4; ++c) {
                m_grid->SetCol(c + 1);
                m_grid->SetRow(row);
                m_grid->SetText(cells[c]);
            }
            m_grid->SetRow(row);
            // Ties sheet row i + 1 to record i, so a row can be sent or copied from its record
            // instead of from the cell texts.
            m_grid->SetRowItemData(reinterpret_cast<intptr_t>(&rec));
            // Called for each row although bands repeat: an item that is already there is not
            // added again, so five rows leave three entries.
            m_bandFilter->AddItem(band);
        }
        m_recordCount = static_cast<int>(rows.size());
    }
};

// Stands where the radio module's view stands: answers the questions and records what it is told.
class FakeRadioView : public plat::MessageTarget {
public:
    // Replies to the plain questions; a test changes an entry before sending. The channel count of
    // -1 lets all five rows through, while a count of 2 stops after channel 2.
    std::map<UINT, LRESULT> answers = {{UM_GET_NAME_CASE, 1},
                                       {UM_SUPPORTS_DSTAR, 1},
                                       {UM_GET_MEMORY_SHEET, 1},
                                       {UM_GET_CHANNEL_COUNT, -1},
                                       {UM_GET_SHOW_NAME_AUTO, 1}};
    // The one frequency in Hertz that the radio turns down. The 0 it starts with matches no row,
    // so nothing is refused.
    uint32_t refused = 0;
    std::vector<UINT> order;
    std::map<int, StdMemory> channels;
    // Keyed by channel * 4 + slot, as the sender packs both into wParam: slot 1 of channel 2 has
    // key 9.
    std::map<WPARAM, wxString> calls;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before the switch, so the order also holds messages that get the default answer of
        // 0.
        order.push_back(message);
        switch (message) {
        case UM_CHECK_FREQUENCY:
            return static_cast<uint32_t>(lParam) == refused ? 0 : 1;
        case UM_WRITE_CHANNEL:
            // The record is copied, because lParam only points at the sender's data and the tests
            // read the channel after the send has returned.
            channels[static_cast<int>(wParam)] = *reinterpret_cast<const StdMemory*>(lParam);
            return 1;
        case UM_SET_DSTAR_CALL:
            calls[wParam] = plat::FromUtf16(reinterpret_cast<const char16_t*>(lParam));
            return 1;
        default:
            // Looking with count first keeps operator[] from adding an entry for a message that
            // has no answer.
            return answers.count(message) ? answers[message] : 0;
        }
    }
};

class BaseViewTest : public ::testing::Test {
protected:
    // OnInitialUpdate comes last because it fills the sheet and needs the created window. The view
    // is a child of the frame, so destroying the frame in TearDown takes the view with it.
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(900, 700));
        view = new TestListView();
        ASSERT_TRUE(view->Create(frame));
        frame->Show();
        view->OnInitialUpdate();
    }
    void TearDown() override { frame->Destroy(); }
    wxString Name(const StdMemory& rec) {
        return plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 15);
    }
    plat::CSpreadSheet* Grid() { return view->GetGrid(); }
    // Moves the sheet's current row as a side effect, so a test has to set the row again before it
    // selects one.
    bool Hidden(int row) {
        Grid()->SetRow(row);
        return Grid()->GetRowHidden();
    }

    wxFrame* frame = nullptr;
    TestListView* view = nullptr;
    FakeRadioView radio;
};

TEST_F(BaseViewTest, SendsEveryVisibleRowInOrder) {
    view->SendRowsToView(radio.GetSafeHwnd());
    const std::vector<UINT> head = {UM_GET_NAME_CASE,     UM_SUPPORTS_DSTAR, UM_BULK_UPDATE,
                                    UM_GET_MEMORY_SHEET,  UM_ACTIVATE_SHEET, UM_GET_CHANNEL_COUNT,
                                    UM_GET_SHOW_NAME_AUTO};
    // Must be fatal: with fewer messages than head has, the range built on the next line would run
    // past the end of order.
    ASSERT_GE(radio.order.size(), head.size());
    EXPECT_EQ(std::vector<UINT>(radio.order.begin(), radio.order.begin() + head.size()), head);
    // The same message opens and closes the sending; the opening one is the third entry of head.
    EXPECT_EQ(radio.order.back(), UM_BULK_UPDATE);
    ASSERT_EQ(radio.channels.size(), 5u);
    EXPECT_EQ(Name(radio.channels[1]), "W1aw");
    EXPECT_EQ(radio.channels[1].showName, 1);
    // The unary plus gives EXPECT_EQ a plain value, as the macro would otherwise bind a reference
    // to the field inside the record.
    EXPECT_EQ(+radio.channels[4].rxFrequency, 52525000u);
    // The DV row on 446 MHz gets the module letter B, the one on 146.94 MHz C.
    EXPECT_EQ(radio.calls[2 * 4 + 0], "CQCQCQ");
    // The module letter stands in the eighth place, so the call is padded with spaces to seven:
    // K1ABC gets two of them, W9XX three.
    EXPECT_EQ(radio.calls[2 * 4 + 1], "K1ABC  B");
    EXPECT_EQ(radio.calls[2 * 4 + 2], "K1ABC  G");
    EXPECT_EQ(radio.calls[5 * 4 + 1], "W9XX   C");
    // Two digital voice rows with three calls apiece; the analog rows send none.
    EXPECT_EQ(radio.calls.size(), 6u);
}

TEST_F(BaseViewTest, SkippedRowsGiveTheirNumbersToTheNext) {
    // Without D-STAR rows 2 and 5 drop out, and the refused frequency drops row 3. Rows 1 and 4
    // remain and become channels 1 and 2.
    radio.answers[UM_SUPPORTS_DSTAR] = 0;
    radio.answers[UM_GET_NAME_CASE] = 2;
    radio.refused = 147000000;
    plat::ScriptedMessageBoxes boxes;
    // One answer for each of the two sends in this test, as each ends with a single message box.
    boxes.Answer(IDOK).Answer(IDOK);
    view->SendRowsToView(radio.GetSafeHwnd());
    ASSERT_EQ(radio.channels.size(), 2u);
    EXPECT_EQ(Name(radio.channels[1]), "W1AW");
    EXPECT_EQ(+radio.channels[2].rxFrequency, 52525000u);
    EXPECT_TRUE(radio.calls.empty());
    // The rows left out are named once the others are in, grouped by why.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(radio.order.back(), UM_BULK_UPDATE);
    EXPECT_EQ(boxes.Calls()[0].owner, view->GetSafeHwnd());
    EXPECT_EQ(boxes.Calls()[0].caption, "list");
    // The number before each colon is the row in the list, not a channel, so the user can find the
    // row again.
    EXPECT_EQ(boxes.Calls()[0].text,
              "Some rows were not written into the radio file (3).\n\n"
              "The radio cannot hold their frequency (1):\n"
              "3: 147.00000 N0CALL\n\n"
              "They are digital voice (D-STAR) channels, which the radio cannot take (2):\n"
              "2: 446.00000 K1ABC\n"
              "5: 146.94000 W9XX");

    // A second radio with the default D-STAR answer and no refused frequency, so the channel limit
    // is the one reason left to skip rows: 1 and 2 fit, 3 to 5 do not.
    FakeRadioView limited;
    limited.answers[UM_GET_CHANNEL_COUNT] = 2;
    limited.answers[UM_GET_NAME_CASE] = 3;
    limited.answers[UM_GET_SHOW_NAME_AUTO] = 0;
    view->SendRowsToView(limited.GetSafeHwnd());
    ASSERT_EQ(limited.channels.size(), 2u);
    EXPECT_EQ(Name(limited.channels[2]), "k1abc");
    EXPECT_EQ(limited.channels[2].showName, 0);
    // The radio is not asked about rows past its last channel.
    EXPECT_EQ(std::count(limited.order.begin(), limited.order.end(), UM_CHECK_FREQUENCY), 2);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // The calls are in lower case here because the report uses the names as converted for this
    // radio, whose name case is 3.
    EXPECT_EQ(boxes.Calls()[1].text, "Some rows were not written into the radio file (3).\n\n"
                                     "No channel was left for them after channel 2 (3):\n"
                                     "3: 147.00000 n0call\n"
                                     "4: 52.52500 kd0xyz\n"
                                     "5: 146.94000 w9xx");
}

TEST_F(BaseViewTest, BandFilterHidesAndShowsItsRows) {
    CCheckComboBox* filter = view->GetBandFilter();
    std::vector<wxString> bands;
    // Every band starts out checked. The leading space in " 50MHz" sorts it ahead of "144MHz",
    // which gives 144 MHz the index 1 used below.
    ASSERT_EQ(filter->GetCheckedTexts(bands), 3);
    EXPECT_EQ(bands[0], " 50MHz");
    EXPECT_EQ(bands[1], "144MHz");
    // The index of the replaced item comes back. Adding the identical text again changes nothing
    // and gives -1.
    EXPECT_EQ(filter->AddItem("144mhz"), 1); // differs in case: replaced
    EXPECT_EQ(filter->AddItem("144mhz"), -1);
    // The item now reads "144mhz" while the cells still say "144MHz"; the rows are hidden all the
    // same, so the match ignores case.
    filter->ToggleItem(1); // 144 MHz off
    EXPECT_TRUE(Hidden(1));
    EXPECT_FALSE(Hidden(2));
    EXPECT_TRUE(Hidden(3));
    EXPECT_FALSE(Hidden(4));

    // Three selected rows, the middle one hidden: two channels, 1 and 2.
    Grid()->SetRow(2);
    // Selection applies to the current row, hence the SetRow before each call.
    Grid()->SetSelModeSelected(true);
    Grid()->SetRow(3);
    Grid()->SetSelModeSelected(true);
    Grid()->SetRow(4);
    Grid()->SetSelModeSelected(true);
    EXPECT_EQ(view->ChooseRows(), (std::vector<int>{2, 4}));
    view->SendRowsToView(radio.GetSafeHwnd());
    ASSERT_EQ(radio.channels.size(), 2u);
    // Channel numbers count the rows sent, so sheet row 4 lands in channel 2.
    EXPECT_EQ(+radio.channels[2].rxFrequency, 52525000u);

    filter->ToggleItem(1);
    EXPECT_FALSE(Hidden(1));
    EXPECT_FALSE(Hidden(3));
    // Drops the selection of rows 2 to 4 first, so that the five rows below can come from
    // SelectAll alone.
    view->UnselectAll();
    view->SelectAll();
    EXPECT_EQ(view->ChooseRows(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(BaseViewTest, SourcesMarkTheirColumnsAndFeedTheRecord) {
    const auto header = [this](int col) {
        Grid()->SetCol(col);
        Grid()->SetRow(0);
        return Grid()->GetText();
    };
    EXPECT_EQ(header(3), "Callsign\n(Name)");
    EXPECT_EQ(header(4), "Repeater Notes\n(Comment)");
    view->GetNameList()->Append("Repeater Notes");
    // Selecting an entry from code raises no event in wxWidgets, so ChooseSource is called
    // directly, as the user's choice would do. The entry is appended first because only a text in
    // the list can be selected.
    view->GetNameList()->SetStringSelection("Repeater Notes");
    view->ChooseSource(IDC_NAME_SOURCE);
    EXPECT_EQ(header(3), "Callsign");
    // The column already marked as the comment keeps that one marker.
    EXPECT_EQ(header(4), "Repeater Notes\n(Comment)");

    view->SendRowsToView(radio.GetSafeHwnd());
    EXPECT_EQ(Name(radio.channels[1]), "first");
    // The comment is written only once a comment source was chosen.
    EXPECT_EQ(plat::ReadUtf16LE(radio.channels[1].Bytes() + offsetof(StdMemory, comment), 81), "");
    view->GetCommentList()->Append("Callsign");
    view->GetCommentList()->SetStringSelection("Callsign");
    view->ChooseSource(IDC_COMMENT_SOURCE);
    // Sending again overwrites channel 1 in the recorder, so the check below sees the new record.
    view->SendRowsToView(radio.GetSafeHwnd());
    EXPECT_EQ(plat::ReadUtf16LE(radio.channels[1].Bytes() + offsetof(StdMemory, comment), 81), "W1aw");

    // The chosen sources are kept for the next window.
    view->Destroy();
    frame->Destroy();
    // Stored in the fixture's own members, so TearDown destroys this second frame and not the
    // first one again.
    frame = new wxFrame(nullptr, wxID_ANY, "list");
    view = new TestListView();
    ASSERT_TRUE(view->Create(frame));
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetNameSource(), "Repeater Notes");
    EXPECT_EQ(view->GetCommentSource(), "Callsign");
}

TEST_F(BaseViewTest, CopyPutsTheRowsOnTheClipboard) {
    // Declared first and so released last: the clipboard is shared with other programs, and the
    // test reads back what it copied at two points.
    suitetest::ClipboardLock lock;
    Grid()->SetRow(1);
    Grid()->SetSelModeSelected(true);
    Grid()->SetRow(3);
    Grid()->SetSelModeSelected(true);
    Grid()->SetRow(5);
    Grid()->SetSelModeSelected(true);
    view->CopyRows();
    {
        // Closed at the end of this block, because CopyRows has to open the clipboard itself
        // further down.
        wxClipboardLocker locker;
        wxCustomDataObject count{wxDataFormat(sheetbase::kRowCountFormat)};
        ASSERT_TRUE(wxTheClipboard->GetData(count));
        ASSERT_EQ(count.GetSize(), 4u);
        EXPECT_EQ(plat::GetLE32(static_cast<const uint8_t*>(count.GetData())), 3u);
        wxCustomDataObject rows{wxDataFormat(sheetbase::kStdMemoryUFormat)};
        ASSERT_TRUE(wxTheClipboard->GetData(rows));
        // Three packed records of 295 bytes, 3 * 295 = 885, with no padding between them.
        ASSERT_EQ(rows.GetSize(), 885u);
        StdMemory third;
        // The third record starts at byte 590 and is copied out, as nothing promises alignment
        // inside the clipboard's buffer. It is sheet row 5, the last one selected.
        std::memcpy(&third, static_cast<const uint8_t*>(rows.GetData()) + 2 * 295, 295);
        EXPECT_EQ(+third.rxFrequency, 146940000u);
    }
    // Nothing visible to copy leaves the clipboard as it was.
    view->UnselectAll();
    // Switches off all three bands. With no selection a copy would take every visible row, and now
    // there is none.
    for (int i = 0; i < 3; ++i)
        view->GetBandFilter()->ToggleItem(i);
    view->CopyRows();
    wxClipboardLocker locker;
    wxCustomDataObject count{wxDataFormat(sheetbase::kRowCountFormat)};
    ASSERT_TRUE(wxTheClipboard->GetData(count));
    // Still the count of the first copy, 3; an empty copy would have put 0 here.
    EXPECT_EQ(plat::GetLE32(static_cast<const uint8_t*>(count.GetData())), 3u);
}

} // namespace
