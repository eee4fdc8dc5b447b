/*
 * What the story characters (Brad, the zombie Brad, both Dicks, Mike) share, by composition
 * rather than through one another's classes: the set-up with its own actions, speech bubble
 * and a controller that may go anywhere; being added to and taken out of the scene; the four
 * faces; and the random eyebrows that avoid the raised pair.
 */
#pragma once

class CAIBase;
class CPawn;

namespace StoryCharacter
{
// The model, its own actions, the speech bubble and the controller (taken over; it may go
// anywhere).
void Init(CPawn& character, const char* pszTypeName, CAIBase* pController);
// Added to the scene, off his cells and idle; taken out with his path cleared.
void Activate(CPawn& character);
void Deactivate(CPawn& character);
// Exactly the face sub-mesh of the index shows.
void ShowFace(CPawn& character, int nFace);
// A random face, another than the last one unless eleven draws hit it.
void PickRandomFace(CPawn& character);
// Random eyebrows, neither the raised pair nor the last ones unless eleven draws hit them.
void PickRandomEyebrows(CPawn& character);
} // namespace StoryCharacter
