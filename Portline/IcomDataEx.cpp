/*
 * Translates between a radio's memory image and the framed byte stream that carries it.
 * ConvertFromImage builds a binary or text stream, as IsBinary decides, in a local vector and
 * copies it out only when it is whole. ConvertToImage parses a received stream into m_image and
 * reports a bad one through Fail. For binary output BinaryPieces decides how the image is cut and
 * BuildBinary frames each cut. m_streamLength is the room or the number of bytes on entry and,
 * after writing, the length produced.
 */
#include "Portline/IcomDataEx.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <wx/app.h>

#include "Platform/MessageBox.h"
#include "Respack/Respack.h"
#include "Sheetbase/FormExEx.h"
#include "Sheetbase/IcomData.h"
#include "Sheetbase/SuiteHelpers.h"

using sheetbase::IcomChecksum;

namespace {

constexpr size_t kMaxEndText = 49;
constexpr BYTE kEscape = 0xFF;

// Format 4: 64-byte frames up to the first piece, then these pieces; the bytes between them are not sent.
constexpr uint32_t kFormat4Pieces = 0x1E500;
constexpr struct {
    uint32_t address;
    int bytes;
} kFormat4Tail[] = {{0x1E500, 7},  {0x1E50A, 54}, {0x1E540, 64}, {0x1E580, 64}, {0x1E5C0, 15}, {0x1E5D2, 25},
                    {0x1E5EC, 20}, {0x1E600, 64}, {0x1E640, 64}, {0x1E680, 24}, {0x1E714, 44}, {0x1E740, 64},
                    {0x1E780, 64}, {0x1E7C0, 64}, {0x1E800, 64}, {0x1E840, 64}, {0x1E880, 64}, {0x1E8C0, 64},
                    {0x1E900, 64}, {0x1E940, 64}, {0x1E980, 64}, {0x1E9C0, 64}};

// Format 7: the pieces between the two runs of 64-byte frames, for the standard image and for the large
// one (every address 0x400 higher, five pieces different). Pieces of no bytes are left out.
constexpr DWORD kFormat7LargeImage = 241920;
struct Format7Piece {
    uint32_t address;
    int bytes;
    uint32_t largeAddress;
    int largeBytes;
};
constexpr Format7Piece kFormat7Middle[] = {
    {0x37540, 51, 0x37940, 51}, {0x37578, 8, 0x37978, 8},   {0x37580, 64, 0x37980, 64},
    {0x375C0, 64, 0x379C0, 64}, {0x37600, 64, 0x37A00, 64}, {0x37640, 64, 0x37A40, 64},
    {0x37680, 64, 0x37A80, 64}, {0x376C0, 64, 0x37AC0, 64}, {0x37700, 64, 0x37B00, 64},
    {0x37740, 64, 0x37B40, 64}, {0x37780, 64, 0x37B80, 64}, {0x377C0, 64, 0x37BC0, 64},
    {0x37800, 64, 0x37C00, 64}, {0x37840, 64, 0x37C40, 64}, {0x37880, 64, 0x37C80, 64},
    {0x378C0, 64, 0x37CC0, 64}, {0x37900, 64, 0x37D00, 64}, {0x37940, 46, 0x37D40, 46},
    {0x37C4A, 54, 0x3804A, 54}, {0x37C80, 64, 0x38080, 64}, {0x37CC0, 46, 0x380C0, 48},
    {0x37CF0, 16, 0x380F2, 14}, {0x37D00, 9, 0x38100, 13},  {0x37D0A, 11, 0x3810E, 11},
    {0x37F1D, 35, 0x38321, 31}};

// The application may be a console one (no GUI runs), so it is not taken as a wxApp.
void ShowReceiveError() {
    const wxAppConsole* app = wxAppConsole::GetInstance();
    MessageBox(GetResString(4038), app ? app->GetAppDisplayName() : wxString(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// formatAndBytes has the format in its high byte and the data bytes per frame in its low byte:
// 0x0420 is format 4 with 32 bytes. At most 49 characters of the end text are read, so a longer
// one is cut and needs no terminator.
CIcomDataEx::CIcomDataEx(DWORD imageSize, DWORD streamLength, WORD formatAndBytes, WORD frameCode,
                         WORD startAddress, const BYTE* endText)
    : m_imageSize(imageSize), m_streamLength(streamLength), m_bytesPerFrame(formatAndBytes & 0xFF),
      m_format(formatAndBytes >> 8), m_frameCode(frameCode & 0xFF), m_image(imageSize, 0),
      m_startAddress(startAddress) {
    if (endText) {
        const char* text = reinterpret_cast<const char*>(endText);
        m_endText.assign(text, strnlen(text, kMaxEndText));
    }
}

CIcomDataEx::~CIcomDataEx() = default;

void CIcomDataEx::SetRadioNumber(BYTE n1, BYTE n2, BYTE n3, BYTE n4) {
    m_radioNumber[0] = n1;
    m_radioNumber[1] = n2;
    m_radioNumber[2] = n3;
    m_radioNumber[3] = n4;
}

// ParseText takes this size as it is, while ParseBinary adds one more byte to it.
int CIcomDataEx::ReceivedHeaderSize() const {
    switch (m_frameCode) {
    case 'R':
        return 10;
    case 'L':
        return 4;
    case 'J':
        return 2;
    default:
        return 6;
    }
}

// ---- writing

std::vector<CIcomDataEx::Piece> CIcomDataEx::BinaryPieces() const {
    std::vector<Piece> pieces;
    const int n = m_bytesPerFrame;
    switch (m_format) {
    case 4:
        for (uint32_t a = 0; a < kFormat4Pieces; a += 64)
            pieces.push_back({a, a, 64});
        for (const auto& piece : kFormat4Tail)
            pieces.push_back({piece.address, piece.address, piece.bytes});
        break;
    case 7: {
        const bool large = m_imageSize == kFormat7LargeImage;
        const uint32_t shift = large ? 0x400 : 0;
        for (uint32_t a = 0; a < 0x37540 + shift; a += 64)
            pieces.push_back({a, a, 64});
        for (const auto& piece : kFormat7Middle) {
            const uint32_t a = large ? piece.largeAddress : piece.address;
            pieces.push_back({a, a, large ? piece.largeBytes : piece.bytes});
        }
        // Both columns of the table lead up to this start: 0x37F1D + 35 = 0x37F40, and 0x38321 +
        // 31 = 0x38340.
        for (uint32_t a = 0x37F40 + shift; a < 0x3AD00 + shift; a += 64)
            pieces.push_back({a, a, 64});
        break;
    }
    case 2: {
        DWORD offset = 0;
        // The last 64 bytes go out as two frames at fixed addresses, and the size test keeps
        // m_imageSize - 64 from wrapping. With 1024 bytes and 32 per frame the loop stops at 960,
        // and the two frames cover 960 to 975 and 976 to 1023. If n does not divide the part
        // before them, the last frame passes the end of the image and BuildBinary refuses it.
        if (n > 0 && m_imageSize > 64)
            for (; offset < m_imageSize - 64; offset += n)
                pieces.push_back({uint32_t((m_startAddress + offset) & 0xFFFF), offset, n});
        pieces.push_back({0x5300, offset, 16});
        pieces.push_back({0x5310, offset + 16, 48});
        break;
    }
    default: {
        // Formats 1, 3, 5 and 6; format 6 has two odd frames, each once.
        bool first = m_format == 6, second = m_format == 6;
        // With no bytes per frame the loop below would never advance.
        if (n == 0)
            break;
        for (DWORD offset = 0; offset < m_imageSize;) {
            const uint32_t a = m_startAddress + offset;
            // Sends 26 bytes but steps 28, which leaves two out and lands on 0x33B9C for the
            // second odd frame. The 36 bytes of that one lead to 0x33BC0, 64 past this address.
            if (first && a == 0x33B80) {
                first = false;
                pieces.push_back({a, offset, 26});
                offset += 28;
            } else if (second && a == 0x33B9C) {
                second = false;
                pieces.push_back({a, offset, 36});
                offset += 36;
            } else {
                pieces.push_back({a, offset, n});
                offset += n;
            }
        }
        break;
    }
    }
    return pieces;
}

// Each frame is put together plain in body, summed and only then escaped, because the checksum
// covers the unescaped bytes. After a false, out may hold the frames made so far; ConvertFromImage
// discards them.
bool CIcomDataEx::BuildBinary(std::vector<BYTE>& out, const BYTE* image) {
    const bool shortAddress = m_format == 2;
    // Format 2 frames other than 'J' and the frames of formats 1, 3 and 5 with 'R' leave room before the
    // data.
    int gap = 0;
    if (shortAddress && m_frameCode != 'J')
        gap = 2;
    else if (m_frameCode == 'R' && (m_format == 1 || m_format == 3 || m_format == 5))
        gap = 4;
    // Only formats 4 and 7 have fixed frames; the others cannot cut an image into frames of no bytes.
    if (m_bytesPerFrame == 0 && m_format != 4 && m_format != 7)
        return false;
    std::unique_ptr<DebugLogSender> trace;
    if (!shortAddress) {
        trace = std::make_unique<DebugLogSender>();
        trace->Clear();
    }
    std::vector<BYTE> body;
    for (const Piece& piece : BinaryPieces()) {
        // The length has a single byte in the frame, and the 64-bit sum cannot wrap around the
        // limit.
        if (piece.bytes > 0xFF || uint64_t(piece.position) + piece.bytes > m_imageSize)
            return false;
        body.clear();
        for (int shift = shortAddress ? 8 : 24; shift >= 0; shift -= 8)
            body.push_back(static_cast<BYTE>(piece.address >> shift));
        body.push_back(static_cast<BYTE>(piece.bytes));
        body.insert(body.end(), gap, 0);
        for (int i = 0; i < piece.bytes; ++i)
            body.push_back(static_cast<BYTE>(image[piece.position + i] ^ 0x80));
        unsigned sum = 0;
        for (BYTE b : body)
            sum += b;
        body.push_back(IcomChecksum(sum));

        const size_t frameStart = out.size();
        out.insert(out.end(), std::begin(sheetbase::kIcomFrameStart), std::end(sheetbase::kIcomFrameStart));
        for (BYTE b : body) {
            // Body bytes from 0xFA up become a pair: 0xFE is sent as 0xFF 0x0E. The start and end
            // marks around the body are not escaped.
            if (b >= 0xFA) {
                out.push_back(kEscape);
                out.push_back(b & 0x0F);
            } else {
                out.push_back(b);
            }
        }
        out.push_back(sheetbase::kIcomFrameEnd);
        if (trace)
            trace->SendBytes(out.data() + frameStart, int(out.size() - frameStart), kDebugLogBytesRead);
    }
    return true;
}

bool CIcomDataEx::BuildText(std::vector<BYTE>& out, const BYTE* image) {
    const int n = m_bytesPerFrame;
    if (n == 0)
        return m_imageSize == 0;
    for (DWORD offset = 0; offset < m_imageSize; offset += n) {
        // The image size has to be a multiple of n: with 100 bytes and 32 per frame, the frame at
        // 96 would reach to 128.
        if (uint64_t(offset) + n > m_imageSize)
            return false;
        sheetbase::AppendIcomTextFrame(out, m_startAddress + offset, m_frameCode == 'R', image + offset,
                                       static_cast<BYTE>(n));
    }
    return true;
}

BYTE* CIcomDataEx::ConvertFromImage(const BYTE* image, BYTE* stream) {
    std::vector<BYTE> out;
    const bool built = IsBinary() ? BuildBinary(out, image) : BuildText(out, image);
    out.insert(out.end(), m_endText.begin(), m_endText.end());
    // Nothing leaves when the frames would read past the image or overrun the caller's buffer.
    if (!built || out.size() > m_streamLength) {
        m_streamLength = 0;
        return nullptr;
    }
    std::copy(out.begin(), out.end(), stream);
    // The member changes meaning here from room to length, so a second call on this object would
    // take the length as its room.
    m_streamLength = static_cast<DWORD>(out.size());
    return stream;
}

// ---- reading

void CIcomDataEx::Fail(int error) {
    m_lastError = error;
    ShowReceiveError();
    throw CUserException();
}

// Data goes into the image in order of arrival: the header bytes are summed but not used to place
// it, and every frame is taken to hold m_bytesPerFrame bytes. The result is true only when the end
// record is met.
bool CIcomDataEx::ParseBinary(const BYTE* stream) {
    enum class State { Outside, Header, Data, Checksum, Closing };
    const int header = ReceivedHeaderSize() + 1;
    State state = State::Outside;
    int count = 0;
    unsigned sum = 0;
    size_t next = 0;
    for (DWORD i = 0; i < m_streamLength;) {
        const DWORD at = i;
        BYTE v = stream[i++];
        // Undoes the escape of BuildBinary: 0xFF 0x0E becomes 0xFE and counts as one byte in
        // header, data and sum. A 0xFF before any other value stands for itself.
        if (v == kEscape && i < m_streamLength && stream[i] >= 0x0A && stream[i] <= 0x0F)
            v = static_cast<BYTE>(0xF0 | stream[i++]);
        switch (state) {
        case State::Outside:
            // The end record counts only outside a frame and with 0xFE four raw bytes before it;
            // the test on at keeps that look back inside the stream.
            if (v == sheetbase::kIcomEndRecord && at >= 4 && stream[at - 4] == 0xFE)
                return true;
            if (v == sheetbase::kIcomDataFrame) {
                state = State::Header;
                count = 0;
                sum = 0;
            }
            break;
        case State::Header:
            sum += v;
            if (++count == header) {
                count = 0;
                // With no data bytes the Data state would never reach its count, so it is passed
                // over.
                state = m_bytesPerFrame ? State::Data : State::Checksum;
            }
            break;
        case State::Data:
            sum += v;
            // Data beyond the image is dropped.
            if (next < m_image.size())
                m_image[next++] = static_cast<BYTE>(v ^ 0x80);
            if (++count == m_bytesPerFrame)
                state = State::Checksum;
            break;
        case State::Checksum:
            if (v != IcomChecksum(sum))
                Fail(-1);
            state = State::Closing;
            break;
        case State::Closing:
            if (v == sheetbase::kIcomFrameEnd)
                state = State::Outside;
            break;
        }
    }
    return false;
}

bool CIcomDataEx::ParseText(const BYTE* stream) {
    sheetbase::IcomTextFrameReader reader(ReceivedHeaderSize(), m_bytesPerFrame);
    size_t next = 0;
    for (DWORD i = 0; i < m_streamLength; ++i) {
        // Tested before the reader sees the byte, so an end record stops the parse even in the
        // middle of a frame.
        if (stream[i] == sheetbase::kIcomEndRecord)
            return true;
        BYTE value = 0;
        switch (reader.Take(stream[i], &value)) {
        case sheetbase::IcomTextFrameReader::Result::Data:
            if (next < m_image.size())
                m_image[next++] = value;
            break;
        case sheetbase::IcomTextFrameReader::Result::BadChecksum:
            // Fail throws, so control does not run on into the next case.
            Fail(-1);
        case sheetbase::IcomTextFrameReader::Result::Nothing:
            break;
        }
    }
    return false;
}

BYTE* CIcomDataEx::ConvertToImage(const BYTE* stream) {
    const bool ended = IsBinary() ? ParseBinary(stream) : ParseText(stream);
    if (!ended)
        Fail(-2);
    // The buffer belongs to this object and is not cleared between calls, so after a shorter
    // stream the bytes behind it are still those of the call before.
    return m_image.data();
}
