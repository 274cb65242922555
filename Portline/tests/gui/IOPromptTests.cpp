// The transfer entry points: the instruction prompt's title and numbered steps, OK running the engine
// against the simulated radio, and the ways out of the prompt.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/testing.h>

#include <functional>

#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/AutoRichEditCtrl.h"
#include "Portline/IOBase.h"
#include "Portline/IOPrompt.h"
#include "testing/RadioSimulator.h"
#include "testing/TestEnv.h"

namespace {

constexpr int kPort = 42;

// A radio view with a short FTM-300-like image: module type, instruction lines and the transfer answers.
class PromptView : public plat::MessageTarget {
public:
    wxString moduleType = "FTM300";
    std::vector<wxString> readLines{"Turn the radio off.", "Connect the cable."};
    std::vector<wxString> writeLines{"Press [F] to send."};
    suitetest::CloneShape shape{131, 6, 0x06};
    std::vector<uint8_t> image;
    std::vector<uint8_t> received;
    size_t lineAsked = 0;
    std::vector<UINT> instructionMessages;
    bool writing = false;

    int ImageSize() const { return static_cast<int>(shape.blockSize * shape.blockCount); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* text = reinterpret_cast<char16_t*>(lParam);
        switch (message) {
        case UM_GET_MODULE_TYPE:
            plat::WriteUtf16(text, wParam, moduleType);
            return static_cast<LRESULT>(moduleType.length());
        case UM_GET_READ_INSTRUCTION:
        case UM_GET_WRITE_INSTRUCTION: {
            instructionMessages.push_back(message);
            const auto& lines = message == UM_GET_READ_INSTRUCTION ? readLines : writeLines;
            if (lineAsked >= lines.size())
                return 0;
            plat::WriteUtf16(text, wParam, lines[lineAsked++]);
            return 1;
        }
        case UM_USE_USB_CABLE:
            return 1;
        case UM_GET_CABLE_ENTRY:
            plat::WriteUtf16(text, 200, wParam == 0 ? wxString::Format("serial|%d|", kPort) : wxString());
            return 1;
        case UM_CABLE_NOT_FOUND:
            return 1;
        case UM_GET_RADIO_KEY:
            plat::WriteUtf16(text, wParam, "FTM-300");
            return 1;
        case UM_GET_CABLE_TYPE:
            return 1;
        case UM_GET_SYSTEM_DATA_SIZE:
            return ImageSize();
        case UM_GET_SYSTEM_DATA:
            std::copy_n(image.begin(), std::min<size_t>(wParam, image.size()),
                        reinterpret_cast<BYTE*>(lParam));
            return ImageSize();
        case UM_GET_TOTAL_BLOCKS:
            return static_cast<LRESULT>(shape.blockCount);
        case UM_GET_FIRST_BYTE:
        case UM_GET_SECOND_BYTE:
            return 0x100;
        case UM_GET_BLOCK_COUNT:
            // Writing: the whole block at the first question for it, nothing at the second.
            if (writing) {
                const bool first = lParam != block;
                block = lParam;
                return first ? static_cast<LRESULT>(shape.blockSize) : 0;
            }
            return static_cast<LRESULT>(shape.blockSize);
        case UM_GET_POLL_INTERVAL:
            return 10;
        case UM_IS_ACK_NEEDED:
            return lParam < static_cast<LPARAM>(shape.blockCount) ? 1 : 0;
        case UM_CHECK_RADIO_IDENTITY:
        case UM_HANDLE_SPECIAL_CHECKSUM:
        case UM_WRITE_COMPLETE:
            return 1;
        case UM_SET_SYSTEM_DATA: {
            const BYTE* data = reinterpret_cast<const BYTE*>(lParam);
            received.assign(data, data + wParam);
            return 1;
        }
        default:
            return MessageTarget::WindowProc(message, wParam, lParam);
        }
    }

private:
    LPARAM block = -1;
};

// Shows the prompt, notes what it shows, then acts on it (a button press, by id) and waits for it to end.
struct PromptSeen {
    wxString title;
    wxString instructions;
    bool okShown = false;
    bool cancelShown = false;
    bool stillUpAfterFirstPress = false;
};

class RunPrompt : public wxExpectModalBase<CIOPrompt> {
public:
    RunPrompt(PromptSeen& seen, std::vector<int> presses) : m_seen(seen), m_presses(std::move(presses)) {}

protected:
    int OnInvoked(CIOPrompt* dlg) const override {
        dlg->Show();
        m_seen.title = dlg->GetTitle();
        if (auto* text = dynamic_cast<CAutoRichEditCtrl*>(plat::GetDlgItem(dlg, kInstructionControlId)))
            m_seen.instructions = text->GetValue();
        m_seen.okShown = plat::GetDlgItem(dlg, IDOK) && plat::GetDlgItem(dlg, IDOK)->IsShown();
        m_seen.cancelShown = plat::GetDlgItem(dlg, IDCANCEL) && plat::GetDlgItem(dlg, IDCANCEL)->IsShown();
        for (size_t i = 0; i < m_presses.size() && dlg->IsShown(); ++i) {
            auto* button = dynamic_cast<wxButton*>(dlg->FindWindow(m_presses[i]));
            if (!button)
                break;
            wxCommandEvent press(wxEVT_BUTTON, m_presses[i]);
            press.SetEventObject(button);
            button->ProcessWindowEvent(press);
            if (i == 0)
                m_seen.stillUpAfterFirstPress = dlg->IsShown();
        }
        EXPECT_TRUE(suitetest::RunEventLoopUntil([dlg] { return !dlg->IsShown(); }, 2000));
        return dlg->GetReturnCode();
    }

private:
    PromptSeen& m_seen;
    std::vector<int> m_presses;
};

// Lets the transfer dialog run to its end.
class RunEngine : public wxExpectModalBase<CIOBase> {
protected:
    int OnInvoked(CIOBase* dlg) const override {
        dlg->Show();
        EXPECT_TRUE(suitetest::RunEventLoopUntil([dlg] { return !dlg->IsShown(); }, 60000));
        return dlg->GetReturnCode();
    }
};

class Prompt : public ::testing::Test {
protected:
    void SetUp() override { plat::SetComPortPath(kPort, radio.DevicePath()); }
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    suitetest::RadioSimulator radio;
    PromptView view;
    plat::ScriptedMessageBoxes boxes;
    PromptSeen seen;
};

} // namespace

TEST_F(Prompt, ReadShowsTheNumberedStepsUnderTheSplitTitleAndOkReceivesTheImage) {
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 4);
    view.image.assign(stream.size(), 0);
    radio.SendClone(stream, view.shape);
    int rc = 0;
    wxTEST_DIALOG(rc = ReadIO(view.GetSafeHwnd(), 38400, 8, 0, 2), RunPrompt(seen, {wxID_OK}), RunEngine());
    EXPECT_EQ(rc, 1);
    ASSERT_TRUE(radio.Wait());
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
    EXPECT_EQ(view.received, stream);
    EXPECT_EQ(seen.title, "Get Data From FTM-300");
    EXPECT_NE(seen.instructions.find("1.\tTurn the radio off.\n \n 2.\tConnect the cable."), wxString::npos)
        << seen.instructions;
    EXPECT_EQ(view.instructionMessages,
              (std::vector<UINT>{UM_GET_READ_INSTRUCTION, UM_GET_READ_INSTRUCTION, UM_GET_READ_INSTRUCTION}));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(Prompt, WriteSendsEveryBlockAndItsTwinBehavesAlike) {
    view.writing = true;
    view.image = suitetest::RadioSimulator::MakeStream(view.shape, 8);
    for (auto entry : {&WriteIO, &WriteIO3Wire}) {
        radio.ReceiveClone(view.shape);
        view.lineAsked = 0;
        int rc = 0;
        wxTEST_DIALOG(rc = entry(view.GetSafeHwnd(), 38400, 8, 0, 2), RunPrompt(seen, {wxID_OK}),
                      RunEngine());
        EXPECT_EQ(rc, 1);
        ASSERT_TRUE(radio.Wait());
        auto expected = view.image;
        expected.push_back(0x06);
        EXPECT_EQ(radio.Result().received, expected);
        EXPECT_EQ(seen.title, "Send Data To FTM-300");
        EXPECT_NE(seen.instructions.find("1.\tPress [F] to send."), wxString::npos) << seen.instructions;
    }
}

TEST_F(Prompt, TitlesSplitFtmTypesAfterThreeCharactersOthersAfterTwoAndAnEmptyTypeGivesThePlainTitle) {
    const struct {
        const char* type;
        bool reading;
        const char* title;
    } cases[] = {
        {"FTM300", true, "Get Data From FTM-300"}, {"VX8DR", true, "Get Data From VX-8DR"},
        {"", true, "Get Data From Radio"},         {"FT60", false, "Send Data To FT-60"},
        {"", false, "Send Data To Radio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        view.moduleType = c.type;
        view.lineAsked = 0;
        int rc = 0;
        auto entry = c.reading ? &ReadIO : &WriteIO;
        wxTEST_DIALOG(rc = entry(view.GetSafeHwnd(), 38400, 8, 0, 2), RunPrompt(seen, {wxID_CANCEL}));
        EXPECT_EQ(rc, 2);
        EXPECT_EQ(seen.title, c.title);
    }
}

TEST_F(Prompt, AnOwnerWithoutStepsShowsAnEmptyListWithOkAndCancel) {
    view.readLines.clear();
    int rc = 0;
    wxTEST_DIALOG(rc = ReadIO3Wire(view.GetSafeHwnd(), 38400, 8, 0, 2), RunPrompt(seen, {wxID_CANCEL}));
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(seen.instructions.Find('.'), wxNOT_FOUND) << seen.instructions;
    EXPECT_TRUE(seen.okShown);
    EXPECT_TRUE(seen.cancelShown);
}

TEST_F(Prompt, JapaneseStepsArriveIntactAfterTheirNumbers) {
    ASSERT_TRUE(
        plat::Registry::User().WriteDword("Software\\Vantrel V5\\Wavesmith\\Settings", "Language", 6));
    const wxString first = wxString::FromUTF8("\xE7\x84\xA1\xE7\xB7\x9A\xE6\xA9\x9F\xE3\x81\xAE\xE9\x9B\xBB"
                                              "\xE6\xBA\x90\xE3\x82\x92\xE5\x88\x87\xE3\x82\x8B");
    const wxString second = wxString::FromUTF8("\xE3\x82\xB1\xE3\x83\xBC\xE3\x83\x96\xE3\x83\xAB");
    view.readLines = {first, second};
    int rc = 0;
    wxTEST_DIALOG(rc = ReadIO(view.GetSafeHwnd(), 38400, 8, 0, 2), RunPrompt(seen, {wxID_CANCEL}));
    EXPECT_EQ(rc, 2);
    EXPECT_NE(seen.instructions.find("1.\t" + first), wxString::npos) << seen.instructions.utf8_string();
    EXPECT_NE(seen.instructions.find("2.\t" + second), wxString::npos) << seen.instructions.utf8_string();
}

TEST_F(Prompt, OkWhileThePortCannotOpenKeepsThePromptAndCancelThenAnswersTwo) {
    plat::SetComPortPath(kPort, "/nonexistent/tty-vantrel");
    int rc = 0;
    wxTEST_DIALOG(rc = ReadIO(view.GetSafeHwnd(), 38400, 8, 0, 2), RunPrompt(seen, {wxID_OK, wxID_CANCEL}));
    EXPECT_TRUE(seen.stillUpAfterFirstPress);
    EXPECT_EQ(rc, 2);
}
