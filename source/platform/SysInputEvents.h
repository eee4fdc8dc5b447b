// Inside the platform layer only: SDL's keyboard and mouse events as the window messages the
// engine's input code reads.
#pragma once

#include "platform/Platform.h"

#include <SDL.h>

// The most messages one event stands for (mouse motion: the raw packet, then the cursor).
constexpr int SYS_MAX_INPUT_MESSAGES = 2;

// Fills out with the messages of a keyboard or mouse event, in the order they are handled, and
// returns how many there are (0 for other events and unmapped keys). A SYS_WM_INPUT message
// points at *packet, which must outlive its handling.
int SysTranslateInputEvent(const SDL_Event& event, STSysMessage* out, STSysRawMouse* packet);
