// Reading the grid view's value lists: a combo position back to the radio code it stands for.
#pragma once

#include "Sheetbase/FormExEx.h"

namespace sheetbase {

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
