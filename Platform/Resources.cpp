/*
 * Keeps resources by number in modules and builds windows, menus, toolbars and strings from them.
 * Text tables and XRC documents are checked in full before a module takes them in; lookups then
 * start at one module and walk its fallbacks until one holds the id. XRC objects are built by the
 * wxXmlResource of the module that holds them, because each module has its own. LoadResourcePack
 * fills a module from a zip file, and ResourceModuleGuard sets the current module that
 * LoadResString reads.
 */
#include "Platform/Resources.h"

#include "Platform/CommandIds.h"

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>
#include <wx/zipstrm.h>

#include <fstream>

namespace plat {
namespace {

const ResourceModule* g_current = nullptr;
// Counts across all modules, so each XRC document is loaded under a name of its own.
int g_documentCounter = 0;

// Makers of the handlers for the suite's own control classes, in the order they were added.
std::vector<std::function<wxXmlResourceHandler*()>>& ControlHandlerMakers() {
    // Built on the first call, so a maker can be added even while another file's static objects
    // are being set up.
    static std::vector<std::function<wxXmlResourceHandler*()>> makers;
    return makers;
}

// Ids are those of a Windows resource: 16-bit, written in decimal without sign or padding.
bool ParseId(std::string_view text, UINT& id) {
    // Each id has one spelling: "0" passes, "012" does not. IdName writes ids the same way, so an
    // object accepted here can later be found by its name. Five digits also keep the sum below
    // from overflowing.
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0'))
        return false;
    UINT value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<UINT>(c - '0');
    }
    // Five digits reach 99999, so 70000 gets this far and is refused here.
    if (value > 0xFFFF)
        return false;
    id = value;
    return true;
}

bool ParseId(const wxString& text, UINT& id) {
    // The named buffer keeps the bytes alive while the view is read.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return ParseId(std::string_view(utf8.data(), utf8.length()), id);
}

int HexDigit(wxUniChar c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c.GetValue() - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c.GetValue() - 'A' + 10);
    return -1;
}

// Undoes the C escapes of one text; false on an unknown or cut-off escape.
bool Unescape(const wxString& raw, wxString& text) {
    text.clear();
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        if (*it != '\\') {
            text += *it;
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++it == raw.end())
            return false;
        switch ((*it).GetValue()) {
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'x': {
            // Takes exactly two digits: \x41 gives 4 * 16 + 1 = 65, "A". The second step runs only
            // after a good first digit, so the iterator never moves past the end. \x00 is refused,
            // which keeps null characters out of the text.
            int hi = -1, lo = -1;
            if (++it != raw.end())
                hi = HexDigit(*it);
            if (hi >= 0 && ++it != raw.end())
                lo = HexDigit(*it);
            if (hi < 0 || lo < 0 || hi * 16 + lo == 0)
                return false;
            text += wxUniChar(hi * 16 + lo);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

bool ParseStringTable(std::string_view data, std::map<UINT, wxString>& table, wxString& error) {
    // A leading byte order mark would otherwise count as part of the first id and make it invalid.
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    int lineNo = 0;
    while (!data.empty()) {
        // Skipped lines are counted too, so the number in an error matches what an editor shows.
        ++lineNo;
        const size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first tab separates; later ones belong to the text.
        const size_t tab = line.find('\t');
        UINT id = 0;
        if (tab == std::string_view::npos || !ParseId(line.substr(0, tab), id)) {
            error = wxString::Format("line %d: expected a string id (0-65535) and a tab", lineNo);
            return false;
        }
        const std::string_view rawUtf8 = line.substr(tab + 1);
        const wxString raw = wxString::FromUTF8(rawUtf8.data(), rawUtf8.size());
        // FromUTF8 returns an empty string for bad input. A line with nothing after the tab is
        // valid and defines an empty string, so the raw bytes tell the two cases apart.
        if (raw.empty() && !rawUtf8.empty()) {
            error = wxString::Format("line %d: the text is not UTF-8", lineNo);
            return false;
        }
        wxString text;
        if (!Unescape(raw, text)) {
            error = wxString::Format("line %d: bad escape in the text of string %u", lineNo, id);
            return false;
        }
        // emplace leaves an existing entry alone and reports it, which is how a repeated id is
        // noticed.
        if (!table.emplace(id, text).second) {
            error = wxString::Format("line %d: string %u is defined twice", lineNo, id);
            return false;
        }
    }
    return true;
}

wxString IdName(UINT id) {
    return wxString::Format("%u", id);
}

// The Windows dialog result codes and the stock ids that stand for them.
int StockIdForResult(int id) {
    switch (id) {
    case 1:
        return wxID_OK;
    case 2:
        return wxID_CANCEL;
    case 3:
        return wxID_ABORT;
    case 4:
        return wxID_RETRY;
    case 5:
        return wxID_IGNORE;
    case 6:
        return wxID_YES;
    case 7:
        return wxID_NO;
    case 8:
        return wxID_CLOSE;
    case 9:
        return wxID_HELP;
    default:
        return wxID_NONE;
    }
}

} // namespace

ResourceModule::ResourceModule(wxString name) : m_name(std::move(name)) {}

// Defined here because the header only declares wxXmlResource, and m_xrc needs the full type to
// delete it.
ResourceModule::~ResourceModule() = default;

bool ResourceModule::AddStringTable(std::string_view utf8, wxString* error) {
    // Parsing fills a scratch table, so a bad line leaves m_strings untouched.
    std::map<UINT, wxString> table;
    wxString why;
    if (!ParseStringTable(utf8, table, why)) {
        if (error)
            *error = why;
        return false;
    }
    // Clashes must be found before the merge, which would silently leave them behind. Only this
    // module's own strings count; a pack may hold ids that its fallback holds too.
    for (auto& [id, text] : table) {
        if (m_strings.count(id)) {
            if (error)
                *error = wxString::Format("string %u is already held", id);
            return false;
        }
    }
    m_strings.merge(table);
    return true;
}

// Replaces a text already held under the id, where AddStringTable would refuse it.
void ResourceModule::AddString(UINT id, const wxString& text) {
    m_strings[id] = text;
}

bool ResourceModule::AddXrc(std::string_view utf8, wxString* error) {
    auto fail = [error](const wxString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Bad outside data is reported to the caller, never shown.
    wxLogNull quiet;
    auto doc = std::make_unique<wxXmlDocument>();
    wxMemoryInputStream in(utf8.data(), utf8.size());
    if (!doc->Load(in) || !doc->GetRoot() || doc->GetRoot()->GetName() != "resource")
        return fail("not an XRC document");

    // Ids gathered here reach the module only after the toolkit has taken the document, so a
    // refused one leaves no ids that cannot be loaded.
    std::map<UINT, wxString> dialogs;
    std::set<UINT> menus;
    for (wxXmlNode* obj = doc->GetRoot()->GetChildren(); obj; obj = obj->GetNext()) {
        if (obj->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString cls = obj->GetAttribute("class");
        UINT id = 0;
        if (obj->GetName() != "object" || !ParseId(obj->GetAttribute("name"), id))
            return fail("every top-level object must be named by its id");
        if (cls == "wxDialog" || cls == "wxPanel") {
            // Dialogs and panels share one range of ids: a dialog 100 and a panel 100 clash, while
            // a dialog 100 and a menu 100 do not. The first test looks at earlier documents, the
            // second at this one.
            if (m_dialogs.count(id) || !dialogs.emplace(id, cls).second)
                return fail(wxString::Format("dialog %u is defined twice", id));
        } else if (cls == "wxMenuBar") {
            if (m_menus.count(id) || !menus.insert(id).second)
                return fail(wxString::Format("menu %u is defined twice", id));
        } else {
            return fail(wxString::Format("object %u: class %s is not a dialog or menu resource", id, cls));
        }
    }
    // Menu items are named by their commands; the toolkit gets their toolkit ids.
    std::vector<wxXmlNode*> pending{doc->GetRoot()};
    // Visits every element through a stack of nodes still to do. The order does not matter, as
    // each node is changed on its own.
    while (!pending.empty()) {
        wxXmlNode* node = pending.back();
        pending.pop_back();
        UINT command = 0;
        // Names that are not numbers, such as stock ids, fail ParseId and stay as they are.
        if (node->GetAttribute("class") == "wxMenuItem" && ParseId(node->GetAttribute("name"), command)) {
            // AddAttribute appends without replacing, so the old name has to go first.
            node->DeleteAttribute("name");
            node->AddAttribute("name", wxString::Format("%d", CommandToId(command)));
        }
        for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() == wxXML_ELEMENT_NODE)
                pending.push_back(child);
        }
    }
    if (!m_xrc) {
        // The flag turns off the "subclass" attribute, so a document cannot ask for other classes
        // by name.
        m_xrc = std::make_unique<wxXmlResource>(wxXRC_NO_SUBCLASSING);
        m_xrc->InitAllHandlers();
    }
    // The toolkit takes ownership of the document here, so every change to its nodes has to be
    // done by now.
    if (!m_xrc->LoadDocument(doc.release(), wxString::Format("resources-%d", ++g_documentCounter)))
        return fail("the XRC document was refused");
    // No id is lost in these merges, since the checks above refused those already held.
    m_dialogs.merge(dialogs);
    m_menus.merge(menus);
    return true;
}

void ResourceModule::AddAccelerators(UINT id, std::vector<wxAcceleratorEntry> entries) {
    m_accelerators[id] = std::move(entries);
}

void ResourceModule::AddToolBar(UINT id, ToolBarResource toolBar) {
    m_toolBars[id] = std::move(toolBar);
}

void ResourceModule::AddBitmap(UINT id, std::function<wxBitmapBundle()> make) {
    m_bitmaps[id] = std::move(make);
}

bool ResourceModule::FindString(UINT id, wxString& text) const {
    // The fallbacks must end in null; a ring of modules would keep the search for an unheld id
    // from ending. On a miss, text keeps its old value.
    for (const ResourceModule* m = this; m; m = m->m_fallback) {
        auto it = m->m_strings.find(id);
        if (it != m->m_strings.end()) {
            text = it->second;
            return true;
        }
    }
    return false;
}

bool ResourceModule::FindOwnString(UINT id, wxString& text) const {
    auto it = m_strings.find(id);
    if (it == m_strings.end())
        return false;
    text = it->second;
    return true;
}

wxString ResourceModule::GetString(UINT id) const {
    wxString text;
    FindString(id, text);
    return text;
}

// The nearest module wins. Its m_xrc is set whenever it is returned, because ids enter m_dialogs
// and m_menus only through AddXrc, which makes m_xrc first.
const ResourceModule* ResourceModule::HolderOf(UINT id, bool menu) const {
    for (const ResourceModule* m = this; m; m = m->m_fallback) {
        if (menu ? m->m_menus.count(id) != 0 : m->m_dialogs.count(id) != 0)
            return m;
    }
    return nullptr;
}

bool ResourceModule::HasDialog(UINT id) const {
    return HolderOf(id, false) != nullptr;
}

void ResourceModule::AddControlHandlers() const {
    // Makers are only ever appended, so the count marks where to go on: after a load with two
    // makers, a third one added later is picked up at index 2. Each module gets its own handler
    // from each maker, and its wxXmlResource owns it.
    const auto& makers = ControlHandlerMakers();
    for (; m_handlersAdded < makers.size(); ++m_handlersAdded)
        m_xrc->AddHandler(makers[m_handlersAdded]());
}

bool ResourceModule::LoadDialog(wxDialog* dlg, wxWindow* parent, UINT id) const {
    const ResourceModule* holder = HolderOf(id, false);
    // Only the nearest holder is asked: if it has the id as a wxPanel, the load fails without
    // trying further fallbacks.
    if (!holder || holder->m_dialogs.at(id) != "wxDialog")
        return false;
    holder->AddControlHandlers();
    return holder->m_xrc->LoadDialog(dlg, parent, IdName(id));
}

bool ResourceModule::LoadPanel(wxPanel* panel, wxWindow* parent, UINT id) const {
    const ResourceModule* holder = HolderOf(id, false);
    if (!holder || holder->m_dialogs.at(id) != "wxPanel")
        return false;
    holder->AddControlHandlers();
    return holder->m_xrc->LoadPanel(panel, parent, IdName(id));
}

bool ResourceModule::HasMenu(UINT id) const {
    return HolderOf(id, true) != nullptr;
}

std::unique_ptr<wxMenuBar> ResourceModule::LoadMenuBar(UINT id) const {
    const ResourceModule* holder = HolderOf(id, true);
    if (!holder)
        return nullptr;
    return std::unique_ptr<wxMenuBar>(holder->m_xrc->LoadMenuBar(IdName(id)));
}

std::unique_ptr<wxMenu> ResourceModule::LoadPopupMenu(UINT id, size_t index) const {
    std::unique_ptr<wxMenuBar> bar = LoadMenuBar(id);
    if (!bar || index >= bar->GetMenuCount())
        return nullptr;
    // Remove detaches the menu and hands it to the caller, so it outlives the bar, which is
    // destroyed on return.
    return std::unique_ptr<wxMenu>(bar->Remove(index));
}

// The pointer leads into the holding module's map, so it is good only while that module lives and
// keeps the entry.
const std::vector<wxAcceleratorEntry>* ResourceModule::FindAccelerators(UINT id) const {
    for (const ResourceModule* m = this; m; m = m->m_fallback) {
        auto it = m->m_accelerators.find(id);
        if (it != m->m_accelerators.end())
            return &it->second;
    }
    return nullptr;
}

wxAcceleratorTable ResourceModule::LoadAccelerators(UINT id) const {
    const std::vector<wxAcceleratorEntry>* entries = FindAccelerators(id);
    if (!entries || entries->empty())
        return wxAcceleratorTable();
    // Works on a copy: the stored entries must keep their raw commands, or a second load would map
    // them twice.
    std::vector<wxAcceleratorEntry> mapped(*entries);
    for (wxAcceleratorEntry& e : mapped)
        e.Set(e.GetFlags(), e.GetKeyCode(), CommandToId(static_cast<UINT>(e.GetCommand())));
    return wxAcceleratorTable(static_cast<int>(mapped.size()), mapped.data());
}

const ToolBarResource* ResourceModule::FindToolBar(UINT id) const {
    for (const ResourceModule* m = this; m; m = m->m_fallback) {
        auto it = m->m_toolBars.find(id);
        if (it != m->m_toolBars.end())
            return &it->second;
    }
    return nullptr;
}

bool ResourceModule::LoadToolBar(wxToolBar* tb, UINT id) const {
    const ToolBarResource* res = FindToolBar(id);
    if (!res)
        return false;
    // The size has to be set before tools are added.
    tb->SetToolBitmapSize(res->buttonSize);
    for (const ToolBarButton& button : res->buttons) {
        if (button.id == 0) {
            tb->AddSeparator();
            continue;
        }
        // Looked up from this module, not from the one holding the toolbar, so a pack's strings
        // also serve a toolbar of its fallback. "Opens a file\nOpen" gives the status text "Opens
        // a file" and the tooltip "Open"; without a newline the tooltip is empty.
        const wxString prompt = GetString(button.id);
        tb->AddTool(CommandToId(button.id), wxString(),
                    wxArtProvider::GetBitmapBundle(button.art, wxART_TOOLBAR, res->buttonSize),
                    wxBitmapBundle(), wxITEM_NORMAL, prompt.AfterFirst('\n'), prompt.BeforeFirst('\n'));
    }
    return tb->Realize();
}

// Runs the maker on each call and keeps no result.
wxBitmapBundle ResourceModule::LoadBitmap(UINT id) const {
    for (const ResourceModule* m = this; m; m = m->m_fallback) {
        auto it = m->m_bitmaps.find(id);
        if (it != m->m_bitmaps.end())
            return it->second();
    }
    return wxBitmapBundle();
}

std::unique_ptr<ResourceModule> LoadResourcePack(const wxString& path, const ResourceModule* fallback) {
    // Far above any real pack; keeps a damaged or hostile file from eating memory.
    constexpr size_t kMaxFile = 64u << 20;
    // Applies to unpacked bytes, since a small zip entry can unpack to far more than its size in
    // the file.
    constexpr size_t kMaxEntry = 16u << 20;

    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file)
        return nullptr;
    std::string bytes;
    char buf[65536];
    // The last read usually comes up short and fails, yet gcount still tells what arrived: 70000
    // bytes come as 65536 and then 4464.
    while (file.read(buf, sizeof buf) || file.gcount() > 0) {
        bytes.append(buf, static_cast<size_t>(file.gcount()));
        if (bytes.size() > kMaxFile)
            return nullptr;
    }
    // Tells a real read error from the plain end of the file, which also stops the loop.
    if (file.bad())
        return nullptr;

    wxLogNull quiet;
    // Reads straight from bytes, which must therefore outlive both streams.
    wxMemoryInputStream raw(bytes.data(), bytes.size());
    wxZipInputStream zip(raw);
    auto pack = std::make_unique<ResourceModule>(path);
    bool hasStrings = false;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        if (entry->IsDir())
            continue;
        // Case is ignored. The folder is part of the name, so the string table must lie at the top
        // of the zip, while .xrc files may lie in any folder.
        const wxString name = entry->GetName(wxPATH_UNIX).Lower();
        const bool isStrings = name == "strings.txt";
        if (!isStrings && !name.EndsWith(".xrc"))
            continue;
        std::string data;
        while (!zip.Eof()) {
            zip.Read(buf, sizeof buf);
            data.append(buf, zip.LastRead());
            if (data.size() > kMaxEntry)
                return nullptr;
            if (zip.GetLastError() != wxSTREAM_NO_ERROR && zip.GetLastError() != wxSTREAM_EOF)
                return nullptr;
        }
        const bool ok = isStrings ? pack->AddStringTable(data) : pack->AddXrc(data);
        if (!ok)
            return nullptr;
        hasStrings = hasStrings || isStrings;
    }
    // GetNextEntry returns null both at the end and on an error, so the stream's state decides. A
    // file that is no zip yields no strings and fails here too.
    if (!hasStrings || (zip.GetLastError() != wxSTREAM_NO_ERROR && zip.GetLastError() != wxSTREAM_EOF))
        return nullptr;
    // The pack does not own its fallback, which has to outlive it.
    pack->SetFallback(fallback);
    return pack;
}

const ResourceModule* CurrentResourceModule() {
    return g_current;
}

ResourceModuleGuard::ResourceModuleGuard(const ResourceModule* module) : m_previous(g_current) {
    g_current = module;
}

// Guards must end in the reverse order of their making, as nested scopes do, or a stale module
// would become current again.
ResourceModuleGuard::~ResourceModuleGuard() {
    g_current = m_previous;
}

wxString LoadResString(UINT id) {
    return g_current ? g_current->GetString(id) : wxString();
}

void AddControlResourceHandler(std::function<wxXmlResourceHandler*()> make) {
    ControlHandlerMakers().push_back(std::move(make));
}

wxWindow* GetDlgItem(const wxWindow* parent, int id) {
    if (!parent)
        return nullptr;
    // Only the children: a template's own name may equal one of its control ids.
    const wxString name = wxString::Format("%d", id);
    // FindWindow looks at the child and everything below it, so controls nested in panels are
    // found as well.
    for (wxWindow* child : parent->GetChildren()) {
        if (wxWindow* found = child->FindWindow(name))
            return found;
    }
    // Tried second, so a control named by the number itself wins: 1 looks for the name "1" and
    // then for wxID_OK.
    const int stock = StockIdForResult(id);
    if (stock != wxID_NONE) {
        for (wxWindow* child : parent->GetChildren()) {
            if (wxWindow* found = child->FindWindow(stock))
                return found;
        }
    }
    return nullptr;
}

} // namespace plat
