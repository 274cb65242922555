// Removable media as the suite sees them: the mounted volumes of removable block devices (SD cards, USB
// sticks), which stand where removable drive letters stood.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

namespace plat {

// The mount points of the removable volumes mounted now, each once, in sorted order.
std::vector<wxString> GetRemovableVolumes();

// The same from a mount table in the form of /proc/self/mounts and a sysfs tree at sysfsRoot. A device is
// removable when its disk says so, or when it is an SD card in an MMC slot (the kernel never marks those
// removable, though the card is).
std::vector<wxString> RemovableVolumesOf(const std::string& mountTable, const std::string& sysfsRoot);

// The volume of the list that holds path (the longest that is path itself or one of its folders); empty when
// none does.
wxString VolumeHolding(const wxString& path, const std::vector<wxString>& volumes);

} // namespace plat
