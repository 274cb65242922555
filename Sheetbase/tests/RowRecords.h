// Channel records and value lists shared by the row codec's tests and the grid view's row tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "Sheetbase/StdMemory.h"
#include "Sheetbase/ValueListRules.h"

namespace sheetbase::test {

// The radio's value lists, in combo order.
inline int32_t kDirections[] = {0, 1, 2, 5, 7, -1};
// The lists keep combo order, so a position is not a code: the third entry here is 13, not 2. The
// closing -1 ends the list.
inline int32_t kModes[] = {0, 1, 13, 3, -1};
inline int32_t kToneModes[] = {0, 1, 2, 3, 9, 10, -1};
inline int32_t kPowers[] = {2, 1, 0, -1};
inline int32_t kSkips[] = {0, 1, 2, -1};
inline int32_t kSteps[] = {0, 2, 4, 7, 9, -1};
inline int32_t kPolarities[] = {0, 1, 2, 3, -1};
inline int32_t kPagers[] = {0, 1, 2, 3, -1};
// 0xFF stands ahead of bank 0 and is the value the no-bank case below stores.
inline int32_t kBanks[] = {0xFF, 0, 1, 2, 3, -1};
inline int32_t kColumn70[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
inline int32_t kTxModes[] = {0, 1, 13, -1};

// The lists above where the row codec looks for them; the tone list is each test's own.
inline std::array<ValueList, VL_COUNT> RadioLists() {
    // Value-initialised, so a slot that is not set below, such as the tone list's, stays zeroed
    // until the test fills it in.
    std::array<ValueList, VL_COUNT> lists{};
    auto set = [&lists](int index, int32_t* values, size_t size) {
        // The size counts the closing -1 too: kPowers has three codes and is entered with 4.
        lists[index] = {values, static_cast<int32_t>(size)};
    };
    set(VL_OFFSET_DIRECTION, kDirections, std::size(kDirections));
    set(VL_OPERATING_MODE, kModes, std::size(kModes));
    set(VL_TONE_MODE, kToneModes, std::size(kToneModes));
    set(VL_TX_POWER, kPowers, std::size(kPowers));
    set(VL_SKIP, kSkips, std::size(kSkips));
    set(VL_STEP, kSteps, std::size(kSteps));
    set(VL_TX_STEP, kSteps, std::size(kSteps));
    set(VL_DCS_POLARITY, kPolarities, std::size(kPolarities));
    set(VL_PAGER, kPagers, std::size(kPagers));
    set(VL_PAGER_CHANNEL, kPagers, std::size(kPagers));
    set(VL_PAGER_CODE, kPagers, std::size(kPagers));
    set(VL_BANK, kBanks, std::size(kBanks));
    set(VL_COLUMN70, kColumn70, std::size(kColumn70));
    set(VL_TX_OPERATING_MODE, kTxModes, std::size(kTxModes));
    return lists;
}

// A repeater channel with every field the row codec converts set to something other than its default.
inline StdMemory FullRecord() {
    StdMemory r{};
    r.inUse = 1;
    // The frequencies and the direction have to agree: 146940000 - 600000 = 146340000, a minus
    // shift, which is direction 1. A case that moves one of them must adjust the others.
    r.rxFrequency = 146940000;
    r.txFrequency = 146340000;
    r.offsetFrequency = 600000;
    r.offsetDirection = 1;
    r.offsetReverse = 1;
    r.operatingMode = 3;
    r.SetName("REPEATER");
    r.showName = 1;
    r.toneMode = 2;
    r.ctcssTone = 12;
    r.rxCtcssTone = 20;
    r.SetDcsCode(47);
    r.SetRxDcsCode(80);
    r.dcsPolarity = 2;
    r.txPower = 0;
    r.skip = 2;
    r.step = 4;
    r.txStep = 7;
    r.mask = 1;
    r.attenuator = 1;
    r.txInhibit = 1;
    r.aniCode = 3;
    r.pager = 1;
    r.pagerChannel = 2;
    r.pagerCode = 3;
    r.column25Flag = 1;
    r.column26Flag = 1;
    // Banks 1 and 9 are the lowest bits of their bytes and bank 24 is the highest bit of the
    // third, so all three bank bytes are in use.
    for (int bank : {1, 9, 24})
        r.SetInBank(bank, true);
    r.bank = 2;
    r.bankChannel = 17;
    r.SetComment("Club repeater, Thursday net");
    r.clockShift = 1;
    r.halfDeviation = 1;
    r.column56Value = 5;
    r.column57Value = 33;
    r.column58Value = 9;
    r.column59Value = 4;
    r.column70Value = 6;
    r.column86Value = 2;
    r.latitude = 45.5f;
    r.longitude = -122.25f;
    r.txOperatingMode = 13;
    r.SetUtcOffset(-480);
    // These values go in by column id. SetAreaFieldValue writes just the field's own bits and
    // keeps its neighbours in a shared byte, so the order of the entries does not matter.
    const std::pair<int, int> areaFields[] = {{COL_FIELD_88, 200}, {COL_FIELD_90, 11},   {COL_FIELD_91, 2},
                                              {COL_FIELD_92, 1},   {COL_FIELD_93, 1},    {COL_FIELD_94, 1},
                                              {COL_COLOR_CODE, 9}, {COL_FIELD_98, 3},    {COL_FIELD_99, 1},
                                              {COL_FIELD_101, 40}, {COL_FIELD_102, 250}, {COL_FIELD_103, 1}};
    for (auto [colId, value] : areaFields)
        SetAreaFieldValue(r, colId, value);
    return r;
}

// Changes of the full record that together take every field through its other values.
struct RecordCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It edits the
    // record in place: what a case does not name keeps its value from FullRecord.
    void (*change)(StdMemory&);
};
inline const RecordCase kRecordCases[] = {
    {"minus repeater", [](StdMemory&) {}},
    {"plus, long name, no bank, west of UTC",
     [](StdMemory& r) {
         // 147300000 + 600000 = 147900000; the offset frequency stays at 600000 from the full
         // record, so only the direction turns to 2.
         r.rxFrequency = 147300000;
         r.txFrequency = 147900000;
         r.offsetDirection = 2;
         // 24 characters is the longest name a record holds: 14 in the first part and 10 in the
         // extension.
         r.SetName("ABCDEFGHIJKLMNOPQRSTUVWX");
         r.showName = 0;
         r.bank = 0xFF;
         r.bankChannel = -1;
         r.latitude = -33.75f;
         r.longitude = 151.5f;
         r.SetUtcOffset(330);
         r.txPower = 2;
     }},
    {"simplex DV without position",
     [](StdMemory& r) {
         // Taken from the receive frequency, so the two stay equal if FullRecord changes; offset
         // and direction are then 0.
         r.txFrequency = r.rxFrequency;
         r.offsetFrequency = 0;
         r.offsetDirection = 0;
         r.operatingMode = 13;
         r.toneMode = 0;
         r.latitude = 0.0f;
         r.longitude = 0.0f;
         r.SetUtcOffset(0);
         r.SetComment("");
     }},
    {"split to another band",
     [](StdMemory& r) {
         // With direction 5 the transmit frequency stands by itself, and the offset is 0 instead
         // of the distance between the two.
         r.txFrequency = 446000000;
         r.offsetFrequency = 0;
         r.offsetDirection = 5;
         r.skip = 0;
         r.mask = 0;
     }},
    {"no transmit",
     [](StdMemory& r) {
         r.txFrequency = 0;
         r.offsetFrequency = 0;
         r.offsetDirection = 7;
     }},
};

// The byte offsets at which two records differ, for the failure message.
inline std::string Differences(const StdMemory& a, const StdMemory& b) {
    // Equal records give an empty string. Bank 2 against 0xFF, with all else equal, gives
    // "62:2/255 ": offset, then the byte of a, then that of b.
    std::string out;
    for (size_t i = 0; i < sizeof(StdMemory); ++i)
        if (a.Bytes()[i] != b.Bytes()[i])
            out += std::to_string(i) + ":" + std::to_string(a.Bytes()[i]) + "/" +
                   std::to_string(b.Bytes()[i]) + " ";
    return out;
}

} // namespace sheetbase::test
