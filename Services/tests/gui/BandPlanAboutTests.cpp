// The band plan's about box is a real modal dialog with the texts it is given.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include "Services/IBandPlan.h"

using namespace svc;

namespace {

// Plays the user: notes the caption, the texts and the owner, then presses OK.
class ReadAbout : public wxExpectModalBase<wxDialog> {
public:
    ReadAbout(wxString* caption, wxArrayString* texts, wxWindow** parent)
        : m_caption(caption), m_texts(texts), m_parent(parent) {}

protected:
    int OnInvoked(wxDialog* dlg) const override {
        *m_caption = dlg->GetTitle();
        *m_parent = dlg->GetParent();
        for (wxWindow* child : dlg->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                m_texts->push_back(text->GetLabel());
        return wxID_OK;
    }

private:
    wxString* m_caption;
    wxArrayString* m_texts;
    wxWindow** m_parent;
};

// Fails when any modal dialog shows.
class NoDialog : public wxExpectModalBase<wxDialog> {
public:
    NoDialog() { m_isOptional = true; }

protected:
    int OnInvoked(wxDialog* dlg) const override {
        ADD_FAILURE() << "unexpected dialog " << dlg->GetTitle();
        return wxID_CANCEL;
    }
};

} // namespace

TEST(BandPlanAbout, ShowsTitleVersionAndNoticeModally) {
    auto frame = new wxFrame(nullptr, wxID_ANY, "Main");
    wxTheApp->SetTopWindow(frame);
    auto bp = CreateService<IBandPlan>(BandPlanService);
    ASSERT_TRUE(bp);

    wxString caption;
    wxArrayString texts;
    wxWindow* parent = nullptr;
    wxTEST_DIALOG(
        bp->ShowAboutBox("FTM-300 Wavesmith|Version 5.00.01", "Copyright notice. All rights reserved."),
        ReadAbout(&caption, &texts, &parent));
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
    wxTEST_DIALOG(bp->RunCommand(0), NoDialog());
}
