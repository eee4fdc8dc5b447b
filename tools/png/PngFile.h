/*
 * PNG pictures of rendered frames, through libpng: the one writer every test and tool that
 * keeps a picture uses, and a reader for the tests that check what was drawn.
 */
#pragma once

#include <string>
#include <vector>

// rgb: width x height pixels, three bytes each, top row first. Compressed. False when the
// sizes do not match the pixels or the file cannot be written.
bool WritePNG(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgb);

// Reads any PNG as 8-bit RGB, top row first; false, with *why, for a missing or damaged file.
bool ReadPNG(const std::string& path, int* width, int* height, std::vector<unsigned char>* rgb,
             std::string* why);
