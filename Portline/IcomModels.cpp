/*
 * Turns a radio's four identification bytes into a model name by searching a fixed table from top
 * to bottom. The bytes are joined in pairs into two 16-bit keys, and the first row that matches
 * both gives the name. Nothing is allocated or changed, and the returned pointer is to static
 * storage, so a caller may keep it and must not free it.
 */
#include "Portline/IcomModels.h"

namespace {

struct IcomModel {
    WORD firstKey;  // identification byte 1 x 256 + byte 2
    WORD secondKey; // byte 3 x 256 + byte 4
    // Shorter names are padded with zeros, so each ends in a terminator; a new one may have 19
    // characters at most.
    char16_t name[20];
};

// A row with the bytes of an earlier row is never the answer.
constexpr IcomModel kModels[] = {
    {0x3155, 0x0001, u"IC-80"},      {0x2888, 0x0001, u"IC-91"},    {0x3066, 0x0001, u"IC-92"},
    {0x2632, 0x0001, u"IC-208"},     {0x1893, 0x0001, u"IC-207"},   {0x7460, 0x0001, u"IC-746"},
    {0x7560, 0x0001, u"IC-756"},     {0x2088, 0x0001, u"IC-2100"},  {0x2698, 0x0001, u"IC-2200"},
    {0x3251, 0x0001, u"IC-2300"},    {0x1729, 0x0001, u"IC-2710"},  {0x2492, 0x0001, u"IC-2720"},
    {0x3598, 0x0001, u"IC-2730"},    {0x2047, 0x0001, u"IC-2800"},  {0x2970, 0x0001, u"IC-2820"},
    {0x2698, 0x0001, u"IC-7000"},    {0x3393, 0x0001, u"IC-7100"},  {0x2698, 0x0001, u"IC-7200"},
    {0x7300, 0x0001, u"IC-7300"},    {0x7410, 0x0001, u"IC-7410"},  {0x7600, 0x0001, u"IC-7600"},
    {0x3183, 0x0001, u"IC-9100"},    {0x2869, 0x0001, u"IC-P7"},    {0x1995, 0x0001, u"IC-Q7"},
    {0x1891, 0x0001, u"IC-R10"},     {0x2127, 0x0001, u"IC-R2"},    {0x2605, 0x0001, u"IC-R5"},
    {0x3250, 0x0001, u"IC-R6"},      {0x1891, 0x0001, u"IC-R10"},   {0x2699, 0x0001, u"IC-R20"},
    {0x8500, 0x0001, u"IC-R8500"},   {0x3818, 0x0001, u"IC-R8600"}, {0x1902, 0x0001, u"IC-T2"},
    {0x1810, 0x0001, u"IC-T7"},      {0x1903, 0x0001, u"IC-T8"},    {0x3253, 0x0001, u"IC-T70"},
    {0x2135, 0x0001, u"IC-T81"},     {0x2507, 0x0001, u"IC-T90"},   {0x3358, 0x0001, u"IC-U80"},
    {0x2468, 0x0001, u"IC-V8"},      {0x3254, 0x0001, u"IC-V80"},   {0x2826, 0x0001, u"IC-V82"},
    {0x2964, 0x0001, u"IC-V85"},     {0x2509, 0x0001, u"IC-V8000"}, {0x1882, 0x0001, u"IC-W32"},
    {0x1882, 0x0002, u"IC-W32"},     {0x0000, 0x0001, u"ID-1"},     {0x3322, 0x0001, u"ID-31"},
    {0x3322, 0x0002, u"ID-31Plus"},  {0x3390, 0x0001, u"ID-51"},    {0x3390, 0x0002, u"ID-51Plus"},
    {0x3390, 0x0003, u"ID-51Plus2"}, {0x2788, 0x0001, u"ID-800"},   {0x3167, 0x0001, u"ID-880"},
    {0x3866, 0x0001, u"ID-4100"},    {0x3484, 0x0001, u"ID-5100"},
};

} // namespace

const char16_t* GetIcomModelName(BYTE b1, BYTE b2, BYTE b3, BYTE b4) {
    // For example 33 90 00 02 gives the keys 0x3390 and 0x0002, which is ID-51Plus. 26 98 00 01
    // stops at IC-2200, ahead of the IC-7000 and IC-7200 rows with the same keys.
    const WORD first = static_cast<WORD>(b1 << 8 | b2);
    const WORD second = static_cast<WORD>(b3 << 8 | b4);
    for (const IcomModel& model : kModels)
        if (model.firstKey == first && model.secondKey == second)
            return model.name;
    // Unlisted bytes get a real string, so callers need no null check.
    return u"Unknown";
}
