// The module as the host meets it: the library loaded by its path, its one export found by name, and a
// document, frame and view made through the template it returns.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/docmdi.h>
#include <wx/weakref.h>

#include "RadioModules/Yaesu/Tunerdeck/BaseRadioDLLApp.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300Doc.h"
#include "RadioModules/Yaesu/Tunerdeck/FTM300View.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/ChildFrame.h"
#include "Sheetbase/DocManager.h"
#include "testing/FakeBandPlan.h"
#include "testing/TestEnv.h"

namespace {

using TemplateEntry = wxDocTemplate* (*)();

// Loads the library as a host would and keeps the order of life the module needs: manager first,
// then the library; at the end the manager with its templates, then the library. The band plan
// override is a member, so it is in force before SetUp and until after TearDown.
class ModuleEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host makes its document manager before it loads the modules.
        manager = new CMyDocManager;
        // RTLD_NOW resolves the library's symbols at once, so an unresolved one fails here with a
        // message from dlerror and not later in a call. RTLD_LOCAL keeps its symbols out of the
        // general lookup.
        handle = dlopen(FTM300_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        // dlsym compares the plain symbol name, so the module must export the function unmangled,
        // under exactly this name.
        entry = reinterpret_cast<TemplateEntry>(dlsym(handle, "DLLDocTemplateEx"));
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override {
        // Has to come before dlclose, because the templates refer to the module's classes and
        // resources.
        delete manager; // with the templates it owns
        // TearDown also runs after a failed ASSERT in SetUp, when the handle may still be null.
        if (handle)
            dlclose(handle);
    }

    CMyDocManager* manager = nullptr;
    void* handle = nullptr;
    TemplateEntry entry = nullptr;
    // Whoever asks for the band plan service gets a new FakeBandPlan from this factory.
    svc::ScopedServiceOverride bandPlan{
        svc::BandPlanService, [] { return svc::Creation(std::make_unique<suitetest::FakeBandPlan>()); }};
};

TEST_F(ModuleEntryTest, TemplateCarriesTheModuleResourcesAndClasses) {
    plat::ResourceModule caller("caller");
    plat::ResourceModuleGuard callers(&caller);
    // Each call of the entry makes a new template and adds it to the document manager, in call
    // order. The manager owns both, so nothing is deleted here.
    auto* one = dynamic_cast<CMyMultiDocTemplate*>(entry());
    auto* two = dynamic_cast<CMyMultiDocTemplate*>(entry());
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(manager->GetMyTemplates(), (std::vector<CMyMultiDocTemplate*>{one, two}));
    // The entry may switch resource modules while it works, but must leave the caller's current.
    EXPECT_EQ(plat::CurrentResourceModule(), &caller);

    // English: the module itself holds the menu, icon and document string.
    EXPECT_EQ(TheModuleApp().GetLanguageLibrary(), nullptr);
    for (CMyMultiDocTemplate* t : {one, two}) {
        EXPECT_EQ(t->GetResources(), TheModuleApp().GetOwnInstance());
        EXPECT_EQ(t->GetResourceId(), 130u);
        EXPECT_EQ(t->GetDocClassInfo(), wxCLASSINFO(CFTM300Doc));
        EXPECT_EQ(t->GetViewClassInfo(), wxCLASSINFO(CFTM300View));
        wxString text;
        // GetDocString picks one field out of the module's string 130 and returns false if it
        // can't.
        EXPECT_TRUE(t->GetDocString(text, CMyMultiDocTemplate::filterExt));
        EXPECT_EQ(text, ".FTM300");
        EXPECT_TRUE(t->GetDocString(text, CMyMultiDocTemplate::regFileTypeId));
        EXPECT_EQ(text, "FTM300RadioData");
        EXPECT_TRUE(t->GetDocString(text, CMyMultiDocTemplate::windowTitle));
        EXPECT_EQ(text, "FTM-300 Wavesmith");
    }
    EXPECT_TRUE(one->GetResources()->LoadMenuBar(130));
    EXPECT_TRUE(one->GetResources()->LoadBitmap(130).IsOk());
}

TEST_F(ModuleEntryTest, TemplateMakesAnFtm300DocumentWithItsFrameAndView) {
    // The parent frame must exist before a document is opened, because the document's MDI child
    // frame is made inside it.
    auto* frame =
        new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(800, 600));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    auto* tmpl = dynamic_cast<CMyMultiDocTemplate*>(entry());
    ASSERT_NE(tmpl, nullptr);
    manager->AssociateTemplate(tmpl);
    tmpl->SetDocumentManager(manager);

    // An empty path asks for a new document instead of a file. Its title is the second field of
    // string 130, "FTM-300 Untitled", followed by a running number, here 1.
    wxDocument* doc = tmpl->OpenDocumentFile(wxString());
    ASSERT_NE(doc, nullptr);
    auto* ftm = dynamic_cast<CFTM300Doc*>(doc);
    ASSERT_NE(ftm, nullptr);
    EXPECT_EQ(doc->GetTitle(), "FTM-300 Untitled1");
    EXPECT_EQ(ftm->GetModuleType(), "FTM300");
    EXPECT_EQ(ftm->GetRegistrySection(), "Yaesu\\FTM-300 Wavesmith");
    ASSERT_NE(doc->GetFirstView(), nullptr);
    EXPECT_NE(dynamic_cast<CFTM300View*>(doc->GetFirstView()), nullptr);
    EXPECT_NE(dynamic_cast<CChildFrame*>(doc->GetFirstView()->GetFrame()), nullptr);
    // The frame's menu is the module's menu 130.
    auto* child = dynamic_cast<CChildFrame*>(doc->GetFirstView()->GetFrame());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetMenuBar(), nullptr);
    EXPECT_NE(child->GetMenuBar()->FindMenu("&Radio"), wxNOT_FOUND);

    // Documents go first, while the frame that holds their child windows still exists; true closes
    // them even if one would object.
    manager->CloseDocuments(true);
    // Destroy on a top-level window is put off until the event loop is idle. The weak reference
    // turns null when the frame is really gone, and the loop runs until then, because the frame
    // was given the manager that TearDown deletes next.
    wxWeakRef<wxDocMDIParentFrame> gone(frame);
    frame->Destroy();
    suitetest::RunEventLoopUntil([&] { return !gone; });
    wxTheApp->SetTopWindow(nullptr);
}

// Uses no fixture, so no document manager exists when the module is loaded. The entry must then
// return null, as nobody would own the template.
TEST(ModuleEntry, NoTemplateWithoutADocumentManager) {
    void* handle = dlopen(FTM300_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<TemplateEntry>(dlsym(handle, "DLLDocTemplateEx"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), nullptr);
    dlclose(handle);
}

} // namespace
