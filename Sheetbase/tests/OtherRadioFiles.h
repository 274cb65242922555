// Radio files of other models, built byte by byte for the viewer's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Packed.h"
#include "Sheetbase/StdMemory.h"

namespace othertest {

using Bytes = std::vector<uint8_t>;

struct FileLayout {
    std::string name;
    int version = 5;
    uint32_t memories = 0;
    int memorySheets = 1;
    uint32_t limits = 0;
    int limitSheets = 1;
    size_t settingsSize = 0; // bytes of the settings block after the records
};

inline size_t RecordSize(const FileLayout& l) {
    return l.version >= 5 ? 295 : 188;
}
inline uint32_t LimitOffset(const FileLayout& l) {
    return static_cast<uint32_t>(94 + l.memories * l.memorySheets * RecordSize(l));
}
inline uint32_t SettingsOffset(const FileLayout& l) {
    return static_cast<uint32_t>(LimitOffset(l) + l.limits * l.limitSheets * RecordSize(l));
}

// A file whose records are all empty.
inline Bytes MakeFile(const FileLayout& l) {
    Bytes f(SettingsOffset(l) + l.settingsSize, 0);
    f[0] = 94;
    std::memcpy(&f[1], l.name.c_str(), std::min<size_t>(l.name.size(), 19));
    f[37] = static_cast<uint8_t>(l.version);
    plat::PutLE32(&f[48], 94);
    plat::PutLE32(&f[52], l.memories);
    f[56] = static_cast<uint8_t>(l.memorySheets);
    plat::PutLE32(&f[57], LimitOffset(l));
    plat::PutLE32(&f[61], l.limits);
    f[65] = static_cast<uint8_t>(l.limitSheets);
    plat::PutLE32(&f[89], SettingsOffset(l));
    return f;
}

// Channel i of the file (memories, then limits) in use with these values.
inline void PutChannel(Bytes& f, const FileLayout& l, size_t i, uint32_t rx, uint32_t tx, int direction,
                       int mode, const char* name = "") {
    uint8_t* r = &f[94 + i * RecordSize(l)];
    r[0] = 1;
    plat::PutLE32(r + 1, rx);
    plat::PutLE32(r + 5, tx);
    r[13] = static_cast<uint8_t>(direction);
    r[14] = static_cast<uint8_t>(mode);
    if (RecordSize(l) == 295) {
        StdMemory m{};
        m.SetName(name);
        std::memcpy(r + 15, m.Bytes() + 15, 30);
        std::memcpy(r + 72, m.Bytes() + 72, 1);
        std::memcpy(r + 86, m.Bytes() + 86, 22);
    } else {
        std::strncpy(reinterpret_cast<char*>(r + 15), name, 14);
    }
}

} // namespace othertest
