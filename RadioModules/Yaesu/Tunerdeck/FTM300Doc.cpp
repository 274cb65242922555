/*
 * Joins the radio-document framework to the FTM-300's own helpers, mostly by passing calls on.
 * Questions from the radio link go to m_Transfer, channel questions mainly to m_Codec or tunerdeck
 * functions, and what the helpers ask of the document goes back to CBaseRadioDoc. A cable or
 * SD-card transfer builds a short-lived worker over m_FileData and the factory image, with
 * DocumentTransferServices as its way back to windows and document. The configuration, conversion
 * and radio file exist only when m_pSettings does, so the methods that use them test for them
 * first.
 */
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"

#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <type_traits>
#include <utility>

#include <wx/app.h>
#include <wx/log.h>

#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "Portline/IOPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300SdCard.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"
#include "RadioModules/Yaesu/Tunerdeck/GetDataFirst.h"
#include "RadioModules/Yaesu/Tunerdeck/SdCardFileDialog.h"
#include "Sheetbase/OtherFileOpen.h"
#include "Sheetbase/SuiteLibrary.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFTM300Doc, CBaseRadioDoc);

using namespace tunerdeck;

// m_Codec and m_Transfer receive the document while its later members, the three helper pointers
// and the factory image, are not yet constructed. Their constructors must not call anything that
// relies on those.
CFTM300Doc::CFTM300Doc() : m_Codec(*this), m_Transfer(*this) {
    if (m_pSettings) {
        // Comes before the other two, which are given a reference to the configuration.
        m_pConfiguration = std::make_unique<Ftm300RadioConfiguration>(*m_pSettings, m_strRegistrySection);
        m_pConversion = std::make_unique<Ftm300ImageConversion>(*this, m_Codec, *m_pConfiguration);
        m_pRadioFile = std::make_unique<Ftm300RadioFile>(m_FileData, *this, *m_pConfiguration);
    }
    m_szModuleType = kModelIdentifier;
    for (char16_t c : NameCharacterTable())
        if (IsInNameCharacterTable(c))
            m_NameCharacters += c;
    // Asks for the variant without storing anything. It must be set before the next statement,
    // because GetRadioVariant() reads m_nRadioVariant to pick the factory image.
    m_nRadioVariant =
        static_cast<LONG>(m_pConfiguration ? m_pConfiguration->GetRadioVariant(nullptr, false) : 0);
    const BYTE* factory = GetFactoryImage(GetRadioVariant());
    // A variant with no factory image gets kImageSize zero bytes, so the vector has its full
    // length either way.
    m_FactoryImage =
        factory ? std::vector<BYTE>(factory, factory + kImageSize) : std::vector<BYTE>(kImageSize, 0);
    // A separate copy, so later changes to the working image leave the factory image as it was.
    m_WorkingImage = m_FactoryImage;
    m_nSendSpeed = kBaudRate;
}

// Members go in reverse order of declaration: the radio file and the conversion first, then the
// configuration they refer to, and the codec last.
CFTM300Doc::~CFTM300Doc() = default;

// ---- Transfers

namespace {

// Both directions have one type, the one the radio link's header exports.
using TransferEntry = decltype(&ReadIO);
// CallRadioLink casts whichever symbol it looks up to this one type. Should the two signatures
// ever drift apart, the build stops here instead of a call going out with the wrong arguments.
static_assert(std::is_same_v<TransferEntry, decltype(&WriteIO)>);

// Runs one of the radio link's entry points, binding the link from the program folder on first use; a link
// that cannot be bound is reported and counts as a failed transfer.
int CallRadioLink(const char* entry, HWND owner, int baud, int dataBits, int parity, int stopBits) {
    void* portline = LoadSuiteLibrary("Portline.so");
    // The lookup is skipped without a library, since glibc takes a null handle as RTLD_DEFAULT and
    // would search the whole process for the name.
    auto* call = portline ? reinterpret_cast<TransferEntry>(dlsym(portline, entry)) : nullptr;
    if (!call) {
        // Two failures end here. If the library loaded but lacks the function, the message names
        // that function; otherwise it shows the loader's own error.
        const wxString why = portline ? wxString(entry) : LastSuiteLibraryError().text;
        MessageBox(owner, "Could not load dll.\nPortline.so\n" + why, "Error", MB_OK | MB_ICONERROR);
        return IDCANCEL;
    }
    return call(owner, baud, dataBits, parity, stopBits);
}

// The document's side of a transfer: its first view owns the link's dialogs, the main frame hears of the
// transfer, and the document keeps what a read brings.
class DocumentTransferServices : public Ftm300TransferServices {
public:
    // Both flags are copied when the transfer starts, so changing the document's settings
    // meanwhile does not affect it.
    DocumentTransferServices(CFTM300Doc& doc, bool useSettingFiles, bool debugPrompts)
        : doc_(doc), useSettingFiles_(useSettingFiles), debugPrompts_(debugPrompts) {}

    // Gives null when the document has no view or its first view is not a MessageTarget; the
    // dialogs then have no owner.
    HWND OwnerWindow() override {
        auto* view = dynamic_cast<plat::MessageTarget*>(doc_.GetFirstView());
        return view ? view->GetSafeHwnd() : nullptr;
    }
    HINSTANCE ModuleResources() override { return &Ftm300ModuleResources(); }
    // The SD-card backup's file choice, which asks before it takes a name the radio would not find.
    wxString ChooseFile(const SdCardFileDialogRequest& request) override {
        CFileDialogSDCardEx dialog(request.open, request.defaultExtension, request.fileName,
                                   request.requiredName, request.flags, request.filter);
        dialog.m_ofn.title = request.open ? "Read Data From SD Card" : "Write Data To SD Card";
        // An empty string tells the caller that the user cancelled.
        return dialog.DoModal() == IDOK ? dialog.GetPathName() : wxString();
    }
    // Only the SD-card backup sends the user to read first (a send over the cable is refused instead).
    void ShowGetDataFirst() override {
        // The guard makes the module's resources current while the dialog is created and shown. It
        // is declared first so that it outlives the temporary dialog.
        plat::ResourceModuleGuard resources(&Ftm300ModuleResources());
        CGetDataFirst(nullptr).DoModal();
    }
    void DumpImageToFile(const wxString& fileName, const BYTE* image) override {
        doc_.DumpImageToFile(fileName, image);
    }
    void DumpDataToFile(const wxString& fileName, const BYTE* data, int size) override {
        doc_.DumpDataToFile(fileName, data, size);
    }
    void WriteDebugIORead(const BYTE* image) override { doc_.WriteDebugIORead(image); }
    void KeepImageCopy(const BYTE* image, int kind) override { doc_.KeepImageCopy(image, kind); }
    void SetSettingsSourceName(const wxString& name) override { doc_.SetSettingsSourceName(name); }
    void SetRadioVariant(DWORD answer) override { doc_.SetRadioVariant(answer); }
    bool UseSettingFiles() override { return useSettingFiles_; }
    void ApplySettingFile(Ftm300DocumentData& data) override {
        // The applier is optional; with none installed the data stays as it was read. It also
        // receives the source tag, which SetSettingsSourceName sets.
        if (const SettingFileApplier& apply = GetSettingFileApplier())
            apply(OwnerWindow(), data, wxString::FromAscii(doc_.GetSourceTag()));
    }
    int AskCallsign(Ftm300DocumentData& data) override {
        plat::ResourceModuleGuard resources(&Ftm300ModuleResources());
        return CCallsignPrompt::AskCallsign(OwnerWindow(), data);
    }
    int ReadIO(HWND owner, int baud, int dataBits, int parity, int stopBits) override {
        // The string must match the symbol that Portline.so exports, as it is looked up by name at
        // run time and the compiler cannot check it.
        return CallRadioLink("ReadIO", owner, baud, dataBits, parity, stopBits);
    }
    int WriteIO(HWND owner, int baud, int dataBits, int parity, int stopBits) override {
        return CallRadioLink("WriteIO", owner, baud, dataBits, parity, stopBits);
    }
    void NotifyTransferActive(bool active) override {
        // Without an application object, or with a top window that is not a MessageTarget, nobody
        // is told and the transfer goes on.
        if (auto* frame = dynamic_cast<plat::MessageTarget*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            ::SendMessage(frame->GetSafeHwnd(), UM_TRANSFER_ACTIVE, active ? 1 : 0, 0);
    }
    bool DebugPrompts() override { return debugPrompts_; }
    void StampImageEvent(ImageEvent event) override { doc_.StampImageEvent(event); }
    void SetFileHeader() override { doc_.SetFileHeader(); }
    void SetModifiedFlag(bool modified) override { doc_.SetModifiedFlag(modified); }

private:
    CFTM300Doc& doc_;
    bool useSettingFiles_;
    bool debugPrompts_;
};

} // namespace

bool CFTM300Doc::TransferFromRadio() {
    if (!m_pConversion || !m_pConfiguration)
        return false;
    // The services object must outlive the worker that is handed it. The worker is a temporary
    // that ends with the return statement, while this local lasts until the function is left.
    DocumentTransferServices services(*this, m_bUseSettingFiles, IsImageDebugging());
    return Ftm300RadioTransfer(m_FileData, m_Transfer, m_FactoryImage, *m_pConversion, *m_pConfiguration,
                               services)
        .TransferFromRadio();
}

void CFTM300Doc::TransferToRadio() {
    if (!m_pConversion || !m_pConfiguration)
        return;
    DocumentTransferServices services(*this, m_bUseSettingFiles, IsImageDebugging());
    // Works on the same m_Transfer that answers the link's questions further down, so what is
    // prepared here is what the link is told about during the send.
    Ftm300RadioTransfer(m_FileData, m_Transfer, m_FactoryImage, *m_pConversion, *m_pConfiguration, services)
        .TransferToRadio();
}

bool CFTM300Doc::ReadFromSDCard() {
    if (!m_pConversion || !m_pConfiguration)
        return false;
    // The SD-card worker takes no m_Transfer: the backup file goes through the conversion and the
    // factory image alone.
    DocumentTransferServices services(*this, m_bUseSettingFiles, IsImageDebugging());
    return Ftm300SdCardBackup(m_FileData, m_FactoryImage, *m_pConversion, *m_pConfiguration, services)
        .ReadFromSDCard();
}

void CFTM300Doc::WriteToSDCard() {
    if (!m_pConversion || !m_pConfiguration)
        return;
    DocumentTransferServices services(*this, m_bUseSettingFiles, IsImageDebugging());
    Ftm300SdCardBackup(m_FileData, m_FactoryImage, *m_pConversion, *m_pConfiguration, services)
        .WriteToSDCard();
}

// ---- The module family's hooks

int CFTM300Doc::CheckImageId(const BYTE* image, int length) {
    // The qualifier selects the free function in tunerdeck; inside the class the plain name would
    // find this member.
    return tunerdeck::CheckImageId(reinterpret_cast<const char*>(image), length);
}

// Without a conversion the document data stays unchanged, and the caller gets no sign of it.
void CFTM300Doc::ImageToDocument(const BYTE* image) {
    if (m_pConversion)
        m_pConversion->ImageToDocument(image, m_FileData);
}

void CFTM300Doc::DocumentToImage(BYTE* image) {
    if (m_pConversion)
        m_pConversion->DocumentToImage(m_FileData, image);
}

// The answer is only returned. m_nRadioVariant, which GetRadioVariant() without arguments reads,
// is not set here but through SetRadioVariant.
int CFTM300Doc::GetRadioVariant(const BYTE* image, bool store) {
    if (!m_pConfiguration)
        return 0;
    // Only a store reads the image; a query fills no identity.
    return static_cast<int>(
        m_pConfiguration->GetRadioVariant(store ? const_cast<BYTE*>(image) : nullptr, store));
}

// The arguments are ignored, because m_Transfer answers from its own state.
bool CFTM300Doc::AreReceivedChecksumsGood(const BYTE*, int) {
    return m_Transfer.AreReceivedChecksumsGood();
}

void CFTM300Doc::ShowReadCompleteMessage() {
    MessageBox(
        "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.",
        "FTM300 Wavesmith", MB_OK);
}

BYTE* CFTM300Doc::GetTransferImage() {
    return m_Transfer.Data();
}

// ---- The radio link's questions

int CFTM300Doc::SetSystemData(BYTE* data, int size) {
    // This and the following answers come from one object, m_Transfer, so block counts,
    // acknowledgements and data describe the same transfer.
    return m_Transfer.SetSystemData(data, size);
}

int CFTM300Doc::GetSystemData(BYTE* buffer, int size) {
    return m_Transfer.GetSystemData(buffer, size);
}

int CFTM300Doc::GetSystemDataSize() {
    return m_Transfer.GetSystemDataSize();
}

int CFTM300Doc::HandleSpecialIOChecksum() {
    return m_Transfer.HandleSpecialIOChecksum();
}

int CFTM300Doc::GetBlockCount(bool writing, LONG block) {
    return m_Transfer.GetBlockCount(writing, block);
}

int CFTM300Doc::GetTotalNumberOfBlocksToTransfer(bool writing) {
    return m_Transfer.GetTotalNumberOfBlocksToTransfer(writing);
}

int CFTM300Doc::IsAckNeeded(int block) {
    return m_Transfer.IsAckNeeded(block) ? 1 : 0;
}

int CFTM300Doc::GetFirstByte() {
    return m_Transfer.GetFirstByte();
}

int CFTM300Doc::GetInterfaceCableType() {
    return m_Transfer.GetInterfaceCableType();
}

// ---- The framework's channel questions

int CFTM300Doc::GetBand(DWORD frequency) {
    // Needs the qualifier: a plain GetBand would call this member again without end.
    return tunerdeck::GetBand(frequency);
}

bool CFTM300Doc::ValidateFrequency(DWORD frequency, int band) {
    return m_Codec.ValidateFrequency(frequency, band);
}

bool CFTM300Doc::GetFrequencyRule(DWORD frequency, int band, FrequencyRule& rule) {
    // A channel of any band is told about the band of what was typed, when it lies in one.
    tunerdeck::BandFrequencies frequencies =
        tunerdeck::FrequenciesOfBand(band != -1 ? band : tunerdeck::GetBand(frequency));
    // The limits are copied and the step list is moved, which is fine because the local is not
    // used again.
    rule = {frequencies.low, frequencies.high, std::move(frequencies.steps)};
    return true;
}

void CFTM300Doc::CheckChannelData(StdMemory* record) {
    m_Codec.CheckChannelData(record);
}

void CFTM300Doc::ConformChannelData(StdMemory* record) {
    m_Codec.ConformChannelData(record);
}

int CFTM300Doc::GetPriorityChannel() {
    // The priority channel is kept with the transfer image, not looked up in m_FileData as the
    // memory channels are.
    return m_Transfer.GetPriorityChannel();
}

void CFTM300Doc::SetPriorityChannel(int channel) {
    m_Transfer.SetPriorityChannel(channel);
}

StdMemory* CFTM300Doc::GetMemoryChannel(int channel, int sheet) {
    return tunerdeck::GetMemoryChannel(m_FileData, channel, sheet);
}

LONG CFTM300Doc::GetNumberOfMemoryChannels(int sheet) {
    return tunerdeck::GetNumberOfMemoryChannels(sheet);
}

// Files saved by builds before 19 have their DG-IDs the wrong way round; they are put right.
void CFTM300Doc::AfterDocumentOpened() {
    RepairRecordsOfOlderBuilds(m_FileData);
}

// ---- The radio file

std::ostream& CFTM300Doc::SaveObject(std::ostream& out) {
    if (m_pRadioFile)
        m_pRadioFile->Save(out);
    else
        out.setstate(std::ios::failbit);
    return out;
}

bool CFTM300Doc::DoOpenDocument(const wxString& path) {
    if (!m_pRadioFile)
        return false;
    // Clone files are recognised by path and handed over whole, before a stream is opened for the
    // ordinary layouts.
    if (Ftm300RadioFile::IsCloneFile(path))
        return m_pRadioFile->OpenCloneFile(path);
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file) {
        // errno is read directly after the failed open, before another call can overwrite it.
        ReportSaveLoadException(path, false, wxSysErrorMsgStr(errno));
        return false;
    }
    wxString error;
    if (!m_pRadioFile->Load(file, path, error)) {
        // The reason is kept in m_strFileError before the report is made, as the report itself is
        // passed an empty text.
        m_strFileError = error;
        ReportSaveLoadException(path, false, wxString());
        return false;
    }
    AfterDocumentOpened();
    return true;
}

// This and similar forwards are needed because a method inherited from CBaseRadioDoc does not
// override a virtual of the same name in a sibling base. The explicit CBaseRadioDoc:: keeps the
// call from coming back here.
const BYTE* CFTM300Doc::GetWorkingImage() const {
    return CBaseRadioDoc::GetWorkingImage();
}

void CFTM300Doc::KeepImageCopy(const BYTE* image, int kind) {
    CBaseRadioDoc::KeepImageCopy(image, kind);
}

void CFTM300Doc::StampImageEvent(tunerdeck::ImageEvent event) {
    // The cast selects the framework's version, which takes an int; the header's using declaration
    // keeps that one callable beside this overload.
    CBaseRadioDoc::StampImageEvent(static_cast<int>(event));
}

void CFTM300Doc::SetRadioVariant(DWORD answer) {
    // The whole answer is kept, high half included. GetRadioVariant() takes the variant out when
    // asked, so 0x00050002 would mean variant 2 with identity byte 5.
    m_nRadioVariant = static_cast<LONG>(answer);
}

void CFTM300Doc::DumpImageToFile(const wxString& fileName, const BYTE* image) {
    CBaseRadioDoc::DumpImageToFile(fileName, image);
}

bool CFTM300Doc::IsImageDebugOn() const {
    return IsImageDebugging();
}

bool CFTM300Doc::ConvertSettingsData(int source, BYTE* data, int size) {
    return CBaseRadioDoc::ConvertSettingsData(source, data, size);
}

BYTE CFTM300Doc::CorrectCTCSSTones(BYTE tone, int fileCode, int documentCode) {
    return CBaseRadioDoc::CorrectCTCSSTones(tone, fileCode, documentCode);
}

void CFTM300Doc::ShowOtherRadioFile(std::span<const BYTE> file) {
    // The viewer is a window of its own that goes when the user closes it.
    auto* viewer = new COtherFileOpen(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    // If creation fails there is no window for the user to close, so the viewer is disposed of
    // here. Destroy is the wxWidgets way to do this for a window, rather than delete.
    if (!viewer->CreateOFO(file))
        viewer->Destroy();
}

void CFTM300Doc::SetFileForThisRadio(bool forThisRadio) {
    m_bFileForThisRadio = forThisRadio;
}

void CFTM300Doc::SetSettingsSourceName(const wxString& name) {
    // ToAscii puts an underscore for a character outside ASCII, so a tag read back through
    // FromAscii can differ from the name given.
    SetSourceTag(name.ToAscii());
}

wxString CFTM300Doc::GetApplicationTitle() const {
    return TheModuleApp().GetResourceModule()->GetString(IDS_MODULE_TITLE);
}

// ---- What the codecs ask, answered by the bases

DWORD CFTM300Doc::GetBcd(const BYTE* field, int bytes) const {
    return CBaseRadioDoc::GetBcd(field, bytes);
}

void CFTM300Doc::SetBcd(BYTE* field, DWORD value, int bytes) const {
    CBaseRadioDoc::SetBcd(field, value, bytes);
}

DWORD CFTM300Doc::GetOffsetForFrequency(DWORD hz) const {
    return CBaseRadioDoc::GetOffsetForFrequency(hz);
}

bool CFTM300Doc::IsCellularFrequency(DWORD hz) const {
    return CBaseRadioDoc::IsCellularFrequency(hz);
}

void CFTM300Doc::NormalizeOffsetDirection(StdMemory* record) const {
    CBaseRadioDoc::NormalizeOffsetDirection(record);
}

WORD CFTM300Doc::GetRadioVariant() const {
    // m_nRadioVariant also carries identity data in its high half, so it must pass through
    // VariantOf before it is compared or used to choose an image.
    return VariantOf(static_cast<DWORD>(m_nRadioVariant));
}

void CFTM300Doc::DumpDataToFile(const wxString& fileName, const BYTE* data, int size) {
    CBaseRadioDoc::DumpDataToFile(fileName, data, size);
}

void CFTM300Doc::SetModifiedFlag(bool modified) {
    CBaseRadioDoc::SetModifiedFlag(modified);
}

wxString CFTM300Doc::GetComment(int channel) const {
    return CBaseRadioDoc::GetComment(channel);
}

void CFTM300Doc::SetComment(int channel, const wxString& text) {
    CBaseRadioDoc::SetComment(channel, text);
}

void CFTM300Doc::SetLastChannel(StdMemory* record, DWORD hz) {
    CBaseRadioDoc::SetLastChannel(record, hz);
}

void CFTM300Doc::SetFileHeader() {
    // The transfer services reach this through doc_, and the qualifier passes the call on to the
    // framework's version.
    CBaseRadioDoc::SetFileHeader();
}
