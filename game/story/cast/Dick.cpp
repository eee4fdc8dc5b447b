/*
 * Dick and Dick after the finale: their set-ups and action sets, his telephone and hands, his
 * own chair, and the finale's Dick who takes the player's first blow as the signal for the
 * floor's zombies.
 */
#include "ai/workers/AIPawn.h"
#include "story/cast/AIDickAfterFinal.h"
#include "ai/workers/Pawn.h"
#include "story/cast/Dick.h"
#include "ai/zombies/Zombie.h"

#include "V7R/IModel.h"
#include "app/SteamManager.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <iterator>

namespace
{
// Stays hidden from CreateDickActions on, so he starts with empty hands. CDick::OnActionFrame
// shows it at frame 15 of "phoneinit" and hides it at frame 48 of "phoneend"; between those two it
// stays visible through the looping "phone".
constexpr const char* PHONE_MESH = "phone";
constexpr int PHONE_SHOWN_FRAME = 15;
constexpr int PHONE_PUT_AWAY_FRAME = 48;
constexpr const char* FINAL_REVENGE = "FINAL_REVENGE";
// The finale's Dick keeps the floor-3 passage shut until he is provoked.
constexpr uint16_t FLOOR3_BLOCKED = CTile::WORKERS_ZONE_BIT;
constexpr uint16_t FLOOR3_OPEN = 0;
// SitOnChair moves the chair here whether it found his own or had to create a spare, so the
// sitting pose ends up at one fixed place of the room.
const CVector3D CHAIR_PLACE(-248.0f, 0.0f, 24.0f);
const CVector3D CHAIR_FACING(0.0f, 0.0f, -1.0f);

// "sitinit" goes on into "sitloop": his set has no "sit".
constexpr STActionRow DICK_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"walk", "", true, 0, 0.5f, false, false, true},
    {"walkinit", "walk", false, 1, 0.25f, false, false, true},
    {"walkend", "relax", false, 1, 0.1f, false, false, true},
    {"run", "", true, 0, 1.0f, false, false, true},
    {"runinit", "run", false, 1, 1.0f, false, false, true},
    {"runendleft", "relax", false, 1, 0.25f, false, false, true},
    {"runendright", "relax", false, 1, 0.25f, false, false, true},
    {"zombiecatchfront", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfrontwin", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfrontfail", "deathpose1", false, 3, 0.0f, true, true, true},
    {"deathpose1", "", true, 0, 0.0f, false, true, false},
    {"interact", "", false, 3, 0.0f, true, false, false},
    {"interactchair", "", false, 3, 0.0f, true, false, false},
    {"awkwardrelax", "", true, 1, 0.0f, true, false, false},
    {"talkcinematic1", "relax", false, 1, 0.0f, true, false, false},
    {"talkcinematic2", "relax", false, 1, 0.0f, true, false, false},
    {"talkcinematic3", "relax", false, 1, 0.0f, true, false, false},
    {"talkcinematic4", "relax", false, 1, 0.0f, true, false, false},
    {"talkcinematic5", "relax", false, 1, 0.0f, true, false, false},
    {"sprint", "", true, 0, 1.25f, false, false, true},
    {"sprintinit", "sprint", false, 1, 1.0f, false, false, true},
    {"sprintendleft", "relax", false, 1, 0.25f, false, false, true},
    {"sprintendright", "relax", false, 1, 0.25f, false, false, true},
    {"sitloop", "", true, 1, 0.0f, false, false, false},
    {"sitinit", "sitloop", false, 1, 0.0f, false, false, false},
    {"sitend", "relax", false, 1, 1.0f, true, false, false},
    {"phone", "", true, 1, 0.0f, false, false, false},
    {"phoneinit", "phone", false, 1, 0.0f, false, false, false},
    {"phoneend", "", false, 1, 1.0f, true, false, false},
    {"surprise", "", false, 2, 0.0f, true, false, false},
    {"wonder", "", false, 2, 0.0f, true, false, false},
};

// The set for the open floor after the finale: it adds impacts from the front and back and the
// "dyncolbreak" chain, and has no sitting, phoning, talking or zombie catch rows. Asking this
// controller for "sitloop" or "phoneinit" therefore finds no row from here.
constexpr STActionRow DICK_AFTER_FINAL_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"walk", "", true, 0, 0.55f, false, false, true},
    {"walkinit", "walk", false, 1, 0.25f, false, false, true},
    {"walkend", "relax", false, 1, 0.1f, false, false, true},
    {"run", "", true, 0, 1.0f, false, false, true},
    {"runinit", "run", false, 1, 1.0f, false, false, true},
    {"runendleft", "relax", false, 1, 0.25f, false, false, true},
    {"runendright", "relax", false, 1, 0.25f, false, false, true},
    {"sprint", "", true, 0, 1.25f, false, false, true},
    {"sprintinit", "sprint", false, 1, 1.0f, false, false, true},
    {"sprintendleft", "relax", false, 1, 0.25f, false, false, true},
    {"sprintendright", "relax", false, 1, 0.25f, false, false, true},
    {"interact", "", false, 3, 0.0f, true, false, false},
    {"interactchair", "", false, 3, 0.0f, true, false, false},
    {"impact1front", "", false, 2, 0.0f, true, false, true},
    {"impact2front", "", false, 2, 0.0f, true, false, true},
    {"impact3front", "", false, 2, 0.0f, true, false, true},
    {"impact4front", "", false, 2, 0.0f, true, false, true},
    {"impact1back", "", false, 2, 0.0f, true, false, true},
    {"impact2back", "", false, 2, 0.0f, true, false, true},
    {"impact3back", "", false, 2, 0.0f, true, false, true},
    {"impact4back", "", false, 2, 0.0f, true, false, true},
    {"dyncolbreakinit", "dyncolbreak", false, 2, 0.0f, true, false, false},
    {"dyncolbreak", "", true, 2, 0.0f, true, false, false},
    {"dyncolbreakend", "relax", false, 2, 0.0f, true, false, false},
};

// Shared by both Dicks, who differ only in the table they pass. The old controller is deleted
// first, so the set can be built again without leaking it. The rows have to be in before "relax"
// is looked up, since that lookup supplies the starting action. The phone is hidden here as well,
// so a rebuilt set doesn't begin with it in his hand.
void CreateDickActions(CPawn& dick, const STActionRow* pRows, size_t count)
{
    delete dick.actions;
    dick.actions = new CActionController(&dick);
    AddActionRows(*dick.actions, pRows, count);
    dick.actions->defaultName = "relax";
    dick.actions->SetAction(dick.actions->GetAction("relax"));
    if (dick.model)
        dick.model->SetMeshVisible(PHONE_MESH, false);
}

// Takes ownership of pController: it replaces the controller the pawn had, which is deleted here.
// Pass a freshly allocated one that was built for this same pawn.
void InitDick(CPawn& dick, const char* pszTypeName, CAIBase* pController)
{
    // The character's set-up without the worker's random look and first name.
    dick.CCharacterEntity::Init(pszTypeName);
    // His glasses are drawn without an outline, unlike the rest of a model whose outline width is
    // left alone.
    if (dick.model)
        dick.model->SetMeshOutlineWidth("glasses", 0.0f);
    delete dick.ai;
    dick.ai = pController;
    pController->Init();
    // Cleared after the controller's Init, so that the zero stands whatever Init puts there. With
    // no bits set, no kind of tile blocker applies to him through this mask.
    pController->blockerMask = 0;
}

// Fists and open hands are separate meshes in the same place, so one pair is hidden whenever the
// other is shown. Changing only one pair would draw both or neither.
void ShowHands(IModel* pModel, bool bOpen)
{
    if (!pModel)
        return;
    for (const char* pszFist : {"fistL", "fistR"})
        pModel->SetMeshVisible(pszFist, !bOpen);
    for (const char* pszHand : {"handL", "handR"})
        pModel->SetMeshVisible(pszHand, bOpen);
}
} // namespace

CDick::CDick()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

void CDick::Init(const char* pszTypeName)
{
    // The plain worker's controller is enough here, because Activate sets its behaviour to None.
    InitDick(*this, pszTypeName, new CAIPawn(this));
}

void CDick::CreateActions()
{
    CreateDickActions(*this, DICK_ROWS, std::size(DICK_ROWS));
}

void CDick::OnActionFrame(const char* pszAction, int nFrame)
{
    // The base sees the frame before the footsteps and the phone are handled, and it does so even
    // without a model.
    CPawn::OnActionFrame(pszAction, nFrame);
    PlayFootsteps(*this, pszAction, nFrame);
    if (!model)
        return;
    // The frames are matched exactly and together with the action's name: frame 15 of "phoneend"
    // or frame 48 of "phoneinit" changes nothing.
    if (nFrame == PHONE_SHOWN_FRAME && SameText(pszAction, "phoneinit"))
        model->SetMeshVisible(PHONE_MESH, true);
    else if (nFrame == PHONE_PUT_AWAY_FRAME && SameText(pszAction, "phoneend"))
        model->SetMeshVisible(PHONE_MESH, false);
}

void CDick::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    // Through a whole call the hands stay open: "phoneinit" opens them, the changes to "phone" and
    // to "phoneend" match neither rule, and leaving "phoneend" clenches them.
    CPawn::OnActionChanged(pszOldAction, pszNewAction);
    // His hands open for a gesture and clench again after it. Both rules apply, in this
    // order: going from one gesture straight into another leaves the fists clenched.
    if (SameText(pszNewAction, "wonder") || SameText(pszNewAction, "phoneinit"))
        ShowHands(model, true);
    if (SameText(pszOldAction, "wonder") || SameText(pszOldAction, "phoneend"))
        ShowHands(model, false);
}

void CDick::Activate()
{
    // In the editor he is only put into the scene. The synced action and the change of behaviour
    // belong to a running game.
    AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    // Activation may happen more than once, so the previous synced action is freed before a new
    // one is made under his name.
    delete syncedAction;
    syncedAction = new CSyncedAction(name.GetText());
    LeaveTiles();
    if (ai)
        ai->SetBehaviour(EBehaviourType::None);
}

void CDick::Deactivate()
{
    StoryCharacter::Deactivate(*this);
}

CBaseEntity* CDick::FindOwnChair()
{
    // The tests for killed and hidden apply to the registered chair only. When it fails them the
    // search goes on, so a new chair still waiting under the same name is found instead of the
    // dead one.
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (auto* pEntry = pWorld->entitiesByName.Find(CHAIR_NAME))
        if (pEntry->value && !pEntry->value->killed && !pEntry->value->hidden)
            return pEntry->value;
    for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value && pNode->value->name == CHAIR_NAME)
            return pNode->value;
    return nullptr;
}

void CDick::SitOnChair()
{
    // The order matters: the chair is found or made, put in place and turned, and only then does
    // he copy its facing and its position. Copying earlier would seat him where the chair used to
    // be.
    CBaseEntity* pChair = FindOwnChair();
    if (!pChair)
    {
        // The origin serves as both position and direction, as the spare is moved and turned right
        // below. If it can't be created he stays as he was, with seated unchanged.
        const CVector3D origin(0.0f, 0.0f, 0.0f);
        pChair = CGameWorld::GetInstance()->CreateEntity(SPARE_CHAIR_TYPE, &origin, &origin, floor);
        if (!pChair)
            return;
    }
    pChair->SetPositionNow(CHAIR_PLACE);
    pChair->FaceDirection(CHAIR_FACING);
    // His name on the chair and his claim on it by name are the two sides of the same reservation;
    // StandUpFromChair clears the chair's side.
    pChair->userName = name;
    FaceDirection(pChair->facing);
    ClaimTarget(TextOf(pChair->name));
    seated = true;
    if (actions)
        actions->SetAction(actions->GetAction("sitloop"));
    // Only x and z come from the chair. He keeps his own height, so the chair's y can't lift or
    // sink him.
    SetPosition(CVector3D(pChair->position.x, position.y, pChair->position.z));
}

void CDick::StandUpFromChair()
{
    // Works without a chair too: if it has been killed or hidden meanwhile, he still stops being
    // seated and plays "sitend". The user is cleared before the push, so the chair is no longer
    // marked as his when it moves.
    if (CBaseEntity* pChair = FindOwnChair())
    {
        pChair->userName = "";
        pChair->Push(this, renderedPosition);
    }
    seated = false;
    // Not set again while it plays, so a second call doesn't restart the animation of getting up.
    if (actions && actions->GetAction("sitend") && !actions->IsPlaying("sitend"))
        actions->SetAction(actions->GetAction("sitend"));
}

CDickAfterFinal::CDickAfterFinal()
{
    // Marked as a zombie although he is built on the worker's class, so code that goes by kind
    // treats him as one.
    kind = EEntityKind::Zombie;
    moveSpeed = 70.0f;
    turnSpeed = 6.0f;
    // Blows are multiplied by DAMAGE_FACTOR before they reach the base. A blow of 20 is handed on
    // as 100, so 400 health stands for 80 points of unscaled damage.
    health = 400.0f;
    maxHealth = 400.0f;
}

void CDickAfterFinal::Init(const char* pszTypeName)
{
    InitDick(*this, pszTypeName, new CAIDickAfterFinal(this));
}

void CDickAfterFinal::CreateActions()
{
    CreateDickActions(*this, DICK_AFTER_FINAL_ROWS, std::size(DICK_AFTER_FINAL_ROWS));
}

void CDickAfterFinal::OnActionFrame(const char* pszAction, int nFrame)
{
    CPawn::OnActionFrame(pszAction, nFrame);
    CDick::PlayFootsteps(*this, pszAction, nFrame);
}

void CDickAfterFinal::Activate()
{
    AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    LeaveTiles();
    if (!ai)
        return;
    // Set again at each activation from the provoked flag, so a Dick who was provoked earlier
    // doesn't shut the passage when he comes back into the scene.
    CGameStateManager::GetInstance()->SetFloor3TileBlockers(ai->provoked ? FLOOR3_OPEN
                                                                         : FLOOR3_BLOCKED);
    ai->Wander(GAIT_WALK);
}

void CDickAfterFinal::Deactivate()
{
    StoryCharacter::Deactivate(*this);
}

void CDickAfterFinal::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    // The base takes the damage first, so the health tested below is what is left after this blow.
    // The achievement depends on that alone and not on who struck.
    CPawn::TakeHit(damage * DAMAGE_FACTOR, pAttacker, from);
    if (health <= 0.0f)
        CSteamManager::GetInstance()->SetAchievement(FINAL_REVENGE);
    // Only the player's first blow gets past this. The death test above doesn't return, so a first
    // blow that also kills him still opens the passage and alerts the zombies.
    if (!pAttacker || pAttacker->kind != EEntityKind::Player || !ai || ai->provoked)
        return;
    CGameStateManager::GetInstance()->SetFloor3TileBlockers(FLOOR3_OPEN);
    // The alarm is centred on the player and not on Dick, so it is the zombies within 100 units of
    // the player that are called.
    CAIBase::AlertZombiesAround(pAttacker->position, ALERT_RADIUS);
    // Must be set before the decision: CAIDickAFTakeDecisionBehaviour only wanders at a walk while
    // the flag is false, however close the player is.
    ai->provoked = true;
    ai->TakeDecision();
}
