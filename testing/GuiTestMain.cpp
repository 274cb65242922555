// Test main for tests that open windows: a wx application on the test display (Xvfb in scripts/test).
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>

#include "Platform/Exception.h"
#include "testing/TestEnv.h"

namespace {

class TestApp : public plat::App {
public:
    bool OnInit() override { return true; }
};

// A loaded display server now and then fails one of the hundreds of short test processes that
// connect to it; try again for a while before calling the window system missing.
bool ConnectToDisplay(int* argc, char*** argv) {
    gtk_disable_setlocale(); // as wx does before its own (then no-op) GTK start
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (gtk_init_check(argc, argv))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The display ctest gave this test ("id:display<number>,slots:1", of the kind "displays" or "laptops"), made
// the one to connect to; none when the test runs on its own.
void UseGivenDisplay() {
    const char* groups = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    const char* kind = std::getenv("CTEST_RESOURCE_GROUP_0");
    if (!groups || std::atoi(groups) < 1 || !kind)
        return;
    std::string variable = "CTEST_RESOURCE_GROUP_0_";
    for (const char* c = kind; *c; ++c)
        variable += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const char* given = std::getenv(variable.c_str());
    if (!given)
        return;
    static const char prefix[] = "id:display";
    if (std::strncmp(given, prefix, sizeof prefix - 1) != 0)
        return;
    std::string display = ":";
    for (const char* c = given + sizeof prefix - 1; *c >= '0' && *c <= '9'; ++c)
        display += *c;
    if (display.size() > 1)
        ::setenv("DISPLAY", display.c_str(), 1);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    suitetest::IsolateProcess();
    UseGivenDisplay();
    if (!ConnectToDisplay(&argc, &argv)) {
        std::fprintf(stderr, "cannot start the window system: is DISPLAY set?\n");
        suitetest::CleanUpProcess();
        return 1;
    }
    wxApp::SetInstance(new TestApp);
    int rc = 1;
    if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit()) {
        suitetest::InstallTestGuards();
        rc = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    } else {
        std::fprintf(stderr, "cannot start the wx application\n");
    }
    wxEntryCleanup();
    suitetest::CleanUpProcess();
    return rc;
}
