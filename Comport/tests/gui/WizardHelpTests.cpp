// The wizard pages' help: the library's help book opened at the page's context, nothing without a book.
#include <gtest/gtest.h>

#include "Comport/MfcimportApp.h"
#include "Platform/Help.h"
#include "testing/HelpBook.h"
#include "testing/TestEnv.h"

TEST(WizardHelp, ThePagesContextOpensInTheLibrarysBook) {
    const std::string folder = suitetest::MakeTempDir();
    CMfcimportApp app;
    app.InitInstance(folder + "/Portwiz.so");
    app.ShowHelp(nullptr, 1, 10); // no book: nothing to show
    EXPECT_TRUE(plat::ShownHelpPage(app.GetHelpFilePath()).empty());

    ASSERT_TRUE(
        suitetest::WriteHelpBook(folder + "/Portwiz.htb", {{"import_start.htm", 10}, {"columns.htm", 11}}));
    app.InitInstance(folder + "/Portwiz.so");
    app.ShowHelp(nullptr, 1, 11);
    EXPECT_TRUE(plat::ShownHelpPage(app.GetHelpFilePath()).EndsWith("#zip:columns.htm"))
        << plat::ShownHelpPage(app.GetHelpFilePath());
}
