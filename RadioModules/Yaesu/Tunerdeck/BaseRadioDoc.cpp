/*
 * Keeps the radio side of a document: its images, its options and the plain answers to the hooks
 * that a radio's own document overrides. The constructor reads the options first, because the
 * offset rule, the transfer rate and the dumps depend on them later. Image data passes to and from
 * the framework through the transfer image. A new document copies the working image there, has it
 * decoded, and then stores it in m_FileData with a tag and an event stamp. The last-channel list
 * is made from the VFO records in m_FileData when it is first asked for.
 */
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"

#include <link.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Platform/CommandIds.h"
#include "Platform/FileWrite.h"
#include "Platform/Process.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioFile.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "Sheetbase/SuiteHelpers.h"

wxIMPLEMENT_ABSTRACT_CLASS(CBaseRadioDoc, CBaseDocument);

namespace {

// The framework's Send Mail command.
constexpr UINT ID_FILE_SEND_MAIL = 0xE10C;
// The suite's own settings section.
constexpr const char* kSuiteSection = "Wavesmith";

// KeepImageCopy copies tunerdeck::kImageTagSize bytes from this array with memcpy, so the text and
// its terminator must not become shorter than that.
constexpr char kNewImageTag[] = "NEWIMAGE-";

// The path of the loaded library whose file name is name; empty when none is loaded.
wxString FindLoadedLibrary(const wxString& name) {
    // The callback is a plain function pointer and cannot capture, so the wanted name and the
    // result travel together through its data pointer.
    struct Search {
        std::string name;
        std::string path;
    } search{std::string(name.fn_str()), std::string()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            const size_t slash = path.rfind('/');
            // The comparison starts after the last slash, so "/usr/lib/A.so" is compared as
            // "A.so"; a path without a slash is compared whole. Returning 1 ends the walk at the
            // first match.
            if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, s->name) == 0) {
                s->path = path;
                return 1;
            }
            return 0;
        },
        &search);
    return wxString(search.path.c_str(), *wxConvFileName);
}

} // namespace

CBaseRadioDoc::CBaseRadioDoc() : m_WorkingImage(kImageSize, 0), m_TransferImage(kImageSize, 0) {
    m_strRegistrySection = TheModuleApp().GetResourceModule()->GetString(IDS_MODULE_SECTION);
    m_pLastChannels.reset();
    // Clearing by memset holds only while Ftm300DocumentData stays a plain data structure; a
    // member with a constructor would be overwritten here.
    std::memset(&m_FileData, 0, sizeof m_FileData);
    m_strCloneLinePrefix = "0000";
    m_nBcdMultiplier3 = 1000;
    m_nBcdMultiplier4 = 10;

    // The section string doubles as a folder path: "A\B" gives folder "A" and subfolder "B", and a
    // string without a backslash is all folder.
    const int split = m_strRegistrySection.Find('\\');
    const wxString folder = split == wxNOT_FOUND ? m_strRegistrySection : m_strRegistrySection.Left(split);
    const wxString subfolder = split == wxNOT_FOUND ? wxString() : m_strRegistrySection.Mid(split + 1);
    SetFileLocation(folder, subfolder);
    CreateDataFolder(folder, subfolder);
    // Must be set before the send-speed option is read below, since the default of that option
    // depends on this letter.
    m_chModel = m_strRegistrySection.empty() ? wxChar(0) : wxChar(m_strRegistrySection[0]);

    // Without the settings service (its failure was reported when the base was made) the defaults stand.
    const auto setting = [this](const wxString& section, const char* key, LONG def) {
        return m_pSettings ? m_pSettings->GetInt(section, key, def) : def;
    };
    // A missing key counts as 1 and so as on; a stored value other than 1 turns the option off.
    m_bUseSettingFiles = setting(m_strRegistrySection, "UseSettingFiles", 1) == 1;
    const LONG debug = setting(kSuiteSection, "DebugIO", 0);
    // DebugIO 1 turns on the dumps, 16 the image-debugging flag and 31 both; other values turn on
    // neither.
    m_bDebugIO = debug == 1 || debug == 31;
    if (debug == 16 || debug == 31)
        m_nStepFlags2 |= kImageDebugging;
    m_bConvertSplits = setting(kSuiteSection, "ConvertSplits", 1) == 1;
    m_nSendSpeedAdjustment = setting(m_strRegistrySection, "SendSpeedAdjustment", m_chModel == 'I' ? 2 : 4);
    m_nWriteByteDelay = setting(m_strRegistrySection, "WriteByteDelay", 0);
    m_nRadioVariant = 0;

    Bind(wxEVT_MENU, &CBaseRadioDoc::OnFileSendMail, this, plat::CommandToId(ID_FILE_SEND_MAIL));
    Bind(wxEVT_UPDATE_UI, &CBaseRadioDoc::OnUpdateFileSendMail, this, plat::CommandToId(ID_FILE_SEND_MAIL));
}

CBaseRadioDoc::~CBaseRadioDoc() = default;

// ---- Answers to the framework

int CBaseRadioDoc::GetSystemData(BYTE* buffer, int size) {
    // A request larger than the image is refused with 0. Otherwise size bytes are copied and the
    // answer is the full image size, so a size of 0 works as a pure query.
    if (size < 0 || size > kImageSize)
        return 0;
    std::memcpy(buffer, GetTransferImage(), static_cast<size_t>(size));
    return kImageSize;
}

int CBaseRadioDoc::GetSystemDataSize() {
    return kImageSize;
}

int CBaseRadioDoc::GetStartTransferString(wxString& text) {
    // The steps that start the radio's send, shown while the read waits for its first block.
    text = TheModuleApp().GetResourceModule()->GetString(IDS_READ_START_PROMPT);
    return static_cast<int>(text.length());
}

int CBaseRadioDoc::SetSystemData(BYTE* data, int size) {
    // More than an image would run past the transfer image; the rest is not the radio's.
    if (size > 0)
        std::memcpy(GetTransferImage(), data, static_cast<size_t>(std::min(size, kImageSize)));
    return 1;
}

void CBaseRadioDoc::MakeLastChannels(bool bankless) {
    m_pLastChannels = std::make_unique<StdMemory[]>(kLastChannelCount);
    m_nLastChannels = kLastChannelCount;
    for (int i = 0; i < kLastChannelCount; ++i) {
        // These are copies: storing a last channel later leaves the VFO records in m_FileData as
        // they were.
        m_pLastChannels[i] = m_FileData.vfos[i];
        if (bankless)
            m_pLastChannels[i].bank = 255;
    }
}

void CBaseRadioDoc::SetLastChannel(StdMemory* record, DWORD frequency) {
    // The first caller decides how the list is filled: here the VFO records keep their banks,
    // while GetLastChannel fills it with every entry marked as bankless. Later calls reuse the
    // list as it is.
    if (!m_pLastChannels)
        MakeLastChannels(false);
    const int band = GetBand(frequency);
    // A frequency whose band falls outside the five entries is dropped, whereas GetLastChannel
    // answers entry 0 for it.
    if (band >= 0 && band < kLastChannelCount)
        m_pLastChannels[band] = *record;
}

// The pointer leads into the document's own list, so a caller that wants to change the record for
// its own use must copy it first, as CBaseRadioView::InitRow does.
StdMemory* CBaseRadioDoc::GetLastChannel(DWORD frequency) {
    if (!m_pLastChannels)
        MakeLastChannels(true);
    const int band = GetBand(frequency);
    return &m_pLastChannels[band >= 0 && band < kLastChannelCount ? band : 0];
}

// Zero passes on every model and 99950000 or more fails on every model. In between, 625000 fails
// for 'Y' and 'K' (the remainder by 50000 is 25000) but passes elsewhere as a multiple of 5000. An
// offset of 6250 fits neither 5000 nor 12500 and needs the kStep6250Hz flag.
bool CBaseRadioDoc::ValidateOffsetFrequency(DWORD offset) {
    if (offset == 0)
        return true;
    if (offset >= 99950000)
        return false;
    if (m_chModel == 'Y' || m_chModel == 'K')
        return offset % 50000 == 0;
    return offset % 5000 == 0 || offset % 12500 == 0 ||
           ((m_nStepFlags2 & kStep6250Hz) && offset % 6250 == 0) ||
           ((m_nStepFlags2 & kStep2500Hz) && offset % 2500 == 0);
}

// ---- Hooks with their neutral answers

int CBaseRadioDoc::CheckImageId(const BYTE* image, int length) {
    // The length is tested first, so an image shorter than the five compared bytes is never read
    // and counts as another radio's.
    return length >= 5 && std::memcmp(image, "AH071", 5) == 0 ? 1 : -1;
}

// The caller must pass at least kOldStdMemorySize readable bytes, as the span takes that length on
// trust from the pointer. The leading :: picks the free function; without it the name would find
// this method.
void CBaseRadioDoc::ConvertStdMemory(StdMemory* target, const BYTE* oldRecord) {
    ::ConvertStdMemory(*target, std::span<const uint8_t, kOldStdMemorySize>(oldRecord, kOldStdMemorySize));
}

bool CBaseRadioDoc::IsSameBand(DWORD first, DWORD second) {
    return GetBand(first) == GetBand(second);
}

WORD CBaseRadioDoc::GetImportDCSIndex(const wxString&, int) {
    return 0xFFFF;
}

WORD CBaseRadioDoc::GetImportSpecialIndex(const wxString&, int) {
    return 0xFFFF;
}

int CBaseRadioDoc::GetTransferBaudRate() {
    return GetSendSpeedAdjustment() == 2 && m_nAltSendSpeed != 0 ? m_nAltSendSpeed : m_nSendSpeed;
}

bool CBaseRadioDoc::ReadFromSDCard() {
    return false;
}

void CBaseRadioDoc::WriteToSDCard() {}

void CBaseRadioDoc::ShowReadCompleteMessage() {}

bool CBaseRadioDoc::OnNewDocument() {
    if (!CBaseDocument::OnNewDocument())
        return false;
    m_bFileForThisRadio = true;
    SetSourceTag("");
    BYTE* transfer = GetTransferImage();
    // The decoding below works on the transfer image, so the bytes held for the radio link and the
    // records of the new document start out the same. The smaller of the two sizes limits the
    // copy.
    std::memcpy(transfer, m_WorkingImage.data(), std::min<size_t>(m_WorkingImage.size(), kImageSize));
    ImageToDocument(transfer);
    SetFileHeader();
    KeepImageCopy(transfer, kNewImage);
    SetSourceTag("NewFile");
    StampImageEvent(static_cast<int>(tunerdeck::ImageEvent::NewDocument));
    return true;
}

bool CBaseRadioDoc::AcceptSettingsFileData(const BYTE*, int) {
    return true;
}

bool CBaseRadioDoc::ConvertSettingsData(int, BYTE*, int) {
    return false;
}

bool CBaseRadioDoc::IsNameCharacter(char16_t c) const {
    return c != 0 && m_NameCharacters.find(c) != std::u16string::npos;
}

bool CBaseRadioDoc::IsValidNameCharacter(char16_t c) {
    // 8 is the backspace key, which must get through while a name is typed. It is not a name
    // character, so SanitizeNameTexts still blanks it in a stored text.
    return c == 8 || IsNameCharacter(c);
}

void CBaseRadioDoc::OnChannelCtrlClick(WORD, int, StdMemory*) {}

void CBaseRadioDoc::AdjustPastedChannel(StdMemory*, int, int, int) {}

int CBaseRadioDoc::GetImageSize(int) {
    return kImageSize;
}

int CBaseRadioDoc::GetRadioVariant(const BYTE*, bool) {
    return 0;
}

void CBaseRadioDoc::ApplyTransferText(const wxString&, BYTE*) {}

int CBaseRadioDoc::GetTransferTimeout(int) {
    return 600000;
}

int CBaseRadioDoc::QueryBandPlan(DWORD frequency) {
    return m_pBandPlan
               ? static_cast<int>(m_pBandPlan->GetStandardOffsetDirection(static_cast<LONG>(frequency)))
               : 0;
}

// Directions 1 and 3 become 1, 2 and 4 become 2, 7 stays, and other values except 5 become 0. A 5
// is settled from the two frequencies: receiving on 146940000 and sending on 146340000 gives
// direction 1 with an offset of 600000.
void CBaseRadioDoc::NormalizeOffsetDirection(StdMemory* record) const {
    // The band and step rules are the framework's answers, which do not change the document.
    auto* self = const_cast<CBaseRadioDoc*>(this);
    switch (record->offsetDirection) {
    case 1:
    case 3:
        record->offsetDirection = 1;
        return;
    case 2:
    case 4:
        record->offsetDirection = 2;
        return;
    case 7:
        return;
    case 5:
        break;
    default:
        record->offsetDirection = 0;
        return;
    }
    const DWORD rx = record->rxFrequency;
    const DWORD tx = record->txFrequency;
    // A split whose transmit frequency the radio cannot use is dropped to direction 0, even when
    // the conversion option is off.
    if (!self->ValidateFrequency(tx, self->GetBand(tx))) {
        record->offsetDirection = 0;
        return;
    }
    if (!m_bConvertSplits)
        return;
    // The frequencies are unsigned, so they are compared before subtracting; the wrong order would
    // wrap to a huge offset. When the difference is not a valid offset, the record stays a split
    // with direction 5.
    if (rx > tx && self->ValidateOffsetFrequency(rx - tx)) {
        record->offsetDirection = 1;
        record->offsetFrequency = rx - tx;
    } else if (rx < tx && self->ValidateOffsetFrequency(tx - rx)) {
        record->offsetDirection = 2;
        record->offsetFrequency = tx - rx;
    } else if (rx == tx) {
        record->offsetDirection = 0;
    }
}

wxString& CBaseRadioDoc::GetTransferTextBuffer() {
    return m_szTransferText;
}

bool CBaseRadioDoc::AreReceivedChecksumsGood(const BYTE*, int) {
    return false;
}

void CBaseRadioDoc::SetFileHeader() {
    tunerdeck::SetFileHeader(m_FileData);
}

void CBaseRadioDoc::SetRecordTxFrequency(BYTE* record, DWORD frequency) {
    // The transmit frequency begins at byte 6 of the raw record.
    SetTxFrequency(record + 6, frequency);
}

void CBaseRadioDoc::ImageToDocument(const BYTE*) {}

void CBaseRadioDoc::DocumentToImage(BYTE*) {}

bool CBaseRadioDoc::HasRadioConfiguration() {
    BYTE record[256];
    // Only the presence of the entry matters; the bytes read are thrown away.
    return m_pSettings &&
           m_pSettings->GetBinary(m_strRegistrySection, "Configuration", record, sizeof record) != 0;
}

void CBaseRadioDoc::SanitizeNameTexts(char16_t* name, char16_t* extension) {
    const auto sanitize = [this](char16_t* text, int length) {
        // Stops at the terminator, so a shorter text is not padded. A bad character becomes a
        // space rather than being removed, which keeps the others in place.
        for (int i = 0; i < length && text[i] != 0; ++i)
            if (!IsNameCharacter(text[i]))
                text[i] = u' ';
    };
    sanitize(name, 15);
    sanitize(extension, 11);
}

// ---- Options, folders, stamps and kept images

int CBaseRadioDoc::GetPollingInterval() {
    const LONG value = m_pSettings ? m_pSettings->GetInt(m_strRegistrySection, "IOPollingTime", 0) : 0;
    return value >= 1 && value <= 49 ? static_cast<int>(value) : 10;
}

void CBaseRadioDoc::SetSourceTag(const char* tag) {
    // strncpy leaves no terminator when the tag fills the space, so the last byte is set by hand;
    // at most 255 characters are kept.
    std::strncpy(m_szSourceTag, tag, kSourceTagSize - 1);
    m_szSourceTag[kSourceTagSize - 1] = '\0';
}

void CBaseRadioDoc::CreateDataFolder(const wxString& folder, const wxString& subfolder) {
    const wxString path = AppendPath(AppendPath(plat::GetUserDataFolder(), folder), subfolder);
    // A folder that cannot be made shows when something is written there, not in a toolkit box now.
    wxLogNull quiet;
    // The full flag makes missing parent folders too and accepts a folder that already exists.
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    m_strDataFolder = path;
}

void CBaseRadioDoc::ModuleVersion(WORD& major, WORD& minor, WORD& build) {
    major = minor = build = 0;
    // A trailing "U" is not part of the library's name: a type "ABCU" looks for "ABC_V5.so".
    wxString type = GetModuleType();
    if (type.EndsWith("U"))
        type.RemoveLast();
    const wxString path = FindLoadedLibrary(type + "_V5.so");
    WORD revision = 0;
    DWORD size = 0;
    WORD checksum = 0;
    GetFileVersionSizeChecksum(path, major, minor, build, revision, size, checksum);
}

void CBaseRadioDoc::StampImageEvent(int event) {
    if (event < 0 || event >= tunerdeck::record::kEventCount)
        return;
    // Stamps lie one after another, indexed by the event number. Bytes 0 to 8 are written, so
    // kEventStampSize must be at least 9.
    BYTE* stamp = m_FileData.radioSettings + tunerdeck::record::kEventStamps +
                  event * tunerdeck::record::kEventStampSize;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The year is kept as years since 2000: 2024 arrives as 124 and is stored as 24.
    stamp[0] = static_cast<BYTE>(local.tm_year + 1900 - 2000);
    stamp[1] = static_cast<BYTE>(local.tm_mon + 1);
    stamp[2] = static_cast<BYTE>(local.tm_mday);
    stamp[3] = static_cast<BYTE>(local.tm_hour);
    stamp[4] = static_cast<BYTE>(local.tm_min);
    WORD major = 0, minor = 0, build = 0;
    ModuleVersion(major, minor, build);
    stamp[5] = static_cast<BYTE>(major);
    stamp[6] = static_cast<BYTE>(minor);
    // The build number takes two bytes, low byte first: 1000 is stored as 0xE8, 0x03. Major and
    // minor keep their low byte only.
    stamp[7] = static_cast<BYTE>(build);
    stamp[8] = static_cast<BYTE>(build >> 8);
    if (event == static_cast<int>(tunerdeck::ImageEvent::FileSaved))
        m_FileData.radioSettings[tunerdeck::record::kSettingFilesAtSave] = m_bUseSettingFiles;
    else if (event == static_cast<int>(tunerdeck::ImageEvent::WrittenToRadio))
        m_FileData.radioSettings[tunerdeck::record::kSettingFilesAtWrite] = m_bUseSettingFiles;
}

// A new or read image also stamps its event, while an old image gets just its tag. An unknown kind
// is tagged as new but leaves the stamps alone.
void CBaseRadioDoc::KeepImageCopy(const BYTE* image, int kind) {
    const char* tag = kNewImageTag;
    if (kind == kNewImage)
        StampImageEvent(static_cast<int>(tunerdeck::ImageEvent::NewDocument));
    else if (kind == kOldImage)
        tag = tunerdeck::kOldImageTag;
    else if (kind == kReadImage) {
        StampImageEvent(static_cast<int>(tunerdeck::ImageEvent::ReadFromRadio));
        tag = tunerdeck::kReadImageTag;
    }
    std::memcpy(m_FileData.imageTag, tag, tunerdeck::kImageTagSize);
    // memmove allows the source to be the kept image itself, or to overlap it.
    std::memmove(m_FileData.readImage, image, kImageSize);
}

// ---- Debug dumps

void CBaseRadioDoc::DumpDataToFile(const wxString& fileName, const BYTE* data, int size) {
    if (!m_bDebugIO || size < 0)
        return;
    // Debug output only: a dump that cannot be written is left out.
    plat::WriteWholeFile(AppendPath(m_strFileLocation, fileName), data, static_cast<size_t>(size));
}

void CBaseRadioDoc::DumpImageToFile(const wxString& fileName, const BYTE* image) {
    DumpDataToFile(fileName, image, kImageSize);
}

void CBaseRadioDoc::WriteDebugIORead(const BYTE* image) {
    // Both options are needed, which of the DebugIO values only 31 gives.
    if (!m_bDebugIO || !IsImageDebugging())
        return;
    std::string text;
    // Each byte takes six characters, such as "0x1F, " or the same with a line break for the
    // space; the extra 16 hold the closing words.
    text.reserve(kImageSize * 6 + 16);
    char piece[8];
    for (int i = 0; i < kImageSize; ++i) {
        std::snprintf(piece, sizeof piece, (i + 1) % 16 == 0 ? "0x%02X,\n" : "0x%02X, ", image[i]);
        text += piece;
    }
    text += "Data Read";
    plat::WriteWholeFile(AppendPath(m_strFileLocation, "DebugIORead.txt"), text.data(), text.size());
}
