// The settings pages on their own: each page loads the record into its controls and stores them back by the
// rules of its fields, marking itself modified only for values that changed.
#include <memory>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "Platform/Grid/SpreadSheet.h"
#include "RadioModules/Yaesu/Tunerdeck/CommonSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/DTMFSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/GMSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"

using namespace settingstest;
using tunerdeck::GetCellText;
using tunerdeck::SetCellText;

namespace {

// These tests run the settings pages one at a time, without their window, over one byte vector
// that stands for the radio's settings record. A page is handed a pointer into that vector, gets
// its controls under a plain frame, loads the bytes into them and starts unmodified. A test then
// edits controls or record bytes, calls StoreSettings, and checks the bytes together with the
// modified flag. Because a live page writes straight through its pointer, the vector must keep its
// size and place until the page is released.
class PageTest : public ::testing::Test {
protected:
    // The vector gets its full size first, since FillFactoryRecord clears and fills
    // kRadioSettingsSize bytes through a bare pointer.
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "pages");
        record.resize(kRadioSettingsSize);
        FillFactoryRecord(record.data());
    }
    void TearDown() override { frame->Destroy(); }

    // The order matters: LoadSettings needs both the record and the controls, so it follows
    // SetSettingsRecord and CreatePage. Clearing the flag last means that a later IsModified
    // reports only what the test did after Make.
    template <class Page> std::unique_ptr<Page> Make() {
        auto page = std::make_unique<Page>();
        page->SetSettingsRecord(record.data());
        EXPECT_TRUE(page->CreatePage(frame));
        page->LoadSettings();
        page->SetModified(false);
        return page;
    }

    // The page is a wxWidgets child of the frame, so it goes through Destroy rather than the
    // unique_ptr's delete. Giving up ownership first keeps it from being deleted twice.
    template <class Page> void Release(std::unique_ptr<Page>& page) { page.release()->Destroy(); }

    // This and the lookups below give null when the page has no control with that id or it is of
    // another class. Ids are unique within a page only: 1000 is the Bluetooth grid on one page and
    // the DTMF grid on another.
    static wxChoice* Choice(wxWindow* page, int id) { return dynamic_cast<wxChoice*>(page->FindWindow(id)); }
    static wxCheckBox* Check(wxWindow* page, int id) {
        return dynamic_cast<wxCheckBox*>(page->FindWindow(id));
    }
    static wxTextCtrl* Edit(wxWindow* page, int id) {
        return dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
    }
    // Cells of these grids are addressed column first, then row; column 0 holds the row labels.
    static plat::CSpreadSheet* Grid(wxWindow* page, int id) {
        return dynamic_cast<plat::CSpreadSheet*>(page->FindWindow(id));
    }

    // Loads the record, stores it back; true when the page marked itself modified.
    template <class Page> bool Reload(Page& page) {
        page.LoadSettings();
        // Clearing the flag between load and store makes the result tell of the store alone. A
        // false result therefore means that the loaded values went back unchanged.
        page.SetModified(false);
        page.StoreSettings();
        return page.IsModified();
    }

    wxFrame* frame = nullptr;
    std::vector<BYTE> record;
};

TEST_F(PageTest, EveryPageStoresAFreshLoadWithoutChangingAByte) {
    // Copied before any page exists, so a byte changed while a page is created or loaded fails the
    // comparison too, not just one changed by a store.
    const std::vector<BYTE> before = record;
    auto a = Make<CCommonSettings>();
    auto b = Make<CCommonSettings2>();
    auto c = Make<CDTMFSettings>();
    auto d = Make<CGMSettings>();
    // The four pages share one record, and the second round stores again after the others have
    // written, so a page that disturbs another's fields or its own earlier result shows up.
    for (int round = 0; round < 2; ++round) {
        a->StoreSettings();
        b->StoreSettings();
        c->StoreSettings();
        d->StoreSettings();
    }
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(b->IsModified());
    EXPECT_FALSE(c->IsModified());
    EXPECT_FALSE(d->IsModified());
    for (size_t i = 0; i < record.size(); ++i)
        ASSERT_EQ(record[i], before[i]) << "record byte " << i;
    Release(a);
    Release(b);
    Release(c);
    Release(d);
}

TEST_F(PageTest, CommonFieldsTheListsHaveNoEntryForShowNoneAndStayAsStored) {
    // A shown value of -1 is wxNOT_FOUND, an empty selection. Time zones count half hours with the
    // top bit as the minus sign, and entry 28 is zero: 0x81 is minus one half hour, so 28 - 1 =
    // 27; 0x9C is minus 28, so entry 0; 0x1E is plus 30 and has no entry. For the date format,
    // 0xF3 shows entry 3, and its upper bits must survive the store.
    struct Case {
        const char* what;
        int offset;
        BYTE stored;
        int control;
        int shown;
    } cases[] = {
        {"Auto Power Off above 24", 0xF100, 30, 1023, -1},
        {"time zone 0x81", 0xF104, 0x81, 1064, 27},
        {"time zone 0x9C", 0xF104, 0x9C, 1064, 0},
        {"time zone 0x1E", 0xF104, 0x1E, 1064, -1},
        {"datum other", 0xF10B, 0x33, 1046, -1},
        {"datum WGS-84", 0xF10B, 0x15, 1046, 0},
        {"datum Tokyo Mean", 0xF10B, 0xB2, 1046, 1},
        {"brightness 4", 0x331, 4, 1188, -1},
        {"brightness 6", 0x331, 6, 1188, 2},
        {"key 0xDD", 0x382, 0xDD, 1037, 1},
        {"key 0x10", 0x383, 0x10, 1038, -1},
        {"date format bits", 0xF155, 0xF3, 1083, 3},
        {"date format past its list", 0xF155, 0xF5, 1083, -1},
    };
    for (const Case& c : cases) {
        // Each case starts from the factory record again, so an odd value from the case before
        // cannot affect this one. The byte is planted before Make because Make does the loading.
        FillFactoryRecord(record.data());
        record[c.offset] = c.stored;
        auto page = Make<CCommonSettings>();
        EXPECT_EQ(Choice(page.get(), c.control)->GetSelection(), c.shown) << c.what;
        page->StoreSettings();
        EXPECT_EQ(record[c.offset], c.stored) << c.what;
        EXPECT_FALSE(page->IsModified()) << c.what;
        Release(page);
    }
}

TEST_F(PageTest, CommonChoicesWriteTheirFields) {
    auto page = Make<CCommonSettings>();
    // The beep choice is spread over two bytes: bit 0x08 of 0xF147 and bit 0x10 of 0xF156. Entry 2
    // sets both, entry 1 keeps the first and clears the second, and entry 0 clears the first.
    // Comparing whole bytes here also proves that the neighbouring bits are kept.
    const BYTE beepOn = record[0xF147], beepHigh = record[0xF156];
    Choice(page.get(), 1035)->SetSelection(2);
    Choice(page.get(), 1064)->SetSelection(28);
    page->StoreSettings();
    EXPECT_EQ(record[0xF147], beepOn | 0x08);
    EXPECT_EQ(record[0xF156], beepHigh | 0x10);
    EXPECT_EQ(record[0xF104], 0x00);
    EXPECT_TRUE(page->IsModified());
    Choice(page.get(), 1035)->SetSelection(1);
    // Entry 39 lies 11 half hours past the zero entry 28, hence the stored 0x0B.
    Choice(page.get(), 1064)->SetSelection(39); // +5:30
    page->StoreSettings();
    EXPECT_EQ(record[0xF147] & 0x08, 0x08);
    EXPECT_EQ(record[0xF156] & 0x10, 0);
    EXPECT_EQ(record[0xF104], 0x0B);
    EXPECT_EQ(Choice(page.get(), 1064)->GetString(39), "+5:30");
    Choice(page.get(), 1035)->SetSelection(0);
    Check(page.get(), 1011)->SetValue(true);
    page->StoreSettings();
    EXPECT_EQ(record[0xF147] & 0x08, 0);
    EXPECT_EQ(record[0xF140] & 0x04, 0x04);
    Release(page);
}

TEST_F(PageTest, FiveEntryListsKeepHigherValuesUntilAnEntryIsChosen) {
    // In both fields the byte is the entry's index, so 6 lies past the last entry, 4. An empty
    // selection must not be written back as a value; the old byte goes only once the user picks an
    // entry.
    for (int offset : {0x37F, 0xF113}) {
        FillFactoryRecord(record.data());
        record[offset] = 6;
        auto page = Make<CCommonSettings2>();
        wxChoice* list = Choice(page.get(), offset == 0x37F ? 1039 : 1081);
        EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
        page->StoreSettings();
        EXPECT_EQ(record[offset], 6);
        EXPECT_FALSE(page->IsModified());
        list->SetSelection(4);
        page->StoreSettings();
        EXPECT_EQ(record[offset], 4);
        EXPECT_TRUE(page->IsModified());
        Release(page);
    }
    FillFactoryRecord(record.data());
    // This field is stored one higher than its index: 3 shows entry 2, and choosing entry 1 writes
    // 2.
    record[0xF114] = 3;
    auto page = Make<CCommonSettings2>();
    EXPECT_EQ(Choice(page.get(), 1078)->GetSelection(), 2);
    Choice(page.get(), 1078)->SetSelection(1);
    Choice(page.get(), 1079)->SetSelection(1);
    page->StoreSettings();
    EXPECT_EQ(record[0xF114], 2);
    EXPECT_EQ(record[0xF146] & 0x08, 0x08);
    Release(page);
}

TEST_F(PageTest, TheCallSignTakesCallSignCharactersInUpperCaseAndIsStoredPaddedWithFF) {
    auto page = Make<CCommonSettings>();
    wxTextCtrl* edit = Edit(page.get(), 1086);
    ASSERT_NE(edit, nullptr);
    edit->ChangeValue("");
    // The point, underscore and comma are dropped while slash, hyphen and space are taken. That
    // makes ten characters up to the X, which fills the field, so the remaining "yzq" is refused.
    Type(edit, "w1.a_w,/p-9 xyzq");
    EXPECT_EQ(edit->GetValue(), "W1AW/P-9 X");
    edit->ChangeValue("");
    Type(edit, "k2abc");
    page->StoreSettings();
    const BYTE expected[] = {'K', '2', 'A', 'B', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(&record[0x36A], expected, 10), 0);
    EXPECT_TRUE(page->IsModified());
    // The 0xFF padding must not come back as text, or this second store would see a changed call
    // sign.
    EXPECT_FALSE(Reload(*page));
    EXPECT_EQ(edit->GetValue(), "K2ABC");
    Release(page);
}

TEST_F(PageTest, BluetoothRowsCloseUpAndRowsMissingACellAreDropped) {
    auto page = Make<CCommonSettings>();
    plat::CSpreadSheet* grid = Grid(page.get(), 1000);
    ASSERT_NE(grid, nullptr);
    SetCellText(*grid, 1, 2, "Headset");
    SetCellText(*grid, 2, 2, "00AABBCCDDEE");
    SetCellText(*grid, 1, 3, "NameOnly");
    SetCellText(*grid, 1, 5, "SIXTEEN-CHARS-XY");
    SetCellText(*grid, 2, 5, "1");
    page->StoreSettings();
    // An entry is 28 bytes, 16 for the name and 12 for the address, with 0xFF after shorter text.
    // Grid row 2 becomes entry 0 and row 5 becomes entry 1 at offset 28, its address at 28 + 16 =
    // 44. Row 3 has no address and takes no entry.
    const BYTE* devices = &record[0x2BBC];
    EXPECT_EQ(std::memcmp(devices, "Headset\xFF", 8), 0);
    EXPECT_EQ(std::memcmp(devices + 16, "00AABBCCDDEE", 12), 0);
    EXPECT_EQ(std::memcmp(devices + 28, "SIXTEEN-CHARS-XY", 16), 0);
    EXPECT_EQ(devices[44], '1');
    EXPECT_EQ(devices[45], 0xFF);
    // Two entries end at 56, and the other six of the eight, 6 * 28 = 168 bytes, must be free.
    EXPECT_EQ(std::count(devices + 56, devices + 224, 0xFF), 168);
    EXPECT_TRUE(page->IsModified());
    page->LoadSettings();
    EXPECT_EQ(GetCellText(*grid, 1, 1), "Headset");
    EXPECT_EQ(GetCellText(*grid, 1, 2), "SIXTEEN-CHARS-XY");
    EXPECT_EQ(GetCellText(*grid, 1, 3), "");
    EXPECT_FALSE(Reload(*page));
    Release(page);
}

TEST_F(PageTest, TheLastRadiosIdentityByteIsPutIntoTheRecordWithoutMarkingThePage) {
    std::array<BYTE, 13> configuration{'A', 'H', '0', '7', '1', '$', 0, 0, 0, 0, 0x42, 0, 0};
    plat::Registry::User().WriteBinary(SettingsKey(), "Configuration", configuration.data(),
                                       configuration.size());
    // A value unlike either expected result, so the check shows that the page wrote the byte. It
    // takes byte 10 of the Configuration value, or 1 when the registry has no such value.
    record[0x26C] = 0x77;
    auto page = Make<CCommonSettings>();
    EXPECT_EQ(record[0x26C], 0x42);
    EXPECT_FALSE(page->IsModified());
    Release(page);
    plat::Registry::User().DeleteValue(SettingsKey(), "Configuration");
    record[0x26C] = 0x77;
    auto second = Make<CCommonSettings>();
    EXPECT_EQ(record[0x26C], 1);
    Release(second);
}

TEST_F(PageTest, PresetFrequenciesOnFiveOrSixAndAQuarterKilohertzStepsAreStoredOthersRefused) {
    // The low half of the first byte holds the hundreds of MHz and the next two bytes hold decimal
    // digits down to 10 kHz; the high half gives the rest. So 145.37500 is 1, 45, 37 with 8 for
    // the last 5 kHz, and 145.36250 has 4 for 2.5 kHz. An edit of bare prompts stores zeros.
    struct Case {
        const char* typed;
        int edit;
        std::array<BYTE, 3> stored;
        const char* message;
    } cases[] = {
        {"145.37500", 1031, {0x81, 0x45, 0x37}, nullptr},
        {"145.36250", 1031, {0x41, 0x45, 0x36}, nullptr},
        {"145.37000", 1031, {0x01, 0x45, 0x37}, nullptr},
        {"___._____", 1031, {0x00, 0x00, 0x00}, nullptr},
        {"433.12300", 1032, {0x55, 0x55, 0x55}, "Enter a valid UHF frequency for the Wires Preset Frequency"},
        {"145.01166", 1031, {0x55, 0x55, 0x55}, "Enter a valid VHF frequency for the Wires Preset Frequency"},
    };
    for (const Case& c : cases) {
        FillFactoryRecord(record.data());
        const int offset = c.edit == 1031 ? 0x35A : 0x35E;
        // The filler tells the outcomes apart: a refused entry leaves 0x55 in place, while an
        // empty one overwrites it with zeros.
        std::fill_n(&record[offset], 3, 0x55);
        auto page = Make<CDTMFSettings>();
        Edit(page.get(), c.edit)->ChangeValue(c.typed);
        // The scripted boxes must stand before the store, which reports a refused frequency in a
        // message box. Valid cases queue no answer and expect no call.
        plat::ScriptedMessageBoxes boxes;
        if (c.message)
            boxes.Answer(IDOK);
        page->StoreSettings();
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        EXPECT_EQ((std::array<BYTE, 3>{record[offset], record[offset + 1], record[offset + 2]}), c.stored)
            << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
            EXPECT_EQ(boxes.Calls()[0].caption, "Wires");
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
        Release(page);
    }
    // A stored 1666 Hz step shows, and stays as it is while the user leaves it alone.
    FillFactoryRecord(record.data());
    // The high half 3 stands for the 1.66 kHz above 145.010. Typed by hand, the same frequency is
    // refused above; here the edit is untouched, so the bytes stay.
    const BYTE odd[] = {0x31, 0x45, 0x01};
    std::copy_n(odd, 3, &record[0x35A]);
    const BYTE five[] = {0x81, 0x45, 0x37};
    std::copy_n(five, 3, &record[0x35E]);
    auto page = Make<CDTMFSettings>();
    EXPECT_EQ(Edit(page.get(), 1031)->GetValue(), "145.01166");
    EXPECT_EQ(Edit(page.get(), 1032)->GetValue(), "145.37500");
    page->StoreSettings();
    EXPECT_EQ(std::memcmp(&record[0x35A], odd, 3), 0);
    Release(page);
}

TEST_F(PageTest, ThePresetEditTakesDigitsOverItsPromptsAndSkipsThePoint) {
    auto page = Make<CDTMFSettings>();
    wxTextCtrl* edit = Edit(page.get(), 1031);
    edit->ChangeValue("___._____");
    // Typing overwrites prompts from the caret on, so the caret has to start at the first one. The
    // "a" is ignored, and after "145" the caret passes the point by itself.
    edit->SetInsertionPoint(0);
    Type(edit, "14a5375");
    EXPECT_EQ(edit->GetValue(), "145.375__");
    Type(edit, wxString(static_cast<wxChar>(WXK_BACK)));
    EXPECT_EQ(edit->GetValue(), "145.37___");
    page->StoreSettings();
    // Backspace put a prompt back for the 5, and remaining prompts count as zeros: "145.37___" is
    // stored as 145,370,000 Hz.
    EXPECT_EQ(CDTMFSettings::DecodePresetFrequency(&record[0x35A]), 145370000u);
    Release(page);
}

TEST_F(PageTest, DtmfMemoriesTagsAndRooms) {
    auto page = Make<CDTMFSettings>();
    plat::CSpreadSheet* dtmf = Grid(page.get(), 1000);
    // Row 1 of this grid holds the tags, in columns 1, 3 and 5 for the first three. Rooms start at
    // row 3, with an ID and a name column for each category.
    plat::CSpreadSheet* rooms = Grid(page.get(), 1026);
    ASSERT_TRUE(dtmf && rooms);
    EXPECT_EQ(GetCellText(*dtmf, 0, 9), "9");
    SetCellText(*dtmf, 1, 2, "12AB*#");
    SetCellText(*rooms, 1, 1, "");                 // tag 1 cleared
    SetCellText(*rooms, 3, 1, "SIXTEEN CHARS OK"); // tag 2 full
    SetCellText(*rooms, 1, 3, "ABC");              // room 0 of category 0
    SetCellText(*rooms, 2, 3, "Node");
    SetCellText(*rooms, 4, 4, "NameOnly"); // room 1 of category 1: no ID
    page->StoreSettings();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(std::memcmp(&record[0x52 + 33], "12AB*#\0", 7), 0);
    // Tags take 16 bytes each, and 0xCA marks an unused place. The cleared first tag is 0xCA
    // throughout, while the full second one has none.
    EXPECT_EQ(std::count(&record[0x219C], &record[0x219C + 16], 0xCA), 16);
    EXPECT_EQ(std::count(&record[0x219C + 16], &record[0x219C + 32], 0xCA), 0);
    // A room is 21 bytes, a 5-character ID and a 16-character name, both padded with spaces.
    // Categories lie 0x200 bytes apart, so room 1 of category 1 starts at 0x200 + 21; without an
    // ID it is stored as free, 0xFF.
    const BYTE room[] = {'A', 'B', 'C', ' ', ' ', 'N', 'o', 'd', 'e', ' '};
    EXPECT_EQ(std::memcmp(&record[0xE2DC], room, sizeof room), 0);
    EXPECT_EQ(std::count(&record[0xE2DC + 0x200 + 21], &record[0xE2DC + 0x200 + 42], 0xFF), 21);
    page->LoadSettings();
    EXPECT_EQ(GetCellText(*rooms, 1, 3), "ABC  ");
    EXPECT_EQ(GetCellText(*rooms, 3, 1), "SIXTEEN CHARS OK");
    EXPECT_EQ(GetCellText(*rooms, 4, 4), "");
    EXPECT_FALSE(Reload(*page));
    // Clearing a stored room's ID frees the whole entry and marks the page.
    SetCellText(*rooms, 1, 3, "");
    // Cleared after the edit, so the mark checked next must come from StoreSettings itself.
    page->SetModified(false);
    page->StoreSettings();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(std::count(&record[0xE2DC], &record[0xE2DC + 21], 0xFF), 21);
    // A tag holding a character the radio lacks (pasted into the cell) is refused whole, the character named,
    // and the cell shows the stored tag again.
    const std::vector<BYTE> third(&record[0x219C + 32], &record[0x219C + 48]);
    SetCellText(*rooms, 5, 1, wxString::FromUTF8("NET \xE2\x82\xAC"));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    page->StoreSettings();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(
        boxes.Calls()[0].text.StartsWith(wxString::FromUTF8("The radio has no character \"\xE2\x82\xAC\".")))
        << boxes.Calls()[0].text;
    EXPECT_EQ(std::vector<BYTE>(&record[0x219C + 32], &record[0x219C + 48]), third);
    EXPECT_EQ(GetCellText(*rooms, 5, 1), tunerdeck::ReadCodeText(third.data(), 16, 0xCA));
    Release(page);
}

TEST_F(PageTest, GmStationsCloseUpAndIncompleteRowsAreDropped) {
    auto page = Make<CGMSettings>();
    plat::CSpreadSheet* grid = Grid(page.get(), 1021);
    ASSERT_NE(grid, nullptr);
    SetCellText(*grid, 1, 3, "JA1ABCDEFG");
    SetCellText(*grid, 2, 3, "12345");
    SetCellText(*grid, 1, 5, "CALLONLY");
    SetCellText(*grid, 2, 6, "99999");
    SetCellText(*grid, 1, 7, " W1AW ");
    SetCellText(*grid, 2, 7, "7");
    page->StoreSettings();
    const BYTE* list = &record[0x241C];
    // An entry is 16 bytes: a 1 for in use, five for the ID and ten for the call sign, padded with
    // spaces. Rows 3 and 7 become the first two entries; row 5 lacks an ID and row 6 a call sign.
    // The blanks around " W1AW " are trimmed before padding.
    const BYTE first[] = {1, '1', '2', '3', '4', '5', 'J', 'A', '1', 'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    EXPECT_EQ(std::memcmp(list, first, 16), 0);
    const BYTE second[] = {1, '7', ' ', ' ', ' ', ' ', 'W', '1', 'A', 'W', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(std::memcmp(list + 16, second, 16), 0);
    EXPECT_EQ(std::count(list + 32, list + 384, 0xFF), 352);
    page->LoadSettings();
    EXPECT_EQ(GetCellText(*grid, 1, 1), "JA1ABCDEFG");
    EXPECT_EQ(GetCellText(*grid, 2, 2), "7");
    EXPECT_EQ(GetCellText(*grid, 1, 3), "");

    // An entry in use without an ID keeps an empty row; left alone, it stays, also when other rows change.
    record[0x241C + 16 + 1] = 0xFF;
    // The 0xFF just written is the first ID byte of the second entry, which marks the ID as absent
    // while the entry still counts as in use.
    const std::vector<BYTE> noId(list + 16, list + 32);
    page->LoadSettings();
    EXPECT_EQ(GetCellText(*grid, 1, 2), "");
    SetCellText(*grid, 1, 1, "JA1XYZ");
    page->StoreSettings();
    EXPECT_EQ(std::vector<BYTE>(list + 16, list + 32), noId);
    EXPECT_EQ(std::memcmp(list + 6, "JA1XYZ    ", 10), 0);

    // Delete with row 1 selected moves every row up.
    page->LoadSettings();
    SetCellText(*grid, 1, 24, "LAST");
    SetCellText(*grid, 2, 24, "24");
    // The active cell picks the row that OnDelete removes and OnInsert opens. Row 2 was the empty
    // row of the entry without an ID, so row 1 is empty after the delete, and "LAST" goes from 24
    // to 23 and back.
    grid->SetActiveCell(1, 1);
    page->SetModified(false);
    page->OnDelete();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(GetCellText(*grid, 1, 23), "LAST");
    EXPECT_EQ(GetCellText(*grid, 1, 24), "");
    EXPECT_EQ(GetCellText(*grid, 1, 1), "");
    page->OnInsert();
    EXPECT_EQ(GetCellText(*grid, 1, 24), "LAST");
    page->OnClearAll();
    EXPECT_EQ(GetCellText(*grid, 1, 24), "");
    // Clear All empties the list, the entry without an ID as well.
    page->StoreSettings();
    EXPECT_EQ(std::count(list, list + 384, 0xFF), 384);
    Release(page);
}

TEST_F(PageTest, GmMessagesUseTheRadiosCodesAndEightyCharactersAtMost) {
    auto page = Make<CGMSettings>();
    plat::CSpreadSheet* grid = Grid(page.get(), 1013);
    ASSERT_NE(grid, nullptr);
    const wxString eighty(wxUniChar('Q'), 80);
    // Messages lie 128 bytes apart, in the radio's own character codes: 0x0C is C and 0x1A is Q,
    // with 0xFF ending the text.
    const BYTE* second = &record[0x1C9C + 128];
    std::memcpy(&record[0x1C9C + 128], "\x0C\x1A\xFF", 3); // "CQ"
    page->LoadSettings();
    SetCellText(*grid, 1, 1, eighty);
    const wxString accented = wxString::FromUTF8("CQ \xC3\xA9 DX");
    SetCellText(*grid, 1, 2, accented);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    page->StoreSettings();
    const BYTE* first = &record[0x1C9C];
    // Eighty equal codes stand for the eighty Qs, and the remaining 128 - 80 = 48 bytes are
    // filler. The refusal of the second message does not stop the first from being stored.
    EXPECT_EQ(std::count(first, first + 80, first[0]), 80);
    EXPECT_EQ(std::count(first + 80, first + 128, 0xFF), 48);
    // A message holding a character the radio lacks is refused whole, the character named; the row shows
    // again the message the radio has.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              wxString::FromUTF8("The radio has no character \"\xC3\xA9\".\nThe text \"") + accented +
                  "\" was not stored.");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    EXPECT_EQ(second[0], 0x0C);
    EXPECT_EQ(second[1], 0x1A);
    EXPECT_EQ(std::count(second + 2, second + 128, 0xFF), 126);
    EXPECT_EQ(GetCellText(*grid, 1, 2), "CQ");
    page->LoadSettings();
    EXPECT_EQ(GetCellText(*grid, 1, 1), eighty);
    EXPECT_EQ(GetCellText(*grid, 1, 2), "CQ");
    Release(page);
}

} // namespace
