// A 64-bit FNV-1a digest, with which a test pins a large table: a row lost, added, reordered or changed by a
// byte changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace suitetest {

class Digest {
public:
    void Add(const void* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            m_value ^= static_cast<const unsigned char*>(bytes)[i];
            m_value *= 0x100000001b3u;
        }
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325u;
};

} // namespace suitetest
