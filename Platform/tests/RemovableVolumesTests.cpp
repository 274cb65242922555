// Removable volumes from the mount table and the kernel's block devices.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/RemovableVolumes.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// A sysfs tree of block devices: each disk under devices/, its partitions inside it, class/block linking
// to every disk and partition as the kernel does.
class FakeBlockDevices {
public:
    FakeBlockDevices() : root_(suitetest::MakeTempDir("sysfs")) {
        fs::create_directories(root_ / "class/block");
    }

    const fs::path& Root() const { return root_; }

    // A disk with its removable flag and, for an MMC slot, its card type.
    void AddDisk(const std::string& name, const std::string& removable, const std::string& cardType = {},
                 std::initializer_list<std::string> partitions = {}) {
        const fs::path disk = root_ / "devices/platform/host" / name;
        fs::create_directories(disk);
        std::ofstream(disk / "removable") << removable << "\n";
        if (!cardType.empty()) {
            fs::create_directories(disk / "device");
            std::ofstream(disk / "device/type") << cardType << "\n";
        }
        fs::create_directory_symlink(disk, root_ / "class/block" / name);
        for (const std::string& part : partitions) {
            fs::create_directories(disk / part);
            std::ofstream(disk / part / "partition") << "1\n";
            fs::create_directory_symlink(disk / part, root_ / "class/block" / part);
        }
    }

private:
    fs::path root_;
};

} // namespace

TEST(RemovableVolumes, TakesMountedVolumesOfRemovableDisksInSortedOrder) {
    FakeBlockDevices sys;
    sys.AddDisk("sda", "0", {}, {"sda1", "sda2"});     // the system disk
    sys.AddDisk("sdb", "1", {}, {"sdb1"});             // a card reader on USB
    sys.AddDisk("sdc", "1");                           // a stick without partitions
    sys.AddDisk("mmcblk0", "0", "SD", {"mmcblk0p1"});  // a card in the built-in slot
    sys.AddDisk("mmcblk1", "0", "MMC", {"mmcblk1p1"}); // soldered-in flash
    const std::string table = "/dev/sda2 / ext4 rw,relatime 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "/dev/sdb1 /run/media/ham/RADIO\\040CARD vfat rw 0 0\n"
                              "/dev/sdc /media/ham/STICK vfat rw 0 0\n"
                              "/dev/mmcblk0p1 /media/ham/3A2B-1C4D exfat ro 0 0\n"
                              "/dev/mmcblk1p1 /data ext4 rw 0 0\n"
                              "/dev/sda1 /boot/efi vfat rw 0 0\n"
                              "/dev/sdb1 /run/media/ham/RADIO\\040CARD vfat rw 0 0\n" // mounted twice
                              "tmpfs /run tmpfs rw 0 0\n"
                              "garbage\n";
    const std::vector<wxString> volumes = plat::RemovableVolumesOf(table, sys.Root().string());
    const std::vector<wxString> expected = {"/media/ham/3A2B-1C4D", "/media/ham/STICK",
                                            "/run/media/ham/RADIO CARD"};
    EXPECT_EQ(volumes, expected);
}

TEST(RemovableVolumes, NothingWithoutRemovableMedia) {
    FakeBlockDevices sys;
    sys.AddDisk("nvme0n1", "0", {}, {"nvme0n1p1"});
    EXPECT_TRUE(plat::RemovableVolumesOf("/dev/nvme0n1p1 / ext4 rw 0 0\n", sys.Root().string()).empty());
    EXPECT_TRUE(plat::RemovableVolumesOf("", sys.Root().string()).empty());
    // A device the kernel does not list.
    EXPECT_TRUE(plat::RemovableVolumesOf("/dev/sdz1 /media/x vfat rw 0 0\n", sys.Root().string()).empty());
}

TEST(RemovableVolumes, TheVolumeHoldingAPathIsTheLongestFolderOfIt) {
    const std::vector<wxString> volumes = {"/media/ham/CARD", "/media/ham/CARD/inner", "/media/ham/CARD2"};
    const struct {
        const char* path;
        const char* volume;
    } cases[] = {{"/media/ham/CARD/FTM300D/mine.dat", "/media/ham/CARD"},
                 {"/media/ham/CARD/inner/mine.dat", "/media/ham/CARD/inner"},
                 {"/media/ham/CARD2/mine.dat", "/media/ham/CARD2"},
                 {"/media/ham/CARD", "/media/ham/CARD"},
                 {"/media/ham/CARDS/mine.dat", ""},
                 {"/home/ham/mine.dat", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(plat::VolumeHolding(c.path, volumes), c.volume) << c.path;
    EXPECT_EQ(plat::VolumeHolding("/mnt/x/y", {"/"}), "/");
}
