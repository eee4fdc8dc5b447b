/*
 * PNG images of rendered frames: a writer of 8-bit RGB images (the deflate stream is made of
 * stored blocks, so no compression library is needed) and a reader of the images it writes,
 * for the tests that check what the viewer drew.
 */
#pragma once

#include <string>
#include <vector>

// rgb: width x height pixels, three bytes each, top row first. False when the file cannot be
// written.
bool WritePNG(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgb);

// Reads an 8-bit RGB image whose deflate stream uses stored blocks only (what WritePNG
// writes); false, with *why, for anything else or a damaged file.
bool ReadStoredPNG(const std::string& path, int* width, int* height,
                   std::vector<unsigned char>* rgb, std::string* why);
