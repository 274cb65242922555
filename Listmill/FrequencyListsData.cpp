// The channels of the built-in frequency lists, from the table compiled into the library
// (Resources/FrequencyLists.tab, a channel a line, its fields as the file's heading names them).
#include "Listmill/EmbeddedData.h"
#include "Listmill/FrequencyLists.h"
#include "Platform/Packed.h"

namespace listmill {

namespace {

enum Field {
    kList,
    kLongName,
    kShortName,
    kComment,
    kHz,
    kDirection,
    kOffset,
    kWatts,
    kTenths,
    kMode,
    kFlag,
    kFields
};

// The channel of a table row; false when the row is not one.
bool ReadChannel(const wxArrayString& row, FREQUENCYLISTENTRY& e) {
    if (row.size() != kFields)
        return false;
    unsigned long number[kFields] = {};
    for (int field = kHz; field < kFields; ++field)
        if (!row[field].ToULong(&number[field]))
            return false;
    e = FREQUENCYLISTENTRY{};
    e.rxFrequency = static_cast<uint32_t>(number[kHz]);
    e.offsetFrequency = static_cast<uint32_t>(number[kOffset]);
    e.offsetDirection = static_cast<uint8_t>(number[kDirection]);
    e.operatingMode = static_cast<uint8_t>(number[kMode]);
    e.flag = static_cast<uint8_t>(number[kFlag]);
    e.maxPowerWatts = static_cast<uint8_t>(number[kWatts]);
    e.maxPowerTenths = static_cast<uint8_t>(number[kTenths]);
    // Each text keeps its terminating zero.
    plat::WriteUtf16LE(e.longName, FREQUENCYLISTENTRY::kLongNameUnits - 1, row[kLongName]);
    plat::WriteUtf16LE(e.shortName, FREQUENCYLISTENTRY::kShortNameUnits - 1, row[kShortName]);
    plat::WriteUtf16LE(e.comment, FREQUENCYLISTENTRY::kCommentUnits - 1, row[kComment]);
    return true;
}

} // namespace

const std::vector<FrequencyList>& GetFrequencyLists() {
    static const std::vector<FrequencyList> lists = [] {
        std::vector<FrequencyList> made;
        for (const wxArrayString& row : TableRows("FrequencyLists.tab")) {
            FREQUENCYLISTENTRY e;
            if (!ReadChannel(row, e))
                continue;
            // A list begins at its first channel; its channels follow one another.
            if (made.empty() || made.back().title != row[kList])
                made.push_back({row[kList], {}});
            made.back().channels.push_back(e);
        }
        return made;
    }();
    return lists;
}

} // namespace listmill
