// Resource modules: what a Windows module handle gave the suite (string tables, dialog templates, menus,
// accelerator tables, toolbars, pictures), each kind looked up by its numeric id, plus the notion of the
// current resource module that dialogs and string loads use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/string.h>

#include "Platform/Types.h"

class wxDialog;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxToolBar;
class wxWindow;
class wxXmlResource;
class wxXmlResourceHandler;

namespace plat {

// One button of a toolbar resource: its command (0 for a separator) and picture.
struct ToolBarButton {
    UINT id = 0;
    wxArtID art;
};

struct ToolBarResource {
    wxSize buttonSize;
    std::vector<ToolBarButton> buttons;
};

// A set of resources addressed by id. A language pack is a module whose fallback is the English module it
// translates: whatever the pack does not hold is looked up there.
class ResourceModule {
public:
    explicit ResourceModule(wxString name);
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    const wxString& GetName() const { return m_name; }
    void SetFallback(const ResourceModule* fallback) { m_fallback = fallback; }
    const ResourceModule* GetFallback() const { return m_fallback; }

    // A string table in text form (UTF-8): one "id<TAB>text" per line, the text with the C escapes \n \t \r
    // \\ \" and \xHH; blank lines and lines starting with '#' are skipped. Nothing is added unless the whole
    // table is valid; on failure *error says where it went wrong.
    bool AddStringTable(std::string_view utf8, wxString* error = nullptr);
    void AddString(UINT id, const wxString& text);
    // An XRC document (UTF-8) holding dialog templates (wxDialog or wxPanel objects) and menus (wxMenuBar
    // objects), each named by its id. Controls are named by their ids too, and the toolkit makes such a
    // number the window id; menu items are named by their commands and get CommandToId ids. Standard buttons
    // are named by stock ids ("wxID_OK"). Numbers 5100 to 5102 are the toolkit's OK, Cancel and Apply, so no
    // other button may carry them.
    bool AddXrc(std::string_view utf8, wxString* error = nullptr);
    void AddAccelerators(UINT id, std::vector<wxAcceleratorEntry> entries);
    void AddToolBar(UINT id, ToolBarResource toolBar);
    // Pictures are made when first asked for, since the toolkit must be running by then.
    void AddBitmap(UINT id, std::function<wxBitmapBundle()> make);

    // Strings: true and the text when this module (or its fallback) holds the id.
    bool FindString(UINT id, wxString& text) const;
    // The same in this module's own table only, never its fallback's.
    bool FindOwnString(UINT id, wxString& text) const;
    // The text, empty when the id is not held.
    wxString GetString(UINT id) const;

    bool HasDialog(UINT id) const;
    // Creates dlg (or panel) from the template; false, with nothing created, when the template is not held.
    bool LoadDialog(wxDialog* dlg, wxWindow* parent, UINT id) const;
    bool LoadPanel(wxPanel* panel, wxWindow* parent, UINT id) const;

    bool HasMenu(UINT id) const;
    // The menu resource as a menu bar; null when not held.
    std::unique_ptr<wxMenuBar> LoadMenuBar(UINT id) const;
    // One submenu of the menu resource, for use as a popup menu; null when not held.
    std::unique_ptr<wxMenu> LoadPopupMenu(UINT id, size_t index = 0) const;

    // The entries of an accelerator table, with commands as the resource gives them; null when not held.
    const std::vector<wxAcceleratorEntry>* FindAccelerators(UINT id) const;
    // The table ready for a window, its commands as toolkit ids; not IsOk() when not held.
    wxAcceleratorTable LoadAccelerators(UINT id) const;

    const ToolBarResource* FindToolBar(UINT id) const;
    // Adds the toolbar's buttons to tb (toolkit ids of their commands), each with its picture and, from the
    // string of the button's command, its status text (before the first "\n") and tooltip (after it); then
    // realizes tb.
    bool LoadToolBar(wxToolBar* tb, UINT id) const;

    // A picture; not IsOk() when not held.
    wxBitmapBundle LoadBitmap(UINT id) const;

private:
    // Gives this module's templates the handlers of the suite's own control classes added so far.
    void AddControlHandlers() const;
    // The module (this or along the fallbacks) whose own XRC holds the object.
    const ResourceModule* HolderOf(UINT id, bool menu) const;

    wxString m_name;
    const ResourceModule* m_fallback = nullptr;
    std::map<UINT, wxString> m_strings;
    std::unique_ptr<wxXmlResource> m_xrc;
    std::map<UINT, wxString> m_dialogs; // id -> XRC class (wxDialog or wxPanel)
    std::set<UINT> m_menus;
    std::map<UINT, std::vector<wxAcceleratorEntry>> m_accelerators;
    std::map<UINT, ToolBarResource> m_toolBars;
    std::map<UINT, std::function<wxBitmapBundle()>> m_bitmaps;
    mutable size_t m_handlersAdded = 0;
};

// A language pack: a zip file holding "strings.txt" (a string table as AddStringTable reads it) and any
// number of "*.xrc" documents (as AddXrc reads them); other entries are ignored. The pack falls back to
// fallback for what it lacks. Null when the file is missing, is not such a zip, or any part of it is invalid;
// nothing is shown, since a pack that cannot be used simply leaves the base resources in use.
std::unique_ptr<ResourceModule> LoadResourcePack(const wxString& path, const ResourceModule* fallback);

// The module that dialogs and plain string loads use right now (null until one is made current).
// The suite's windows all live on the one UI thread, which is the only user.
const ResourceModule* CurrentResourceModule();

// Makes a module the current resource module for its lifetime and restores the previous one when it
// ends, also when an exception passes through.
class ResourceModuleGuard {
public:
    explicit ResourceModuleGuard(const ResourceModule* module);
    ~ResourceModuleGuard();
    ResourceModuleGuard(const ResourceModuleGuard&) = delete;
    ResourceModuleGuard& operator=(const ResourceModuleGuard&) = delete;

private:
    const ResourceModule* m_previous;
};

// The string from the current resource module; empty when there is none or it lacks the id.
wxString LoadResString(UINT id);

// Lets templates of every module carry one of the suite's own control classes (<object class="CmEdit">).
// Templates name the classes directly: they may not make arbitrary classes through the toolkit's
// "subclass" attribute, since a language pack is data.
void AddControlResourceHandler(std::function<wxXmlResourceHandler*()> make);

// The control of a dialog or panel made from a template, by its control id; the dialog result codes 1-9
// (IDOK, IDCANCEL ... IDHELP) also find the button with the matching stock id. Null when there is none.
wxWindow* GetDlgItem(const wxWindow* parent, int id);

} // namespace plat

// A module handle: which resource module to load from. Never owns the module.
using HINSTANCE = const plat::ResourceModule*;
