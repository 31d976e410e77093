#pragma once
// Chunk files: a named selection of items written as a list chunk and a data chunk, and
// read back into an image. Every byte of a file is outside input; reading never trusts a
// size or count it has not checked against the buffer.

#include "mixer/model/SmdTypes.h"

#include <cstdint>

class CsmdCore;

constexpr uint32_t SMD_LIST_FORMAT_VERSION = 10100;  // item entries carry type words from here
constexpr uint32_t SMD_CHUNK_HEADER_BYTES = 32;

class CsmdFile {
public:
    explicit CsmdFile(CsmdCore* core);

    // Bytes GetCnvFileData writes for the same arguments, both headers included.
    uint32_t GetCnvFileDataSize(uint32_t* size, uint32_t version, const T_FILE_ITEM* list,
                                uint16_t channel);
    // Writes the list chunk and the data chunk into out, which holds capacity bytes; nothing
    // is written when any value cannot be read or the file would not fit. Channel 0xFFFF
    // writes every channel of each group, any other channel only that one.
    uint32_t GetCnvFileData(uint8_t* out, uint32_t capacity, const char* name, uint32_t reserved,
                            uint32_t version, const T_FILE_ITEM* list, uint16_t channel);
    // Finds the chunk of the given name in data and writes its values into the image.
    // Result 0, 12 when the compatibility fixes changed the image, or a failure code.
    uint32_t RecallFileData(const uint8_t* data, uint32_t size, const char* name, uint16_t notify,
                            uint16_t channel, uint32_t maskOut);
    // Writes up to count single values; an entry with item number 0xFFFF ends the list early.
    uint32_t SetItemCollectedData(uint16_t notify, const T_SMD_PRMINFO* list, uint32_t count,
                                  uint32_t maskOut);

private:
    struct Chunk;
    uint32_t measure(uint8_t* out, uint32_t version, const T_FILE_ITEM* list, uint16_t channel,
                     uint32_t* listBytes, uint32_t* dataBytes);
    static bool _findTag(const uint8_t* data, uint32_t size, const char* tag, Chunk* found);

    CsmdCore* m_core;
};
