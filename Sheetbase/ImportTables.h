// The import field table the grid views share: which column id each field of an imported record carries.
// One table per process, built on first need and kept until a file import ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/Types.h"

inline constexpr size_t kImportFieldSlots = 103;

// Number of fields including the channel number; 0 while no table is built.
extern int HeaderCount;
// The column id of field k; field 0 is the channel number and holds none.
extern int ImportFieldColumnIds[kImportFieldSlots];

// Import state the wizard's start announcement (UM_IMPORT_START to the view) sets: a start channel is
// pending, its value, and whether the sheet numbers its channels from 1 (1) or from 0 (0).
extern bool ImportStartPending;
extern int ImportStartChannel;
extern int ImportNumbersFromOne;

// What a file import or a clipboard paste tells the import wizard (Portwiz's ImportData): the view that
// receives the records and the channel figures of its sheet.
struct ImportDataStruct {
    HWND owner = nullptr;           // the radio view
    int32_t columnCount = 0;        // number of import fields
    int32_t firstChannelNumber = 0; // the channel proposed first and the lowest accepted
    int32_t availableChannels = 0;  // free channels of the sheet
    int32_t totalChannels = 0;      // channels of the sheet, the highest accepted
};
