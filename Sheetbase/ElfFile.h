// Reading the suite's own programs and libraries as files, never loading them: their exported symbols and the
// version record each carries. Standard library only, so that the build's stamping tool compiles it too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <elf.h>

namespace elf {

// The version record: an ELF note of this owner and type whose descriptor holds the major, minor, build and
// revision words (16 bits each, little-endian). Every program and library links it empty
// (cmake/VersionNote.cpp) and the build stamps the project's version into it (cmake/VersionStamp.cpp).
inline constexpr char kVersionOwner[] = "Vantrel";
inline constexpr uint32_t kVersionType = 1;
inline constexpr uint32_t kVersionSize = 8;

// A 64-bit little-endian ELF file read whole; every offset taken from it is checked against its size.
class Image {
public:
    // False when the file cannot be read, is larger than maxBytes or is no such ELF file.
    bool Load(const std::string& path, uint64_t maxBytes = uint64_t(512) << 20);

    // Whether the file defines the symbol among its exported (dynamic) symbols.
    bool ExportsSymbol(const std::string& symbol) const;
    // Where in the file the version record's descriptor lies; none when the file carries no record.
    std::optional<uint64_t> VersionRecordOffset() const;
    // The version record's words (major, minor, build, revision); none when the file carries no record.
    std::optional<std::array<uint16_t, kVersionSize / 2>> VersionWords() const;

private:
    bool Section(uint64_t index, Elf64_Shdr& out) const;
    template <class T> bool ReadAt(uint64_t offset, T& out) const;

    std::vector<char> m_bytes;
    Elf64_Ehdr m_header{};
};

} // namespace elf
