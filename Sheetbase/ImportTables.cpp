/*
 * Defines the process-wide import state, which starts with no table built, no view attached and -1
 * as the row of the last record.
 */
#include "Sheetbase/ImportTables.h"

wchar_t* pHeaders[kImportFieldSlots + 1] = {};
int ColumnCount[kImportFieldSlots] = {};
int HeaderCount = 0;
int ImportFieldColumnIds[kImportFieldSlots] = {};
int ImportRecordBytes = 0;
bool ImportStartPending = false;
int ImportStartChannel = 0;
int ImportNumbersFromOne = 1;
CFormExEx* ImportView = nullptr;
int ImportNextRow = 0;
int ImportLastRecordRow = -1;
std::vector<int> ImportLastRecordLeftOut;
ImportRecordCopy* ImportRecordBuffer = nullptr;
