/*
 * Moves the radio's memory image between the document and a backup file, on an SD card when one is
 * found and otherwise at a path the user picks. Reading checks the whole file before the document
 * is touched, then decodes it and keeps a copy of the image. Writing changes the data block in
 * place, with a setting file and perhaps a call sign, builds the image from it and only then picks
 * the target. A restorer object undoes those changes when the command ends, whether it succeeded
 * or not.
 */
#include "RadioModules/Yaesu/Tunerdeck/Ftm300SdCard.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Transfer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "Platform/FileWrite.h"
#include "Platform/MessageBox.h"
#include "Platform/RemovableVolumes.h"
#include "Platform/Window.h"
#include "RadioModules/Yaesu/Tunerdeck/WriteToNonSDCard.h"
#include "Sheetbase/SuiteHelpers.h"

namespace tunerdeck {

namespace {

// Counts every mkdir try, up the path and down again. Five missing levels take 5 + 4 = 9 tries;
// six would need 11 and fail.
constexpr int kMaxFolderAttempts = 10;
// This flag and the next have the values of the Win32 OFN_ constants for file dialogs.
constexpr DWORD kOfnOverwritePrompt = 0x00000002;
constexpr DWORD kOfnHideReadOnly = 0x00000004;
constexpr const char* kFilter = "dat files (*.dat)|*.dat|All Files (*.*)|*.*||";
constexpr const char* kCaption = "SDCard";
// Same value as kKeepReadImage, the kind that stamps a read.
constexpr int kReadKind = 2;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const wxString& path) {
    struct stat st {};
    return ::stat(path.utf8_string().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A renamed file is only safe on a card that is pulled next once its folder entry is on the card too.
bool SyncFolderOf(const wxString& path) {
    const wxString folder = wxFileName(path).GetPath();
    // A bare file name has no folder part; its entry is in the current folder.
    const int fd = ::open((folder.empty() ? wxString(".") : folder).utf8_string().c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The fsync error is judged before close, which could overwrite errno.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // a folder that cannot be synced needs no sync
    ::close(fd);
    return ok;
}

SdCardFileDialogRequest DialogRequest(bool open) {
    SdCardFileDialogRequest request;
    request.open = open;
    request.defaultExtension = "dat";
    request.fileName = kSdCardFileName;
    // The name check is for saving: a backup read from another name is still the radio's image.
    request.requiredName = open ? wxString() : wxString(kSdCardFileName);
    request.flags = kOfnHideReadOnly | kOfnOverwritePrompt;
    request.filter = kFilter;
    return request;
}

// Where a backup goes on a volume, with the radio's folders created.
wxString BackupPathOn(const wxString& volume, const wxString& fileName) {
    const wxString folder = AppendPath(volume, kSdCardBackupFolder);
    // The result is not checked here, so a failure shows up only when the file is written.
    CreateDirectoryPath(folder);
    return AppendPath(folder, fileName);
}

// Puts the data block back as it was when the command began, on every way out.
class DataBlockRestorer {
public:
    // The copy lives on the heap because the data block is about 490 KB, too much to put on the
    // stack lightly.
    explicit DataBlockRestorer(Ftm300DocumentData& data)
        : data_(data), backup_(std::make_unique<Ftm300DocumentData>(data)) {}
    ~DataBlockRestorer() { data_ = *backup_; }
    DataBlockRestorer(const DataBlockRestorer&) = delete;
    DataBlockRestorer& operator=(const DataBlockRestorer&) = delete;

    // What is changed in the backup survives the command, since the destructor copies it back over
    // the data block.
    Ftm300DocumentData& Backup() { return *backup_; }

private:
    Ftm300DocumentData& data_;
    std::unique_ptr<Ftm300DocumentData> backup_;
};

} // namespace

bool CreateDirectoryPath(const wxString& path) {
    std::string whole = path.utf8_string();
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    if (whole.empty())
        return false;
    // The folder tried is whole up to end: first the whole path, then back to the first that can be made.
    size_t end = whole.size();
    // With only /a present, /a/b/c fails with ENOENT and end moves back to /a/b; that one is made,
    // end moves forward to the full path, and the third try returns true.
    for (int attempt = 0; attempt < kMaxFolderAttempts; ++attempt) {
        const std::string current = whole.substr(0, end);
        // A folder that already exists counts as made, but a plain file of that name does not.
        if (::mkdir(current.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(current))) {
            if (end == whole.size())
                return true;
            end = whole.find('/', end + 1);
            if (end == std::string::npos)
                end = whole.size();
        } else if (errno == ENOENT) {
            // Without a parent to fall back to, or with only the root left, nothing more can be
            // created.
            const size_t cut = current.find_last_of('/');
            if (cut == std::string::npos || cut == 0)
                return false;
            end = cut;
        } else {
            return false;
        }
    }
    return false;
}

Ftm300SdCardBackup::Ftm300SdCardBackup(Ftm300DocumentData& data, const std::vector<BYTE>& factoryImage,
                                       Ftm300ImageConversion& conversion,
                                       Ftm300RadioConfiguration& configuration,
                                       Ftm300BackupServices& services, RemovableVolumeList volumes)
    : data_(data), factoryImage_(factoryImage), conversion_(conversion), configuration_(configuration),
      services_(services), volumes_(std::move(volumes)) {}

// Returns the first volume that has the radio's folder, or an empty string. Reading also requires
// the backup file to be there, so a card without one leads to the file dialog; writing accepts the
// folder alone. The volume list is fetched anew on each call.
wxString Ftm300SdCardBackup::FindCard(bool holdingBackup) const {
    for (const wxString& volume : volumes_()) {
        const wxString folder = AppendPath(volume, kSdCardFolder);
        if (!IsFolder(folder.utf8_string()))
            continue;
        if (!holdingBackup || IsFile(AppendPath(AppendPath(volume, kSdCardBackupFolder), kSdCardFileName)))
            return volume;
    }
    return {};
}

bool Ftm300SdCardBackup::ReadImage(const wxString& path, std::vector<BYTE>& image) {
    auto refuse = [&](const wxString& why) {
        MessageBox(services_.OwnerWindow(), why, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    auto unreadable = [&](int error) {
        return refuse("Could NOT read the file:\n" + path + "\n\n" + wxString(std::strerror(error)));
    };
    std::FILE* file = std::fopen(path.utf8_string().c_str(), "rb");
    if (!file)
        return unreadable(errno);
    // One byte more than an image tells a longer file from an image.
    image.assign(kImageSize + 1, 0);
    // A short file gives fewer than 98,304 bytes and a longer one gives 98,305, so the single
    // comparison below refuses both.
    const size_t got = std::fread(image.data(), 1, image.size(), file);
    // The error is taken before fclose can change errno, with EIO standing in when the stream
    // failed but errno is zero.
    const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (error)
        return unreadable(error);
    if (got != static_cast<size_t>(kImageSize))
        return refuse("The file is not an FTM-300 backup:\n" + path +
                      "\n\nA backup file holds exactly 98,304 bytes.");
    image.resize(kImageSize);
    if (CheckImageId(reinterpret_cast<const char*>(image.data()), kImageSize) != 1)
        return refuse("The file is not an FTM-300 backup:\n" + path +
                      "\n\nIt holds the memory of another radio.");
    return true;
}

bool Ftm300SdCardBackup::ReadFromSDCard() {
    wxString path;
    const wxString card = FindCard(true);
    const bool onCard = !card.empty();
    if (onCard)
        path = AppendPath(AppendPath(card, kSdCardBackupFolder), kSdCardFileName);
    else
        path = services_.ChooseFile(DialogRequest(true));
    if (path.empty())
        return false;

    std::vector<BYTE> image;
    // Every refusal happens here, after its own message and before the document changes.
    if (!ReadImage(path, image))
        return false;
    if (onCard)
        MessageBox(services_.OwnerWindow(), "Reading data from:\n" + path + "\n \nPress OK to finish",
                   kCaption, MB_OK);
    services_.DumpImageToFile("ReadFrom.deb", image.data());

    conversion_.ImageToDocument(image.data(), data_);
    services_.KeepImageCopy(image.data(), kReadKind);
    services_.SetSettingsSourceName("ReadRadio");
    services_.SetRadioVariant(configuration_.GetRadioVariant(image.data(), true));
    return true;
}

// An empty result means the user cancelled. onCard becomes true only for a card found by FindCard,
// not for a path from the dialog, and it decides whether the completion message appears.
wxString Ftm300SdCardBackup::WriteTarget(bool& onCard) {
    onCard = false;
    const wxString card = FindCard(false);
    if (!card.empty()) {
        onCard = true;
        return BackupPathOn(card, kSdCardFileName);
    }

    const wxString chosen = services_.ChooseFile(DialogRequest(false));
    // A path already inside the backup folder is taken as it is; otherwise the folder would be
    // appended a second time below.
    if (chosen.empty() || chosen.Contains(kSdCardBackupFolder))
        return chosen;
    // A file chosen elsewhere on a removable volume is redirected into that volume's backup
    // folder, keeping its chosen name.
    const wxString volume = plat::VolumeHolding(chosen, volumes_());
    if (!volume.empty())
        return BackupPathOn(volume, wxFileName(chosen).GetFullName());

    // The guard has to exist before the dialog is built and last until it closes.
    plat::ResourceModuleGuard resources(services_.ModuleResources());
    CWriteToNonSDCard notice(plat::WindowFromHandle(services_.OwnerWindow()));
    // The notice only informs: its result is not used, and the chosen path is returned either way.
    notice.DoModal();
    return chosen;
}

void Ftm300SdCardBackup::WriteToSDCard() {
    if (!configuration_.HasConfigurationOrOlder()) {
        services_.ShowGetDataFirst();
        return;
    }
    if (!ConfirmSendingDefaultSettings(data_, services_.OwnerWindow()))
        return;

    // Must come before the setting file is applied, or the backup would already hold that file's
    // values. From here on, each return restores the data block.
    DataBlockRestorer restorer(data_);
    if (services_.UseSettingFiles())
        services_.ApplySettingFile(data_);
    // Checked after the setting file, which may have supplied a call sign. Cancelling the question
    // ends the command with nothing written.
    if (!HasCallsign(data_)) {
        if (services_.AskCallsign(data_) != IDOK)
            return;
        // The call sign is the user's answer, not the setting file's, so it stays.
        BYTE* kept = restorer.Backup().radioSettings + record::kCallsign;
        // Only these 10 bytes enter the backup, so the other changes are still undone.
        std::memcpy(kept, data_.radioSettings + record::kCallsign, record::kCallsignSize);
    }

    // The prepared image is the base that DocumentToImage then fills from the data block, so the
    // two calls cannot be swapped.
    std::vector<BYTE> image = PrepareWriteImage(data_, factoryImage_);
    conversion_.DocumentToImage(data_, image.data());

    bool onCard = false;
    const wxString path = WriteTarget(onCard);
    if (path.empty())
        return;
    const HWND owner = services_.OwnerWindow();
    // The folder is synced only after the file was written, and a failure of either step gives the
    // error message.
    if (plat::WriteWholeFile(path, image.data(), image.size()) && SyncFolderOf(path)) {
        if (onCard)
            MessageBox(owner, "Write to SDCard Completed. Press OK to finish.", kCaption, MB_OK);
    } else {
        MessageBox(owner, "Could NOT write to SDCard.\n\nBe sure SDCard or File is not write protected.",
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
    }
}

} // namespace tunerdeck
