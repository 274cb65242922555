// The build's stamping step: writes a version into the version record of a built program or library.
//     VersionStamp <file> <major>.<minor>.<build>.<revision>
#include <cstdio>
#include <fstream>
#include <string>

#include "Sheetbase/ElfFile.h"

namespace {

// Four dotted decimal words.
bool ParseVersion(const std::string& text, unsigned char out[elf::kVersionSize]) {
    size_t at = 0;
    for (unsigned i = 0; i < elf::kVersionSize / 2; ++i) {
        // The last word takes all the remaining text, so a fifth part is caught: in "1.2.3.4.5" it
        // is "4.5", whose dot fails the digit check. With fewer than four parts a dot is not found
        // and the text is refused.
        const size_t end = i + 1 < elf::kVersionSize / 2 ? text.find('.', at) : text.size();
        const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The length and digit checks come before std::stoul, which would throw on text without
        // digits or on a number too large for it. "65536" passes both and fails on the range.
        if (end == std::string::npos || part.empty() || part.size() > 5 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoul(part) > 0xFFFF)
            return false;
        const unsigned long word = std::stoul(part);
        // Low byte first, whatever the host's byte order: 300 (0x012C) is stored as 2C 01.
        out[2 * i] = static_cast<unsigned char>(word & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>(word >> 8);
        at = end + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    unsigned char words[elf::kVersionSize];
    if (argc != 3 || !ParseVersion(argv[2], words)) {
        std::fprintf(stderr, "usage: VersionStamp <file> <major>.<minor>.<build>.<revision>\n");
        return 2;
    }
    elf::Image image;
    const std::optional<uint64_t> offset =
        image.Load(argv[1]) ? image.VersionRecordOffset() : std::optional<uint64_t>();
    if (!offset) {
        std::fprintf(stderr, "VersionStamp: %s carries no version record\n", argv[1]);
        return 1;
    }
    // Opening for both in and out keeps the file's contents; out alone would empty it.
    std::fstream file(argv[1], std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(*offset));
    file.write(reinterpret_cast<const char*>(words), sizeof words);
    // Closing flushes the buffer, so the one check below covers a failed open, seek, write or
    // flush.
    file.close();
    if (!file) {
        std::fprintf(stderr, "VersionStamp: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
