// What each game class of character asks of its model: the sub-meshes its code shows and hides
// by name, the names its model must not have (a second pair of hands), and the action sets its
// actions are registered from. The action lint checks the built models against these rows and
// the registration test the names the game registers. A class's row grows when its code starts
// to use a name or to register a set; the lint's code stays as it is.
#pragma once

#include <string>
#include <vector>

// Sub-mesh names from a printf pattern with none, one or two "%i": "face%i%i" with counts 4
// and 3 is "face00" .. "face32".
struct STMeshFamily
{
    const char* pattern;
    int first = 0;
    int second = 0;
};

struct STCharacterClassRow
{
    const char* className;
    std::vector<std::string> models; // the type names the factory makes it for; "*" any model
    std::vector<STMeshFamily> meshes;
    std::vector<std::string> absent;
    std::vector<std::string> registers; // sets of the action table
};

const std::vector<STCharacterClassRow>& CharacterClassRows();
// The rows that apply to a model: those of "*" and those naming it, in table order.
std::vector<const STCharacterClassRow*> ClassRowsOf(const std::string& model);
std::vector<const STCharacterClassRow*> ClassRowsOf(const std::vector<STCharacterClassRow>& rows,
                                                    const std::string& model);
std::vector<std::string> ExpandMeshFamily(const STMeshFamily& family);
