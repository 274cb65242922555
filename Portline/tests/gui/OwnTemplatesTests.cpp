// Portline's own templates, the fallback behind a language module: every dialog the radio link opens loads
// from them, the Icom clone dialogs included.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "Portline/Resources.h"

TEST(OwnTemplates, EveryDialogOfTheRadioLinkLoads) {
    const plat::ResourceModule& own = portline::OwnResources();
    // Transfer, start prompt, instruction prompt, USB device choice; Icom clone read and write.
    for (const UINT id : {11000u, 11001u, 11002u, 11004u, 1002u, 1003u}) {
        EXPECT_TRUE(own.HasDialog(id)) << id;
        wxDialog dialog;
        EXPECT_TRUE(own.LoadDialog(&dialog, nullptr, id)) << id;
    }
}
