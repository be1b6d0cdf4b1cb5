#pragma once

#include <cstdint>
#include <string>

// Writes the 640 x 480 screen from a back buffer of 16-bit pixels (with the given pitch and colour-field
// shifts) as an RGB PNG file. False when the file cannot be written.
bool WriteScreenPng(const std::string& path, const uint16_t* pixels, int pitch, uint32_t redShift,
                    uint32_t greenShift, uint32_t blueShift);
