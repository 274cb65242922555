#include "Sheetbase/ImportTables.h"

int HeaderCount = 0;
int ImportFieldColumnIds[kImportFieldSlots] = {};
