// What the directory tests share: a loopback server standing for the geocoder and the directories, the
// settings that point at it, an in-memory keyring, a host frame for the list windows, and a user's actions on
// dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/mdi.h>
#include <wx/textctrl.h>

#include "Listmill/BaseView.h"
#include "Listmill/WayfarerFrame.h"
#include "Listmill/WebDirectory.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SecretStore.h"
#include "Platform/Window.h"
#include "Services/ISettingsStore.h"
#include "testing/HttpServer.h"
#include "testing/MemorySecretStore.h"
#include "testing/UserActions.h"

namespace dirtest {

inline constexpr const char* kGeocodePath = "/maps/api/geocode/xml";

// A geocoder answer with the given places (address, lat, lng) and status.
inline std::string GeocodeXml(const std::vector<std::vector<std::string>>& places,
                              const std::string& status = "OK") {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>" + status + "</status>\n";
    for (const auto& p : places) {
        xml += " <result><type>locality</type><formatted_address>" + p[0] + "</formatted_address>";
        xml += "<geometry><location><lat>" + p[1] + "</lat><lng>" + p[2] + "</lng></location>";
        xml += "<location_type>APPROXIMATE</location_type></geometry></result>\n";
    }
    return xml + "</GeocodeResponse>\n";
}

// The host's main frame as far as the list windows use it.
class HostFrame : public wxMDIParentFrame, public plat::MessageTarget {
public:
    HostFrame() : wxMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(1000, 800)) {}
};

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        secrets = std::make_unique<plat::ScopedSecretStore>(std::make_unique<suitetest::MemorySecretStore>());
        plat::Secrets().Store(listmill::kGeocodeKeyService, "General", "GENERALKEY");
        plat::Secrets().Store(listmill::kGeocodeKeyService, "RepeaterBook", "RBKEY");
        SetService(listmill::kGeocodeServerValue, server.Url());
        SetService(listmill::kRepeaterBookServerValue, server.Url());
        SetService(listmill::kRFinderServerValue, server.Url());
        host = new HostFrame();
        host->Show();
    }
    void TearDown() override {
        host->Destroy();
        secrets.reset();
    }
    static void SetService(const char* value, const std::string& address) {
        plat::Registry::User().WriteString(listmill::kServicesKey, value, wxString::FromUTF8(address));
    }
    static void SetDebug(const char* section) {
        plat::Registry::User().WriteDword(svc::SettingsKeyOf(section), "Debug", 1);
    }
    // Opens a list window by its title; null when no window was made.
    CWayfarerFrame* Open(const wxString& title) {
        auto* frame = new CWayfarerFrame();
        if (!frame->Create1(wxString(), title, 0x50CF0000, wxRect(), host))
            return nullptr;
        return frame;
    }
    // The request targets that went to a path, in order.
    std::vector<std::string> RequestsTo(const std::string& path) const {
        std::vector<std::string> out;
        for (const std::string& r : server.Requests())
            if (r.compare(0, path.size(), path) == 0 && (r.size() == path.size() || r[path.size()] == '?'))
                out.push_back(r);
        return out;
    }

    suitetest::LoopbackHttpServer server;
    std::unique_ptr<plat::ScopedSecretStore> secrets;
    HostFrame* host = nullptr;
};

template <class T> T* Item(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(plat::GetDlgItem(dialog, id));
}

// Types into an edit box of a dialog.
inline void SetText(wxWindow* dialog, int id, const wxString& text) {
    suitetest::Type(Item<wxTextCtrl>(dialog, id), text);
}

// Clicks a button (or check box) of a dialog; false when the user could not.
inline bool Click(wxWindow* dialog, int id) {
    return suitetest::ClickButton(dialog, id);
}

// Clicks a check box of a dialog when it does not show the value wanted.
inline void ClickCheck(wxWindow* dialog, int id, bool value) {
    auto* box = Item<wxCheckBox>(dialog, id);
    ASSERT_NE(box, nullptr) << id;
    if (box->GetValue() != value)
        suitetest::Click(box);
}

// The result a dialog has been given so far, for an answerer to hand back.
inline int ResultOf(wxDialog* dialog) {
    return dialog->GetReturnCode() != 0 ? dialog->GetReturnCode() : wxID_CANCEL;
}

inline wxString Cell(plat::CSpreadSheet* grid, int col, int row) {
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->GetText();
}

inline const StdMemory* RecordOf(plat::CSpreadSheet* grid, int row) {
    grid->SetRow(row);
    return reinterpret_cast<const StdMemory*>(grid->GetRowItemData());
}

} // namespace dirtest
