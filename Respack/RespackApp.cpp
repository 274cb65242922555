/*
 * Fills a module with the English resources and lays an optional language pack over it. The first
 * call of TheApp constructs the object, which loads English, and then reads the setting and tries
 * the pack. The pack is given a pointer to the English module to fall back on, so that module must
 * outlive it; the member order in the class sees to this, as m_language is destroyed before m_own.
 */
#include "Respack/RespackApp.h"

#include <mutex>

#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "Respack/EnglishData.h"

namespace respack {
namespace {

std::string_view Bytes(const unsigned char* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Accelerator table 130: the suite's keys.
std::vector<wxAcceleratorEntry> SuiteKeys() {
    // Some commands have two keys: 57634 answers to Ctrl+C and Ctrl+Insert, 32771 to Ctrl+R and
    // F9. A change to such a command has to cover both rows.
    const struct {
        int flags;
        int key;
        int command;
    } keys[] = {
        {wxACCEL_CTRL, '0', 32804},         {wxACCEL_CTRL, 'A', 32806},
        {wxACCEL_CTRL, 'B', 32801},         {wxACCEL_CTRL, 'C', 57634},
        {wxACCEL_CTRL, WXK_INSERT, 57634},  {wxACCEL_CTRL, 'D', 32795},
        {wxACCEL_CTRL, 'F', 57636},         {wxACCEL_CTRL, 'G', 32788},
        {wxACCEL_CTRL, 'M', 32805},         {wxACCEL_CTRL, 'N', 57600},
        {wxACCEL_CTRL, 'O', 57601},         {wxACCEL_CTRL, 'P', 57607},
        {wxACCEL_CTRL, 'R', 32771},         {wxACCEL_CTRL, 'S', 57603},
        {wxACCEL_CTRL, 'U', 32794},         {wxACCEL_CTRL, 'V', 57637},
        {wxACCEL_CTRL, 'W', 32772},         {wxACCEL_CTRL, 'X', 57635},
        {wxACCEL_CTRL, 'Z', 57643},         {wxACCEL_ALT, WXK_BACK, 57643},
        {wxACCEL_SHIFT, WXK_DELETE, 32782}, {wxACCEL_SHIFT, WXK_INSERT, 32781},
        {wxACCEL_NORMAL, WXK_F3, 32790},    {wxACCEL_NORMAL, WXK_F6, 57680},
        {wxACCEL_SHIFT, WXK_F6, 57681},     {wxACCEL_NORMAL, WXK_F7, 32797},
        {wxACCEL_NORMAL, WXK_F8, 32796},    {wxACCEL_NORMAL, WXK_F9, 32771},
        {wxACCEL_NORMAL, WXK_F10, 32772},
    };
    std::vector<wxAcceleratorEntry> entries;
    for (const auto& k : keys)
        entries.emplace_back(k.flags, k.key, k.command);
    return entries;
}

// Toolbar 130; the toolkit's stock art stands in for the button pictures.
plat::ToolBarResource MainToolBar() {
    plat::ToolBarResource tb;
    tb.buttonSize = wxSize(16, 15);
    // The order here is the order of the buttons. Entries with id 0 have no art and divide the
    // commands into groups.
    tb.buttons = {{57600, wxART_NEW},
                  {57601, wxART_FILE_OPEN},
                  {57603, wxART_FILE_SAVE},
                  {0, {}},
                  {57635, wxART_CUT},
                  {57634, wxART_COPY},
                  {57637, wxART_PASTE},
                  {0, {}},
                  {57607, wxART_PRINT},
                  {0, {}},
                  {32794, wxART_GO_UP},
                  {32795, wxART_GO_DOWN},
                  {0, {}},
                  {57636, wxART_FIND},
                  {32783, wxART_LIST_VIEW},
                  {0, {}},
                  {57664, wxART_HELP}};
    return tb;
}

} // namespace

wxString LanguageSuffix(DWORD language) {
    static const char* const suffixes[] = {"DEU", "FRA", "ITA", "ESN", "PTB", "JPN"};
    // DWORD is unsigned, so a stored -1 arrives as 0xFFFFFFFF and is turned away here. Value 6
    // reads index 5, "JPN"; a further language needs both a new entry and a higher limit.
    if (language < 1 || language > 6)
        return wxString();
    return suffixes[language - 1];
}

DWORD ReadLanguageSetting() {
    plat::Registry& registry = plat::Registry::User();
    // The key is opened for writing too, which creates it on a first run.
    registry.CreateKey(kSettingsKey);
    return registry.ReadDword(kSettingsKey, kLanguageValue).value_or(0);
}

bool AddEnglishResources(plat::ResourceModule& module, wxString* error) {
    bool ok = module.AddStringTable(Bytes(kEnglishStrings, kEnglishStringsSize), error);
    for (std::size_t i = 0; i < kEnglishXrcCount && ok; ++i) {
        ok = module.AddXrc(Bytes(kEnglishXrc[i].data, kEnglishXrc[i].size), error);
        if (!ok && error)
            *error = wxString(kEnglishXrc[i].name) + ": " + *error;
    }
    // The keys and the toolbar are added even when a step above failed, so a result of false still
    // leaves a partly filled module.
    module.AddAccelerators(130, SuiteKeys());
    module.AddAccelerators(
        247, {wxAcceleratorEntry(wxACCEL_CTRL, 'A', 57642), wxAcceleratorEntry(wxACCEL_CTRL, 'C', 57634)});
    module.AddToolBar(130, MainToolBar());
    return ok;
}

// The embedded files are checked by the tests: a fault there is a build fault, not the user's problem.
CRespackApp::CRespackApp() : m_own("Respack") {
    AddEnglishResources(m_own);
}

BOOL CRespackApp::InitInstance(const wxString& programFolder, DWORD language) {
    const wxString suffix = LanguageSuffix(language);
    if (programFolder.empty() || suffix.empty())
        return TRUE;
    // Language 2 gives "<programFolder>/Lang/RespackFRA.res". A null result simply leaves
    // GetResourceModule on English, which is why the function returns TRUE either way.
    m_language = plat::LoadResourcePack(programFolder + "/Lang/Respack" + suffix + ".res", &m_own);
    return TRUE;
}

CRespackApp& TheApp() {
    static CRespackApp app;
    static std::once_flag chosen;
    // The choice is made here and not in the constructor, so an object made elsewhere can be given
    // its own folder and language. Other threads wait until the choice is done. Nothing called
    // from InitInstance may call TheApp, or it would wait for itself.
    std::call_once(chosen, [] { app.InitInstance(plat::GetProgramFolder(), ReadLanguageSetting()); });
    return app;
}

} // namespace respack
