// Test main for tests that open windows: a wx application on the test display (Xvfb in scripts/test).
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "Platform/Exception.h"
#include "testing/TestEnv.h"

namespace {

class TestApp : public plat::App {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    suitetest::IsolateProcess();
    wxApp::SetInstance(new TestApp);
    int rc = 1;
    if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit()) {
        suitetest::InstallTestGuards();
        rc = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    } else {
        std::fprintf(stderr, "cannot start the window system: is DISPLAY set?\n");
    }
    wxEntryCleanup();
    suitetest::CleanUpProcess();
    return rc;
}
