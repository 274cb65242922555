// Figures, not checks: how long each list view takes to fill and size its grid for a long list, at three
// sizes so that the growth shows. LIST_BENCHMARK_ROWS=<n> sets the largest size (default 4000, small enough
// for every test run); the others are a half and a quarter of it.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "Caretaker/Caretaker.h"
#include "Listmill/RFinder.h"
#include "Listmill/RadioReferenceView.h"
#include "Listmill/RepeaterBook.h"
#include "Listmill/WayfarerView.h"
#include "Listmill/WebDirectory.h"
#include "Platform/Registry.h"
#include "testing/HttpServer.h"
#include "testing/MemorySecretStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The largest row count, from the environment. Text that is not a number reads as 0, and a value
// below 4 gives the default too, since a quarter of it would be no rows at all.
int LargestSize() {
    const char* text = std::getenv("LIST_BENCHMARK_ROWS");
    const int rows = text ? std::atoi(text) : 0;
    return rows >= 4 ? rows : 4000;
}

// When the base's steps begin and end: the query before InitSpreadSheet, then the fill, then the sizing.
struct Marks {
    // Taken in the order start, setUp, fill, filled, done. A steady clock is used, so a change of
    // the system time cannot bend the differences.
    Clock::time_point start, setUp, fill, filled, done;
    std::clock_t fillCpu = 0, doneCpu = 0; // processor time, which other work on the machine leaves alone
};

// Wraps a view class and notes the time around its own steps, without changing what they do. It
// depends on the base's initial update calling InitSpreadSheet and FillGrid as virtual methods.
template <class View> class Timed : public View {
public:
    explicit Timed(Marks& marks) : m_marks(marks) {}
    void OnInitialUpdate() override {
        m_marks.start = Clock::now();
        View::OnInitialUpdate();
        // Sizing the columns comes after FillGrid has returned but still within the initial
        // update, so the end of this call marks the end of the sizing.
        m_marks.done = Clock::now();
        m_marks.doneCpu = std::clock();
    }

protected:
    void InitSpreadSheet() override {
        m_marks.setUp = Clock::now();
        View::InitSpreadSheet();
    }
    void FillGrid() override {
        m_marks.fill = Clock::now();
        // The processor time starts with the fill, which leaves the query and the set-up out of
        // the cost of a row.
        m_marks.fillCpu = std::clock();
        View::FillGrid();
        m_marks.filled = Clock::now();
    }

private:
    // Refers to the marks of the caller, who must keep them alive while the view is being timed.
    Marks& m_marks;
};

// Repeater-like texts that differ from row to row, as a real list's do.
std::string Call(int i) {
    // Row 0 gives KD0AAA, row 1 W1BAA and row 27 KD7BBA. The three letters count in base 26, so
    // they alone keep the first 17,576 rows apart.
    return (i % 3 ? "W" : "KD") + std::to_string(i % 10) + static_cast<char>('A' + i % 26) +
           static_cast<char>('A' + (i / 26) % 26) + static_cast<char>('A' + (i / 676) % 26);
}
std::string Frequency(int i) {
    // Even rows start from 442000 and odd ones from 146000. The step is 5 a row and wraps at 4000,
    // so the values repeat after 800 rows.
    const int khz = (i % 2 ? 146000 : 442000) + (i * 5) % 4000;
    return std::to_string(khz / 1000) + "." + std::to_string(100 + khz % 1000).substr(1) + "00";
}
std::string City(int i) {
    static const char* const towns[] = {"Denver",         "Colorado Springs", "Boulder", "Golden",
                                        "Grand Junction", "Fort Collins",     "Pueblo",  "Durango"};
    // Eight towns and 97 numbers have no common factor, so 776 different texts come before the
    // first repeat. Row 97, for example, is "Colorado Springs 0".
    return std::string(towns[i % 8]) + " " + std::to_string(i % 97);
}
std::string Notes(int i) {
    // One row in five gets the longer ending, so the column's texts differ in width as well as in
    // content.
    return "Linked to net " + std::to_string(i) + (i % 5 ? ", open" : ", closed repeater, members only");
}

class ListFillBenchmark : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Wavesmith", wxDefaultPosition, wxSize(1000, 800));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        // Points the service addresses at the loopback server before a view exists, so the queries
        // stay on this machine.
        plat::Registry::User().WriteString(listmill::kServicesKey, listmill::kRepeaterBookServerValue,
                                           wxString::FromUTF8(server.Url()));
        plat::Registry::User().WriteString(listmill::kServicesKey, listmill::kRFinderServerValue,
                                           wxString::FromUTF8(server.Url()));
    }
    void TearDown() override {
        // The application must let go of the frame before it is destroyed.
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }

    // Fills a view of that kind with rows rows through prepare and the view's initial update.
    template <class View>
    void Measure(const char* kind, const std::function<void(int rows)>& serve,
                 const std::function<void(View&)>& prepare) {
        std::printf("%s\n", kind);
        const int largest = LargestSize();
        // Smallest first: 4000 gives 1000, 2000 and 4000. If the time grows in step with the rows,
        // it doubles from one line to the next.
        for (const int rows : {largest / 4, largest / 2, largest}) {
            // The data must be in place before the initial update, which is when the view runs its
            // query.
            serve(rows);
            Marks marks;
            auto* view = new Timed<View>(marks);
            ASSERT_TRUE(view->Create(frame));
            // Gives the view its search settings, which the initial update then uses.
            prepare(*view);
            view->OnInitialUpdate();
            // The rows the grid really holds. The cost of a row is worked out from these and not
            // from the number asked for.
            const int shown = view->GetGrid()->GetMaxRows();
            const double cpu = double(marks.doneCpu - marks.fillCpu) / CLOCKS_PER_SEC;
            // The time per row is in microseconds of processor time: 0.2 s over 4000 rows prints
            // as 50.0. Taking at least 1 row avoids a division by zero when the grid stays empty.
            std::printf("  %6d rows: fill %5.2f s + size columns %4.2f s = %5.2f s (processor %5.2f s, "
                        "%4.1f us a row); query and set-up before %4.2f s\n",
                        shown, Seconds(marks.fill, marks.filled), Seconds(marks.filled, marks.done),
                        Seconds(marks.fill, marks.done), cpu, 1e6 * cpu / std::max(1, shown),
                        Seconds(marks.start, marks.fill));
            // Shows the line at once, since the next size may take much longer.
            std::fflush(stdout);
            // The timing itself is not judged, but a view that loaded next to nothing would print
            // a flattering figure. At least nine tenths of the rows must arrive, 3600 of 4000.
            EXPECT_GE(view->GetGrid()->GetMaxRows(), rows * 9 / 10) << kind;
            view->Destroy();
        }
    }

    suitetest::LoopbackHttpServer server;
    wxFrame* frame = nullptr;
};

TEST_F(ListFillBenchmark, RepeaterBook) {
    Measure<CRepeaterBookView>(
        "RepeaterBook",
        [this](int rows) {
            // The answer begins with a line naming its 22 columns, and the rows below must give
            // their values in the same order, separated by bars.
            std::string answer = "State ID|Receive Frequency|Transmit Frequency|Offset|Callsign|Tone "
                                 "Mode|CTCSS|Rx CTCSS|DCS|Rx DCS|City|State|EchoLink|IRLP|D-Star|AllStar|P25|"
                                 "DMR|Fusion|Mixed|Lat|Long\r\n";
            for (int i = 0; i < rows; ++i)
                answer += "08|" + Frequency(i) + "|" + Frequency(i + 7) + "|" + (i % 2 ? "-" : "+") + "|" +
                          Call(i) + "|Tone|100.0|0.0|0|0|" + City(i) + "|Colorado|" + std::to_string(i) +
                          "|0|" + (i % 7 ? "0" : "1") + "|0|0|" + (i % 4 ? "0" : "1") + "|0|0|39." +
                          std::to_string(i % 1000) + "|-104." + std::to_string(i % 997) + "\r\n";
            // Served again for each size under the same path, so the view asks the same question
            // and gets a longer answer.
            server.Serve("/repeaters/downloads/Vnt/app_direct2.php", answer);
        },
        [](CRepeaterBookView& view) {
            view.SetSearchParameters("Denver, CO, USA", listmill::kAllBands, 25);
        });
}

TEST_F(ListFillBenchmark, RFinder) {
    Measure<CRFinderView>(
        "RFinder",
        [this](int rows) {
            // No line of column names here: the first line is already a repeater.
            std::string answer;
            for (int i = 0; i < rows; ++i)
                answer += std::to_string(i) + "|" + Call(i) + "|" + Frequency(i) + "|" + City(i) +
                          "|CO|Front Range|39.7|-104.9|Club " + std::to_string(i % 50) + "|linked|" +
                          Notes(i) + "|x|" + (i % 2 ? "-" : "+") + "|0.600|100.0|0|FM|" +
                          (i % 2 ? "3" : "5") + "||\n";
            server.Serve("/query.php", answer);
        },
        [](CRFinderView& view) { view.SetQueryParameters("ham@example.org", "secret", 25, std::nullopt); });
}

TEST_F(ListFillBenchmark, RadioReference) {
    // Keeps the password given to VerifyAccount in memory for the length of this test.
    plat::ScopedSecretStore secrets{std::make_unique<suitetest::MemorySecretStore>()};
    // Wraps a reply in the SOAP envelope, inside an element named after the operation with
    // "Response" added.
    const auto envelope = [](const std::string& operation, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
               "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:ns1=\"urn:rr\"><SOAP-ENV:Body><ns1:" +
               operation + "Response>" + body + "</ns1:" + operation +
               "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    };
    // The handler refers to this text and reads it when a request arrives, so one handler serves
    // the three sizes.
    std::string records;
    server.ServeWith("/soap2/index.php", [&](const suitetest::LoopbackHttpServer::Request& request) {
        // Tells the operations apart by their element name in the request body, since they all
        // come to the same path.
        const auto asks = [&request](const char* operation) {
            return request.body.find(std::string("soap:") + operation) != std::string::npos;
        };
        std::string answer;
        // The replies lead from one question to the next: the state names county 241, the county
        // names subcategory 11, and the subcategory returns the frequency records. Anything else
        // is answered as the account query.
        if (asks("getStateInfo"))
            answer = envelope("getStateInfo", "<return><countyList><item><ctid>241</ctid><countyName>Adams"
                                              "</countyName></item></countyList></return>");
        else if (asks("getCountyInfo"))
            answer = envelope("getCountyInfo", "<return><cats><item><subcats><item><scid>11</scid><scName>"
                                               "Dispatch</scName></item></subcats></item></cats></return>");
        else if (asks("getSubcatFreqs"))
            answer = envelope("getSubcatFreqs", "<return>" + records + "</return>");
        else
            answer = envelope("getUserData", "<return><username>ham</username></return>");
        return suitetest::LoopbackHttpServer::Response{200, answer, "text/xml"};
    });
    plat::Registry::User().WriteString(rrservice::kSettingsKey, "ServiceHost", server.Url().substr(7));
    plat::Registry::User().WriteString(rrservice::kSettingsKey, "AppKey", "12345678");
    Measure<CRadioReferenceView>(
        "RadioReference",
        [&records](int rows) {
            // The rows are appended, so without this the second size would still carry the records
            // of the first.
            records.clear();
            for (int i = 0; i < rows; ++i)
                records += "<item><fid>" + std::to_string(i) + "</fid><out>" + Frequency(i) +
                           "</out><in></in><alpha>" + Call(i) + " " + City(i) +
                           "</alpha><mode>1</mode><tone>" + (i % 3 ? "100.0 PL" : "023 DPL") +
                           "</tone><descr>" + Notes(i) + "</descr><class>BM</class><tags><item><tagId>" +
                           std::to_string(i % 30) + "</tagId></item></tags></item>";
        },
        [](CRadioReferenceView& view) {
            // The account is verified before the initial update, and county 241 has to match the
            // one in the state reply above.
            ASSERT_TRUE(view.VerifyAccount(8, "Colorado", 241, "Adams", "ham", "secret"));
        });
}

TEST_F(ListFillBenchmark, Wayfarer) {
    auto& registry = plat::Registry::User();
    registry.WriteString(kWayfarerSettingsKey, kWayfarerDriverValue, "SQLite3");
    // The connect text has a place for the driver and one for the database file. With the SQLite
    // driver named, the view reads a file that this test can write itself.
    registry.WriteString(kWayfarerSettingsKey, kWayfarerConnectValue, "ODBC;DRIVER={%s};Database=%s");
    const fs::path folder =
        fs::path(CCaretaker().GetAllUserCaretakerPath().utf8_string()) / "Wayfarer Version 18";
    Measure<CDBReaderView>(
        "Wayfarer",
        [&folder](int rows) {
            fs::create_directories(folder);
            const std::string path = (folder / "~result.mdb").string();
            // The file from an earlier size or run must go first: opening it again would find the
            // table there, and creating it would fail.
            fs::remove(path);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // The statement is put together from lists of column names. The flag columns are
            // created although the rows leave them empty, so a query that names them still works.
            std::string create = "CREATE TABLE Result (Sequence REAL";
            for (const char* text :
                 {"Band", "Country", "State", "Region", "Location", "Output_Frequency", "Input_Frequency",
                  "Call_Sign", "Repeater_Notes", "CTCSS_Tones", "Sponsor"})
                create += std::string(", ") + text + " TEXT";
            create += ", Distance REAL, Bearing REAL, RouteBearing REAL";
            for (const char* text : {"OpenRpt",
                                     "Closed",
                                     "Bilingual",
                                     "LiTZ",
                                     "Tone",
                                     "DCS",
                                     "DTMF",
                                     "Remote_Base",
                                     "Autopatch",
                                     "Closed_Patch",
                                     "Emergency_Power",
                                     "Emergency_Sun",
                                     "Emergency_Wind",
                                     "Linked",
                                     "Portable",
                                     "RACES",
                                     "ARES",
                                     "Wide_Area",
                                     "Law",
                                     "Weather"})
                create += std::string(", ") + text + " TEXT";
            create +=
                ", CloseSeg REAL, R REAL, NOF REAL, NIF REAL, NPL REAL, Lat REAL, Lon REAL, Source TEXT, "
                "Color REAL)";
            ASSERT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            // One transaction around the inserts. Otherwise SQLite would commit after each row,
            // which is far slower for thousands of them.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            // Prepared once and run for each row. State, region and tone are fixed in the text,
            // and columns not named here stay NULL.
            sqlite3_prepare_v2(
                db,
                "INSERT INTO Result (Sequence, Band, State, Region, Location, Output_Frequency, "
                "Input_Frequency, Call_Sign, Repeater_Notes, CTCSS_Tones, Sponsor) VALUES "
                "(?, ?, 'CO', 'North', ?, ?, ?, ?, ?, '100.0', ?)",
                -1, &insert, nullptr);
            for (int i = 0; i < rows; ++i) {
                // In the order of the question marks after the first: band, location, output,
                // input, call sign, notes, sponsor.
                const std::string texts[] = {i % 2 ? "2 Meters" : "70 Centimeters",
                                             City(i),
                                             Frequency(i),
                                             i % 3 ? "-" : "+",
                                             Call(i),
                                             Notes(i),
                                             "Club " + std::to_string(i % 50)};
                // A statement that has been stepped must be reset before new values can be bound.
                // On the first pass this does nothing.
                sqlite3_reset(insert);
                sqlite3_bind_int(insert, 1, i + 1);
                // SQLite numbers parameters from 1, and the first is the sequence, so the seven
                // texts go to 2 to 8. SQLITE_TRANSIENT makes it copy them, as the strings end with
                // this pass of the loop.
                for (int t = 0; t < 7; ++t)
                    sqlite3_bind_text(insert, t + 2, texts[t].c_str(), -1, SQLITE_TRANSIENT);
                ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            }
            // Finalized before the close, because SQLite refuses to close a connection that still
            // has a statement open.
            sqlite3_finalize(insert);
            // The rows become visible to other connections with this commit, and the view opens
            // the file through its own.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        },
        [](CDBReaderView& view) { ASSERT_TRUE(view.IsFound()); });
}

} // namespace
