// The test's window reader and key sender: the largest mapped top-level window of an X display,
// read back as RGB bytes, top row first; with no window shown there is nothing to read. Kept apart
// from the tests, as the X headers define names that clash with GoogleTest's.
#pragma once

#include <string>
#include <vector>

// Sends a press and a release of Escape to that window, focused first.
bool PressEscape(const std::string& display);

// False, with the reason in `why` when given, when the display cannot be opened or shows no
// window.
bool CaptureWindow(const std::string& display, int* width, int* height,
                   std::vector<unsigned char>* rgb, std::string* why = nullptr);

// A client that connects, is answered and leaves; false when the display refused it.
bool OpenAndCloseDisplay(const std::string& display);
