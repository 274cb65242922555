/*
 * Holds the 100 band-edge entries in memory and moves them to and from a 1200-byte file image.
 * Read tries the user's file, then in some cases the older one, and falls back to the built-in
 * entries. Lookup triggers that read on first use and then searches the entries in order. It
 * relies on ascending lower edges and on an edge of 0 ending the table.
 */
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/FileWrite.h"
#include "Platform/Packed.h"
#include "Platform/Process.h"
#include "Sheetbase/BandEdge.h"
#include "Sheetbase/SuiteHelpers.h"

// The fields are lower edge, mode, step, skip, offset direction and offset. Edges must ascend,
// since a range ends where the next begins: the entry at 145100000 holds up to 145500000, with
// direction 1 and an offset of 600000 Hz.
const std::array<BANDEDGES, kBuiltInBandEdgeCount> kBuiltInBandEdges = {{
    {100000, 7, 15, 0, 0, 0},         {560000, 1, 3, 0, 0, 0},          {570000, 5, 15, 0, 0, 0},
    {1800000, 7, 18, 0, 0, 0},        {1850000, 5, 18, 0, 0, 0},        {2000000, 1, 0, 0, 0, 0},
    {3500000, 7, 18, 0, 0, 0},        {3700000, 5, 18, 0, 0, 0},        {4000000, 1, 0, 0, 0, 0},
    {5100000, 5, 18, 0, 0, 0},        {5500000, 1, 0, 0, 0, 0},         {7000000, 7, 18, 0, 0, 0},
    {7150000, 5, 18, 0, 0, 0},        {7300000, 1, 0, 0, 0, 0},         {10100000, 7, 18, 0, 0, 0},
    {10150000, 1, 0, 0, 0, 0},        {14000000, 7, 18, 0, 0, 0},       {14150000, 6, 18, 0, 0, 0},
    {15000000, 1, 0, 0, 0, 0},        {17900000, 6, 18, 0, 0, 0},       {18068000, 7, 18, 0, 0, 0},
    {18100000, 6, 18, 0, 0, 0},       {21000000, 7, 18, 0, 0, 0},       {21200000, 6, 18, 0, 0, 0},
    {21450000, 1, 0, 0, 0, 0},        {24890000, 7, 18, 0, 0, 0},       {24920000, 6, 18, 0, 0, 0},
    {25000000, 1, 0, 0, 0, 0},        {28000000, 7, 18, 0, 0, 0},       {28300000, 6, 18, 0, 0, 0},
    {29610000, 0, 0, 0, 1, 100000},   {29700000, 0, 0, 0, 0, 0},        {50000000, 7, 18, 0, 0, 0},
    {50100000, 6, 18, 0, 0, 0},       {51620000, 0, 0, 0, 1, 500000},   {51980000, 0, 0, 0, 0, 0},
    {52500000, 0, 0, 0, 1, 500000},   {52980000, 0, 0, 0, 0, 0},        {53500000, 0, 0, 0, 1, 500000},
    {53980000, 0, 0, 0, 0, 0},        {76000000, 0, 9, 1, 0, 0},        {108000000, 1, 0, 0, 0, 0},
    {136000000, 3, 0, 0, 0, 0},       {144000000, 7, 18, 0, 0, 0},      {144100000, 6, 18, 0, 0, 0},
    {144300000, 0, 0, 0, 0, 0},       {145100000, 0, 0, 0, 1, 600000},  {145500000, 0, 0, 0, 0, 0},
    {146000000, 0, 0, 0, 2, 600000},  {146400000, 0, 0, 0, 0, 0},       {146600000, 0, 0, 0, 1, 600000},
    {147000000, 0, 0, 0, 2, 600000},  {147400000, 0, 0, 0, 1, 1000000}, {147600000, 0, 0, 0, 1, 600000},
    {148000000, 3, 0, 0, 0, 600000},  {174000000, 0, 0, 0, 0, 0},       {223850000, 0, 0, 0, 1, 1600000},
    {224980000, 0, 0, 0, 0, 0},       {375000000, 3, 0, 0, 0, 0},       {420000000, 0, 7, 0, 0, 0},
    {432000000, 7, 18, 0, 0, 0},      {432100000, 6, 18, 0, 0, 0},      {432500000, 0, 7, 0, 0, 0},
    {440000000, 0, 7, 0, 2, 5000000}, {445000000, 0, 7, 0, 1, 5000000}, {450000000, 3, 7, 0, 0, 3000000},
    {470000000, 0, 7, 0, 0, 0},       {512000000, 0, 7, 0, 0, 0},
}};

BandEdgeTable::BandEdgeTable()
    : BandEdgeTable(AppendPath(plat::GetUserDataFolder(), kBandEdgeFileName),
                    AppendPath(plat::GetProgramFolder(), kBandEdgeFileName)) {}

BandEdgeTable::BandEdgeTable(wxString fileName, wxString legacyFileName)
    : m_fileName(std::move(fileName)), m_legacyFileName(std::move(legacyFileName)) {}

// Collects the bytes in a buffer and fills m_entries only after the whole read succeeded, so a
// failure leaves the table untouched.
bool BandEdgeTable::ReadFrom(const wxString& path) {
    const int fd = ::open(path.utf8_string().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Zeroed, so what a short file lacks becomes empty entries: 24 bytes give two entries and 98
    // empty ones.
    BYTE bytes[kBandEdgeFileSize] = {};
    size_t got = 0;
    // A directory can be opened for reading too, so anything but a regular file is refused here.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One read may deliver less than asked for, so it repeats until the buffer is full or the file
    // ends. A call interrupted by a signal is simply tried again.
    while (ok && got < sizeof bytes) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else
            got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok)
        return false;
    // Decodes by byte position, with the numbers little-endian whatever the machine's own order;
    // entry 2 starts at byte 24.
    for (int i = 0; i < kBandEdgeEntries; ++i) {
        const BYTE* p = bytes + i * sizeof(BANDEDGES);
        BANDEDGES& e = m_entries[i];
        e.lowerEdge = plat::GetLE32(p);
        e.mode = p[4];
        e.stepCode = p[5];
        e.skip = p[6];
        e.offsetDirection = p[7];
        e.offsetFrequency = plat::GetLE32(p + 8);
    }
    return true;
}

void BandEdgeTable::Read() {
    m_entries = {};
    m_count = 0;
    std::error_code ec;
    // An error while checking counts as a file being there. The older file thus replaces the
    // user's only when that is known to be missing.
    const bool userHasOne = std::filesystem::exists(m_fileName.utf8_string(), ec) || ec;
    m_unreadable = !ReadFrom(m_fileName);
    if (m_unreadable && !userHasOne && !m_legacyFileName.empty()) {
        // Taken over from an older installation once: from now on the user's own copy is read.
        m_unreadable = !ReadFrom(m_legacyFileName);
        // The result is not needed: if the copy fails, the entries just read still serve.
        if (!m_unreadable)
            Save();
    }
    // A readable file without entries is not a failure; it gives an empty table, not the built-in
    // one.
    if (m_unreadable) {
        LoadDefaults();
    } else {
        while (m_count < kBandEdgeEntries && m_entries[m_count].lowerEdge != 0)
            ++m_count;
    }
    // Set after a fallback as well, so that Lookup does not try the files again on each call.
    m_loaded = true;
}

// Writes the entries beyond the count too, so the file has its full size each time.
bool BandEdgeTable::Save() const {
    BYTE bytes[kBandEdgeFileSize];
    for (int i = 0; i < kBandEdgeEntries; ++i) {
        BYTE* p = bytes + i * sizeof(BANDEDGES);
        const BANDEDGES& e = m_entries[i];
        plat::PutLE32(p, e.lowerEdge);
        p[4] = e.mode;
        p[5] = e.stepCode;
        p[6] = e.skip;
        p[7] = e.offsetDirection;
        plat::PutLE32(p + 8, e.offsetFrequency);
    }
    const std::filesystem::path path(m_fileName.utf8_string());
    std::error_code ec;
    // The folder may not exist yet. An error is not checked here; the result of the write decides.
    std::filesystem::create_directories(path.parent_path(), ec);
    return plat::WriteWholeFile(m_fileName, bytes, sizeof bytes);
}

void BandEdgeTable::LoadDefaults() {
    // Clearing first leaves entries 68 to 99 empty, which ends the table behind the built-in ones.
    m_entries = {};
    std::copy(kBuiltInBandEdges.begin(), kBuiltInBandEdges.end(), m_entries.begin());
    m_count = kBuiltInBandEdgeCount;
}

// Takes the first entry whose edge is at or below hz while the next edge is above it. With the
// built-in table 145200000 finds the entry at 145100000.
bool BandEdgeTable::Lookup(LONG hz, BANDEDGES& out) {
    if (!m_loaded)
        Read();
    // As an unsigned number a negative value would be huge and match the last range.
    if (hz < 0)
        return false;
    const DWORD f = static_cast<DWORD>(hz);
    for (int i = 0; i < kBandEdgeEntries; ++i) {
        const BANDEDGES& e = m_entries[i];
        // Also the way out for a frequency below the first edge, which matches no range before
        // this.
        if (e.lowerEdge == 0)
            return false;
        // The last entry has no upper limit. The test for the final index comes first, so that i +
        // 1 never reaches past the array.
        const bool last = i == kBandEdgeEntries - 1 || m_entries[i + 1].lowerEdge == 0;
        if (e.lowerEdge <= f && (last || f < m_entries[i + 1].lowerEdge)) {
            out.mode = e.mode;
            out.stepCode = e.stepCode;
            out.skip = e.skip;
            out.offsetDirection = e.offsetDirection;
            out.offsetFrequency = e.offsetFrequency;
            return true;
        }
    }
    return false;
}
