/*
 * Looks up the default mode and step code for a frequency in one of three constant band tables,
 * chosen by region. A record holds just the lower edge of its band; the band ends where the next
 * record begins. The tables are built at compile time by Rec in the packed byte layout of
 * AutoModeRecord, and GetAutoModes decodes each edge as it scans.
 */
#include "Sheetbase/AutoModeInfo.h"

#include <span>

#include "Platform/Packed.h"

namespace {

// Stores the frequency low byte first, the order GetLE32 reads back: 504000 is 0x0007B0C0 and
// becomes C0 B0 07 00.
constexpr AutoModeRecord Rec(DWORD hz, BYTE step, BYTE mode, const char* text) {
    AutoModeRecord r{{BYTE(hz), BYTE(hz >> 8), BYTE(hz >> 16), BYTE(hz >> 24)}, step, mode, {}};
    // Copies up to 24 characters and leaves the rest zero. A text that used all 24 would have no
    // terminator after it.
    for (int i = 0; i < 24 && text[i]; ++i)
        r.description[i] = text[i];
    return r;
}

// Regions 1 and 4.
constexpr AutoModeRecord kTable1[] = {
    Rec(504000, 2, 1, "AM broadcasting"),       Rec(1800000, 0, 1, "Short wave"),
    Rec(29000000, 3, 0, "Amateur radio etc"),   Rec(35530000, 0, 1, "Marine Radio etc"),
    Rec(51000000, 6, 0, "Amateur radio etc"),   Rec(54000000, 0, 0, "Commercial radio"),
    Rec(76000000, 10, 2, "FM broadcasting"),    Rec(90000000, 9, 2, "VHF TV (1ch-3ch)"),
    Rec(108000000, 7, 1, "Air Band"),           Rec(137000000, 3, 0, "Commercial radio"),
    Rec(142000000, 6, 0, "Amateur radio etc"),  Rec(148000000, 3, 0, "Commercial radio"),
    Rec(156000000, 7, 0, "Marine Radio etc"),   Rec(157450000, 3, 0, "Commercial radio"),
    Rec(160600000, 7, 0, "Marine Radio etc"),   Rec(160975000, 0, 0, "Commercial radio"),
    Rec(161500000, 7, 0, "Marine Radio etc"),   Rec(162900000, 3, 0, "Commercial radio"),
    Rec(174000000, 9, 2, "VHF TV (4ch-12ch)"),  Rec(222000000, 10, 1, "Air Band"),
    Rec(250400000, 4, 0, "Commercial radio"),   Rec(300000000, 10, 1, "Air Band"),
    Rec(336000000, 4, 0, "Commercial radio"),   Rec(430000000, 6, 0, "Amateur radio etc"),
    Rec(440000000, 4, 0, "Commercial radio"),   Rec(459500000, 7, 2, "Commercial radio"),
    Rec(464800000, 4, 0, "Commercial radio"),   Rec(470000000, 9, 2, "UHF TV (13ch-30ch)"),
    Rec(580000000, 9, 2, "UHF TV (31ch-62ch)"), Rec(770000000, 4, 0, "Commercial radio"),
    Rec(961000000, 10, 2, "Commercial radio"),
};

// Every other region.
constexpr AutoModeRecord kTable2[] = {
    Rec(510000, 3, 1, "AM broadcasting"),
    Rec(1800000, 0, 1, "Short wave"),
    Rec(29500000, 0, 0, "Amateur radio etc"),
    Rec(30000000, 0, 1, "Short wave"),
    Rec(50500000, 0, 0, "Amateur radio etc"),
    Rec(59000000, 9, 2, "VHF TV"),
    Rec(76000000, 9, 2, "FM broadcasting"),
    Rec(108000000, 7, 1, "Air Band"),
    Rec(136000000, 4, 3, "Commercial radio"),
    Rec(144000000, 0, 0, "Amateur radio etc"),
    Rec(148005000, 4, 3, "Commercial radio"),
    Rec(156000000, 7, 0, "Marine Radio etc"),
    Rec(157450000, 4, 3, "Commercial radio"),
    Rec(160600000, 7, 0, "Marine Radio etc"),
    Rec(160975000, 4, 3, "Commercial radio"),
    Rec(161500000, 7, 0, "WX Channel"),
    Rec(162900000, 4, 3, "Commercial radio"),
    Rec(174000000, 9, 2, "VHF TV"),
    Rec(222000000, 6, 0, "Amateur radio etc"),
    Rec(225000000, 4, 0, "Commercial radio"),
    Rec(300000000, 10, 1, "Air Band B Band"),
    Rec(336000000, 4, 3, "Commercial radio"),
    Rec(420000000, 7, 0, "Amateur radio etc"),
    Rec(450005000, 4, 3, "Commercial radio"),
    Rec(470000000, 9, 2, "UHF TV"),
    Rec(580000000, 9, 2, "UHF TV"),
    Rec(803000000, 4, 3, "Commercial radio"),
    Rec(850000000, 4, 3, "Commercial radio"),
    Rec(895000000, 4, 3, "Commercial radio"),
    Rec(944000000, 4, 3, "Commercial radio"),
    Rec(989000000, 4, 3, "Commercial radio"),
};

// Regions 2 and 5.
constexpr AutoModeRecord kTable3[] = {
    Rec(504000, 2, 1, "AM broadcasting"),
    Rec(1800000, 0, 1, "Short wave"),
    Rec(30000000, 0, 0, "Commercial radio"),
    Rec(76000000, 0, 0, "Commercial radio"),
    Rec(88000000, 10, 2, "FM broadcasting"),
    Rec(108000000, 7, 1, "Air Band"),
    Rec(137000000, 4, 0, "Amateur radio etc"),
    Rec(174000000, 9, 2, "VHF TV"),
    Rec(222000000, 4, 0, "Commercial radio"),
    Rec(300000000, 7, 1, "Air Band"),
    Rec(320000000, 4, 0, "Commercial radio"),
    Rec(430000000, 7, 0, "Amateur radio etc"),
    Rec(440000000, 4, 0, "Commercial radio"),
    Rec(470000000, 9, 2, "UHF TV"),
    Rec(580000000, 9, 2, "UHF TV"),
    Rec(800000000, 4, 0, "Commercial radio"),
};

// Stops the build if a row is dropped or added by accident; a deliberate change to a table must
// update its count here.
static_assert(std::size(kTable1) == 31 && std::size(kTable2) == 31 && std::size(kTable3) == 16);

} // namespace

// The last record whose lower edge is not above hz wins. In region 2, 100000000 passes the
// 88000000 edge and stops at 108000000, giving mode 2 and step 10; exactly 108000000 gives mode 1
// and step 7. The last band has no upper limit.
void CAutoModeInfo::GetAutoModes(DWORD hz, WORD region, BYTE& mode, BYTE& step) {
    // These stay for a frequency below the first edge, such as 300000. Some records also hold 0
    // and 0, so the caller cannot tell that case from a match.
    mode = 0;
    step = 0;
    // Serves any region not named below, including 0 and 3.
    std::span<const AutoModeRecord> table = kTable2;
    if (region == 1 || region == 4)
        table = kTable1;
    else if (region == 2 || region == 5)
        table = kTable3;
    for (const AutoModeRecord& r : table) {
        // Ending the scan here relies on the edges rising through each table; a row out of order
        // would hide those after it or override the right one.
        if (plat::GetLE32(r.lowerEdge) > hz)
            break;
        mode = r.mode;
        step = r.stepCode;
    }
}
