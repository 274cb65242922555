/*
 * Checks the resources at three levels. The English tables are read from a module filled directly,
 * and the choice of a pack is tried on separate CRespackApp objects that are handed a folder and a
 * language. The exported functions work on one object per process whose language is fixed at first
 * use, so trying several settings takes a fresh process for each: RunProbe starts a copy of this
 * program that runs only the probe test and reports through a file.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/CommandIds.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "Respack/RespackApp.h"
#include "testing/TestEnv.h"
#include "testing/Zip.h"

namespace fs = std::filesystem;
using respack::CRespackApp;

namespace {

// The English resources, built once per test process.
const plat::ResourceModule& English() {
    static plat::ResourceModule module("English");
    // The static makes the load happen once, so a faulty embedded file is reported only in the
    // test that calls English() first.
    static const bool built = [] {
        wxString error;
        const bool ok = respack::AddEnglishResources(module, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)built;
    return module;
}

// The string ranges the English table may use; anything else belongs to another module.
bool InRespackRanges(UINT id) {
    // Both ends of each range belong to it; 140 and 61699 stand alone. A string added to the
    // English table outside these ids fails KeepsToItsOwnStringRanges.
    return id == 140 || (id >= 4000 && id <= 4301) || (id >= 5000 && id <= 5274) ||
           (id >= 32771 && id <= 32886) || (id >= 57600 && id <= 61445) || id == 61699;
}

// Dialog 11001 is one the English resources lack, so finding it proves that the pack was used. In
// this raw string the \t stays a backslash and a letter, which the XRC reader turns into the tab
// before the shortcut.
const char* const kPackXrc = R"(<?xml version="1.0"?>
<resource version="2.5.3.0">
  <object class="wxDialog" name="11001">
    <title>Démarrage</title>
    <object class="wxStaticText" name="11007"><label>Préparez la radio</label></object>
  </object>
  <object class="wxMenuBar" name="246">
    <object class="wxMenu">
      <label>Popup</label>
      <object class="wxMenuItem" name="57634"><label>&amp;Copier\tCtrl+C</label></object>
    </object>
  </object>
</resource>
)";

// A French pack with a few strings, a dialog template and a menu.
std::string WriteFrenchPack(const std::string& programFolder) {
    fs::create_directories(programFolder + "/Lang");
    const std::string path = programFolder + "/Lang/RespackFRA.res";
    // The pack is a zip archive with one string per line: id, tab, text. It leaves out 4044 and
    // 4299 on purpose, as the tests use them to see the fallback to English.
    EXPECT_TRUE(suitetest::WriteZip(path, {{"strings.txt", "# French\n"
                                                           "4042\tErreur de communication\n"
                                                           "4242\tSans titre\n"
                                                           "140\tWavesmith\n"},
                                           {"Respack.xrc", kPackXrc}}));
    return path;
}

} // namespace

// The samples cover what a conversion of the table could easily damage: line breaks inside a text,
// format placeholders, the bars of file filters and the blank at the end of 32853.
TEST(RespackEnglish, HoldsTheCollectedTextsExactly) {
    const struct {
        UINT id;
        const char* text;
    } samples[] = {
        {140, "Wavesmith"},
        {4000, "Communication timeout error.\nData Count = %d"},
        {4009, "An error occurred while trying to open the file: \n%s\nError: %s"},
        {4014, "COM%d:  Unknown error #-%d."},
        {4046, "Invalid port selected.\nDo Communications |Comport Setup to select the port."},
        {4092, "Receive\nFrequency"},
        {4116, "Bank 1"},
        {4139, "Bank 24"},
        {4234,
         "Your are required to do Communication | Get Data From before you can send data to the radio."},
        {4241, "Untitled.rsf"},
        {4242, "Untitled"},
        {4243, "Radio Setting Files (*.rsf)|*.rsf||"},
        {5000, "Memories"},
        {5260, "The programmer must be restarted for Language to be changed.\nDo you want to restart now?"},
        {32839,
         "Tab Delimited  (*.tab)|*.tab|Comma Delimited  (*.csv)|*.csv|Wayfarer (*.wpx)|*.wpx|All files "
         "(*.*)|*.*||"},
        {32853, "Not registered for the RFinder Service? "},
        {57609, "Display full pages\nPrint Preview"},
    };
    for (const auto& s : samples)
        EXPECT_EQ(English().GetString(s.id), wxString::FromUTF8(s.text)) << s.id;
}

TEST(RespackEnglish, KeepsToItsOwnStringRanges) {
    // Print the figure the table stands at against the 628 strings of the original library.
    int count = 0;
    // Walks every 16-bit id. FindString tells a missing string from an empty one, which GetString
    // cannot, so an id held with an empty text is caught as well.
    for (UINT id = 0; id <= 0xFFFF; ++id) {
        wxString text;
        if (!English().FindString(id, text))
            continue;
        ++count;
        EXPECT_TRUE(InRespackRanges(id)) << "string " << id << " lies outside Respack's ranges";
        EXPECT_FALSE(text.empty()) << id;
    }
    std::printf("English strings: %d of the original library's 628\n", count);
    ::testing::Test::RecordProperty("EnglishStrings", count);
    // The count may lie anywhere from 1 to 628; the exact figure is printed and recorded but not
    // demanded.
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 628);
    // The module's own strings stay in the module.
    for (UINT moduleString : {1u, 2u, 3u, 4u, 27u, 201u, 212u, 57344u})
        EXPECT_EQ(English().GetString(moduleString), "") << moduleString;
}

TEST(RespackEnglish, HoldsTheSuitesMenusKeysAndToolbar) {
    for (UINT menu : {130u, 219u, 246u, 5250u})
        EXPECT_TRUE(English().HasMenu(menu)) << menu;

    const std::vector<wxAcceleratorEntry>* keys = English().FindAccelerators(130);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->size(), 29u);
    // Gives the command of the first entry whose flags and key both match exactly, or -1. The
    // exact flags keep F6 (57680) apart from Shift+F6 (57681).
    auto commandOf = [keys](int flags, int key) {
        for (const wxAcceleratorEntry& e : *keys) {
            if (e.GetFlags() == flags && e.GetKeyCode() == key)
                return e.GetCommand();
        }
        return -1;
    };
    EXPECT_EQ(commandOf(wxACCEL_CTRL, '0'), 32804);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'C'), 57634);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, WXK_INSERT), 57634);
    EXPECT_EQ(commandOf(wxACCEL_ALT, WXK_BACK), 57643);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'Z'), 57643);
    EXPECT_EQ(commandOf(wxACCEL_SHIFT, WXK_DELETE), 32782);
    EXPECT_EQ(commandOf(wxACCEL_SHIFT, WXK_INSERT), 32781);
    EXPECT_EQ(commandOf(wxACCEL_NORMAL, WXK_F6), 57680);
    EXPECT_EQ(commandOf(wxACCEL_SHIFT, WXK_F6), 57681);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'W'), 32772);
    EXPECT_EQ(commandOf(wxACCEL_NORMAL, WXK_F9), 32771);
    EXPECT_EQ(commandOf(wxACCEL_NORMAL, WXK_F10), 32772);

    const std::vector<wxAcceleratorEntry>* textKeys = English().FindAccelerators(247);
    ASSERT_NE(textKeys, nullptr);
    ASSERT_EQ(textKeys->size(), 2u);
    // Compared by position, so the order of table 247 counts. Ctrl+A means 57642 here but 32806 in
    // table 130, so the two tables cannot be merged.
    EXPECT_EQ((*textKeys)[0].GetCommand(), 57642);
    EXPECT_EQ((*textKeys)[1].GetCommand(), 57634);

    const plat::ToolBarResource* tb = English().FindToolBar(130);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->buttonSize, wxSize(16, 15));
    std::vector<UINT> ids;
    for (const plat::ToolBarButton& b : tb->buttons)
        ids.push_back(b.id);
    // Compares all 17 entries in order, the five with id 0 included, so moving a button or a group
    // gap fails too.
    EXPECT_EQ(ids, (std::vector<UINT>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 32794, 32795,
                                      0, 57636, 32783, 0, 57664}));
}

TEST(LanguageChoice, ValuesOneToSixNameThePacks) {
    const struct {
        DWORD value;
        const char* suffix;
    } cases[] = {{0, ""},    {1, "DEU"}, {2, "FRA"}, {3, "ITA"},      {4, "ESN"},
                 {5, "PTB"}, {6, "JPN"}, {7, ""},    {0xFFFFFFFF, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(respack::LanguageSuffix(c.value), c.suffix) << c.value;
}

TEST(LanguageChoice, OnlyA32BitNumberCountsAsTheSetting) {
    plat::Registry& reg = plat::Registry::User();
    // Expects that no number is stored yet, so the 0 comes from the missing value.
    EXPECT_EQ(respack::ReadLanguageSetting(), 0u);
    EXPECT_TRUE(reg.KeyExists(respack::kSettingsKey)); // opened for writing, so created

    ASSERT_TRUE(reg.WriteDword(respack::kSettingsKey, "Language", 2));
    EXPECT_EQ(respack::ReadLanguageSetting(), 2u);
    ASSERT_TRUE(reg.WriteString(respack::kSettingsKey, "Language", "2"));
    EXPECT_EQ(respack::ReadLanguageSetting(), 0u);
    ASSERT_TRUE(reg.WriteString(respack::kSettingsKey, "Language", "French"));
    EXPECT_EQ(respack::ReadLanguageSetting(), 0u);
    // These four bytes are the number 2 in little-endian order, yet they must give 0: the type of
    // the stored value decides, not its content.
    const BYTE two[] = {2, 0, 0, 0};
    ASSERT_TRUE(reg.WriteBinary(respack::kSettingsKey, "Language", two, sizeof two));
    EXPECT_EQ(respack::ReadLanguageSetting(), 0u);
}

// Every test gets a new program folder. The tests build their own CRespackApp and pass it folder
// and language, so neither the stored setting nor the process-wide object plays a part.
class RespackLanguage : public ::testing::Test {
protected:
    std::string folder = suitetest::MakeTempDir("program");
};

TEST_F(RespackLanguage, APackReplacesTheTextsAndTemplatesItHolds) {
    WriteFrenchPack(folder);
    CRespackApp app;
    app.InitInstance(folder, 2);
    ASSERT_NE(app.GetLanguageLibrary(), nullptr);
    HINSTANCE res = app.GetResourceModule();
    EXPECT_EQ(res, app.GetLanguageLibrary());
    EXPECT_EQ(res->GetString(4042), "Erreur de communication");
    EXPECT_EQ(res->GetString(4242), "Sans titre");
    // Texts the pack lacks come from English; ids neither holds give nothing.
    EXPECT_EQ(res->GetString(4044), "Please check that the Vantrel %s cable is securely in the USB Port.");
    EXPECT_EQ(res->GetString(4299), "Memory Defaults");
    // 5299 lies above the last id of the 5000 to 5274 range and is not in the pack, so neither
    // module holds it.
    EXPECT_EQ(res->GetString(4299 + 1000), "");
    EXPECT_TRUE(res->HasDialog(11001));
    EXPECT_FALSE(app.GetOwnInstance()->HasDialog(11001));
    // Keys and the toolbar are not translated: they come from English.
    EXPECT_NE(res->FindAccelerators(130), nullptr);
    EXPECT_NE(res->FindToolBar(130), nullptr);
    // Loading a pack leaves the English module as it was; 4042 is replaced only when asked for
    // through the pack.
    EXPECT_EQ(app.GetOwnInstance()->GetString(4042), "Communication Error");
}

TEST_F(RespackLanguage, EnglishStaysWhenThereIsNoUsablePack) {
    WriteFrenchPack(folder);
    std::ofstream(folder + "/Lang/RespackDEU.res") << "this is not a language pack";
    const struct {
        wxString folder;
        DWORD language;
        // The values 0 and 7 and the empty folder end before a file is tried. The other three
        // reach the loader, which finds a damaged file or none at all.
        const char* why;
    } cases[] = {
        {folder, 0, "English chosen"},      {folder, 7, "value without a language"},
        {folder, 1, "German pack damaged"}, {folder, 3, "no Italian pack"},
        {"", 2, "program folder unknown"},  {folder + "/elsewhere", 2, "no Lang folder there"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so a pack chosen in one could not carry over to the next.
        CRespackApp app;
        EXPECT_TRUE(app.InitInstance(c.folder, c.language)) << c.why;
        EXPECT_EQ(app.GetLanguageLibrary(), nullptr) << c.why;
        ASSERT_EQ(app.GetResourceModule(), app.GetOwnInstance()) << c.why;
        EXPECT_EQ(app.GetResourceModule()->GetString(4042), "Communication Error") << c.why;
    }
}

// Uses the process-wide object, so it holds only while this process has no usable pack for its own
// setting and program folder at the first call.
TEST(RespackExports, WithoutAPackEverythingIsEnglishAndTheInstanceIsNeverNull) {
    HINSTANCE module = GetLangResInst();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, GetLangResInst());
    EXPECT_EQ(GetResString(4242), "Untitled");
    EXPECT_EQ(GetResString(140), "Wavesmith");
    EXPECT_EQ(GetResString(12345), "");
}

TEST(RespackExports, GetResStringExLoadsFromTheGivenModuleAndRestoresTheCurrentOne) {
    plat::ResourceModule host("host");
    ASSERT_TRUE(host.AddStringTable("100\tThe host's own string\n"));
    // Keeps host current for the whole test, so that each call below shows whether it follows the
    // given module or the current one.
    plat::ResourceModuleGuard current(&host);

    EXPECT_EQ(GetResStringEx(100, &host), "The host's own string");
    // Empty although the current module, host, holds 100: the module passed in replaces the
    // current one instead of being searched in addition to it.
    EXPECT_EQ(GetResStringEx(100, GetLangResInst()), "");
    EXPECT_EQ(GetResStringEx(4242, GetLangResInst()), "Untitled");
    EXPECT_EQ(GetResStringEx(4242, nullptr), "");
    // Still host after four calls, the one with a null module included, so the guard puts the
    // former module back each time.
    EXPECT_EQ(plat::CurrentResourceModule(), &host);
    // GetResString does not care which module is current.
    EXPECT_EQ(GetResString(4242), "Untitled");
    EXPECT_EQ(GetResString(100), "");
}

// The choice made by a real program: a copy of this test program in a folder of its own, with a Lang
// folder beside it, run with a "Language" value. The copy runs the probe below, which sets the value in
// its own settings and writes what the exported functions answer.
namespace {

// The names of the environment variables that carry the language value and the result path from
// RunProbe to the probe in the child process.
const char* const kProbeLanguage = "RESPACK_PROBE_LANGUAGE";
const char* const kProbeOut = "RESPACK_PROBE_OUT";

std::string RunProbe(const std::string& programFolder, const std::string& language) {
    const std::string exe = programFolder + "/RespackProbe";
    // The folder of the running program decides where Lang is looked for, so the program itself is
    // copied there. Overwriting is allowed because one test calls this several times with the same
    // folder.
    fs::copy_file("/proc/self/exe", exe, fs::copy_options::overwrite_existing);
    const std::string out = programFolder + "/probe.txt";
    // Without this, a probe that failed before writing would hand back the answer of the run
    // before; now the result is an empty string.
    fs::remove(out);
    ::setenv(kProbeLanguage, language.c_str(), 1);
    ::setenv(kProbeOut, out.c_str(), 1);
    // The filter picks the probe alone, and the second option is needed because its DISABLED_
    // prefix would otherwise skip it. The single quotes keep a path with blanks in one piece.
    const std::string command =
        "'" + exe +
        "' --gtest_filter=RespackProbe.DISABLED_Report --gtest_also_run_disabled_tests"
        " > '" +
        programFolder + "/probe.log' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Skipped in a normal run, where the two variables would be missing. RunProbe is what starts it,
// in a process where no language has been chosen yet.
TEST(RespackProbe, DISABLED_Report) {
    const char* language = std::getenv(kProbeLanguage);
    const char* out = std::getenv(kProbeOut);
    ASSERT_TRUE(language && out);
    const std::string value = language;
    plat::Registry& reg = plat::Registry::User();
    // Digits are stored as a number, so "2" selects French; other text such as "French" is stored
    // as a string, which the setting reader takes as 0. This must come before the first exported
    // call, which fixes the language.
    if (value.find_first_not_of("0123456789") == std::string::npos)
        ASSERT_TRUE(reg.WriteDword(respack::kSettingsKey, "Language", static_cast<DWORD>(std::stoul(value))));
    else
        ASSERT_TRUE(reg.WriteString(respack::kSettingsKey, "Language", value));
    // CRespackApp names its English module "Respack", so another name means that a pack was
    // loaded.
    const bool pack = GetLangResInst()->GetName() != "Respack";
    // The pack holds 4042 but not 4044, so one line shows both a translated text and the fallback
    // to English.
    std::ofstream(out) << (pack ? "pack|" : "english|") << GetResString(4042).utf8_str().data() << "|"
                       << GetResString(4044).utf8_str().data();
}

TEST(RespackProgram, ChoosesThePackInTheLangFolderBesideTheProgram) {
    const std::string folder = suitetest::MakeTempDir("program");
    WriteFrenchPack(folder);
    const std::string english =
        "english|Communication Error|Please check that the Vantrel %s cable is securely in the USB Port.";
    EXPECT_EQ(
        RunProbe(folder, "2"),
        "pack|Erreur de communication|Please check that the Vantrel %s cable is securely in the USB Port.");
    EXPECT_EQ(RunProbe(folder, "0"), english);
    EXPECT_EQ(RunProbe(folder, "7"), english);
    EXPECT_EQ(RunProbe(folder, "French"), english);
    // The French pack gone: English.
    fs::remove(folder + "/Lang/RespackFRA.res");
    // The same value 2 that gave French above, so only the missing file can account for the
    // English answer. This step comes last because the pack is gone after it.
    EXPECT_EQ(RunProbe(folder, "2"), english);
}
