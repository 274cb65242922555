// The help books as built into the program folder: every page, context id and topic the program opens is in
// its book, and every contents and index entry and every link inside a book leads to a page of that book.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/regex.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Comport/ImportWizard.h"
#include "Comport/Portwiz.h"
#include "Dialogkit/FindDialogs.h"
#include "Dialogkit/Preferences.h"
#include "Listmill/ListHelp.h"
#include "Platform/Help.h"
#include "Portline/IOBase.h"
#include "Portline/IOPrompt.h"
#include "RadioModules/Yaesu/Tunerdeck/HelpTopics.h"
#include "Sheetbase/RadioIOBase.h"
#include "Sheetbase/SmallDialogs.h"
#include "testing/TestEnv.h"

namespace {

wxString Book(const char* name) {
    return wxFileName(HELP_BOOK_FOLDER, name).GetFullPath();
}

// The files of a book by their names, lower case as the viewer matches them.
std::map<std::string, std::string> ReadBook(const wxString& path) {
    std::map<std::string, std::string> files;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        std::string text;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            text.append(buffer, zip.LastRead());
        files[entry->GetName(wxPATH_UNIX).Lower().utf8_string()] = text;
    }
    return files;
}

// The first group of every match of the pattern in the text, case ignored.
std::vector<std::string> Matches(const std::string& text, const wxString& pattern) {
    const wxRegEx re(pattern, wxRE_ADVANCED | wxRE_ICASE);
    std::vector<std::string> found;
    wxString rest = wxString::FromUTF8(text);
    size_t start = 0, length = 0;
    while (re.Matches(rest) && re.GetMatch(&start, &length, 0) && length > 0) {
        found.push_back(re.GetMatch(rest, 1).utf8_string());
        rest = rest.Mid(start + length);
    }
    return found;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Shown {
    wxString page;  // the page's name in the book
    wxString title; // the title the viewer read from it; the file's name when it showed the page as text
};

// What the viewer of the book shows after a call that opened it; the viewer is closed again.
Shown ShownAndClosed(const wxString& book) {
    Shown shown{plat::ShownHelpPage(book).AfterLast(':'), ""};
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w)) {
            shown.title = viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle();
            viewer->Close();
        }
    return shown;
}

// Where the program opens a book: a topic (a page name) or a context id of the book's contents.
struct Place {
    const char* book;
    wxString topic;
    int context = -1;
    const char* where;
};

std::vector<Place> PlacesTheProgramOpens() {
    std::vector<Place> places;
    // The radio view's Help menu opens its module's book; a module without a book opens the suite's.
    for (const char* book : {"FTM300.htb", "V5Help.htb"}) {
        for (const tunerdeck::HelpTopic& t : tunerdeck::kHelpTopics) {
            places.push_back({book, t.topic, -1, "Help menu topic"});
            places.push_back({book, "", t.helpId, "Help menu context"});
        }
        places.push_back({book, tunerdeck::kSettingsHelpTopic, -1, "settings window contents"});
        places.push_back({book, "", tunerdeck::kSettingsHelpContext, "settings window context"});
        // F1 in the dialogs a radio view opens, and in the list windows' dialogs.
        for (const char* topic :
             {kPreferencesHelpTopic, kSortHelpTopic, kFindHelpTopic, kGotoChannelHelpTopic,
              CAddFrequencyRange::kHelpTopic, kTransferStepsHelpTopic, listmill::kFrequencyListsHelpTopic,
              listmill::kRFinderSearchHelpTopic, listmill::kRadioReferenceSearchHelpTopic,
              listmill::kRepeaterBookSearchHelpTopic})
            places.push_back({book, topic, -1, "dialog F1"});
    }
    // The clone dialogs' Help buttons ask their radio view for its book.
    places.push_back({"V5Help.htb", "", kReadCloneHelpContext, "clone read dialog"});
    places.push_back({"V5Help.htb", "", kWriteCloneHelpContext, "clone write dialog"});
    for (const portwiz::StepHelp& step : portwiz::kStepHelp)
        places.push_back({"Portwiz.htb", "", step.htmlHelp, "import wizard page"});
    places.push_back(
        {portline::kHardwareHelpBook, portline::kHardwareHelpTopic, -1, "Communication Error box"});
    return places;
}

TEST(ShippedHelpBooks, EveryTopicAndContextTheProgramOpensShowsAPageOfItsBook) {
    for (const Place& p : PlacesTheProgramOpens()) {
        SCOPED_TRACE(std::string(p.where) + " in " + p.book + ": " +
                     (p.context >= 0 ? std::to_string(p.context) : p.topic.utf8_string()));
        const wxString book = Book(p.book);
        ASSERT_TRUE(plat::ListHelpEntries(book)) << "no book " << book;
        const bool shown =
            p.context >= 0 ? plat::ShowHelpContext(book, p.context) : plat::ShowHelpTopic(book, p.topic);
        EXPECT_TRUE(shown);
        const Shown s = ShownAndClosed(book);
        EXPECT_TRUE(s.page.EndsWith(".htm")) << s.page;
        if (p.context < 0) {
            EXPECT_TRUE(s.page.IsSameAs(p.topic.AfterLast('/'), false)) << s.page;
        }
        // Shown as a page, not as its markup: the viewer read the page's title.
        const std::map<std::string, std::string> files = ReadBook(book);
        const auto file = files.find(s.page.Lower().utf8_string());
        ASSERT_NE(file, files.end()) << s.page;
        const std::vector<std::string> titles = Matches(file->second, "<title>([^<]*)</title>");
        ASSERT_EQ(titles.size(), 1u) << s.page;
        EXPECT_EQ(s.title, wxString::FromUTF8(titles[0]));
    }
}

TEST(ShippedHelpBooks, EveryEntryAndLinkInsideABookLeadsToAPageOfIt) {
    wxArrayString books;
    wxDir::GetAllFiles(HELP_BOOK_FOLDER, &books, "*.htb", wxDIR_FILES);
    std::set<wxString> names;
    for (const wxString& b : books)
        names.insert(wxFileName(b).GetFullName());
    // The books the program looks for are all there.
    for (const char* expected : {"FTM300.htb", "V5Help.htb", "Portwiz.htb", "HostmainV4u.htb"})
        EXPECT_TRUE(names.count(expected)) << expected;

    const wxString local = R"re(<param\s+name="Local"\s+value="([^"]*)")re";
    const wxString href = R"re(href\s*=\s*"([^"]*)")re";
    const wxString option = R"re((?:Contents file|Index file|Default topic)=([^\r\n]*))re";
    for (const wxString& path : books) {
        SCOPED_TRACE(path.utf8_string());
        const std::map<std::string, std::string> files = ReadBook(path);
        ASSERT_FALSE(files.empty());
        auto project =
            std::find_if(files.begin(), files.end(), [](const auto& f) { return f.first.ends_with(".hhp"); });
        ASSERT_NE(project, files.end()) << "no project file";
        const std::vector<std::string> options = Matches(project->second, option);
        EXPECT_EQ(options.size(), 3u) << "contents, index and default topic";
        int links = 0;
        for (const std::string& target : options)
            EXPECT_TRUE(files.count(Lower(target))) << project->first << " names " << target;
        for (const auto& [name, text] : files) {
            std::vector<std::string> targets;
            if (name.ends_with(".hhc") || name.ends_with(".hhk")) {
                targets = Matches(text, local);
                EXPECT_FALSE(targets.empty()) << name << " is empty";
            } else if (name.ends_with(".htm")) {
                targets = Matches(text, href);
            }
            for (std::string target : targets) {
                target = target.substr(0, target.find('#'));
                if (target.empty() || target.starts_with("http:") || target.starts_with("https:"))
                    continue;
                ++links;
                EXPECT_TRUE(files.count(Lower(target)))
                    << name << " links to " << target << ", not in the book";
            }
        }
        EXPECT_GT(links, 0);
    }
}

} // namespace
