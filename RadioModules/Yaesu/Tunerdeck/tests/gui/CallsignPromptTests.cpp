// The call-sign prompt's character rule (the prompt itself is worked from the keyboard in the input tests).
#include <gtest/gtest.h>

#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"

TEST(CallsignPrompt, TypedCharactersAreUpperCasedAndOnlyCallSignCharactersKept) {
    struct {
        wxChar typed;
        wxChar taken;
    } cases[] = {{'a', 'A'}, {'Z', 'Z'}, {'7', '7'}, {'-', '-'}, {'/', '/'},          {' ', ' '},
                 {'#', 0},   {'.', 0},   {'_', 0},   {0xE9, 0},  {WXK_BACK, WXK_BACK}};
    for (const auto& c : cases)
        EXPECT_EQ(CCallsignPrompt::FilterCharacter(c.typed), c.taken) << static_cast<int>(c.typed);
}
