#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include <wx/filename.h>

#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "Sheetbase/OtherRadioFile.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

namespace tunerdeck {

namespace {

// Resource strings of the load errors.
constexpr UINT IDS_NOT_RADIO_FILE = 4226;
constexpr UINT IDS_NEEDS_UPDATE = 4227;
constexpr UINT IDS_INVALID_FORMAT = 4228;
constexpr UINT IDS_CANNOT_CONVERT = 4229;
constexpr UINT IDS_OTHER_RADIO = 4230;

// The first line a clone file of this radio begins with, and the line that begins its data.
constexpr char kCloneRadioCode[] = "00000000";
constexpr char kCloneLinePrefix[] = "0000";
constexpr size_t kCloneLineLength = 79;
// Far above any line of a clone file; a longer one is no clone file and is not held in memory.
constexpr size_t kMaxCloneLine = 1024;

BYTE* Bytes(Ftm300DocumentData& data) {
    return reinterpret_cast<BYTE*>(&data);
}

// A record section of a file layout: where it starts, and its sheets and records per sheet in this
// document (which bound what a file's header may ask for).
struct Section {
    size_t offset;
    StdMemory* target;
    int sheets;
    int records;
    int headerField; // the section's entry in the header's table
};

std::array<Section, 4> SectionsOf(Ftm300DocumentData& data, size_t memories, size_t pms, size_t home,
                                  size_t vfo) {
    return {{
        {memories, data.memories, 1, kMemoryCount, fileheader::kMemorySection},
        {pms, data.pms, 1, kPmsCount, fileheader::kPmsSection},
        {home, data.homeA, 2, kHomeCount, fileheader::kHomeSection}, // Home A, then Home B
        {vfo, data.vfos, 2, kHomeCount, fileheader::kVfoSection},
    }};
}

// The sheets and records of a section that both the file's header and the document have.
int HeaderSheets(const BYTE* header, const Section& s) {
    return std::min<int>(header[s.headerField + 8], s.sheets);
}
int HeaderRecords(const BYTE* header, const Section& s) {
    return static_cast<int>(std::min<uint32_t>(plat::GetLE32(header + s.headerField + 4), s.records));
}

// Where the radio-menu settings block (stamps, DTMF, menu settings), the tag and the image lie in the
// older layouts.
constexpr size_t kOld188Stamps = 210466;
constexpr size_t kOld188Tag = 272382;
constexpr size_t kOld188Image = 272391;
constexpr size_t kOld88Stamps = 98566;
constexpr size_t kOld88Image = 160491;

// Rebuilds the body of a version 3 or 4 file with 188-byte records, which `data` holds as read.
void ConvertOldDocument(Ftm300DocumentData& data) {
    const std::vector<BYTE> old(Bytes(data), Bytes(data) + kOldStdMemoryFileSize);
    for (const Section& s : SectionsOf(data, 94, 187906, 208586, 206706)) {
        std::memset(static_cast<void*>(s.target), 0, sizeof(StdMemory) * s.sheets * s.records);
        const int sheets = HeaderSheets(old.data(), s);
        const int records = HeaderRecords(old.data(), s);
        for (int sheet = 0; sheet < sheets; ++sheet)
            for (int r = 0; r < records; ++r) {
                const size_t index = static_cast<size_t>(sheet) * s.records + r;
                const BYTE* source = old.data() + s.offset + index * kOldStdMemorySize;
                if (source[0] & 1)
                    ConvertStdMemory(s.target[index],
                                     std::span<const BYTE, kOldStdMemorySize>(source, kOldStdMemorySize));
            }
    }
    std::memcpy(data.radioSettings, old.data() + kOld188Stamps, kRadioSettingsSize);
    std::memcpy(data.imageTag, old.data() + kOld188Tag, kImageTagSize);
    std::memcpy(data.readImage, old.data() + kOld188Image, kImageSize);
}

// Rebuilds a version 2 file (header and a full body) in the current layout. The tag is not carried.
void ConvertOldHeader(std::span<const BYTE> old, Ftm300DocumentData& data) {
    for (const Section& s : SectionsOf(data, 94, 88006, 97686, 96806)) {
        const int sheets = HeaderSheets(old.data(), s);
        const int records = HeaderRecords(old.data(), s);
        for (int sheet = 0; sheet < sheets; ++sheet)
            for (int r = 0; r < records; ++r) {
                const size_t index = static_cast<size_t>(sheet) * s.records + r;
                ConvertOldRecord(s.target[index],
                                 old.subspan(s.offset + index * kRecord88Size).first<kRecord88Size>());
            }
    }
    std::memcpy(data.radioSettings, old.data() + kOld88Stamps, kRadioSettingsSize);
    std::memcpy(data.readImage, old.data() + kOld88Image, kImageSize);
}

// Whether `count` records of `size` bytes from `offset` lie inside the file.
bool Inside(std::span<const BYTE> file, uint64_t offset, uint64_t count, uint64_t size) {
    return offset <= file.size() && count * size <= file.size() - offset;
}

// The image's identity as text, for the message that refuses it.
wxString IdentityText(const std::vector<BYTE>& image) {
    wxString text;
    const size_t start = image[0] == 0 && image[1] == 0 ? 2 : 0;
    for (size_t i = start; i < start + 5; ++i)
        text += image[i] >= 0x20 && image[i] < 0x7F ? wxUniChar(image[i]) : wxUniChar('.');
    return text;
}

// Whether the channels of another radio's file fit the document and are taken over; a file whose channels do
// not is shown in the other-radio viewer instead.
bool TakesChannelsOver(const sheetbase::RadioFileHeader& header) {
    return header.version <= 2 ||
           (header.memorySheets == 1 && header.limitSheets == 1 && header.memoryRecords <= kMemoryCount &&
            header.limitRecords <= kPmsCount && !sheetbase::AreBothDStarRadios(header.radioName, kRadioName));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends the bytes of one data line to the image: four hexadecimal digits of address, the byte count, then
// exactly that many byte pairs. Nothing of a line is taken unless all of it is sound: one bad line would
// shift every byte after it.
bool TakeCloneDataLine(const std::string& line, std::vector<BYTE>& image, size_t& filled) {
    if (line.size() < 6)
        return false;
    size_t address = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int digit = HexDigit(line[i]);
        if (digit < 0)
            return false;
        address = address * 16 + static_cast<size_t>(digit);
    }
    // Four digits do not reach the end of the image: they count on from 0000 after FFFF.
    if (address != (filled & 0xFFFF))
        return false;
    // The count is read on the character codes, as the radio's files were written.
    const int count = 16 * (line[4] - '0') + (line[5] - '0');
    if (count < 0 || line.size() != 6 + 2 * static_cast<size_t>(count) ||
        static_cast<size_t>(count) > image.size() - filled)
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(count));
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(line[6 + 2 * i]), low = HexDigit(line[7 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += bytes.size();
    return true;
}

} // namespace

BYTE FileHeaderChecksum(const BYTE* header) {
    unsigned sum = 0;
    for (int i = 0; i < fileheader::kChecksum; ++i)
        sum += header[i];
    return static_cast<BYTE>(sum);
}

void SetFileHeader(Ftm300DocumentData& data) {
    BYTE* h = data.fileHeader;
    h[fileheader::kLength] = kFileHeaderSize;
    std::memcpy(h + fileheader::kRadioName, kRadioName, sizeof kRadioName);
    h[fileheader::kVersion] = kFileVersion;
    std::memcpy(h + fileheader::kIdentity, kRadioIdentity, sizeof kRadioIdentity);
    const auto offsetOf = [&](const void* p) {
        return static_cast<uint32_t>(static_cast<const BYTE*>(p) - Bytes(data));
    };
    const auto section = [&](int field, const void* start, uint32_t records, BYTE sheets) {
        plat::PutLE32(h + field, offsetOf(start));
        plat::PutLE32(h + field + 4, records);
        h[field + 8] = sheets;
    };
    section(fileheader::kMemorySection, data.memories, kMemoryCount, 1);
    section(fileheader::kPmsSection, data.pms, kPmsCount, 1);
    section(fileheader::kHomeSection, data.homeA, kHomeCount, 2);
    section(fileheader::kVfoSection, data.vfos, kHomeCount, 2);
    plat::PutLE32(h + fileheader::kDtmfOffset, offsetOf(data.radioSettings + record::kDtmfTexts));
    h[fileheader::kDtmfEntries] = record::kDtmfTextCount;
    plat::PutLE32(h + fileheader::kSettingsOffset, offsetOf(data.radioSettings + record::kSettingsArea));
    h[fileheader::kChecksum] = FileHeaderChecksum(h);
}

void ConvertOldRecord(StdMemory& target, std::span<const BYTE, kRecord88Size> source) {
    const BYTE* s = source.data();
    target = StdMemory{};
    BYTE* t = target.Bytes();
    t[0] = s[0] & 0x7F;
    std::copy_n(s + 1, 14, t + 1);   // frequencies, offset, direction, mode
    std::copy_n(s + 15, 15, t + 15); // the old name bytes, unchanged
    std::copy_n(s + 30, 4, t + 45);
    t[49] = s[34] & 0x0F;
    t[50] = s[35] & 0x7F;
    std::copy_n(s + 36, 9, t + 51);
    std::copy_n(s + 45, 8, t + 62); // bank and channel in the bank
    t[70] = static_cast<BYTE>((s[53] & 0x0F) | ((s[53] & 0x80) >> 2));
    t[71] = s[54] & 0x3F;
    std::copy_n(s + 55, 3, t + 120);
    std::copy_n(s + 58, 29, t + 133); // the old comment bytes, unchanged
}

void Ftm300RadioFile::Save(std::ostream& out) {
    SetFileHeader(data_);
    document_.StampImageEvent(ImageEvent::FileSaved);
    out.write(reinterpret_cast<const char*>(Bytes(data_)), kRadioFileSize);
}

bool Ftm300RadioFile::Load(std::istream& in, const wxString& path, wxString& error) {
    std::vector<BYTE> file;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer), in.gcount() > 0) {
        file.insert(file.end(), buffer, buffer + in.gcount());
        if (file.size() > kMaxRadioFileSize) {
            error = DocGetResString(IDS_INVALID_FORMAT);
            return false;
        }
    }
    return Load(std::span<const BYTE>(file), path, error);
}

bool Ftm300RadioFile::Load(std::span<const BYTE> file, const wxString& path, wxString& error) {
    const wxString fileName = wxFileName(path).GetFullName();
    if (file.size() < kFileHeaderSize || file[fileheader::kLength] != kFileHeaderSize) {
        error = sheetbase::FillFields(DocGetResString(IDS_NOT_RADIO_FILE), {fileName});
        return false;
    }
    if (file.size() > kMaxRadioFileSize) {
        error = DocGetResString(IDS_INVALID_FORMAT);
        return false;
    }
    const bool namesThisRadio =
        sheetbase::FixedFieldText(file.subspan(fileheader::kRadioName, 20)) == kRadioName;
    const bool forThisRadio =
        namesThisRadio && FileHeaderChecksum(file.data()) == file[fileheader::kChecksum];
    const int version = file[fileheader::kVersion];
    if (version > kFileVersion) {
        error = sheetbase::FillFields(DocGetResString(IDS_NEEDS_UPDATE),
                                      {fileName, document_.GetApplicationTitle()});
        return false;
    }
    if (!forThisRadio) {
        if (!ImportOtherRadioFile(file)) {
            error = DocGetResString(IDS_CANNOT_CONVERT);
            return false;
        }
        document_.SetFileForThisRadio(false);
        document_.SetSettingsSourceName("NewFile");
        if (namesThisRadio)
            ReportDamagedFile(file, fileName);
        return true;
    }

    // The file is built up in a copy, so that a file refused half-way leaves the document as it was.
    auto staged = std::make_unique<Ftm300DocumentData>(data_);
    if (!(version <= 2 ? LoadVersion2(file, *staged, error) : LoadVersion3To5(file, *staged, error)))
        return false;
    // Channels written by older builds or other programs may disagree with what their rows show.
    for (int sheet = 1; sheet <= 5; ++sheet)
        for (int i = 0; i < GetNumberOfMemoryChannels(sheet); ++i)
            if (StdMemory* channel = GetMemoryChannel(*staged, i, sheet); channel->inUse)
                document_.ConformChannelData(channel);
    Commit(*staged);

    if (version >= 3 && document_.IsImageDebugOn() && HoldsReadImage(data_) &&
        MessageBox(nullptr, "Convert Image to File?", "Serialize", MB_YESNO) == IDYES) {
        document_.DumpImageToFile("ReadImage.deb", data_.readImage);
        document_.ImageToDocument(data_.readImage);
        document_.SetRadioVariant(configuration_.GetRadioVariant(data_.readImage, true));
    }
    document_.SetSettingsSourceName("NewFile");
    return true;
}

void Ftm300RadioFile::ReportDamagedFile(std::span<const BYTE> file, const wxString& fileName) {
    sheetbase::RadioFileHeader header;
    const bool taken = sheetbase::ReadRadioFileHeader(file, header) && TakesChannelsOver(header);
    wxString text = wxString::Format("The file %s is damaged: its header fails its check.\n\n", fileName);
    if (taken)
        text += "Its memory and PMS channels were read. Its radio settings, DTMF memories, Home and VFO "
                "channels and its copy of the radio's image were not read: the document holds the program's "
                "defaults for them.";
    else
        text += "Nothing of it was read into the document, which holds the program's defaults. Its channels "
                "are shown in a window of their own, from which they can be copied.";
    text += "\n\nThe document is untitled: save it under a new name to keep the damaged file as it is.";
    MessageBox(nullptr, text, document_.GetApplicationTitle(), MB_OK | MB_ICONEXCLAMATION);
}

bool Ftm300RadioFile::LoadVersion2(std::span<const BYTE> file, Ftm300DocumentData& staged, wxString& error) {
    const size_t count = std::min(file.size() - kFileHeaderSize, kVersion2BodySize);
    if (count != kVersion2BodySize && count != kVersion2BodyWithoutImageSize) {
        error = DocGetResString(IDS_INVALID_FORMAT);
        return false;
    }
    std::vector<BYTE> old(kFileHeaderSize + kVersion2BodySize);
    std::copy_n(file.begin(), kFileHeaderSize + count, old.begin());
    if (count == kVersion2BodyWithoutImageSize)
        std::memcpy(old.data() + kOld88Image, document_.GetWorkingImage(), kImageSize);
    ConvertOldHeader(old, staged);
    SetFileHeader(staged);
    return true;
}

bool Ftm300RadioFile::LoadVersion3To5(std::span<const BYTE> file, Ftm300DocumentData& staged,
                                      wxString& error) {
    const int version = file[fileheader::kVersion];
    const size_t count = std::min(file.size() - kFileHeaderSize, kRadioFileBodySize);
    std::memcpy(Bytes(staged), file.data(), kFileHeaderSize + count);
    bool taken;
    if (count == kBodyWithoutImageSize) {
        std::memcpy(staged.readImage, document_.GetWorkingImage(), kImageSize);
        taken = true;
    } else if (version < 5) {
        taken = count == kRadioFileBodySize;
        if (count == kOldStdMemoryFileSize - kFileHeaderSize) {
            ConvertOldDocument(staged);
            taken = true;
        }
    } else {
        taken = count == kRadioFileBodySize ||
                document_.ConvertSettingsData(0, Bytes(staged), static_cast<int>(count));
        if (taken && file.size() != kRadioFileSize)
            taken = document_.ConvertSettingsData(0, Bytes(staged), static_cast<int>(count));
    }
    if (!taken)
        error = DocGetResString(IDS_INVALID_FORMAT);
    return taken;
}

void Ftm300RadioFile::Commit(const Ftm300DocumentData& staged) {
    std::memcpy(static_cast<void*>(&data_), &staged, sizeof data_);
    document_.SetFileForThisRadio(true);
}

bool Ftm300RadioFile::ImportOtherRadioFile(std::span<const BYTE> file) {
    sheetbase::RadioFileHeader header;
    if (!sheetbase::ReadRadioFileHeader(file, header))
        return false;
    const bool oldLayout = header.version <= 2;
    // The document's one sheet of memories and of PMS bound what is taken from the file.
    const int sheetsM = std::min(header.memorySheets, 1), sheetsP = std::min(header.limitSheets, 1);
    const uint32_t countM = std::min<uint32_t>(header.memoryRecords, kMemoryCount);
    const uint32_t countP = std::min<uint32_t>(header.limitRecords, kPmsCount);
    const bool takeOver = TakesChannelsOver(header);
    const size_t recordSize = oldLayout ? kRecord88Size : header.RecordSize();
    const uint32_t memoryOffset = oldLayout ? 94 : header.memoryOffset;
    const uint32_t pmsOffset = oldLayout ? 88006 : header.limitOffset;
    if (takeOver && !(Inside(file, memoryOffset, sheetsM * countM, recordSize) &&
                      Inside(file, pmsOffset, sheetsP * countP, recordSize)))
        return false;

    // A fresh decoded state first; taken channels go over it.
    BYTE* transfer = document_.GetTransferImage();
    std::memcpy(transfer, document_.GetWorkingImage(), kImageSize);
    document_.ImageToDocument(transfer);
    document_.KeepImageCopy(transfer, kKeepNewImage);
    SetFileHeader(data_);

    if (!takeOver) {
        document_.ShowOtherRadioFile(file);
        return true;
    }
    const auto take = [&](StdMemory* records, uint32_t offset, uint32_t count, bool pms) {
        for (uint32_t i = 0; i < count; ++i) {
            const BYTE* source = file.data() + offset + size_t{i} * recordSize;
            StdMemory& target = records[i];
            const int documentCode = target.toneSet;
            if (oldLayout) {
                if (!(source[0] & 1))
                    continue;
                ConvertOldRecord(target, std::span<const BYTE, kRecord88Size>(source, kRecord88Size));
                document_.ConformChannelData(&target);
                target.ctcssTone = document_.CorrectCTCSSTones(target.ctcssTone, source[31], documentCode);
                continue;
            }
            StdMemory record{};
            if (recordSize == kStdMemorySize)
                std::memcpy(static_cast<void*>(&record), source, kStdMemorySize);
            else
                ConvertStdMemory(record, std::span<const BYTE, kOldStdMemorySize>(source, kOldStdMemorySize));
            const int fileCode = pms ? record.ctcssTone : record.toneSet;
            target = record;
            document_.ConformChannelData(&target);
            target.ctcssTone = document_.CorrectCTCSSTones(target.ctcssTone, fileCode, documentCode);
        }
    };
    take(data_.memories, memoryOffset, sheetsM * countM, false);
    take(data_.pms, pmsOffset, sheetsP * countP, true);
    if (oldLayout)
        SetFileHeader(data_);
    return true;
}

bool Ftm300RadioFile::IsCloneFile(const wxString& path) {
    return path.Find('.', true) != wxNOT_FOUND && path.AfterLast('.').CmpNoCase("icf") == 0;
}

CloneFileResult ReadCloneFile(const wxString& path, std::vector<BYTE>& image, wxString& firstLine) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    if (!in)
        return CloneFileResult::CannotOpen;
    // Checked before reading, and again while reading for what has no size of its own (a pipe).
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(std::filesystem::path(path.fn_str().data()), sizeError);
    if (!sizeError && size > kMaxRadioFileSize)
        return CloneFileResult::Invalid;
    size_t total = 0;
    bool tooLarge = false;
    const auto readLine = [&](std::string& line) {
        line.clear();
        auto c = in.get();
        if (c == std::ifstream::traits_type::eof())
            return false;
        for (; c != std::ifstream::traits_type::eof() && c != '\n'; c = in.get()) {
            if (line.size() == kMaxCloneLine) {
                tooLarge = true;
                return false;
            }
            line += static_cast<char>(c);
        }
        total += line.size() + 1;
        if (total > kMaxRadioFileSize) {
            tooLarge = true;
            return false;
        }
        // Blanks after the last pair are no part of it.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.size() > kCloneLineLength)
            line.resize(kCloneLineLength);
        return true;
    };
    std::string line;
    readLine(line);
    if (tooLarge)
        return CloneFileResult::Invalid;
    if (line.compare(0, 4, kCloneRadioCode, 4) != 0) {
        firstLine = wxString::From8BitData(line.data(), line.size());
        return CloneFileResult::OtherRadio;
    }
    image.assign(kImageSize, 0);
    size_t filled = 0;
    bool inData = false;
    while (filled < image.size() && readLine(line)) {
        if (line.starts_with("#CD="))
            break;
        if (!inData && !line.starts_with(kCloneLinePrefix))
            continue;
        inData = true;
        if (!line.empty() && !TakeCloneDataLine(line, image, filled))
            return CloneFileResult::Invalid;
    }
    if (tooLarge)
        return CloneFileResult::Invalid;
    if (in.bad())
        return CloneFileResult::CannotOpen;
    // A file that ends early would leave the rest of the radio's memory zero.
    return filled == image.size() ? CloneFileResult::Read : CloneFileResult::Invalid;
}

bool Ftm300RadioFile::OpenCloneFile(const wxString& path) {
    std::vector<BYTE> image;
    wxString firstLine;
    switch (ReadCloneFile(path, image, firstLine)) {
    case CloneFileResult::CannotOpen:
        return false;
    case CloneFileResult::Invalid:
        MessageBox(nullptr, DocGetResString(IDS_INVALID_FORMAT), "File Open error", MB_OK | MB_ICONERROR);
        return false;
    case CloneFileResult::OtherRadio:
        MessageBox(nullptr,
                   sheetbase::FillFields(DocGetResString(IDS_OTHER_RADIO), {kCloneRadioCode, firstLine}),
                   "File Open error", MB_OK | MB_ICONERROR);
        return false;
    case CloneFileResult::Read:
        break;
    }
    // An image of another radio must neither reach the document nor replace the stored configuration.
    if (CheckImageId(reinterpret_cast<const char*>(image.data()), kImageSize) != 1) {
        MessageBox(
            nullptr,
            sheetbase::FillFields(DocGetResString(IDS_OTHER_RADIO), {kRadioIdentity, IdentityText(image)}),
            "File Open error", MB_OK | MB_ICONERROR);
        return false;
    }
    const auto before = std::make_unique<Ftm300DocumentData>(data_);
    try {
        document_.ImageToDocument(image.data());
        document_.KeepImageCopy(image.data(), kKeepOldImage);
        document_.SetSettingsSourceName("ReadRadio");
        document_.SetRadioVariant(configuration_.GetRadioVariant(image.data(), true));
        SetFileHeader(data_);
        document_.SetModifiedFlag(true);
        document_.DumpImageToFile("FromICFFile.deb", image.data());
        document_.AfterDocumentOpened();
    } catch (const std::exception&) {
        std::memcpy(static_cast<void*>(&data_), before.get(), sizeof data_);
        MessageBox(nullptr, wxString::Format("An error occurred opening the file:\n%s.", path),
                   document_.GetApplicationTitle(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace tunerdeck
