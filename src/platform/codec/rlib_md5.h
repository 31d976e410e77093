#pragma once
// The MD5 message digest with the classic init / update / final interface.
#include <cstdint>

struct rlib_MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];  // message length in bits, low half first
    unsigned char buffer[64];
};

void rlib_MD5Init(rlib_MD5_CTX* context);
void rlib_MD5Update(rlib_MD5_CTX* context, const unsigned char* data, unsigned int length);
// Pads, writes the 16-byte digest and zeroes the whole context.
void rlib_MD5Final(unsigned char digest[16], rlib_MD5_CTX* context);
