// The automatic operating mode and tuning step of a frequency, from a built-in table per radio region.
#pragma once

#include <cstddef>

#include "Platform/Types.h"

// One range of an automatic-mode table, from its lower edge up to the next record's.
#pragma pack(push, 1)
struct AutoModeRecord {
    BYTE lowerEdge[4];    // Hz, little-endian
    BYTE stepCode;        // StdMemory's step code
    BYTE mode;            // StdMemory's operating-mode code
    char description[25]; // what the range is, for people; zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(AutoModeRecord) == 31);
static_assert(offsetof(AutoModeRecord, stepCode) == 4);
static_assert(offsetof(AutoModeRecord, mode) == 5);
static_assert(offsetof(AutoModeRecord, description) == 6);

class CAutoModeInfo {
public:
    // The mode and step of hz in the table of a region: 1 and 4 one table, 2 and 5 another, anything else
    // the third. Both are 0 below the table's first edge.
    static void GetAutoModes(DWORD hz, WORD region, BYTE& mode, BYTE& step);
};
