// Shared set-up of the fuzzers: a fresh game record with the tables built, files only in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

void FuzzSetUp();
std::vector<uint8_t> FuzzBytes(const uint8_t* data, size_t size);
// Creature sprites with every frame range the kinds need, as memory files.
void FuzzPutCreatureSprites();
