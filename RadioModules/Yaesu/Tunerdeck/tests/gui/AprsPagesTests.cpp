// The two APRS settings pages and the full digipeater path dialog, made from the module's templates and
// run against a settings record: values round-trip exactly, and the fields the pages rewrite, mark or leave
// alone are the right ones.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsBeaconSetting.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsSettings1.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/FullDigiPath.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "Sheetbase/ComboControls.h"
#include "Sheetbase/MaskedEdit.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

using namespace tunerdeck;
using settingstest::Type;

namespace {

// EXPECT is used because ASSERT needs a function returning void. A missing or wrongly typed
// control therefore fails the test with its id, and the caller still gets the null pointer.
template <class T> T* Item(wxWindow* parent, int id) {
    auto* item = dynamic_cast<T*>(plat::GetDlgItem(parent, id));
    EXPECT_NE(item, nullptr) << id;
    return item;
}

// An absent list and a list without a selection both give an empty text, so a comparison fails
// instead of asking the list for row wxNOT_FOUND.
wxString Shown(CAutoComboBox* list) {
    return list && list->GetSelection() != wxNOT_FOUND ? list->GetString(list->GetSelection()) : wxString();
}

void Pad(std::vector<BYTE>& record, int offset, int size) {
    std::memset(record.data() + offset, kPadByte, size);
}

void Put(std::vector<BYTE>& record, int offset, const char* text, int width) {
    WritePaddedText(record.data() + offset, text, width);
}

// A record as a radio might hold it: every field the pages show in range.
std::vector<BYTE> SampleRecord() {
    std::vector<BYTE> r(kRadioSettingsSize, 0);
    // Neighbouring bytes differ by 7 modulo 256 (3, 10, 17 and so on) and a value repeats only
    // after 256 bytes, so a store that lands one offset off changes something the comparison can
    // see.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<BYTE>(i * 7 + 3); // bytes no page touches must stay as they are
    Put(r, 1130, "JA1ABC", 6);
    r[1136] = 9;
    // Packed position: the top digit of the first byte is the hemisphere (1 for south or west),
    // then degrees and minutes as decimal digits, then thousandths of a minute as a big-endian
    // binary number. Here that is south, 35 degrees, 41 minutes and 0x0168 = 360 thousandths.
    const BYTE latitude[] = {0x10, 0x35, 0x41, 0x01, 0x68};
    const BYTE longitude[] = {0x01, 0x39, 0x45, 0x03, 0xE7}; // thousandths the edit cannot show
    std::memcpy(r.data() + 1138, latitude, 5);
    std::memcpy(r.data() + 1143, longitude, 5);
    Put(r, 1148, "W1AW", 6);
    r[1154] = '*';
    std::memcpy(r.data() + 1156, "/>", 2);
    std::memcpy(r.data() + 1158, "\\K", 2);
    std::memcpy(r.data() + 1160, "YY", 2);
    std::memcpy(r.data() + 1162, "2#", 2);
    const BYTE units[8] = {1, 1, 2, 1, 3, 1, 1, 2};
    std::memcpy(r.data() + 1122, units, 8);
    // The range limit is a big-endian pair over 1164 and 1165: 0x012C is 300.
    r[1164] = 0x01;
    r[1165] = 0x2C; // 300
    r[1166] = 2;
    r[1167] = 4;
    r[1168] = 6;
    r[1169] = 30;
    r[1170] = 12;
    r[1171] = 2;
    r[1172] = 14;
    // The byte is 0xB5. "Beacon TX" takes bits 5 and 6, here 01, which the beacon page shows as
    // "Smart"; "Decay" is bit 4. A store must change its own bits and keep the neighbours.
    r[1173] = 0b1'01'1'0'1'0'1; // pathing, Beacon TX 1, Decay, Tx Altitude, reply enable
    r[1174] = 0b0100'0011;      // APRS speed, mute, modem on
    r[1175] = 0b1010'0000 | 0x1F;
    r[1176] = 3;
    r[1177] = 4;
    r[1178] = 0b1010'101 | 0x80;
    // Odd offsets get 1 and even ones 0, so both states of a flag occur. 1185 is left out of the
    // list because it holds a number, set just below.
    for (int offset : {1179, 1180, 1181, 1182, 1183, 1184, 1186})
        r[offset] = offset % 2;
    r[1185] = 50;
    r[1187] = 1;
    r[1188] = 1;
    r[1189] = 5;
    r[1190] = 3;
    r[1191] = 4;
    r[1192] = 2;
    r[1193] = 8;
    r[1194] = 2;
    r[1195] = 1;
    r[1196] = 3;
    // Three runs of seven bytes, at 1197, 1204 and 1211. The sixth byte of each run is 26, 255 and
    // 1, so the round trip also covers both ends of the 1 to 255 range.
    const BYTE smart[21] = {5, 60, 30, 120, 28, 26, 30, 2, 70, 100, 180, 5, 255, 5, 30, 3, 1, 10, 90, 1, 180};
    std::memcpy(r.data() + 1197, smart, 21);
    r[1218] = 5;
    r[1219] = 0b0110'0000 | 0x05;
    r[1220] = 3;
    r[1221] = 10;
    Put(r, 1250, "QRT until Monday", 68);
    for (int g = 0; g < 9; ++g)
        Put(r, 1378 + 10 * g, wxString::Format("GROUP%d", g).c_str(), 10);
    // Slots are eight bytes apart: six for the call sign, one for the SSID code. The eighth keeps
    // its fill value, so a store that writes a whole slot would be noticed.
    for (int a = 0; a < 8; ++a) {
        Put(r, 1506 + 8 * a, wxString::Format("WIDE%d", a).c_str(), 6);
        r[1506 + 8 * a + 6] = static_cast<BYTE>(a);
    }
    // A full path is eight rows of seven bytes, six for the call sign and one for the SSID code,
    // without a spare byte. The rows left as filler count as empty.
    Pad(r, 1570, 56);
    Put(r, 1570, "RELAY", 6);
    r[1576] = 1;
    Put(r, 1577, "WIDE2", 6);
    r[1583] = '*';
    Pad(r, 1634, 56);
    // The SSID codes run from 8 to 14 and the last slot gets '*', so both the numbered codes and
    // the special one pass through the beacon page.
    for (int c = 0; c < 8; ++c) {
        Put(r, 1698 + 8 * c, wxString::Format("K%dXYZ", c).c_str(), 6);
        r[1698 + 8 * c + 6] = c == 7 ? '*' : static_cast<BYTE>(c + 8);
    }
    for (int m = 0; m < 8; ++m)
        Put(r, 1762 + 16 * m, wxString::Format("Message %d", m).c_str(), 16);
    // Slots are 64 bytes apart: 60 of text, then the "Additional" choice, cycling through 0, 1 and
    // 2. The last three bytes keep their fill values.
    for (int s = 0; s < 5; ++s) {
        Put(r, 13196 + 64 * s, wxString::Format("Status text %d", s).c_str(), 60);
        r[13196 + 64 * s + 60] = static_cast<BYTE>(s % 3);
    }
    return r;
}

// Holds the record and the frame that the pages are created in. A page is given a raw pointer into
// the record, so the vector must keep its size and storage for as long as a page is in use.
class AprsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "settings");
        frame->Show();
        record = SampleRecord();
    }
    // wxWidgets top-level windows are removed with Destroy, not delete: the deletion waits until
    // pending events are handled, and child windows go with the frame.
    void TearDown() override { frame->Destroy(); }
    // Puts the sample values back into the record the pages hold.
    void Reset() {
        // Copied element by element into the existing storage, so the address handed to the page
        // stays valid. The controls don't follow by themselves: call LoadSettings afterwards.
        const std::vector<BYTE> sample = SampleRecord();
        std::copy(sample.begin(), sample.end(), record.begin());
    }

    // The record is handed over before CreatePage and again before LoadSettings fills the
    // controls. A test that needs special stored values must set them before this call, or call
    // LoadSettings again.
    template <class Page> Page* Make() {
        auto* page = new Page();
        page->SetSettingsRecord(record.data());
        EXPECT_TRUE(page->CreatePage(frame));
        page->Show();
        page->SetSettingsRecord(record.data());
        page->LoadSettings();
        return page;
    }

    // Runs the full digipeater path dialog on path, shown; act works it and closes it.
    int EditFullPath(BYTE* path, const std::function<void(wxDialog*)>& act) {
        // Must exist before EditPath is called, because the modal dialog blocks until it is closed
        // and the callback is the one chance to work it.
        suitetest::DialogAnswerer answer([&](wxDialog* dialog) -> int {
            act(dialog);
            EXPECT_FALSE(dialog->IsModal()) << "the dialog is still open";
            return wxID_ABORT;
        });
        CFullDigiPath dialog(frame);
        const int result = dialog.EditPath(path);
        // Catches a dialog that never opened, in which case act would not have run and its checks
        // would have been skipped silently.
        EXPECT_EQ(answer.calls, 1);
        return result;
    }

    // Storing what was just loaded changes no byte and marks nothing.
    void ExpectStoreKeepsTheRecord(CScreens* page) {
        // The flag is cleared first so that what loading or earlier steps did to it doesn't count.
        // Bytes are compared one by one so that a failure names the offset, and the first
        // difference ends the comparison.
        const std::vector<BYTE> before = record;
        page->SetModified(false);
        page->StoreSettings();
        EXPECT_FALSE(page->IsModified());
        for (size_t i = 0; i < record.size(); ++i)
            ASSERT_EQ(record[i], before[i]) << "offset " << i;
    }

    wxFrame* frame = nullptr;
    std::vector<BYTE> record;
};

TEST(AprsHelpers, PaddedTextSsidAndSymbols) {
    BYTE field[6];
    WritePaddedText(field, "AB", 6);
    const BYTE expected[] = {0x41, 0x42, 0xCA, 0xCA, 0xCA, 0xCA};
    EXPECT_EQ(0, std::memcmp(field, expected, 6));
    EXPECT_EQ(ReadPaddedText(field, 6), "AB");
    // Eight characters into a field of six: the text is cut and no terminator is stored, so a
    // reader must go by the field's width.
    WritePaddedText(field, "TOOLONG7", 6);
    EXPECT_EQ(ReadPaddedText(field, 6), "TOOLON");
    // Filler in the first byte means an empty field, whatever follows it.
    const BYTE firstPad[] = {0xCA, 'A', 'B', 0, 0, 0};
    EXPECT_EQ(ReadPaddedText(firstPad, 6), "");
    // Filler is trimmed at the end but kept inside the text, where 0xCA reads as the Latin-1
    // letter of that code. A zero, as in the next array, ends the text at once.
    const BYTE inner[] = {'A', 0xCA, 'B', 0xCA, 0xCA, 0xCA};
    EXPECT_EQ(ReadPaddedText(inner, 6), wxString::FromUTF8("AÊB"));
    const BYTE zero[] = {'A', 'B', 0, 'C', 0xCA, 0xCA};
    EXPECT_EQ(ReadPaddedText(zero, 6), "AB");

    // Codes 0 to 15 are their own rows and '*' is row 16. The number 16 is a valid row but not a
    // valid code, so it gives -1, as filler does.
    const struct {
        BYTE code;
        int index;
    } ssids[] = {{0, 0}, {15, 15}, {'*', 16}, {16, -1}, {0xCA, -1}, {0xFF, -1}};
    for (const auto& s : ssids)
        EXPECT_EQ(SsidCodeToIndex(s.code), s.index) << int(s.code);
    // No selection is stored as filler, which reads back as -1, so an empty choice survives a
    // round trip.
    EXPECT_EQ(SsidIndexToCode(-1), 0xCA);
    EXPECT_EQ(SsidIndexToCode(16), '*');
    EXPECT_EQ(SsidIndexToCode(7), 7);

    // Both bytes take part in the search and their order counts: a backslash is the first byte of
    // one symbol here and the second byte of another.
    const BYTE car[] = {'/', '>'}, overlay[] = {'\\', 'K'}, unknown[] = {'?', '?'}, triangle[] = {'/', '\\'};
    EXPECT_EQ(FindSymbolIndex(car), 9);
    EXPECT_EQ(FindSymbolIndex(overlay), 51);
    EXPECT_EQ(FindSymbolIndex(triangle), 24);
    EXPECT_EQ(FindSymbolIndex(unknown), -1);
}

TEST(AprsHelpers, PositionCodec) {
    const BYTE south[] = {0x10, 0x35, 0x41, 0x01, 0x68};
    EXPECT_EQ(FormatPosition(south, true, false), "S354136");
    EXPECT_EQ(FormatPosition(south, true, true), wxString::FromUTF8("S 35°41.36'"));
    BYTE back[5];
    // The plain text and the one with the mask's signs must give the same five bytes, so parsing
    // has to skip the blank, degree, point and minute signs.
    ParsePosition(back, "S354136", true, false);
    EXPECT_EQ(0, std::memcmp(back, south, 5));
    ParsePosition(back, wxString::FromUTF8("S 35°41.36'"), true, true);
    EXPECT_EQ(0, std::memcmp(back, south, 5));

    // The edit shows hundredths of a minute; what the user types in them is stored as thousandths.
    const BYTE east[] = {0x01, 0x39, 0x45, 0x03, 0xE7};
    // 999 thousandths show as .99: the last digit is cut off, not rounded up to the next minute.
    // Typing .12 below stores 120, which is 0x0078.
    EXPECT_EQ(FormatPosition(east, false, true), wxString::FromUTF8("E 139°45.99'"));
    ParsePosition(back, "E1394512", false, false);
    const BYTE typed[] = {0x01, 0x39, 0x45, 0x00, 0x78};
    EXPECT_EQ(0, std::memcmp(back, typed, 5));

    // Filler in the first byte is enough to mean no position. Writing an empty text puts filler in
    // all five bytes, so these zeros would not come back by way of the text.
    const BYTE none[] = {0xCA, 0, 0, 0, 0};
    EXPECT_EQ(FormatPosition(none, true, false), "");
    ParsePosition(back, "", true, false);
    const BYTE allPad[] = {0xCA, 0xCA, 0xCA, 0xCA, 0xCA};
    EXPECT_EQ(0, std::memcmp(back, allPad, 5));
    // An incomplete text is padded with zeros.
    ParsePosition(back, "W0123", false, false);
    // "W0123" gives 012 degrees and a lone minutes digit 3, which becomes 30, with no thousandths.
    // The 1 in front is west.
    const BYTE west[] = {0x10, 0x12, 0x30, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(back, west, 5));
}

TEST_F(AprsPageTest, MainPageRoundTripsTheRecordExactly) {
    auto* page = Make<CAPRSSettings1>();
    EXPECT_EQ(Item<wxTextCtrl>(page, 1174)->GetValue(), "JA1ABC");
    EXPECT_EQ(Item<CAutoComboBox>(page, 1149)->GetSelection(), 9);
    EXPECT_EQ(Item<CmEdit>(page, 1282)->GetValue(), wxString::FromUTF8("S 35°41.36'"));
    EXPECT_EQ(Item<CmEdit>(page, 1283)->GetValue(), wxString::FromUTF8("E 139°45.99'"));
    EXPECT_EQ(Shown(Item<CAutoComboBox>(page, 1150)), "**");
    EXPECT_EQ(Item<CAutoComboBox>(page, 1162)->GetSelection(), 9);
    EXPECT_EQ(Item<CAutoComboBox>(page, 1188)->GetSelection(), 51);
    EXPECT_EQ(Item<CAutoComboBox>(page, 1189)->GetSelection(), 57);
    EXPECT_EQ(Item<CmEdit>(page, 1228)->GetText(), "2#");
    EXPECT_TRUE(Item<wxRadioButton>(page, 1231)->GetValue());
    EXPECT_TRUE(Item<wxRadioButton>(page, 1128)->GetValue());
    EXPECT_EQ(Item<wxChoice>(page, 1177)->GetStringSelection(), "EMERGENCY!");
    EXPECT_EQ(Item<wxChoice>(page, 1331)->GetStringSelection(), "Range Ringer");
    // In this text '*' appears as its row number 16 and each entry is followed by a blank. The
    // second path is nothing but filler and gives an empty text.
    EXPECT_EQ(Item<wxTextCtrl>(page, 1309)->GetValue(), "RELAY-1 WIDE2-16 ");
    EXPECT_EQ(Item<wxTextCtrl>(page, 1310)->GetValue(), "");
    EXPECT_EQ(Item<wxTextCtrl>(page, 1134)->GetValue(), "Wide1");
    EXPECT_EQ(Item<CAutoComboBox>(page, 1143)->GetSelection(), 1);
    EXPECT_EQ(Item<wxTextCtrl>(page, 1172)->GetValue(), "WIDE3");
    EXPECT_EQ(Item<CAutoComboBox>(page, 1183)->GetSelection(), 3);
    auto* texts = Item<plat::CSpreadSheet>(page, 1000);
    // Grid rows count from 1 and the stored number from 0, so the 5 at offset 1218 marks row 6,
    // which holds "Message 5". Setting row and column picks the cell that GetText reads.
    texts->SetRow(6);
    texts->SetCol(1);
    EXPECT_EQ(texts->GetText(), "1");
    texts->SetCol(2);
    EXPECT_EQ(texts->GetText(), "Message 5");

    ExpectStoreKeepsTheRecord(page);
}

TEST_F(AprsPageTest, MainPageEdgeValues) {
    record[1221] = 8; // no "Waypoint Filter" entry has the value 8
    record[1187] = 5; // no "My Position" entry
    record[1195] = 4; // "57600 bps"
    record[1158] = '?';
    record[1159] = '?'; // a symbol the table lacks
    Pad(record, 1138, 5);
    Pad(record, 1162, 2); // no user symbol
    record[1136] = 0xCA;
    auto* page = Make<CAPRSSettings1>();
    EXPECT_EQ(Item<wxChoice>(page, 1331)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Item<wxChoice>(page, 1175)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Item<wxChoice>(page, 1297)->GetStringSelection(), "57600 bps");
    EXPECT_EQ(Item<CAutoComboBox>(page, 1188)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Item<CmEdit>(page, 1282)->GetText(), "");
    // A filler SSID shows as row 0, just like a stored 0. The store below must still leave 0xCA in
    // place, so writing back the shown row would be wrong.
    EXPECT_EQ(Item<CAutoComboBox>(page, 1149)->GetSelection(), 0);
    // Left as they are, they go back as they were.
    ExpectStoreKeepsTheRecord(page);

    // Chosen, every entry is stored as itself; the reply list without a choice stores "none".
    Item<wxChoice>(page, 1297)->SetSelection(3);
    Item<wxChoice>(page, 1298)->SetSelection(3);
    // The list skips the value 8, so from there row and value part: row 8 is stored as 9. The two
    // lists above store their row number.
    Item<wxChoice>(page, 1331)->SetSelection(8);
    Item<CAutoComboBox>(page, 1150)->SetSelection(wxNOT_FOUND);
    page->SetModified(false);
    page->StoreSettings();
    EXPECT_EQ(record[1195], 3);
    EXPECT_EQ(record[1194], 3);
    EXPECT_EQ(record[1221], 9);
    EXPECT_EQ(record[1154], 0xCA);
    EXPECT_TRUE(page->IsModified());
}

TEST_F(AprsPageTest, MainPageTypedValues) {
    auto* page = Make<CAPRSSettings1>();
    auto* call = Item<wxTextCtrl>(page, 1174);
    // ChangeValue sends no text event, so the field is emptied without the page hearing of an
    // edit. The typing that follows goes through the filter: the hyphen is dropped, letters become
    // capitals and input stops at six characters.
    call->ChangeValue("");
    Type(call, "a-1");
    EXPECT_EQ(call->GetValue(), "A1");
    Type(call, "bcdefgh");
    EXPECT_EQ(call->GetValue(), "A1BCDE");
    auto* latitude = Item<CmEdit>(page, 1282);
    latitude->SetText("");
    latitude->SetSelection(0, 0);
    // One hemisphere letter, two degree digits and two minute digits; the hundredths are left out
    // and stored as zero, giving 00 01 02 00 00.
    Type(latitude, "n0102");
    Item<wxCheckBox>(page, 1013)->SetValue(false);
    Item<wxChoice>(page, 1301)->SetSelection(0);
    Item<CAutoComboBox>(page, 1162)->SetSelection(0);
    auto* groups = Item<plat::CSpreadSheet>(page, 1002);
    groups->SetCol(1);
    // Row 9 is the last of nine ten-byte slots, so its text lands at 1378 + 8 * 10.
    groups->SetRow(9);
    groups->SetText("LAST");
    page->SetModified(false);
    page->StoreSettings();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(ReadPaddedText(record.data() + 1130, 6), "A1BCDE");
    const BYTE north[] = {0x00, 0x01, 0x02, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(record.data() + 1138, north, 5));
    // One bit changes in this byte, 0x43 to 0x42, and one in the next, 0xBF to 0x3F. The fields
    // sharing those bytes must keep their values.
    EXPECT_EQ(record[1174], 0b0100'0010);
    EXPECT_EQ(record[1175], 0b0010'0000 | 0x1F);
    EXPECT_EQ(0, std::memcmp(record.data() + 1156, "/#", 2));
    EXPECT_EQ(ReadPaddedText(record.data() + 1378 + 80, 10), "LAST");
}

TEST_F(AprsPageTest, MessageTextInUseFollowsTheClick) {
    auto* page = Make<CAPRSSettings1>();
    auto* texts = Item<plat::CSpreadSheet>(page, 1000);
    // The event is built by hand and sent straight to the grid, so the test needs no mouse
    // position or cell geometry.
    plat::SpreadEvent click(plat::EVT_SPREAD_BUTTON_CLICKED, 1000);
    click.col = 1;
    click.row = 2;
    click.buttonDown = 1;
    page->SetModified(false);
    texts->ProcessWindowEvent(click);
    EXPECT_TRUE(page->IsModified());
    // Checked before StoreSettings runs: the click itself writes the record. Row 2 is stored as 1,
    // and the mark moves away from row 6, where the sample's 5 had put it. The store at the end
    // must not undo this.
    EXPECT_EQ(record[1218], 1);
    texts->SetCol(1);
    texts->SetRow(6);
    EXPECT_EQ(texts->GetText(), "0");
    texts->SetRow(2);
    EXPECT_EQ(texts->GetText(), "1");
    page->StoreSettings();
    EXPECT_EQ(record[1218], 1);
}

TEST_F(AprsPageTest, FullPathDialogEditsThePathInPlace) {
    BYTE path[kFullPathSize];
    std::memcpy(path, record.data() + 1570, kFullPathSize);
    const int result = EditFullPath(path, [](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Full Digi Path");
        auto* first = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(dialog, 1255));
        auto* second = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(dialog, 1256));
        auto* list2 = dynamic_cast<CAutoComboBox*>(plat::GetDlgItem(dialog, 1252));
        auto* list3 = dynamic_cast<CAutoComboBox*>(plat::GetDlgItem(dialog, 1253));
        // A failure here leaves just the lambda, with the dialog still open; EditFullPath then
        // reports that as well.
        ASSERT_TRUE(first && second && list2 && list3);
        EXPECT_EQ(first->GetValue(), "RELAY");
        EXPECT_EQ(list2->GetSelection(), wxNOT_FOUND); // '*' has no row here
        EXPECT_EQ(list2->GetCount(), 16u);
        // This Type replaces what the edit holds: appended to "WIDE2", the text would have been
        // cut to "WIDE2W".
        suitetest::Type(second, "WIDE2X");
        suitetest::ChooseInList(list2, 2);
        suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(dialog, 1257)), "GATE");
        suitetest::ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ReadPaddedText(path + 7, 6), "WIDE2X");
    EXPECT_EQ(path[13], 2);
    EXPECT_EQ(ReadPaddedText(path + 14, 6), "GATE");
    // Row n starts at 7 * n, so byte 20 is the SSID of the third row. Its list was left without a
    // choice, which keeps filler there and makes the text "GATE" without a number.
    EXPECT_EQ(path[20], 0xCA);
    EXPECT_EQ(path[55], 0xCA);
    CFullDigiPath text(frame);
    EXPECT_EQ(text.FormatPath(path), "RELAY-1 WIDE2X-2 GATE ");

    // Escape, and the window's close box, leave the path as it was.
    const std::vector<BYTE> kept(path, path + kFullPathSize);
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Esc");
        const int left = EditFullPath(path, [closeBox](wxDialog* dialog) {
            auto* first = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(dialog, 1255));
            suitetest::Type(first, "X");
            if (closeBox)
                dialog->Close();
            else
                suitetest::PressKey(first, WXK_ESCAPE);
        });
        EXPECT_EQ(left, IDCANCEL);
        EXPECT_EQ(std::vector<BYTE>(path, path + kFullPathSize), kept);
    }
}

TEST_F(AprsPageTest, FullPathDialogOkWithoutEditsKeepsEveryByteOfThePath) {
    // Rows the lists and edits cannot show as stored: any SSID, an SSID code of no row, a call sign with a
    // filler inside and bytes after a 0, lower-case letters the filter would not let the user type.
    BYTE path[kFullPathSize];
    std::memset(path, kPadByte, kFullPathSize);
    const BYTE rows[][7] = {
        {'W', 'I', 'D', 'E', '2', 0xCA, '*'},  {'R', 'E', 'L', 'A', 'Y', 0xCA, 0x20},
        {'A', 0xCA, 'B', 0xCA, 0xCA, 0xCA, 3}, {'N', '0', 0, 'X', 'Y', 'Z', 0xCA},
        {'k', '1', 'a', 'b', 'c', 0xCA, 1},    {0xCA, 'Q', 'Q', 0xCA, 0xCA, 0xCA, 7},
    };
    // Six rows are filled and the last two stay filler. Reading and rewriting would damage several
    // of them: the row with a zero inside would come back as "N0" and four fillers, losing the
    // letters behind it.
    for (size_t i = 0; i < std::size(rows); ++i)
        std::memcpy(path + i * kFullPathEntrySize, rows[i], kFullPathEntrySize);
    const std::vector<BYTE> before(path, path + kFullPathSize);
    EXPECT_EQ(EditFullPath(path, [](wxDialog* dialog) { suitetest::ClickButton(dialog, wxID_OK); }), IDOK);
    EXPECT_EQ(std::vector<BYTE>(path, path + kFullPathSize), before);
}

TEST_F(AprsPageTest, TheEditButtonsAreShownDisabledAndTheirCommandRunsTheFullPathDialog) {
    auto* page = Make<CAPRSSettings1>();
    // The page never enables them: the user sees the stored paths and cannot open the dialog.
    for (int id : {1311, 1058})
        EXPECT_FALSE(Item<wxWindow>(page, id)->IsEnabled()) << id;
    suitetest::DialogAnswerer answer([](wxDialog* dialog) -> int {
        suitetest::Type(dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(dialog, 1259)), "N0CALL");
        suitetest::ClickButton(dialog, wxID_OK);
        return wxID_ABORT;
    });
    page->SetModified(false);
    // The button's command, as it would arrive.
    wxCommandEvent press(wxEVT_BUTTON, 1058);
    press.SetEventObject(plat::GetDlgItem(page, 1058));
    // Handing the event straight to the button's window runs the handler although the button is
    // disabled, which a simulated click would not do.
    plat::GetDlgItem(page, 1058)->ProcessWindowEvent(press);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(page->IsModified());
    // Control 1259 is the fifth call sign edit, counting from 1255, so its row starts at 4 * 7 =
    // 28. The four empty rows before it leave no trace in the text shown on the page.
    EXPECT_EQ(ReadPaddedText(record.data() + 1634 + 28, 6), "N0CALL");
    EXPECT_EQ(Item<wxTextCtrl>(page, 1310)->GetValue(), "N0CALL ");
}

TEST_F(AprsPageTest, BeaconPageRoundTripsTheRecordExactly) {
    auto* page = Make<CAPRSBeaconSetting>();
    // The count fits "Off", 1 to 10, and then steps of ten from 20 to 3000: 1 + 10 + 299 = 310.
    EXPECT_EQ(Item<wxChoice>(page, 1285)->GetCount(), 310u);
    EXPECT_EQ(Item<wxChoice>(page, 1285)->GetStringSelection(), "300 km(mi)");
    EXPECT_EQ(Item<wxChoice>(page, 1296)->GetStringSelection(), "30 seconds");
    EXPECT_EQ(Item<wxChoice>(page, 1295)->GetStringSelection(), "12 km/h(mi/h)");
    EXPECT_EQ(Item<wxChoice>(page, 1289)->GetStringSelection(), "50 km(mi)");
    EXPECT_EQ(Item<wxChoice>(page, 1122)->GetStringSelection(), "Smart");
    EXPECT_EQ(Item<wxTextCtrl>(page, 1226)->GetValue(), "255");
    EXPECT_EQ(Item<wxStaticText>(page, 1327)->GetLabel(), "knot");
    EXPECT_EQ(Item<wxTextCtrl>(page, 1262)->GetValue(), "K7XYZ");
    EXPECT_EQ(Shown(Item<CAutoComboBox>(page, 1266)), "**");
    EXPECT_EQ(Item<CAutoComboBox>(page, 1251)->GetSelection(), 8);

    ExpectStoreKeepsTheRecord(page);
}

TEST_F(AprsPageTest, BeaconRangeLimitLookup) {
    // The stored number is a signed 16-bit value: -4 is the bytes 0xFF 0xFC. Values between or
    // past the entries show no selection, and storing must bring back the same two bytes without
    // marking the page.
    const struct {
        int stored;
        wxString shown;
    } cases[] = {{15, ""}, {3000, "3000 km(mi)"}, {3001, ""}, {0, "Off"}, {10, "10 km(mi)"}, {-4, ""}};
    auto* page = Make<CAPRSBeaconSetting>();
    for (const auto& c : cases) {
        record[1164] = static_cast<BYTE>((c.stored >> 8) & 0xFF);
        record[1165] = static_cast<BYTE>(c.stored & 0xFF);
        page->LoadSettings();
        EXPECT_EQ(Item<wxChoice>(page, 1285)->GetStringSelection(), c.shown) << c.stored;
        page->SetModified(false);
        page->StoreSettings();
        EXPECT_EQ(static_cast<int16_t>(record[1164] << 8 | record[1165]), c.stored);
        EXPECT_FALSE(page->IsModified()) << c.stored;
    }
    // The record still holds -4 from the last case, so this also shows that a real choice replaces
    // a value the list could not show.
    Item<wxChoice>(page, 1285)->SetSelection(11); // 20
    page->StoreSettings();
    EXPECT_EQ(static_cast<int16_t>(record[1164] << 8 | record[1165]), 20);
    EXPECT_TRUE(page->IsModified());
}

TEST_F(AprsPageTest, BeaconFieldsOutsideTheirListsOrLimitsAndTheirNeighbours) {
    record[1173] = 0b0110'0000 | 0x13; // Beacon TX 3
    record[1169] = 4;                  // rate limit below 5 seconds
    record[1170] = 0;                  // low speed below 1
    record[1177] = 9;
    auto* page = Make<CAPRSBeaconSetting>();
    for (int id : {1122, 1296, 1295, 1292})
        EXPECT_EQ(Item<wxChoice>(page, id)->GetSelection(), wxNOT_FOUND) << id;
    ExpectStoreKeepsTheRecord(page);

    // Only "Decay" changes: bit 4 alone.
    Reset();
    page->LoadSettings();
    Item<wxCheckBox>(page, 1294)->SetValue(false);
    page->SetModified(false);
    page->StoreSettings();
    EXPECT_TRUE(page->IsModified());
    // 0xB5 becomes 0xA5: the "Beacon TX" bits and the other flags in the byte stay.
    EXPECT_EQ(record[1173], SampleRecord()[1173] & ~0x10);

    // Typed values, call signs and status texts are written and mark the page; a value outside its limits
    // is not written.
    Reset();
    page->LoadSettings();
    // 300 is past the limit of 255 and does not fit a byte either, so the stored 255 has to
    // remain. Cutting it to a byte would have given 44.
    Item<wxTextCtrl>(page, 1226)->ChangeValue("300");
    Item<wxTextCtrl>(page, 1307)->ChangeValue("");
    auto* status = Item<plat::CSpreadSheet>(page, 1001);
    status->SetRow(2);
    status->SetCol(2);
    // Sixty characters fill the text field exactly, with no room for filler or a terminator, so
    // one character too many would overwrite the "Additional" byte behind it.
    status->SetText(wxString('S', 60));
    status->SetCol(3);
    status->SetTypeComboBoxCurSel(2);
    page->SetModified(false);
    page->StoreSettings();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(record[1197 + 7 + 5], SampleRecord()[1197 + 7 + 5]);
    EXPECT_EQ(std::vector<BYTE>(record.begin() + 1698, record.begin() + 1704), std::vector<BYTE>(6, 0xCA));
    EXPECT_EQ(ReadPaddedText(record.data() + 13196 + 64, 60), wxString('S', 60));
    EXPECT_EQ(record[13196 + 64 + 60], 2);
    EXPECT_EQ(record[13196 + 64 + 61], SampleRecord()[13196 + 64 + 61]);
}

TEST_F(AprsPageTest, BeaconStatusTextSelection) {
    record[1176] = 1;
    auto* page = Make<CAPRSBeaconSetting>();
    auto* status = Item<plat::CSpreadSheet>(page, 1001);
    // The cell is put into the state the event reports before the event is sent. The row and
    // column set here stay selected in the grid, so later reads must choose their cell again.
    auto click = [&](int row, short down) {
        status->SetCol(1);
        status->SetRow(row);
        status->SetText(down ? "1" : "0");
        plat::SpreadEvent event(plat::EVT_SPREAD_BUTTON_CLICKED, 1001);
        event.col = 1;
        event.row = row;
        event.buttonDown = down;
        status->ProcessWindowEvent(event);
    };
    page->SetModified(false);
    click(3, 1);
    EXPECT_TRUE(page->IsModified());
    status->SetCol(1);
    status->SetRow(1);
    EXPECT_EQ(status->GetText(), "0");
    page->StoreSettings();
    // Here the stored number is the grid row itself, because 0 is taken for no text in use.
    // Releasing the button on row 3 below brings that 0 back.
    EXPECT_EQ(record[1176], 3);
    click(3, 0);
    page->StoreSettings();
    EXPECT_EQ(record[1176], 0);
}

TEST_F(AprsPageTest, SmartBeaconValueOutsideItsLimitsIsReported) {
    auto* page = Make<CAPRSBeaconSetting>();
    auto* slope = Item<wxTextCtrl>(page, 1221);
    slope->ChangeValue("300");
    // The scripted answer has to be in place before the focus event, since the handler opens the
    // message box while the event is being processed.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    wxFocusEvent leave(wxEVT_KILL_FOCUS, slope->GetId());
    leave.SetEventObject(slope);
    slope->ProcessWindowEvent(leave);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value for Turn Slope must be between 1 and 255");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    // The page reports the value but does not correct it, so the user finds the typed text
    // unchanged.
    EXPECT_EQ(slope->GetValue(), "300");
    // A value within its limits says nothing.
    auto* turnTime = Item<wxTextCtrl>(page, 1227);
    turnTime->ChangeValue("180");
    wxFocusEvent leaveTime(wxEVT_KILL_FOCUS, turnTime->GetId());
    leaveTime.SetEventObject(turnTime);
    turnTime->ProcessWindowEvent(leaveTime);
    // Still one call: the 180 typed into the second edit caused no further box.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

} // namespace
