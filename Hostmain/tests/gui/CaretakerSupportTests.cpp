// The start-up check with the real update support: the update list comes from a loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Caretaker/Caretaker.h"
#include "Hostmain/CaretakerSupport.h"
#include "Hostmain/MainFrame.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/HttpServer.h"
#include "testing/TestEnv.h"

namespace fs = std::filesystem;

TEST(CaretakerUpdateSupport, ANewerModuleLibraryIsOffered) {
    // An installed radio module, as the build made it, whose library is older than the one listed.
    const std::string module = suitetest::MakeTempDir("module");
    fs::copy_file(HOST_PROGRAM_FOLDER "/FTM300_V5.so", module + "/FTM300_V5.so");
    {
        CCaretaker caretaker;
        caretaker.Init();
        caretaker.AddNewModule("FTM300_V5", wxString::FromUTF8(module), true, false);
    }
    suitetest::LoopbackHttpServer server;
    server.Serve("/V5/WavesmithUpdates.xml",
                 "<Modules><Module Name=\"FTM300_V5.so\"><Version>" + std::to_string(SUITE_VERSION_MAJOR) +
                     "." + std::to_string(SUITE_VERSION_MINOR + 1) + "</Version></Module></Modules>");
    plat::Registry& registry = plat::Registry::User();
    registry.WriteString(kHostSettingsKey, kUpdateLocationValue, wxString::FromUTF8(server.Url("/V5")));

    // The prompt needs the updater in the host folder.
    const std::string host = suitetest::MakeTempDir("host");
    std::ofstream(host + "/Refresher") << "#!/bin/sh\n";
    fs::permissions(host + "/Refresher", fs::perms::owner_all);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    RunStartupUpdateCheck(nullptr, wxString::FromUTF8(host), MakeCaretakerUpdateSupport, 200);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "A new update is available.\nUpdate Now?\n");
    EXPECT_EQ(registry.ReadDword(kHostSettingsKey, kUpdateAvailableValue), 1u);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(CaretakerUpdateSupport, NoAnswerNoPrompt) {
    // No location set: the list cannot be fetched and the host stays silent.
    const std::string host = suitetest::MakeTempDir("host");
    std::ofstream(host + "/Refresher") << "#!/bin/sh\n";
    fs::permissions(host + "/Refresher", fs::perms::owner_all);
    plat::ScriptedMessageBoxes boxes;
    RunStartupUpdateCheck(nullptr, wxString::FromUTF8(host), MakeCaretakerUpdateSupport, 200);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(plat::Registry::User().ReadDword(kHostSettingsKey, kUpdateAvailableValue).has_value());
}
