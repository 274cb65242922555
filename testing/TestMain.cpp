// Test main for tests that need no display: wx base only.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "testing/TestEnv.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    suitetest::IsolateProcess();
    int rc;
    {
        wxInitializer wx;
        if (wx.IsOk())
            suitetest::InstallTestGuards();
        rc = wx.IsOk() ? RUN_ALL_TESTS() : 1;
    }
    suitetest::CleanUpProcess();
    return rc;
}
