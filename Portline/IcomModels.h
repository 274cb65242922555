// The model names of Icom radios by the four identification bytes they use in clone mode.
#pragma once

#include "Platform/Types.h"

// The model name for the four identification bytes, or "Unknown".
const char16_t* GetIcomModelName(BYTE b1, BYTE b2, BYTE b3, BYTE b4);
