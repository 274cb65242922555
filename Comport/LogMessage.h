// CLogMessage: the one text log of the process, "Debug.log" in the current folder, appended to run after
// run. Exported for radio modules.
#pragma once

#include <cstdarg>

class CLogMessage {
public:
    // The single instance, made (closed) on the first call and never deleted.
    static CLogMessage* CreateInstance();
    static bool IsLogging() { return bLogging; }

    virtual ~CLogMessage();
    // One copy would close the file under the other.
    CLogMessage(const CLogMessage&) = delete;
    CLogMessage& operator=(const CLogMessage&) = delete;

    // Opens (or creates) the log and writes the start line with the date and time.
    void StartLogging();
    // Writes the end line and closes the log.
    void StopLogging();
    // One line, formatted as swprintf does (wide texts as %ls), at most 999 characters, written as UTF-16.
    void LogMessage(const wchar_t* format, ...);
    // Two 8-bit lines.
    void LogStringData(const char* first, const char* second);

    static bool bLogging;

private:
    CLogMessage() = default;
    void FormatV(const wchar_t* format, va_list arguments);
    void WriteBytes(const void* data, size_t size);

    static constexpr int kBufferChars = 1000;
    wchar_t m_buffer[kBufferChars] = {};
    int m_file = -1;
};
