// The text-file layer: encodings found by their marks, lines and characters read across buffer fills,
// line ends and byte-order marks written, failures reported by text, and written files replaced whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/dir.h>

#include "Platform/Packed.h"
#include "Sheetbase/TextFile.h"
#include "testing/TestEnv.h"

namespace {

// Ints let values such as 0xEF stand in a braced list without a narrowing error, and appending one
// by one keeps zero bytes, at which a string built from a plain literal would stop.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

std::string WriteFile(const std::string& bytes, const std::string& name = "t.txt") {
    const std::string path = suitetest::MakeTempDir() + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed out. Binary mode keeps CR and LF as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one pass over a file gave: the encoding reported right after opening, the lines in UTF-16,
// and the negative result that ended the reading. If last is still 0, no such result came within
// the line limit.
struct ReadResult {
    int encoding = -1;
    std::vector<std::u16string> lines;
    int last = 0;
};

// Every line of a file until the first negative result.
ReadResult ReadAll(const std::string& path, uint32_t flags, int bufferSize = 0) {
    ReadResult out;
    TextFile file;
    EXPECT_EQ(file.OpenTextFile(path, TEXT_MODE_READ, flags, bufferSize), 0);
    out.encoding = file.GetEncoding();
    // ReadLine gets the address of this pointer, so one buffer, null at first, serves the whole
    // loop. It goes to Close at the end and is not freed here.
    void* line = nullptr;
    // The limit keeps a reader that fails to report the end from looping forever.
    for (int i = 0; i < 100; ++i) {
        const int r = file.ReadLine(nullptr, &line);
        if (r != 0) {
            out.last = r;
            EXPECT_EQ(TextBufferToString(line), "");
            break;
        }
        out.lines.push_back(plat::ToUtf16(TextBufferToString(line)));
    }
    EXPECT_EQ(file.Close(line), 0);
    return out;
}

// Capacity moves in steps of 1024 bytes: 10 and 1024 fit in one step, 1025 needs 2048. The pointer
// has to be taken anew from each resize.
TEST(TextBuffer, GrowsInSteps_KeepsContents_AndShrinksOnlyItsLength) {
    void* b = ResizeTextBuffer(nullptr, 10);
    EXPECT_EQ(GetTextBufferCapacity(b), 1024u);
    EXPECT_EQ(GetTextBufferLength(b), 10u);
    std::memcpy(b, "abcdefghij", 10);
    b = ResizeTextBuffer(b, 1024);
    EXPECT_EQ(GetTextBufferCapacity(b), 1024u);
    b = ResizeTextBuffer(b, 1025);
    EXPECT_EQ(GetTextBufferCapacity(b), 2048u);
    EXPECT_EQ(std::string(static_cast<char*>(b), 10), "abcdefghij");
    b = ResizeTextBuffer(b, 3);
    EXPECT_EQ(GetTextBufferCapacity(b), 2048u);
    EXPECT_EQ(GetTextBufferLength(b), 3u);
    void* copy = CopyTextBuffer(b);
    EXPECT_EQ(GetTextBufferCapacity(copy), 2048u);
    EXPECT_EQ(GetTextBufferLength(copy), 3u);
    // The length is 3 by now, yet all ten bytes are compared: shrinking erased nothing, and the
    // copy took the bytes past the length too.
    EXPECT_EQ(std::string(static_cast<char*>(copy), 10), "abcdefghij");
    FreeTextBuffer(copy);
    FreeTextBuffer(b);
    FreeTextBuffer(nullptr);
    EXPECT_EQ(GetTextBufferLength(nullptr), 0u);
    EXPECT_EQ(GetTextBufferCapacity(nullptr), 0u);
}

TEST(TextFileRead, EncodingComesFromTheMarkOrTheForcedChoice) {
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t flags;
        int encoding;
        std::vector<std::u16string> lines;
    };
    // With flags of 0 the mark decides. EF BB without BF is no mark, so all three bytes are text
    // in the code page. In UTF-16 a last byte without its partner is dropped, like the c after ab.
    // Forced UTF-16LE skips its own mark unless the no-check flag is set, while forced ANSI keeps
    // EF BB BF as three characters.
    const Case cases[] = {
        {"UTF-8 mark", Bytes({0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}), 0, TEXT_ENCODING_UTF8, {u"h\u00e9"}},
        {"partial UTF-8 mark is ANSI", Bytes({0xEF, 0xBB, 'A'}), 0, TEXT_ENCODING_ANSI, {u"\u00ef\u00bbA"}},
        {"a lone FF is ANSI", Bytes({0xFF}), 0, TEXT_ENCODING_ANSI, {u"\u00ff"}},
        {"ANSI 0x80 is the euro", Bytes({'a', 0x80}), 0, TEXT_ENCODING_ANSI, {u"a\u20ac"}},
        {"UTF-16LE mark",
         Bytes({0xFF, 0xFE, 'a', 0, 0xAC, 0x20, '\r', 0, '\n', 0, 'b', 0}),
         0,
         TEXT_ENCODING_UTF16LE,
         {u"a\u20ac", u"b"}},
        {"UTF-16BE mark",
         Bytes({0xFE, 0xFF, 0, 'a', 0x20, 0xAC, 0, '\n', 0, 'b'}),
         0,
         TEXT_ENCODING_UTF16BE,
         {u"a\u20ac", u"b"}},
        {"UTF-16LE with an odd byte left",
         Bytes({0xFF, 0xFE, 'a', 0, 'b', 0, 'c'}),
         0,
         TEXT_ENCODING_UTF16LE,
         {u"ab"}},
        {"forced UTF-16LE without a mark",
         Bytes({'x', 0, 'y', 0}),
         TEXT_ENCODING_UTF16LE,
         TEXT_ENCODING_UTF16LE,
         {u"xy"}},
        {"forced UTF-16LE skips its mark",
         Bytes({0xFF, 0xFE, 'x', 0}),
         TEXT_ENCODING_UTF16LE,
         TEXT_ENCODING_UTF16LE,
         {u"x"}},
        {"forced UTF-16LE, mark kept as text",
         Bytes({0xFF, 0xFE, 'x', 0}),
         TEXT_ENCODING_UTF16LE | TEXT_FLAG_NO_BOM_CHECK,
         TEXT_ENCODING_UTF16LE,
         {u"\ufeffx"}},
        {"forced ANSI reads a mark as text",
         Bytes({0xEF, 0xBB, 0xBF, 'a'}),
         TEXT_ENCODING_ANSI,
         TEXT_ENCODING_ANSI,
         {u"\u00ef\u00bb\u00bfa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = ReadAll(WriteFile(c.bytes), c.flags);
        EXPECT_EQ(r.encoding, c.encoding);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.last, -1);
    }
}

// Lists are saved as UTF-8 without a mark more often than not; only text that cannot be UTF-8 is read in
// the code page.
TEST(TextFileRead, WithoutAMarkWellFormedUtf8IsUtf8AndAnythingElseTheCodePage) {
    // Long enough that the text is read in more than one piece.
    const std::string ascii(70000, 'a');
    const std::u16string wideAscii(ascii.begin(), ascii.end());
    const std::u16string pastFirstRead = wideAscii + u"\u00fc";
    // C3 lands at offset 65535 and BC at 65536, on either side of the 64 KiB boundary, so a
    // sequence begun in one piece has to be carried into the next.
    const std::u16string acrossReads = std::u16string(65535, u'a') + u"\u00fc";
    // The valid C3 BC at the start is outweighed by a lone 9C after 70000 letters. The whole file
    // then counts as code page text, so the first two bytes become two characters and 9C becomes
    // U+0153.
    const std::u16string strayFarOn = u"\u00c3\u00bc" + wideAscii + u"\u0153";
    struct Case {
        const char* what;
        std::string bytes;
        int encoding;
        std::vector<std::u16string> lines;
    };
    // Detection is strict. C0 AF and E0 80 AF are overlong spellings of the slash, ED A0 80 stands
    // for the surrogate D800 and F4 90 80 80 for 0x110000, so each turns its file into code page
    // text. Pure ASCII gives no evidence of UTF-8 and stays ANSI. The Polish literal is split
    // after C5 82 because the next letter, a, would otherwise be taken as another hex digit of the
    // escape.
    const Case cases[] = {
        {"Polish",
         "Cz\xC4\x99stotliwo\xC5\x9B\xC4\x87 wywo\xC5\x82"
         "awcza\r\nb",
         TEXT_ENCODING_UTF8,
         {u"Cz\u0119stotliwo\u015b\u0107 wywo\u0142awcza", u"b"}},
        {"capital umlaut", "M\xC3\x9CNCHEN", TEXT_ENCODING_UTF8, {u"M\u00dcNCHEN"}},
        {"four bytes", "\xF0\x9F\x93\xBB", TEXT_ENCODING_UTF8, {u"\U0001F4FB"}},
        {"a character past the first read", ascii + "\xC3\xBC", TEXT_ENCODING_UTF8, {pastFirstRead}},
        {"a character across two reads",
         std::string(65535, 'a') + "\xC3\xBC",
         TEXT_ENCODING_UTF8,
         {acrossReads}},
        {"ASCII only stays in the code page", "abc", TEXT_ENCODING_ANSI, {u"abc"}},
        {"code-page umlaut", "M\xDCNCHEN", TEXT_ENCODING_ANSI, {u"M\u00dcNCHEN"}},
        {"code-page bytes that start like UTF-8",
         "\xC3\xA9t\xE9",
         TEXT_ENCODING_ANSI,
         {u"\u00c3\u00a9t\u00e9"}},
        {"an overlong form", "a\xC0\xAF", TEXT_ENCODING_ANSI, {u"a\u00c0\u00af"}},
        {"an overlong three bytes", "\xE0\x80\xAF", TEXT_ENCODING_ANSI, {u"\u00e0\u20ac\u00af"}},
        {"an encoded surrogate", "\xED\xA0\x80", TEXT_ENCODING_ANSI, {u"\u00ed\u00a0\u20ac"}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", TEXT_ENCODING_ANSI, {u"\u00f4\u0090\u20ac\u20ac"}},
        {"a sequence cut by the end", "ab\xC3", TEXT_ENCODING_ANSI, {u"ab\u00c3"}},
        {"a stray continuation byte far on", "\xC3\xBC" + ascii + "\x9C", TEXT_ENCODING_ANSI, {strayFarOn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = ReadAll(WriteFile(c.bytes), TEXT_ENCODING_DETECT);
        EXPECT_EQ(r.encoding, c.encoding);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.last, -1);
    }
    // A forced code page reads UTF-8 bytes as they are.
    const ReadResult forced = ReadAll(WriteFile("M\xC3\x9C"), TEXT_ENCODING_ANSI);
    EXPECT_EQ(forced.lines, std::vector<std::u16string>{u"M\u00c3\u0153"});
}

TEST(TextFileRead, AnEmptyFileEndsAtOnceAndKeepsTheDetectChoice) {
    const ReadResult r = ReadAll(WriteFile(""), TEXT_ENCODING_DETECT);
    EXPECT_EQ(r.encoding, TEXT_ENCODING_DETECT);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.last, -1);
    TextFile file;
    ASSERT_EQ(file.OpenTextFile(WriteFile(""), TEXT_MODE_READ, 0), 0);
    EXPECT_EQ(file.ReadChar(), -1);
}

TEST(TextFileRead, LinesEndAtLfWithOneCrDropped_AcrossEveryBufferSize) {
    struct Case {
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    // An LF closes a line and does not open another: ab LF LF gives ab and one empty line. Text
    // after the last LF still counts as a line.
    const Case cases[] = {
        {"ab\r\ncd", {u"ab", u"cd"}},
        {"ab\n\n", {u"ab", u""}},
        {"\n", {u""}},
        {"one line, no end", {u"one line, no end"}},
    };
    // Buffers of 1 to 5 bytes split every CR LF between two fills somewhere.
    for (int bufferSize : {1, 2, 3, 4, 5, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes + " buffer " + std::to_string(bufferSize));
            const ReadResult r = ReadAll(WriteFile(c.bytes), TEXT_ENCODING_ANSI, bufferSize);
            EXPECT_EQ(r.lines, c.lines);
            EXPECT_EQ(r.last, -1);
        }
    }
    // A CR before the CR LF stays when both lie in one fill.
    EXPECT_EQ(ReadAll(WriteFile("ab\r\r\ncd\n"), 0).lines, (std::vector<std::u16string>{u"ab\r", u"cd"}));
    // The same in UTF-16 with a buffer of 3 bytes, so that units straddle fills.
    const std::string utf16 = Bytes({0xFF, 0xFE, 'a', 0, 'b', 0, '\r', 0, '\n', 0, 'c', 0});
    EXPECT_EQ(ReadAll(WriteFile(utf16), 0, 3).lines, (std::vector<std::u16string>{u"ab", u"c"}));
}

TEST(TextFileRead, Utf8LinesDecodeSurrogatesAndCutSequences) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string line;
    };
    // The forced decoder is lenient where detection is strict. 80 is taken as a two-byte lead
    // without payload bits, so 80 81 gives 0 shifted left by 6 plus 1, which is U+0001. The cut E2
    // 82 becomes a single U+FFFD, and after F8 decoding goes on at the next byte.
    const Case cases[] = {
        {"four bytes become a pair", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {"cut sequence", Bytes({'x', 0xE2, 0x82}), u"x\ufffd"},
        {"F8 and above", Bytes({0xF8, 'a'}), u"\ufffda"},
        {"stray continuation is a two-byte lead", Bytes({0x80, 0x81}), u"\u0001"},
        {"text ends at NUL", Bytes({'a', 0, 'b'}), u"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = ReadAll(WriteFile(c.bytes), TEXT_ENCODING_UTF8);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.lines[0], c.line);
    }
}

TEST(TextFileRead, CharactersSkipCrs_InEveryEncoding) {
    struct Case {
        std::string bytes;
        std::vector<int> chars;
    };
    // Results are whole code points, so F0 9F 98 80 comes back as the one number 0x1F600 and not
    // as a surrogate pair. An LF is handed out while a CR is passed over. The q that ends the
    // UTF-16LE case is half a unit and gives nothing.
    const Case cases[] = {
        {"a\r\nb", {'a', '\n', 'b'}},
        {Bytes({0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80, '\r', 0xE2, 0x82, 0xAC}), {0x1F600, 0x20AC}},
        {Bytes({0xFE, 0xFF, 0x20, 0xAC, 0, '\r', 0, 'z'}), {0x20AC, 'z'}},
        {Bytes({0xFF, 0xFE, 0xAC, 0x20, '\r', 0, 'z', 0, 'q'}), {0x20AC, 'z'}},
    };
    for (const Case& c : cases) {
        TextFile file;
        ASSERT_EQ(file.OpenTextFile(WriteFile(c.bytes), TEXT_MODE_READ, 0), 0);
        std::vector<int> got;
        for (int ch = file.ReadChar(); ch >= 0; ch = file.ReadChar())
            got.push_back(ch);
        EXPECT_EQ(got, c.chars);
        EXPECT_EQ(file.ReadChar(), -1);
    }
}

TEST(TextFileRead, RawAnsiHandsOutTheBytes) {
    TextFile file;
    ASSERT_EQ(file.OpenTextFile(WriteFile(Bytes({'a', 0x80, '\n'})), TEXT_MODE_READ, TEXT_ENCODING_ANSI), 0);
    EXPECT_FALSE(file.IsRawAnsi());
    // Raw mode is switched on after opening and before the first line. The buffer then holds 0x80
    // itself instead of a converted euro sign, while the LF is still dropped.
    file.SetRawAnsi(true);
    void* line = nullptr;
    ASSERT_EQ(file.ReadLine(nullptr, &line), 0);
    EXPECT_EQ(std::string(static_cast<char*>(line)), Bytes({'a', 0x80}));
    file.Close(line);
}

// Writes the text in one call and returns the bytes of the finished file. Close has to come before
// ReadFile, because in write mode the target gets its new text only then. In append mode the
// result includes what was there before.
std::string WriteWith(uint32_t flags, const std::u16string& text, int mode = TEXT_MODE_WRITE,
                      const std::string& path = "") {
    const std::string target = path.empty() ? suitetest::MakeTempDir() + "/out.txt" : path;
    TextFile file;
    EXPECT_EQ(file.OpenTextFile(target, mode, flags), 0);
    EXPECT_EQ(file.WriteString(nullptr, text), 0);
    EXPECT_EQ(file.Close(), 0);
    return ReadFile(target);
}

TEST(TextFileWrite, LineEndsMarksAndEncodings) {
    struct Case {
        const char* what;
        uint32_t flags;
        std::u16string text;
        std::string bytes;
    };
    // Unless line ends are raw, an LF gains a CR whatever precedes it, so CR LF turns into CR CR
    // LF. The high surrogate D83D followed by A uses up both units and writes one EF BF BD, so
    // only the b survives. A lone low surrogate is encoded as it stands: DC00 gives ED B0 80.
    const Case cases[] = {
        {"LF becomes CR LF", TEXT_ENCODING_ANSI, u"a\nb", "a\r\nb"},
        {"a CR stays", TEXT_ENCODING_ANSI, u"a\r\nb\n", "a\r\r\nb\r\n"},
        {"raw line ends", TEXT_ENCODING_ANSI | TEXT_FLAG_RAW_LINE_ENDS, u"a\nb", "a\nb"},
        {"detect writes ANSI", TEXT_ENCODING_DETECT, u"\u20ac\u00e9", Bytes({0x80, 0xE9})},
        {"UTF-16LE", TEXT_ENCODING_UTF16LE, u"a\n", Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0})},
        {"UTF-16BE", TEXT_ENCODING_UTF16BE, u"\u20ac", Bytes({0xFE, 0xFF, 0x20, 0xAC})},
        {"UTF-8 U+FFFF", TEXT_ENCODING_UTF8, u"\uffff", Bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBF, 0xBF})},
        {"UTF-8 pair", TEXT_ENCODING_UTF8, u"\U0001F600", Bytes({0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80})},
        {"UTF-8 high surrogate then A", TEXT_ENCODING_UTF8, std::u16string{char16_t(0xD83D), u'A', u'b'},
         Bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBF, 0xBD, 'b'})},
        {"UTF-8 lone low surrogate", TEXT_ENCODING_UTF8, std::u16string{char16_t(0xDC00)},
         Bytes({0xEF, 0xBB, 0xBF, 0xED, 0xB0, 0x80})},
        {"UTF-8 empty text still gets its mark", TEXT_ENCODING_UTF8, u"", Bytes({0xEF, 0xBB, 0xBF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WriteWith(c.flags, c.text), c.bytes);
    }
}

TEST(TextFileWrite, AnsiReportsCharactersWithoutAForm) {
    const std::string path = suitetest::MakeTempDir() + "/out.txt";
    TextFile file;
    ASSERT_EQ(file.OpenTextFile(path, TEXT_MODE_WRITE, TEXT_ENCODING_ANSI), 0);
    // Starting at true shows that the call sets the flag afresh: it falls to false for "ok", rises
    // for U+0416, which the code page lacks and # replaces, and falls again for the newline.
    bool used = true;
    EXPECT_EQ(file.WriteString(&used, u"ok"), 0);
    EXPECT_FALSE(used);
    file.SetDefaultChar("#");
    EXPECT_EQ(file.WriteString(&used, u"\u0416"), 0);
    EXPECT_TRUE(used);
    EXPECT_EQ(file.WriteChar(&used, '\n'), 0);
    EXPECT_FALSE(used);
    EXPECT_EQ(file.WriteChar(&used, 0x20AC), 0);
    EXPECT_EQ(file.WriteFormatted(nullptr, wxString("%d-%s"), 7, "x"), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadFile(path), Bytes({'o', 'k', '#', '\r', '\n', 0x80, '7', '-', 'x'}));
}

TEST(TextFileWrite, AppendingKeepsTheTextAndWritesNoSecondMark) {
    const std::string dir = suitetest::MakeTempDir();
    const std::string path = dir + "/a.txt";
    WriteWith(TEXT_ENCODING_UTF16LE, u"a", TEXT_MODE_WRITE, path);
    EXPECT_EQ(WriteWith(TEXT_ENCODING_UTF16LE, u"b", TEXT_MODE_APPEND, path),
              Bytes({0xFF, 0xFE, 'a', 0, 'b', 0}));
    // An existing but empty file still gets a mark, so what counts is that it holds no bytes, not
    // that it is new.
    std::ofstream(dir + "/empty.txt").close();
    EXPECT_EQ(WriteWith(TEXT_ENCODING_UTF16LE, u"c", TEXT_MODE_APPEND, dir + "/empty.txt"),
              Bytes({0xFF, 0xFE, 'c', 0}));
    EXPECT_EQ(WriteWith(TEXT_ENCODING_UTF8, u"d", TEXT_MODE_APPEND, dir + "/new.txt"),
              Bytes({0xEF, 0xBB, 0xBF, 'd'}));
}

TEST(TextFileWrite, TheOldFileStaysUntilTheNewOneIsClosedWhole) {
    const std::string dir = suitetest::MakeTempDir();
    const std::string path = dir + "/keep.txt";
    std::ofstream(path) << "old";
    // An explicit 0640 lets the check below tell a kept mode from the one a new file would
    // normally get.
    chmod(path.c_str(), 0640);
    {
        TextFile file;
        // A buffer of 4 is far smaller than the 31 characters written, so the text cannot simply
        // wait there for Close, and the target must still read "old" meanwhile.
        ASSERT_EQ(file.OpenTextFile(path, TEXT_MODE_WRITE, TEXT_ENCODING_ANSI, 4), 0);
        EXPECT_EQ(file.WriteString(nullptr, u"new text longer than the buffer"), 0);
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(file.Close(), 0);
    }
    EXPECT_EQ(ReadFile(path), "new text longer than the buffer");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing but the file itself is left in the folder.
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(dir, &files), 1u);
    // A file opened and closed without a write is empty.
    TextFile file;
    // No mark appears although the encoding is UTF-8: it goes out with the first write, even an
    // empty one, and not on opening or closing.
    ASSERT_EQ(file.OpenTextFile(path, TEXT_MODE_WRITE, TEXT_ENCODING_UTF8), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(file.Close(), 0);
}

TEST(TextFileErrors, FailuresAreNegativeWithTheThreadsText) {
    const std::string dir = suitetest::MakeTempDir();
    TextFile file;
    // A failed open gives -2 and leaves the object closed, so it can be opened again without a
    // Close.
    EXPECT_EQ(file.OpenTextFile(dir + "/missing.txt", TEXT_MODE_READ, 0), -2);
    EXPECT_EQ(file.GetMode(), TEXT_MODE_CLOSED);
    ASSERT_NE(GetTextFileErrorText(), nullptr);
    EXPECT_EQ(wxString(GetTextFileErrorText()),
              "Cannot open file:\n\n" + dir + "/missing.txt\n\nerror 2 (No such file or directory)");

    EXPECT_EQ(file.OpenTextFile(dir + "/no/such/folder.txt", TEXT_MODE_WRITE, 0), -2);
    EXPECT_TRUE(wxString(GetTextFileErrorText()).StartsWith("Cannot open file for writing:\n\n" + dir));

    // A second thread has its own text; a success clears nothing.
    std::thread([] { EXPECT_EQ(GetTextFileErrorText(), nullptr); }).join();
    ASSERT_EQ(file.OpenTextFile(WriteFile("x"), TEXT_MODE_READ, 0), 0);
    // The open just before succeeded, yet the text is still that of the earlier write failure.
    // Callers have to go by the result first and read the text only after a failure.
    EXPECT_TRUE(wxString(GetTextFileErrorText()).StartsWith("Cannot open file for writing"));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.WriteString(nullptr, u"closed"), -2);
}

TEST(TextFileErrors, AFailedReadEndsTheLinesWithItsText) {
    const std::string dir = suitetest::MakeTempDir();
    // A folder opens but cannot be read: detection fails at once, a forced encoding at the first line.
    TextFile file;
    EXPECT_EQ(file.OpenTextFile(dir, TEXT_MODE_READ, TEXT_ENCODING_DETECT), -2);
    EXPECT_EQ(wxString(GetTextFileErrorText()), "Error 21 reading file:\n\n" + dir + "\n\n(Is a directory)");
    ASSERT_EQ(file.OpenTextFile(dir, TEXT_MODE_READ, TEXT_ENCODING_ANSI), 0);
    void* line = nullptr;
    // A known text is planted so that the check after ReadLine proves a new one was set. ReadLine
    // gives -1 for a failed read just as for the end of the file, so the text is what tells them
    // apart.
    SetTextFileErrorText("none");
    EXPECT_EQ(file.ReadLine(nullptr, &line), -1);
    EXPECT_TRUE(wxString(GetTextFileErrorText()).StartsWith("Error 21 reading file:"));
    // ReadChar does separate the two: -2 for a failed read, -1 for the end.
    EXPECT_EQ(file.ReadChar(), -2);
    EXPECT_EQ(file.Close(line), 0);
}

} // namespace
