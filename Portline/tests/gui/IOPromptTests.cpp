// The transfer entry points: the instruction prompt's title and numbered steps, OK running the engine
// against the simulated radio, and the ways out of the prompt.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "Platform/SerialDevices.h"
#include "Portline/AutoRichEditCtrl.h"
#include "Portline/IOBase.h"
#include "Portline/IOPrompt.h"
#include "testing/DialogAnswerer.h"
#include "testing/HostilePack.h"
#include "testing/RadioSimulator.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

// Runs the transfer entry points as a user would, through the instruction prompt and the transfer
// dialog that OK opens, against a simulated radio. Prompt::Run installs a DialogAnswerer and calls
// the entry point; AnswerPrompt notes what the prompt shows and presses the given buttons, while
// PromptView answers the window messages for texts, cable and blocks. The port number ties the two
// ends together: the view names it in its cable entry and SetUp maps it to the simulator's device.
// The view's lineAsked runs on from prompt to prompt, so a test that opens several resets it
// before each.
constexpr int kPort = 42;

// A radio view with a short FTM-300-like image: module type, instruction lines and the transfer answers.
class PromptView : public plat::MessageTarget {
public:
    wxString moduleType = "FTM300";
    std::vector<wxString> readLines{"Turn the radio off.", "Connect the cable."};
    std::vector<wxString> writeLines{"Press [F] to send."};
    // Blocks of 131 bytes, six of them, so ImageSize() gives 786.
    suitetest::CloneShape shape{131, 6, 0x06};
    std::vector<uint8_t> image;
    std::vector<uint8_t> received;
    // One position for both lists; nothing in the view sets it back.
    size_t lineAsked = 0;
    // Records each question for a step, including the one answered with 0 that ends the list.
    std::vector<UINT> instructionMessages;
    // Set by the test and not derived from the entry point, so a test that runs a write to its end
    // must set it first.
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
            // Returning 0 ends the steps: two lines therefore take three questions.
            if (lineAsked >= lines.size())
                return 0;
            plat::WriteUtf16(text, wParam, lines[lineAsked++]);
            return 1;
        }
        case UM_USE_USB_CABLE:
            return 1;
        case UM_GET_CABLE_ENTRY:
            // Entry 0 is the one cable, "serial|42|"; the other indexes get an empty text.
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
            // Bounded by both the caller's buffer and the image, which is still empty in tests
            // that cancel the prompt.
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
                // The remembered number tells a first question from a repeated one. It also
                // carries over to the next write, which has to begin with a different number.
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
            // Copied, so the test can compare the image after the entry point has returned.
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

// What the prompt showed when it came on screen.
struct PromptSeen {
    wxString title;
    wxString instructions;
    // Stays false when no button is pressed; it shows whether a failed OK left the prompt open.
    bool stillUpAfterFirstPress = false;
};

// The user at the prompt: notes what it shows, presses its buttons in turn (OK runs the transfer dialog,
// which is left to run to its end) and waits for the prompt to go.
int AnswerPrompt(wxDialog* d, PromptSeen& seen, const std::vector<int>& presses) {
    // The answerer is called for the transfer dialog as well. Handling it first keeps its title
    // from overwriting what was noted from the prompt.
    if (dynamic_cast<CIOBase*>(d)) {
        EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); }, 60000)) << "the transfer did not end";
        return d->GetReturnCode();
    }
    seen.title = d->GetTitle();
    auto* text = dynamic_cast<CAutoRichEditCtrl*>(plat::GetDlgItem(d, kInstructionControlId));
    // Guards the read below: the cast gives null when the control is missing or of another class.
    if (suitetest::Reachable(text, "instruction list"))
        seen.instructions = text->GetValue();
    EXPECT_TRUE(suitetest::Reachable(plat::GetDlgItem(d, IDOK), "OK button"));
    EXPECT_TRUE(suitetest::Reachable(plat::GetDlgItem(d, IDCANCEL), "Cancel button"));
    EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
    // Stops when the prompt has ended, so a later button is not pressed on a closed dialog.
    for (size_t i = 0; i < presses.size() && d->IsModal(); ++i) {
        suitetest::ClickButton(d, presses[i]);
        if (i == 0)
            seen.stillUpAfterFirstPress = d->IsModal();
    }
    EXPECT_TRUE(suitetest::WaitFor([d] { return !d->IsModal(); }, 2000));
    return d->GetReturnCode();
}

// How often the text holds the part.
size_t Count(const wxString& text, const wxString& part) {
    // Matches do not overlap: "aa" is found twice in "aaaa". The part must not be empty, or the
    // search would never advance.
    size_t n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++n;
    return n;
}

class Prompt : public ::testing::Test {
protected:
    void SetUp() override { plat::SetComPortPath(kPort, radio.DevicePath()); }
    // The mapping is not part of the fixture, so it would outlive the simulator it points to if it
    // were not cleared.
    void TearDown() override { plat::SetComPortPath(kPort, ""); }

    suitetest::RadioSimulator radio;
    PromptView view;
    plat::ScriptedMessageBoxes boxes;
    PromptSeen seen;

    // Runs an entry point with the user answering the prompt by pressing these buttons.
    int Run(int (*entry)(HWND, int, int, int, int), std::vector<int> presses) {
        suitetest::DialogAnswerer answer([&](wxDialog* d) { return AnswerPrompt(d, seen, presses); });
        const int rc = entry(view.GetSafeHwnd(), 38400, 8, 0, 2);
        // At least one, not exactly one: a Cancel meets the prompt alone, while an OK that starts
        // a transfer brings a second dialog.
        EXPECT_GE(answer.calls, 1);
        return rc;
    }
};

} // namespace

TEST_F(Prompt, ReadShowsTheNumberedStepsUnderTheSplitTitleAndOkReceivesTheImage) {
    const auto stream = suitetest::RadioSimulator::MakeStream(view.shape, 4);
    view.image.assign(stream.size(), 0);
    // The radio has to be ready before Run, which returns only when the dialogs are done.
    radio.SendClone(stream, view.shape);
    const int rc = Run(&ReadIO, {wxID_OK});
    EXPECT_EQ(rc, 1);
    // Fatal, because the radio's result is read next and counts only once its side has ended.
    ASSERT_TRUE(radio.Wait());
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
    EXPECT_EQ(view.received, stream);
    EXPECT_EQ(seen.title, "Get Data From FTM-300");
    EXPECT_NE(seen.instructions.find("1.\tTurn the radio off.\n \n 2.\tConnect the cable."), wxString::npos)
        << seen.instructions;
    // The search above would also pass if a step were listed twice, so the occurrences are
    // counted.
    EXPECT_EQ(Count(seen.instructions, "Turn the radio off."), 1u) << seen.instructions;
    EXPECT_EQ(Count(seen.instructions, "Connect the cable."), 1u) << seen.instructions;
    EXPECT_EQ(view.instructionMessages,
              (std::vector<UINT>{UM_GET_READ_INSTRUCTION, UM_GET_READ_INSTRUCTION, UM_GET_READ_INSTRUCTION}));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(Prompt, WriteSendsEveryBlockAndItsTwinBehavesAlike) {
    view.writing = true;
    view.image = suitetest::RadioSimulator::MakeStream(view.shape, 8);
    for (auto entry : {&WriteIO, &WriteIO3Wire}) {
        radio.ReceiveClone(view.shape);
        // After the first pass this is 1, the length of writeLines; without the reset the second
        // prompt would get no steps.
        view.lineAsked = 0;
        const int rc = Run(entry, {wxID_OK});
        EXPECT_EQ(rc, 1);
        ASSERT_TRUE(radio.Wait());
        auto expected = view.image;
        // The radio receives the 786 image bytes and one closing 0x06, 787 in all.
        expected.push_back(0x06);
        EXPECT_EQ(radio.Result().received, expected);
        EXPECT_EQ(seen.title, "Send Data To FTM-300");
        EXPECT_NE(seen.instructions.find("1.\tPress [F] to send."), wxString::npos) << seen.instructions;
    }
}

TEST_F(Prompt, TitlesSplitFtmTypesAfterThreeCharactersOthersAfterTwoAndAnEmptyTypeGivesThePlainTitle) {
    // FT60 begins like FTM300 but lacks the M, so it shows that the longer split needs all three
    // letters.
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
        // Cancel gives 2 where a finished transfer gives 1.
        EXPECT_EQ(Run(c.reading ? &ReadIO : &WriteIO, {wxID_CANCEL}), 2);
        EXPECT_EQ(seen.title, c.title);
    }
}

TEST_F(Prompt, TitlesOfALanguagePackTakeOnlyTheTypesPartsAndKeepTheirOtherFieldsAsText) {
    // Each title has more fields than the two parts of the type. The first two %s become FTM and
    // 300; the rest must come out as written, since no arguments exist for them.
    suitetest::HostileRespackPack pack("5256\tDaten von %s-%s %s %n %d\n5257\tDaten an %s-%s %s %n %x\n");
    // Without the pack the built-in titles would show and the comparisons below would say nothing
    // about it.
    ASSERT_TRUE(pack.Loaded());
    const struct {
        bool reading;
        const char* title;
    } cases[] = {{true, "Daten von FTM-300 %s %n %d"}, {false, "Daten an FTM-300 %s %n %x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        view.lineAsked = 0;
        EXPECT_EQ(Run(c.reading ? &ReadIO : &WriteIO, {wxID_CANCEL}), 2);
        EXPECT_EQ(seen.title, c.title);
    }
}

TEST_F(Prompt, AnOwnerWithoutStepsShowsAnEmptyListWithOkAndCancel) {
    // The first question for a step is then answered with 0.
    view.readLines.clear();
    const int rc = Run(&ReadIO3Wire, {wxID_CANCEL});
    EXPECT_EQ(rc, 2);
    // Each step number is followed by a full stop, so a list without one holds no numbered step.
    EXPECT_EQ(seen.instructions.Find('.'), wxNOT_FOUND) << seen.instructions;
}

TEST_F(Prompt, JapaneseStepsArriveIntactAfterTheirNumbers) {
    // Written before the entry point runs, so the prompt is built with this setting in place.
    ASSERT_TRUE(
        plat::Registry::User().WriteDword("Software\\Vantrel V5\\Wavesmith\\Settings", "Language", 6));
    const wxString first = wxString::FromUTF8("\xE7\x84\xA1\xE7\xB7\x9A\xE6\xA9\x9F\xE3\x81\xAE\xE9\x9B\xBB"
                                              "\xE6\xBA\x90\xE3\x82\x92\xE5\x88\x87\xE3\x82\x8B");
    const wxString second = wxString::FromUTF8("\xE3\x82\xB1\xE3\x83\xBC\xE3\x83\x96\xE3\x83\xAB");
    view.readLines = {first, second};
    const int rc = Run(&ReadIO, {wxID_CANCEL});
    EXPECT_EQ(rc, 2);
    // The whole step is searched together with its number, so a lost or altered character fails
    // the test.
    EXPECT_NE(seen.instructions.find("1.\t" + first), wxString::npos) << seen.instructions.utf8_string();
    EXPECT_NE(seen.instructions.find("2.\t" + second), wxString::npos) << seen.instructions.utf8_string();
}

TEST_F(Prompt, OkWhileThePortCannotOpenKeepsThePromptAndCancelThenAnswersTwo) {
    // Replaces the path SetUp gave the port, so the view still names a cable but opening it fails.
    plat::SetComPortPath(kPort, "/nonexistent/tty-vantrel");
    // The second press is reached only if the prompt survives the first, and its 2 then becomes
    // the result.
    const int rc = Run(&ReadIO, {wxID_OK, wxID_CANCEL});
    EXPECT_TRUE(seen.stillUpAfterFirstPress);
    EXPECT_EQ(rc, 2);
}
