/*
 * Moves the radio's memory image between the document's data block and the programming cable. A
 * read lets the link fill the transfer image, tests its checksums where they apply, and only then
 * converts it into the data block. A send goes the other way: the block is backed up, takes the
 * setting file and perhaps a call sign, is converted to an image, and that image is copied to the
 * transfer image for the link. The backup then goes back over the block, so the setting file's
 * changes last for the send alone.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"

#include <cstring>
#include <memory>

#include <wx/utils.h>

#include "Platform/ComError.h"
#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "Respack/Respack.h"
#include "Sheetbase/RadioExceptions.h"

namespace tunerdeck {
namespace {

// The read-complete box has its own fixed caption; the others take the module title.
constexpr const char* kReadCompleteCaption = "FTM300 Wavesmith";
constexpr UINT kModuleTitle = 57344;
// One set of line settings serves both directions, so a change here alters reads and sends alike.
constexpr int kDataBits = 8;
constexpr int kParity = 0;
constexpr int kStopBits = 2;
constexpr int kReadKind = 2;
// Resource string ids: the first is the text of the exception thrown by a send without a radio
// configuration, the other two are the messages for a refused read.
constexpr UINT kNeedReadFirst = 4234;
constexpr UINT kChecksumError = 4235;
constexpr UINT kOutOfOrderError = 4257;
// "ReadFrom10.deb" holds the read image from this byte on.
constexpr int kDumpFrom = 10;

// Puts the data block and the transfer state back on every way out of a send, and tells the main frame
// that the transfer has ended.
class SendScope {
public:
    // The backup is taken in the initializer list, before the transfer state changes, so the scope
    // must be created before anything alters the data block for the send.
    SendScope(Ftm300DocumentData& data, Ftm300TransferImage& transfer, Ftm300TransferServices& services)
        : data_(data), transfer_(transfer), services_(services),
          backup_(std::make_unique<Ftm300DocumentData>(data)) {
        transfer_.StartTransfer(true);
        services_.NotifyTransferActive(true);
    }
    ~SendScope() { End(); }
    // A copy would put the block back a second time, over whatever was stored after the first End.
    SendScope(const SendScope&) = delete;
    SendScope& operator=(const SendScope&) = delete;

    // What is written into the backup survives the send, because End copies it over the data
    // block.
    Ftm300DocumentData& Backup() { return *backup_; }

    void End() {
        if (ended_)
            return;
        // Set first, so that the destructor does nothing after an explicit End and cannot
        // overwrite later changes to the block.
        ended_ = true;
        data_ = *backup_;
        // Clears the writing flag, so that the link's block questions no longer pause.
        transfer_.StartTransfer(false);
        services_.NotifyTransferActive(false);
    }

private:
    Ftm300DocumentData& data_;
    Ftm300TransferImage& transfer_;
    Ftm300TransferServices& services_;
    std::unique_ptr<Ftm300DocumentData> backup_;
    bool ended_ = false;
};

bool AskYes(HWND owner, const wxString& text, const wxString& caption) {
    return MessageBox(owner, text, caption, MB_YESNO) == IDYES;
}

// A function-local static is constructed on first use, so an applier can be registered during
// static initialization whatever the order of the source files.
SettingFileApplier& Applier() {
    static SettingFileApplier applier;
    return applier;
}

} // namespace

void SetSettingFileApplier(SettingFileApplier applier) {
    Applier() = std::move(applier);
}

// Holds an empty function until one is registered, and calling an empty std::function throws, so
// callers must test it first.
const SettingFileApplier& GetSettingFileApplier() {
    return Applier();
}

// Looks at the first byte alone: 0 and 0xFF both mean an empty field, and a field that starts with
// a blank counts as filled.
bool HasCallsign(const Ftm300DocumentData& data) {
    const BYTE first = data.radioSettings[record::kCallsign];
    return first != 0 && first != 0xFF;
}

bool ConfirmSendingDefaultSettings(const Ftm300DocumentData& data, HWND owner) {
    if (HoldsRadioImage(data))
        return true;
    const wxString text =
        "The radio settings of this document were not read from a radio: they are the program's defaults.\n\n"
        "Sending them replaces every setting in your radio with these defaults. To keep your radio's "
        "settings, answer No and use Get Data From (or read the radio's SD-card backup) first.\n\n"
        "Send the default settings to the radio?";
    // No is the default button, so pressing Enter without reading does not replace the radio's
    // settings.
    return ResourceMessageBoxLocal(owner, text, kModuleTitle,
                                   MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void ShowReadCompleteMessage(HWND owner) {
    MessageBox(
        owner,
        "Successfully received the data from the radio.\n\nTurn the radio off and disconnect the cable.",
        kReadCompleteCaption, MB_OK);
}

Ftm300RadioTransfer::Ftm300RadioTransfer(Ftm300DocumentData& data, Ftm300TransferImage& transfer,
                                         const std::vector<BYTE>& factoryImage,
                                         Ftm300ImageConversion& conversion,
                                         Ftm300RadioConfiguration& configuration,
                                         Ftm300TransferServices& services)
    : data_(data), transfer_(transfer), factoryImage_(factoryImage), conversion_(conversion),
      configuration_(configuration), services_(services) {}

bool Ftm300RadioTransfer::TransferFromRadio() {
    transfer_.StartTransfer(false);
    services_.NotifyTransferActive(true);
    const HWND owner = services_.OwnerWindow();
    bool taken = false;
    try {
        if (services_.ReadIO(owner, kBaudRate, kDataBits, kParity, kStopBits) == 1) {
            // When HandleSpecialIOChecksum returns 0 the checksum verdict is not asked for and the
            // image is taken as received.
            if (transfer_.HandleSpecialIOChecksum() != 0 && !transfer_.AreReceivedChecksumsGood()) {
                // Nothing of a damaged image is taken: the document keeps what it had. Blocks that came
                // in another order carry good checksums, so the message says what went wrong instead.
                ResourceMessageBoxLocal(
                    owner, transfer_.AreReceivedBlocksInOrder() ? kChecksumError : kOutOfOrderError,
                    kModuleTitle, MB_OK);
            } else {
                const BYTE* image = transfer_.Data();
                // The size is reduced by the same 10 bytes the start is moved, so the dump ends
                // exactly at the end of the image.
                services_.DumpDataToFile("ReadFrom10.deb", image + kDumpFrom, kImageSize - kDumpFrom);
                services_.DumpImageToFile("ReadFromU.deb", image);
                services_.WriteDebugIORead(image);
                conversion_.ImageToDocument(image, data_);
                services_.KeepImageCopy(image, kReadKind);
                services_.SetSettingsSourceName("ReadRadio");
                // GetRadioVariant is handed a copy of the identity bytes, so writing through that
                // pointer cannot alter the received image.
                std::vector<BYTE> identity(image + image::kIdentity,
                                           image + image::kIdentity + image::kIdentitySize);
                services_.SetRadioVariant(configuration_.GetRadioVariant(identity.data(), true));
                services_.SetFileHeader();
                services_.StampImageEvent(ImageEvent::ReadFromRadio);
                services_.SetModifiedFlag(true);
                taken = true;
                ShowReadCompleteMessage(owner);
            }
        }
    } catch (const plat::ComError& e) {
        // The error is reported here and not passed on, so control still reaches the notice that
        // ends the transfer.
        e.ReportError();
    }
    services_.NotifyTransferActive(false);
    return taken;
}

bool Ftm300RadioTransfer::TransferToRadio() {
    const HWND owner = services_.OwnerWindow();
    const bool debug = services_.DebugPrompts();
    if (debug)
        MessageBox(owner, "Transfer To Radio", "DEBUG", MB_OK);

    SendScope scope(data_, transfer_, services_);
    // Built from the block as it stands before the setting file; DocumentToImage later converts
    // the changed block into this same buffer.
    std::vector<BYTE> image = PrepareWriteImage(data_, factoryImage_);

    if (services_.UseSettingFiles())
        services_.ApplySettingFile(data_);
    // Tested after the setting file has been applied, so the question depends on the block that is
    // about to be sent. Cancelling leaves through the scope, which undoes the setting file.
    if (!HasCallsign(data_)) {
        if (services_.AskCallsign(data_) != IDOK)
            return false;
        // The call sign is the user's answer, not the setting file's, so it stays.
        std::memcpy(scope.Backup().radioSettings + record::kCallsign, data_.radioSettings + record::kCallsign,
                    record::kCallsignSize);
    }

    try {
        wxBusyCursor wait;
        conversion_.DocumentToImage(data_, image.data());
    } catch (const plat::Exception& e) {
        // A failed conversion ends the send before the transfer image is touched.
        e.ReportError();
        return false;
    }

    // The debug questions can replace the converted image. The factory image is offered only if
    // the read image was not taken, and No to both sends the converted one. A factory image
    // shorter than kImageSize leaves converted bytes in the tail.
    if (debug) {
        bool chosen = false;
        if (HoldsReadImage(data_) && AskYes(owner, "Send original Image to radio?", "Serialize")) {
            std::memcpy(image.data(), data_.readImage, kImageSize);
            chosen = true;
        }
        if (!chosen && AskYes(owner, "Send factory Image to radio?", "Serialize"))
            std::copy_n(factoryImage_.begin(), std::min<size_t>(factoryImage_.size(), kImageSize),
                        image.begin());
    }
    services_.DumpImageToFile("WriteToU.deb", image.data());

    if (!configuration_.HasRadioConfiguration()) {
        // The exception is thrown as a pointer, so the plat::Exception and ComError handlers here
        // do not take it; a caller has to catch CRadioIOException*.
        scope.End();
        throw new CRadioIOException(GetResString(kNeedReadFirst));
    }
    if (!ConfirmSendingDefaultSettings(data_, owner))
        return false;

    // WriteIO is given no buffer, so the image has to be in the transfer image before the call.
    // Copying it after the last question leaves that image alone when the user says No.
    std::memcpy(transfer_.Data(), image.data(), kImageSize);
    bool sent = false;
    try {
        sent = services_.WriteIO(owner, kBaudRate, kDataBits, kParity, kStopBits) == 1;
    } catch (const plat::ComError& e) {
        e.ReportError();
    }
    // Must come before the stamp: End overwrites the whole data block, and a stamp placed there
    // earlier would be lost.
    scope.End();
    // Only a send the radio took is stamped as written.
    if (sent)
        services_.StampImageEvent(ImageEvent::WrittenToRadio);
    return sent;
}

} // namespace tunerdeck
