// The band plan's about box, shown modally with the texts it is given and closed with its OK button.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "Services/IBandPlan.h"
#include "testing/DialogAnswerer.h"
#include "testing/UserActions.h"

using namespace svc;

TEST(BandPlanAbout, ShowsTitleVersionAndNoticeModally) {
    // The box is expected to take the application's top window as its parent, so one has to exist
    // before the call.
    auto frame = new wxFrame(nullptr, wxID_ANY, "Main");
    wxTheApp->SetTopWindow(frame);
    auto bp = CreateService<IBandPlan>(BandPlanService);
    ASSERT_TRUE(bp);

    wxString caption;
    wxArrayString texts;
    wxWindow* parent = nullptr;
    // Must be in place before ShowAboutBox, which blocks until the box closes; the lambda runs
    // while the box is open.
    suitetest::DialogAnswerer reader([&](wxDialog* d) {
        caption = d->GetTitle();
        parent = d->GetParent();
        for (wxWindow* child : d->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && suitetest::Reachable(text, "text"))
                texts.push_back(text->GetLabel());
        suitetest::ClickButton(d, wxID_OK);
        // Checked before the lambda returns, so it is the click that must have ended the modal
        // state.
        EXPECT_FALSE(d->IsModal()) << "OK left the box open";
        return wxID_ABORT;
    });
    // The first argument splits at the bar: the left part gives the caption, after "About ", and
    // the first text, and the right part gives the second text. The notice becomes the third.
    bp->ShowAboutBox("FTM-300 Wavesmith|Version 5.00.01", "Copyright notice. All rights reserved.");
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(caption, "About FTM-300 Wavesmith");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "FTM-300 Wavesmith");
    EXPECT_EQ(texts[1], "Version 5.00.01");
    EXPECT_EQ(texts[2], "Copyright notice. All rights reserved.");
    EXPECT_EQ(parent, frame);
    frame->Destroy();
}

TEST(BandPlanAbout, TheHostsCommandShowsNothing) {
    auto bp = CreateService<IBandPlan>(BandPlanService);
    ASSERT_TRUE(bp);
    // Cancelling lets an unexpected dialog close, so the test fails instead of hanging.
    suitetest::DialogAnswerer none([](wxDialog* d) {
        ADD_FAILURE() << "unexpected dialog " << d->GetTitle();
        return wxID_CANCEL;
    });
    bp->RunCommand(0);
    EXPECT_EQ(none.calls, 0);
}
