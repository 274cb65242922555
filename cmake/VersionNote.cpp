// The version record of one program or library: linked empty, the build stamps the project's version into it.
#include <cstdint>

#include "Sheetbase/ElfFile.h"

namespace {

struct VersionRecord {
    uint32_t ownerSize;
    uint32_t descriptorSize;
    uint32_t type;
    char owner[sizeof elf::kVersionOwner];
    uint16_t words[elf::kVersionSize / 2];
};
static_assert(sizeof(VersionRecord) == 12 + sizeof elf::kVersionOwner + elf::kVersionSize);

[[gnu::section(".note.vantrel.version"), gnu::used, gnu::aligned(4)]] const VersionRecord kRecord{
    sizeof elf::kVersionOwner, elf::kVersionSize, elf::kVersionType, "Vantrel", {}};

} // namespace
