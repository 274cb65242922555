// The module's application object: its English resources, the language pack chosen by "Language" beside
// the library, and message boxes that take the module's texts first and Respack's for ids it lacks.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "Sheetbase/SuiteHelpers.h"
#include "testing/TestEnv.h"
#include "testing/Zip.h"

namespace {

// One string per line: id, tab, text. The pack holds ids 27 and 57344 alone, so a lookup of
// another id, such as 5 or 4235, has to be answered from elsewhere; the fall-back tests rest on
// that.
const char* const kPackStrings = "27\tCavo di programmazione non trovato.\n57344\tFTM-300 Wavesmith (IT)\n";
// The menu bar carries its resource id as its name, which is how LoadMenuBar(130) finds it. In the
// XML "&amp;Modifica" stands for the label "&Modifica" that the test compares. The pack has no
// image, so an icon must come from another module.
const char* const kPackMenu = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxMenuBar" name="130">
    <object class="wxMenu"><label>&amp;Modifica</label>
      <object class="wxMenuItem" name="57634"><label>&amp;Copia</label></object>
    </object>
  </object>
</resource>)";

// A program folder holding the module's file name and, for each code given, its pack in Lang/.
wxString MakeModuleFolder(const std::vector<std::string>& codes) {
    const std::string folder = suitetest::MakeTempDir("module");
    wxFileName::Mkdir(folder + "/Lang");
    for (const std::string& code : codes)
        EXPECT_TRUE(suitetest::WriteZip(folder + "/Lang/FTM300_V5" + code + ".res",
                                        {{"strings.txt", kPackStrings}, {"menus.xrc", kPackMenu}}));
    // No file is created under this name; the callers need just the path. The packs share its
    // stem: for "ITA" the file is Lang/FTM300_V5ITA.res.
    return wxString::FromUTF8(folder) + "/FTM300_V5.so";
}

TEST(ModuleApp, EnglishResourcesHoldTheModuleStringsMenuAndIcon) {
    plat::ResourceModule module("test");
    wxString error;
    ASSERT_TRUE(tunerdeck::AddEnglishResources(module, &error)) << error;
    EXPECT_EQ(module.GetString(1), "Yaesu\\FTM-300 Wavesmith");
    EXPECT_EQ(module.GetString(57344), "FTM-300 Wavesmith");
    // Seven fields parted by line breaks, whose order matters: a template reads single fields out
    // of this string. The first is the window title, the fifth the extension ".FTM300", the sixth
    // the registered file type.
    EXPECT_EQ(module.GetString(130),
              "FTM-300 Wavesmith\nFTM-300 Untitled\nFTM-300 Radio Data File\nRadio Data "
              "Files (*.FTM300)\n.FTM300\nFTM300RadioData\nFTM-300 Radio Data");
    EXPECT_EQ(module.GetString(10), "END");
    EXPECT_EQ(module.GetString(24), "END");
    EXPECT_TRUE(module.HasMenu(130));
    EXPECT_TRUE(module.LoadBitmap(130).IsOk());
}

// Each case sets up a folder and a language value, then checks which module answers for string 27:
// the pack if one was loaded, otherwise the module's own English table. InitInstance succeeds in
// all of them, since a pack that can't be used is no error.
TEST(ModuleApp, LanguageValueChoosesThePackBesideTheLibrary) {
    const struct {
        DWORD language;
        bool packs;
        bool loaded;
        const char* why;
    } cases[] = {
        {3, true, true, "Italian pack present"},
        {3, false, false, "Italian pack missing: English, no message"},
        {0, true, false, "English"},
        {7, true, false, "no language 7"},
        {static_cast<DWORD>(-1), true, false, "negative value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // No answers are scripted because no box may appear; one that did would show up in
        // Calls(). The recorder has to exist before InitInstance runs.
        plat::ScriptedMessageBoxes noBoxes;
        // In the case without the Italian pack the German one is still there. So the folder and
        // Lang/ exist, and another language's pack must not be taken in place of the chosen one.
        const wxString library =
            MakeModuleFolder(c.packs ? std::vector<std::string>{"DEU", "FRA", "ITA", "ESN", "PTB", "JPN"}
                                     : std::vector<std::string>{"DEU"});
        CBaseRadioDLLApp app;
        EXPECT_TRUE(app.InitInstance(library, c.language));
        EXPECT_EQ(app.GetLanguageLibrary() != nullptr, c.loaded);
        EXPECT_EQ(app.GetResourceModule()->GetString(27),
                  c.loaded ? "Cavo di programmazione non trovato." : app.GetOwnInstance()->GetString(27));
        EXPECT_TRUE(noBoxes.Calls().empty());
        if (c.loaded) {
            // The pack's own menu; what it lacks (the icon) comes from English.
            auto menu = app.GetResourceModule()->LoadMenuBar(130);
            ASSERT_TRUE(menu);
            EXPECT_EQ(menu->GetMenuLabel(0), "&Modifica");
            EXPECT_TRUE(app.GetResourceModule()->LoadBitmap(130).IsOk());
        }
    }
}

TEST(ModuleApp, LanguageIsChosenOnce) {
    const wxString library = MakeModuleFolder({"ITA", "DEU"});
    CBaseRadioDLLApp app;
    app.InitInstance(library, 3);
    // A later change takes effect at the next start only.
    app.InitInstance(library, 1);
    EXPECT_EQ(app.GetMessageString(57344), "FTM-300 Wavesmith (IT)");
}

// With a pack loaded, GetMessageString looks in the pack and then in Respack, passing over the
// module's English table. GetResourceModule differs: what its pack lacks does come from English,
// as the icon does above.
TEST(ModuleApp, MessageStringsOfAPackFallBackToRespackNotEnglish) {
    CBaseRadioDLLApp app;
    app.InitInstance(MakeModuleFolder({"ITA"}), 3);
    ASSERT_NE(app.GetLanguageLibrary(), nullptr);
    EXPECT_EQ(app.GetMessageString(27), "Cavo di programmazione non trovato.");
    // Held by the English table only: the pack lacks it and Respack has none.
    EXPECT_EQ(app.GetMessageString(5), DocGetResString(5));
    // Shows that the check before it can tell the two sources apart: the English table does have
    // its own text for id 5.
    EXPECT_NE(app.GetMessageString(5), app.GetOwnInstance()->GetString(5));
    EXPECT_EQ(app.GetMessageString(4235), "Check sum error.\nTry getting the data again.");

    CBaseRadioDLLApp english;
    // Language 3 with an empty Lang/ leaves the module in English, so the same id 5 is now
    // answered by the module's own table.
    english.InitInstance(MakeModuleFolder({}), 3);
    EXPECT_EQ(english.GetMessageString(5),
              "Connect the SCU-20 USB cable to the jack on the back of the radio.");
    EXPECT_EQ(english.GetMessageString(4235), "Check sum error.\nTry getting the data again.");
}

TEST(ModuleApp, MessageBoxesTakeModuleTextsThenRespacks) {
    plat::ResourceModule caller("caller");
    // Makes another module current, as it would be when the host calls in, so that the last check
    // can see whether the message boxes put it back.
    plat::ResourceModuleGuard callers(&caller);
    plat::ScriptedMessageBoxes boxes;
    // Answers are used up in order, one for each box: the second call gets IDYES, the others IDOK.
    boxes.Answer(IDOK).Answer(IDYES).Answer(IDOK);
    EXPECT_EQ(ResourceMessageBoxLocal(nullptr, 27, 57344, MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(ResourceMessageBoxLocal(nullptr, 4235, 57344, MB_YESNO), IDYES);
    // This overload takes the text itself; just the caption is still looked up by id.
    EXPECT_EQ(ResourceMessageBoxLocal(nullptr, "Given text", 57344, MB_OK), IDOK);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, TheModuleApp().GetOwnInstance()->GetString(27));
    // Guards the comparison above, which would also hold if both lookups gave an empty string.
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("Programming cable not found."));
    EXPECT_EQ(boxes.Calls()[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(boxes.Calls()[1].text, "Check sum error.\nTry getting the data again.");
    EXPECT_EQ(boxes.Calls()[2].text, "Given text");
    for (const auto& call : boxes.Calls())
        EXPECT_EQ(call.caption, "FTM-300 Wavesmith");
    // The caller's resources are current again.
    EXPECT_EQ(plat::CurrentResourceModule(), &caller);
}

} // namespace
