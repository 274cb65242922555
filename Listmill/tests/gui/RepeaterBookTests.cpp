// The RepeaterBook window end to end: the search dialog with its stored settings, the location lookup and
// the export's answer from a loopback server, the rows and records, and the directory's error answers.
#include <wx/choice.h>

#include "Listmill/CheckComboBox.h"
#include "Listmill/RepeaterBook.h"
#include "Listmill/tests/gui/DirectoryTestSupport.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "testing/DialogAnswerer.h"

using namespace dirtest;

namespace {

// SetUp serves the export under this path and the tests look up its requests by it, so one
// constant keeps the two in step.
constexpr const char* kExportPath = "/repeaters/downloads/Vnt/app_direct2.php";
// The closing message after an export that lists nothing. When there is an error box as well, it
// comes before this one.
const char* const kNoInformation = "There is no frequency information available in the list";

// A line before the header, the header, then four repeaters.
std::string ExportAnswer() {
    // 60 characters here and 20 in the IRLP field come to 80 before any label is added, so the
    // note of the fourth repeater must pass the 80-character limit of the record.
    const std::string longEcho(60, 'E');
    // Fields are matched to the header by position, 22 to a row, so a field added to the header
    // must be added to all four rows. Some absent values are written as "0" and others left empty,
    // so that both forms are tried.
    return "Colorado export|generated today\r\n"
           "State ID|Receive Frequency|Transmit Frequency|Offset|Callsign|Tone Mode|CTCSS|Rx CTCSS|DCS|Rx "
           "DCS|"
           "City|State|EchoLink|IRLP|D-Star|AllStar|P25|DMR|Fusion|Mixed|Lat|Long\r\n"
           "08|146.94000|146.34000|-|W0ABC|Tone|100.0|0.0|0|0|Denver|Colorado|123456|0|0|0|0|0|0|0|39.7392|-"
           "104.9903\r\n"
           "08|447.10000|452.10000|-|N0XYZ|t "
           "sql|88.5|||0|Boulder|Colorado|0||1|0|0|1|0|0|40.0150|-105.2705\r\n"
           "08|145.52000|145.52000||KD0VERYLONGCALLSIGN|DCS|0|0|023|025|Golden|Colorado|||0|0|0|0|0|0||\r\n"
           "08|224.50000|222.90000|s|K0SPLIT|D Tone|107.2|||| Aurora|Colorado|" +
           longEcho + "|" + std::string(20, 'I') + "|0|1|0|0|1|1|39.7|-104.8\r\n";
}

// Gives each test a geocoder that finds Denver and an export with four repeaters. A test that
// needs another answer serves the same path again before it opens the window. The settings are
// read straight from the registry, past the dialog, to show what was really stored.
class RepeaterBookWindow : public DirectoryTest {
protected:
    void SetUp() override {
        // The base set-up stays first, because the two answers below are served on the server
        // inherited from it.
        DirectoryTest::SetUp();
        // The coordinates are kept as text with all their digits, because the export request is
        // expected to repeat them exactly.
        server.Serve(kGeocodePath, GeocodeXml({{"Denver, CO, USA", "39.7392358", "-104.990251"}}));
        server.Serve(kExportPath, ExportAnswer());
    }
    // Opens the window; the dialog is filled by fill, then OK is pressed.
    CWayfarerFrame* Search(const std::function<void(wxDialog*)>& fill) {
        // The answerer is local to this method, so it covers only the dialog that Open brings up
        // here. ResultOf is read after the OK click, so it reflects how the dialog took that
        // click.
        suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
            // Checked before fill runs, so it judges the dialog as it opened and not the texts a
            // test types.
            EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
            fill(d);
            Click(d, wxID_OK);
            return ResultOf(d);
        });
        return Open("RepeaterBook Search");
    }
    static DWORD Stored(const char* name) {
        // A missing value reads as 0xFFFF, which differs from the expected mask of 40, so a search
        // that stored nothing cannot pass by accident.
        return plat::Registry::User().ReadDword(listmill::kRepeaterBookKey, name).value_or(0xFFFF);
    }
    static wxString StoredText(const char* name) {
        // A marker instead of an empty text, so that a value never written can be told from one
        // stored empty.
        return plat::Registry::User().ReadString(listmill::kRepeaterBookKey, name).value_or("<none>");
    }
};

// Follows one search through all its steps: the typed place goes to the geocoder, the coordinates
// it returns go into the export request, and the answer becomes grid rows with a channel record
// behind each.
TEST_F(RepeaterBookWindow, SearchListsTheRepeatersAroundThePlace) {
    CWayfarerFrame* frame = Search([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "RepeaterBook Search");
        // Nothing stored yet: all bands, the band boxes disabled, miles.
        EXPECT_TRUE(Item<wxCheckBox>(d, 1044)->GetValue());
        EXPECT_FALSE(Item<wxCheckBox>(d, 1046)->IsEnabled());
        EXPECT_EQ(Item<wxChoice>(d, 1068)->GetStringSelection(), "miles");
        // This has to come before the two band clicks, since the band boxes are disabled while All
        // Bands is ticked.
        ClickCheck(d, 1044, false); // All Bands off lets the bands be chosen
        ClickCheck(d, 1046, true);
        ClickCheck(d, 1048, true);
        EXPECT_TRUE(Item<wxCheckBox>(d, 1046)->IsEnabled());
        suitetest::Choose(Item<wxChoice>(d, 1068), 1); // km still asks in miles
        SetText(d, 1015, "Denver CO");
        SetText(d, 1016, "15");
    });
    ASSERT_NE(frame, nullptr);
    // Comparing with a whole one-element list also proves that the place was looked up just once.
    // The space in the typed text must arrive as %20.
    EXPECT_EQ(RequestsTo(kGeocodePath),
              std::vector<std::string>{"/maps/api/geocode/xml?key=RBKEY&address=Denver%20CO"});
    // Box 1046 gives band 14 and box 1048 gives band 44, in that order. The radius goes out as
    // typed, 15, without conversion, although km was chosen.
    EXPECT_EQ(RequestsTo(kExportPath),
              std::vector<std::string>{std::string(kExportPath) + "?lat=39.7392358&long=-104.990251"
                                                                  "&band[]=14&band[]=44&radius=15&Dunit=m"});
    // The mask is 8 + 32 = 40. Bit 3 belongs to box 1046 and bit 5 to box 1048; bit 0, for All
    // Bands, is clear because that box was switched off.
    EXPECT_EQ(Stored("BandNdx"), DWORD((1 << 3) | (1 << 5)));
    // The geocoder's spelling is stored in place of the typed "Denver CO", and the view shows the
    // same text.
    EXPECT_EQ(StoredText("Location"), "Denver, CO, USA");
    EXPECT_EQ(StoredText("Radius"), "15");

    auto* view = dynamic_cast<CRepeaterBookView*>(frame->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLocation(), "Denver, CO, USA");
    EXPECT_EQ(view->GetRadius(), 15);
    plat::CSpreadSheet* grid = view->GetGrid();
    // An assertion, because the checks below read rows 1 to 4. Neither the line before the header
    // nor the header counts as a row; the captions are in row 0.
    ASSERT_EQ(grid->GetMaxRows(), 4);
    EXPECT_EQ(grid->GetMaxCols(), 16);
    // SetCol moves the grid's current column, and the calls after it answer for that column.
    // Column 1 is hidden but still filled, as the checks on rows 2 and 4 show.
    grid->SetCol(1);
    EXPECT_TRUE(grid->GetColHidden());
    EXPECT_EQ(grid->GetColItemData(), 1);
    grid->SetCol(6);
    EXPECT_EQ(grid->GetColItemData(), 152);
    // The column chosen as the source of the channel name carries a second caption line, and so
    // does the comment source below.
    EXPECT_EQ(Cell(grid, 5, 0), "Callsign\n(Name)");
    EXPECT_EQ(Cell(grid, 13, 0), "Repeater Notes\n(Comment)");
    EXPECT_EQ(Cell(grid, 15, 0), "Longitude");
    EXPECT_EQ(view->GetNameList()->GetStringSelection(), "Callsign");
    EXPECT_EQ(view->GetCommentList()->GetStringSelection(), "Repeater Notes");
    EXPECT_EQ(view->GetNameList()->GetCount(), 4u);

    // Row 1: Minus, tone.
    const StdMemory* rec = RecordOf(grid, 1);
    ASSERT_NE(rec, nullptr);
    // The unary plus makes a plain number of the field, so the check binds no reference to the
    // field itself and a byte prints as a number. Frequencies are in hertz: 146.94000 MHz is
    // 146940000.
    EXPECT_EQ(+rec->rxFrequency, 146940000u);
    EXPECT_EQ(+rec->txFrequency, 146340000u);
    EXPECT_EQ(+rec->offsetDirection, 1);
    // 146940000 - 146340000 = 600000. The offset has no sign; the direction field carries it.
    EXPECT_EQ(+rec->offsetFrequency, 600000u);
    EXPECT_EQ(+rec->toneMode, 1);
    // The field holds a position in the tone list and not the tone: 100.0 Hz is 12, and 88.5 Hz in
    // row 2 is 8.
    EXPECT_EQ(+rec->ctcssTone, 12);
    // The receive tone matches the transmit tone although the Rx CTCSS field of this row is 0.0.
    EXPECT_EQ(+rec->rxCtcssTone, 12);
    EXPECT_EQ(+rec->inUse, 1);
    EXPECT_EQ(+rec->txPower, 2);
    EXPECT_EQ(+rec->bank, 0xFF);
    EXPECT_EQ(+rec->bankChannel, -1);
    // It is 2 here, where the row has coordinates, and 0 in row 3, where both are empty.
    EXPECT_EQ(+rec->column86Value, 2);
    EXPECT_EQ(+rec->latitudeFlag, 0);
    // The tolerance leaves room for the rounding of a float, which is well below 0.0001 at these
    // values.
    EXPECT_NEAR(rec->latitude, 39.7392, 1e-4);
    EXPECT_NEAR(rec->longitude, -104.9903, 1e-4);
    EXPECT_EQ(Cell(grid, 2, 1), "146.94000");
    EXPECT_EQ(Cell(grid, 4, 1), "Minus");
    // The other link fields of this row are "0" and add nothing to the note.
    EXPECT_EQ(Cell(grid, 13, 1), "EchoLink=123456");
    EXPECT_EQ(rec->GetComment(), "EchoLink=123456");

    // Row 2: "-" wins over a higher transmit frequency; "t sql" is Tone; D-Star and DMR.
    rec = RecordOf(grid, 2);
    EXPECT_EQ(+rec->offsetDirection, 1);
    // 452.1 - 447.1 = 5 MHz, kept as a positive number. The transmit frequency stays as listed and
    // is not worked out again from the minus sign.
    EXPECT_EQ(+rec->offsetFrequency, 5000000u);
    EXPECT_EQ(+rec->txFrequency, 452100000u);
    EXPECT_EQ(Cell(grid, 6, 2), "Tone");
    EXPECT_EQ(+rec->toneMode, 1);
    EXPECT_EQ(+rec->ctcssTone, 8);
    EXPECT_EQ(Cell(grid, 13, 2), "DStar DMR");
    // Both the D-Star and the DMR flag are set in this row. The record takes the DV mode, while
    // the hidden band column says DMR.
    EXPECT_EQ(+rec->operatingMode, kOperatingModeDV);
    EXPECT_EQ(Cell(grid, 1, 2), "DMR");

    // Row 3: no sign and equal frequencies: Simplex; DCS codes; the call sign cut to 14.
    rec = RecordOf(grid, 3);
    EXPECT_EQ(+rec->offsetDirection, 0);
    EXPECT_EQ(+rec->offsetFrequency, 0u);
    EXPECT_EQ(Cell(grid, 4, 3), "Simplex");
    EXPECT_EQ(+rec->toneMode, 3);
    // These are positions in the list of codes as well: 023 is the first, 0, and 025 the next, 1.
    EXPECT_EQ(+rec->dcsCodeLow, 0);
    EXPECT_EQ(+rec->rxDcsCodeLow, 1);
    // Reads the raw bytes at offset 15, so a shift in the record's layout fails here even if the
    // accessors still agree with each other. The grid must show the same shortened text.
    EXPECT_EQ(plat::ReadUtf16LE(rec->Bytes() + 15, 15), "KD0VERYLONGCAL");
    EXPECT_EQ(Cell(grid, 5, 3), "KD0VERYLONGCAL");
    EXPECT_EQ(+rec->column86Value, 0);
    EXPECT_EQ(+rec->latitude, 0.0f);

    // Row 4: split; the note is shown whole and kept to 80 characters.
    rec = RecordOf(grid, 4);
    // The sign "s" decides: the direction is 5 even though 222.9 lies 1.6 MHz below 224.5, which
    // "-" would have made a 1.
    EXPECT_EQ(+rec->offsetDirection, 5);
    EXPECT_EQ(+rec->offsetFrequency, 1600000u);
    EXPECT_EQ(+rec->toneMode, 11);
    EXPECT_EQ(Cell(grid, 4, 4), "Split");
    const wxString note = Cell(grid, 13, 4);
    EXPECT_TRUE(note.EndsWith("AllStar Yaesu Fusion System Mixed Mode")) << note;
    EXPECT_GT(note.size(), 80u);
    EXPECT_EQ(rec->GetComment(), note.Left(80));
    // AllStar, Fusion and Mixed are all set in this row; the hidden band column gets Fusion, and
    // the operating mode stays 0.
    EXPECT_EQ(Cell(grid, 1, 4), "Yaesu Fusion System");
    EXPECT_EQ(+rec->operatingMode, 0);

    std::vector<wxString> bands;
    // The filter mixes frequency bands with link systems: 146.94 and 145.52 fall under 144MHz,
    // 447.1 under 420MHz and 224.5 under 222MHz. Mixed Mode appears in a note but must not be
    // offered as a filter.
    view->GetBandFilter()->GetCheckedTexts(bands);
    for (const char* band : {"144MHz", "420MHz", "222MHz", "DStar", "DMR", "AllStar", "Yaesu Fusion System"})
        EXPECT_NE(std::find(bands.begin(), bands.end(), band), bands.end()) << band;
    EXPECT_EQ(std::find(bands.begin(), bands.end(), "Mixed Mode"), bands.end());

    frame->Close();
}

TEST_F(RepeaterBookWindow, StoredSearchReopensAndAPlaceNotFoundKeepsTheDialogOpen) {
    plat::Registry& registry = plat::Registry::User();
    // The value is 1 + 8 = 9: All Bands together with box 1046, a mix that the dialog has to show
    // as it was stored.
    registry.WriteDword(listmill::kRepeaterBookKey, "BandNdx", 1 | (1 << 3));
    registry.WriteString(listmill::kRepeaterBookKey, "Location", "Golden, CO, USA");
    // Thirteen digits, longer than the edit box takes, so the dialog shows only the first nine.
    registry.WriteString(listmill::kRepeaterBookKey, "Radius", "1234567890123");
    server.Serve(kGeocodePath, GeocodeXml({}, "ZERO_RESULTS"));
    int oks = 0;
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        EXPECT_EQ(Item<wxTextCtrl>(d, 1015)->GetValue(), "Golden, CO, USA");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1016)->GetValue(), "123456789");
        EXPECT_TRUE(Item<wxCheckBox>(d, 1044)->GetValue());
        EXPECT_TRUE(Item<wxCheckBox>(d, 1046)->GetValue());
        // Not exactly "all bands": the band boxes stay usable.
        EXPECT_TRUE(Item<wxCheckBox>(d, 1046)->IsEnabled());
        // Switching All Bands off and on again brings the dialog to the plain "all bands" state.
        // The band boxes are then disabled, but their ticks are kept.
        ClickCheck(d, 1044, false);
        ClickCheck(d, 1044, true);
        EXPECT_FALSE(Item<wxCheckBox>(d, 1046)->IsEnabled());
        EXPECT_TRUE(Item<wxCheckBox>(d, 1046)->GetValue());
        Click(d, wxID_OK);
        // The return code is read before Cancel can change it. A failed lookup must not end the
        // dialog with OK, and the Cancel click is what lets it close.
        oks += d->GetReturnCode() == wxID_OK;
        Click(d, wxID_CANCEL);
        return ResultOf(d);
    });
    EXPECT_EQ(Open("RepeaterBook Search"), nullptr);
    // A single call means that the same dialog stayed open and was not shown a second time.
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(RequestsTo(kGeocodePath).size(), 1u);
    EXPECT_TRUE(RequestsTo(kExportPath).empty());
    EXPECT_EQ(StoredText("Location"), "Golden, CO, USA");
    // The stored radius keeps its 13 digits although the dialog showed nine, so the failed search
    // wrote nothing back.
    EXPECT_EQ(StoredText("Radius"), "1234567890123");
}

TEST_F(RepeaterBookWindow, DirectoryErrorsAreShownAndListNothing) {
    // The expected texts show how much of an answer is quoted. The 404 text starts at "404", keeps
    // its tags and ends with the first "QRT"; without a "QRT" it runs to the end of the answer.
    struct Case {
        suitetest::LoopbackHttpServer::Response response;
        const char* message; // before the empty-list message; null: none
    } cases[] = {
        {{200, "<b>Fatal error</b>: out of memory"}, "A fatal error has occurred at the RepeaterBook site."},
        {{200, "Query terminated by the server"}, "Query terminated"},
        {{200, "There were no repeaters found."}, nullptr},
        {{200, "<h1>Repeaterbook 404</h1> Not here. This page has gone QRT. Goodbye QRT"},
         "404</h1> Not here. This page has gone QRT"},
        {{200, "Repeaterbook 404 and nothing after"}, "404 and nothing after"},
        {{200, ""}, "RepeaterBook is at this time returning no data.\n\nA solution is being worked on."},
    };
    for (const Case& c : cases) {
        server.Serve(kExportPath, c.response);
        plat::ScriptedMessageBoxes boxes;
        // Two answers are ready, but the case with a null message uses only one, because there the
        // empty-list message is the sole box.
        boxes.Answer(IDOK).Answer(IDOK);
        CWayfarerFrame* frame = Search([](wxDialog* d) { SetText(d, 1015, "Denver"); });
        ASSERT_NE(frame, nullptr);
        const auto& calls = boxes.Calls();
        // The count is asserted first, as calls[0] and calls.back() are read below. With one box
        // they are the same entry.
        ASSERT_EQ(calls.size(), c.message ? 2u : 1u) << c.response.body;
        if (c.message) {
            EXPECT_EQ(calls[0].text, c.message);
            EXPECT_EQ(calls[0].caption, "RepeaterBook Error");
        }
        EXPECT_EQ(calls.back().text, kNoInformation);
        auto* view = dynamic_cast<CRepeaterBookView*>(frame->GetView());
        // After an answer without repeaters the count is -1, not 0.
        EXPECT_EQ(view->GetRecordCount(), -1);
        // Closed in each round, so that the next search starts without the window of the one
        // before.
        frame->Close();
    }
}

// Three failures with different causes, each leading to a box of its own and then to the
// empty-list message. The window still opens in all three. The braces end one message script
// before the next begins.
TEST_F(RepeaterBookWindow, FailedRequestsAndAnswersWithoutHeader) {
    // An error status: the client's description, then the empty list.
    server.Serve(kExportPath, suitetest::LoopbackHttpServer::Response{503, "busy"});
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK).Answer(IDOK);
        CWayfarerFrame* frame = Search([](wxDialog* d) { SetText(d, 1015, "Denver"); });
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].caption, "RepeaterBook Error");
        // Only checked for being there, since the wording comes from the HTTP client.
        EXPECT_FALSE(boxes.Calls()[0].text.empty());
        EXPECT_EQ(boxes.Calls()[1].text, kNoInformation);
        frame->Close();
    }
    // Rows but no "Receive Frequency" header: no list of repeaters, said so, then the empty list.
    server.Serve(kExportPath, "a|b|c\r\nd|e|f\r\n");
    {
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK).Answer(IDOK);
        CWayfarerFrame* frame = Search([](wxDialog* d) { SetText(d, 1015, "Denver"); });
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].text,
                  "RepeaterBook sent an answer that cannot be read: it is not a list of repeaters.");
        EXPECT_EQ(boxes.Calls()[1].text, kNoInformation);
        auto* view = dynamic_cast<CRepeaterBookView*>(frame->GetView());
        EXPECT_EQ(view->GetRecordCount(), -1);
        frame->Close();
    }

    // No address set up: said so, then the empty list.
    SetService(listmill::kRepeaterBookServerValue, "");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    CWayfarerFrame* frame = Search([](wxDialog* d) { SetText(d, 1015, "Denver"); });
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // The message has to name the setting that is empty, so that the user can tell which one to
    // fill in.
    EXPECT_TRUE(boxes.Calls()[0].text.Contains("RepeaterBookServer"));
    frame->Close();
}

// The place is typed before Cancel, so there is something that could be sent or stored. Not even
// the registry key may be created, which is stricter than checking for empty values.
TEST_F(RepeaterBookWindow, CancelLeavesNoWindowAndStoresNothing) {
    suitetest::DialogAnswerer answer([](wxDialog* d) -> int {
        SetText(d, 1015, "Denver");
        Click(d, wxID_CANCEL);
        return ResultOf(d);
    });
    EXPECT_EQ(Open("RepeaterBook Search"), nullptr);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(plat::Registry::User().KeyExists(listmill::kRepeaterBookKey));
}

} // namespace
