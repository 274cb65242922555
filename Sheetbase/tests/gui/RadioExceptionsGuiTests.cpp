#include <gtest/gtest.h>

#include "Platform/MessageBox.h"
#include "Sheetbase/RadioExceptions.h"

// The boundary's report takes its caption from the running application, so this runs in the GUI test main.
TEST(RadioExceptions, AnAllocatedOneIsReportedAtTheBoundary) {
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(plat::GuardedCall([] { throw new CRadioIOException(wxString("No radio configuration.")); }));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No radio configuration.");
}
