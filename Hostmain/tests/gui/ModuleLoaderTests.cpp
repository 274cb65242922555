// Finding radio modules: the scan of the program folder, the one module "/m:" names, model names that could
// leave the folder, language packs and libraries that fail to load.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

#include "Hostmain/ModuleLoader.h"
#include "Hostmain/tests/gui/HostTestSupport.h"
#include "Platform/MessageBox.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/HostilePack.h"

namespace {

using hosttest::CountLines;
using hosttest::ReadLines;

// Reduces a scan result to its paths in the order found, so one comparison checks the count, the
// order and the files together.
std::vector<wxString> PathsOf(const std::vector<std::unique_ptr<DLLwrapper>>& modules) {
    std::vector<wxString> out;
    for (const auto& m : modules)
        out.push_back(m->GetPath());
    return out;
}

TEST(ModuleLoader, ScanKeepsLibrariesWithTheExportAndPassesOverTheRest) {
    // The log path goes into this process's environment, where the modules are loaded too, so it
    // must be set before the first load.
    const std::string log = hosttest::StartModuleLog();
    const std::string folder = hosttest::MakeModuleFolder({"TestRadio_V5.so", "NoEntry_V5.so"});
    // Not a library at all: the user is told, and the scan goes on.
    std::ofstream(folder + "/Broken_V5.so") << "not a library";
    // Not matching the pattern: never touched.
    std::filesystem::copy_file(std::string(HOST_TEST_MODULES) + "/TestRadio_V5.so", folder + "/TestRadio.so");

    // The answer is queued before the scan because the box for the broken library comes up inside
    // DiscoverModules.
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    DebugLogSender trace;
    const auto modules = DiscoverModules(wxString::FromUTF8(folder), "", trace);

    // The folder holds four files by now. Comparing the whole list shows that NoEntry_V5.so,
    // Broken_V5.so and TestRadio.so were all left out.
    EXPECT_EQ(PathsOf(modules), std::vector<wxString>{wxString::FromUTF8(folder + "/TestRadio_V5.so")});
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_TRUE(modules[0]->IsLoaded());
    EXPECT_NE(modules[0]->GetEntry(), nullptr);
    // Tested once and freed, then loaded for good.
    EXPECT_EQ(ReadLines(log),
              (std::vector<std::string>{"module loaded", "module unloaded", "module loaded"}));

    // One box for the whole scan: the broken library is reported, while a library that merely
    // lacks the export is passed over in silence.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    // Only the start is compared, since the reason after the path is the system loader's own
    // wording.
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("Could not load dll.\n" + wxString::FromUTF8(folder) +
                                                 "/Broken_V5.so\n"))
        << boxes.Calls()[0].text;
    // NoEntry was loaded for the test and freed again.
    EXPECT_EQ(dlopen((folder + "/NoEntry_V5.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// The message is the pack's text with the path and the reason filled in by our own code; what else the pack's
// text holds stays text.
TEST(ModuleLoader, ALibraryThatFailsToLoadIsNamedThroughTheLanguagePacksText) {
    // The text has three %s, but there are only two values to fill in, the path and the reason.
    // The rest must come out unchanged: read as a printf format, %n would write to memory and %d
    // and %p would take arguments nobody passed.
    suitetest::HostileRespackPack pack("4090\tNicht ladbar: %s (%s) %s %n %d %p\n");
    ASSERT_TRUE(pack.Loaded());
    const std::string folder = hosttest::MakeModuleFolder({});
    std::ofstream(folder + "/Broken_V5.so") << "not a library";
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    DebugLogSender trace;
    EXPECT_TRUE(DiscoverModules(wxString::FromUTF8(folder), "", trace).empty());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const wxString& said = boxes.Calls()[0].text;
    EXPECT_TRUE(said.StartsWith("Nicht ladbar: " + wxString::FromUTF8(folder) + "/Broken_V5.so (")) << said;
    EXPECT_TRUE(said.Contains("Broken_V5.so: ")) << said; // the loader's reason
    // The first two %s are used up by now, so this tail begins with the third.
    EXPECT_TRUE(said.EndsWith(") %s %n %d %p")) << said;
}

TEST(ModuleLoader, ModelSwitchTriesOnlyThatModelsLibrary) {
    const std::string log = hosttest::StartModuleLog();
    const std::string folder = hosttest::MakeModuleFolder({"TestRadio_V5.so"});
    // Both files are the same library under two names, so only the file name can decide which one
    // is chosen.
    std::filesystem::copy_file(std::string(HOST_TEST_MODULES) + "/TestRadio_V5.so", folder + "/Other_V5.so");
    DebugLogSender trace;

    // The model is "Other", which gives Other_V5.so; the text after RadioData plays no part.
    const auto chosen = DiscoverModules(wxString::FromUTF8(folder), "/m:OtherRadioData file.x", trace);
    EXPECT_EQ(PathsOf(chosen), std::vector<wxString>{wxString::FromUTF8(folder + "/Other_V5.so")});

    // A model without a library gives an empty list and does not fall back to the full scan, which
    // would find two modules here.
    const auto missing = DiscoverModules(wxString::FromUTF8(folder), "/m:MissingRadioData", trace);
    EXPECT_TRUE(missing.empty());

    EXPECT_EQ(GetModuleSearchPattern("/opt/suite", ""), "/opt/suite/*_V5.so");
    EXPECT_EQ(GetModuleSearchPattern("/opt/suite", "FTM300"), "/opt/suite/FTM300_V5.so");
}

TEST(ModuleLoader, ModelNamesThatCouldLeaveTheFolderAreRefused) {
    const std::string log = hosttest::StartModuleLog();
    // Left empty, so that any module found must have come from elsewhere.
    const std::string program = hosttest::MakeModuleFolder({});
    // A library beside the program folder, which a crafted name would reach.
    const std::string outside = hosttest::MakeModuleFolder({"TestRadio_V5.so"});
    // Both folders are made side by side, so the first line below yields the model
    // "../<outsideName>/TestRadio", and adding "_V5.so" to it would name a real library.
    const std::string outsideName = std::filesystem::path(outside).filename().string();
    DebugLogSender trace;

    const std::string lines[] = {
        "/m:../" + outsideName + "/TestRadioRadioData",
        "/m:" + outside + "/TestRadioRadioData",
        "/m:..RadioData",
        "/m:Test RadioRadioData",
        "/m:Test.RadioRadioData",
        "/m:RadioData",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(DiscoverModules(wxString::FromUTF8(program), wxString::FromUTF8(line), trace).empty());
    }
    // The log shows more than the empty lists do: a library that was loaded and then dropped would
    // still have written to it.
    EXPECT_TRUE(ReadLines(log).empty()) << "a library outside the program folder was loaded";

    // Letters, digits, hyphen and underscore pass. An empty name, a dot, a space and either kind
    // of slash are refused.
    const std::pair<const char*, bool> names[] = {
        {"FTM300", true},   {"FTM-300_b", true}, {"", false},        {"../FTM300", false},
        {"FTM/300", false}, {"FTM 300", false},  {"FTM300.", false}, {"FTM\\300", false}};
    for (const auto& [name, valid] : names)
        EXPECT_EQ(IsValidModelName(name), valid) << name;
}

TEST(ModuleLoader, ModelIsTheTextBetweenTheSwitchAndRadioData) {
    // The switch is matched by case, and RadioData counts only when it follows the switch.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"/m:FTM300RadioData", true, "FTM300"}, {"file.x /m:FTM300RadioData", true, "FTM300"},
        {"/M:FTM300RadioData", false, ""},      {"/m:FTM300", false, ""},
        {"RadioData /m:FTM300", false, ""},     {"", false, ""},
    };
    for (const auto& [line, found, model] : cases) {
        wxString got;
        EXPECT_EQ(ModelFromCommandLine(line, got), found) << line;
        // The model is compared only on success; what the string holds after a failure is left
        // open.
        if (found) {
            EXPECT_EQ(got, model) << line;
        }
    }
}

TEST(ModuleLoader, LanguagePacksAreNeverLoaded) {
    const std::string log = hosttest::StartModuleLog();
    const std::string folder = hosttest::MakeModuleFolder({});
    // Each pack is a copy of the working test module, so a refusal can only come from its name and
    // a load would show in the log.
    for (const char* name : {"RespackDEU.so", "RespackFRA.so", "RespackJPN.so", "RespackENU.so"}) {
        std::filesystem::copy_file(std::string(HOST_TEST_MODULES) + "/TestRadio_V5.so", folder + "/" + name);
        DLLwrapper wrapper;
        EXPECT_FALSE(wrapper.Load(wxString::FromUTF8(folder + "/" + name))) << name;
        EXPECT_FALSE(wrapper.IsLoaded());
    }
    DLLwrapper missing;
    EXPECT_FALSE(missing.Load(wxString::FromUTF8(folder + "/Missing_V5.so")));
    EXPECT_TRUE(ReadLines(log).empty());
}

} // namespace
