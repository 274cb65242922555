// The transfer's own trace file: 8-bit text lines of what the engine did, written only when the radio
// module asks for it.
#pragma once

#include <cstdio>

#include <wx/string.h>

#include "Platform/Types.h"

class CLog {
public:
    CLog() = default;
    virtual ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // With debug on, creates (or replaces) folder/name; a file that cannot be made leaves the log closed.
    // With debug off nothing is touched.
    void OpenLog(const wxString& folder, const wxString& name, bool debug);
    bool IsOpen() const { return m_file != nullptr; }

    // The text without its terminator.
    void WriteText(const char* text);
    // printf-style, cut to 254 characters.
    void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Each byte as two upper-case hex digits, CR LF after every 16 and once at the end.
    void WriteHexDump(const BYTE* data, int count);

    void Suspend() { m_active = false; }
    void Resume() { m_active = true; }

private:
    std::FILE* m_file = nullptr;
    bool m_enabled = false;
    bool m_active = false;
};
