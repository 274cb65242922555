// The radio's SD-card backup: the FTM-300 saves its whole memory to a micro SD card as one clone file and
// loads it back from there. The document reads and writes that file directly, as an alternative to the
// programming cable.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "Platform/RemovableVolumes.h"
#include "Platform/Resources.h"
#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ImageConversion.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"

namespace tunerdeck {

// Where the radio looks for its backup on the card, and the only name it accepts.
inline constexpr const char* kSdCardFolder = "FTM300D";
inline constexpr const char* kSdCardBackupFolder = "FTM300D/Backup";
inline constexpr const char* kSdCardFileName = "CLNFTM300D.dat";

// Creates every missing folder of path; true when the whole path exists as a folder afterwards. Gives up
// after 10 attempts to create a folder, so a path with many missing levels is not completed.
bool CreateDirectoryPath(const wxString& path);

// What the SD-card file dialog is built with.
struct SdCardFileDialogRequest {
    bool open = true;
    wxString defaultExtension;
    wxString fileName;     // the initial name
    wxString requiredName; // the name the dialog asks about when another is chosen; empty: none
    DWORD flags = 0;       // the common dialog's OFN_ numbers
    wxString filter;
};

// What the backup needs of the document beyond its data block and codecs: the generic radio document's
// hooks, the transfer commands' setting-file and call-sign steps, and the SD-card file dialog. The FTM-300
// document implements it; tests give a fake.
class Ftm300BackupServices {
public:
    virtual ~Ftm300BackupServices() = default;

    // The window that owns the command's dialogs and messages (the document's first view); null for none.
    virtual HWND OwnerWindow() = 0;
    // The module's resources: its language library when one is loaded, else its own.
    virtual HINSTANCE ModuleResources() = 0;
    // Runs the SD-card file dialog; the chosen path, empty when the user cancelled.
    virtual wxString ChooseFile(const SdCardFileDialogRequest& request) = 0;

    // Debug dump of an image, written only when the DebugIO setting asks for it.
    virtual void DumpImageToFile(const wxString& fileName, const BYTE* image) = 0;
    // Keeps a copy of the image in the data block; kind 2 (read) stamps the read and tags it "READIMAGE".
    virtual void KeepImageCopy(const BYTE* image, int kind) = 0;
    // The name of where the document's settings came from ("ReadRadio" after a read).
    virtual void SetSettingsSourceName(const wxString& name) = 0;
    // Takes the variant the stored configuration now gives (Ftm300RadioConfiguration::GetRadioVariant's
    // answer).
    virtual void SetRadioVariant(DWORD answer) = 0;

    // Whether the document uses setting files.
    virtual bool UseSettingFiles() = 0;
    // Applies the current setting file to the data block, as a write to the radio does.
    virtual void ApplySettingFile(Ftm300DocumentData& data) = 0;
    // Asks for the call sign and stores it in the data block: IDOK, or IDCANCEL when the user cancelled.
    virtual int AskCallsign(Ftm300DocumentData& data) = 0;
    // Tells the user to read the radio first.
    virtual void ShowGetDataFirst() = 0;
};

// The mount points of the removable volumes, in the order the card is looked for.
using RemovableVolumeList = std::function<std::vector<wxString>()>;

// The document's SD-card read and write, over its data block. Lives for one command.
class Ftm300SdCardBackup {
public:
    Ftm300SdCardBackup(Ftm300DocumentData& data, const std::vector<BYTE>& factoryImage,
                       Ftm300ImageConversion& conversion, Ftm300RadioConfiguration& configuration,
                       Ftm300BackupServices& services,
                       RemovableVolumeList volumes = plat::GetRemovableVolumes);

    // Reads the backup from the card, or a file the user chooses, into the document; true when an image
    // was read and decoded. A file that is not exactly one image of this radio is refused with a message
    // and changes nothing.
    bool ReadFromSDCard();

    // Writes the document as a backup to the card, or where the user chooses. The setting file applied for
    // the write does not stay in the document; a call sign entered does.
    void WriteToSDCard();

private:
    // The first card that holds the radio's folder and, when asked, its backup file; empty when none does.
    wxString FindCard(bool holdingBackup) const;
    // The file as an image of this radio; false, after a message saying why, when it is not one.
    bool ReadImage(const wxString& path, std::vector<BYTE>& image);
    // Where the backup goes: on the card (onCard set), where the user chooses, or nowhere (empty).
    wxString WriteTarget(bool& onCard);

    Ftm300DocumentData& data_;
    const std::vector<BYTE>& factoryImage_;
    Ftm300ImageConversion& conversion_;
    Ftm300RadioConfiguration& configuration_;
    Ftm300BackupServices& services_;
    RemovableVolumeList volumes_;
};

} // namespace tunerdeck
