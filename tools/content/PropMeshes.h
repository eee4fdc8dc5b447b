// The files of one prop row, built in memory: its recipe run through a CPropBuilder, the
// collision mesh its kind asks for, its footprint box, and the model file and OBJ texts. The
// "props" family writes them; the tests build them the same way.
#pragma once

#include "PropBuilder.h"
#include "PropRig.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Opacity of the glass material.
constexpr float PROP_GLASS_OPACITY = 0.45f;

struct STPropFiles
{
    std::unique_ptr<CPropBuilder> builder;                // what the recipe built
    std::vector<char> model;                              // "<name>.cds"
    std::vector<std::pair<std::string, std::string>> obj; // OBJ file name, text
    std::vector<char> skeleton;                           // "<name>.skel" of a rigged row
    std::vector<std::pair<std::string, std::vector<char>>> animations; // action, ".anm"
};

// False with *why when the row's recipe is unknown, a solid was degenerate, a named mesh was
// left empty, its collision kind needs meshes the recipe did not write, or its rig (null for
// a still prop) binds a part the recipe did not make.
bool BuildPropFiles(const STPropTable& table, const STPropRow& row, STPropFiles* files,
                    std::string* why, const STPropRig* rig = nullptr);
