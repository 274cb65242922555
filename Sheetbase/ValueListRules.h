// The grid view's value lists: a radio code to its combo position and a position back to the code.
#pragma once

#include <cstdint>

// A run of radio codes in the order of a combo list's entries, ended by -1; count is how many entries may be
// searched. The module points it at a table of its own.
struct ValueList {
    int32_t* values = nullptr;
    int32_t count = 0;
};

// Indexes of CFormExEx::m_ValueLists.
enum ValueListIndex : int {
    VL_OFFSET_DIRECTION = 0, // combo list 2
    VL_OFFSET = 1,           // 3
    VL_OPERATING_MODE = 2,   // 4
    VL_TONE_MODE = 3,        // 10
    VL_TX_POWER = 4,         // 11
    VL_SKIP = 5,             // 8
    VL_STEP = 6,             // 9
    VL_DCS_POLARITY = 7,     // 1
    VL_MODULE = 8,           // 0
    VL_PAGER = 9,            // 7
    VL_PAGER_CHANNEL = 10,   // 5
    VL_PAGER_CODE = 11,      // 6
    VL_BANK = 12,            // 12: entry 0 is skipped, entry v shows as 'A' + v
    VL_CTCSS = 13,           // 13
    VL_COLUMN70 = 14,        // 14
    VL_TX_STEP = 15,
    VL_TX_OPERATING_MODE = 16,
    VL_DCS_CODE = 17,
    VL_COUNT = 25,
};

namespace sheetbase {

// The position of value among the first count entries of a value list; 0 when it is not there.
inline short ListPosition(const ValueList& list, int value) {
    if (!list.values)
        return 0;
    for (int i = 0; i < list.count; ++i) {
        if (list.values[i] == -1)
            return 0;
        if (list.values[i] == value)
            return static_cast<short>(i);
    }
    return 0;
}

// The code at a combo position; 0 for a position the list does not reach (no selection counts as 0).
inline int ListEntry(const ValueList& list, int position) {
    if (!list.values || position < 0 || position >= list.count)
        return 0;
    for (int i = 0; i <= position; ++i)
        if (list.values[i] == -1)
            return 0;
    return list.values[position];
}

// True when the list has no entry before its terminator.
inline bool ListIsEmpty(const ValueList& list) {
    return !list.values || list.count <= 0 || list.values[0] == -1;
}

// True when code is one of the list's entries before its terminator.
inline bool ListHolds(const ValueList& list, int code) {
    if (!list.values)
        return false;
    for (int i = 0; i < list.count && list.values[i] != -1; ++i)
        if (list.values[i] == code)
            return true;
    return false;
}

} // namespace sheetbase
