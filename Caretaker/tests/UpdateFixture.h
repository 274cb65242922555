// An installation to check against a loopback update server: a suite folder with programs and libraries,
// an installed radio module, and helpers to write the update list.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Caretaker/AutoUpdater.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/HttpServer.h"
#include "testing/TestEnv.h"
#include "testing/UpdateFiles.h"

namespace updatetest {

namespace fs = std::filesystem;
using suitetest::ByteSum;
using suitetest::ReadFile;
using suitetest::Sha256;

// One of the suite's programs as this build made it (it carries the build's version), with the tag after its
// end so that files can be told apart.
inline std::string Binary(const std::string& tag) {
    std::ifstream in(SUITE_PROGRAM_FOLDER "/Relaunch", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + tag;
}

inline void WriteFile(const std::string& path, const std::string& bytes, bool executable = false) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// The build's version with the build part moved by delta ("5.0.20.0" for +1).
inline std::string BuildVersion(int delta = 0) {
    return std::to_string(SUITE_VERSION_MAJOR) + "." + std::to_string(SUITE_VERSION_MINOR) + "." +
           std::to_string(SUITE_VERSION_BUILD + delta) + "." + std::to_string(SUITE_VERSION_REVISION);
}

// The text the check gives for the version of the build's own files.
inline std::string InstalledVersion() {
    return update::FormatVersion(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR, SUITE_VERSION_BUILD,
                                 SUITE_VERSION_REVISION)
        .utf8_string();
}

// One "Module" element: the name and child elements in order.
struct Entry {
    explicit Entry(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<std::pair<std::string, std::string>> children;
    Entry& Set(const std::string& element, const std::string& value) {
        children.emplace_back(element, value);
        return *this;
    }
    // A file the server offers: its size and SHA-256.
    Entry& Offer(const std::string& bytes) {
        return Set("FileSize", std::to_string(bytes.size())).Set("SHA256", Sha256(bytes));
    }
};

inline std::string ListXml(const std::vector<Entry>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Modules>\n";
    for (const Entry& e : entries) {
        xml += "  <Module Name=\"" + e.name + "\">";
        for (const auto& [element, value] : e.children)
            xml += "<" + element + ">" + value + "</" + element + ">";
        xml += "</Module>\n";
    }
    return xml + "</Modules>\n";
}

// Collects the rows and progress a window would receive.
class RowCatcher : public plat::MessageTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_UPDATE_LIST_ROW)
            rows.push_back(plat::FromUtf16(reinterpret_cast<const char16_t*>(lParam)).utf8_string());
        else if (message == UM_UPDATE_FILE_PROGRESS)
            fileProgress.push_back(static_cast<long>(lParam));
        else if (message == UM_UPDATE_TOTAL_PROGRESS)
            totalProgress.push_back(static_cast<long>(lParam));
        return MessageTarget::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> rows;
    std::vector<long> fileProgress;
    std::vector<long> totalProgress;
};

// A suite folder and one installed radio module with a library, served by a loopback update server.
struct Installation {
    std::string suite = suitetest::MakeTempDir("suite");
    std::string module = suitetest::MakeTempDir("module");
    suitetest::LoopbackHttpServer server;

    Installation() {
        WriteFile(suite + "/Hostmain", Binary("host"), true);
        WriteFile(suite + "/Caretaker.so", Binary("caretaker"));
        WriteFile(suite + "/notes.txt", "not a binary");
        WriteFile(module + "/FTM300_V5.so", Binary("module"));
        CCaretaker caretaker;
        caretaker.Init();
        caretaker.AddNewModule("FTM300_V5", wxString::FromUTF8(module), true, false);
    }

    std::string Location() const { return server.Url("/updates/Version5"); }
    void Publish(const std::vector<Entry>& entries, const std::string& listName = update::kListName) {
        server.Serve("/updates/Version5/" + listName, ListXml(entries));
    }
    void Offer(const std::string& path, const std::string& bytes) {
        server.Serve("/updates/Version5/" + path, bytes);
    }
};

} // namespace updatetest
