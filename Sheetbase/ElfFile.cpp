/*
 * Reads an ELF file whole into memory and answers questions about its exported symbols and its
 * version record from the section table. Load fills the bytes and the header and has to succeed
 * first; the queries then walk the sections through Section and ReadAt, which refuse a place
 * outside the bytes. A failed Load leaves no bytes, so later queries find nothing.
 */
#include "Sheetbase/ElfFile.h"

#include <cstring>
#include <fstream>

namespace elf {

namespace {

// Rounds up to the 4-byte boundary notes are laid out on: 5 becomes 8, 8 stays 8.
uint64_t Padded(uint64_t size) {
    return (size + 3) & ~uint64_t(3);
}

} // namespace

template <class T> bool Image::ReadAt(uint64_t offset, T& out) const {
    // Subtracting from the size, rather than adding to the offset, keeps a huge offset from
    // wrapping round.
    if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(T))
        return false;
    // The offset may be unaligned for T, hence a copy and no pointer cast.
    std::memcpy(&out, m_bytes.data() + offset, sizeof(T));
    return true;
}

bool Image::Load(const std::string& path, uint64_t maxBytes) {
    m_bytes.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > maxBytes)
        return false;
    m_bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(m_bytes.data(), size)) {
        m_bytes.clear();
        return false;
    }
    // Section steps by sizeof(Elf64_Shdr), so a table with entries of another size is refused
    // here.
    if (!ReadAt(0, m_header) || std::memcmp(m_header.e_ident, ELFMAG, SELFMAG) != 0 ||
        m_header.e_ident[EI_CLASS] != ELFCLASS64 || m_header.e_ident[EI_DATA] != ELFDATA2LSB ||
        m_header.e_shentsize != sizeof(Elf64_Shdr)) {
        m_bytes.clear();
        return false;
    }
    return true;
}

bool Image::Section(uint64_t index, Elf64_Shdr& out) const {
    // With e_shoff inside the file, the sum below cannot overflow.
    return index < m_header.e_shnum && m_header.e_shoff <= m_bytes.size() &&
           ReadAt(m_header.e_shoff + index * sizeof(Elf64_Shdr), out);
}

bool Image::ExportsSymbol(const std::string& symbol) const {
    for (uint64_t i = 0; i < m_header.e_shnum; ++i) {
        Elf64_Shdr symbols;
        Elf64_Shdr names;
        if (!Section(i, symbols) || symbols.sh_type != SHT_DYNSYM ||
            symbols.sh_entsize != sizeof(Elf64_Sym) || !Section(symbols.sh_link, names) ||
            names.sh_offset > m_bytes.size() || m_bytes.size() - names.sh_offset < names.sh_size)
            continue;
        for (uint64_t s = 0; s < symbols.sh_size / sizeof(Elf64_Sym); ++s) {
            Elf64_Sym sym;
            if (!ReadAt(symbols.sh_offset + s * sizeof(Elf64_Sym), sym))
                break;
            // Undefined entries are symbols the file imports, not ones it exports.
            if (sym.st_shndx == SHN_UNDEF || sym.st_name >= names.sh_size)
                continue;
            const char* name = m_bytes.data() + names.sh_offset + sym.st_name;
            const uint64_t room = names.sh_size - sym.st_name;
            // The terminating zero is compared too, so "Open" does not match "OpenFile"; the room
            // check keeps that read inside the names.
            if (symbol.size() < room && std::memcmp(name, symbol.c_str(), symbol.size() + 1) == 0)
                return true;
        }
    }
    return false;
}

std::optional<uint64_t> Image::VersionRecordOffset() const {
    // Counts the terminating zero, as n_namesz does.
    constexpr uint64_t ownerSize = sizeof kVersionOwner;
    for (uint64_t i = 0; i < m_header.e_shnum; ++i) {
        Elf64_Shdr notes;
        if (!Section(i, notes) || notes.sh_type != SHT_NOTE || notes.sh_offset > m_bytes.size() ||
            m_bytes.size() - notes.sh_offset < notes.sh_size)
            continue;
        const uint64_t end = notes.sh_offset + notes.sh_size;
        for (uint64_t at = notes.sh_offset; end - at >= sizeof(Elf64_Nhdr);) {
            Elf64_Nhdr note;
            if (!ReadAt(at, note))
                break;
            const uint64_t owner = at + sizeof note;
            const uint64_t desc = owner + Padded(note.n_namesz);
            // This check also keeps the next note's start at or before end, so the loop's
            // subtraction cannot wrap.
            if (desc > end || end - desc < Padded(note.n_descsz))
                break;
            if (note.n_namesz == ownerSize && note.n_type == kVersionType && note.n_descsz == kVersionSize &&
                std::memcmp(m_bytes.data() + owner, kVersionOwner, ownerSize) == 0)
                return desc;
            at = desc + Padded(note.n_descsz);
        }
    }
    return std::nullopt;
}

std::optional<std::array<uint16_t, kVersionSize / 2>> Image::VersionWords() const {
    const std::optional<uint64_t> offset = VersionRecordOffset();
    if (!offset)
        return std::nullopt;
    std::array<uint16_t, kVersionSize / 2> words{};
    for (size_t i = 0; i < words.size(); ++i) {
        // Unsigned bytes avoid sign extension: 0x02, 0x01 gives 0x0102.
        const auto* b = reinterpret_cast<const unsigned char*>(m_bytes.data() + *offset + 2 * i);
        words[i] = static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    return words;
}

} // namespace elf
