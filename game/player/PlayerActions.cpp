// The player's action set: the characters' base set (see CharacterActions.cpp).
#include "player/Player.h"

void CPlayer::CreateActions()
{
    CCharacterEntity::CreateActions();
}
