// The suite helpers' path joining and file-information reader: a file of their own, since the updater
// compiles them in rather than link the library they belong to.
#include <cstdio>

#include <wx/filename.h>

#include "Sheetbase/ElfFile.h"
#include "Sheetbase/SuiteHelpers.h"

namespace {

constexpr size_t kChecksumPiece = 1024;

// Little-endian reads of a file at a place; false when the file ends before.
bool ReadAt(FILE* f, uint32_t offset, void* out, size_t n) {
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}
bool Read16(FILE* f, uint32_t offset, uint16_t& v) {
    unsigned char b[2];
    if (!ReadAt(f, offset, b, 2))
        return false;
    v = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
}
bool Read32(FILE* f, uint32_t offset, uint32_t& v) {
    unsigned char b[4];
    if (!ReadAt(f, offset, b, 4))
        return false;
    v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
        static_cast<uint32_t>(b[3]) << 24;
    return true;
}

// The fixed file-information block of a Windows program's version resource (a PE image): the root of its
// resource tree, the version type (16), its first name and first language, and the block after the
// "VS_VERSION_INFO" key. Every offset comes from the file, so each is read within the file or not at all.
bool ReadPeFileVersion(FILE* f, FileVersionWords& v) {
    uint16_t mz = 0;
    uint32_t pe = 0, signature = 0;
    if (!Read16(f, 0, mz) || mz != 0x5A4D || !Read32(f, 0x3C, pe) || !Read32(f, pe, signature) ||
        signature != 0x00004550)
        return false;
    uint16_t sections = 0, optionalSize = 0, magic = 0;
    if (!Read16(f, pe + 6, sections) || !Read16(f, pe + 20, optionalSize) || !Read16(f, pe + 24, magic))
        return false;
    const uint32_t optional = pe + 24;
    uint32_t directories = 0;
    if (magic == 0x10B)
        directories = optional + 96;
    else if (magic == 0x20B)
        directories = optional + 112;
    else
        return false;
    uint32_t count = 0, resourceRva = 0;
    if (!Read32(f, directories - 4, count) || count <= 2 || directories + 3 * 8 > optional + optionalSize ||
        !Read32(f, directories + 2 * 8, resourceRva) || resourceRva == 0)
        return false;
    const uint32_t sectionTable = optional + optionalSize;
    auto fileOffset = [&](uint32_t rva, uint32_t& offset) {
        for (uint16_t i = 0; i < sections; ++i) {
            uint32_t address = 0, rawSize = 0, raw = 0;
            const uint32_t at = sectionTable + 40u * i;
            if (!Read32(f, at + 12, address) || !Read32(f, at + 16, rawSize) || !Read32(f, at + 20, raw))
                return false;
            if (rva >= address && rva - address < rawSize) {
                offset = raw + (rva - address);
                return true;
            }
        }
        return false;
    };
    uint32_t root = 0;
    if (!fileOffset(resourceRva, root))
        return false;
    // One level of the tree: the entry with the id wanted (any entry when wanted < 0); its offset from the
    // root, with the high bit telling a directory.
    auto entry = [&](uint32_t directory, long wanted, uint32_t& target) {
        uint16_t named = 0, ids = 0;
        if (!Read16(f, directory + 12, named) || !Read16(f, directory + 14, ids))
            return false;
        for (uint32_t i = 0; i < static_cast<uint32_t>(named) + ids; ++i) {
            uint32_t name = 0;
            if (!Read32(f, directory + 16 + 8 * i, name) || !Read32(f, directory + 20 + 8 * i, target))
                return false;
            if (wanted < 0 || (!(name & 0x80000000u) && name == static_cast<uint32_t>(wanted)))
                return true;
        }
        return false;
    };
    uint32_t type = 0, name = 0, language = 0;
    if (!entry(root, 16, type) || !(type & 0x80000000u) || !entry(root + (type & 0x7FFFFFFFu), -1, name) ||
        !(name & 0x80000000u) || !entry(root + (name & 0x7FFFFFFFu), -1, language) ||
        (language & 0x80000000u))
        return false;
    uint32_t dataRva = 0, dataSize = 0, data = 0;
    if (!Read32(f, root + language, dataRva) || !Read32(f, root + language + 4, dataSize) ||
        !fileOffset(dataRva, data))
        return false;
    // VS_VERSIONINFO: length, value length, type, the key in UTF-16, then the block on a 4-byte boundary.
    static const char key[] = "VS_VERSION_INFO";
    unsigned char head[40] = {};
    if (dataSize < sizeof head + 52 || !ReadAt(f, data, head, sizeof head))
        return false;
    for (size_t i = 0; i < sizeof key; ++i)
        if (head[6 + 2 * i] != static_cast<unsigned char>(key[i]) || head[7 + 2 * i] != 0)
            return false;
    uint16_t valueLength = 0;
    uint32_t fixedSignature = 0, ms = 0, ls = 0;
    if (!Read16(f, data + 2, valueLength) || valueLength < 52 || !Read32(f, data + 40, fixedSignature) ||
        fixedSignature != 0xFEEF04BDu || !Read32(f, data + 48, ms) || !Read32(f, data + 52, ls))
        return false;
    v.major = static_cast<WORD>(ms >> 16);
    v.minor = static_cast<WORD>(ms & 0xFFFF);
    v.build = static_cast<WORD>(ls >> 16);
    v.revision = static_cast<WORD>(ls & 0xFFFF);
    return true;
}

} // namespace

wxString AppendPath(const wxString& folder, const wxString& name) {
    if (folder.EndsWith(wxFILE_SEP_PATH))
        return folder + name;
    return folder + wxFILE_SEP_PATH + name;
}

// ---- file information

bool GetFileVersionSizeChecksum(const wxString& path, WORD& major, WORD& minor, WORD& build, WORD& revision,
                                DWORD& size, WORD& checksum) {
    major = minor = build = revision = 0;
    size = 0;
    checksum = 0;
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    const wxULongLong listed = wxFileName::GetSize(path);
    if (listed != wxInvalidSize)
        size = static_cast<DWORD>(listed.GetValue());

    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f)
        return false;
    // Our programs and libraries carry the version record the build stamped into them; Windows programs
    // their version resource.
    unsigned char magic[4] = {};
    const bool elfFile = std::fread(magic, 1, 4, f) == 4 && magic[0] == 0x7F && magic[1] == 'E' &&
                         magic[2] == 'L' && magic[3] == 'F';
    FileVersionWords v;
    bool versioned = false;
    if (elfFile) {
        elf::Image image;
        const auto words = image.Load(path.utf8_string()) ? image.VersionWords() : std::nullopt;
        if (words) {
            v = FileVersionWords{(*words)[0], (*words)[1], (*words)[2], (*words)[3]};
            versioned = true;
        }
    } else {
        versioned = ReadPeFileVersion(f, v);
    }
    if (!versioned && !path.Contains(".chm") && !path.Contains(".htb")) {
        std::fclose(f);
        return false;
    }
    major = v.major;
    minor = v.minor;
    build = v.build;
    revision = v.revision;
    std::rewind(f);
    DWORD read = 0;
    WORD sum = 0;
    unsigned char piece[kChecksumPiece];
    for (;;) {
        const size_t n = std::fread(piece, 1, sizeof piece, f);
        if (std::ferror(f)) {
            std::fclose(f);
            return false;
        }
        read += static_cast<DWORD>(n);
        for (size_t i = 0; i < n; ++i)
            sum = static_cast<WORD>(sum + piece[i]);
        if (n < sizeof piece)
            break;
    }
    std::fclose(f);
    size = read;
    checksum = sum;
    return true;
}

wxString GetLegalNotice(const wxString& /*path*/) {
    return wxString::FromUTF8("Copyright \xC2\xA9 Vantrel. All rights reserved.");
}
