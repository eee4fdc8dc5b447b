// Anchor of the shared library; the modules of the library live beside it.
#include "platform/Platform.h"
