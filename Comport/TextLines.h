// Reading a text file as lines: ANSI (Windows-1252), or UTF-8 / UTF-16 when a byte-order mark says so.
#pragma once

#include <vector>

#include <wx/string.h>

namespace portwiz {

enum class TextReadResult { Ok, OpenFailed, ReadFailed };

// The file's lines without their LF and a CR right before it. On failure errorText says why (the resource
// library's texts 4239 and 4237).
TextReadResult ReadTextLines(const wxString& path, std::vector<wxString>& lines, wxString& errorText);

} // namespace portwiz
