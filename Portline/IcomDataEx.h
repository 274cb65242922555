// The Icom clone frame codec of the clone transfer dialog: an Icom radio's memory image to and from the clone
// frames on the cable, in the text form or one of the binary forms with their model-specific frame sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Types.h"

class CIcomDataEx {
public:
    // formatAndBytes: high byte the format (0 and 8-255 text, 1-7 binary), low byte the data bytes of a
    // standard frame. frameCode: its low byte; 'J', 'L' and 'R' also choose the header layout. streamLength:
    // the capacity of the output buffer for a write, the bytes received for a read. The end text (at most 49
    // bytes are kept) follows the last frame of a write; it may be null.
    CIcomDataEx(DWORD imageSize, DWORD streamLength, WORD formatAndBytes, WORD frameCode, WORD startAddress,
                const BYTE* endText);
    virtual ~CIcomDataEx();
    CIcomDataEx(const CIcomDataEx&) = default;
    CIcomDataEx& operator=(const CIcomDataEx&) = default;

    void SetRadioNumber(BYTE n1, BYTE n2, BYTE n3, BYTE n4);

    // Writes the frames for the image and the end text into stream and sets the data length to the bytes
    // written. Null, with nothing written and length 0, when the frames would read past the image or not fit
    // the capacity given at construction.
    BYTE* ConvertFromImage(const BYTE* image, BYTE* stream);
    // Parses stream-length bytes and returns the image buffer. A checksum error (last error -1) or a stream
    // without its end mark (-2) is shown to the user and ends with CUserException.
    virtual BYTE* ConvertToImage(const BYTE* stream);

    DWORD GetDataLength() const { return m_streamLength; }
    int GetLastError() const { return m_lastError; }

private:
    bool IsBinary() const { return m_format >= 1 && m_format <= 7; }
    // Header bytes (binary) or characters (text) after E4 that a received frame starts with.
    int ReceivedHeaderSize() const;
    struct Piece {
        uint32_t address;
        DWORD position;
        int bytes;
    };
    // The frames of a binary format in the order they are sent; with the image position each sends.
    std::vector<Piece> BinaryPieces() const;
    bool BuildBinary(std::vector<BYTE>& out, const BYTE* image);
    bool BuildText(std::vector<BYTE>& out, const BYTE* image);
    bool ParseBinary(const BYTE* stream);
    bool ParseText(const BYTE* stream);
    [[noreturn]] void Fail(int error);

    int m_lastError = 0;
    DWORD m_imageSize;
    DWORD m_streamLength;
    BYTE m_bytesPerFrame;
    BYTE m_format;
    BYTE m_frameCode;
    std::string m_endText;
    std::vector<BYTE> m_image;
    BYTE m_radioNumber[4] = {};
    WORD m_startAddress;
};
