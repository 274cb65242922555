// The built-in base image of a new FTM-300 document: a complete radio image with one memory, every
// Home and VFO record on a channel of its band, and each menu setting on a value its page accepts.
#pragma once

#include "Platform/Types.h"

namespace tunerdeck {

// The factory image of a radio variant (kImageSize bytes): one image serves variants 0, 1 and 2;
// null for any other variant (variant 6 has none).
const BYTE* GetFactoryImage(WORD variant);

} // namespace tunerdeck
