// The floor family's steps that its tests call: reading and compiling the eight layouts.
#pragma once

#include "FloorLayout.h"

#include <string>
#include <vector>

constexpr int FLOOR_LAYOUT_COUNT = 8;

// Compiles data/floors/floor0.txt .. floor7.txt of `sourceDir`. False with the first error
// ("file:line: reason"), also for a name used on two floors.
bool LoadFloorLayouts(const std::string& sourceDir, std::vector<STFloorLayout>* pLayouts,
                      std::string* pError);
