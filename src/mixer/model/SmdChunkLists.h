#pragma once
// The named item selections that travel as chunk files, and the recall fixes each selects.

#include "mixer/model/SmdTypes.h"

#include <cstdint>

// The constant item list of a chunk name (exact, case-sensitive), ended by kind 0; null for
// any other name.
const T_FILE_ITEM* smd_model_GetChunkItems(const char* name);

// Which compatibility fixes a recall of the named chunk runs; 0 for any other name.
uint32_t smdChunkClass(const char* name);

// The chunk names, in a fixed order.
constexpr unsigned int SMD_CHUNK_COUNT = 20;
extern const char* const smd_ChunkNames[SMD_CHUNK_COUNT];
