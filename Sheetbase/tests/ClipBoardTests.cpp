// The shared grid clipboard: which column clips fit which columns, rows and their digital records, indexed
// texts, and the object's life by reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Sheetbase/ClipBoard.h"

namespace {

// Holds one reference for the test and drops it at the end, deleting the object with the last one.
class ClipBoardTest : public testing::Test {
protected:
    void SetUp() override {
        clip = CClipBoard::CreateInstance();
        ASSERT_NE(clip, nullptr);
    }
    void TearDown() override {
        // CanDelete is more than a question: it gives back one reference and returns true when
        // that was the last. Call it once for each CreateInstance and delete only on true, or the
        // next test would start with this one's data.
        if (CClipBoard::CanDelete())
            delete clip;
    }
    CClipBoard* clip = nullptr;
};

// The channels are 12.5 kHz apart and named CH0, CH1 and so on, so no two records are alike and a
// short or shifted copy shows in a byte comparison.
std::vector<StdMemory> Rows(int count, uint32_t firstHz) {
    std::vector<StdMemory> rows(count);
    for (int i = 0; i < count; ++i) {
        rows[i].inUse = 1;
        rows[i].rxFrequency = firstHz + static_cast<uint32_t>(i) * 12500;
        rows[i].SetName(wxString::Format("CH%d", i));
    }
    return rows;
}

TEST_F(ClipBoardTest, AColumnClipFitsOnlyColumnsOfItsKind) {
    struct Case {
        int source;
        int target;
        bool fits;
    };
    // Names and comments swap both ways, as do tones and receive tones. Numbered banks take one
    // another's clips, but COL_BANK refuses one from bank 24. A transmit frequency fits the
    // receive column and not the reverse, so source and target must not be exchanged in the check.
    const Case cases[] = {
        {COL_NAME, COL_NAME, true},
        {COL_NAME, COL_COMMENT, true},
        {COL_COMMENT, COL_NAME, true},
        {COL_BANK_1 + 2, COL_BANK_1 + 19, true},
        {COL_BANK_24, COL_BANK_1, true},
        {COL_BANK_24, COL_BANK, false},
        {COL_TX_FREQUENCY, COL_RX_FREQUENCY, true},
        {COL_RX_FREQUENCY, COL_TX_FREQUENCY, false},
        {COL_CTCSS, COL_RX_CTCSS, true},
        {COL_RX_CTCSS, COL_CTCSS, true},
        {COL_DCS, COL_RX_DCS, true},
        {COL_CTCSS, COL_DCS, false},
        {COL_TX_POWER, COL_TX_POWER, true},
        {COL_TX_POWER, COL_SKIP, false},
        {COL_NAME, COL_RX_FREQUENCY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
        // Each save replaces the clip of the case before, so nothing is cleared in between.
        clip->SaveColumnClipData(c.source, 3, L"a\r\nb\r\nc\r\n");
        EXPECT_EQ(clip->GetSourceColumnID(), c.source);
        EXPECT_EQ(clip->IsColumnDataAvailable(c.target), c.fits);
        // Preset to a value that is no row count, so the 0 expected on a refusal must have been
        // written by the call.
        int count = -5;
        const std::wstring text = clip->GetColumnClipData(c.target, &count);
        EXPECT_EQ(text, c.fits ? L"a\r\nb\r\nc\r\n" : L"");
        EXPECT_EQ(count, c.fits ? 3 : 0);
    }
}

TEST_F(ClipBoardTest, WithoutAColumnClipNoColumnIsOffered) {
    // -1 means that no column was copied. This holds here because the fixture deletes the object
    // after each test.
    EXPECT_EQ(clip->GetSourceColumnID(), -1);
    for (int colId : {COL_RX_FREQUENCY, COL_NAME, COL_BANK_1, COL_DCS})
        EXPECT_FALSE(clip->IsColumnDataAvailable(colId)) << colId;
    int count = 9;
    EXPECT_EQ(std::wstring(clip->GetColumnClipData(COL_NAME, &count)), L"");
    EXPECT_EQ(count, 0);
}

TEST_F(ClipBoardTest, RowsAndDigitalRecordsRoundTripAndANewRowSaveDropsTheDigitalOnes) {
    const std::vector<StdMemory> five = Rows(5, 145000000);
    clip->SaveRowClipData(5, five.data(), "FTM300");
    std::vector<DStarData> digital(5);
    for (int i = 0; i < 5; ++i)
        digital[i].digitalCode = static_cast<uint8_t>(i + 1);
    // Must come after the row save, which discards digital records. Its module name differs from
    // that of the rows, so the check below can tell which one was kept.
    clip->SaveRowClipDigitalData(5, digital.data(), "Other");

    int count = 0;
    const StdMemory* rows = clip->GetRowClipData(&count);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(count, 5);
    EXPECT_NE(rows, five.data()); // a copy, not the caller's array
    EXPECT_EQ(std::memcmp(rows, five.data(), sizeof(StdMemory) * 5), 0);
    EXPECT_TRUE(clip->IsRowDataAvailableEx());
    EXPECT_TRUE(clip->IsRowDigitalDataAvailableEx());
    EXPECT_EQ(clip->GetModuleDataIsFrom(), "FTM300"); // the digital save keeps the rows' module
    const DStarData* records = clip->GetRowClipDigitalData(&count);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(std::memcmp(records, digital.data(), sizeof(DStarData) * 5), 0);

    const std::vector<StdMemory> three = Rows(3, 440000000);
    clip->SaveRowClipData(3, three.data());
    // EXPECT_EQ takes its arguments by reference, which a packed or bit-field member cannot give;
    // the unary plus makes a plain value of each. Here it is 440000000 + 2 * 12500 = 440025000.
    EXPECT_EQ(+clip->GetRowClipData(&count)[2].rxFrequency, +three[2].rxFrequency);
    EXPECT_EQ(count, 3);
    // Saving without a module name empties the old one, so new rows are not credited to FTM300.
    EXPECT_EQ(clip->GetModuleDataIsFrom(), "");
    EXPECT_FALSE(clip->IsRowDigitalDataAvailableEx());
    EXPECT_EQ(clip->GetRowClipDigitalData(&count), nullptr);
}

TEST_F(ClipBoardTest, ColumnClipsAndRowsLeaveEachOtherAlone) {
    const std::vector<StdMemory> rows = Rows(2, 145000000);
    clip->SaveRowClipData(2, rows.data(), "FTM300");
    clip->SaveColumnClipData(COL_NAME, 1, L"X");
    EXPECT_TRUE(clip->IsRowDataAvailableEx());
    clip->SaveRowClipData(1, rows.data());
    EXPECT_EQ(clip->GetSourceColumnID(), COL_NAME);
}

TEST_F(ClipBoardTest, IndexedTextsKeepTenSlotsAndAnOutOfRangeSaveClearsTheFlag) {
    EXPECT_FALSE(clip->IsRowDataAvailable());
    // This overload takes a slot, a row count and a text. It sets the flag read by
    // IsRowDataAvailable, while the saved records answer to IsRowDataAvailableEx.
    clip->SaveRowClipData(9, 4, L"nine");
    EXPECT_TRUE(clip->IsRowDataAvailable());
    int count = 0;
    EXPECT_EQ(std::wstring(clip->GetRowClipData(9, &count)), L"nine");
    EXPECT_EQ(count, 4);
    // The two values just outside the slots 0 to 9. Reading such a slot gives an empty text and a
    // count of 0.
    for (int index : {10, -1}) {
        clip->SaveRowClipData(index, 2, L"lost");
        EXPECT_FALSE(clip->IsRowDataAvailable()) << index;
        EXPECT_EQ(std::wstring(clip->GetRowClipData(index, &count)), L"") << index;
        EXPECT_EQ(count, 0);
    }
    // The flag follows the last save, not the contents: it is false by now, yet slot 9 still has
    // its text.
    EXPECT_EQ(std::wstring(clip->GetRowClipData(9, &count)), L"nine");
}

TEST(ClipBoardLife, TheLastReleaseDeletesAndTheNextViewGetsAFreshEmptyObject) {
    CClipBoard* first = CClipBoard::CreateInstance();
    CClipBoard* second = CClipBoard::CreateInstance();
    ASSERT_EQ(first, second);
    first->SaveColumnClipData(COL_NAME, 1, L"kept");
    // Two references are out, so the first call leaves one and the second reports the last.
    // Deleting after the first would leave the other holder with a dangling pointer.
    EXPECT_FALSE(CClipBoard::CanDelete());
    EXPECT_TRUE(CClipBoard::CanDelete());
    delete first;
    CClipBoard* third = CClipBoard::CreateInstance();
    ASSERT_NE(third, nullptr);
    // Freshness is judged by the contents, since the allocator may hand out the old address again.
    EXPECT_EQ(third->GetSourceColumnID(), -1);
    EXPECT_FALSE(third->IsRowDataAvailableEx());
    EXPECT_TRUE(CClipBoard::CanDelete());
    delete third;
}

} // namespace
