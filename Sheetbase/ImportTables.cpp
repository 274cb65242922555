#include "Sheetbase/ImportTables.h"

int HeaderCount = 0;
int ImportFieldColumnIds[kImportFieldSlots] = {};
bool ImportStartPending = false;
int ImportStartChannel = 0;
int ImportNumbersFromOne = 1;
