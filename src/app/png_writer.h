#pragma once

#include <cstdint>
#include <string>

#include "gfx/colour.h"

// Writes the 640 x 480 screen from a back buffer of 16-bit pixels (with the given pitch and colour layout)
// as an RGB PNG file. False when the file cannot be written.
bool WriteScreenPng(const std::string& path, const uint16_t* pixels, int pitch, const ColourLayout& colours);
