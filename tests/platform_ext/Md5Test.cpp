/*
 * Compares MD5 digests with known values, feeding the same text in pieces of different lengths.
 * The md5 helper runs the required sequence of init, updates and final on a fresh context and
 * returns the digest as lowercase hex. A last test looks at the context itself after the final
 * step.
 */
#include "platform/codec/rlib_md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
std::string hex(const unsigned char d[16])
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // The high half comes first, so byte 0xd4 prints as "d4".
        s += digits[d[i] >> 4];
        s += digits[d[i] & 15];
    }
    return s;
}

// The piece length must be above 0 or the loop never advances. Empty text makes no update call, so
// its digest comes from init and final alone.
std::string md5(const std::string& text, size_t piece)
{
    rlib_MD5_CTX ctx;
    rlib_MD5Init(&ctx);
    for (size_t i = 0; i < text.size(); i += piece) {
        const std::string part = text.substr(i, piece);
        rlib_MD5Update(&ctx, reinterpret_cast<const unsigned char*>(part.data()),
                       static_cast<unsigned int>(part.size()));
    }
    unsigned char digest[16];
    rlib_MD5Final(digest, &ctx);
    return hex(digest);
}
}  // namespace

TEST(Md5Test, ReferenceSuiteInWholeAndInPieces)
{
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) {
        // Pieces that straddle the 64-byte block boundary in different places.
        for (size_t piece : {size_t(100), size_t(1), size_t(7), size_t(63)}) {
            EXPECT_EQ(md5(text, piece), digest) << '"' << text << "\" in pieces of " << piece;
        }
    }
    // Padding that needs a second block (56..63 bytes left in the last one).
    EXPECT_EQ(md5(std::string(56, 'a'), 56), "3b0c8ac703f828b04c6c197006d17218");
}

TEST(Md5Test, FinalZeroesTheContext)
{
    rlib_MD5_CTX ctx;
    rlib_MD5Init(&ctx);
    rlib_MD5Update(&ctx, reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char digest[16];
    rlib_MD5Final(digest, &ctx);
    rlib_MD5_CTX zero;
    std::memset(&zero, 0, sizeof zero);
    // Compares the whole object, padding included, so the context must be cleared by its full size
    // and not field by field.
    EXPECT_EQ(std::memcmp(&ctx, &zero, sizeof ctx), 0);
}
