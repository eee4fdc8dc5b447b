// CKeyboardState: the key mapping comes with the input work.
#include "input/KeyboardState.h"
