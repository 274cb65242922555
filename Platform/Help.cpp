#include "Platform/Help.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/window.h>
#include <wx/zipstrm.h>

#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"

namespace plat {

namespace {

// A book of more entries than this is not one of ours.
constexpr size_t kMaxEntries = 100000;

// A book's pages are HTML whatever type the system's type database gives ".htm" (some give XHTML, which the
// viewer would show as plain text).
class BookPageFilter : public wxHtmlFilter {
public:
    bool CanRead(const wxFSFile& file) const override {
        const wxString location = file.GetLocation().Lower();
        return location.Contains(".htb#zip:") && (location.EndsWith(".htm") || location.EndsWith(".html"));
    }
    // UTF-8, or Latin-1 for a page that is not.
    wxString ReadFile(const wxFSFile& file) const override {
        wxInputStream* in = file.GetStream();
        if (!in)
            return wxString();
        wxMemoryOutputStream out;
        in->Read(out);
        std::string bytes(out.GetSize(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        const wxString text = wxString::FromUTF8(bytes);
        return text.empty() && !bytes.empty() ? wxString(bytes.data(), wxConvISO8859_1, bytes.size()) : text;
    }
};

wxString& AppHelpFile() {
    static wxString path;
    return path;
}

wxString Key(const wxString& book) {
    wxFileName name(book);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetFullPath();
}

// One viewer per book, made on first use and kept while the toolkit runs: its frame comes and goes.
std::map<wxString, wxHtmlHelpController*>& Viewers() {
    static std::map<wxString, wxHtmlHelpController*> viewers;
    return viewers;
}

// The viewer of a readable book; null when the book cannot be read.
wxHtmlHelpController* ViewerOf(const wxString& book) {
    if (book.empty() || !wxFileName::FileExists(book))
        return nullptr;
    const wxString key = Key(book);
    auto& viewers = Viewers();
    if (auto it = viewers.find(key); it != viewers.end())
        return it->second;
    // The viewer reads the pages through the file system's archive handler.
    static const bool archives = [] {
        if (!wxFileSystem::HasHandlerForPath("book.htb#zip:page.htm"))
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
        wxHtmlWindow::AddFilter(new BookPageFilter);
        return true;
    }();
    (void)archives;
    auto viewer = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
    {
        // A book that cannot be read is reported by the caller, not by the toolkit's log.
        wxLogNull quiet;
        if (!viewer->AddBook(wxFileName(key)))
            return nullptr;
    }
    return viewers[key] = viewer.release();
}

// The page name a topic stands for: compiled-help prefixes and leading slashes dropped.
wxString PageOf(const wxString& topic) {
    wxString page = topic;
    if (page.StartsWith("::"))
        page = page.Mid(2);
    page.Replace("\\", "/");
    while (page.StartsWith("/"))
        page = page.Mid(1);
    return page;
}

} // namespace

void SetAppHelpFile(const wxString& book) {
    AppHelpFile() = book;
}

wxString GetAppHelpFile() {
    return AppHelpFile();
}

std::optional<std::vector<wxString>> ListHelpEntries(const wxString& book) {
    if (book.empty() || !wxFileName::FileExists(book))
        return std::nullopt;
    wxLogNull quiet;
    wxFFileInputStream file(book);
    if (!file.IsOk())
        return std::nullopt;
    wxZipInputStream zip(file);
    if (!zip.IsOk())
        return std::nullopt;
    std::vector<wxString> names;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        if (names.size() >= kMaxEntries)
            return std::nullopt;
        if (!entry->IsDir())
            names.push_back(entry->GetName(wxPATH_UNIX));
    }
    if (zip.GetLastError() != wxSTREAM_EOF || names.empty())
        return std::nullopt;
    return names;
}

bool ShowHelpTopic(const wxString& book, const wxString& topic) {
    const std::optional<std::vector<wxString>> entries = ListHelpEntries(book);
    if (!entries)
        return false;
    const wxString page = PageOf(topic);
    const wxString* found = nullptr;
    for (const wxString& name : *entries)
        if (!page.empty() && name.IsSameAs(page, false)) {
            found = &name;
            break;
        }
    if (!found)
        return false;
    wxHtmlHelpController* viewer = ViewerOf(book);
    return viewer && viewer->Display(*found);
}

bool ShowHelpContext(const wxString& book, int contextId) {
    wxHtmlHelpController* viewer = ViewerOf(book);
    if (!viewer || viewer->GetHelpData()->FindPageById(contextId).empty())
        return false;
    return viewer->Display(contextId);
}

bool ShowHelpIndex(const wxString& book) {
    wxHtmlHelpController* viewer = ViewerOf(book);
    return viewer && viewer->DisplayIndex();
}

bool ShowHelpContents(const wxString& book) {
    wxHtmlHelpController* viewer = ViewerOf(book);
    return viewer && viewer->DisplayContents();
}

void BindHelpKey(wxWindow* window, std::function<wxString()> book, const wxString& topic) {
    // The window sees the key before the control that has the focus.
    window->Bind(wxEVT_CHAR_HOOK, [book = std::move(book), topic](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_F1 || event.GetModifiers() != wxMOD_NONE) {
            event.Skip();
            return;
        }
        ShowHelpTopic(book(), topic);
    });
}

void BindHelpKey(wxWindow* window, HWND view, const wxString& topic) {
    BindHelpKey(
        window,
        [view] {
            std::array<char16_t, 260> file{};
            ::SendMessage(view, UM_GET_HELP_FILE, file.size(), reinterpret_cast<LPARAM>(file.data()));
            return ReadUtf16(file.data(), file.size());
        },
        topic);
}

wxString ShownHelpPage(const wxString& book) {
    auto& viewers = Viewers();
    auto it = viewers.find(Key(book));
    if (it == viewers.end() || !it->second->GetHelpWindow() || !it->second->GetHelpWindow()->GetHtmlWindow())
        return wxString();
    return it->second->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
}

} // namespace plat
