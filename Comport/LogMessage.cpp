/*
 * Keeps a process-wide debug log on a POSIX file descriptor. StartLogging opens the file and sets
 * bLogging, which LogMessage and LogStringData test first; StopLogging clears it and closes the
 * file. LogMessage formats into the shared m_buffer through FormatV, turns the characters into
 * 16-bit units, low byte first, and passes them to WriteBytes.
 */
#include "Comport/LogMessage.h"

#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>

#include <fcntl.h>
#include <unistd.h>

bool CLogMessage::bLogging = false;

CLogMessage* CLogMessage::CreateInstance() {
    static CLogMessage* instance = new CLogMessage;
    return instance;
}

CLogMessage::~CLogMessage() {
    if (m_file >= 0)
        ::close(m_file);
}

void CLogMessage::StartLogging() {
    // A caller that starts twice without stopping leaves the old handle open, as it always did.
    m_file = -1;
    bLogging = false;
    // Without O_TRUNC the text of earlier runs stays; LogMessage seeks to the end before it
    // writes.
    m_file = ::open("Debug.log", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m_file < 0)
        return;
    // Must be set before the start line, since LogMessage returns at once while it is false.
    bLogging = true;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t date[16], time[16];
    std::wcsftime(date, 16, L"%m/%d/%y", &local);
    std::wcsftime(time, 16, L"%H:%M:%S", &local);
    LogMessage(L"Log File started %ls %ls", date, time);
}

void CLogMessage::StopLogging() {
    // Comes before the flag is cleared, or the end line would be dropped.
    LogMessage(L"Log File ended ==============");
    bLogging = false;
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

void CLogMessage::FormatV(const wchar_t* format, va_list arguments) {
    m_buffer[0] = 0;
    // The whole text first, then cut: a too long text is kept up to the buffer's end.
    wchar_t* text = nullptr;
    size_t size = 0;
    FILE* stream = open_wmemstream(&text, &size);
    if (!stream)
        return;
    std::vfwprintf(stream, format, arguments);
    // Closing the stream makes text and size final; the allocated text is then ours to free.
    std::fclose(stream);
    // Counts wide characters, not bytes: a text of 1200 keeps 999, leaving room for the
    // terminator.
    const size_t n = std::min<size_t>(size, kBufferChars - 1);
    std::wmemcpy(m_buffer, text, n);
    m_buffer[n] = 0;
    std::free(text);
}

void CLogMessage::WriteBytes(const void* data, size_t size) {
    if (m_file >= 0 && size > 0) {
        // Write errors are not looked at: a log must never stop the program.
        [[maybe_unused]] const ssize_t written = ::write(m_file, data, size);
    }
}

void CLogMessage::LogMessage(const wchar_t* format, ...) {
    if (!bLogging || !format)
        return;
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
    std::string bytes;
    for (const wchar_t* p = m_buffer; *p; ++p) {
        auto put = [&bytes](unsigned unit) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        };
        const auto c = static_cast<unsigned long>(*p);
        // Beyond 16 bits a character becomes a surrogate pair: 0x1F600 gives 0xD83D, then 0xDE00.
        if (c > 0xFFFF) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(static_cast<unsigned>(c));
        }
    }
    bytes += "\r\n";
    ::lseek(m_file, 0, SEEK_END);
    WriteBytes(bytes.data(), bytes.size());
}

void CLogMessage::LogStringData(const char* first, const char* second) {
    if (!bLogging)
        return;
    // A null text becomes an empty line; the bytes go out unconverted.
    const std::string text = std::string(first ? first : "") + "\r\n" + (second ? second : "") + "\r\n";
    WriteBytes(text.data(), text.size());
}
