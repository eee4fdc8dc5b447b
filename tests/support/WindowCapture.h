// The test's window reader and key sender: the largest mapped top-level window of an X display (the
// root when there is none), read back as RGB bytes, top row first. Kept apart from the tests, as
// the X headers define names that clash with GoogleTest's.
#pragma once

#include <string>
#include <vector>

// Sends a press and a release of Escape to that window, focused first.
bool PressEscape(const std::string& display);

bool CaptureWindow(const std::string& display, int* width, int* height,
                   std::vector<unsigned char>* rgb);
