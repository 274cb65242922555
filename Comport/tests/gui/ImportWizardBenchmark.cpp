// Figures, not checks: how long the import wizard takes over a long tab file to show its first page, to
// go from page to page, and to hand every row over on Finish, and how much memory it takes.
// IMPORT_BENCHMARK_ROWS=<n> sets the rows (default 100,000); IMPORT_BENCHMARK_COLUMNS=<n> the columns of the
// wide file (default 3,000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Comport/Portwiz.h"
#include "WizardDriver.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Resident and peak memory of the process in MB, from the kernel's account.
double MemoryMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The name must open the line. atof skips the blanks after it and stops at the unit, and
        // the kernel counts in kB, so 204800 becomes 200 MB. Without a matching line the result is
        // 0.
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::string(field).size()) / 1024.0;
    }
    return 0;
}

// An unset variable, a text that is no number, zero and negative values all give the fallback.
int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

int Rows() {
    return FromEnvironment("IMPORT_BENCHMARK_ROWS", 100000);
}

} // namespace

// The clock is read inside the dialog's callback, which runs while ImportData is still under way.
// The first figure therefore covers reading the file as well as showing the wizard.
TEST(ImportWizardBenchmark, ALongTabFile) {
    const int count = Rows();
    const std::string path = suitetest::MakeTempDir() + "/long.tab";
    {
        // The inner block closes the stream, so the whole file is on disk before the import opens
        // it.
        std::ofstream file(path, std::ios::binary);
        file << "CH No\tFrequency\tAlpha Tag\tTone\tNotes\r\n";
        // Row 0 is channel 0 with 144.10000 and row 1 is channel 1 with 145.10100. Channel numbers
        // start again after 500 rows, while names and notes differ in each row, so their texts
        // cannot be shared.
        for (int i = 0; i < count; ++i)
            file << i % 500 << '\t' << 144 + i % 4 << '.' << 100 + i % 900 << "00\tCH" << i << "\tTone\t"
                 << "Linked to net " << i << ", open\r\n";
    }
    const double before = MemoryMb("VmRSS:");
    wiztest::FakeView view;
    ImportDataStruct data;
    data.owner = view.GetSafeHwnd();
    data.columnCount = 5;
    data.firstChannelNumber = 1;
    // One more than the rows, since the wizard may offer one channel fewer than this count; Finish
    // then has room for all of them and no question interrupts the timing.
    data.availableChannels = count + 1;
    data.totalChannels = count + 1;
    const wchar_t* names[] = {L"Channel Number", L"Receive Frequency", L"Transmit Frequency", L"Name",
                              L"Tone Mode"};
    int widths[] = {10, 20, 20, 20, 81};
    // RecordRow works with the widths held in wiztest, so they must equal those handed to
    // ImportData.
    wiztest::widths.assign(std::begin(widths), std::end(widths));
    wiztest::rows.clear();

    Clock::time_point start = Clock::now(), firstPage, page2, page3, page4, finished;
    double shownMemory = 0;
    suitetest::DialogAnswerer answer([&](wxDialog* dialog) {
        wiztest::Driver d(dialog);
        firstPage = Clock::now();
        // Read before the first Next, so the figure holds the file's lines and the first page but
        // nothing the later pages build.
        shownMemory = MemoryMb("VmRSS:");
        // The title line counts as a line here; on page 4 it is gone, which leaves exactly the
        // data rows.
        EXPECT_EQ(d.List()->GetItemCount(), count + 1);
        d.Next();
        page2 = Clock::now();
        d.Next();
        page3 = Clock::now();
        d.Next();
        page4 = Clock::now();
        EXPECT_EQ(d.List()->GetItemCount(), count);
        d.Next();
        finished = Clock::now();
        return wxID_CANCEL;
    });
    const wxString file(path);
    ImportData(data, const_cast<wchar_t**>(names), widths, file.wc_str(), wiztest::RecordRow);
    std::printf("%d rows: first page %.2f s (file read and wizard shown); page 2 %.2f s, page 3 %.2f s, "
                "page 4 %.2f s; Finish with %zu records %.2f s\n",
                count, Seconds(start, firstPage), Seconds(firstPage, page2), Seconds(page2, page3),
                Seconds(page3, page4), wiztest::rows.size(), Seconds(page4, finished));
    // The growth is spread over the rows: 100 MB more for 100,000 rows is about 1049 bytes a row.
    // The peak is that of the whole process so far, so tests run earlier in it count too.
    std::printf(
        "memory: %.0f MB before, %.0f MB with the first page shown (%.0f bytes a row), peak %.0f MB\n",
        before, shownMemory, (shownMemory - before) * 1024 * 1024 / count, MemoryMb("VmHWM:"));
    // When the output goes to a pipe or file it is buffered, so the figures are pushed out at
    // once.
    std::fflush(stdout);
}

TEST(ImportWizardBenchmark, AWideTabFile) {
    const int columns = FromEnvironment("IMPORT_BENCHMARK_COLUMNS", 3000);
    const std::string path = suitetest::MakeTempDir() + "/wide.tab";
    {
        std::ofstream file(path, std::ios::binary);
        // The tab goes before every column but the first, so the line ends without an extra
        // delimiter.
        for (int c = 0; c < columns; ++c)
            file << (c ? "\t" : "") << "F" << c;
        file << "\r\n";
        // Every seventh column holds a value, starting with the first: 429 of 3,000 in a row. The
        // others are empty but still have to be split and shown.
        for (int row = 0; row < 3; ++row) {
            for (int c = 0; c < columns; ++c)
                file << (c ? "\t" : "") << (c % 7 == 0 ? "146.520" : "");
            file << "\r\n";
        }
    }
    wiztest::FakeView view;
    ImportDataStruct data;
    data.owner = view.GetSafeHwnd();
    data.columnCount = 5;
    data.firstChannelNumber = 1;
    // Three data rows need few channels; this test measures the effect of the columns.
    data.availableChannels = 1000;
    data.totalChannels = 1000;
    const wchar_t* names[] = {L"Channel Number", L"Receive Frequency", L"Transmit Frequency", L"Name",
                              L"Tone Mode"};
    int widths[] = {10, 20, 20, 20, 81};
    wiztest::widths.assign(std::begin(widths), std::end(widths));
    wiztest::rows.clear();

    Clock::time_point start = Clock::now(), firstPage, page2, page3, page4;
    suitetest::DialogAnswerer answer([&](wxDialog* dialog) {
        wiztest::Driver d(dialog);
        firstPage = Clock::now();
        d.Next();
        page2 = Clock::now();
        d.Next();
        page3 = Clock::now();
        EXPECT_EQ(d.List()->GetColumnCount(), columns);
        // Titles such as "F0" name no field, and the mapping page does not let go without a mapped
        // column, so one is set by hand to Receive Frequency.
        d.MapColumn(0, 2);
        d.Next();
        page4 = Clock::now();
        // Only the way to page 4 is timed, so the wizard ends without handing over a row.
        d.Cancel();
        return wxID_CANCEL;
    });
    const wxString file(path);
    ImportData(data, const_cast<wchar_t**>(names), widths, file.wc_str(), wiztest::RecordRow);
    std::printf("%d columns: first page %.2f s; page 2 %.2f s, page 3 %.2f s, page 4 %.2f s\n", columns,
                Seconds(start, firstPage), Seconds(firstPage, page2), Seconds(page2, page3),
                Seconds(page3, page4));
    std::fflush(stdout);
}
