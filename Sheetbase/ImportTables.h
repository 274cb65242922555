// The import field table the grid views share: which fields an imported record carries, their titles and
// widths, and the state of the import or paste under way. One table per process, built on first need and
// kept until a file import ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Types.h"

class CFormExEx;

inline constexpr size_t kImportFieldSlots = 103;
inline constexpr size_t kImportTitleUnits = 1024;

// The field titles (entry 0 "Channel Number"), ended by a null entry; they point into one title buffer.
extern wchar_t* pHeaders[kImportFieldSlots + 1];
// The width in characters of each field; 0 after the last.
extern int ColumnCount[kImportFieldSlots];
// Number of fields including the channel number; 0 while no table is built.
extern int HeaderCount;
// The column id of field k; field 0 is the channel number and holds none.
extern int ImportFieldColumnIds[kImportFieldSlots];
// Bytes of one record of the current table: 2 x the sum of the widths.
extern int ImportRecordBytes;

// Import state the wizard's start announcement (UM_IMPORT_START to the view) sets: a start channel is
// pending, its value, and whether the sheet numbers its channels from 1 (1) or from 0 (0).
extern bool ImportStartPending;
extern int ImportStartChannel;
extern int ImportNumbersFromOne;
// The view an import or paste writes into; null outside one.
extern CFormExEx* ImportView;
// Grid row of the last record placed without a channel number; 0 = none yet.
extern int ImportNextRow;
// Grid row the last record went to; -1 when it was left out.
extern int ImportLastRecordRow;
// The fields of the last record whose value the row did not take as it stands (a step its band lacks, a
// word it does not know, a name or comment cut to what the radio holds); the rest of the record went in.
extern std::vector<int> ImportLastRecordLeftOut;

// What the view hands the import wizard.
struct ImportDataStruct {
    HWND owner = nullptr;           // the view, which receives UM_IMPORT_START and UM_BULK_UPDATE
    int32_t columnCount = 0;        // fields of a record
    int32_t firstChannelNumber = 0; // the start channel proposed, and the lowest accepted
    int32_t availableChannels = 0;  // shown as the free count
    int32_t totalChannels = 0;      // the highest channel accepted
};

// The record copy each record is read from, and where each field starts in it (in UTF-16 units).
struct ImportRecordCopy {
    std::vector<char16_t> units;
    std::vector<size_t> fieldStarts;
};
extern ImportRecordCopy* ImportRecordBuffer;

// The wizard's per-record callback: the record's fields of the current table laid end to end in UTF-16,
// each ending at its first NUL or its width. A null record with channel 99999 resets the automatic
// placement. Mode 0 places records on the next empty channel, nonzero overwrites.
extern "C" void ImportFuncProcEx(void* record, int channel, int mode);
