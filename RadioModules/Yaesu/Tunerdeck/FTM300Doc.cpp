#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"

#include <cstring>

#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFTM300Doc, CBaseRadioDoc);

using namespace tunerdeck;

CFTM300Doc::CFTM300Doc() : m_Codec(*this), m_Transfer(*this) {
    if (m_pSettings) {
        m_pConfiguration = std::make_unique<Ftm300RadioConfiguration>(*m_pSettings, m_strRegistrySection);
        m_pConversion = std::make_unique<Ftm300ImageConversion>(*this, m_Codec, *m_pConfiguration);
    }
    m_szModuleType = kModelIdentifier;
    for (char16_t c : NameCharacterTable())
        if (IsInNameCharacterTable(c))
            m_NameCharacters += c;
    m_nRadioVariant =
        static_cast<LONG>(m_pConfiguration ? m_pConfiguration->GetRadioVariant(nullptr, false) : 0);
    const BYTE* factory = GetFactoryImage(GetRadioVariant());
    m_FactoryImage =
        factory ? std::vector<BYTE>(factory, factory + kImageSize) : std::vector<BYTE>(kImageSize, 0);
    m_WorkingImage = m_FactoryImage;
    m_nSendSpeed = kBaudRate;
}

CFTM300Doc::~CFTM300Doc() = default;

// ---- The module family's hooks

int CFTM300Doc::CheckImageId(const BYTE* image, int length) {
    return tunerdeck::CheckImageId(reinterpret_cast<const char*>(image), length);
}

void CFTM300Doc::ImageToDocument(const BYTE* image) {
    if (m_pConversion)
        m_pConversion->ImageToDocument(image, m_FileData);
}

void CFTM300Doc::DocumentToImage(BYTE* image) {
    if (m_pConversion)
        m_pConversion->DocumentToImage(m_FileData, image);
}

int CFTM300Doc::GetRadioVariant(const BYTE* image, bool store) {
    if (!m_pConfiguration)
        return 0;
    // Only a store reads the image; a query fills no identity.
    return static_cast<int>(
        m_pConfiguration->GetRadioVariant(store ? const_cast<BYTE*>(image) : nullptr, store));
}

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
    return tunerdeck::GetBand(frequency);
}

bool CFTM300Doc::ValidateFrequency(DWORD frequency, int band) {
    return m_Codec.ValidateFrequency(frequency, band);
}

void CFTM300Doc::CheckChannelData(StdMemory* record) {
    m_Codec.CheckChannelData(record);
}

int CFTM300Doc::GetPriorityChannel() {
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

void CFTM300Doc::AfterDocumentOpened() {
    RepairRecordsOfOlderBuilds(m_FileData);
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
    CBaseRadioDoc::SetFileHeader();
}
