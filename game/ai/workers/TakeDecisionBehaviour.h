/*
 * CAITakeDecisionBehaviour: picks an office worker's next activity from the one that just ended,
 * the story's progress, what he and the player carry and the zombies about. It decides on its
 * first update and issues exactly one command. A zombie owner always wanders.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "story/StoryStates.h"

class CCharacterEntity;

class CAITakeDecisionBehaviour : public CAIBehaviour
{
  public:
    // Before this story state the office still works.

    explicit CAITakeDecisionBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::TakeDecision)
    {
    }

    void Update(float dt) override;
    void OnItemPlaced(CBaseEntity* pItem) override;
    const char* GetName() const override { return "TAKE DECISION"; }

    // The held item's name is one of the list (null-terminated).
    static bool Holds(const CCharacterEntity* pCharacter, const char* const* ppszNames);
    static const char* const CHAIRS[];
    static const char* const DRINKS[];
};
