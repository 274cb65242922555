// The FTM-300 document's conversions between the memory image and its data block, the image a write
// starts from, what a new document is set up with, and the repair of files saved by older builds.
// The FTM-300 document class hands its ImageToDocument, DocumentToImage, constructor and
// AfterDocumentOpened to these.
#pragma once

#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentServices.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioConfiguration.h"

namespace tunerdeck {

class Ftm300ImageConversion {
public:
    Ftm300ImageConversion(Ftm300DocumentServices& services, Ftm300ChannelCodec& codec,
                          Ftm300RadioConfiguration& configuration)
        : services_(services), codec_(codec), configuration_(configuration) {}

    // Fills the data block from an image (which may be the block's own kept image). The kept image
    // and its tag stay; the caller keeps the new image after the conversion.
    void ImageToDocument(const BYTE* image, Ftm300DocumentData& data);

    // Encodes the data block over the image the buffer holds (see PrepareWriteImage), overlays the
    // stored identity block and sets the check byte.
    void DocumentToImage(const Ftm300DocumentData& data, BYTE* image);

private:
    void WriteMemories(const Ftm300DocumentData& data, BYTE* image);

    Ftm300DocumentServices& services_;
    Ftm300ChannelCodec& codec_;
    Ftm300RadioConfiguration& configuration_;
};

// The image a write to the radio or to the SD card is encoded over: the radio's image (read from it or
// from its clone file) when the document keeps one, else the document's factory image (all zero for
// variant 6, which has none). Only the radio's image holds what the radio keeps in the places the
// document does not map; the factory image would overwrite them.
std::vector<BYTE> PrepareWriteImage(const Ftm300DocumentData& data, const std::vector<BYTE>& factoryImage);

// The document's check byte at image byte 0x7F: the low byte of the sum of bytes 0-0x7E.
BYTE ImageCheckByte(const BYTE* image);

// Builds before 19 saved every channel's TX and RX DG-ID the wrong way round. Exchanges them in every
// in-use record with both set, when the file's save stamp names such a build; answers whether it did. A
// document without a save stamp (decoded from a radio image, a clone file or another radio's file) is
// left as it is.
bool RepairRecordsOfOlderBuilds(Ftm300DocumentData& data);

// The document's model identifier: its module type, which names its column-layout file and the
// transfer titles, and with "_V5" its library.
inline constexpr const char* kModelIdentifier = "FTM300";

// What a new FTM-300 document starts with.
struct Ftm300DocumentSetup {
    WORD variant = 0;
    BYTE variantByte = 0;           // identity byte 8 as stored
    std::vector<BYTE> factoryImage; // zero for a variant without one
    wxString moduleType = kModelIdentifier;
    int bandCount = kBandCount; // size of the per-band last-channel list
    int baudRate = kBaudRate;
};
Ftm300DocumentSetup SetUpDocument(Ftm300RadioConfiguration& configuration);

} // namespace tunerdeck
