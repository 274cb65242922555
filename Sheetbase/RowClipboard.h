// Channel rows on the system clipboard between programs: the registered formats and their bytes.
// "VntRowCount" holds the row count N (32-bit little-endian), "VntStdMemoryU" N StdMemory records,
// "VntDStar" N DStarData records beside them (only from radios that have them); "VntStdMemory", read only,
// N records of the older 188-byte layout.
#pragma once

#include <memory>
#include <span>

#include <wx/dataobj.h>

#include "Sheetbase/StdMemory.h"

namespace sheetbase {

inline constexpr char kRowCountFormat[] = "VntRowCount";
inline constexpr char kStdMemoryUFormat[] = "VntStdMemoryU";
inline constexpr char kStdMemoryFormat[] = "VntStdMemory";
inline constexpr char kDStarFormat[] = "VntDStar";

// The data object holding the rows in the formats, in the order a reader looks for them; "VntDStar" only
// when digital records are given (as many as rows).
std::unique_ptr<wxDataObjectComposite> MakeRowDataObject(std::span<const StdMemory> rows,
                                                         std::span<const DStarData> digital);

// Puts the rows on the clipboard in place of what it held; false when the clipboard could not be opened.
bool CopyRowsToClipboard(std::span<const StdMemory> rows, std::span<const DStarData> digital);

} // namespace sheetbase
