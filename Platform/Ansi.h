// The fixed "ANSI" code page of the suite: Windows-1252, both ways.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

namespace plat {

// Every byte has a wide form; the five codes 1252 leaves undefined map to the C1 control of the same value,
// as the system conversion does, so that any byte string survives a round trip.
char16_t AnsiCharToWide(unsigned char c);
std::u16string AnsiToWide(std::string_view bytes);
wxString AnsiToString(std::string_view bytes);

// A character without a 1252 form becomes defaultChar and sets *usedDefault (when given).
// A surrogate pair counts as one character.
std::string WideToAnsi(std::u16string_view text, char defaultChar = '?', bool* usedDefault = nullptr);
std::string StringToAnsi(const wxString& text, char defaultChar = '?', bool* usedDefault = nullptr);
// 0 when the character has no single-byte form.
unsigned char WideCharToAnsi(char32_t c);

} // namespace plat
