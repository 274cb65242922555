// Portwiz's exports for radio modules: the channel import wizard and the channel sort dialog. Modules bind
// the library on first use by file name and look these entries up by their C names.
#pragma once

#include <cstdint>

#include "Platform/Types.h"
#include "Sheetbase/ImportTables.h"

// The per-row import callback: a record of fixed-width UTF-16 fields (valid during the call only), the
// running channel index and the mode (1 overwrite existing channels, 0 take the next empty one).
using ImportRowCallback = void (*)(void* record, int channel, int mode);

// The most column names the sort dialog offers.
inline constexpr int kSortNameSlots = 100;
// The page of the owner view's help book that F1 in the sort dialog opens.
inline constexpr const char* kSortHelpTopic = "sort.htm";

// The sort dialog's options: the caller gives the names, Sort gives the choices.
struct SortOptions {
    int32_t count = 0;     // names offered, at most kSortNameSlots
    int32_t range = 0;     // out: 0 selected channels, 1 all channels
    int32_t order = 0;     // out: 1 ascending, 2 descending, 0 neither
    int32_t firstKey = 0;  // out: position of the first sort column in names + 1; 0 none
    int32_t secondKey = 0; // out: 0 "None", k names[k - 1]; -1 none chosen
    const wchar_t* names[kSortNameSlots] = {};
};

extern "C" {

// Runs the import wizard over the file (".tab", ".csv", ".wpx" or any other name, read as tab-delimited) or,
// for a null file, over the clipboard's text, and hands each chosen row to callback as a record whose fields
// have the given names and widths (data.columnCount of each). True when the wizard ended with Finish; false
// when it was cancelled or the source could not be read (a file's failure is shown). Not re-entrant.
bool ImportData(ImportDataStruct& data, wchar_t** names, int* widths, const wchar_t* file,
                ImportRowCallback callback);

// The sort dialog over options.names, owned by owner. True on OK with the choices in options; false on
// Cancel (range, order and keys then 0) or when the dialog cannot be made.
bool Sort(HWND owner, SortOptions& options);

} // extern "C"
