// Writes small HTML help books (".htb") for tests: a project file, contents and index naming every page, and
// the pages, each page titled by its name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "testing/Zip.h"

namespace suitetest {

struct HelpPage {
    std::string name;   // the file inside the book, "topic.htm"
    int contextId = -1; // the contents entry's ID, -1 for none
};

inline bool WriteHelpBook(const std::string& path, const std::vector<HelpPage>& pages) {
    std::string entries;
    for (const HelpPage& p : pages) {
        entries += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + p.name +
                   "\"><param name=\"Local\" value=\"" + p.name + "\">";
        if (p.contextId >= 0)
            entries += "<param name=\"ID\" value=\"" + std::to_string(p.contextId) + "\">";
        entries += "</OBJECT>\n";
    }
    const std::string list = "<HTML><BODY><UL>\n" + entries + "</UL></BODY></HTML>\n";
    std::vector<std::pair<std::string, std::string>> files = {
        {"book.hhp",
         "[OPTIONS]\nContents file=book.hhc\nIndex file=book.hhk\nTitle=Test help\nDefault topic=" +
             (pages.empty() ? std::string() : pages.front().name) + "\n"},
        {"book.hhc", list},
        {"book.hhk", list},
    };
    for (const HelpPage& p : pages)
        files.emplace_back(p.name, "<html><head><title>" + p.name + "</title></head><body><p>" + p.name +
                                       "</p></body></html>\n");
    return WriteZip(path, files);
}

} // namespace suitetest
