// The floor family's steps that its tests call: reading and compiling the eight layouts.
#pragma once

#include "FloorLayout.h"

struct STFloorFile;

#include <string>
#include <vector>

constexpr int FLOOR_LAYOUT_COUNT = 8;

// Compiles data/floors/floor0.txt .. floor7.txt of `sourceDir`. False with the first error
// ("file:line: reason"), also for a name used on two floors.
bool LoadFloorLayouts(const std::string& sourceDir, std::vector<STFloorLayout>* pLayouts,
                      std::string* pError);

// The records of a compiled layout, as the floor file holds them: facing (sin, 0, cos) of the
// yaw, rotation (0, yaw, 0) in radians, no heading.
STFloorFile MakeFloorFile(const STFloorLayout& layout);
