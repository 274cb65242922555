// Where the links a test clicks lead, seen by the test instead of in a browser, for as long as it lives.
#pragma once

#include <vector>

#include <wx/string.h>

#include "RadioModules/Yaesu/Tunerdeck/StaticLink.h"

class LinkOpenings {
public:
    LinkOpenings()
        : m_previous(CStaticLink::SetOpener([this](const wxString& target) {
              opened.push_back(target);
              return true;
          })) {}
    ~LinkOpenings() { CStaticLink::SetOpener(m_previous); }
    LinkOpenings(const LinkOpenings&) = delete;
    LinkOpenings& operator=(const LinkOpenings&) = delete;

    std::vector<wxString> opened;

private:
    CStaticLink::Opener m_previous;
};
