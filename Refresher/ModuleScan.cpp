/*
 * Recognises a radio module by its exported symbol, stopping at the first library that matches; a
 * folder that does not exist or cannot be opened counts as holding none.
 */
#include "Refresher/ModuleScan.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include "Sheetbase/ElfFile.h"

bool ElfExportsSymbol(const wxString& path, const std::string& symbol) {
    elf::Image image;
    return image.Load(path.utf8_string()) && image.ExportsSymbol(symbol);
}

bool FolderHoldsRadioModule(const wxString& folder) {
    wxDir dir;
    if (!wxDir::Exists(folder) || !dir.Open(folder))
        return false;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*_V5.so", wxDIR_FILES); more; more = dir.GetNext(&name)) {
        if (ElfExportsSymbol(wxFileName(folder, name).GetFullPath(), "DLLDocTemplateEx"))
            return true;
    }
    return false;
}
