/*
 * The office worker CPawn and the characters built on it (agents, Mike, Arnold, Dick, Brad and
 * the zombie Brad). Stand-ins that carry their kind and starting values; their behaviour comes
 * with the AI code.
 */
#pragma once

#include "entities/CharacterEntity.h"

class CHelicopter;

class CPawn : public CCharacterEntity
{
  public:
    CPawn();

    // Every activation starts with a fresh synced-action record under the pawn's name, so a
    // catch or finisher can pair it up with another character.
    void Activate() override;

    // The worker protests that the player took his chair or computer.
    virtual void ProtestItemTaken(const char* pszItemTypeName);

    bool teamMember = false;    // true while the worker follows the player
    float riseCountdown = 0.0f; // seconds until a dead worker rises as a zombie; 0 = never
};

class CAgent : public CPawn
{
  public:
    CAgent();
};

class CMike : public CPawn
{
  public:
    CMike() = default;
};

// Arnold, who flies the helicopter.
class CDuvidiRoride : public CPawn
{
  public:
    CDuvidiRoride();

    CHelicopter* hangingHelicopter = nullptr; // not null while he hangs on his helicopter
};

class CDick : public CPawn
{
  public:
    CDick();
};

// Dick from the last story state on: a zombie in all but class.
class CDickAfterFinal : public CPawn
{
  public:
    CDickAfterFinal();
};

class CBrad : public CPawn
{
  public:
    CBrad();
};

// The zombie Brad: fast and big, but still counted as an office worker.
class CBradZombie : public CPawn
{
  public:
    CBradZombie();
};
