/*
 * Reads and writes text files in ANSI, UTF-16LE, UTF-16BE or UTF-8, handing lines out in growable
 * buffers that carry a hidden size header. Opening settles the encoding, if need be from a byte
 * order mark or the file's bytes, and creates a reader or a writer that borrows the open
 * descriptor. Reading runs from Fill through raw units or raw lines into the decoder of that
 * encoding. Writing runs through an encoder and Append into a temporary file, which Close flushes,
 * syncs and renames over the named file, so new text appears under its name at Close and not
 * before. Error texts are kept per thread.
 */
#include "Sheetbase/TextFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Ansi.h"
#include "Platform/Packed.h"
#include "Respack/Respack.h"

// The UTF-16LE reader and writer move units between file and memory without conversion, and the
// big-endian reader swaps into this order. A big-endian host would need swaps in all of them.
static_assert(std::endian::native == std::endian::little, "UTF-16LE lines are handed out as they are read");

// ---- Text buffers

namespace {

// Sits directly before the bytes a caller sees. Callers hold the address after it, so such a
// pointer must go to FreeTextBuffer and not to free().
struct BufferHeader {
    // Usable bytes after the header, a multiple of 1024.
    uint32_t capacity;
    // Bytes asked for in the last resize, which for a line includes its terminator.
    uint32_t length;
};

// Steps back from the caller's pointer to the header. The pointer must be one that
// ResizeTextBuffer returned and must not be null.
BufferHeader* HeaderOf(const void* buffer) {
    return reinterpret_cast<BufferHeader*>(static_cast<char*>(const_cast<void*>(buffer)) -
                                           sizeof(BufferHeader));
}

constexpr size_t kDefaultBufferSize = 4096;
constexpr size_t kMessageLimit = 8192;

} // namespace

// Grows a buffer or creates one when given null; it does not shrink. The block may move, so the
// caller must store the result over its old pointer, as each reader does with *line.
void* ResizeTextBuffer(void* buffer, size_t size) {
    if (buffer && HeaderOf(buffer)->capacity >= size) {
        HeaderOf(buffer)->length = static_cast<uint32_t>(size);
        return buffer;
    }
    // Rounds up to whole kilobytes so that a slowly growing line seldom reallocates: 1025 becomes
    // 2048, and 0 becomes the minimum of 1024.
    const size_t capacity = std::max<size_t>((size + 1023) / 1024 * 1024, 1024);
    void* block = std::realloc(buffer ? HeaderOf(buffer) : nullptr, sizeof(BufferHeader) + capacity);
    // A failed realloc leaves the old block alive, so the caller's pointer stays valid and still
    // has to be freed.
    if (!block)
        throw std::bad_alloc();
    auto* header = static_cast<BufferHeader*>(block);
    // A new block starts zeroed. When an existing one grows, its contents are kept but the added
    // tail is undefined, so callers write their own terminator.
    if (!buffer)
        std::memset(header + 1, 0, capacity);
    header->capacity = static_cast<uint32_t>(capacity);
    header->length = static_cast<uint32_t>(size);
    return header + 1;
}

void FreeTextBuffer(void* buffer) {
    if (buffer)
        std::free(HeaderOf(buffer));
}

void* CopyTextBuffer(const void* buffer) {
    if (!buffer)
        return nullptr;
    const BufferHeader* header = HeaderOf(buffer);
    // Asking for the full capacity, already a multiple of 1024, gives the copy the same capacity;
    // the resize records that as the length, which is why the real length is put back below.
    void* copy = ResizeTextBuffer(nullptr, header->capacity);
    std::memcpy(copy, buffer, header->capacity);
    HeaderOf(copy)->length = header->length;
    return copy;
}

// A byte count of the last requested size, not the length of the text; null counts as 0.
size_t GetTextBufferLength(const void* buffer) {
    return buffer ? HeaderOf(buffer)->length : 0;
}
size_t GetTextBufferCapacity(const void* buffer) {
    return buffer ? HeaderOf(buffer)->capacity : 0;
}

// Takes a line of UTF-16 units in host order and stops at the first zero unit or at the recorded
// length, so a buffer without a terminator is not read past its length.
wxString TextBufferToString(const void* line) {
    if (!line)
        return wxString();
    const auto* units = static_cast<const char16_t*>(line);
    const size_t limit = GetTextBufferLength(line) / 2;
    size_t n = 0;
    while (n < limit && units[n] != 0)
        ++n;
    return plat::FromUtf16(std::u16string_view(units, n));
}

// ---- Error texts

namespace {

// Kept apart from the text so that an empty error text still differs from no error at all. Nothing
// here resets it after a later success.
thread_local bool tl_hasError = false;
thread_local std::wstring tl_errorText;

} // namespace

// The pointer belongs to this thread's string and holds until the next SetTextFileErrorText on the
// same thread.
const wchar_t* GetTextFileErrorText() {
    return tl_hasError ? tl_errorText.c_str() : nullptr;
}

void SetTextFileErrorText(const wxString& text) {
    // The conversion and allocation below may change errno, which a caller may still want to look
    // at.
    const int saved = errno;
    tl_errorText = text.ToStdWstring();
    tl_hasError = true;
    errno = saved;
}

wxString GetSystemErrorText(int code) {
    char buffer[512] = {};
    // This is the GNU form, which returns the text and may leave the buffer untouched, so the
    // returned pointer is used and not the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text ? wxString::FromUTF8(text) : wxString();
}

wxString TextFile::ResourceFormat(UINT id) {
    wxString format = GetResString(id);
    // Bounds a format taken from resources before it is filled; CutMessage applies the same limit
    // to a finished text.
    if (format.length() > kMessageLimit)
        format.Truncate(kMessageLimit);
    return format;
}

wxString TextFile::CutMessage(const wxString& text) {
    return text.length() > kMessageLimit ? text.Left(kMessageLimit) : text;
}

// ---- Reading

namespace {

// Line ends as they lie in the file, since ReadRawLine and ReadRawUnit compare bytes before any
// decoding or swapping.
constexpr uint8_t kLF8[] = {0x0A};
constexpr uint8_t kCR8[] = {0x0D};
constexpr uint8_t kLF16LE[] = {0x0A, 0x00};
constexpr uint8_t kCR16LE[] = {0x0D, 0x00};
constexpr uint8_t kLF16BE[] = {0x00, 0x0A};
constexpr uint8_t kCR16BE[] = {0x00, 0x0D};

// Repeats a read that a signal interrupted. It may return fewer bytes than asked for; 0 means the
// end of the file, and a negative result leaves errno set.
ssize_t ReadSome(int fd, void* data, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// One write may take just part of the data, so the loop goes on from where it stopped. On false,
// errno is set and some bytes may already be in the file.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One UTF-8 character from a lead byte and the bytes that follow, by the lead byte's count; the following
// bytes' top bits are not checked. Returns the value, or -1 when the sequence is cut short.
template <typename NextByte> int DecodeUtf8(int lead, NextByte next) {
    int more = 0;
    int value = 0;
    if (lead < 0x80)
        return lead;
    // No sequence starts with F8 to FF, so such a byte becomes the replacement character without
    // consuming what follows.
    if (lead >= 0xF8)
        return 0xFFFD;
    if (lead < 0xE0) {
        more = 1;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        more = 2;
        value = lead & 0x0F;
    } else {
        more = 3;
        value = lead & 0x07;
    }
    // Each following byte adds six bits. For E2 82 AC the value goes from 2 to 0x82 to 0x20AC. A
    // negative result of next, end or failure, is passed on unchanged.
    for (int i = 0; i < more; ++i) {
        const int b = next();
        if (b < 0)
            return b;
        value = (value << 6) | (b & 0x3F);
    }
    return value;
}

// Whether the rest of the file, from where fd stands, is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF, no sequence cut by the end) holding at least one character beyond ASCII. -2 on a
// failed read, with errno set.
int ReadsAsUtf8(int fd) {
    // The state below lives outside the read loop, so a sequence split between two blocks is still
    // checked as one.
    uint8_t block[65536];
    // Continuation bytes still owed, and the range the next one must lie in (narrower after E0, ED, F0, F4).
    int owed = 0;
    uint8_t low = 0x80, high = 0xBF;
    bool beyondAscii = false;
    for (;;) {
        const ssize_t n = ReadSome(fd, block, sizeof block);
        if (n < 0)
            return -2;
        // Plain ASCII gives 0 as well: it reads the same either way, so it is no evidence for
        // UTF-8.
        if (n == 0)
            return owed == 0 && beyondAscii ? 1 : 0;
        for (ssize_t i = 0; i < n; ++i) {
            const uint8_t b = block[i];
            if (owed > 0) {
                if (b < low || b > high)
                    return 0;
                --owed;
                // Just the first byte after the lead has a narrowed range; the others may be
                // anything from 80 to BF.
                low = 0x80;
                high = 0xBF;
                continue;
            }
            if (b < 0x80)
                continue;
            beyondAscii = true;
            // C0 and C1 are left out because they could only encode values below 0x80, which makes
            // them overlong.
            if (b >= 0xC2 && b <= 0xDF) {
                owed = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                owed = 2;
                // After E0 a byte below A0 would be overlong, and after ED a byte above 9F would
                // give a surrogate: ED A0 80 stands for D800.
                low = b == 0xE0 ? 0xA0 : 0x80;
                high = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                owed = 3;
                // After F0 a byte below 90 would give a value below 0x10000, and after F4 a byte
                // above 8F would pass U+10FFFF.
                low = b == 0xF0 ? 0x90 : 0x80;
                high = b == 0xF4 ? 0x8F : 0xBF;
            } else {
                return 0;
            }
        }
    }
}

} // namespace

// Size 0 means the default of 4096. A negative size allocates no buffer, and Fill then reports the
// end of the text at once. The descriptor stays the property of TextFile, which closes it.
TextFileReader::TextFileReader(const wxString& fileName, int fd, int bufferSize)
    : m_fileName(fileName), m_fd(fd),
      m_bufferSize(bufferSize == 0 ? kDefaultBufferSize : static_cast<size_t>(std::max(bufferSize, 0))) {
    if (bufferSize >= 0)
        m_buffer = new uint8_t[m_bufferSize];
}

TextFileReader::~TextFileReader() {
    delete[] m_buffer;
}

// The base class itself serves as the reader of an empty file: both its read methods report the
// end straight away.
int TextFileReader::ReadChar() {
    return -1;
}

int TextFileReader::ReadLine(void** line, int, const char*, bool*) {
    *line = ResizeTextBuffer(*line, 2);
    // Two zero bytes end the line for a caller that expects single bytes as well as for one that
    // expects UTF-16.
    std::memset(*line, 0, 2);
    return -1;
}

// Makes sure at least one whole unit lies at m_position. Returns 0 when it does, -1 at the end of
// the text and -2 when reading failed. It may move the buffered bytes, so pointers into m_buffer
// must be taken after the call.
int TextFileReader::Fill(size_t unitSize) {
    if (m_valid - m_position >= unitSize)
        return 0;
    if (!m_buffer || m_bufferSize < unitSize)
        return -1;
    // A partial unit moves to the front and is completed by the next read.
    const size_t left = m_valid - m_position;
    // With five valid bytes and two-byte units, four are consumed and the fifth moves to index 0,
    // where the next read adds its other half.
    std::memmove(m_buffer, m_buffer + m_position, left);
    m_position = 0;
    m_valid = left;
    while (m_valid < unitSize) {
        // Once the end was seen, no further read is tried. A single byte left over in a two-byte
        // file counts as the end.
        if (m_endOfFile)
            return -1;
        const ssize_t n = ReadSome(m_fd, m_buffer + m_valid, m_bufferSize - m_valid);
        if (n < 0) {
            // errno is saved first, because the calls that build the message may change it.
            const int code = errno;
            SetTextFileError(4237, code, m_fileName, GetSystemErrorText(code));
            return -2;
        }
        if (n == 0) {
            m_endOfFile = true;
            return -1;
        }
        m_valid += static_cast<size_t>(n);
    }
    return 0;
}

// Collects undecoded bytes up to the next line feed, over as many refills as the line needs, and
// drops the line end. *length excludes the terminator, while the buffer's own recorded length
// includes it. The buffer is reused from call to call, so its pointer may change.
int TextFileReader::ReadRawLine(void** line, size_t unitSize, const uint8_t* lf, const uint8_t* cr,
                                size_t* length) {
    size_t used = 0;
    *line = ResizeTextBuffer(*line, unitSize);
    bool took = false;
    int result = 0;
    while ((result = Fill(unitSize)) == 0) {
        // Only whole units are searched; stepping by unit keeps a 0A that is half of another
        // UTF-16 character from passing for a line feed.
        const size_t whole = (m_valid - m_position) / unitSize * unitSize;
        const uint8_t* start = m_buffer + m_position;
        size_t piece = 0;
        bool found = false;
        for (; piece < whole; piece += unitSize)
            if (std::memcmp(start + piece, lf, unitSize) == 0) {
                found = true;
                break;
            }
        // Recorded apart from the byte count, because an empty line, or a piece holding nothing
        // but a carriage return, adds no bytes and is a line all the same.
        took = true;
        size_t keep = piece;
        // Tested on each piece and not just on the one that ends in a line feed, so that a CR and
        // LF split by a refill still lose the CR. For "ab\r\n" piece is 3 and keep is 2.
        if (keep >= unitSize && std::memcmp(start + keep - unitSize, cr, unitSize) == 0)
            keep -= unitSize;
        *line = ResizeTextBuffer(*line, used + keep + unitSize);
        std::memcpy(static_cast<uint8_t*>(*line) + used, start, keep);
        used += keep;
        // Moves past the dropped carriage return too, hence piece and not keep; the line feed is
        // skipped separately once found.
        m_position += piece;
        if (found) {
            m_position += unitSize;
            break;
        }
    }
    // The last resize left one unit of room after the text for this terminator, also when no byte
    // was read.
    std::memset(static_cast<uint8_t*>(*line) + used, 0, unitSize);
    *length = used;
    // A last line without a line feed is still delivered as a line; the end is reported by the
    // call after it.
    if (result == 0 || took)
        return 0;
    return -1;
}

// Returns the next unit that is not a carriage return, so CR LF reaches the caller as a single
// '\n'. Negative results of Fill pass through.
int TextFileReader::ReadRawUnit(size_t unitSize, const uint8_t* cr) {
    for (;;) {
        const int result = Fill(unitSize);
        if (result != 0)
            return result;
        const uint8_t* p = m_buffer + m_position;
        m_position += unitSize;
        if (std::memcmp(p, cr, unitSize) == 0)
            continue;
        // Two bytes are joined low byte first; the big-endian reader swaps the result itself.
        return unitSize == 1 ? p[0] : p[0] | (p[1] << 8);
    }
}

ANSI_TextFileReader::ANSI_TextFileReader(TextFile& file, const wxString& fileName, int fd, int bufferSize)
    : TextFileReader(fileName, fd, bufferSize), m_file(file) {}

ANSI_TextFileReader::~ANSI_TextFileReader() {
    FreeTextBuffer(m_lineBytes);
}

int ANSI_TextFileReader::ReadChar() {
    return ReadRawUnit(1, kCR8);
}

// In raw mode the caller gets the file's bytes with a one-byte terminator. Otherwise the bytes go
// to m_lineBytes first and are widened one by one into UTF-16.
int ANSI_TextFileReader::ReadLine(void** line, int, const char*, bool*) {
    size_t length = 0;
    if (m_file.IsRawAnsi())
        return ReadRawLine(line, 1, kLF8, kCR8, &length);
    const int result = ReadRawLine(&m_lineBytes, 1, kLF8, kCR8, &length);
    const auto* bytes = static_cast<const unsigned char*>(m_lineBytes);
    // The line ends at an embedded zero byte if it has one. At the end of the text length is 0, so
    // the caller receives an empty line along with -1.
    const size_t n = strnlen(reinterpret_cast<const char*>(bytes), length);
    *line = ResizeTextBuffer(*line, (n + 1) * 2);
    auto* units = static_cast<char16_t*>(*line);
    for (size_t i = 0; i < n; ++i)
        units[i] = plat::AnsiCharToWide(bytes[i]);
    units[n] = 0;
    return result;
}

int UTF16LE_TextFileReader::ReadChar() {
    return ReadRawUnit(2, kCR16LE);
}

int UTF16LE_TextFileReader::ReadLine(void** line, int, const char*, bool*) {
    size_t length = 0;
    return ReadRawLine(line, 2, kLF16LE, kCR16LE, &length);
}

int UTF16BE_TextFileReader::ReadChar() {
    const int unit = ReadRawUnit(2, kCR16BE);
    // The bytes 00 41 arrive as 0x4100 and leave as 0x0041; negative results must skip the swap.
    return unit < 0 ? unit : ((unit & 0xFF) << 8) | (unit >> 8);
}

int UTF16BE_TextFileReader::ReadLine(void** line, int, const char*, bool*) {
    size_t length = 0;
    const int result = ReadRawLine(line, 2, kLF16BE, kCR16BE, &length);
    auto* units = static_cast<char16_t*>(*line);
    // Swapping in place ends at the first zero unit, which is also where TextBufferToString stops,
    // so units behind it keep the file's byte order.
    for (size_t i = 0; i < length / 2 && units[i] != 0; ++i)
        units[i] = static_cast<char16_t>((units[i] << 8) | (units[i] >> 8));
    return result;
}

UTF8_TextFileReader::~UTF8_TextFileReader() {
    FreeTextBuffer(m_lineBytes);
}

int UTF8_TextFileReader::ReadChar() {
    const int lead = ReadRawUnit(1, kCR8);
    if (lead < 0)
        return lead;
    // Gives a whole code point, which can exceed 0xFFFF, whereas ReadLine splits such a character
    // into two units.
    return DecodeUtf8(lead, [this] { return ReadRawUnit(1, kCR8); });
}

int UTF8_TextFileReader::ReadLine(void** line, int, const char*, bool*) {
    size_t length = 0;
    const int result = ReadRawLine(&m_lineBytes, 1, kLF8, kCR8, &length);
    const auto* bytes = static_cast<const unsigned char*>(m_lineBytes);
    const size_t n = strnlen(reinterpret_cast<const char*>(bytes), length);
    // Never more units than bytes: a four-byte sequence gives two.
    *line = ResizeTextBuffer(*line, (n + 1) * 2);
    auto* units = static_cast<char16_t*>(*line);
    size_t out = 0;
    size_t i = 0;
    while (i < n) {
        int value = DecodeUtf8(bytes[i++], [&]() -> int { return i < n ? bytes[i++] : -1; });
        // The line ended inside a sequence. One replacement character stands for the cut
        // remainder.
        if (value < 0)
            value = 0xFFFD;
        if (value > 0xFFFF) {
            // Leads F5 to F7 can yield values up to 0x1FFFFF, which have no surrogate pair, so
            // they are limited first.
            value = std::min(value, 0x10FFFF);
            units[out++] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            // Needs no subtraction, as 0x10000 has its low ten bits clear. U+1F600 becomes D83D
            // and DE00.
            units[out++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            units[out++] = static_cast<char16_t>(value);
        }
    }
    units[out] = 0;
    return result;
}

// ---- Writing

TextFileWriter::TextFileWriter(const wxString& fileName, int fd, int bufferSize)
    : m_fileName(fileName), m_fd(fd),
      m_bufferSize(bufferSize <= 0 ? kDefaultBufferSize : static_cast<size_t>(bufferSize)),
      m_buffer(new uint8_t[m_bufferSize]) {}

// Does not flush: bytes still buffered are lost unless Flush ran before, as Close takes care of.
TextFileWriter::~TextFileWriter() {
    delete[] m_buffer;
}

int TextFileWriter::WriteChar(int, int, const char*, bool*) {
    return -2;
}
int TextFileWriter::WriteText(const char16_t*, size_t, int, const char*, bool*) {
    return -2;
}
// Success without output, so that WritePendingMark can treat an encoding without a mark like the
// others.
int TextFileWriter::WriteByteOrderMark() {
    return 0;
}

int TextFileWriter::Flush() {
    if (m_count == 0)
        return 0;
    // On failure m_count stays as it is although part of the data may be on disk. TextFile then
    // discards the temporary file, so a repeated flush cannot harm the named one.
    if (!WriteAll(m_fd, m_buffer, m_count)) {
        const int code = errno;
        SetTextFileError(4238, code, m_fileName, GetSystemErrorText(code));
        return -2;
    }
    m_count = 0;
    return 0;
}

// Fills the buffer and flushes it only when more bytes are waiting. With 4090 of 4096 bytes used,
// appending 10 stores 6, flushes, then stores 4, which stay buffered until a later flush.
int TextFileWriter::Append(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        if (m_count == m_bufferSize && Flush() != 0)
            return -2;
        const size_t n = std::min(size, m_bufferSize - m_count);
        std::memcpy(m_buffer + m_count, p, n);
        m_count += n;
        p += n;
        size -= n;
    }
    return 0;
}

ANSI_TextFileWriter::~ANSI_TextFileWriter() {
    FreeTextBuffer(m_convert);
}

int ANSI_TextFileWriter::WriteChar(int ch, int codePage, const char* defaultChar, bool* usedDefault) {
    const char16_t unit = static_cast<char16_t>(ch & 0xFFFF);
    return WriteText(&unit, 1, codePage, defaultChar, usedDefault);
}

int ANSI_TextFileWriter::WriteText(const char16_t* text, size_t count, int, const char* defaultChar,
                                   bool* usedDefault) {
    // Just the first byte of the default string is used.
    const char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
    bool used = false;
    const std::string bytes = plat::WideToAnsi(std::u16string_view(text, count), fallback, &used);
    // Raised here but not cleared, since WriteString may send one text in several parts; it clears
    // the flag once at its start.
    if (usedDefault && used)
        *usedDefault = true;
    // The copy relies on the converted text taking no more than count * 2 + 1 bytes.
    m_convert = ResizeTextBuffer(m_convert, count * 2 + 1);
    std::memcpy(m_convert, bytes.data(), bytes.size());
    return Append(m_convert, bytes.size());
}

int UTF16LE_TextFileWriter::WriteChar(int ch, int, const char*, bool*) {
    const uint8_t bytes[] = {static_cast<uint8_t>(ch & 0xFF), static_cast<uint8_t>((ch >> 8) & 0xFF)};
    return Append(bytes, 2);
}

int UTF16LE_TextFileWriter::WriteText(const char16_t* text, size_t count, int, const char*, bool*) {
    // The units already have the file's byte order, as the assertion at the top guarantees.
    return Append(text, count * 2);
}

int UTF16LE_TextFileWriter::WriteByteOrderMark() {
    const uint8_t mark[] = {0xFF, 0xFE};
    return Append(mark, 2);
}

UTF16BE_TextFileWriter::~UTF16BE_TextFileWriter() {
    FreeTextBuffer(m_swap);
}

int UTF16BE_TextFileWriter::WriteChar(int ch, int, const char*, bool*) {
    const uint8_t bytes[] = {static_cast<uint8_t>((ch >> 8) & 0xFF), static_cast<uint8_t>(ch & 0xFF)};
    return Append(bytes, 2);
}

int UTF16BE_TextFileWriter::WriteText(const char16_t* text, size_t count, int, const char*, bool*) {
    // The caller's text is const, so the swapped bytes are built in a buffer of the writer's own,
    // kept for the next call.
    m_swap = ResizeTextBuffer(m_swap, count * 2);
    auto* bytes = static_cast<uint8_t*>(m_swap);
    for (size_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i] >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] & 0xFF);
    }
    return Append(bytes, count * 2);
}

int UTF16BE_TextFileWriter::WriteByteOrderMark() {
    const uint8_t mark[] = {0xFE, 0xFF};
    return Append(mark, 2);
}

namespace {

// Writes one to four bytes and returns how many; out needs room for four. U+00E9 becomes C3 A9.
// Surrogates are not looked for here, so pairs must be joined before the call.
size_t EncodeUtf8(uint32_t value, uint8_t* out) {
    if (value < 0x80) {
        out[0] = static_cast<uint8_t>(value);
        return 1;
    }
    if (value < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (value >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (value >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (value & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | ((value >> 18) & 0x07));
    out[1] = static_cast<uint8_t>(0x80 | ((value >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (value & 0x3F));
    return 4;
}

} // namespace

int UTF8_TextFileWriter::WriteChar(int ch, int, const char*, bool*) {
    uint8_t bytes[4];
    // The array is passed as a pointer, so it is filled by the time Append reads it, whichever
    // argument is evaluated first.
    return Append(bytes, EncodeUtf8(static_cast<uint32_t>(ch), bytes));
}

int UTF8_TextFileWriter::WriteText(const char16_t* text, size_t count, int, const char*, bool*) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t value = text[i];
        // A pair is joined into one value: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        // Both halves must come in the same call; WriteString keeps to that because it splits only
        // at line feeds.
        if (value >= 0xD800 && value <= 0xDBFF) {
            if (i + 1 < count) {
                const uint32_t low = text[++i];
                value = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00)
                                                       : 0xFFFD;
            } else {
                value = 0xFFFD;
            }
        }
        uint8_t bytes[4];
        if (Append(bytes, EncodeUtf8(value, bytes)) != 0)
            return -2;
    }
    return 0;
}

int UTF8_TextFileWriter::WriteByteOrderMark() {
    const uint8_t mark[] = {0xEF, 0xBB, 0xBF};
    return Append(mark, 3);
}

// ---- The file

namespace {

// A name beside the target that no other writer picks.
std::string TempNameFor(const std::string& path) {
    // The process id separates processes and the counter separates files within one, threads
    // included.
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Copies the whole of one open file into another; false with errno set on failure.
bool CopyFileContents(int from, int to) {
    // Starts at the current position of both files and leaves the target's at its end, where an
    // appending writer continues.
    uint8_t block[65536];
    for (;;) {
        const ssize_t n = ReadSome(from, block, sizeof block);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(to, block, static_cast<size_t>(n)))
            return false;
    }
}

} // namespace

TextFile::TextFile() = default;

// Closing also commits: a file still open for writing is renamed into place here if its writes
// succeeded, and the result is lost. Call Close directly to learn of a failure.
TextFile::~TextFile() {
    Close(nullptr);
}

// Returns 0, or -2 with an error text set. A file already open is closed first, which commits it
// if it was being written. The low byte of flags is the encoding.
int TextFile::OpenTextFile(const wxString& fileName, int mode, uint32_t flags, int bufferSize) {
    Close(nullptr);
    const std::string path = fileName.utf8_string();
    const int encoding = static_cast<int>(flags & 0xFF);
    int fd = -1;
    std::string temp;
    bool appendToData = false;
    int failure = 0;

    if (mode == TEXT_MODE_READ) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            failure = errno;
    } else {
        // The named file must be writable where it exists; the text goes to a temporary file beside it.
        const int existing = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        // This open neither creates nor truncates; it tests the permission. A missing file is
        // fine, as a new one will be made.
        if (existing < 0 && errno != ENOENT)
            failure = errno;
        struct stat old {};
        const bool hadFile = existing >= 0 && ::fstat(existing, &old) == 0;
        if (existing >= 0)
            ::close(existing);
        // O_EXCL refuses a name that exists, so a leftover file is not overwritten; the next
        // counter value is tried, up to 100 times.
        for (int attempt = 0; !failure && fd < 0 && attempt < 100; ++attempt) {
            temp = TempNameFor(path);
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                failure = errno;
        }
        if (!failure && fd < 0)
            failure = EEXIST;
        // The rename will replace the old file together with its permissions, so they are carried
        // over to the new one.
        if (!failure && hadFile && ::fchmod(fd, old.st_mode & 07777) != 0)
            failure = errno;
        // Appending starts with a copy of the old text, after which new text follows at the
        // descriptor's position.
        if (!failure && mode == TEXT_MODE_APPEND && hadFile && old.st_size > 0) {
            const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (source < 0 || !CopyFileContents(source, fd))
                failure = errno;
            if (source >= 0)
                ::close(source);
            appendToData = true;
        }
        if (failure && fd >= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            fd = -1;
        }
    }
    if (fd < 0) {
        if (!failure)
            failure = EINVAL;
        SetTextFileError(mode == TEXT_MODE_READ ? 4239 : 4240, fileName, failure,
                         GetSystemErrorText(failure));
        return -2;
    }

    m_fd = fd;
    m_fileName = fileName;
    m_mode = mode;
    // There is nothing to detect when writing, so that choice falls back to ANSI, also when
    // appending to an existing file.
    m_encoding = mode != TEXT_MODE_READ && encoding == TEXT_ENCODING_DETECT ? TEXT_ENCODING_ANSI : encoding;
    m_flags = flags;
    m_bufferSize = bufferSize;
    m_rawAnsi = false;
    // Empty when reading, which is how Close knows there is nothing to rename.
    m_tempPath = temp;
    m_writeFailed = false;
    if (mode == TEXT_MODE_READ)
        return CreateTextFileReader();
    // Text added behind existing data must not get a byte order mark in its middle.
    m_markPending = !appendToData;
    CreateTextFileWriter();
    return 0;
}

// Settles the encoding, leaves the descriptor at the first byte of text and creates the matching
// reader. On -2 no reader exists, so reads fail until the file is opened again.
int TextFile::CreateTextFileReader() {
    // Reads a single byte without buffering, so that after a matching mark the descriptor stands
    // right behind it; the reader starts from there with an empty buffer.
    auto readByte = [this]() -> int {
        uint8_t b = 0;
        const ssize_t n = ReadSome(m_fd, &b, 1);
        return n == 1 ? b : n == 0 ? -1 : -2;
    };
    auto fail = [this] {
        const int code = errno;
        SetTextFileError(4237, code, m_fileName, GetSystemErrorText(code));
        return -2;
    };
    // In the order of the encoding constants, which must be consecutive: the row number is the
    // encoding minus TEXT_ENCODING_UTF16LE.
    static const uint8_t marks[][3] = {{0xFF, 0xFE}, {0xFE, 0xFF}, {0xEF, 0xBB, 0xBF}};
    static const size_t markSizes[] = {2, 2, 3};

    int encoding = m_encoding;
    if (encoding >= TEXT_ENCODING_UTF16LE && encoding <= TEXT_ENCODING_UTF8) {
        // With a named encoding the mark is optional: a full match is skipped, anything else
        // rewinds to the start. With the flag set, a mark would be read as text.
        if (!(m_flags & TEXT_FLAG_NO_BOM_CHECK)) {
            const int which = encoding - TEXT_ENCODING_UTF16LE;
            for (size_t i = 0; i < markSizes[which]; ++i)
                if (readByte() != marks[which][i]) {
                    ::lseek(m_fd, 0, SEEK_SET);
                    break;
                }
        }
    } else if (encoding != TEXT_ENCODING_ANSI) {
        const int first = readByte();
        if (first == -2)
            return fail();
        // An empty file has no encoding to find, so m_encoding keeps its value and the base reader
        // reports the end.
        if (first == -1) {
            m_reader = new TextFileReader(m_fileName, m_fd, m_bufferSize);
            return 0;
        }
        encoding = TEXT_ENCODING_ANSI;
        for (int which = 0; which < 3; ++which) {
            // The three marks start with different bytes, so at most one can fit and the loop may
            // stop after trying it.
            if (first != marks[which][0])
                continue;
            size_t i = 1;
            for (; i < markSizes[which]; ++i) {
                const int b = readByte();
                if (b == -2)
                    return fail();
                if (b != marks[which][i])
                    break;
            }
            if (i == markSizes[which])
                encoding = TEXT_ENCODING_UTF16LE + which;
            break;
        }
        if (encoding == TEXT_ENCODING_ANSI) {
            // Without a mark, text that can only be UTF-8 is UTF-8: lists are saved that way more often
            // than not, and code-page text beyond ASCII is almost never valid UTF-8 by chance.
            ::lseek(m_fd, 0, SEEK_SET);
            // Reads on until the end or the first invalid byte, which is why the descriptor must
            // be seekable and is rewound before and after.
            const int utf8 = ReadsAsUtf8(m_fd);
            if (utf8 < 0)
                return fail();
            if (utf8 > 0)
                encoding = TEXT_ENCODING_UTF8;
            ::lseek(m_fd, 0, SEEK_SET);
        }
        // Stored so that the object tells the encoding in use and no longer the request to detect
        // it.
        m_encoding = encoding;
    }
    switch (encoding) {
    case TEXT_ENCODING_ANSI:
        m_reader = new ANSI_TextFileReader(*this, m_fileName, m_fd, m_bufferSize);
        break;
    case TEXT_ENCODING_UTF16LE:
        m_reader = new UTF16LE_TextFileReader(m_fileName, m_fd, m_bufferSize);
        break;
    case TEXT_ENCODING_UTF16BE:
        m_reader = new UTF16BE_TextFileReader(m_fileName, m_fd, m_bufferSize);
        break;
    default:
        m_reader = new UTF8_TextFileReader(m_fileName, m_fd, m_bufferSize);
        break;
    }
    return 0;
}

void TextFile::CreateTextFileWriter() {
    switch (m_encoding) {
    case TEXT_ENCODING_ANSI:
        m_writer = new ANSI_TextFileWriter(m_fileName, m_fd, m_bufferSize);
        break;
    case TEXT_ENCODING_UTF16LE:
        m_writer = new UTF16LE_TextFileWriter(m_fileName, m_fd, m_bufferSize);
        break;
    case TEXT_ENCODING_UTF16BE:
        m_writer = new UTF16BE_TextFileWriter(m_fileName, m_fd, m_bufferSize);
        break;
    case TEXT_ENCODING_UTF8:
        m_writer = new UTF8_TextFileWriter(m_fileName, m_fd, m_bufferSize);
        break;
    // Any other encoding leaves m_writer null, and WritePendingMark then answers each write with
    // -2.
    default:
        break;
    }
}

int TextFile::ReadLine(bool* usedDefault, void** line) {
    if (usedDefault)
        *usedDefault = false;
    if (!m_reader)
        return -2;
    return m_reader->ReadLine(line, m_codePage, m_defaultChar, usedDefault);
}

int TextFile::ReadChar() {
    return m_reader ? m_reader->ReadChar() : -2;
}

// Runs before each write but emits the mark once. It is written with the first call, even for an
// empty string; a file that is opened and closed without a write gets none.
int TextFile::WritePendingMark() {
    if (!m_writer)
        return -2;
    if (!m_markPending)
        return 0;
    const int result = m_writer->WriteByteOrderMark();
    if (result < 0) {
        m_writeFailed = true;
        return result;
    }
    m_markPending = false;
    return 0;
}

// Expects lines ending in a bare '\n' and writes each as "\r\n", unless the raw flag is set.
// "a\nb" goes out as "a", "\r\n" and "b". Returns 0 or a negative result.
int TextFile::WriteString(bool* usedDefault, std::u16string_view text) {
    if (usedDefault)
        *usedDefault = false;
    int result = WritePendingMark();
    if (result < 0 || text.empty())
        return result;
    auto write = [&](std::u16string_view part) {
        const int r = m_writer->WriteText(part.data(), part.size(), m_codePage, m_defaultChar, usedDefault);
        // Remembered until Close, which then keeps the old file even if later writes succeed.
        if (r < 0)
            m_writeFailed = true;
        return r;
    };
    if (m_flags & TEXT_FLAG_RAW_LINE_ENDS)
        return write(text);
    size_t start = 0;
    for (size_t lf = text.find(u'\n'); lf != std::u16string_view::npos; lf = text.find(u'\n', start)) {
        if ((result = write(text.substr(start, lf - start))) < 0 || (result = write(u"\r\n")) < 0)
            return result;
        start = lf + 1;
    }
    return start < text.size() ? write(text.substr(start)) : 0;
}

int TextFile::WriteString(bool* usedDefault, const wxString& text) {
    // The view is used within this one expression, so a temporary returned by ToUtf16 lives long
    // enough.
    return WriteString(usedDefault, std::u16string_view(plat::ToUtf16(text)));
}

int TextFile::WriteChar(bool* usedDefault, int ch) {
    if (usedDefault)
        *usedDefault = false;
    const int result = WritePendingMark();
    if (result < 0)
        return result;
    // Goes through WriteString for the same line-end rule; the mark is already out, so its own
    // check does nothing.
    if (ch == '\n')
        return WriteString(usedDefault, std::u16string_view(u"\n"));
    const int r = m_writer->WriteChar(ch, m_codePage, m_defaultChar, usedDefault);
    if (r < 0)
        m_writeFailed = true;
    return r;
}

// Keeps a copy of its own, and null removes it. Closing an open file drops the copy, so it has to
// be set again for the next one.
void TextFile::SetDefaultChar(const char* defaultChar) {
    std::free(m_defaultChar);
    m_defaultChar = defaultChar ? strdup(defaultChar) : nullptr;
}

// Finishes the file and resets the object; calling it again does nothing and returns 0. A caller
// that has been reading passes its line buffer to be freed.
int TextFile::Close(void* line) {
    if (m_mode == TEXT_MODE_CLOSED)
        return 0;
    int result = 0;
    if (m_writer) {
        result = m_writer->Flush();
        // The data must reach the disk before the rename, or a crash could leave the name pointing
        // at an incomplete file.
        if (result == 0 && ::fsync(m_fd) != 0) {
            const int code = errno;
            SetTextFileError(4238, code, m_fileName, GetSystemErrorText(code));
            result = -2;
        }
    }
    ::close(m_fd);
    if (!m_tempPath.empty()) {
        // The named file is replaced only by a complete text; after a failed write the old one stays.
        if (result == 0 && !m_writeFailed) {
            // The temporary file lies in the same directory, so the rename swaps the old text for
            // the new in one step.
            if (::rename(m_tempPath.c_str(), m_fileName.utf8_string().c_str()) != 0) {
                const int code = errno;
                SetTextFileError(4238, code, m_fileName, GetSystemErrorText(code));
                result = -2;
            }
        } else if (result == 0) {
            // The last flush went well but an earlier write did not, so the text has a gap and the
            // call must report failure.
            result = -2;
        }
        if (result != 0)
            ::unlink(m_tempPath.c_str());
    }
    m_fd = -1;
    m_mode = TEXT_MODE_CLOSED;
    // Freed only when a reader exists; after that the caller's pointer is dead. Without a reader
    // the buffer remains the caller's.
    if (m_reader)
        FreeTextBuffer(line);
    delete m_reader;
    delete m_writer;
    m_reader = nullptr;
    m_writer = nullptr;
    std::free(m_defaultChar);
    m_defaultChar = nullptr;
    m_fileName.clear();
    m_tempPath.clear();
    m_writeFailed = false;
    m_markPending = false;
    return result;
}
