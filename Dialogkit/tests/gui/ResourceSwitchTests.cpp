// The resource switch every dialog of the library makes while its window is created and runs.
#include <gtest/gtest.h>

#include "Dialogkit/FindDialogs.h"
#include "Dialogkit/ResourceSwitch.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/MessageBox.h"
#include "Respack/Respack.h"
#include "testing/DialogAnswerer.h"

namespace {

using dktest::FakeMainFrame;
using dktest::FakeView;
using suitetest::DialogAnswerer;

// A language module holding only some templates, in its own words.
std::unique_ptr<plat::ResourceModule> Module(const char* name, const char* xrcObjects) {
    auto module = std::make_unique<plat::ResourceModule>(name);
    wxString error;
    EXPECT_TRUE(module->AddXrc(std::string("<?xml version=\"1.0\"?><resource version=\"2.5.3.0\">") +
                                   xrcObjects + "</resource>",
                               &error))
        << error;
    return module;
}

const char* const kGermanFind = R"(<object class="wxDialog" name="140"><title>Suchen</title>
  <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
  <object class="sizeritem"><object class="wxTextCtrl" name="1014"/></object>
  <object class="sizeritem"><object class="wxChoice" name="1015"/></object></object></object>)";
const char* const kCallerGoto = R"(<object class="wxDialog" name="239"><title>Caller goto</title>
  <object class="wxTextCtrl" name="1013"/></object>)";

// Runs find and go-to and gives their titles and the module current while each ran.
struct Seen {
    wxString title;
    const plat::ResourceModule* current = nullptr;
};
Seen RunFind(HWND view) {
    Seen seen;
    CFind dlg(view);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        seen = {d->GetTitle(), plat::CurrentResourceModule()};
        return wxID_CANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    return seen;
}
Seen RunGoto(HWND view) {
    Seen seen;
    CGotoChannel dlg(1, 10, view);
    DialogAnswerer answer([&](wxDialog* d) -> int {
        seen = {d->GetTitle(), plat::CurrentResourceModule()};
        return wxID_CANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    return seen;
}

TEST(ResourceSwitch, TheMainWindowsLanguageModuleServesTheDialogsItHolds) {
    auto german = Module("German", kGermanFind);
    auto* main = new FakeMainFrame(german.get());
    FakeView view;
    const plat::ResourceModule* before = plat::CurrentResourceModule();

    const Seen find = RunFind(view.GetSafeHwnd());
    EXPECT_EQ(find.title, "Suchen");
    EXPECT_EQ(find.current, german.get());
    EXPECT_EQ(plat::CurrentResourceModule(), before); // put back

    // Go-to is not in the language module: the switch leaves the module alone and the library's own copy
    // serves, unless the caller's current module holds the template.
    const Seen own = RunGoto(view.GetSafeHwnd());
    EXPECT_EQ(own.title, "Goto Channel");
    EXPECT_EQ(own.current, before);
    auto caller = Module("Caller", kCallerGoto);
    {
        plat::ResourceModuleGuard callerModule(caller.get());
        EXPECT_EQ(RunGoto(view.GetSafeHwnd()).title, "Caller goto");
        EXPECT_EQ(plat::CurrentResourceModule(), caller.get());
    }
    EXPECT_GE(main->asked, 3);
    main->Destroy();
}

TEST(ResourceSwitch, WithoutAModuleFromTheMainWindowTheResourceLibraryServes) {
    FakeView view;
    // No main window at all, then one that names no module.
    EXPECT_EQ(RunFind(view.GetSafeHwnd()).current, GetLangResInst());
    auto* main = new FakeMainFrame(nullptr);
    const Seen find = RunFind(view.GetSafeHwnd());
    EXPECT_EQ(find.current, GetLangResInst());
    EXPECT_EQ(find.title, "Find");
    EXPECT_EQ(main->asked, 1);
    main->Destroy();
}

TEST(ResourceSwitch, NestedSwitchesRestoreInReverseOrder) {
    auto german = Module("German", kGermanFind);
    auto* main = new FakeMainFrame(german.get());
    const plat::ResourceModule* before = plat::CurrentResourceModule();
    {
        dialogkit::ResourceSwitch outer(140);
        EXPECT_EQ(plat::CurrentResourceModule(), german.get());
        {
            main->Destroy();
            wxTheApp->SetTopWindow(nullptr);
            dialogkit::ResourceSwitch inner(140);
            EXPECT_EQ(plat::CurrentResourceModule(), GetLangResInst());
        }
        EXPECT_EQ(plat::CurrentResourceModule(), german.get());
    }
    EXPECT_EQ(plat::CurrentResourceModule(), before);
}

TEST(ResourceSwitch, TheOwnCopiesHoldEveryTemplateOfTheLibrary) {
    for (UINT id : {140u, 238u, 239u})
        EXPECT_TRUE(dialogkit::OwnResources().HasDialog(id)) << id;
}

} // namespace
