// The FTM-300 document: the module family's document with the FTM-300's codecs, transfer image and image
// conversion, and the answers the framework and the radio link ask of this radio.
#pragma once

#include <memory>
#include <vector>

#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDoc.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentServices.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioFile.h"

class CFTM300Doc : public CBaseRadioDoc,
                   public tunerdeck::Ftm300DocumentServices,
                   public tunerdeck::Ftm300RadioFileDocument {
public:
    CFTM300Doc();
    ~CFTM300Doc() override;

    // The module family's hooks.
    int CheckImageId(const BYTE* image, int length) override;
    void ImageToDocument(const BYTE* image) override;
    void DocumentToImage(BYTE* image) override;
    // The variant in the low 16 bits, identity byte 8 in the high 16. With store, the image's identity
    // block is kept as the radio's configuration.
    int GetRadioVariant(const BYTE* image, bool store) override;
    bool AreReceivedChecksumsGood(const BYTE* data, int size) override;
    void ShowReadCompleteMessage() override;
    // Reading and sending through the radio link.
    bool TransferFromRadio() override;
    void TransferToRadio() override;
    // The backup file on the radio's SD card.
    bool ReadFromSDCard() override;
    void WriteToSDCard() override;
    BYTE* GetTransferImage() override;

    // The radio link's questions.
    int SetSystemData(BYTE* data, int size) override;
    int GetSystemData(BYTE* buffer, int size) override;
    int GetSystemDataSize() override;
    int HandleSpecialIOChecksum() override;
    int GetBlockCount(bool writing, LONG block) override;
    int GetTotalNumberOfBlocksToTransfer(bool writing) override;
    int IsAckNeeded(int block) override;
    int GetFirstByte() override;
    int GetInterfaceCableType() override;

    // The framework's channel questions.
    bool ValidateFrequency(DWORD frequency, int band) override;
    bool GetFrequencyRule(DWORD frequency, int band, FrequencyRule& rule) override;
    void CheckChannelData(StdMemory* record) override;
    void ConformChannelData(StdMemory* record) override;
    int GetPriorityChannel() override;
    void SetPriorityChannel(int channel) override;
    StdMemory* GetMemoryChannel(int channel, int sheet) override;
    LONG GetNumberOfMemoryChannels(int sheet) override;

    // What the FTM-300 codecs ask of their document, answered by the framework base.
    DWORD GetBcd(const BYTE* field, int bytes) const override;
    void SetBcd(BYTE* field, DWORD value, int bytes) const override;
    DWORD GetOffsetForFrequency(DWORD hz) const override;
    bool IsCellularFrequency(DWORD hz) const override;
    void NormalizeOffsetDirection(StdMemory* record) const override;
    WORD GetRadioVariant() const override;
    void DumpDataToFile(const wxString& fileName, const BYTE* data, int size) override;
    void SetModifiedFlag(bool modified = true) override;
    wxString GetComment(int channel) const override;
    void SetComment(int channel, const wxString& text) override;
    void SetLastChannel(StdMemory* record, DWORD hz) override;
    void SetFileHeader() override;

    // What the radio file asks of its document, answered by the bases.
    const BYTE* GetWorkingImage() const override;
    void KeepImageCopy(const BYTE* image, int kind) override;
    using CBaseRadioDoc::StampImageEvent;
    void StampImageEvent(tunerdeck::ImageEvent event) override;
    void SetRadioVariant(DWORD answer) override;
    void DumpImageToFile(const wxString& fileName, const BYTE* image) override;
    bool IsImageDebugOn() const override;
    bool ConvertSettingsData(int source, BYTE* data, int size) override;
    BYTE CorrectCTCSSTones(BYTE tone, int fileCode, int documentCode) override;
    void ShowOtherRadioFile(std::span<const BYTE> file) override;
    void SetFileForThisRadio(bool forThisRadio) override;
    void SetSettingsSourceName(const wxString& name) override;
    wxString GetApplicationTitle() const override;
    void AfterDocumentOpened() override;

protected:
    // Saving writes the radio file (header, save stamp, data block).
    std::ostream& SaveObject(std::ostream& out) override;
    // Opens a radio file of any layout, another radio's file or a clone file; a file that cannot be taken
    // leaves the document as it was and says why.
    bool DoOpenDocument(const wxString& path) override;

    int GetBand(DWORD frequency) override;

private:
    tunerdeck::Ftm300ChannelCodec m_Codec;
    tunerdeck::Ftm300TransferImage m_Transfer;
    // These need the settings service; without it the document holds no radio configuration.
    std::unique_ptr<tunerdeck::Ftm300RadioConfiguration> m_pConfiguration;
    std::unique_ptr<tunerdeck::Ftm300ImageConversion> m_pConversion;
    std::unique_ptr<tunerdeck::Ftm300RadioFile> m_pRadioFile;
    std::vector<BYTE> m_FactoryImage;

    wxDECLARE_DYNAMIC_CLASS(CFTM300Doc);
};
