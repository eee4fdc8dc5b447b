// CFogOfWar: the fog-of-war state: which parts of the floor the player has seen, sent to the lit programs as a texture and uniforms.
#include "view/FogOfWar.h"

CFogOfWar::CFogOfWar() = default;

CFogOfWar::~CFogOfWar() = default;
