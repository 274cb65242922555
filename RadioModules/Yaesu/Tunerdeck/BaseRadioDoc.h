// The radio module's document base: the framework's radio document with what every radio of this module
// family adds around the channel records: the working, kept and transfer images, the radio file data, the
// hooks through which the view, the radio link and the radio's own document cooperate, the options read at
// construction, a data folder, the event stamps of the image history, debug dumps and a few record rules.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "Sheetbase/BaseDocument.h"

// m_nStepFlags2: the module's image-debugging flag.
inline constexpr BYTE kImageDebugging = 0x10;

class CBaseRadioDoc : public CBaseDocument {
public:
    // Kinds of KeepImageCopy.
    enum ImageKind { kNewImage = 0, kOldImage = 1, kReadImage = 2 };

    static constexpr int kImageSize = tunerdeck::kImageSize;
    static constexpr int kSourceTagSize = 256;
    static constexpr int kLastChannelCount = 5;

    ~CBaseRadioDoc() override;

    // A new document: decoded from the working image, kept as the new image, not modified.
    bool OnNewDocument() override;

    // Answers given to the framework.
    int GetSystemData(BYTE* buffer, int size) override;
    int GetSystemDataSize() override;
    int SetSystemData(BYTE* data, int size) override;
    // The read's start prompt: the module's steps on the radio, "LEFT:" first for left alignment.
    int GetStartTransferString(wxString& text) override;
    // Keeps a copy of the record under the band of frequency; the list of five is made from the first five
    // VFO records on first use.
    void SetLastChannel(StdMemory* record, DWORD frequency) override;
    bool ValidateOffsetFrequency(DWORD offset) override;

    // Hooks of the module family; the radio's document overrides what its radio needs.
    // 1 when the image is this radio's, -1 when another's.
    virtual int CheckImageId(const BYTE* image, int length);
    virtual void ConvertStdMemory(StdMemory* target, const BYTE* oldRecord);
    // The last channel of the frequency's band; the first entry for a frequency outside the bands.
    virtual StdMemory* GetLastChannel(DWORD frequency);
    virtual bool IsSameBand(DWORD first, DWORD second);
    // 0xFFFF: the importer uses its own parser.
    virtual WORD GetImportDCSIndex(const wxString& text, int value);
    virtual WORD GetImportSpecialIndex(const wxString& text, int value);
    virtual bool ReadFromSDCard();
    virtual void WriteToSDCard();
    virtual void ShowReadCompleteMessage();
    virtual bool AcceptSettingsFileData(const BYTE* data, int size);
    // source 0: a radio file, 1: a setting file. True when the data was converted.
    virtual bool ConvertSettingsData(int source, BYTE* data, int size);
    virtual bool IsValidNameCharacter(char16_t c);
    virtual void OnChannelCtrlClick(WORD sheet, int row, StdMemory* record);
    virtual void AdjustPastedChannel(StdMemory* record, int unused, int index, int sheet);
    virtual int GetImageSize(int kind);
    // The radio variant of an image or configuration record; with store, the radio's document keeps it.
    virtual int GetRadioVariant(const BYTE* image, bool store);
    // Debug output; written only while the DebugIO setting asks for it.
    virtual void WriteDebugIORead(const BYTE* image);
    virtual void DumpImageToFile(const wxString& fileName, const BYTE* image);
    virtual void DumpDataToFile(const wxString& fileName, const BYTE* data, int size);
    virtual void ApplyTransferText(const wxString& fileName, BYTE* image);
    // Milliseconds.
    virtual int GetTransferTimeout(int kind);
    // The band plan's standard offset direction of the frequency.
    virtual int QueryBandPlan(DWORD frequency);
    // Puts the record's offset direction in order; splits become offsets where the option asks for it.
    virtual void NormalizeOffsetDirection(StdMemory* record) const;
    virtual wxString& GetTransferTextBuffer();
    virtual bool AreReceivedChecksumsGood(const BYTE* data, int size);
    // Fills the 94-byte header at the start of the file data: this radio, version 5, the section table and
    // the checksum.
    virtual void SetFileHeader();
    virtual void SetRecordTxFrequency(BYTE* record, DWORD frequency);
    virtual void ImageToDocument(const BYTE* image);
    virtual void DocumentToImage(BYTE* image);
    // True when the radio's configuration was stored by a read.
    virtual bool HasRadioConfiguration();
    // Blanks the characters the radio cannot show in the first 15 of name and the first 11 of extension.
    virtual void SanitizeNameTexts(char16_t* name, char16_t* extension);

    int GetBaudRate() const { return m_nSendSpeed; }
    // The rate a transfer runs at: the alternative rate when the send-speed setting is 2 and the radio has
    // one, else the normal rate.
    int GetTransferBaudRate();
    // Milliseconds between polls of the port: "IOPollingTime" when 1-49, else 10.
    int GetPollingInterval();
    tunerdeck::Ftm300DocumentData* GetFileData() { return &m_FileData; }
    const BYTE* GetWorkingImage() const { return m_WorkingImage.data(); }
    // The image exchanged with the radio link.
    virtual BYTE* GetTransferImage() { return m_TransferImage.data(); }
    const char* GetSourceTag() const { return m_szSourceTag; }
    void SetSourceTag(const char* tag);
    const wxString& GetDataFolder() const { return m_strDataFolder; }
    bool IsImageDebugging() const { return (m_nStepFlags2 & kImageDebugging) != 0; }

    // Makes <user data folder>/folder/subfolder and keeps it as the data folder.
    void CreateDataFolder(const wxString& folder, const wxString& subfolder);
    // Writes the stamp of an event (tunerdeck::ImageEvent, 0-3): local date and time and the module
    // library's version; the save and the send also note whether setting files are in use.
    void StampImageEvent(int event);
    // Keeps a copy of the image with the tag of its kind (see ImageKind).
    void KeepImageCopy(const BYTE* image, int kind);

protected:
    CBaseRadioDoc();

    // The radio's name characters, set by the radio's document.
    std::u16string m_NameCharacters;
    std::vector<BYTE> m_WorkingImage;
    wxString m_strCloneLinePrefix;
    tunerdeck::Ftm300DocumentData m_FileData;
    char m_szSourceTag[kSourceTagSize] = {};
    std::vector<BYTE> m_TransferImage;
    wxString m_strDataFolder;
    // The radio's second transfer rate; 0 when it has none (the FTM-300 has none).
    LONG m_nAltSendSpeed = 0;

private:
    // The list of last channels, made from the VFO records; bankless marks every copy as in no bank.
    void MakeLastChannels(bool bankless);
    bool IsNameCharacter(char16_t c) const;
    // The version of the module library named after the module type; zeros when it is not loaded.
    void ModuleVersion(WORD& major, WORD& minor, WORD& build);

    wxDECLARE_ABSTRACT_CLASS(CBaseRadioDoc);
};
