// Buffered text files in four encodings (8-bit ANSI, UTF-16LE, UTF-16BE, UTF-8) for the export and the
// import wizard. Callers work in UTF-16 text; line ends become CR LF on writing and are stripped on reading.
// Failures are negative results with the text of the last one kept per thread for the caller's message box;
// the layer shows nothing itself. A file opened for writing is written to a temporary file beside it that
// replaces the old file only when it is closed after every write succeeded.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Sheetbase/TemplateText.h"

// ---- Text buffers: growable byte blocks that keep their capacity and the length last asked for.

// Resizes buffer (null is an empty one) to hold size bytes; it grows in steps of 1024 bytes and keeps its
// contents. Returns the buffer, which may have moved.
void* ResizeTextBuffer(void* buffer, size_t size);
void FreeTextBuffer(void* buffer);
void* CopyTextBuffer(const void* buffer);
size_t GetTextBufferLength(const void* buffer);
size_t GetTextBufferCapacity(const void* buffer);
// The UTF-16 text of a line buffer that a reader filled (up to its terminator).
wxString TextBufferToString(const void* line);

// ---- Encodings, modes and flags of OpenTextFile.
enum TextFileEncoding : int {
    // Reading: by byte-order mark; without one UTF-8 when the text is well-formed UTF-8 beyond ASCII, else
    // ANSI. Writing: ANSI.
    TEXT_ENCODING_DETECT = 0,
    TEXT_ENCODING_ANSI = 1,
    TEXT_ENCODING_UTF16LE = 2,
    TEXT_ENCODING_UTF16BE = 3,
    TEXT_ENCODING_UTF8 = 4,
};
enum TextFileMode : int {
    TEXT_MODE_CLOSED = 0,
    TEXT_MODE_READ = 1,
    TEXT_MODE_WRITE = 2,
    TEXT_MODE_APPEND = 3
};
inline constexpr uint32_t TEXT_FLAG_RAW_LINE_ENDS = 0x100; // write LF as given, not as CR LF
inline constexpr uint32_t TEXT_FLAG_NO_BOM_CHECK = 0x200;  // a forced UTF encoding skips no mark

class TextFile;

class TextFileReader {
public:
    TextFileReader(const wxString& fileName, int fd, int bufferSize);
    virtual ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The next character, CRs skipped; -1 at the end, -2 on a failed read.
    virtual int ReadChar();
    // The next line into *line (a text buffer holding a terminated UTF-16 string, or 8-bit for raw ANSI);
    // 0, -1 at the end, -2 on a failed read.
    virtual int ReadLine(void** line, int codePage, const char* defaultChar, bool* usedDefault);

protected:
    // Makes at least unitSize bytes available; 0, -1 at the end (a partial unit is dropped), -2 on failure.
    int Fill(size_t unitSize);
    // The raw bytes of the next line (unit size 1 or 2, LF and CR given as raw units) into *line, with a
    // terminating unit of zeros; its length in bytes without the terminator goes to *length.
    int ReadRawLine(void** line, size_t unitSize, const uint8_t* lf, const uint8_t* cr, size_t* length);
    // The next raw unit, CR units skipped; its value (little-endian for 2 bytes), or -1/-2.
    int ReadRawUnit(size_t unitSize, const uint8_t* cr);

    const wxString& m_fileName;
    int m_fd;
    size_t m_bufferSize;
    uint8_t* m_buffer = nullptr;
    size_t m_position = 0;
    size_t m_valid = 0;
    bool m_endOfFile = false;
};

class ANSI_TextFileReader : public TextFileReader {
public:
    ANSI_TextFileReader(TextFile& file, const wxString& fileName, int fd, int bufferSize);
    ~ANSI_TextFileReader() override;
    int ReadChar() override;
    int ReadLine(void** line, int codePage, const char* defaultChar, bool* usedDefault) override;

private:
    TextFile& m_file;
    void* m_lineBytes = nullptr;
};

class UTF16LE_TextFileReader : public TextFileReader {
public:
    using TextFileReader::TextFileReader;
    int ReadChar() override;
    int ReadLine(void** line, int codePage, const char* defaultChar, bool* usedDefault) override;
};

class UTF16BE_TextFileReader : public TextFileReader {
public:
    using TextFileReader::TextFileReader;
    int ReadChar() override;
    int ReadLine(void** line, int codePage, const char* defaultChar, bool* usedDefault) override;
};

class UTF8_TextFileReader : public TextFileReader {
public:
    using TextFileReader::TextFileReader;
    ~UTF8_TextFileReader() override;
    int ReadChar() override;
    int ReadLine(void** line, int codePage, const char* defaultChar, bool* usedDefault) override;

private:
    void* m_lineBytes = nullptr;
};

class TextFileWriter {
public:
    TextFileWriter(const wxString& fileName, int fd, int bufferSize);
    virtual ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    virtual int WriteChar(int ch, int codePage, const char* defaultChar, bool* usedDefault);
    virtual int WriteText(const char16_t* text, size_t count, int codePage, const char* defaultChar,
                          bool* usedDefault);
    virtual int WriteByteOrderMark();

    // Writes out what the buffer holds; 0, or -2 with the bytes kept.
    int Flush();

protected:
    int Append(const void* data, size_t size);

    const wxString& m_fileName;
    int m_fd;
    size_t m_bufferSize;
    uint8_t* m_buffer = nullptr;
    size_t m_count = 0;
};

class ANSI_TextFileWriter : public TextFileWriter {
public:
    using TextFileWriter::TextFileWriter;
    ~ANSI_TextFileWriter() override;
    int WriteChar(int ch, int codePage, const char* defaultChar, bool* usedDefault) override;
    int WriteText(const char16_t* text, size_t count, int codePage, const char* defaultChar,
                  bool* usedDefault) override;

private:
    void* m_convert = nullptr;
};

class UTF16LE_TextFileWriter : public TextFileWriter {
public:
    using TextFileWriter::TextFileWriter;
    int WriteChar(int ch, int codePage, const char* defaultChar, bool* usedDefault) override;
    int WriteText(const char16_t* text, size_t count, int codePage, const char* defaultChar,
                  bool* usedDefault) override;
    int WriteByteOrderMark() override;
};

class UTF16BE_TextFileWriter : public TextFileWriter {
public:
    using TextFileWriter::TextFileWriter;
    ~UTF16BE_TextFileWriter() override;
    int WriteChar(int ch, int codePage, const char* defaultChar, bool* usedDefault) override;
    int WriteText(const char16_t* text, size_t count, int codePage, const char* defaultChar,
                  bool* usedDefault) override;
    int WriteByteOrderMark() override;

private:
    void* m_swap = nullptr;
};

class UTF8_TextFileWriter : public TextFileWriter {
public:
    using TextFileWriter::TextFileWriter;
    int WriteChar(int ch, int codePage, const char* defaultChar, bool* usedDefault) override;
    int WriteText(const char16_t* text, size_t count, int codePage, const char* defaultChar,
                  bool* usedDefault) override;
    int WriteByteOrderMark() override;
};

// One open text file. Results: 0 success, -1 end of file, -2 failure (GetTextFileErrorText says why).
class TextFile {
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Mode 1 reads an existing file, 2 creates or truncates, 3 appends (creating it when missing). The
    // flags' low byte is the encoding. A buffer size of 0 means 4096 bytes.
    int OpenTextFile(const wxString& fileName, int mode, uint32_t flags, int bufferSize = 0);

    int ReadLine(bool* usedDefault, void** line);
    int ReadChar();
    int WriteString(bool* usedDefault, std::u16string_view text);
    int WriteString(bool* usedDefault, const wxString& text);
    int WriteChar(bool* usedDefault, int ch);
    // The text of a string id of the resource library (below 0x10000) or of a format, filled in.
    template <typename... Args> int WriteFormatted(bool* usedDefault, UINT formatId, Args... args) {
        return WriteString(usedDefault, FormatResourceMessage(formatId, args...));
    }
    template <typename... Args> int WriteFormatted(bool* usedDefault, const wxString& format, Args... args) {
        return WriteString(usedDefault, FormatResourceMessage(format, args...));
    }

    void SetDefaultChar(const char* defaultChar);
    void SetRawAnsi(bool raw) { m_rawAnsi = raw; }
    bool IsRawAnsi() const { return m_rawAnsi; }
    // Writes out what is buffered and closes; a written file replaces the old one only now, and only when
    // every write succeeded. The line buffer (may be null) is freed when reading. Closed: 0.
    int Close(void* line = nullptr);

    int GetMode() const { return m_mode; }
    int GetEncoding() const { return m_encoding; }

    // The resource library's string (an id below 0x10000) or the format itself, filled in by our own code
    // (sheetbase::FillFields: a language pack's text never reaches printf), cut at 8192.
    template <typename... Args> static wxString FormatResourceMessage(UINT formatId, Args... args) {
        return CutMessage(sheetbase::FillFields(ResourceFormat(formatId), {args...}));
    }
    template <typename... Args> static wxString FormatResourceMessage(const wxString& format, Args... args) {
        return CutMessage(sheetbase::FillFields(format, {args...}));
    }

private:
    int CreateTextFileReader();
    void CreateTextFileWriter();
    // The pending byte-order mark, written once before the first text.
    int WritePendingMark();
    static wxString ResourceFormat(UINT id);
    static wxString CutMessage(const wxString& text);

    int m_fd = -1;
    TextFileReader* m_reader = nullptr;
    TextFileWriter* m_writer = nullptr;
    char* m_defaultChar = nullptr;
    wxString m_fileName;
    int m_mode = TEXT_MODE_CLOSED;
    int m_encoding = TEXT_ENCODING_DETECT;
    uint32_t m_flags = 0;
    bool m_rawAnsi = false;
    int m_bufferSize = 0;
    bool m_markPending = false;
    int m_codePage = 0;
    // Writing: the temporary file that replaces the named one at Close, and whether a write failed.
    std::string m_tempPath;
    bool m_writeFailed = false;
};

// The calling thread's last text-file failure; null until the first.
const wchar_t* GetTextFileErrorText();
// The system's text for an error code; empty when it has none.
wxString GetSystemErrorText(int code);
// Keeps the text of a failure (a string id or a format, filled in) as the thread's error text; errno is
// left as it was.
void SetTextFileErrorText(const wxString& text);
template <typename... Args> void SetTextFileError(UINT formatId, Args... args) {
    const int saved = errno;
    SetTextFileErrorText(TextFile::FormatResourceMessage(formatId, args...));
    errno = saved;
}
