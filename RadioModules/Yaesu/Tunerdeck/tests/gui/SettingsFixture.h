// What the settings window's and pages' tests share: a radio view that answers the window's questions, a
// document data block, a window whose file dialogs the test answers, and setting files made on disk.
#pragma once

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>

#include "Platform/CommandIds.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Window.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/RadioSettingsWindow.h"
#include "Sheetbase/SmallDialogs.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace settingstest {

using tunerdeck::Ftm300DocumentData;
using tunerdeck::kRadioSettingsSize;

// The radio view as the window meets it.
class FakeRadioView : public plat::MessageTarget {
public:
    wxString settingFolder;
    wxString helpFile;
    wxString versionText;
    LRESULT loadAnswer = 1;
    LRESULT convertAnswer = 0;
    int modifiedCalls = 0;
    std::vector<UINT> asked;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        asked.push_back(message);
        switch (message) {
        case UM_LOAD_SETTINGS_BLOCK:
            return loadAnswer;
        case UM_CONVERT_SETTINGS_BLOCK:
            return convertAnswer;
        case UM_SET_MODIFIED:
            ++modifiedCalls;
            return 1;
        case UM_GET_SETTING_DIR:
        case UM_GET_HELP_FILE:
        case UM_GET_VERSION_STRING: {
            const wxString& answer = message == UM_GET_SETTING_DIR ? settingFolder
                                     : message == UM_GET_HELP_FILE ? helpFile
                                                                   : versionText;
            std::u16string text;
            for (wxUniChar c : answer)
                text += static_cast<char16_t>(c.GetValue());
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            const size_t n = std::min<size_t>(text.size(), wParam - 1);
            std::copy_n(text.data(), n, buffer);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        default:
            return 0;
        }
    }
};

// The FTM-300 window, with its message switch open to the tests of file errors.
class TestSettings : public CRadioSettings {
public:
    using CSettings::m_bShowMessages;
};

// The button of the window's strip that opens the menu with that title.
inline wxButton* MenuButton(wxDialog& window, const wxString& title) {
    for (wxWindow* child : window.GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == title)
            return button;
    ADD_FAILURE() << "no menu \"" << title.utf8_string() << "\"";
    return nullptr;
}

// Chooses a command of one of the window's menus as the user does: the menu's button, then the item.
inline bool ChooseMenu(wxDialog& window, const wxString& menu, UINT command) {
    return suitetest::ChooseMenuItem(MenuButton(window, menu), plat::CommandToId(command));
}

inline constexpr int kRecordAt = offsetof(Ftm300DocumentData, radioSettings);

// Types the characters into a control as key presses.
inline void Type(wxWindow* control, const wxString& text) {
    for (const wxUniChar c : text) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = static_cast<wxChar>(c.GetValue());
        key.m_keyCode = static_cast<int>(c.GetValue());
        key.SetEventObject(control);
        control->ProcessWindowEvent(key);
    }
}

// A document data block whose header names the model "XY999" and whose record holds a pattern.
inline std::unique_ptr<Ftm300DocumentData> MakeDocument(BYTE seed) {
    auto data = std::make_unique<Ftm300DocumentData>();
    std::memset(data.get(), 0, sizeof(Ftm300DocumentData));
    std::memcpy(data->fileHeader + 38, "XY999", 6);
    for (int i = 0; i < kRadioSettingsSize; ++i)
        data->radioSettings[i] = static_cast<BYTE>(i * 7 + seed);
    return data;
}

// A setting file image: the header the window writes, a record with a pattern.
inline std::vector<BYTE> MakeFileImage(BYTE seed) {
    std::vector<BYTE> image(kSettingFileSize, 0);
    image[0] = 61;
    std::memcpy(&image[1], "RSF", 4);
    std::memcpy(&image[5], "dF03", 4);
    plat::PutLE32(&image[9], kSettingFileSize);
    std::memcpy(&image[13], "Yaesu FTM-300", 14);
    image[49] = 5;
    std::memcpy(&image[50], "AH071", 6);
    unsigned sum = 0;
    for (int i = 0; i < 60; ++i)
        sum += image[i];
    image[60] = static_cast<BYTE>(sum);
    for (int i = 0; i < kRadioSettingsSize; ++i)
        image[61 + i] = static_cast<BYTE>(i * 13 + seed);
    return image;
}

inline void WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<BYTE> ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

inline wxString SettingsKey() {
    return CSettings::ModuleSettingsKey();
}

inline void UseSettingFiles(DWORD value) {
    plat::Registry::User().WriteDword(SettingsKey(), "UseSettingFiles", value);
}

inline void SetCurrentSettingFile(const wxString& folder, const wxString& name) {
    plat::Registry::User().WriteString(SettingsKey(), "SettingDir", folder);
    plat::Registry::User().WriteString(SettingsKey(), "Current Setting File", name);
}

} // namespace settingstest

#include "RadioModules/Yaesu/Tunerdeck/Ftm300FactoryImage.h"

namespace settingstest {

// The record of a document made from the factory image: every field the pages show is in range.
inline void FillFactoryRecord(BYTE* record) {
    std::vector<BYTE> image(tunerdeck::GetFactoryImage(0),
                            tunerdeck::GetFactoryImage(0) + tunerdeck::kImageSize);
    std::memset(record, 0, kRadioSettingsSize);
    tunerdeck::ConvertSettingsArea(0, image.data(), record);
}

} // namespace settingstest
