// Icom clone mode: the text data frames in which an Icom radio exchanges its memory image, and CIcomData,
// which turns an image into the clone stream and a received stream back into the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Types.h"

namespace sheetbase {

// Every clone frame begins with these five bytes (E4: a data frame) and ends with FD.
inline constexpr BYTE kIcomFrameStart[5] = {0xFE, 0xFE, 0xEE, 0xEE, 0xE4};
inline constexpr BYTE kIcomFrameEnd = 0xFD;
inline constexpr BYTE kIcomDataFrame = 0xE4;
inline constexpr BYTE kIcomEndRecord = 0xE5;

// The 8-bit two's complement of sum: the byte that makes the summed bytes add up to 0 modulo 256.
inline BYTE IcomChecksum(unsigned sum) {
    return static_cast<BYTE>(0x100 - (sum & 0xFF));
}

// Appends one text data frame: the start bytes, the address, N, the N data bytes as two upper-case hex
// digits each, the checksum and FD. A short address is four characters (address bits 15-4, then '0') and
// sums its two low bytes; a long one is eight characters (32 bits) and sums four bytes.
void AppendIcomTextFrame(std::vector<BYTE>& out, uint32_t address, bool longAddress, const BYTE* data,
                         BYTE n);

// Reads the characters of text data frames one at a time. E4 starts a frame, FD ends one; inside a frame
// characters pair into bytes ('A' and above count as letters), the first headerChars characters being the
// header, then 2N data characters, then the two checksum characters. Characters after the checksum and
// outside frames are passed over. The caller handles the end record.
class IcomTextFrameReader {
public:
    enum class Result { Nothing, Data, BadChecksum };

    IcomTextFrameReader(int headerChars, int dataBytes)
        : m_headerChars(headerChars), m_dataBytes(dataBytes) {}

    // Takes one stream byte. Data: *value is the next data byte of the image.
    Result Take(BYTE c, BYTE* value);

private:
    int m_headerChars;
    int m_dataBytes;
    bool m_inFrame = false;
    int m_position = 0;
    unsigned m_sum = 0;
    BYTE m_high = 0;
};

} // namespace sheetbase

// Converts between an Icom radio's memory image and its text-frame clone stream of a fixed size: N data bytes
// per frame, frames at addresses 0, N, 2N... and an end record that names the radio.
class CIcomData {
public:
    // The end text, when given, is the whole end record (FE FE EE EE E5, the radio's text, FD); at most 49
    // bytes of it are kept.
    CIcomData(DWORD imageSize, DWORD streamSize, WORD bytesPerFrame, WORD frameLength, const char* endText);
    virtual ~CIcomData();
    CIcomData(const CIcomData&) = default;
    CIcomData& operator=(const CIcomData&) = default;

    void SetRadioNumber(BYTE n1, BYTE n2, BYTE n3, BYTE n4);

    // Writes the frames of the whole image and the end record into stream, which holds the stream size, and
    // returns it. Null, with nothing written, when the image is not a whole number of frames or the frames
    // and end record do not fit the stream size.
    BYTE* ConvertFromImage(const BYTE* image, BYTE* stream);
    // Reads a received stream of stream-size bytes into the object's image buffer and returns that buffer;
    // null on a checksum error, an end record other than the expected one, or no end record.
    virtual BYTE* ConvertToImage(const BYTE* stream);

private:
    std::vector<BYTE> EndRecord(const BYTE* image) const;

    DWORD m_imageSize;
    DWORD m_streamSize;
    WORD m_bytesPerFrame;
    WORD m_frameLength;
    std::string m_endText;
    bool m_longEndRecord;
    std::vector<BYTE> m_image;
    BYTE m_radioNumber[4] = {};
};
