/*
 * Translates between a memory image and Icom clone text in both directions. Writing cuts the image
 * into fixed-size blocks, wraps each as a hex frame with its own checksum and closes the stream
 * with an end record. Reading feeds the stream byte by byte through a small state machine, stores
 * the decoded bytes in arrival order and succeeds only once the expected end record text has come
 * in. SetRadioNumber affects only the end record built when no end text was given, so it has to be
 * called before ConvertFromImage.
 */
#include "Sheetbase/IcomData.h"

#include <algorithm>
#include <cstring>

namespace sheetbase {

namespace {

// Emits the highest digit first and drops bits above the requested digits: 0x123 with 3 digits
// uses shifts 8, 4, 0 and gives "123".
void AppendHex(std::vector<BYTE>& out, uint32_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(static_cast<BYTE>(kDigits[(value >> shift) & 0xF]));
}

} // namespace

void AppendIcomTextFrame(std::vector<BYTE>& out, uint32_t address, bool longAddress, const BYTE* data,
                         BYTE n) {
    out.insert(out.end(), std::begin(kIcomFrameStart), std::end(kIcomFrameStart));
    // The checksum covers N as well as the address and data, so the sum starts from it.
    unsigned sum = n;
    if (longAddress) {
        AppendHex(out, address, 8);
        for (int shift = 0; shift < 32; shift += 8)
            sum += (address >> shift) & 0xFF;
    } else {
        // Address 0x1230 is written as "123" plus "0" and adds 0x30 + 0x12 = 0x42 to the sum.
        AppendHex(out, (address >> 4) & 0xFFF, 3);
        out.push_back('0');
        sum += (address & 0xFF) + ((address >> 8) & 0xFF);
    }
    AppendHex(out, n, 2);
    for (int i = 0; i < n; ++i) {
        AppendHex(out, data[i], 2);
        sum += data[i];
    }
    AppendHex(out, IcomChecksum(sum), 2);
    out.push_back(kIcomFrameEnd);
}

// Control bytes are tested first; they cannot be mistaken for hex digits, which are all below
// 0x80. The FE and EE bytes ahead of E4 fall outside a frame and are skipped.
IcomTextFrameReader::Result IcomTextFrameReader::Take(BYTE c, BYTE* value) {
    if (c == kIcomDataFrame) {
        m_inFrame = true;
        m_position = 0;
        m_sum = 0;
        return Result::Nothing;
    }
    if (c == kIcomFrameEnd) {
        m_inFrame = false;
        return Result::Nothing;
    }
    if (!m_inFrame)
        return Result::Nothing;
    // With 6 header characters and N = 16, data ends at position 38 and the checksum occupies 38
    // and 39.
    const int dataEnd = m_headerChars + 2 * m_dataBytes;
    // Characters after the checksum are passed over until FD.
    if (m_position > dataEnd + 1)
        return Result::Nothing;
    const int position = m_position++;
    const BYTE nibble = static_cast<BYTE>(c >= 'A' ? c - 55 : c - 48);
    // Even positions hold the high digit, which waits in m_high for its partner.
    if (position % 2 == 0) {
        m_high = nibble;
        return Result::Nothing;
    }
    const BYTE v = static_cast<BYTE>((m_high << 4) + nibble);
    // Header bytes enter the sum but are not handed out as data.
    if (position < dataEnd) {
        m_sum += v;
        if (position < m_headerChars)
            return Result::Nothing;
        *value = v;
        return Result::Data;
    }
    if (position == dataEnd + 1 && v != IcomChecksum(m_sum))
        return Result::BadChecksum;
    return Result::Nothing;
}

} // namespace sheetbase

using sheetbase::IcomTextFrameReader;

namespace {

// The end record's header (FE FE EE EE E5) and closing FD around the radio's text.
constexpr size_t kEndRecordFrame = 6;
constexpr size_t kMaxEndText = 49;

} // namespace

CIcomData::CIcomData(DWORD imageSize, DWORD streamSize, WORD bytesPerFrame, WORD frameLength,
                     const char* endText)
    : m_imageSize(imageSize), m_streamSize(streamSize), m_bytesPerFrame(bytesPerFrame),
      m_frameLength(frameLength), m_image(imageSize, 0) {
    if (endText)
        m_endText.assign(endText, strnlen(endText, kMaxEndText));
    // Each frame takes 2N + 14 characters; 64-bit arithmetic keeps the product from wrapping. An
    // image of 8192 bytes with N = 16 gives 512 * 46 = 23552.
    const uint64_t frames =
        bytesPerFrame ? uint64_t(imageSize / bytesPerFrame) * (2 * uint64_t(bytesPerFrame) + 14) : 0;
    // The built end record is 15 bytes, or 17 with a two-character suffix, so the stream size
    // tells which form is wanted.
    m_longEndRecord = uint64_t(streamSize) == frames + 17;
}

CIcomData::~CIcomData() = default;

void CIcomData::SetRadioNumber(BYTE n1, BYTE n2, BYTE n3, BYTE n4) {
    m_radioNumber[0] = n1;
    m_radioNumber[1] = n2;
    m_radioNumber[2] = n3;
    m_radioNumber[3] = n4;
}

std::vector<BYTE> CIcomData::EndRecord(const BYTE* image) const {
    if (!m_endText.empty())
        return std::vector<BYTE>(m_endText.begin(), m_endText.end());
    std::string text = "Icom Inc.";
    if (m_longEndRecord) {
        if (m_radioNumber[0] == '(' && m_radioNumber[1] == 'i')
            text += "A8";
        else if (m_imageSize >= 8 && std::memcmp(image + m_imageSize - 8, "24920001", 8) == 0)
            text += "A0";
        else
            text += "30";
    }
    std::vector<BYTE> record = {0xFE, 0xFE, 0xEE, 0xEE, sheetbase::kIcomEndRecord};
    record.insert(record.end(), text.begin(), text.end());
    record.push_back(sheetbase::kIcomFrameEnd);
    return record;
}

BYTE* CIcomData::ConvertFromImage(const BYTE* image, BYTE* stream) {
    // The 14 fixed characters are 5 start bytes, 4 address, 2 for N, 2 checksum and FD.
    const WORD n = m_bytesPerFrame;
    // The frame carries N in two digits; a last frame that is not whole would read past the image.
    if (n == 0 || n > 0xFF || m_imageSize % n != 0 || m_frameLength != 2 * n + 14)
        return nullptr;
    std::vector<BYTE> out;
    out.reserve(m_streamSize);
    for (DWORD a = 0; a < m_imageSize; a += n)
        sheetbase::AppendIcomTextFrame(out, a, false, image + a, static_cast<BYTE>(n));
    const std::vector<BYTE> record = EndRecord(image);
    out.insert(out.end(), record.begin(), record.end());
    // Checked before copying so that a failure leaves stream untouched; a shorter result leaves
    // the remaining bytes as they were.
    if (out.size() > m_streamSize)
        return nullptr;
    std::copy(out.begin(), out.end(), stream);
    return stream;
}

// The returned pointer refers to m_image, which this object owns and the next call overwrites. The
// buffer is not cleared first, and a failed call may leave it partly updated.
BYTE* CIcomData::ConvertToImage(const BYTE* stream) {
    // The radio's text without the record's header and closing FD; without one no record can match.
    if (m_endText.size() <= kEndRecordFrame)
        return nullptr;
    const std::string expected = m_endText.substr(5, m_endText.size() - kEndRecordFrame);
    // Six header characters: four of address and two of N. The address is only summed, so frames
    // must arrive in ascending order.
    IcomTextFrameReader reader(6, m_bytesPerFrame);
    std::string received;
    bool inEndRecord = false;
    size_t next = 0;
    for (DWORD i = 0; i < m_streamSize; ++i) {
        const BYTE c = stream[i];
        if (inEndRecord) {
            received.push_back(static_cast<char>(c));
            // Success comes at the last text character, without waiting for the closing FD.
            if (received == expected)
                return m_image.data();
            if (received.size() >= expected.size())
                return nullptr;
            continue;
        }
        if (c == sheetbase::kIcomEndRecord) {
            inEndRecord = true;
            continue;
        }
        BYTE value = 0;
        switch (reader.Take(c, &value)) {
        case IcomTextFrameReader::Result::Data:
            // Data beyond the image is dropped.
            if (next < m_image.size())
                m_image[next++] = value;
            break;
        case IcomTextFrameReader::Result::BadChecksum:
            return nullptr;
        case IcomTextFrameReader::Result::Nothing:
            break;
        }
    }
    return nullptr;
}
