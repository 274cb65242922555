// What tests of the update compare files with: their whole bytes, and the sums an update list gives.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <openssl/evp.h>

namespace suitetest {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lower-case hex, as the list gives it.
inline std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// The 16-bit byte sum the list gives for help books.
inline unsigned ByteSum(const std::string& bytes) {
    unsigned sum = 0;
    for (unsigned char c : bytes)
        sum = (sum + c) & 0xFFFF;
    return sum;
}

} // namespace suitetest
