/*
 * Finds which mounted volumes sit on removable media by reading two text sources, the mount table
 * and sysfs. Each mount line gives a device, whose kernel name leads to its disk's sysfs entry; if
 * that passes the removable test, the mount point joins the result. VolumeHolding then matches a
 * path against such a list by text alone. Nothing is cached, so every call reads the mounts
 * afresh.
 */
#include "Platform/RemovableVolumes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace plat {

namespace {

// The first line of a sysfs attribute, without trailing blanks; empty when missing.
std::string ReadAttribute(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Mount tables write space, tab, newline and backslash in a path as octal escapes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto octal = [](char c) { return c >= '0' && c <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + i + 1, field.begin() + i + 4, octal)) {
            // \040 gives 4 * 8 = 32, a space. Decoded text is not scanned again, so \134040
            // becomes the four characters \040.
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The kernel's name of a block device node: /dev/disk/by-label/CARD resolves to /dev/sdb1, giving "sdb1".
std::string BlockDeviceName(const std::string& device) {
    std::string path = device;
    char resolved[PATH_MAX];
    if (::realpath(device.c_str(), resolved))
        path = resolved;
    // Sources such as tmpfs or proc are not nodes under /dev; they get an empty name, which
    // IsRemovableDevice refuses.
    if (path.rfind("/dev/", 0) != 0)
        return {};
    const size_t slash = path.find_last_of('/');
    return path.substr(slash + 1);
}

bool IsRemovableDevice(const std::string& name, const std::string& sysfsRoot) {
    if (name.empty())
        return false;
    const std::string entry = sysfsRoot + "/class/block/" + name;
    if (!Exists(entry))
        return false;
    // A partition's disk is the folder above it; ".." is taken where the entry's link leads.
    const std::string disk = Exists(entry + "/partition") ? entry + "/.." : entry;
    return ReadAttribute(disk + "/removable") == "1" || ReadAttribute(disk + "/device/type") == "SD";
}

} // namespace

std::vector<wxString> RemovableVolumesOf(const std::string& mountTable, const std::string& sysfsRoot) {
    std::vector<wxString> volumes;
    std::istringstream lines(mountTable);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint))
            continue;
        if (!IsRemovableDevice(BlockDeviceName(device), sysfsRoot))
            continue;
        // FromUTF8 gives an empty string for bytes that are not UTF-8, so such a mount point is
        // dropped below.
        const wxString volume = wxString::FromUTF8(Unescape(mountPoint));
        if (!volume.empty())
            volumes.push_back(volume);
    }
    // unique() removes only neighbouring duplicates, so the sort must come first.
    std::sort(volumes.begin(), volumes.end());
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    return volumes;
}

std::vector<wxString> GetRemovableVolumes() {
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    table << in.rdbuf();
    return RemovableVolumesOf(table.str(), "/sys");
}

wxString VolumeHolding(const wxString& path, const std::vector<wxString>& volumes) {
    wxString best;
    for (const wxString& volume : volumes) {
        wxString folder = volume;
        // The closing slash keeps /media/CARD from claiming /media/CARD2/a.txt. The root "/"
        // already ends in one and stays as it is.
        if (!folder.EndsWith("/"))
            folder += '/';
        const bool holds = path == volume || path.StartsWith(folder);
        if (holds && volume.length() > best.length())
            best = volume;
    }
    return best;
}

} // namespace plat
