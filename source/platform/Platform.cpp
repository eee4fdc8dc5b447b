// Implementation of the services declared in Platform.h that need no subsystem of their own.
#include "platform/Platform.h"
