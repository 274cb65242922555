// The module's dialogs worked from the keyboard where what happens hangs on which window and control have
// the focus: a grid cell's editor, fields that filter what is typed or check their value as they are left.
// The focus belongs to the display, so these run alone.
#include <cstring>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "RadioModules/Yaesu/Tunerdeck/SettingsFields.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/gui/SettingsFixture.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

using namespace settingstest;

namespace {

constexpr int kAprsTab = 3;
constexpr int kBeaconTab = 4;
constexpr int kGmTab = 5;

class SettingsKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSettingFiles(0);
        doc = MakeDocument(1);
        FillFactoryRecord(doc->radioSettings);
    }

    // Runs the window in document mode; act works it and closes it.
    int Run(const std::function<void(TestSettings&)>& act) {
        TestSettings settings;
        settings.SetOwnerView(view.GetSafeHwnd());
        settings.SetDocumentData(reinterpret_cast<BYTE*>(doc.get()));
        suitetest::DialogAnswerer answer([&](wxDialog*) {
            act(settings);
            EXPECT_FALSE(settings.IsModal()) << "the window is still open";
            return wxID_ABORT;
        });
        return settings.DoModal();
    }

    template <class T> static T* Item(TestSettings& s, int tab, int id) {
        auto* item = dynamic_cast<T*>(s.GetPages().at(tab)->FindWindow(id));
        EXPECT_NE(item, nullptr) << "tab " << tab << " control " << id;
        return item;
    }

    FakeRadioView view;
    std::unique_ptr<Ftm300DocumentData> doc;
};

TEST_F(SettingsKeyboardTest, EscInACellBeingEditedCancelsOnlyThatEditAndTheWindowsChangesStay) {
    bool openAfterEsc = false;
    wxString cellAfterEsc = "?";
    const int result = Run([&](TestSettings& s) {
        suitetest::Choose(Item<wxChoice>(s, 0, 1035), "High");
        ChooseMenu(s, "&Tabs", 32868 + kGmTab);
        auto* stations = Item<plat::CSpreadSheet>(s, kGmTab, 1021);
        ASSERT_NE(stations, nullptr);
        wxGrid* sheet = stations->GetSheetGrid(stations->GetActiveSheet());
        ASSERT_TRUE(suitetest::ClickCell(stations, 1, 1));
        suitetest::TypeKeys(sheet->GetGridWindow(), "JA1");
        ASSERT_TRUE(sheet->IsCellEditControlShown());
        suitetest::PressKey(sheet->GetGridWindow(), WXK_ESCAPE);
        openAfterEsc = s.IsModal();
        cellAfterEsc = tunerdeck::GetCellText(*stations, 1, 1);
        if (openAfterEsc)
            ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_TRUE(openAfterEsc) << "Esc in the cell's editor closed the window";
    EXPECT_EQ(cellAfterEsc, "");
    EXPECT_EQ(result, IDOK);
    // The change made before is applied.
    EXPECT_EQ(doc->radioSettings[0xF147] & 0x08, 0x08);
}

TEST_F(SettingsKeyboardTest, TheStationCallSignTakesCallSignCharactersInUpperCase) {
    tunerdeck::WritePaddedText(doc->radioSettings + 1130, "JA1ABC", 6);
    const int result = Run([&](TestSettings& s) {
        ChooseMenu(s, "&Tabs", 32868 + kAprsTab);
        auto* callsign = Item<wxTextCtrl>(s, kAprsTab, 1174);
        // The field selects its text as it takes the focus: typing replaces it.
        suitetest::TypeKeys(callsign, "w1a.w-");
        EXPECT_EQ(callsign->GetValue(), "W1AW");
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(tunerdeck::ReadPaddedText(doc->radioSettings + 1130, 6), "W1AW");
    EXPECT_EQ(doc->radioSettings[1134], 0xCA);
}

TEST_F(SettingsKeyboardTest, ASmartBeaconingValueOutsideItsLimitsIsReportedOnceAsTheFieldIsLeft) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    wxString kept;
    bool focusBack = false;
    HWND owner = nullptr;
    Run([&](TestSettings& s) {
        owner = s.GetSafeHwnd();
        ChooseMenu(s, "&Tabs", 32868 + kBeaconTab);
        auto* lowSpeed = Item<wxTextCtrl>(s, kBeaconTab, 1214);
        suitetest::Type(lowSpeed, "1");
        // Tab leaves the field.
        suitetest::PressKey(lowSpeed, WXK_TAB);
        kept = lowSpeed->GetValue();
        focusBack = wxWindow::FindFocus() == lowSpeed;
        // The menus take the focus from the window, not from the field: no second message.
        ChooseMenu(s, "&Close", 32833);
    });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value for Slow Speed must be between 2 and 30");
    EXPECT_EQ(boxes.Calls()[0].caption, "FTM-300 Wavesmith");
    EXPECT_EQ(boxes.Calls()[0].owner, owner);
    // The value stays for the user to correct, and so does the focus.
    EXPECT_EQ(kept, "1");
    EXPECT_TRUE(focusBack);
}

TEST_F(SettingsKeyboardTest, ASmartBeaconingValueRefusedByItsCheckIsNeverApplied) {
    doc->radioSettings[1197 + 5] = 26; // "Turn Slope" of type 1
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    const int result = Run([&](TestSettings& s) {
        ChooseMenu(s, "&Tabs", 32868 + kBeaconTab);
        auto* slope = Item<wxTextCtrl>(s, kBeaconTab, 1221);
        suitetest::TypeKeys(slope, "300");
        suitetest::PressKey(slope, WXK_TAB);
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value for Turn Slope must be between 1 and 255");
    EXPECT_EQ(doc->radioSettings[1197 + 5], 26);
    EXPECT_EQ(view.modifiedCalls, 0);
}

// Opens the editor of a cell (from 1) of the grid's shown sheet as the user does, a click and F2; its
// control, or null when it did not open.
wxWindow* OpenCellEditor(plat::CSpreadSheet* grid, int col, int row) {
    if (!suitetest::ClickCell(grid, col, row))
        return nullptr;
    wxGrid* sheet = grid->GetSheetGrid(grid->GetActiveSheet());
    if (!suitetest::PressKey(sheet->GetGridWindow(), WXK_F2) || !sheet->IsCellEditControlShown())
        return nullptr;
    wxGridCellEditor* editor = sheet->GetCellEditor(row - 1, col - 1);
    wxWindow* box = editor->GetControl();
    editor->DecRef();
    return box;
}

// Category tags hold the radio's codes: each shows as its table character (the six symbols above 0x7F too, a
// code without a character as U+FFFD), an edit keeps the bytes of what the user left alone, and characters
// the radio lacks are refused as they are typed.
TEST_F(SettingsKeyboardTest, CategoryTagsShowTheRadiosSymbolsAndKeepTheBytesOfWhatTheUserLeftAlone) {
    constexpr int kDtmfTab = 2;
    BYTE* tags = doc->radioSettings + 0x219C;
    std::fill_n(tags, 5 * 16, 0xCA);
    const BYTE withSymbol[] = {10, 94, 11};          // A, the table's first symbol, B
    const BYTE symbols[] = {94, 95, 96, 97, 98, 99}; // the six
    const BYTE withoutCharacter[] = {10, 101, 11};   // A, a code with no character, B
    std::copy(std::begin(withSymbol), std::end(withSymbol), tags);
    std::copy(std::begin(symbols), std::end(symbols), tags + 16);
    std::copy(std::begin(withoutCharacter), std::end(withoutCharacter), tags + 32);
    auto cell = [](TestSettings& s, int col) {
        return tunerdeck::GetCellText(*Item<plat::CSpreadSheet>(s, kDtmfTab, 1026), col, 1);
    };
    plat::ScriptedMessageBoxes none;
    std::vector<wxString> shown;
    const int result = Run([&](TestSettings& s) {
        ChooseMenu(s, "&Tabs", 32868 + kDtmfTab);
        auto* rooms = Item<plat::CSpreadSheet>(s, kDtmfTab, 1026);
        ASSERT_NE(rooms, nullptr);
        for (int col : {1, 3, 5})
            shown.push_back(cell(s, col));
        // C after the symbol's tag; Z before the tag with a code the table has no character for.
        wxWindow* box = OpenCellEditor(rooms, 1, 1);
        ASSERT_NE(box, nullptr);
        suitetest::PressKey(box, WXK_END);
        suitetest::TypeKeys(box, "C");
        suitetest::PressKey(box, WXK_RETURN);
        box = OpenCellEditor(rooms, 5, 1);
        ASSERT_NE(box, nullptr);
        suitetest::PressKey(box, WXK_HOME);
        suitetest::TypeKeys(box, "Z");
        suitetest::PressKey(box, WXK_RETURN);
        // The euro sign and the accented e are not the radio's.
        suitetest::TypeInCell(rooms, 7, 1,
                              wxString::FromUTF8("Q\xE2\x82\xAC\xC3\xA9"
                                                 "1"));
        ChooseMenu(s, "&Close", 32832);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(none.Calls().empty());
    EXPECT_EQ(shown,
              (std::vector<wxString>{wxString(L"A\u0082B"), wxString(L"\u0082\u0083\u0084\u0085\u0086\u0087"),
                                     wxString(L"A\uFFFDB")}));
    const auto bytes = [&](int k, int n) { return std::vector<BYTE>(tags + 16 * k, tags + 16 * k + n); };
    EXPECT_EQ(bytes(0, 5), (std::vector<BYTE>{10, 94, 11, 12, 0xCA}));
    EXPECT_EQ(bytes(1, 7), (std::vector<BYTE>{94, 95, 96, 97, 98, 99, 0xCA}));
    EXPECT_EQ(bytes(2, 5), (std::vector<BYTE>{35, 10, 101, 11, 0xCA}));
    EXPECT_EQ(bytes(3, 3), (std::vector<BYTE>{26, 1, 0xCA}));

    // Opened again, the window shows what it stored.
    std::vector<wxString> again;
    Run([&](TestSettings& s) {
        ChooseMenu(s, "&Tabs", 32868 + kDtmfTab);
        for (int col : {1, 3, 5, 7})
            again.push_back(cell(s, col));
        ChooseMenu(s, "&Close", 32833);
    });
    EXPECT_EQ(again, (std::vector<wxString>{wxString(L"A\u0082BC"),
                                            wxString(L"\u0082\u0083\u0084\u0085\u0086\u0087"),
                                            wxString(L"ZA\uFFFDB"), "Q1"}));
}

// The call-sign prompt before a send: the field takes call-sign characters in upper case, ten at most; OK
// only with a call sign, and then the field as the radio stores it.
TEST(CallsignPromptKeyboard, OkStoresTheTypedCallSignPaddedWithFFAndCancelLeavesTheFieldAlone) {
    plat::ResourceModuleGuard resources(&tunerdeck::Ftm300ModuleResources());
    auto data = std::make_unique<Ftm300DocumentData>();
    BYTE* field = data->radioSettings + tunerdeck::record::kCallsign;
    std::memset(field, 0xFF, tunerdeck::record::kCallsignSize);
    struct Case {
        const char* typed;
        int button;
        const char* shown;
        int result;
        std::vector<BYTE> stored;
    } cases[] = {
        {"ab-1/x", wxID_CANCEL, "AB-1/X", IDCANCEL, std::vector<BYTE>(10, 0xFF)},
        {"ab-1#/.x", wxID_OK, "AB-1/X", IDOK, {0x41, 0x42, 0x2D, 0x31, 0x2F, 0x58, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"abcdefghijkl", wxID_OK, "ABCDEFGHIJ", IDOK, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        wxString title, shown;
        bool okWhileEmpty = true, okWithText = false;
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            title = d->GetTitle();
            auto* edit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, kCallsignEditId));
            wxWindow* ok = plat::GetDlgItem(d, IDOK);
            if (!edit || !ok)
                return wxID_ABORT;
            okWhileEmpty = ok->IsEnabled();
            suitetest::TypeKeys(edit, c.typed);
            shown = edit->GetValue();
            okWithText = ok->IsEnabled();
            suitetest::ClickButton(d, c.button);
            EXPECT_FALSE(d->IsModal()) << "the prompt is still open";
            return wxID_ABORT;
        });
        EXPECT_EQ(CCallsignPrompt::AskCallsign(nullptr, *data), c.result);
        EXPECT_EQ(title, "Callsign Required");
        EXPECT_FALSE(okWhileEmpty);
        EXPECT_TRUE(okWithText);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(std::vector<BYTE>(field, field + 10), c.stored);
    }
}

} // namespace
