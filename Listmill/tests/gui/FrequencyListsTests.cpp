// The built-in frequency lists: the channel tables, the records written for them, and the dialog's tree,
// count and Apply against a message-recording stand-in for the radio view.
#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/textctrl.h>

#include "Dialogkit/XHtmlTree.h"
#include "Listmill/FrequencyLists.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "testing/DialogAnswerer.h"
#include "testing/Digest.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using listmill::BuildFrequencyListChannel;
using listmill::GetFrequencyLists;
using listmill::NameRules;

// Walks the lists in table order and returns the first entry whose long name matches, so a name
// used twice yields the earlier one. The reference points into the tables themselves, so
// GetFrequencyLists must hand out storage that outlives the call.
const FREQUENCYLISTENTRY& Find(const char* longName) {
    for (const auto& list : GetFrequencyLists())
        for (const auto& e : list.channels)
            if (e.GetLongName() == wxString::FromUTF8(longName))
                return e;
    // A misspelt name is recorded as a failure without ending the test. The first channel of the
    // first list is returned so that the caller still has a real entry to read.
    ADD_FAILURE() << longName;
    return GetFrequencyLists()[0].channels[0];
}

wxString Name(const StdMemory& rec) {
    return rec.GetName();
}
wxString Comment(const StdMemory& rec) {
    return rec.GetComment();
}

TEST(FrequencyListTables, SevenListsInTreeOrder) {
    // Titles are compared exactly as the tables spell them, so the missing closing brackets in the
    // GMRS and MURS titles are part of the expectation. The counts add up to 206, the total that
    // the digest test checks too.
    const std::pair<const char*, size_t> lists[] = {{"Weather Channels", 7},
                                                    {"FRS (Family Radio Service)", 22},
                                                    {"GMRS (General Mobile Radio Service", 30},
                                                    {"MURS (Multi-Use Radio Service", 5},
                                                    {"UHF Iterant Frequencies", 16},
                                                    {"Marine Channels", 52},
                                                    {"OffRoad Racing Frequencies", 74}};
    // An assertion and not an expectation, because the loop below indexes positions 0 to 6 and
    // would read past the end of a shorter table.
    ASSERT_EQ(GetFrequencyLists().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(GetFrequencyLists()[i].title, lists[i].first);
        EXPECT_EQ(GetFrequencyLists()[i].channels.size(), lists[i].second) << lists[i].first;
        // Every text keeps its terminating zero.
        for (const auto& e : GetFrequencyLists()[i].channels) {
            // ORing the two last elements gives 0 only when both are 0, so one comparison covers
            // the pair that ends the text.
            EXPECT_EQ(e.longName[28] | e.longName[29], 0);
            EXPECT_EQ(e.shortName[12] | e.shortName[13], 0);
            EXPECT_EQ(e.comment[158] | e.comment[159], 0);
        }
    }
    // The flag marks the weather channels and marine CH-15 only.
    int flagged = 0;
    for (const auto& list : GetFrequencyLists())
        for (const auto& e : list.channels)
            flagged += e.flag;
    // Seven weather channels and one marine channel make 8. The sum alone does not tell which
    // entries carry the flag, so CH-15 is looked up by name as well.
    EXPECT_EQ(flagged, 8);
    EXPECT_EQ(Find("Marine CH-15").flag, 1);
    // The marine comments keep their no-break spaces and are whole.
    EXPECT_EQ(Find("Marine CH-13").GetComment(),
              wxString::FromUTF8(
                  "Intership Navigation Safety.\u00A0 Ships >20m maintain watch on this chan US waters."));
    // The long name holds a no-break space, and a lookup with an ordinary space would not match
    // it.
    EXPECT_EQ(Find("KOH\u00A0Medical").GetShortName(), "KOHMed");
    // The list text is the receive frequency in MHz with six decimals, then the long name: FRS 01
    // is stored as 462562500 Hz and shows as 462.562500.
    EXPECT_EQ(listmill::FormatFrequencyListItem(Find("Marine CH-01A")), "156.050000 - Marine CH-01A");
    EXPECT_EQ(listmill::FormatFrequencyListItem(Find("TATUM")), "151.010000 - TATUM");
    EXPECT_EQ(listmill::FormatFrequencyListItem(Find("FRS 01")), "462.562500 - FRS 01");
}

// Every channel of every list, read back from the compiled-in table, against a digest of the records as first
// written: a channel lost, added, moved to another list or changed by a byte changes it.
TEST(FrequencyListTables, EveryChannelReadsBackUnchanged) {
    suitetest::Digest digest; // over each list's "title\n" (UTF-8) and its 225-byte records
    size_t channels = 0;
    for (const auto& list : GetFrequencyLists()) {
        digest.Add(list.title.utf8_string() + "\n");
        // The raw bytes of the record go in, so a change to the layout of the structure changes
        // the digest just as a change to a channel does.
        for (const auto& e : list.channels)
            digest.Add(&e, sizeof e);
        channels += list.channels.size();
    }
    // Checked apart from the digest, so that a lost or added channel shows up as a number that can
    // be read.
    EXPECT_EQ(channels, 206u);
    // A deliberate edit to a title or a channel needs a new value here.
    EXPECT_EQ(digest.Value(), 0xe8083966f27adb07u);
}

TEST(FrequencyListChannel, NamesFollowTheRadiosNameColumn) {
    // A case gives the long name to look up, the room the radio has for a name, the letter case
    // setting and the name expected in the record.
    struct Case {
        const char* longName;
        LRESULT length;
        LRESULT nameCase;
        const char* written;
    };
    // The long name is used when it fits, otherwise the short one. "*Baja Pits" is 10 characters
    // with its asterisk, so a length of 10 takes it and 9 falls back to "BJPITS"; the asterisk
    // counts for the fit but is not written. Case 1 leaves the letters as they are, 2 makes them
    // capitals and 3 small.
    const Case cases[] = {{"Weather1", 6, 1, "WX 1"},
                          {"GMRS 15", 6, 1, "GMRS15"},
                          {"GMRS 17 RPT", 12, 1, "GMRS 17 RPT"},
                          {"*Baja Pits", 10, 1, "Baja Pits"},
                          {"*Baja Pits", 9, 1, "BJPITS"},
                          {"*Baja Pits", 16, 2, "BAJA PITS"},
                          {"*Baja Pits", 16, 3, "baja pits"},
                          {"McMillian", 6, 2, "MCMIL"}};
    for (const auto& c : cases) {
        // Fresh rules for each case, so that no setting carries over from the one before.
        NameRules rules;
        rules.nameLength = c.length;
        rules.nameCase = c.nameCase;
        rules.showNames = true;
        const StdMemory rec = BuildFrequencyListChannel(Find(c.longName), rules);
        EXPECT_EQ(Name(rec), c.written) << c.longName << " " << c.length;
        EXPECT_EQ(rec.showName, 1);
    }
    // Rules left at their defaults do not switch the name display on, so the record must say 0.
    NameRules hidden;
    EXPECT_EQ(BuildFrequencyListChannel(Find("Weather1"), hidden).showName, 0);
}

TEST(FrequencyListChannel, PowerFrequenciesAndComments) {
    // The default rules serve for the whole test, so the name expected for GMRS16 further down
    // rests on the default name settings too.
    const NameRules rules;
    const StdMemory frs8 = BuildFrequencyListChannel(Find("FRS 08"), rules);
    // The power level follows the wattage in the table: 0.5 W and 2 W give 0, while 35 W gives 2.
    EXPECT_EQ(frs8.txPower, 0);
    EXPECT_EQ(Comment(frs8), "  0.5 W Max power");
    EXPECT_EQ(frs8.operatingMode, 3);
    const StdMemory uhf = BuildFrequencyListChannel(Find("UHF 4.5000"), rules);
    EXPECT_EQ(uhf.txPower, 2);
    // The comment is the entry's own text, two spaces, then the power text: "Brown Dot" and 35 W
    // become "Brown Dot  35 W Max power". With no text of its own, as for FRS 08, the result
    // begins with the two spaces.
    EXPECT_EQ(Comment(uhf), "Brown Dot  35 W Max power");
    const StdMemory murs = BuildFrequencyListChannel(Find("MURS 1.82"), rules);
    EXPECT_EQ(murs.txPower, 0);
    EXPECT_EQ(Comment(murs), "  2 W Max power");
    const StdMemory weather = BuildFrequencyListChannel(Find("Weather3"), rules);
    EXPECT_EQ(weather.txPower, 2);
    // A weather channel has neither comment nor power text, yet the two separating spaces are
    // still written.
    EXPECT_EQ(Comment(weather), "  ");
    // 50 W and more: no power text; a long comment gets none either.
    const StdMemory ch16 = BuildFrequencyListChannel(Find("Marine CH-16"), rules);
    EXPECT_EQ(ch16.txPower, 2);
    EXPECT_EQ(Comment(ch16),
              wxString::FromUTF8(
                  "International Distress, Safety and Calling.\u00A0Maintain listening watch on channel"));

    // Taken by position: list 2 is GMRS, and index 17 is its eighteenth channel.
    const StdMemory gmrs16 = BuildFrequencyListChannel(GetFrequencyLists()[2].channels[17], rules);
    EXPECT_EQ(Name(gmrs16), "GMRS16");
    // The unary plus makes a plain value of the record's field, since EXPECT_EQ takes its
    // arguments by reference.
    EXPECT_EQ(+gmrs16.rxFrequency, 462575000u);
    EXPECT_EQ(gmrs16.offsetDirection, 2);
    EXPECT_EQ(+gmrs16.offsetFrequency, 5000000u);
    // Direction 2 puts the transmit frequency above the receive frequency by the offset: 462575000
    // + 5000000 = 467575000.
    EXPECT_EQ(+gmrs16.txFrequency, 467575000u);
    const StdMemory ch20 = BuildFrequencyListChannel(Find("Marine CH-20"), rules);
    EXPECT_EQ(ch20.offsetDirection, 1);
    EXPECT_EQ(+ch20.txFrequency, 157000000u);
    EXPECT_EQ(ch20.inUse, 1);
    // With no offset, the transmit frequency must repeat the receive frequency and not stay at
    // zero.
    const StdMemory simplex = BuildFrequencyListChannel(Find("TATUM"), rules);
    EXPECT_EQ(+simplex.txFrequency, +simplex.rxFrequency);
}

// Stands where the radio module's view stands.
class FakeRadioView : public plat::MessageTarget {
public:
    // Replies to the plain questions, by message. A test may change one before it presses Apply,
    // as the channel count is changed below.
    std::map<UINT, LRESULT> answers = {{UM_GET_MEMORY_SHEET, 1},
                                       {UM_GET_CHANNEL_COUNT, 999},
                                       {UM_GET_SHOW_NAME_AUTO, 1},
                                       {UM_GET_NAME_CASE, 1},
                                       {UM_GET_NAME_LENGTH, 6}};
    // The one receive frequency, in Hz, that the radio turns down. At 0 it matches none of the
    // channels the tests check.
    uint32_t refused = 0;
    std::vector<UINT> order;
    // Records by channel number. A second write to the same channel replaces the first, so the
    // size counts distinct channels and not writes.
    std::map<int, StdMemory> channels;
    std::vector<LPARAM> bulk;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Logged before the message is looked at, so that messages without an answer of their own
        // appear in the order too.
        order.push_back(message);
        switch (message) {
        case UM_CHECK_FREQUENCY:
            // The frequency comes in lParam and wParam must be 1. A question put in another form
            // is answered 0, which reads as a refusal and makes the test fail.
            return wParam == 1 && static_cast<uint32_t>(lParam) != refused ? 1 : 0;
        case UM_WRITE_CHANNEL:
            // The record is copied while the message is handled, so the tests can read it after
            // the dialog has gone.
            channels[static_cast<int>(wParam)] = *reinterpret_cast<const StdMemory*>(lParam);
            return 1;
        case UM_BULK_UPDATE:
            bulk.push_back(lParam);
            return 1;
        default:
            // Looked up with count first, because indexing the map with an unknown message would
            // add an entry for it.
            return answers.count(message) ? answers[message] : 0;
        }
    }
};

// A radio document's view as the host shows it: the active document window of the main window.
class RadioView : public wxView, public plat::MessageTarget {
public:
    FakeRadioView* record = nullptr;
    void OnDraw(wxDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Passes the message on to the fixture's recorder, which outlives the view. Until
        // OpenRadioDocument has set the pointer the answer is 0.
        return record ? record->WindowProc(message, wParam, lParam) : 0;
    }
};

// The host's main window, with a radio document open in it when asked, and the dialog run from it as the
// host's command runs it.
class FrequencyListsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        main =
            new wxDocMDIParentFrame(&manager, nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(800, 600));
        wxTheApp->SetTopWindow(main);
        main->Show();
    }
    void TearDown() override {
        // The document window exists only in tests that called OpenRadioDocument. It goes before
        // its parent frame does.
        if (child)
            child->Destroy();
        main->Destroy();
        wxTheApp->SetTopWindow(nullptr);
        // The condition is never true, so this waits out its full time. Destroying a frame is put
        // off until the event loop is idle, and that has to happen before the document manager, a
        // member of this fixture, is destroyed.
        suitetest::WaitFor([] { return false; }, 100);
    }
    void OpenRadioDocument() {
        auto* doc = new wxDocument;
        auto* view = new RadioView;
        // The link to the recorder is made before the view becomes active, so the first message
        // that reaches it is already logged.
        view->record = &record;
        view->SetDocument(doc);
        child = new wxDocMDIChildFrame(doc, view, main, wxID_ANY, "radio");
        view->SetFrame(child);
        child->Show();
        child->Activate();
        // Activation goes through the event loop. Without the wait, the dialog could look for the
        // active document window before there is one.
        suitetest::WaitFor([&] { return main->GetActiveChild() == child; }, 2000);
    }
    // Runs the dialog; the user does what the function says, then presses Close.
    void Run(const std::function<void(CFrequencyLists*)>& user) {
        // Set up before the dialog is run, because RunFrequencyLists is modal and returns only
        // after this callback has closed it.
        suitetest::DialogAnswerer answer([&](wxDialog* d) {
            dialog = dynamic_cast<CFrequencyLists*>(d);
            EXPECT_NE(dialog, nullptr);
            EXPECT_EQ(d->GetTitle(), "Frequency Lists");
            EXPECT_TRUE(suitetest::Reachable(dialog->GetTree(), "tree"));
            EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
            user(dialog);
            suitetest::ClickButton(d, wxID_CANCEL);
            return d->GetReturnCode();
        });
        RunFrequencyLists(main, wxString());
        // One call means that the dialog did open, and that no second dialog had to be answered.
        EXPECT_EQ(answer.calls, 1);
        // Title, Channel, Check and Apply go through this pointer, so they work only inside the
        // function given to Run.
        dialog = nullptr;
    }
    // The tree item of a list's title, by position.
    wxTreeItemId Title(int index) {
        wxTreeItemIdValue cookie;
        CXHtmlTree* tree = dialog->GetTree();
        wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
        // One step past the last title gives an invalid item. TreeAndCount ends its loop on that,
        // at index 7.
        for (int i = 0; i < index; ++i)
            item = tree->GetNextSibling(item);
        return item;
    }
    // Both numbers are positions from 0, so Channel(1, 7) is the eighth FRS channel, FRS 08.
    wxTreeItemId Channel(int list, int index) {
        wxTreeItemIdValue cookie;
        wxTreeItemId item = dialog->GetTree()->GetFirstChild(Title(list), cookie);
        for (int i = 0; i < index; ++i)
            item = dialog->GetTree()->GetNextSibling(item);
        return item;
    }
    // A click toggles: on a checked item it takes the check away, and on a title it acts on the
    // channels below it.
    void Check(const wxTreeItemId& item) { suitetest::ClickTreeCheck(dialog->GetTree(), item); }
    // Presses OK, which leaves the dialog open, so a test can look at the result and apply again.
    void Apply(const wxString& start) {
        suitetest::Type(dialog->GetStartChannel(), start);
        suitetest::ClickButton(dialog, wxID_OK);
    }

    wxDocManager manager;
    wxDocMDIParentFrame* main = nullptr;
    wxDocMDIChildFrame* child = nullptr;
    FakeRadioView record;
    CFrequencyLists* dialog = nullptr;
};

TEST_F(FrequencyListsDialogTest, TreeAndCount) {
    Run([&](CFrequencyLists*) {
        CXHtmlTree* tree = dialog->GetTree();
        std::vector<wxString> titles;
        for (int i = 0; Title(i).IsOk(); ++i)
            titles.push_back(tree->GetItemText(Title(i)));
        EXPECT_EQ(titles, (std::vector<wxString>{"Weather Channels", "FRS (Family Radio Service)",
                                                 "GMRS (General Mobile Radio Service",
                                                 "MURS (Multi-Use Radio Service", "UHF Iterant Frequencies",
                                                 "Marine Channels", "OffRoad Racing Frequencies"}));
        // The false counts direct children only.
        EXPECT_EQ(tree->GetChildrenCount(Title(1), false), 22u);
        EXPECT_EQ(tree->GetItemText(Channel(0, 0)), "162.400000 - Weather1");
        EXPECT_EQ(tree->GetItemText(Channel(5, 0)), "156.050000 - Marine CH-01A");
        // A title stands for no channel, so it has no entry. The next line asserts, because the
        // pointer is read straight after it.
        EXPECT_EQ(dialog->GetEntry(Title(1)), nullptr);
        ASSERT_NE(dialog->GetEntry(Channel(1, 0)), nullptr);
        EXPECT_EQ(+dialog->GetEntry(Channel(1, 0))->rxFrequency, 462562500u);
        // Before the first click the count is blank; "0" appears only once checks have been made
        // and taken away again.
        EXPECT_EQ(dialog->GetCountText(), "");

        // Checking a list's title checks its channels; the count follows every click.
        Check(Title(1));
        EXPECT_EQ(dialog->GetCountText(), "22");
        Check(Channel(0, 2));
        EXPECT_EQ(dialog->GetCountText(), "23");
        // A second click on the title takes its 22 channels away and leaves the one weather
        // channel checked: 22 + 1 - 22 = 1.
        Check(Title(1));
        EXPECT_EQ(dialog->GetCountText(), "1");
    });
}

TEST_F(FrequencyListsDialogTest, ApplyWritesCheckedChannelsFromTheStartChannel) {
    OpenRadioDocument();
    Run([&](CFrequencyLists*) {
        // Weather 1 to 3 and FRS 08; the radio refuses Weather 2.
        for (int i = 0; i < 3; ++i)
            Check(Channel(0, i));
        Check(Channel(1, 7));
        // The frequency of Weather 2 in Hz, set before Apply, since the radio is asked while the
        // rows are written.
        record.refused = 162425000;
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Apply("5");
        // Once the others have gone, the one refused is named.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, "Frequency Lists");
        EXPECT_EQ(boxes.Calls()[0].text, "Some rows were not written into the radio file (1).\n\n"
                                         "The radio cannot hold their frequency (1):\n"
                                         "162.425000 - Weather2");
        // The next Apply goes on from there; the checks are gone.
        EXPECT_EQ(dialog->GetStartChannel()->GetValue(), "8");
        EXPECT_EQ(dialog->GetCountText(), "0");
        EXPECT_FALSE(dialog->GetTree()->GetFirstCheckedItem().IsOk());
    });
    // The order matters: the sheet is found and activated before its size and name settings are
    // asked for, and the bulk update opens before the first channel is written.
    const std::vector<UINT> questions = {UM_GET_MEMORY_SHEET,   UM_ACTIVATE_SHEET, UM_GET_CHANNEL_COUNT,
                                         UM_GET_SHOW_NAME_AUTO, UM_GET_NAME_CASE,  UM_GET_NAME_LENGTH,
                                         UM_BULK_UPDATE};
    // Guards the range of seven taken on the next line.
    ASSERT_GE(record.order.size(), questions.size());
    EXPECT_EQ(std::vector<UINT>(record.order.begin(), record.order.begin() + 7), questions);
    EXPECT_EQ(record.order.back(), UM_BULK_UPDATE);
    // 1 opens the bulk update and 0 closes it. The closing one must also be the last message sent.
    EXPECT_EQ(record.bulk, (std::vector<LPARAM>{1, 0}));
    ASSERT_EQ(record.channels.size(), 3u);
    EXPECT_EQ(Name(record.channels[5]), "WX 1");
    EXPECT_EQ(Name(record.channels[6]), "WX 3");
    EXPECT_EQ(Name(record.channels[7]), "FRS 08");
    EXPECT_EQ(record.channels[7].txPower, 0);
    EXPECT_EQ(record.channels[5].showName, 1);
}

TEST_F(FrequencyListsDialogTest, TheSheetsLastChannelEndsTheWalk) {
    OpenRadioDocument();
    Run([&](CFrequencyLists*) {
        for (int i = 0; i < 10; ++i)
            Check(Channel(1, i));
        plat::ScriptedMessageBoxes boxes;
        // Two answers, for the two Apply calls below that report unwritten rows. The third writes
        // its row and shows no box.
        boxes.Answer(IDOK).Answer(IDOK);
        // Channels 995 to 999 are five places for ten checked rows, so FRS 01 to 05 are written
        // and FRS 06 to 10 are left over.
        Apply("995");
        ASSERT_EQ(record.channels.size(), 5u);
        EXPECT_EQ(record.channels.begin()->first, 995);
        EXPECT_EQ(record.channels.rbegin()->first, 999);
        EXPECT_EQ(Name(record.channels[999]), "FRS 05");
        EXPECT_EQ(record.bulk, (std::vector<LPARAM>{1, 0}));
        // The five past the sheet's last channel are named, without asking the radio about them.
        EXPECT_EQ(std::count(record.order.begin(), record.order.end(), UM_CHECK_FREQUENCY), 5);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "Some rows were not written into the radio file (5).\n\n"
                                         "No channel was left for them after channel 999 (5):\n"
                                         "462.687500 - FRS 06\n"
                                         "462.712500 - FRS 07\n"
                                         "467.562500 - FRS 08\n"
                                         "467.587500 - FRS 09\n"
                                         "467.612500 - FRS 10");

        // A start beyond the sheet writes nothing and says so; an empty start is channel 1.
        record.channels.clear();
        Check(Channel(1, 0));
        Apply("1200");
        EXPECT_TRUE(record.channels.empty());
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[1].text, "Some rows were not written into the radio file (1).\n\n"
                                         "No channel was left for them after channel 999 (1):\n"
                                         "462.562500 - FRS 01");
        // The Apply before cleared the checks although it wrote nothing, so this click sets the
        // check again.
        Check(Channel(1, 0));
        // A count of -1 must not be taken as a sheet without room: the row still goes into channel
        // 1.
        record.answers[UM_GET_CHANNEL_COUNT] = -1;
        Apply("");
        ASSERT_EQ(record.channels.size(), 1u);
        EXPECT_EQ(record.channels.begin()->first, 1);
    });
}

TEST_F(FrequencyListsDialogTest, ApplyWithoutARadioDocumentSaysSoAndWritesNothing) {
    // Scripted outside Run, and with a single answer: the missing document is the one thing
    // reported, not one box for each checked row.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](CFrequencyLists*) {
        Check(Title(0));
        Apply("1");
        EXPECT_EQ(boxes.Calls().size(), 1u);
        // The checks stay for when a radio document is open.
        EXPECT_EQ(dialog->GetCountText(), "7");
    });
    EXPECT_TRUE(record.order.empty());
}

TEST_F(FrequencyListsDialogTest, RunsModallyEveryTime) {
    OpenRadioDocument();
    // The second run writes the same seven channels over the first, so the map stays at 7. The two
    // pairs of bulk updates show that both runs reached the radio.
    for (int run = 0; run < 2; ++run) {
        Run([&](CFrequencyLists*) {
            Check(Title(0));
            Apply("");
        });
    }
    EXPECT_EQ(record.channels.size(), 7u);
    EXPECT_EQ(record.bulk, (std::vector<LPARAM>{1, 0, 1, 0}));
}

} // namespace
