// The radio document base: what every radio module's document is built on. It keeps the radio-neutral state
// (services, folders, transfer options, step permissions), answers the framework's questions with neutral
// defaults that a module overrides, and carries the codecs a module uses on a radio's memory image.
#pragma once

#include <memory>
#include <vector>

#include <wx/docview.h>
#include <wx/string.h>

#include "Platform/Types.h"
#include "Services/IBandPlan.h"
#include "Services/ISettingsStore.h"
#include "Sheetbase/StdMemory.h"

namespace sheetbase {

// What saving a document asks of its grid view; the framework's grid view implements it.
class DocumentGridView {
public:
    virtual ~DocumentGridView() = default;
    // Settles the cell the user is in before the sheets are read; false when its entry is refused, the user
    // having been told why and kept in the cell: nothing is to be read or written then.
    virtual bool AcceptActiveCell() = 0;
    // Removes the colour marks that cell validation left.
    virtual void ClearAllErrors() = 0;
    // Reads every sheet back into the document. A cell the user has to correct ends it with an exception.
    virtual void ReadSheets() = 0;
};

} // namespace sheetbase

// Step permissions (m_nStepFlags1).
inline constexpr BYTE kStepAnyFrequency = 0x20;
inline constexpr BYTE kStep500Hz = 0x40;
inline constexpr BYTE kStep10Hz = 0x80;
// Step permissions and flags (m_nStepFlags2); 0x08 and 0x10 belong to the module.
inline constexpr BYTE kStep9kHzBelow2MHz = 0x01;
inline constexpr BYTE kStep6250Hz = 0x02;
inline constexpr BYTE kStep8333Hz = 0x04;
inline constexpr BYTE kNoLastFileRecord = 0x20;
inline constexpr BYTE kStep2500Hz = 0x40;
inline constexpr BYTE kStep100Hz = 0x80;

class CBaseDocument : public wxDocument {
public:
    ~CBaseDocument() override;

    // The framework's document operations.
    // Keeps the " *" mark on the title in step with the flag and refreshes the frame titles.
    virtual void SetModifiedFlag(bool modified = true);
    void Modify(bool modified) override { SetModifiedFlag(modified); }
    // Asks whether to save a changed document: false when the user cancels or the save fails.
    virtual bool SaveModified();
    bool OnSaveModified() override { return SaveModified(); }
    // Asks for the file through the suite's dialog (the radio's data folder, which the folder chosen
    // becomes), then saves the document there and makes it the document's file.
    bool SaveAs() override;
    // Reads the grid back into the document, writes the file and records it as "LastFileV3".
    bool OnSaveDocument(const wxString& path) override;
    // Reports a failed save or open: the module's pending file-error text when there is one, else the
    // framework's report with the reason.
    virtual void ReportSaveLoadException(const wxString& path, bool saving, const wxString& reason);

    // Answers to the framework and the other libraries; a radio module overrides what its radio needs.
    virtual bool FileForThisRadio();
    virtual int GetBlockCount(bool writing, LONG block);
    virtual void CheckChannelData(StdMemory* record);
    // A channel that enters the document from outside (a file, an import, a paste, a list window's row):
    // repaired, and made to agree with what its row will show, so that the radio receives what the grid
    // shows. The base only repairs it.
    virtual void ConformChannelData(StdMemory* record);
    virtual wxString GetANICode(int index);
    virtual wxChar GetChModel();
    virtual bool GetDebugIO();
    virtual StdMemory* GetSimpleEditChannel(DWORD frequency);
    virtual bool GetExpandRx();
    virtual wxString GetFileLocation();
    virtual int GetFirstByte();
    virtual int GetInterfaceCableType();
    virtual wxString GetLastFile();
    virtual StdMemory* GetMemoryChannel(int channel, int sheet);
    virtual wxString GetModuleType();
    virtual LONG GetNumberOfMemoryChannels(int sheet);
    virtual LONG GetNumberOfFixedMemoryChannelsAtTop(int sheet);
    virtual LONG GetNumberOfFixedMemoryChannelsAtBottom(int sheet);
    virtual int GetNumberOfSkipColumnsAllowed();
    virtual DWORD GetOffsetForFrequency(DWORD frequency) const;
    virtual int GetPriorityChannel();
    virtual wxString GetRegistrySection();
    virtual int GetSendSpeedAdjustment();
    // The text to send before a transfer (empty: none); returns its length.
    virtual int GetStartTransferString(wxString& text);
    virtual int GetSystemData(BYTE* buffer, int size);
    virtual int GetSystemDataSize();
    virtual int GetTotalNumberOfBlocksToTransfer(bool writing);
    // The prompt shown before a transfer; empty for none.
    virtual wxString GetTurnOnPrompt();
    virtual int GetWriteByteDelay();
    virtual void HandleRadioSpecificSaveDocument();
    virtual int HandleSpecialIOChecksum();
    virtual int IsAckNeeded(int block);
    virtual bool IsCopyAllowed(int sheet);
    virtual bool IsCutAllowed(int sheet);
    virtual bool IsDeleteAllowed(int sheet);
    virtual bool IsInsertAllowed(int sheet);
    virtual int IsHamFrequency(LONG frequency);
    virtual bool IsPasteAllowed(int sheet);
    virtual bool IsSortAllowed(int sheet);
    virtual bool IsWeatherChannel(DWORD frequency);
    virtual void SaveChannelData(StdMemory* record, short sheet, int channel);
    virtual void SetANICode(int index, const wxString& code);
    virtual void SetBlockCellular(bool block);
    virtual void SetChannelDefaults(StdMemory* record);
    virtual void SetConvertSplits(bool convert);
    virtual void SetLastChannel(StdMemory* record, DWORD frequency);
    virtual void SetPriorityChannel(int channel);
    virtual int SetRadioHeaderInfo(LONG info);
    virtual void SetRadioType(int type);
    virtual void SetSendSpeedAdjustment(int adjustment);
    virtual int SetSystemData(BYTE* data, int size);
    virtual void SetUseSettingFiles(int use);
    virtual bool TransferFromRadio();
    virtual void TransferToRadio();
    virtual bool ValidateFrequency(DWORD frequency, int band);
    // What a channel of a band takes, for telling the user who typed a frequency it refused: the lowest and
    // highest frequency and the steps a frequency is a whole multiple of (Hz). For band -1 (any band) the
    // rule of the band the frequency lies in, or of the whole radio. False when the radio does not say.
    struct FrequencyRule {
        DWORD low = 0;
        DWORD high = 0;
        std::vector<DWORD> steps;
    };
    virtual bool GetFrequencyRule(DWORD frequency, int band, FrequencyRule& rule);
    virtual bool ValidateOffsetFrequency(DWORD offset);
    virtual bool UseSettingFiles();

protected:
    // Creates the band-plan and settings services, reporting a failure of either once.
    CBaseDocument();

    // The support-mail command (Send File to Tech Support, the framework's Send Mail id) and its update
    // handler, for a radio document's event table.
    void OnFileSendMail(wxCommandEvent& event);
    void OnUpdateFileSendMail(wxUpdateUIEvent& event);

    // Codecs and helpers for the module's image work.
    // Maps a tone index between the application's CTCSS list and a radio's numbering of kind 1-8.
    virtual BYTE AdjustCTCSSTone(BYTE tone, BYTE kind, bool toApplication);
    virtual void AfterDocumentOpened();
    virtual BYTE CorrectCTCSSTones(BYTE tone, int a, int b);
    virtual bool IsFrequencyBlocked(DWORD frequency);
    virtual bool IsCellularFrequency(DWORD frequency) const;
    virtual int GetBand(DWORD frequency);
    // A BCD field of |bytes| bytes, times the field's unit (see BcdUnit).
    virtual DWORD GetBcd(const BYTE* field, int bytes) const;
    virtual wxString GetComment(int index) const;
    // Byte sum of all but the last byte.
    virtual BYTE GetCksum(const BYTE* data, int length);
    virtual DWORD GetFrequency(const BYTE* field);
    virtual int GetMaxItems(int a, int b);
    virtual wxString GetName(const BYTE* field, bool longName);
    virtual DWORD GetTxFrequency(const BYTE* field);
    // Writes value divided by the field's unit as BCD; a positive byte count of 4 or more codes the eighth
    // digit as the 2.5 kHz flag (8 for a 5, else 0).
    virtual void SetBcd(BYTE* field, DWORD value, int bytes) const;
    virtual void SetComment(int index, const wxString& comment);
    // Makes <documents folder>/folder/subfolder and records it as the document folder.
    virtual void SetFileLocation(const wxString& folder, const wxString& subfolder);
    virtual void SetFrequency(BYTE* field, DWORD frequency);
    virtual bool SetName(BYTE* field, const wxString& name);
    virtual void SetTxFrequency(BYTE* field, DWORD frequency);
    virtual void StripTrailingSpaces(char* text);

    // The unit of a BCD field of |bytes| bytes; a multiplier the module has not set yet counts as 1.
    DWORD BcdUnit(int bytes) const;

    // Writes the file through a temporary file in its folder; failures are reported through
    // ReportSaveLoadException.
    bool DoSaveDocument(const wxString& path) override;
    bool DoOpenDocument(const wxString& path) override;

    std::unique_ptr<svc::IBandPlan> m_pBandPlan;
    std::unique_ptr<svc::ISettingsStore> m_pSettings;
    std::unique_ptr<StdMemory[]> m_pLastChannels; // the module's per-band last channels
    StdMemory m_SimpleEditChannel{};
    bool m_bFileForThisRadio = true;
    bool m_bWritingToRadio = false;
    bool m_bUseSettingFiles = true;
    bool m_bDebugIO = false;
    bool m_bConvertSplits = false;
    bool m_bBlockCellular = true;
    bool m_bRawBcdDigits = false;
    wxString m_szTransferText; // at most 24 characters
    wxString m_szModuleType;   // at most 24 characters
    wxChar m_chModel = 0;
    wxString m_strFileError;
    wxString m_strRegistrySection;
    wxString m_strFileLocation;
    BYTE m_nRadioType = 0;
    BYTE m_nStepFlags1 = 0;
    BYTE m_nStepFlags2 = 0;
    LONG m_nCurrentSheet = 0;
    LONG m_nLastChannels = 0;
    LONG m_nWriteBlock = -1;
    LONG m_nWriteBlockSent = 0;
    LONG m_nWritePiece = 0;
    LONG m_nSendSpeedAdjustment = 0;
    LONG m_nWriteByteDelay = 0;
    LONG m_nSendSpeed = 19200;
    LONG m_nRadioVariant = 0;
    LONG m_nBcdMultiplier3 = 0;
    LONG m_nBcdMultiplier4 = 0;

private:
    // The title without the modified mark.
    wxString UnmarkedTitle() const;
    // Steps of OnSaveDocument that leave the document's path alone.
    bool SaveToFile(const wxString& path);
    // The window of the first view, for owners of dialogs; null without one.
    HWND FirstViewWindow() const;

    wxDECLARE_DYNAMIC_CLASS(CBaseDocument);
};
