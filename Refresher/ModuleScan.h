// Whether a folder holds a radio module: a "*_V5.so" library that exports DLLDocTemplateEx. The libraries
// are read as files, never loaded, since the folder may be another installation's.
#pragma once

#include <string>

#include <wx/string.h>

// True when the file is a 64-bit ELF object that defines the symbol among its exported (dynamic) symbols.
bool ElfExportsSymbol(const wxString& path, const std::string& symbol);

bool FolderHoldsRadioModule(const wxString& folder);
