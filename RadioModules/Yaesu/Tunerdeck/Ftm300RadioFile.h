// The ".FTM300" radio file: the document data block behind a 94-byte header, saved as it stands and opened
// in every layout older builds wrote; files of other radio models are taken over or shown in the
// other-radio viewer; text clone files (".icf") carry a raw memory image.
// Files are outside data: a file that is short or inconsistent is refused and the document stays as it was.
// The FTM-300 document hands its Serialize, OnOpenDocument, SetFileHeader and ImportOtherRadioFile to these.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"

namespace tunerdeck {

inline constexpr BYTE kFileVersion = 5;
inline constexpr char kRadioName[] = "Yaesu FTM-300";
inline constexpr char kRadioIdentity[] = "AH071";
inline constexpr size_t kRadioFileSize = sizeof(Ftm300DocumentData);           // 490,428
inline constexpr size_t kRadioFileBodySize = kRadioFileSize - kFileHeaderSize; // 490,334
// The body of this layout without the image tag and the kept image.
inline constexpr size_t kBodyWithoutImageSize = offsetof(Ftm300DocumentData, imageTag) - kFileHeaderSize;
// The 188-byte record layout of versions 3 and 4.
inline constexpr size_t kOldStdMemoryFileSize = 370695;
// Version 2 and older: 88-byte records.
inline constexpr size_t kRecord88Size = 88;
inline constexpr size_t kVersion2BodySize = 258701;
inline constexpr size_t kVersion2BodyWithoutImageSize = 160388;
// Larger files are no radio file of any model.
inline constexpr size_t kMaxRadioFileSize = 16 * 1024 * 1024;

// Header fields.
namespace fileheader {
inline constexpr int kLength = 0;
inline constexpr int kRadioName = 1; // 20 bytes
inline constexpr int kVersion = 37;
inline constexpr int kIdentity = 38; // 10 bytes
inline constexpr int kMemorySection = 48;
inline constexpr int kPmsSection = 57;
inline constexpr int kHomeSection = 66;
inline constexpr int kVfoSection = 75;
inline constexpr int kDtmfOffset = 84;
inline constexpr int kDtmfEntries = 88;
inline constexpr int kSettingsOffset = 89;
inline constexpr int kChecksum = 93;
} // namespace fileheader

// Kinds of KeepImageCopy: the tag the kept image gets.
inline constexpr int kKeepNewImage = 0;  // "NEWIMAGE-", stamps a new document
inline constexpr int kKeepOldImage = 1;  // "OLDIMAGE-"
inline constexpr int kKeepReadImage = 2; // "READIMAGE", stamps a read

// The low byte of the sum of header bytes 0-92.
BYTE FileHeaderChecksum(const BYTE* header);
// Fills the header of the data block: this radio, version 5, the section table, the checksum.
void SetFileHeader(Ftm300DocumentData& data);

// One record of version 2 and older into a zeroed target.
void ConvertOldRecord(StdMemory& target, std::span<const BYTE, kRecord88Size> source);

// What the radio file needs of its document beyond the data block: the document's images, its image
// history and the framework's channel rules. The FTM-300 document implements it; tests give a fake.
class Ftm300RadioFileDocument {
public:
    virtual ~Ftm300RadioFileDocument() = default;

    // The image the document was last decoded from; the image exchanged with the radio link.
    virtual const BYTE* GetWorkingImage() const = 0;
    virtual BYTE* GetTransferImage() = 0;
    virtual void ImageToDocument(const BYTE* image) = 0;
    // Keeps a copy of the image in the data block with the tag of `kind` (kKeep...).
    virtual void KeepImageCopy(const BYTE* image, int kind) = 0;
    virtual void StampImageEvent(ImageEvent event) = 0;
    // Takes the variant the stored configuration now gives (Ftm300RadioConfiguration::GetRadioVariant's
    // answer).
    virtual void SetRadioVariant(DWORD answer) = 0;
    virtual void DumpImageToFile(const wxString& fileName, const BYTE* image) = 0;
    virtual bool IsImageDebugOn() const = 0;
    // Whether a version 5 body of another size can be taken (source 0: the radio file).
    virtual bool ConvertSettingsData(int source, BYTE* data, int size) = 0;
    // Repairs a channel that enters the document and makes it agree with what its row will show.
    virtual void ConformChannelData(StdMemory* record) = 0;
    virtual BYTE CorrectCTCSSTones(BYTE tone, int fileCode, int documentCode) = 0;
    // Shows a whole file of another radio in the other-radio viewer; the viewer copies what it keeps.
    virtual void ShowOtherRadioFile(std::span<const BYTE> file) = 0;
    virtual void SetFileForThisRadio(bool forThisRadio) = 0;
    // Where the document's data came from: "NewFile" or "ReadRadio".
    virtual void SetSettingsSourceName(const wxString& name) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual void AfterDocumentOpened() = 0;
    // The module's application title, for messages.
    virtual wxString GetApplicationTitle() const = 0;
};

class Ftm300RadioFile {
public:
    Ftm300RadioFile(Ftm300DocumentData& data, Ftm300RadioFileDocument& document,
                    Ftm300RadioConfiguration& configuration)
        : data_(data), document_(document), configuration_(configuration) {}

    // Saving: fills the header, stamps the save and writes the whole data block.
    void Save(std::ostream& out);

    // Loading a radio file. False, with the error text the document reports, when it cannot be taken; the
    // data block is then as it was.
    bool Load(std::span<const BYTE> file, const wxString& path, wxString& error);
    // The same from a stream, read to its end.
    bool Load(std::istream& in, const wxString& path, wxString& error);

    // Takes the channels of another radio's file when its sections fit, else shows it in the viewer; the
    // document is decoded afresh first. False when the file's sections lie past its end.
    bool ImportOtherRadioFile(std::span<const BYTE> file);

    // True for a path whose extension is "icf" in any case.
    static bool IsCloneFile(const wxString& path);
    // Opens a clone file into the document; shows its own messages. Only an image of this radio is taken and
    // stored as the radio configuration; false leaves the document and the configuration as they were.
    bool OpenCloneFile(const wxString& path);

private:
    bool LoadVersion2(std::span<const BYTE> file, Ftm300DocumentData& staged, wxString& error);
    bool LoadVersion3To5(std::span<const BYTE> file, Ftm300DocumentData& staged, wxString& error);
    void Commit(const Ftm300DocumentData& staged);
    // A file that names this radio but fails its header check was taken over as another radio's; the user
    // is told what of it the document holds.
    void ReportDamagedFile(std::span<const BYTE> file, const wxString& fileName);

    Ftm300DocumentData& data_;
    Ftm300RadioFileDocument& document_;
    Ftm300RadioConfiguration& configuration_;
};

// Clone files.
enum class CloneFileResult { Read, CannotOpen, OtherRadio, Invalid };
// Reads the image of a clone file into `image` (98,304 bytes). For OtherRadio, firstLine is the file's first
// line. A file is Invalid when it is above kMaxRadioFileSize or has a line of more than 1,024 characters,
// when a data line's address does not follow on from the line before, its length differs from its byte count
// or it holds a pair that is not hexadecimal, and when its data lines end before the image is whole.
CloneFileResult ReadCloneFile(const wxString& path, std::vector<BYTE>& image, wxString& firstLine);

} // namespace tunerdeck
