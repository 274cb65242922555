// Test main for tests that need no display: wx base only.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "testing/TestEnv.h"

namespace {

// Each test its own folders, also when a whole test program runs in one process.
class FoldersPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { suitetest::IsolateTest(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    suitetest::IsolateProcess();
    testing::UnitTest::GetInstance()->listeners().Append(new FoldersPerTest);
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
