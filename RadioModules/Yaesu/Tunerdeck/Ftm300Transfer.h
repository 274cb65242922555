// The FTM-300 document's transfers over the programming cable: reading the radio into the document and
// sending the document to the radio, around the radio link's ReadIO and WriteIO.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Image.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300SdCard.h"

namespace tunerdeck {

// What the transfers need of the document beyond the backup's services: the radio link, the main frame's
// notice, the debug prompts and the document's stamps, header and modified flag. The FTM-300 document
// implements it; tests give a fake.
class Ftm300TransferServices : public Ftm300BackupServices {
public:
    // The radio link's entry points: 1 when the image was moved, anything else when it was not (the link
    // has said why).
    virtual int ReadIO(HWND owner, int baud, int dataBits, int parity, int stopBits) = 0;
    virtual int WriteIO(HWND owner, int baud, int dataBits, int parity, int stopBits) = 0;
    // Tells the main frame that a transfer starts (true) or has ended (false).
    virtual void NotifyTransferActive(bool active) = 0;
    // The debug prompts switch (DebugIO 16 or 31).
    virtual bool DebugPrompts() = 0;
    virtual void StampImageEvent(ImageEvent event) = 0;
    virtual void SetFileHeader() = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // Debug dumps of a read, written only when the DebugIO setting asks for them: bytes as a binary file,
    // and the image as the text file "DebugIORead.txt" (that one only with the image-debug flag as well).
    virtual void DumpDataToFile(const wxString& fileName, const BYTE* data, int size) = 0;
    virtual void WriteDebugIORead(const BYTE* image) = 0;
};

// Applies the current setting file to a data block for a send (owner: the radio view whose questions the
// settings window asks; source: the document's settings-source name). The settings window registers it
// when the module loads.
using SettingFileApplier = std::function<void(HWND owner, Ftm300DocumentData& data, const wxString& source)>;
void SetSettingFileApplier(SettingFileApplier applier);
const SettingFileApplier& GetSettingFileApplier();

// True when the data block's call-sign field holds a call sign.
bool HasCallsign(const Ftm300DocumentData& data);

// A document whose radio settings never came from a radio would put generated defaults over the radio's
// own. Asks the user whether to send them anyway (Yes/No, No by default); true to go on. A document that
// keeps the radio's image (read from it or from its clone file) goes on without the question.
bool ConfirmSendingDefaultSettings(const Ftm300DocumentData& data, HWND owner);

// "Successfully received the data from the radio..." after a read.
void ShowReadCompleteMessage(HWND owner);

// The transfer commands over the document's data block, for one command.
class Ftm300RadioTransfer {
public:
    Ftm300RadioTransfer(Ftm300DocumentData& data, Ftm300TransferImage& transfer,
                        const std::vector<BYTE>& factoryImage, Ftm300ImageConversion& conversion,
                        Ftm300RadioConfiguration& configuration, Ftm300TransferServices& services);

    // Reads the radio into the document; true when its data was taken. A read whose blocks came with a
    // wrong checksum, or that did not finish, leaves the document as it was.
    bool TransferFromRadio();

    // Sends the document to the radio; true when the radio took it. The setting file applied for the send
    // does not stay in the document; a call sign entered does. Without a stored radio configuration the
    // send is refused with an allocated CRadioIOException, after the document has been put back.
    bool TransferToRadio();

private:
    Ftm300DocumentData& data_;
    Ftm300TransferImage& transfer_;
    const std::vector<BYTE>& factoryImage_;
    Ftm300ImageConversion& conversion_;
    Ftm300RadioConfiguration& configuration_;
    Ftm300TransferServices& services_;
};

} // namespace tunerdeck
