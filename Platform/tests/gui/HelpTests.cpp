// Help books: opening a book at a topic, a context id and its index, listing its entries, and books that
// are missing or not books.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/toplevel.h>

#include "Platform/Help.h"
#include "testing/HelpBook.h"
#include "testing/TestEnv.h"

namespace {

// SetUp writes a new book in a temporary folder for every test, so no test depends on the pages or
// files of another.
class HelpBooks : public testing::Test {
protected:
    void SetUp() override {
        folder = suitetest::MakeTempDir("help");
        book = wxString::FromUTF8(folder + "/Book.htb");
        // The numbers are context ids, and the last page has none. The order of the pages matters
        // too, since the listing test expects it back.
        ASSERT_TRUE(suitetest::WriteHelpBook(folder + "/Book.htb", {{"index.htm", 100},
                                                                    {"programming_memory_channels.htm", 101},
                                                                    {"import_introduction.htm", 200},
                                                                    {"v5_getting_started.htm"}}));
    }
    std::string folder;
    wxString book;
};

TEST_F(HelpBooks, ATopicOpensItsPage) {
    const struct {
        const char* topic;
        const char* page;
    } cases[] = {
        {"::/programming_memory_channels.htm", "programming_memory_channels.htm"},
        {"::/Import_Introduction.htm", "import_introduction.htm"}, // any case
        {"v5_getting_started.htm", "v5_getting_started.htm"},
        {"/index.htm", "index.htm"},
    };
    // A topic may start with "::/", with "/" or with neither, and its case is ignored; the page
    // shown carries the name as stored in the book.
    for (const auto& c : cases) {
        EXPECT_TRUE(plat::ShowHelpTopic(book, c.topic)) << c.topic;
        // wxWidgets names an entry inside an archive by the archive's location, "#zip:" and the
        // entry name, so the end of the location identifies the page.
        EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith(wxString("#zip:") + c.page))
            << plat::ShownHelpPage(book);
    }
    // A page the book lacks shows nothing new.
    EXPECT_FALSE(plat::ShowHelpTopic(book, "::/quick_editing.htm"));
    EXPECT_FALSE(plat::ShowHelpTopic(book, ""));
    // index.htm is the last row of the table above, so this shows that failed calls leave the
    // current page open. Reordering the rows would change the expected page.
    EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith("#zip:index.htm"));
}

TEST_F(HelpBooks, AContextIdOpensItsContentsEntry) {
    EXPECT_TRUE(plat::ShowHelpContext(book, 200));
    EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith("#zip:import_introduction.htm"))
        << plat::ShownHelpPage(book);
    EXPECT_TRUE(plat::ShowHelpContext(book, 101));
    EXPECT_TRUE(plat::ShownHelpPage(book).EndsWith("#zip:programming_memory_channels.htm"));
    // 150 lies between the ids 101 and 200; an unknown id fails and is not rounded to a neighbour.
    EXPECT_FALSE(plat::ShowHelpContext(book, 150));
    EXPECT_TRUE(plat::ShowHelpIndex(book));
    EXPECT_TRUE(plat::ShowHelpContents(book));
}

TEST_F(HelpBooks, TheEntriesAreListedInStoredOrder) {
    const auto entries = plat::ListHelpEntries(book);
    // Has to stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(entries);
    // The three book.* files come before the pages. The pages are not sorted, or
    // import_introduction.htm would precede programming_memory_channels.htm.
    EXPECT_EQ(*entries, (std::vector<wxString>{"book.hhp", "book.hhc", "book.hhk", "index.htm",
                                               "programming_memory_channels.htm", "import_introduction.htm",
                                               "v5_getting_started.htm"}));
}

TEST_F(HelpBooks, AMissingOrBrokenBookShowsNothing) {
    const wxString missing = wxString::FromUTF8(folder + "/Missing.htb");
    const wxString broken = wxString::FromUTF8(folder + "/Broken.htb");
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the file is opened as a book.
    std::ofstream(folder + "/Broken.htb") << "not a zip at all";
    // Three kinds of failure: no such file, a file that is not an archive, and no path at all.
    for (const wxString& b : {missing, broken, wxString()}) {
        EXPECT_FALSE(plat::ListHelpEntries(b)) << b;
        EXPECT_FALSE(plat::ShowHelpTopic(b, "index.htm")) << b;
        EXPECT_FALSE(plat::ShowHelpContext(b, 100)) << b;
        EXPECT_FALSE(plat::ShowHelpIndex(b)) << b;
        EXPECT_TRUE(plat::ShownHelpPage(b).empty());
    }
    // A failed call must not leave an empty help window behind. A window left open by an earlier
    // test would fail this check too.
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
}

TEST(AppHelpFile, IsWhatWasSetLast) {
    // The setting is shared by the whole process, so this holds only as long as nothing has set it
    // before this test.
    EXPECT_EQ(plat::GetAppHelpFile(), "");
    plat::SetAppHelpFile("/opt/a.htb");
    plat::SetAppHelpFile("/opt/b.htb");
    EXPECT_EQ(plat::GetAppHelpFile(), "/opt/b.htb");
}

} // namespace
