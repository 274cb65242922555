// What the D-STAR dialog tests share: the two repeater databases built as real SQLite files, a view that
// keeps what the dialogs write (the records and texts are valid during the call only), and a way to run a
// dialog with a test body that acts on it once it is on screen.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Dialogkit/DStarCalc.h"
#include "Dialogkit/XHtmlTree.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace dstartest {

inline void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// "dstar": repeaters by country, city and call sign with module texts, and the reflector list.
inline std::string MakeDStarDb() {
    const std::string path = suitetest::MakeTempDir("dstar") + "/dstar";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, "create table repeaters (country text, city text, callsign text, gateway text, ModuleA text, "
             "ModuleB text, ModuleC text)");
    Exec(db, "insert into repeaters values "
             "('United States', 'Denver', 'W0ABC', 'Gateway', '1293.0000 -20.0000', '447.9750 -5.0000', "
             "'145.3400 -0.6000'),"
             "('United States', 'Boulder', 'K0XYZ', '', '', '', '145.1500 -0.6000'),"
             "('Germany', 'Berlin', 'DB0ABC', 'Gateway', '', '439.4000 -7.6000', ''),"
             "('Germany', 'Hamburg', 'DB0HH', 'Gateway', '', '', '438.0125')");
    Exec(db, "create table reflectorlist (reflector text, location text)");
    Exec(db, "insert into reflectorlist values ('REF001C', 'Connecticut'), ('XRF012A', 'Somewhere')");
    sqlite3_close(db);
    return path;
}

// "dstar2.db": whole rows read by position (2 call sign, 6 city, 7 state, 8 country, 9 group, 11-13 module C,
// 14-16 module B, 17-19 module A).
inline std::string MakeDStar2Db() {
    const std::string path = suitetest::MakeTempDir("dstar2") + "/dstar2.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, "create table repeaters (id integer, active integer, callsign text, gateway text, "
             "CoordinateValue integer, UTCOffset text, city text, state text, country text, [group] text, "
             "Latitude real, [C Frequency] text, [C Offset Frequency] text, [C Offset Direction] text, "
             "[B Frequency] text, [B Offset Frequency] text, [B Offset Direction] text, [A Frequency] text, "
             "[A Offset Frequency] text, [A Offset Direction] text, Longitude real)");
    Exec(db, "insert into repeaters values "
             "(1, 1, 'W0ABC', 'Gateway', 1, '-7:00', 'Denver', 'Colorado', 'United States', 'USA Midwest', "
             "39.5, '145340000', '600000', '-', '447975000', '5000000', '-', '1293000000', '20000000', '-', "
             "-104.9),"
             "(2, 1, 'KD0ABC', 'Gateway', 0, '-6:00', 'Omaha', 'Nebraska', 'United States', 'USA Midwest', "
             "0, '145150000', '600000', '+', '0', '0', '', '0', '0', '', 0),"
             "(3, 1, 'ZS6ABC', 'Gateway', 0, '+2:00', 'Pretoria', '', 'South Africa', 'Africa', "
             "0, '0', '0', '', '438000000', '7600000', '-', '0', '0', '', 0),"
             "(4, 1, 'JP3YAA', 'Gateway', 0, '+9:00', 'Osaka', '', 'Japan', 'Japan', "
             "0, '0', '0', '', '439030000', '5000000', '-', '0', '0', '', 0),"
             "(5, 1, 'CE3ABC', 'Gateway', 0, '-4:00', 'Santiago', '', 'Chile', 'Latin America', "
             "0, '0', '0', '', '438500000', '5000000', '-', '0', '0', '', 0),"
             "(6, 0, 'W9OLD', 'Gateway', 0, '', 'Nowhere', 'Ohio', 'United States', 'USA Midwest', "
             "0, '145000000', '600000', '-', '0', '0', '', '0', '0', '', 0)");
    Exec(db, "create table reflectorlist (id integer, active integer, reflector text, description text, "
             "description2 text, reflectortype integer)");
    Exec(db, "insert into reflectorlist values (1, 1, 'REF001C', 'Connecticut', '', 1), "
             "(2, 1, 'XRF012A ', '', 'Somewhere', 2), (3, 0, 'REF999A', 'Gone', '', 1)");
    sqlite3_close(db);
    return path;
}

// One message the owner was sent, with copies of what its pointers carried.
struct Written {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    StdMemory record{};
    wxString text;
};

// The radio view: answers band flags, name length, row position and the DR questions, and keeps copies.
class RecordingView : public plat::MessageTarget {
public:
    std::vector<Written> sent;
    LRESULT bandFlags = 7;
    LRESULT nameLength = 16;
    int rows = 20;
    int activeRow = 3;
    LRESULT drGroupCount = 0;
    wxString drGroupList;
    LRESULT drGroupCode = -1;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Written w{message, wParam, lParam, {}, {}};
        switch (message) {
        case UM_GET_BAND_FLAGS:
            return bandFlags;
        case UM_GET_NAME_LENGTH:
            return nameLength;
        case UM_GET_ROW_POSITION:
            return static_cast<LRESULT>((rows << 16) | activeRow);
        case UM_GET_DR_GROUP_COUNT:
            return drGroupCount;
        case UM_GET_DR_GROUP_LIST:
            plat::WriteUtf16(reinterpret_cast<char16_t*>(lParam), wParam, drGroupList);
            return 1;
        case UM_WRITE_CHANNEL:
            std::memcpy(&w.record, reinterpret_cast<const void*>(lParam), sizeof(StdMemory));
            break;
        case UM_SET_DSTAR_CALL:
        case UM_FIND_DR_GROUP:
        case UM_SET_DR_GROUP_NAME:
        case UM_SET_DR_GROUP_DATA:
            w.text = plat::ReadUtf16(reinterpret_cast<const char16_t*>(lParam), 1000);
            break;
        default:
            break;
        }
        sent.push_back(w);
        if (message == UM_FIND_DR_GROUP)
            return drGroupCode;
        return message == UM_BULK_UPDATE || message == UM_WRITE_CHANNEL ? 1 : 0;
    }

    std::vector<Written> Of(UINT message) const {
        std::vector<Written> out;
        for (const Written& w : sent)
            if (w.message == message)
                out.push_back(w);
        return out;
    }
    // The route fields sent for a channel: your call, RPT1, RPT2.
    std::vector<wxString> Calls(int channel) const {
        std::vector<wxString> out(3);
        for (const Written& w : Of(UM_SET_DSTAR_CALL))
            if (static_cast<int>(w.wParam / 4) == channel && w.wParam % 4 < 3)
                out[w.wParam % 4] = w.text;
        return out;
    }
    // The messages that wrote channels, in order (UM_WRITE_CHANNEL only).
    std::vector<Written> Channels() const { return Of(UM_WRITE_CHANNEL); }
};

// Channel labels "Ch 1" ... "Ch n".
inline wxString Labels(int n) {
    wxString out;
    for (int i = 1; i <= n; ++i)
        out << (i > 1 ? "\t" : "") << "Ch " << i;
    return out;
}

inline void SetSetting(const char* name, const wxString& value) {
    plat::Registry::User().WriteString(dstar::kSettingsKey, name, value);
}

inline wxString Setting(const char* name) {
    return plat::Registry::User().ReadString(dstar::kSettingsKey, name).value_or("<missing>");
}

// Runs the dialog: body acts on it once it is shown, then the dialog is closed. Returns how often the
// dialog came to be shown.
template <class Dialog>
int RunDialog(Dialog& dialog, const wxString& labels, const std::function<void(Dialog&)>& body) {
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        if (auto* dlg = dynamic_cast<Dialog*>(d); dlg == &dialog)
            body(dialog);
        return wxID_CANCEL;
    });
    dialog.DoModal(labels);
    return answer.calls;
}

template <class T> T* Ctl(wxWindow* dialog, int id) {
    T* found = dynamic_cast<T*>(plat::GetDlgItem(dialog, id));
    EXPECT_NE(found, nullptr) << "control " << id;
    return found;
}

} // namespace dstartest

namespace dstartest {

// The item reached from the tree's top by the texts of path; invalid when there is none.
inline wxTreeItemId FindItem(CXHtmlTree* tree, const std::vector<wxString>& path) {
    wxTreeItemId at = tree->GetRootItem();
    for (const wxString& text : path) {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = tree->GetFirstChild(at, cookie);
        while (child.IsOk() && tree->GetItemText(child) != text)
            child = tree->GetNextChild(at, cookie);
        if (!child.IsOk())
            return {};
        at = child;
    }
    return at;
}

// The texts of an item's children.
inline std::vector<wxString> Children(CXHtmlTree* tree, const wxTreeItemId& item) {
    std::vector<wxString> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        out.push_back(tree->GetItemText(child));
    return out;
}

} // namespace dstartest
