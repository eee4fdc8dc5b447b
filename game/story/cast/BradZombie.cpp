/*
 * The zombie Brad: his set-up with the chase controller, his heavy blows, the growl, the stick
 * of dynamite he eats at the end, and the blows he takes without a scratch while whatever hit
 * him breaks.
 */
#include "story/cast/AIBradZombie.h"
#include "story/cast/Brad.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/AttachableMeshes.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/EntityKind.h"
#include "entities/ModelBones.h"
#include "player/Player.h"
#include "shared/maths/Matrix4x4.h"
#include "sound/SoundGroupManager.h"
#include "world/GameWorld.h"

namespace
{
constexpr const char* DYNAMITE_MESH = "dynamite";
constexpr const char* DYNAMITE_ENTITY = "DYNAMITE";
constexpr float PERMANENT = -1.0f;
constexpr int BLOW_FRAME = 12;
constexpr int GROWL_FRAME = 15;
constexpr float GROWL_SHAKE = 1.0f;
constexpr float GROWL_SHAKE_SECONDS = 0.75f;
// "eatdynamite": the stick is taken from the floor, held, and its fuse burns down.
constexpr int DYNAMITE_TAKEN_FRAME = 18;
constexpr int DYNAMITE_LAST_FRAME = 59;
constexpr int FUSE_FIRST_FRAME = 19;
constexpr float FUSE_SCALE = 0.1f;
const CVector3D FUSE_OFFSET(1.0f, 5.0f, 1.0f);

constexpr STActionRow BRAD_ZOMBIE_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, false},
    {"walk", "", true, 0, 1.5f, false, false, false},
    {"walkinit", "walk", false, 1, 0.25f, false, false, false},
    {"walkend", "relax", false, 1, 0.25f, false, false, false},
    {"angry", "", false, 2, 0.0f, true, false, false},
    {"attack1", "", false, 2, 0.0f, false, false, false},
    {"attack2", "", false, 2, 0.0f, false, false, false},
    {"eatdynamite", "", false, 2, 0.0f, false, false, false},
};

// The kinds whose blows have no effect at all, neither on him nor on themselves. The player is
// left out on purpose of TakeHit's order: he passes this test and loses his weapon there.
bool IsCharacterKind(EEntityKind kind)
{
    return kind == EEntityKind::OfficeWorker || kind == EEntityKind::Zombie ||
           kind == EEntityKind::Agent;
}
} // namespace

CBradZombie::CBradZombie()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
    radius = RADIUS;
    normalRadius = RADIUS;
}

void CBradZombie::Init(const char* pszTypeName)
{
    StoryCharacter::Init(*this, pszTypeName, new CAIBradZombie(this));
    // The stick is part of his model, so it is hidden from the start and shown only by the frames
    // of "eatdynamite".
    if (model)
    {
        model->SetMeshVisible(DYNAMITE_MESH, false);
        model->SetMeshMaterial(CGameWorld::GetInstance()->materialIds[ITEM_FURNITURE],
                               DYNAMITE_MESH, PERMANENT);
    }
}

void CBradZombie::CreateActions()
{
    delete actions;
    actions = new CActionController(this);
    AddActionRows(*actions, BRAD_ZOMBIE_ROWS);
    actions->defaultName = "relax";
    actions->SetAction(actions->GetAction("relax"));
}

// Three separate events share this handler, each picked by action name and frame: the blow of a
// swipe, the growl, and the eating of the dynamite, which spans many frames and so comes last,
// behind an early return.
void CBradZombie::OnActionFrame(const char* pszAction, int nFrame)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // The name is matched by part, so one test serves both "attack1" and "attack2".
    if (nFrame == BLOW_FRAME && Contains(pszAction, "attack") && ai &&
        ai->targetName.GetLength() > 0)
    {
        // The target is looked up when the blow falls, not when the swipe began, so one that has
        // gone is not hit. The distance is not tested again: a target that stepped back during the
        // first twelve frames still takes the blow.
        if (CBaseEntity* pTarget = pWorld->FindEntity(TextOf(ai->targetName), false))
            pTarget->TakeHit(BLOW_DAMAGE, this, position);
    }
    if (nFrame == GROWL_FRAME && SameText(pszAction, "angry"))
    {
        if (CSoundGroupManager::HasInstance())
            CSoundGroupManager::GetInstance()->PlaySound(this, "bradgrowl", false, true, nullptr);
        ShakeCamera(GROWL_SHAKE, GROWL_SHAKE_SECONDS);
    }
    if (nFrame < DYNAMITE_TAKEN_FRAME || !SameText(pszAction, "eatdynamite"))
        return;
    // The stick on the floor goes in the same call that shows the one in his hand, so the two are
    // not seen together.
    if (nFrame == DYNAMITE_TAKEN_FRAME)
        if (CBaseEntity* pStick = pWorld->FindEntity(DYNAMITE_ENTITY, false))
            pStick->Kill();
    // Set anew on each frame from 18 on: visible up to and including 59, hidden from 60.
    if (model)
        model->SetMeshVisible(DYNAMITE_MESH, nFrame <= DYNAMITE_LAST_FRAME);
    // The sparks start one frame after the stick is taken and end with its last visible frame,
    // with a new effect spawned on each frame between.
    if (nFrame >= FUSE_FIRST_FRAME && nFrame <= DYNAMITE_LAST_FRAME)
    {
        CMatrix4x4 hand;
        // Without a model the matrix stays the identity, its translation is zero, and the sparks
        // appear at FUSE_OFFSET from his own origin.
        hand.Identity();
        if (model)
            model->GetBoneMatrix(&hand, "right_hand");
        CVector3D spark;
        // The offset is added in his model space before the conversion, so it turns with him and
        // the sparks stay at the same spot beside the hand.
        LocalToWorld(spark, hand.GetTranslation() + FUSE_OFFSET);
        pWorld->SpawnEffect(spark, EFFECT_FUSE_SPARKS, FUSE_SCALE, nullptr, nullptr, nullptr);
    }
}

// The damage and the place of the blow are ignored, and nothing here lowers his health. What
// happens depends only on the attacker: none or a character, nothing; the player, his held item
// breaks; anything else is destroyed.
void CBradZombie::TakeHit(float, CBaseEntity* pAttacker, const CVector3D&)
{
    if (!pAttacker || IsCharacterKind(pAttacker->kind))
        return;
    if (pAttacker->kind == EEntityKind::Player)
    {
        // The weapon breaks in the player's hands.
        auto* pPlayer = dynamic_cast<CCharacterEntity*>(pAttacker);
        if (!pPlayer)
            return;
        // The debris is made from the held item's name, so it has to be spawned before the item is
        // cleared below; afterwards the name would be empty.
        SpawnDebris(DebrisSpawner::GetInstance(), CKvoString(pPlayer->GetHeldItemName()),
                    BoneWorldPoint(pPlayer->model, "left_hand", pPlayer->position));
        pPlayer->SetHeldItem(CKvoString(""));
        return;
    }
    // Whatever was thrown at him shatters.
    pAttacker->BreakIntoPieces();
    pAttacker->Kill();
}
