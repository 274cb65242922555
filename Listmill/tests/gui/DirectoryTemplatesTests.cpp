// The directory searches' templates, compiled in from their file: every dialog loads.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "Listmill/DirectoryDialogs.h"

TEST(DirectoryTemplates, EveryDialogLoads) {
    const plat::ResourceModule& templates = listmill::DirectoryDialogs();
    for (const UINT id :
         {listmill::IDD_SELECT_LOCATION, listmill::IDD_RFINDER_LOGIN, listmill::IDD_REPEATERBOOK_LOGIN}) {
        EXPECT_TRUE(templates.HasDialog(id)) << id;
        wxDialog dialog;
        EXPECT_TRUE(templates.LoadDialog(&dialog, nullptr, id)) << id;
    }
}
