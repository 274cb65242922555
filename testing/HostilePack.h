// A Respack language pack whose messages hold more fields, and other kinds of fields, than the program
// fills in, made current for the life of the object; English is current again afterwards.
#pragma once

#include <string>

#include <wx/filefn.h>

#include "Respack/RespackApp.h"
#include "testing/TestEnv.h"
#include "testing/Zip.h"

namespace suitetest {

class HostileRespackPack {
public:
    // strings: the pack's string table, "id<TAB>text" lines.
    explicit HostileRespackPack(const std::string& strings) {
        const std::string folder = MakeTempDir("hostilepack");
        wxMkdir(folder + "/Lang");
        loaded_ = WriteZip(folder + "/Lang/RespackDEU.res", {{"strings.txt", strings}}) &&
                  respack::TheApp().InitInstance(wxString::FromUTF8(folder), 1) &&
                  respack::TheApp().GetLanguageLibrary() != nullptr;
    }
    // A folder without packs leaves no pack loaded.
    ~HostileRespackPack() { respack::TheApp().InitInstance(wxString::FromUTF8(MakeTempDir("nopack")), 1); }
    HostileRespackPack(const HostileRespackPack&) = delete;
    HostileRespackPack& operator=(const HostileRespackPack&) = delete;

    bool Loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

} // namespace suitetest
