// Arnold's set-up, his own action set, his face and eyebrows, his activation, and whether the
// player may jump to him while he hangs from the helicopter's leg.
#include "ai/workers/AIPawn.h"
#include "story/cast/Arnold.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "floor/Scenario.h"
#include "gui/GUIButton.h"
#include "player/Player.h"
#include "shared/Functor.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "shared/maths/MathHelpers.h"

#include <cstdio>

namespace
{
// He takes a little more shadow than the other characters.
constexpr float RECEIVE_SHADOW_FACTOR = 0.9f;
// His faces and eyebrows: "face0" .. "face2", "eyebrows0" .. "eyebrows2".
constexpr int FACES = 3;
// Limits the redraws in PickRandomFace, so a run of equal random numbers cannot keep the loop
// going; after the tenth the same face may come up again.
constexpr int FACE_REDRAWS = 10;

// The player's jump: from within 80 of the point 10 ahead of him, in the wedge toward his two
// rear points.
constexpr float JUMP_REACH_SQUARED = 6400.0f;
// The three points are in his own space, z pointing ahead. Seen from the tip at z 10, each rear
// point lies 50 aside and 90 back, so the wedge opens about 29 degrees to either side of straight
// behind him.
const CVector3D JUMP_POINT(0.0f, 0.0f, 10.0f);
const CVector3D JUMP_REAR_LEFT(-50.0f, 0.0f, -80.0f);
const CVector3D JUMP_REAR_RIGHT(50.0f, 0.0f, -80.0f);
constexpr float JUMP_LINE_HEIGHT = 10.0f;

// Registered in this order; "helirelax" plays first.
constexpr STActionRow ARNOLD_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"jumpout", "relax", false, 1, 1.0f, false, false, true},
    {"run", "", true, 0, 1.0f, false, false, true},
    {"runinit", "run", false, 1, 1.0f, false, false, true},
    {"runendleft", "relax", false, 1, 0.25f, false, false, true},
    {"runendright", "relax", false, 1, 0.25f, false, false, true},
    {"communicate", "", true, 1, 0.0f, false, false, true},
    {"communicateinit", "communicate", false, 1, 0.0f, false, false, true},
    {"communicateend", "relax", false, 1, 0.0f, false, false, true},
    {"shutdown", "", true, 1, 0.0f, false, false, true},
    {"shutdowninit", "shutdown", false, 1, 0.0f, false, false, true},
    {"shutdownend", "relax", false, 1, 0.0f, false, false, true},
    {"what", "communicate", false, 1, 0.0f, false, false, true},
    {"killhim", "communicate", false, 1, 0.0f, false, false, true},
    {"draw", "", true, 2, 0.0f, false, false, true},
    {"drawinit", "draw", false, 2, 0.0f, false, false, true},
    {"drawend", "relax", false, 2, 0.0f, false, false, true},
    {"shoot", "draw", false, 2, 0.0f, false, false, true},
    {"helirelax", "", true, 1, 0.0f, false, false, true},
    {"helirelax2", "", true, 1, 0.0f, false, false, true},
    {"jumpin", "helirelax2", false, 2, 1.0f, false, false, true},
    {"helifallinit", "helifall", false, 1, 0.0f, false, false, true},
    {"helifall", "", true, 1, 0.0f, false, false, true},
    {"helifallwithorrin", "", true, 10, 0.0f, false, false, true},
    {"relaxtalk1", "relax", false, 0, 0.0f, false, false, true},
    {"relaxtalk2", "relax", false, 0, 0.0f, false, false, true},
    {"falltogroundinit", "falltoground", false, 5, 0.0f, false, false, true},
    {"falltoground", "", true, 5, 0.0f, false, false, true},
    {"falltogroundhit", "falltoground", false, 5, 0.0f, false, false, true},
    {"falltogroundend", "relax", false, 5, 0.0f, false, false, true},
};

void ShowNumbered(IModel* pModel, const char* pszPattern, int i, bool bVisible)
{
    // Lets the skin and eyebrow setters run without a model; they still store the number.
    if (!pModel)
        return;
    char szMesh[32];
    std::snprintf(szMesh, sizeof(szMesh), pszPattern, i);
    pModel->SetMeshVisible(szMesh, bVisible);
}

CVector3D OnTheGround(CVector3D point)
{
    point.y = 0.0f;
    return point;
}

} // namespace

CDuvidiRoride::CDuvidiRoride()
{
    kind = EEntityKind::Character;
}

CDuvidiRoride::~CDuvidiRoride()
{
    fallSegments.Clear();
    // The landing callback is his until it has run; if he is destroyed before that, it is deleted
    // without being run.
    delete onLanded;
}

void CDuvidiRoride::Init(const char* pszTypeName)
{
    // Not the worker's nor the character's set-up: no random look, no name, no blink.
    InitBody(pszTypeName);
    if (model)
    {
        model->SetReceiveShadowFactor(RECEIVE_SHADOW_FACTOR);
        model->SetMeshVisible("detonator", false);
    }
    CreateActions();

    GiveController<CAIPawn>(*this, 0); // a story character goes anywhere

    SetSkin(0);
    SetHeldItem(CKvoString(""));
}

void CDuvidiRoride::CreateActions()
{
    // Any earlier controller goes first, so the set can be rebuilt; on the first call a null
    // pointer is harmless.
    delete actions;
    actions = new CActionController(this);
    AddActionRows(*actions, ARNOLD_ROWS);
    actions->defaultName = "relax";
    if (CAction* pFirst = actions->GetAction("helirelax"))
        actions->SetAction(pFirst);
}

void CDuvidiRoride::Activate()
{
    AddToScene();
    // In the editor he is only placed in the scene: the steps below, which prepare him for play,
    // are skipped.
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    delete syncedAction;
    syncedAction = nullptr;
    if (model)
    {
        model->SetMeshVisible("revolver", false);
        model->SetMeshVisible("detonator", false);
    }
    if (ai)
        ai->DoNothing();
}

CKvoString CDuvidiRoride::GetInteractAction(CBaseEntity*)
{
    return CKvoString("jumptoarnoldinit");
}

bool CDuvidiRoride::CanInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // Only the steady hang counts: during "helifallinit" or "helifallwithorrin" the jump is not
    // offered.
    if (!pPlayer || !actions || !actions->current || !(actions->current->name == "helifall"))
        return false;
    CVector3D p, q, r;
    LocalToWorld(p, JUMP_POINT);
    LocalToWorld(q, JUMP_REAR_LEFT);
    LocalToWorld(r, JUMP_REAR_RIGHT);
    // Heights are dropped because he hangs above or below the player's level; reach and wedge are
    // judged on the ground plane alone.
    p = OnTheGround(p);
    q = OnTheGround(q);
    r = OnTheGround(r);
    CVector3D v = Flat(pPlayer->position - p);
    // Compared squared, which saves a root. A player 60 aside and 50 back from the tip gives 6100
    // and passes; 60 and 60 gives 7200 and is refused.
    if (v.GetSqrMagnitude() > JUMP_REACH_SQUARED)
        return false;
    // Only after the reach test, which needs the length that this discards.
    v.Normalize();

    // Without a floor of his own the world's current one is used; with neither, the line test is
    // skipped.
    CScenario* pFloor = floor ? floor : CGameWorld::GetInstance()->currentScenario;
    const CVector3D up(0.0f, JUMP_LINE_HEIGHT, 0.0f);
    if (pFloor && pFloor->RayCast(pPlayer->position + up, p + up, nullptr, nullptr, false,
                                  CScenario::SURFACE_ALL, nullptr))
        return false;

    CVector3D h = Flat(q - p), m = Flat(r - p);
    h.Normalize();
    m.Normalize();
    // The sign test below would also accept the mirrored wedge on the far side of the tip, where
    // both products change sign together. This refuses it.
    if (CVector3D::Dot(v, h) < 0.0f)
        return false;
    const float left = CVector3D::SCross(h, v).y;
    const float right = CVector3D::SCross(v, m).y;
    // The player is inside when turning from one edge to him and from him to the other edge goes
    // the same way round. Straight behind, both products are about 0.49 in size with equal signs;
    // outside an edge the signs differ, and exactly on an edge one is 0 and he is refused.
    return (left > 0.0f && right > 0.0f) || (left < 0.0f && right < 0.0f);
}

void CDuvidiRoride::SetSkin(int nSkin)
{
    // Every face is set on each call, so at most one stays visible; a number outside 0 to 2 hides
    // them all.
    for (int i = 0; i < FACES; ++i)
        ShowNumbered(model, "face%i", i, i == nSkin);
    skin = nSkin;
}

void CDuvidiRoride::SetFaceExpression(int nExpression)
{
    faceExpression = nExpression;
    SetSkin(nExpression);
    SetEyebrows(nExpression);
}

void CDuvidiRoride::SetEyebrows(int nState)
{
    // All are hidden first, so the old pair cannot stay visible beside the new one.
    for (int i = 0; i < FACES; ++i)
        ShowNumbered(model, "eyebrows%i", i, false);
    eyebrows = nState;
    ShowNumbered(model, "eyebrows%i", eyebrows, true);
}

void CDuvidiRoride::PickRandomEyebrows()
{
    // Unlike the face, the same eyebrows may be drawn twice running.
    SetEyebrows(KvoRand() % FACES);
}

void CDuvidiRoride::PickRandomFace()
{
    int nFace = KvoRand() % FACES;
    // With face 1 shown last, draws of 1, 1 and 2 cost two redraws and give face 2. The comparison
    // is with the last random face, not with skin, so a face set through SetSkin may be drawn
    // again.
    for (int redraws = 0; nFace == lastRandomFace && redraws < FACE_REDRAWS; ++redraws)
        nFace = KvoRand() % FACES;
    lastRandomFace = nFace;
    SetSkin(nFace);
}
