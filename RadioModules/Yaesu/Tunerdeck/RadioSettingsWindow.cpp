/*
 * Runs the window that edits a radio's settings, and can also apply a setting file to a document
 * without a window. The work centres on one file image, a header followed by the settings record,
 * filled from a setting file or from the document. DistributePages carries the record to the pages
 * and CollectPages brings their values back, so a collect has to come before the record is saved,
 * copied or tested for changes. CRadioSettings adds the pages, the byte ranges to exchange and the
 * model identifier swapped into the document meanwhile.
 */
#include "RadioModules/Yaesu/Tunerdeck/RadioSettingsWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Platform/Ansi.h"
#include "Platform/CommandIds.h"
#include "Platform/FileWrite.h"
#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/HelpTopics.h"
#include "RadioModules/Yaesu/Tunerdeck/Screens.h"
#include "Sheetbase/SmallDialogs.h"
#include "Sheetbase/SuiteHelpers.h"
#include "Sheetbase/TemplateText.h"

namespace {

constexpr int kTabsId = 1004;
// Timer that puts the first focus in place once the window is up; WindowProc stops it at its first
// tick.
constexpr UINT_PTR kFirstFocusTimer = 150;
constexpr UINT kFirstFocusDelay = 10;

// Commands of the window.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 32777;
constexpr UINT ID_EXIT = 32778;
// The four external commands must stay consecutive and in the order New, Open, Save, Save As:
// OnCommand uses the distance from this one as an index, so 32809 gives 2, which is Save.
constexpr UINT ID_EXTERNAL_NEW = 32807;
constexpr UINT ID_EXTERNAL_OPEN = 32808;
constexpr UINT ID_EXTERNAL_SAVE = 32809;
constexpr UINT ID_EXTERNAL_SAVE_AS = 32810;
constexpr UINT ID_APPLY_AND_CLOSE = 32832;
constexpr UINT ID_DISCARD_AND_CLOSE = 32833;
constexpr UINT ID_HELP_CONTENTS = 32811;
constexpr UINT ID_HELP_CONTEXT = 32791;
constexpr UINT ID_HELP_CONTEXT2 = 32800;
constexpr size_t kPathBuffer = 260;
// Command ID_FIRST_TAB + i selects the tab at index i, so 32870 opens the third tab.
constexpr UINT ID_FIRST_TAB = 32868;
constexpr UINT ID_LAST_TAB = 32901;
constexpr int kMenuTabs = 20;
constexpr size_t kTabTitleLength = 40;

// Texts of the resource library.
constexpr UINT IDS_UNTITLED_RSF = 4241;
constexpr UINT IDS_RSF_FILTER = 4243;
constexpr UINT IDS_CANNOT_CREATE = 4244;
constexpr UINT IDS_WRITE_ERROR = 4245;
constexpr UINT IDS_SAVE_BEFORE_CLOSING = 4246;
constexpr UINT IDS_APPLY_BEFORE_CLOSING = 4247;
constexpr UINT IDS_SAVE_CHANGES = 61699;
constexpr UINT IDS_TITLE = 4248;
constexpr UINT IDS_TITLE_WITH_FILE = 4249;
constexpr UINT IDS_CANNOT_OPEN = 4231;
constexpr UINT IDS_NOT_SETTING_FILE = 4250;
constexpr UINT IDS_OTHER_RADIO = 4251;
constexpr UINT IDS_OTHER_MODEL = 4252;
constexpr UINT IDS_BAD_HEADER = 4253;
constexpr UINT IDS_BAD_FORMAT = 4254;
constexpr UINT IDS_HELP_MENU = 4255;
constexpr UINT IDS_CHECK_FOR_UPDATES = 4256;
constexpr UINT IDS_TABS_MENU = 5263;

// The setting file's header.
constexpr int kHeaderMagic = 1;
constexpr int kHeaderSignature = 5;
constexpr int kHeaderSize = 9;
constexpr int kHeaderRadioName = 13;
// Width of the name field; at most 19 bytes of it are filled, which keeps a closing NUL.
constexpr int kRadioNameField = 20;
constexpr int kHeaderVersion = 49;
constexpr int kHeaderModel = 50;
constexpr int kModelField = 10;
// The check byte follows the model field directly (50 + 10 = 60) and covers bytes 0 to 59.
constexpr int kHeaderCheck = 60;
constexpr BYTE kMagic[4] = {'R', 'S', 'F', 0};
constexpr BYTE kSignature[4] = {'d', 'F', '0', '3'};
constexpr BYTE kZero[4] = {0, 0, 0, 0};
// A size that is accepted in the header's size field besides those IsValidFileSize allows.
constexpr DWORD kOldHeaderFileSize = 96;

// The document data block's header carries the model identifier at byte 38, the record at 330,199.
constexpr int kDocumentModelId = 38;
constexpr int kDocumentModelIdField = 10;
// Only these first bytes of the identifier field are swapped and put back by CRadioSettings; the
// rest of the field stays as the document has it.
constexpr int kModelIdLength = 5;
constexpr int kDocumentRecord = offsetof(tunerdeck::Ftm300DocumentData, radioSettings);

// A NUL-terminated 8-bit text in a field of width bytes, never read past the field.
std::string FieldText(const BYTE* field, int width) {
    // Without a NUL the search ends at field + width, so a completely filled 10-byte field gives
    // all its 10 characters.
    const BYTE* end = std::find(field, field + width, 0);
    return std::string(reinterpret_cast<const char*>(field), end - field);
}

bool CanOpenForReading(const wxString& path) {
    // FileExists is false for a folder. That matters when no file name is stored: JoinPath then
    // gives the folder and a slash, which must not pass for a setting file.
    return wxFileName::FileExists(path) && wxFileName::IsFileReadable(path);
}

wxString JoinPath(const wxString& folder, const wxString& name) {
    return folder + "/" + name;
}

// Every item of a menu, submenus included.
void CollectItems(wxMenu& menu, std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : menu.GetMenuItems()) {
        // An item is listed before those of its submenu. Separators are listed too, so callers
        // have to cope with items that carry no shortcut.
        items.push_back(item);
        if (wxMenu* sub = item->GetSubMenu())
            CollectItems(*sub, items);
    }
}

// Whether the window is part of a grid whose cell editor is open.
bool IsEditingGridCell(wxWindow* window) {
    // The key event comes from the editor control, which lies inside the grid, so the parents are
    // searched up to the top-level window. A null window gives false.
    for (wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent())
        if (auto* grid = dynamic_cast<wxGrid*>(w))
            return grid->IsCellEditControlShown();
    return false;
}

// The position of the item whose whole text is exactly text, -1 when none is.
int FindItem(const wxMenu& menu, const wxString& text) {
    // The label is compared with its ampersands and shortcut, and in full, so that TAB1 is not
    // taken for TAB10. Separators count in the position, as FindItemByPosition expects.
    const wxMenuItemList& items = menu.GetMenuItems();
    int position = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++position)
        if ((*it)->GetItemLabel() == text)
            return position;
    return -1;
}

} // namespace

// ---- Construction

wxString CSettings::ModuleSettingsKey() {
    return "Software\\Vantrel V5\\" + tunerdeck::Ftm300ModuleResources().GetString(IDS_MODULE_SECTION) +
           "\\Settings";
}

// Makes no window yet, which lets the same object apply a file without showing anything. The
// parent passed in is not used: DoModal finds the owner through m_hOwnerView.
CSettings::CSettings(wxWindow*) {
    m_strModuleKey =
        "Software\\Vantrel V5\\" + tunerdeck::Ftm300ModuleResources().GetString(IDS_MODULE_SECTION);
    plat::Registry& registry = plat::Registry::User();
    const wxString key = m_strModuleKey + "\\" + m_strSubKey;
    // Only a stored value of exactly 1 turns setting-file mode on, and any other value turns it
    // off. With no value stored the member keeps its initial setting.
    if (registry.CreateKey(key)) {
        if (const auto use = registry.ReadDword(key, "UseSettingFiles"))
            m_bSettingFileMode = *use == 1;
    }
    m_strRequestedFile = m_strCurrentFile = DocGetResString(IDS_UNTITLED_RSF);
    // The window names the radio it edits the settings of.
    m_strTitleSubject = wxString::FromAscii(m_szRadioName.c_str());
}

CSettings::~CSettings() = default;

// Pages and titles are paired by index, so both lists must grow together. The page is held as a
// plain pointer and stays owned by the caller until the tab control takes it.
void CSettings::AddPage(CScreens* page, const wxString& title) {
    m_Pages.push_back(page);
    m_PageTitles.push_back(title);
}

// ---- Running the window

int CSettings::DoModal() {
    const plat::ResourceModule& module = tunerdeck::Ftm300ModuleResources();
    // Keeps the module's own resources current for as long as the window runs; the caller's are
    // back when this returns.
    plat::ResourceModuleGuard resources(&module);
    wxWindow* owner = plat::WindowFromHandle(m_hOwnerView);
    // A missing template and a template without the tab control both end as IDCANCEL, with nothing
    // shown.
    if (!module.LoadDialog(this, owner ? wxGetTopLevelParent(owner) : nullptr, kSettingsWindowTemplate) ||
        !SetUpWindow())
        return IDCANCEL;
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

// The order matters: the settings are loaded before the pages receive them, the title is set once
// the file name is known, and the menu strip is added before the window is measured, so that its
// height is counted.
bool CSettings::SetUpWindow() {
    m_pTabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(this, kTabsId));
    if (!m_pTabs)
        return false;
    wxBusyCursor wait;
    // Turned on before the load so that a setting file that cannot be read is reported to the
    // user.
    m_bShowMessages = true;
    LoadSettingFile(m_strRequestedFile);
    CreatePages();
    DistributePages();
    UpdateTitle();
    BuildMenus();

    // Bound only after the pages are made and filled, so adding them cannot set off a store or a
    // load through these handlers.
    m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CSettings::OnPageChanging, this);
    m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CSettings::OnPageChanged, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(plat::IdToCommand(event.GetId())); });
    // Enter never ends the window; Esc leaves it (asking first, as the close box does, when something
    // changed), except in a grid cell being edited, where it only cancels that cell's edit.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE &&
            !IsEditingGridCell(dynamic_cast<wxWindow*>(event.GetEventObject())))
            Escape();
        else
            event.Skip();
    });
    // A window still shown after Exit means the user cancelled or the save failed, so the close is
    // vetoed when it can be.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        Exit();
        if (IsShown() && event.CanVeto())
            event.Veto();
    });

    // The window grows to hold its largest page, and never gets smaller than its template; but it stays
    // within the screen it opens on (its owner's), where the pages scroll in the room left to them.
    wxSize size = GetBestSize();
    // Growing comes before shrinking, so the screen has the last word. A best size of 900 x 1400
    // with a template of 800 x 600 stays 900 x 1400 here, and a screen area of 1920 x 1040 then
    // cuts it to 900 x 1040.
    size.IncTo(GetSize());
    wxWindow* owner = GetParent() ? GetParent() : this;
    // An owner that lies on no display falls back to the first one.
    const int display = wxDisplay::GetFromWindow(owner);
    size.DecTo(
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea().GetSize());
    SetMinSize(size);
    SetSize(size);
    CentreOnParent();

    SetTimer(kFirstFocusTimer, kFirstFocusDelay);
    m_bModified = false;
    return true;
}

// Any result but IDOK counts as cancel. EndModal is only valid while the window runs modally,
// hence the test. In document mode a Yes to Exit's question comes here twice, first from
// ApplyAndClose and then from Exit, both times with IDOK.
void CSettings::EndDialog(int result) {
    const int code = result == IDOK ? wxID_OK : wxID_CANCEL;
    SetReturnCode(code);
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void CSettings::BuildMenus() {
    const plat::ResourceModule& module = tunerdeck::Ftm300ModuleResources();
    std::unique_ptr<wxMenuBar> bar =
        module.LoadMenuBar(m_bSettingFileMode ? kSettingFileMenu : kDocumentModeMenu);
    if (!bar)
        return;
    // Remove hands the menu over and moves the others down, so index 0 is taken until the bar is
    // empty. The title is read first, while the bar still has it. From here on m_Menus owns the
    // menus.
    while (bar->GetMenuCount() > 0) {
        const wxString title = bar->GetMenuLabel(0);
        m_Menus.emplace_back(title, std::unique_ptr<wxMenu>(bar->Remove(0)));
    }
    if (wxMenu* tabs = FindMenu(DocGetResString(IDS_TABS_MENU)))
        FillTabItems(*tabs);
    if (m_bSettingFileMode) {
        // No update check from here.
        if (wxMenu* help = FindMenu(DocGetResString(IDS_HELP_MENU))) {
            const int at = FindItem(*help, DocGetResString(IDS_CHECK_FOR_UPDATES));
            if (at >= 0) {
                // The lower item goes first, so that position at - 1 still names the item just
                // above it, which is removed as well.
                help->Destroy(help->FindItemByPosition(at));
                if (at > 0)
                    help->Destroy(help->FindItemByPosition(at - 1));
            }
        }
    }

    // A dialog has no menu bar here: a strip of buttons opens the menus, and their keys stay active.
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    std::vector<wxAcceleratorEntry> keys;
    for (auto& [title, menu] : m_Menus) {
        auto* button = new wxButton(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT | wxBORDER_NONE);
        // As a menu bar's titles, the buttons leave the focus where it is: a field that checks its value
        // when it loses the focus would otherwise stand between the user and the menus.
        button->SetCanFocus(false);
        // The handler borrows the menu; m_Menus keeps it alive.
        wxMenu* shown = menu.get();
        button->Bind(wxEVT_BUTTON, [this, button, shown](wxCommandEvent&) {
            PopupMenu(shown, button->GetPosition() + wxPoint(0, button->GetSize().y));
        });
        strip->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 4);
        std::vector<wxMenuItem*> items;
        CollectItems(*menu, items);
        for (wxMenuItem* item : items)
            if (wxAcceleratorEntry* key = item->GetAccel()) {
                // GetAccel returns a new object that the caller must delete. Its key is copied
                // under the item's own id, so pressing it arrives as the same menu command as a
                // click.
                keys.emplace_back(key->GetFlags(), key->GetKeyCode(), item->GetId());
                delete key;
            }
    }
    // F1 asks for help on the window, as in any dialog.
    keys.emplace_back(wxACCEL_NORMAL, WXK_F1, plat::CommandToId(ID_HELP_CONTEXT));
    if (wxSizer* sizer = GetSizer())
        sizer->Insert(0, strip, 0, wxEXPAND);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

// The menu comes with placeholders named TAB1, TAB2 and so on. With 12 pages, TAB1 to TAB12 become
// the page titles with commands 32868 to 32879, and TAB13 to TAB21 are removed.
void CSettings::FillTabItems(wxMenu& tabs) {
    const int count = static_cast<int>(m_Pages.size());
    for (int i = 0; i < count && i < kMenuTabs; ++i) {
        const int at = FindItem(tabs, wxString::Format("TAB%d", i + 1));
        if (at < 0)
            continue;
        // The placeholder is replaced by a new item rather than renamed, because the item must
        // also carry the tab's command id. Inserting at the same position keeps the menu's order.
        tabs.Destroy(tabs.FindItemByPosition(at));
        tabs.Insert(at, plat::CommandToId(ID_FIRST_TAB + i), m_PageTitles[i].Left(kTabTitleLength));
    }
    // Removes the placeholders that have no page, one number past kMenuTabs included.
    for (int n = count + 1; n <= kMenuTabs + 1; ++n) {
        const int at = FindItem(tabs, wxString::Format("TAB%d", n));
        if (at >= 0)
            tabs.Destroy(tabs.FindItemByPosition(at));
    }
}

std::vector<wxString> CSettings::GetMenuTitles() const {
    std::vector<wxString> titles;
    for (const auto& [title, menu] : m_Menus)
        titles.push_back(title);
    return titles;
}

// The menu stays owned by m_Menus. The title must match in full, and null means there is no such
// menu.
wxMenu* CSettings::FindMenu(const wxString& title) const {
    for (const auto& [label, menu] : m_Menus)
        if (label == title)
            return menu.get();
    return nullptr;
}

// ---- Pages

void CSettings::CreatePages() {
    for (size_t i = 0; i < m_Pages.size(); ++i) {
        CScreens* page = m_Pages[i];
        page->SetSettingsRecord(GetRecord());
        // A page that could not be made gets no tab. CollectPages and DistributePages pass over
        // pages without a parent, so its controls are not touched later.
        if (!page->CreatePage(m_pTabs))
            continue;
        // The tab control shows the selected page and hides the others itself.
        page->Show();
        m_pTabs->AddPage(page, m_PageTitles[i], false);
    }
    // ChangeSelection sends no page events, unlike SetSelection.
    if (m_pTabs->GetPageCount() > 0)
        m_pTabs->ChangeSelection(0);
}

// Brings the controls' values into the record. The modified flag is only ever raised here: one
// changed page is enough, and an unchanged page does not clear what another one or an earlier step
// has set.
void CSettings::CollectPages() {
    for (CScreens* page : m_Pages) {
        if (!page->GetParent())
            continue;
        page->StoreSettings();
        if (!m_bModified)
            m_bModified = page->IsModified();
    }
}

// Overwrites what the controls show with the record, so edits worth keeping must be collected
// first. Each page's flag is set after its load, so that it ends up the same as the window's
// whatever the load did to it.
void CSettings::DistributePages() {
    for (CScreens* page : m_Pages) {
        if (!page->GetParent())
            continue;
        page->SetSettingsRecord(GetRecord());
        page->LoadSettings();
        page->SetModified(m_bModified);
    }
}

// Null when there is no tab control yet or no tab is selected, which the callers test for.
CScreens* CSettings::CurrentPage() const {
    const int at = m_pTabs ? m_pTabs->GetSelection() : wxNOT_FOUND;
    return at >= 0 ? dynamic_cast<CScreens*>(m_pTabs->GetPage(at)) : nullptr;
}

void CSettings::OnPageChanging(wxBookCtrlEvent& event) {
    CScreens* page = CurrentPage();
    // A page that refuses to be left keeps its tab, and nothing of it is stored. Otherwise its
    // values go to the record before the next page loads from it.
    if (page && !page->CanLeavePage()) {
        event.Veto();
        return;
    }
    if (page)
        page->StoreSettings();
}

void CSettings::OnPageChanged(wxBookCtrlEvent&) {
    if (CScreens* page = CurrentPage()) {
        // Loaded afresh at each visit, so the page shows what the others have stored in the record
        // since.
        page->LoadSettings();
        page->SetFocus();
    }
}

// Selects a tab from the menu. An index outside the existing tabs is ignored.
void CSettings::SelectTab(int index) {
    if (!m_pTabs || index < 0 || index >= static_cast<int>(m_pTabs->GetPageCount()))
        return;
    CScreens* page = CurrentPage();
    if (page && !page->CanLeavePage())
        return;
    if (page)
        page->StoreSettings();
    // No page events come from ChangeSelection, so the steps of OnPageChanging and OnPageChanged
    // are done by hand around it: check, store, switch, load, focus.
    m_pTabs->ChangeSelection(index);
    if (CScreens* next = CurrentPage()) {
        next->LoadSettings();
        next->SetFocus();
    }
}

LRESULT CSettings::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kFirstFocusTimer) {
        // The timer would repeat and keep pulling the user back to the first tab, so it is stopped
        // before anything else.
        KillTimer(kFirstFocusTimer);
        if (m_pTabs && m_pTabs->GetPageCount() > 0) {
            m_pTabs->ChangeSelection(0);
            m_pTabs->GetPage(0)->SetFocus();
        }
        return 0;
    }
    return MessageTarget::WindowProc(message, wParam, lParam);
}

void CSettings::UpdateTitle() {
    // A window that applies a file is never made, so it has no title to set.
    if (!GetHandle())
        return;
    // Shows m_strCurrentFile as it stands, so callers set the new name before they update the
    // title.
    if (m_bSettingFileMode || m_bExternalCommand)
        SetTitle(sheetbase::FillFields(DocGetResString(IDS_TITLE_WITH_FILE),
                                       {m_strTitleSubject, m_strCurrentFile}));
    else
        SetTitle(sheetbase::FillFields(DocGetResString(IDS_TITLE), {m_strTitleSubject}));
}

// ---- Commands

void CSettings::OnCommand(UINT command) {
    switch (command) {
    case ID_FILE_NEW:
        NewSettingFile();
        break;
    case ID_FILE_OPEN:
        OpenSettingFile();
        break;
    case ID_FILE_SAVE:
        Save();
        break;
    case ID_FILE_SAVE_AS:
        SaveSettingFileAs();
        break;
    case ID_EXIT:
        Exit();
        break;
    case ID_EXTERNAL_NEW:
    case ID_EXTERNAL_OPEN:
    case ID_EXTERNAL_SAVE:
    case ID_EXTERNAL_SAVE_AS: {
        static constexpr UINT kAsInFileMode[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS};
        // While the flag is set, Save and UpdateTitle act as in setting-file mode. That includes
        // the Save a user agrees to when New or Open would replace changed settings.
        m_bExternalCommand = true;
        OnCommand(kAsInFileMode[command - ID_EXTERNAL_NEW]);
        m_bExternalCommand = false;
        break;
    }
    case ID_APPLY_AND_CLOSE:
        ApplyAndClose();
        break;
    case ID_DISCARD_AND_CLOSE:
        // Neither collects the pages nor copies anything, so the document keeps its settings.
        EndDialog(IDCANCEL);
        break;
    case ID_HELP_CONTENTS:
        OnHelpContents();
        break;
    case ID_HELP_CONTEXT:
    case ID_HELP_CONTEXT2:
        plat::SetAppHelpFile(AskOwnerText(UM_GET_HELP_FILE));
        plat::ShowHelpContext(plat::GetAppHelpFile(), tunerdeck::kSettingsHelpContext);
        break;
    default:
        if (command >= ID_FIRST_TAB && command <= ID_LAST_TAB)
            SelectTab(static_cast<int>(command - ID_FIRST_TAB));
        break;
    }
}

wxString CSettings::AskOwnerText(UINT message) const {
    // The owner is given the buffer's length in characters and writes its answer as UTF-16. The
    // buffer starts zeroed, so an owner that writes nothing yields an empty text.
    char16_t buffer[kPathBuffer] = {};
    ::SendMessage(m_hOwnerView, message, kPathBuffer, reinterpret_cast<LPARAM>(buffer));
    return plat::ReadUtf16(buffer, kPathBuffer);
}

void CSettings::OnHelpContents() {
    const wxString version = AskOwnerText(UM_GET_VERSION_STRING);
    const wxString helpFile = AskOwnerText(UM_GET_HELP_FILE);
    const wxArrayString fields = wxSplit(version, '.', 0);
    long minor = 0;
    // A version without a numeric second field counts as minor 0 and opens help by context number.
    if (fields.size() < 2 || !fields[1].ToLong(&minor))
        minor = 0;
    // Only the low byte of the minor number counts: version 5.1 opens the topic page, while 5.0
    // and 5.256 open the context.
    if ((minor & 0xFF) >= 1)
        plat::ShowHelpTopic(helpFile, tunerdeck::kSettingsHelpTopic);
    else
        plat::ShowHelpContext(helpFile, tunerdeck::kSettingsHelpContext);
}

void CSettings::ApplyAndClose() {
    // Must come before the copy, or edits on the pages would be missing from the record that goes
    // to the document.
    CollectPages();
    // Settings opened from a file change the document though nothing was edited since they came.
    const bool changed = m_pDocumentData && CopySettings(m_pDocumentData, GetRecord(), false);
    // The owner is told only if something was edited or the copied bytes differed, so applying
    // untouched settings does not mark the document as changed.
    if (m_bModified || changed)
        ::SendMessage(m_hOwnerView, UM_SET_MODIFIED, 0, 0);
    EndDialog(IDOK);
}

bool CSettings::Save() {
    // The flags decide where the settings go: to a file with the window left open, or into the
    // document, which ends the window.
    if (m_bSettingFileMode || m_bExternalCommand)
        return SaveSettingFile();
    ApplyAndClose();
    return true;
}

wxString CSettings::ClosingQuestion() const {
    return DocGetResString(m_bSettingFileMode ? IDS_SAVE_BEFORE_CLOSING : IDS_APPLY_BEFORE_CLOSING);
}

int CSettings::Ask(const wxString& question) {
    return MessageBox(GetSafeHwnd(), question, tunerdeck::Ftm300ModuleResources().GetString(IDS_MODULE_TITLE),
                      MB_YESNOCANCEL | MB_ICONQUESTION);
}

// Tells whether the caller may go on and drop the current settings: yes when nothing changed, on
// No, or on Yes followed by a successful save. Cancel and a failed save give false.
bool CSettings::KeepChanges(const wxString& question) {
    CollectPages();
    if (!m_bModified)
        return true;
    const int answer = Ask(question);
    return answer == IDNO || (answer == IDYES && Save());
}

bool CSettings::QueryClose() {
    return KeepChanges(ClosingQuestion());
}

// Stays open when the question is cancelled or the save fails. The result is IDOK in the other
// cases, also after No.
void CSettings::Exit() {
    if (QueryClose())
        EndDialog(IDOK);
}

void CSettings::Escape() {
    CollectPages();
    // With nothing changed no question is asked and the case is handled like No, so the window
    // ends with IDCANCEL. On Cancel or a failed save neither branch applies and it stays open.
    const int answer = m_bModified ? Ask(ClosingQuestion()) : IDNO;
    if (answer == IDYES && Save())
        EndDialog(IDOK);
    else if (answer == IDNO)
        EndDialog(IDCANCEL);
}

// ---- Setting files

void CSettings::SetDocumentData(BYTE* documentData) {
    // Only the pointer is kept, so the block must stay in place until the window or the apply is
    // done with it.
    m_pDocumentData = documentData;
}

void CSettings::ApplySettingFile(BYTE* documentData, const wxString& name) {
    // The class is named to bypass the override. CRadioSettings has already swapped the model
    // identifier by now, and its own SetDocumentData would save the swapped one as the original.
    CSettings::SetDocumentData(documentData);
    LoadSettingFile(name);
    // When no file could be loaded the record holds the document's own settings, so this copy
    // leaves the exchanged ranges as they were.
    CopySettings(documentData, GetRecord(), false);
}

// Fills the file image at the start. In document mode the name is ignored and the document's
// settings are taken. In setting-file mode "ReadRadio" also takes the document's, "NewFile" takes
// the file remembered in the registry, and any other name is looked for in the remembered folder.
void CSettings::LoadSettingFile(const wxString& name) {
    if (!m_bSettingFileMode) {
        ResetFromDocument();
        return;
    }
    plat::Registry& registry = plat::Registry::User();
    const wxString key = m_strModuleKey + "\\" + m_strSubKey;
    registry.CreateKey(key);
    m_strSettingDir = registry.ReadString(key, GetSettingDirValueName()).value_or(wxString());
    m_strCurrentFile = registry.ReadString(key, GetCurrentFileValueName()).value_or(wxString());

    if (name == "ReadRadio") {
        ResetFromDocument();
        return;
    }
    if (name == "NewFile") {
        m_strCurrentPath = JoinPath(m_strSettingDir, m_strCurrentFile);
    } else {
        m_strCurrentPath = JoinPath(m_strSettingDir, name);
        // A named file that cannot be read gives way to the remembered one.
        if (!CanOpenForReading(m_strCurrentPath))
            m_strCurrentPath = JoinPath(m_strSettingDir, m_strCurrentFile);
    }
    // The file is read straight into the image, so a failure may leave part of it there;
    // ResetFromDocument clears the image before filling it again.
    if (!CanOpenForReading(m_strCurrentPath) || !ReadSettingFile(m_FileImage.data(), m_strCurrentPath)) {
        ResetFromDocument();
        return;
    }
    m_bFileLoaded = true;
}

// Checks the header field by field before reading the record, and reports the first thing that is
// wrong. The window's state changes only on success, but image may already be partly written when
// this returns false.
bool CSettings::ReadSettingFile(BYTE* image, const wxString& path) {
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file) {
        ShowFileError(sheetbase::FillFields(DocGetResString(IDS_CANNOT_OPEN), {path}));
        return false;
    }
    BYTE* header = image;
    BYTE* record = image + kSettingFileHeaderSize;
    file.read(reinterpret_cast<char*>(header), kSettingFileHeaderSize);
    if (file.gcount() < kSettingFileHeaderSize) {
        ShowFileError(sheetbase::FillFields(DocGetResString(IDS_NOT_SETTING_FILE), {path}));
        return false;
    }
    // Version 1 marks the old form, whose magic and signature bytes must be zero. Any other
    // version must carry both texts.
    const bool oldForm = header[kHeaderVersion] == 1;
    const bool magicOk = std::memcmp(header + kHeaderMagic, oldForm ? kZero : kMagic, 4) == 0;
    const bool signatureOk = std::memcmp(header + kHeaderSignature, oldForm ? kZero : kSignature, 4) == 0;
    const wxString radioName = plat::AnsiToString(FieldText(header + kHeaderRadioName, kRadioNameField));
    if (!magicOk) {
        ShowFileError(sheetbase::FillFields(DocGetResString(IDS_NOT_SETTING_FILE), {path}));
        return false;
    }
    if (!signatureOk) {
        ShowFileError(sheetbase::FillFields(DocGetResString(IDS_OTHER_RADIO), {radioName}));
        return false;
    }
    const std::string fileModel = FieldText(header + kHeaderModel, kModelField);
    // With a document the file must match the identifier stored there, which CRadioSettings has
    // set to this radio's own; without one it is compared with GetModelId directly.
    const std::string expected =
        m_pDocumentData ? FieldText(m_pDocumentData + kDocumentModelId, kDocumentModelIdField) : GetModelId();
    if (fileModel != expected) {
        ShowFileError(
            sheetbase::FillFields(DocGetResString(IDS_OTHER_MODEL),
                                  {radioName, plat::AnsiToString(fileModel), plat::AnsiToString(expected)}));
        return false;
    }
    const DWORD size = plat::GetLE32(header + kHeaderSize);
    if (!IsValidFileSize(size) && size != kOldHeaderFileSize) {
        ShowFileError(DocGetResString(IDS_BAD_HEADER));
        return false;
    }
    // The record may be shorter than asked for, so the count decides what happens: a full record
    // is loaded as it is, a shorter one is offered for conversion.
    file.read(reinterpret_cast<char*>(record), tunerdeck::kRadioSettingsSize);
    const auto read = static_cast<WPARAM>(file.gcount());
    if (read == static_cast<WPARAM>(tunerdeck::kRadioSettingsSize)) {
        // With an owner, the record counts only if the owner answers 1; without one, a full record
        // is accepted as read.
        if (m_hOwnerView && ::SendMessage(m_hOwnerView, UM_LOAD_SETTINGS_BLOCK, read,
                                          reinterpret_cast<LPARAM>(record)) != 1) {
            ShowFileError(DocGetResString(IDS_BAD_FORMAT));
            return false;
        }
        m_bUntitled = false;
        m_bModified = false;
        return true;
    }
    // A short record needs an owner to convert it, told by read how many bytes came. With no
    // owner, or any answer but 1, it is refused.
    if (m_hOwnerView &&
        ::SendMessage(m_hOwnerView, UM_CONVERT_SETTINGS_BLOCK, read, reinterpret_cast<LPARAM>(record)) == 1) {
        m_bModified = true;
        return true;
    }
    ShowFileError(DocGetResString(IDS_BAD_FORMAT));
    return false;
}

// Writes the header anew from fixed values and this radio's name, version and model. Both save
// paths call it first, so a file opened in the old form is written back with the magic and
// signature.
void CSettings::BuildSettingFileHeader() {
    BYTE* header = m_FileImage.data();
    std::memset(header, 0, kSettingFileHeaderSize);
    header[0] = kSettingFileHeaderSize;
    std::memcpy(header + kHeaderMagic, kMagic, 4);
    std::memcpy(header + kHeaderSignature, kSignature, 4);
    plat::PutLE32(header + kHeaderSize, kSettingFileSize);
    const std::string name = GetRadioName();
    // At most 19 bytes go into the 20-byte field, and the header was cleared before, so a long
    // name is cut and still ends in NUL.
    std::memcpy(header + kHeaderRadioName, name.data(), std::min<size_t>(name.size(), kRadioNameField - 1));
    header[kHeaderVersion] = static_cast<BYTE>(GetFileVersion());
    const std::string model = GetModelId();
    std::memcpy(header + kHeaderModel, model.data(), std::min<size_t>(model.size(), kModelField - 1));
    // Summed last, when bytes 0 to 59 are final. Only the low byte is kept: the magic and the
    // signature alone add up to 235 + 269 = 504, which is stored as 248.
    unsigned sum = 0;
    for (int i = 0; i < kHeaderCheck; ++i)
        sum += header[i];
    header[kHeaderCheck] = static_cast<BYTE>(sum);
}

// Starts over from the document. Record bytes outside the transferable ranges stay zero, and
// without a document the whole record does.
void CSettings::ResetFromDocument() {
    m_FileImage.fill(0);
    BuildSettingFileHeader();
    if (m_pDocumentData)
        CopySettings(GetRecord(), m_pDocumentData, true);
    // Makes the next file save ask for a name instead of writing to the last path.
    m_bUntitled = true;
    m_strRequestedFile = m_strCurrentFile = DocGetResString(IDS_UNTITLED_RSF);
}

wxString CSettings::AskSettingFolder() const {
    char16_t folder[260] = {};
    ::SendMessage(m_hOwnerView, UM_GET_SETTING_DIR, std::size(folder), reinterpret_cast<LPARAM>(folder));
    return plat::ReadUtf16(folder, std::size(folder));
}

void CSettings::ShowFileError(const wxString& text) {
    // The text goes out only when messages are on; the callers still learn of the failure from the
    // return value.
    if (m_bShowMessages)
        ResourceMessageBoxLocal(GetSafeHwnd(), text, IDS_MODULE_TITLE, MB_OK | MB_ICONERROR);
}

void CSettings::WriteSettingValue(const wxString& name, const wxString& value) {
    plat::Registry::User().WriteString(m_strModuleKey + "\\" + m_strSubKey, name, value);
}

bool CSettings::WriteFileImage(const wxString& path) {
    if (plat::WriteWholeFile(path, m_FileImage.data(), m_FileImage.size()))
        return true;
    // A file that could be made but not filled is a write error; anything else is a file not made.
    const bool writeFailed = errno == ENOSPC || errno == EIO || errno == EFBIG || errno == EDQUOT;
    // The cause was taken from errno before this point, because loading and showing the text may
    // change it.
    ShowFileError(
        sheetbase::FillFields(DocGetResString(writeFailed ? IDS_WRITE_ERROR : IDS_CANNOT_CREATE), {path}));
    return false;
}

wxString CSettings::ReplacingQuestion() const {
    // Put in as text: the question may come from a language pack.
    wxString question = DocGetResString(IDS_SAVE_CHANGES);
    question.Replace("%1", m_strCurrentFile);
    return question;
}

void CSettings::NewSettingFile() {
    if (!KeepChanges(ReplacingQuestion()))
        return;
    m_bUntitled = true;
    ResetFromDocument();
    // New settings are the document's as they stand: nothing changed yet.
    m_bModified = false;
    // Comes after the flag is cleared, since it passes that flag on to each page along with the
    // new record.
    DistributePages();
    UpdateTitle();
}

void CSettings::OpenSettingFile() {
    // Asked before the file dialog, because a successful open replaces the whole image.
    if (!KeepChanges(ReplacingQuestion()))
        return;
    CFileDialogEx dialog(true, "rsf", "*.rsf", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                         DocGetResString(IDS_RSF_FILTER), this);
    dialog.m_ofn.title = "Open Radio Settings";
    dialog.m_ofn.initialDir = AskSettingFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const wxString path = dialog.GetPathName();
    // Read into a separate image, so that a file that turns out to be unusable leaves the current
    // settings as they were.
    std::array<BYTE, kSettingFileSize> image{};
    if (!ReadSettingFile(image.data(), path))
        return;
    m_FileImage = image;
    const wxFileName chosen(path);
    m_strCurrentFile = chosen.GetFullName();
    m_strCurrentPath = path;
    m_bUntitled = false;
    m_bModified = false;
    UpdateTitle();
    const wxString folder = chosen.GetPath();
    if (!folder.empty()) {
        // Folder and name are remembered together, since LoadSettingFile joins the two to find the
        // file next time.
        WriteSettingValue(GetSettingDirValueName(), folder);
        WriteSettingValue(GetCurrentFileValueName(), m_strCurrentFile);
        m_strSettingDir = folder;
    }
    // The pages still show the previous settings until this loads the new record into them.
    DistributePages();
}

bool CSettings::SaveSettingFile() {
    CollectPages();
    // Settings without a file of their own have no path to write to, so the user is asked for one.
    if (m_bUntitled)
        return SaveSettingFileAs();
    // The image may still hold the header read from the file, so it is rebuilt for this version
    // before writing.
    BuildSettingFileHeader();
    if (!WriteFileImage(m_strCurrentPath))
        return false;
    m_bUntitled = false;
    m_bModified = false;
    // Without this the next CollectPages would find the pages still modified and raise the
    // window's flag again.
    for (CScreens* page : m_Pages)
        page->SetModified(false);
    return true;
}

bool CSettings::SaveSettingFileAs() {
    CollectPages();
    BuildSettingFileHeader();
    // The name offered is the file's own, or the window's title's for settings not saved yet.
    CFileDialogEx dialog(false, "rsf", m_strCurrentFile,
                         OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                         DocGetResString(IDS_RSF_FILTER), this);
    dialog.m_ofn.title = "Save Radio Settings As";
    dialog.m_ofn.initialDir = AskSettingFolder();
    // Cancelling counts as not saved, so a close or an open that asked for this save does not go
    // ahead.
    if (dialog.DoModal() != IDOK)
        return false;
    const wxString path = dialog.GetPathName();
    // Path, name and flags change only after the write has succeeded; a failed save leaves the
    // window on its former file, still modified.
    if (!WriteFileImage(path))
        return false;
    const wxFileName chosen(path);
    m_strCurrentFile = chosen.GetFullName();
    m_strCurrentPath = path;
    m_bUntitled = false;
    m_bModified = false;
    UpdateTitle();
    const wxString folder = chosen.GetPath();
    if (!folder.empty()) {
        // Compared without regard to case, so a folder that differs only in case is not stored
        // again.
        if (folder.CmpNoCase(m_strSettingDir) != 0) {
            WriteSettingValue(GetSettingDirValueName(), folder);
            WriteSettingValue(GetCurrentFileValueName(), m_strCurrentFile);
        }
        m_strSettingDir = folder;
    }
    // Stored even when the folder is the same, as the name may be new.
    WriteSettingValue(GetCurrentFileValueName(), m_strCurrentFile);
    SetSettingFileName(m_strCurrentFile);
    for (CScreens* page : m_Pages)
        page->SetModified(false);
    return true;
}

// ---- CRadioSettings

CRadioSettings::CRadioSettings() {
    for (tunerdeck::SettingsPageEntry& entry : tunerdeck::MakeFtm300SettingsPages()) {
        // The plain pointer is taken before the entry gives up its page; after the move it would
        // be null. Until the pages are made, m_UnmadePages owns them.
        AddPage(entry.page.get(), entry.title);
        m_UnmadePages.push_back(std::move(entry.page));
    }
}

CRadioSettings::~CRadioSettings() = default;

// Offset and length of the record's parts that pass between file and document. The ranges are in
// rising order with gaps between them: the first covers bytes 82 to 620 and the next starts at
// 814. Bytes in the gaps are not copied in either direction.
const std::array<CRadioSettings::Range, 7>& CRadioSettings::TransferableRanges() {
    static const std::array<Range, 7> ranges = {{
        {82, 539},
        {814, 4},
        {830, 393},
        {1231, 5453},
        {7324, 1360},
        {9244, 384},
        {11084, 50704},
    }};
    return ranges;
}

// Copies the transferable ranges and tells whether any byte differed. The document side starts at
// kDocumentRecord and the file side at the record itself, so offset 82 in the file record matches
// kDocumentRecord + 82 in the document.
bool CRadioSettings::CopySettings(BYTE* destination, const BYTE* source, bool fromDocument) {
    const BYTE* from = fromDocument ? source + kDocumentRecord : source;
    BYTE* to = fromDocument ? destination : destination + kDocumentRecord;
    bool changed = false;
    for (const Range& r : TransferableRanges()) {
        // Compared before the copy, which would make both sides equal. Once a difference is found
        // the comparing stops, but the copying goes on.
        changed = changed || std::memcmp(to + r.offset, from + r.offset, r.length) != 0;
        std::memcpy(to + r.offset, from + r.offset, r.length);
    }
    return changed;
}

void CRadioSettings::CreatePages() {
    // Must run first: it gives the pages their parent, which is how the loop tells the ones to let
    // go. A page that was not made stays in m_UnmadePages and is deleted from there.
    CSettings::CreatePages();
    // The tab control owns the pages it was given.
    for (auto& page : m_UnmadePages)
        if (page && page->GetParent())
            page.release();
}

void CRadioSettings::SetDocumentData(BYTE* documentData) {
    // Saved before it is overwritten. Call this once for each DoModal: a second call on the same
    // block would save this radio's identifier as the original. The block must not be null, and
    // GetModelId must supply at least 5 bytes.
    std::memcpy(m_SavedModelId.data(), documentData + kDocumentModelId, kModelIdLength);
    std::memcpy(documentData + kDocumentModelId, GetModelId().data(), kModelIdLength);
    CSettings::SetDocumentData(documentData);
}

int CRadioSettings::DoModal() {
    const int result = CSettings::DoModal();
    // Put back whatever the result, even when the window could not be loaded. Without a document
    // nothing was swapped.
    if (m_pDocumentData)
        std::memcpy(m_pDocumentData + kDocumentModelId, m_SavedModelId.data(), kModelIdLength);
    return result;
}

// Swaps the identifier so that the file is checked against this radio's model. The original is
// kept in a local copy, as no DoModal follows to restore it.
void CRadioSettings::ApplySettingFile(BYTE* documentData, const wxString& name) {
    std::array<BYTE, kModelIdLength> saved;
    std::memcpy(saved.data(), documentData + kDocumentModelId, kModelIdLength);
    std::memcpy(documentData + kDocumentModelId, GetModelId().data(), kModelIdLength);
    CSettings::ApplySettingFile(documentData, name);
    // The original identifier returns only when no file was loaded. After a load the document
    // keeps this radio's identifier along with the new settings.
    if (!m_bFileLoaded)
        std::memcpy(documentData + kDocumentModelId, saved.data(), kModelIdLength);
}
