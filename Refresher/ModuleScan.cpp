#include "Refresher/ModuleScan.h"

#include <cstring>
#include <fstream>
#include <vector>

#include <elf.h>

#include <wx/dir.h>
#include <wx/filename.h>

namespace {

constexpr std::streamoff kMaxObjectSize = 512LL << 20;

template <class T> bool ReadAt(const std::vector<char>& file, uint64_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

} // namespace

bool ElfExportsSymbol(const wxString& path, const std::string& symbol) {
    std::ifstream in(path.utf8_string(), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxObjectSize)
        return false;
    std::vector<char> file(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(file.data(), size))
        return false;

    Elf64_Ehdr header;
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr))
        return false;
    auto section = [&](uint64_t index, Elf64_Shdr& out) {
        return index < header.e_shnum && ReadAt(file, header.e_shoff + index * sizeof(Elf64_Shdr), out);
    };
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols;
        Elf64_Shdr names;
        if (!section(i, symbols) || symbols.sh_type != SHT_DYNSYM ||
            symbols.sh_entsize != sizeof(Elf64_Sym) || !section(symbols.sh_link, names) ||
            names.sh_offset > file.size() || file.size() - names.sh_offset < names.sh_size)
            continue;
        for (uint64_t s = 0; s < symbols.sh_size / sizeof(Elf64_Sym); ++s) {
            Elf64_Sym sym;
            if (!ReadAt(file, symbols.sh_offset + s * sizeof(Elf64_Sym), sym))
                break;
            if (sym.st_shndx == SHN_UNDEF || sym.st_name >= names.sh_size)
                continue;
            const char* name = file.data() + names.sh_offset + sym.st_name;
            const size_t room = names.sh_size - sym.st_name;
            if (symbol.size() < room && std::memcmp(name, symbol.c_str(), symbol.size() + 1) == 0)
                return true;
        }
    }
    return false;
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
