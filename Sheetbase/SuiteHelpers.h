// Helpers shared by every deliverable of the suite: trace records to the debug-log window, byte-field and
// character conversions, paths, file version and checksum, and the performance timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "Platform/Types.h"

namespace plat {
class NamedWindowLink;
}

// Record codes of the debug-log window.
inline constexpr UINT kDebugLogClear = 0x8401;      // message: clears the window
inline constexpr DWORD kDebugLogBytesSent = 0x8402; // bytes written to the radio
inline constexpr DWORD kDebugLogBytesRead = 0x8403; // bytes read from the radio
inline constexpr DWORD kDebugLogText = 0x8404;      // UTF-16 text with its terminator

// Trace records to the outside debug-log window ("VntDebugWindow"), when one runs. The window is looked for
// once, at construction; records to a window that has closed are lost without notice.
class DebugLogSender {
public:
    DebugLogSender();
    ~DebugLogSender();
    DebugLogSender(const DebugLogSender&) = delete;
    DebugLogSender& operator=(const DebugLogSender&) = delete;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // Whether a window was found.
    bool HasWindow() const;

    // The bytes in pieces of at most 255, each one record with the code; a length of 0 sends one empty
    // record, a negative length nothing.
    void SendBytes(const void* data, int length, DWORD code);
    void SendText(const char16_t* text);
    void SendString(const wxString& text);
    // The format with one number filled in (its first %d; see sheetbase::FormatOneNumber).
    void SendFormatted(const wxString& format, int number);
    void Clear();

private:
    bool Active() const;
    void SendRecord(DWORD code, const void* data, size_t size);

    std::unique_ptr<plat::NamedWindowLink> m_window;
    bool m_enabled = true;
};

// The 64-bit Windows test of the original platform: never true here.
bool IsRunningOnWow64();

// The bytes of a field up to the first 0 or 0xFF byte (at most length), as Windows-1252 text.
wxString CopyBytesToString(const BYTE* field, int length);
// Each character's low byte, until length bytes are written; the rest of the field is set to fill.
void CopyStringToBytes(const wxString& text, BYTE* field, int length, BYTE fill);
// Windows-1252; 0 when the character has no single-byte form.
char WideCharToAnsiChar(char16_t c);
char16_t AnsiCharToWideChar(char c);

// The resource library's string of that id (GetResString); empty when it holds none.
wxString DocGetResString(UINT id);
// The same string used as a format for the one number ("Common %d"); see sheetbase::FormatOneNumber.
wxString DocGetResString(UINT id, int number);

// A message box whose text and caption are strings of the current resource module (the caller's own); an
// id that gives an empty text there is taken from the resource library instead. Returns the box's result.
int ResourceMessageBox(HWND owner, UINT textId, UINT captionId, UINT style);
// The same with a given text.
int ResourceMessageBox(HWND owner, const wxString& text, UINT captionId, UINT style);

// Folder and name joined with exactly one path separator.
wxString AppendPath(const wxString& folder, const wxString& name);

// The suite's help book in the program folder: what all radios share, for a view without a book of its own.
inline constexpr const char* kSuiteHelpBook = "V5Help.htb";

// The version words of a file.
struct FileVersionWords {
    WORD major = 0;
    WORD minor = 0;
    WORD build = 0;
    WORD revision = 0;
};

// Version words, size and 16-bit byte sum of a file. Every output starts at 0. The version is the file's
// own: the version record of one of our programs and libraries (elf::Image), or a Windows program's version
// resource. False for an empty path, a missing file, a file without version information, unless the path
// names a help file (".chm", ".htb"), or when the file cannot be read.
bool GetFileVersionSizeChecksum(const wxString& path, WORD& major, WORD& minor, WORD& build, WORD& revision,
                                DWORD& size, WORD& checksum);

// The legal notice of a file's version information. Our programs and libraries carry none of their own, so
// this is the suite's built-in notice.
wxString GetLegalNotice(const wxString& path);

// Times a piece of work and reports it as "<name> timer ran for <n> ms\n".
class CPerformanceTimer {
public:
    explicit CPerformanceTimer(const wxString& name);
    CPerformanceTimer(const wxString& name, int number);

    void Start();
    wxString Stop();
    double GetElapsedMilliseconds() const { return m_elapsedMs; }
    const wxString& GetReport() const { return m_report; }

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_stop;
    double m_elapsedMs = 0.0;
    wxString m_name;
    wxString m_report;
};
