/*
 * Checks how strings, dialogs, menus, accelerators and toolbars are loaded into a ResourceModule
 * and found again by number. Small helpers build XRC text, and zip files written to a temporary
 * folder serve as resource packs. A module answers from its own content first and then from its
 * fallback, which is how a language pack covers part of an English base. Loading is all or
 * nothing: a bad table, XRC text or pack leaves no part of itself behind. ResourceModuleGuard
 * chooses the module that LoadResString reads from, and its nesting must unwind in order.
 */
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Platform/CommandIds.h"
#include "Platform/Resources.h"
#include "testing/TestEnv.h"
#include "testing/Zip.h"

using plat::ResourceModule;
using plat::ResourceModuleGuard;

namespace {

const char* const kXrcHead = "<?xml version=\"1.0\"?>\n<resource version=\"2.5.3.0\">\n";

std::string Xrc(const std::string& objects) {
    return kXrcHead + objects + "</resource>\n";
}

// The name attribute carries the resource number in decimal, which is the form AddXrc accepts as
// an id. The caption is inserted unescaped, so it must not contain XML markup.
std::string Dialog(UINT id, const std::string& caption) {
    return "<object class=\"wxDialog\" name=\"" + std::to_string(id) + "\"><title>" + caption +
           "</title></object>\n";
}

// The menu item has the same number in each bar built here, so two bars differ by their own id
// alone.
std::string MenuBar(UINT id) {
    return "<object class=\"wxMenuBar\" name=\"" + std::to_string(id) +
           "\"><object class=\"wxMenu\"><label>M</label><object class=\"wxMenuItem\" name=\"40001\">"
           "<label>Item</label></object></object></object>\n";
}

} // namespace

TEST(StringTable, ReadsIdsAndEscapedTexts) {
    ResourceModule m("test");
    wxString error;
    // The table mixes accepted forms: a UTF-8 byte order mark, a comment, a blank line, a CRLF
    // ending, the highest id 65535 and a last line without a newline. Writing \x20 keeps a blank
    // at the end of a text visible.
    ASSERT_TRUE(m.AddStringTable("\xEF\xBB\xBF# comment\n"
                                 "\n"
                                 "4000\tCommunication timeout error.\\nData Count = %d\n"
                                 "4001\tTab\\there, quote \\\" and backslash \\\\\r\n"
                                 "4002\tends in a blank\\x20\n"
                                 "4003\t\n"
                                 "65535\tK\xC3\xB6nig\n"
                                 "7\tlast line without newline",
                                 &error))
        << error;
    EXPECT_EQ(m.GetString(4000), "Communication timeout error.\nData Count = %d");
    EXPECT_EQ(m.GetString(4001), "Tab\there, quote \" and backslash \\");
    EXPECT_EQ(m.GetString(4002), "ends in a blank ");
    EXPECT_EQ(m.GetString(65535), wxString::FromUTF8("K\xC3\xB6nig"));
    EXPECT_EQ(m.GetString(7), "last line without newline");
    // An empty text is still a held string.
    wxString text = "x";
    EXPECT_TRUE(m.FindString(4003, text));
    EXPECT_EQ(text, "");
    // GetString gives an empty text both for 4003, which is held, and for 4004, which is not.
    // FindString's result tells them apart.
    EXPECT_FALSE(m.FindString(4004, text));
    EXPECT_EQ(m.GetString(4004), "");
}

TEST(StringTable, RefusesABadTableWhole) {
    const struct {
        const char* table;
        const char* why;
    } cases[] = {
        {"100 no tab\n", "line without a tab"},
        {"65536\ttoo big\n", "id above 16 bits"},
        {"-1\tnegative\n", "signed id"},
        {"010\tpadded\n", "leading zero"},
        {"\ttext\n", "missing id"},
        {"100\tunknown \\q escape\n", "unknown escape"},
        {"100\tcut off \\x2\n", "short hex escape"},
        {"100\tnul \\x00\n", "NUL character"},
        {"100\ttrailing backslash \\\n", "cut-off escape"},
        {"100\tonce\n100\ttwice\n", "duplicate id"},
        {"100\tbad \xC3\x28 utf-8\n", "invalid UTF-8"},
    };
    for (const auto& c : cases) {
        ResourceModule m("test");
        wxString error;
        // A valid line comes before each bad one. A loader that stored lines as it read them would
        // leave string 5 behind, which the last check would notice.
        EXPECT_FALSE(m.AddStringTable(std::string("5\tgood line first\n") + c.table, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        // Nothing of a refused table is kept.
        EXPECT_EQ(m.GetString(5), "") << c.why;
    }
}

TEST(StringTable, ASecondTableMayNotRedefineAString) {
    ResourceModule m("test");
    ASSERT_TRUE(m.AddStringTable("1\tone\n"));
    // String 2 is new, but string 1 is already held, so the whole table is refused. That keeps 2
    // free, and the next table can still define it.
    EXPECT_FALSE(m.AddStringTable("2\ttwo\n1\tagain\n"));
    EXPECT_EQ(m.GetString(1), "one");
    EXPECT_EQ(m.GetString(2), "");
    EXPECT_TRUE(m.AddStringTable("2\ttwo\n"));
    EXPECT_EQ(m.GetString(2), "two");
}

TEST(ResourceModule, LooksUpWhatItLacksInItsFallback) {
    ResourceModule english("english");
    ASSERT_TRUE(english.AddStringTable("1\tOne\n2\tTwo\n"));
    english.AddAccelerators(130, {wxAcceleratorEntry(wxACCEL_CTRL, 'N', 57600)});
    english.AddToolBar(130, {wxSize(16, 15), {{57600, wxART_NEW}}});
    ASSERT_TRUE(english.AddXrc(Xrc(Dialog(900, "English") + MenuBar(130))));

    ResourceModule pack("pack");
    ASSERT_TRUE(pack.AddStringTable("2\tZwei\n"));
    // The pack refers to the English module by pointer. That module is declared first and so
    // destroyed last, which keeps the pointer valid for the pack's lifetime.
    pack.SetFallback(&english);

    EXPECT_EQ(pack.GetString(1), "One");
    // Both modules hold string 2 and the pack's own text wins. String 1 comes from the fallback,
    // and string 3 is in neither.
    EXPECT_EQ(pack.GetString(2), "Zwei");
    EXPECT_EQ(pack.GetString(3), "");
    EXPECT_TRUE(pack.HasDialog(900));
    EXPECT_FALSE(pack.HasDialog(901));
    EXPECT_TRUE(pack.HasMenu(130));
    // Numbers are separate for each kind of resource: 900 is a dialog and not a menu, and 130 is
    // the reverse.
    EXPECT_FALSE(pack.HasMenu(900));
    EXPECT_FALSE(pack.HasDialog(130));
    ASSERT_NE(pack.FindAccelerators(130), nullptr);
    // The stored entry keeps the original command number 57600. The conversion to a toolkit id
    // happens in LoadAccelerators.
    EXPECT_EQ(pack.FindAccelerators(130)->at(0).GetCommand(), 57600);
    // The table a window gets carries the toolkit id of the command.
    wxKeyEvent ctrlN(wxEVT_KEY_DOWN);
    ctrlN.m_keyCode = 'N';
    ctrlN.SetControlDown(true);
    EXPECT_EQ(pack.LoadAccelerators(130).GetCommand(ctrlN), plat::CommandToId(57600));
    EXPECT_EQ(pack.FindAccelerators(247), nullptr);
    // An id found in neither module gives an invalid table here, where FindAccelerators gives a
    // null pointer.
    EXPECT_FALSE(pack.LoadAccelerators(247).IsOk());
    ASSERT_NE(pack.FindToolBar(130), nullptr);
    EXPECT_EQ(pack.FindToolBar(131), nullptr);
    // The English module knows nothing of the pack.
    EXPECT_EQ(english.GetString(2), "Two");
}

TEST(ResourceModule, RefusesBadXrcWithoutChangingItself) {
    const struct {
        std::string xrc;
        const char* why;
    } cases[] = {
        {"not xml at all", "not XML"},
        {"<?xml version=\"1.0\"?><other/>", "wrong root"},
        {Xrc(Dialog(900, "a") + "<object class=\"wxDialog\" name=\"dlg\"/>"), "name that is not an id"},
        {Xrc(Dialog(900, "a") + "<object class=\"wxFrame\" name=\"901\"/>"), "class that is no resource"},
        {Xrc(Dialog(900, "a") + Dialog(900, "b")), "same dialog twice"},
        {Xrc(Dialog(800, "a")), "dialog the module already holds"},
        {Xrc(MenuBar(130) + MenuBar(130)), "same menu twice"},
    };
    for (const auto& c : cases) {
        ResourceModule m("test");
        // Dialog 800 is loaded beforehand, both to provoke the clash with a held dialog and to
        // show that a refused text leaves earlier content in place.
        ASSERT_TRUE(m.AddXrc(Xrc(Dialog(800, "kept"))));
        wxString error;
        EXPECT_FALSE(m.AddXrc(c.xrc, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        // Several cases put a valid dialog 900 before the faulty part, so finding it here would
        // mean that a refused text was partly added.
        EXPECT_FALSE(m.HasDialog(900)) << c.why;
        EXPECT_FALSE(m.HasMenu(130)) << c.why;
        EXPECT_TRUE(m.HasDialog(800)) << c.why;
    }
}

TEST(ResourceModuleGuard, RestoresThePreviousModuleWhenNested) {
    ResourceModule a("a"), b("b");
    ASSERT_TRUE(a.AddStringTable("1\tfrom a\n"));
    ASSERT_TRUE(b.AddStringTable("1\tfrom b\n"));
    // With no guard alive there is no current module, and looking up a string gives an empty text
    // instead of failing.
    EXPECT_EQ(plat::CurrentResourceModule(), nullptr);
    EXPECT_EQ(plat::LoadResString(1), "");
    {
        ResourceModuleGuard outer(&a);
        EXPECT_EQ(plat::LoadResString(1), "from a");
        {
            ResourceModuleGuard inner(&b);
            EXPECT_EQ(plat::CurrentResourceModule(), &b);
            EXPECT_EQ(plat::LoadResString(1), "from b");
            {
                // A guard may hold null. It hides the outer module for its scope, and b must be
                // current again once it ends.
                ResourceModuleGuard none(nullptr);
                EXPECT_EQ(plat::LoadResString(1), "");
            }
            EXPECT_EQ(plat::CurrentResourceModule(), &b);
        }
        EXPECT_EQ(plat::CurrentResourceModule(), &a);
    }
    EXPECT_EQ(plat::CurrentResourceModule(), nullptr);
}

TEST(ResourceModuleGuard, RestoresThePreviousModuleWhenAnExceptionPassesThrough) {
    ResourceModule a("a"), b("b");
    ResourceModuleGuard outer(&a);
    try {
        ResourceModuleGuard inner(&b);
        ASSERT_EQ(plat::CurrentResourceModule(), &b);
        throw std::runtime_error("while the dialog ran");
    } catch (const std::runtime_error&) {
    }
    // Unwinding destroyed the inner guard before the handler ran. The outer one is still alive, so
    // a is current and not null.
    EXPECT_EQ(plat::CurrentResourceModule(), &a);
}

// Gives each pack test a fresh English base and a folder for its files. The base is a member, so
// it outlives the packs that a test body loads with it as their fallback.
class ResourcePack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(english.AddStringTable("1\tOne\n2\tTwo\n"));
        ASSERT_TRUE(english.AddXrc(Xrc(Dialog(900, "English") + Dialog(901, "Only English"))));
    }
    std::string PathOf(const std::string& name) { return folder + "/" + name; }

    ResourceModule english{"english"};
    std::string folder = suitetest::MakeTempDir("pack");
};

TEST_F(ResourcePack, CarriesStringsAndTemplatesOverItsBase) {
    const std::string path = PathOf("RespackDEU.res");
    // The template lies in a subfolder and has its extension in capitals, and it is still picked
    // up. README is neither a string table nor XRC and does no harm.
    ASSERT_TRUE(suitetest::WriteZip(path, {{"strings.txt", "2\tZwei\n"},
                                           {"dialogs/Respack.XRC", Xrc(Dialog(900, "Deutsch"))},
                                           {"README", "other entries are ignored"}}));
    std::unique_ptr<ResourceModule> pack = plat::LoadResourcePack(path, &english);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->GetFallback(), &english);
    EXPECT_EQ(pack->GetString(2), "Zwei");
    EXPECT_EQ(pack->GetString(1), "One");
    EXPECT_TRUE(pack->HasDialog(900));
    // Dialog 901 is not in the pack, so this is answered by the English base.
    EXPECT_TRUE(pack->HasDialog(901));
}

TEST_F(ResourcePack, AnythingWrongWithThePackRefusesItWhole) {
    const std::string good = "1\tEins\n";
    const struct {
        std::vector<std::pair<std::string, std::string>> entries;
        const char* why;
    } cases[] = {
        {{{"Respack.xrc", Xrc(Dialog(900, "x"))}}, "no string table"},
        {{{"strings.txt", "1 no tab\n"}}, "bad string table"},
        {{{"strings.txt", good}, {"Respack.xrc", "<resource><broken"}}, "bad XRC"},
        {{{"strings.txt", good}, {"a.xrc", Xrc(Dialog(900, "a"))}, {"b.xrc", Xrc(Dialog(900, "b"))}},
         "a template defined twice"},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf("case.res");
        ASSERT_TRUE(suitetest::WriteZip(path, c.entries));
        // In the last case both XRC entries are valid on their own. The pack fails because they
        // define dialog 900 twice between them.
        EXPECT_EQ(plat::LoadResourcePack(path, &english), nullptr) << c.why;
    }
}

TEST_F(ResourcePack, AMissingOrDamagedFileGivesNoPack) {
    EXPECT_EQ(plat::LoadResourcePack(PathOf("missing.res"), &english), nullptr);
    // The path exists but is a folder, which must give no pack, just as a missing file does.
    EXPECT_EQ(plat::LoadResourcePack(folder, &english), nullptr);

    std::ofstream(PathOf("text.res")) << "1\tthis is a string table, not a zip\n";
    EXPECT_EQ(plat::LoadResourcePack(PathOf("text.res"), &english), nullptr);

    // A pack cut short, as by a broken download.
    const std::string full = PathOf("full.res");
    // 400 different lines give the archive some length, so the cuts below fall at clearly
    // different places.
    std::string table;
    for (int id = 1; id <= 400; ++id)
        table += std::to_string(id) + "\ttext number " + std::to_string(id * 7919) + "\n";
    ASSERT_TRUE(suitetest::WriteZip(full, {{"strings.txt", table}, {"b.xrc", Xrc(Dialog(900, "b"))}}));
    // The uncut file must load first. Otherwise the failures below would prove nothing about the
    // cutting.
    ASSERT_NE(plat::LoadResourcePack(full, &english), nullptr);
    std::ifstream in(full, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The lengths run from an empty file to half of the archive. A zip keeps its directory of
    // entries at the end, so each of these cuts loses it.
    for (size_t keep : {size_t{0}, size_t{10}, bytes.size() / 3, bytes.size() / 2}) {
        std::ofstream(PathOf("cut.res"), std::ios::binary) << bytes.substr(0, keep);
        EXPECT_EQ(plat::LoadResourcePack(PathOf("cut.res"), &english), nullptr) << keep;
    }
}

TEST(CommandIds, SuiteAndFrameworkCommandsFitTheToolkitsMenuIds) {
    // These commands range from 32768 to 65534, above the limit checked here, so CommandToId has
    // to move them below 32767. IdToCommand must give back the exact original, or a menu event
    // would be taken for another command.
    for (UINT command : {0x8000u, 32771u, 32901u, 57600u, 59393u, 61445u, 0xFFFEu}) {
        const int id = plat::CommandToId(command);
        EXPECT_GE(id, 0) << command;
        EXPECT_LT(id, 0x7FFF) << command;
        EXPECT_EQ(plat::IdToCommand(id), command);
    }
    // A number that already fits is passed through unchanged.
    EXPECT_EQ(plat::CommandToId(1000), 1000);
}
