// Builds a small Windows program image (PE) for tests: headers, one resource section and, when asked, a
// version resource whose fixed file-information block holds the version given.
#pragma once

#include <cstdint>
#include <string>

namespace suitetest {

struct PeVersion {
    uint16_t major = 0, minor = 0, build = 0, revision = 0;
};

// The headers fill file offsets 0 to 0x1FF and the one section follows at 0x200, to be mapped at
// address 0x1000. The tree and the version block are put together in rsrc first, since the headers
// need the padded section's size. Numbers are little-endian throughout.
inline std::string MakePeProgram(const PeVersion& v, bool wide = false, bool withVersion = true) {
    std::string image(0x200, '\0');
    auto put16 = [](std::string& s, size_t at, uint32_t value) {
        // Writing past the end grows the string, so the offsets below need no size check of their
        // own.
        if (s.size() < at + 2)
            s.resize(at + 2, '\0');
        s[at] = static_cast<char>(value & 0xFF);
        s[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    auto put32 = [&](std::string& s, size_t at, uint32_t value) {
        put16(s, at, value & 0xFFFF);
        put16(s, at + 2, value >> 16);
    };
    constexpr uint32_t kPe = 0x40, kRva = 0x1000, kRaw = 0x200;
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, kPe);
    image.replace(kPe, 4, std::string("PE\0\0", 4));
    const uint32_t optionalSize = wide ? 240 : 224;
    put16(image, kPe + 4, wide ? 0x8664 : 0x14C);
    put16(image, kPe + 6, 1); // one section
    put16(image, kPe + 20, optionalSize);
    put16(image, kPe + 22, 0x0102);
    const uint32_t optional = kPe + 24;
    put16(image, optional, wide ? 0x20B : 0x10B);
    // The wide optional header has 16 more bytes before its directory table: the table starts at
    // 0x40 + 24 + 96 = 184, or at 200 when wide. Its entry count sits in the four bytes just
    // before it.
    const uint32_t directories = optional + (wide ? 112 : 96);
    put32(image, directories - 4, 16);

    // The resource tree: version type, name 1, language 0x409, and the data.
    std::string rsrc(0x58, '\0');
    put16(rsrc, 14, 1);
    put32(rsrc, 16, withVersion ? 16 : 3); // without: an icon only
    // The high bit marks a further directory at that offset from the section's start. Each level
    // takes 0x18 bytes, a 16-byte header and one 8-byte entry, hence 0x18 and 0x30; the last entry
    // has no high bit and leads to the data entry at 0x48.
    put32(rsrc, 20, 0x80000018);
    put16(rsrc, 0x18 + 14, 1);
    put32(rsrc, 0x18 + 16, 1);
    put32(rsrc, 0x18 + 20, 0x80000030);
    put16(rsrc, 0x30 + 14, 1);
    put32(rsrc, 0x30 + 16, 0x409);
    put32(rsrc, 0x30 + 20, 0x48);
    std::string info(40 + 52, '\0');
    put16(info, 0, static_cast<uint32_t>(info.size()));
    put16(info, 2, 52);
    const std::string key = "VS_VERSION_INFO";
    // The key is UTF-16, so its 15 characters end at 6 + 30 = 36; the terminator and padding,
    // already zero, carry on to the 4-byte boundary at 40 where the fixed block starts.
    for (size_t i = 0; i < key.size(); ++i)
        put16(info, 6 + 2 * i, static_cast<unsigned char>(key[i]));
    put32(info, 40, 0xFEEF04BD);
    put32(info, 44, 0x00010000);
    put32(info, 48, static_cast<uint32_t>(v.major) << 16 | v.minor);
    put32(info, 52, static_cast<uint32_t>(v.build) << 16 | v.revision);
    put32(info, 56, static_cast<uint32_t>(v.major) << 16 | v.minor);
    put32(info, 60, static_cast<uint32_t>(v.build) << 16 | v.revision);
    // The data entry takes an address in the mapped image, not an offset in the section; the block
    // is appended right behind the 0x58 bytes of the tree.
    put32(rsrc, 0x48, kRva + 0x58);
    put32(rsrc, 0x4C, static_cast<uint32_t>(info.size()));
    rsrc += info;
    // Rounds up to whole 0x200-byte file units: 0x58 + 92 = 180 bytes become 512.
    rsrc.resize((rsrc.size() + 0x1FF) & ~size_t{0x1FF}, '\0');

    // Entry 2 of the directory table, at 8 bytes an entry, is the resource directory.
    put32(image, directories + 2 * 8, kRva);
    put32(image, directories + 2 * 8 + 4, static_cast<uint32_t>(rsrc.size()));
    const uint32_t section = optional + optionalSize;
    image.replace(section, 5, ".rsrc");
    put32(image, section + 8, static_cast<uint32_t>(rsrc.size()));
    put32(image, section + 12, kRva);
    put32(image, section + 16, static_cast<uint32_t>(rsrc.size()));
    put32(image, section + 20, kRaw);
    image.resize(kRaw, '\0');
    return image + rsrc;
}

} // namespace suitetest
