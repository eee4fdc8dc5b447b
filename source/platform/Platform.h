// Non-portable system services, implemented on SDL2 and POSIX. This is the only header of the
// platform layer that other modules include; no SDL or POSIX call is made outside this folder.
// Every function says in one line what it guarantees. Names carry the Sys_ prefix.
#pragma once

#include <cstdint>
