// The entity base: life cycle, the frame, the rendered pose, timers, shake, sounds, fire,
// highlight, attachment and spawn state (see BaseEntity.h).
#include "entities/BaseEntity.h"

#include "V7R/RenderValues.h"
#include "V7R/IFXManager.h"
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/ActionController.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <cmath>
#include <cstdio>

namespace
{
// The rendered pose moves by at most this much frame time per update.
constexpr float MAX_SMOOTHING_STEP = 0.1f;
// Below this length the half-way facing is taken as a right angle.
constexpr float HALF_FACING_EPSILON = 0.00001f;
// Scales of the smoothing steps when a smoothing reference is set.
constexpr float POSITION_REFERENCE_SCALE = 2.0f;
constexpr float ROTATION_REFERENCE_SCALE = 3.15f;
// The use highlight: pulse rate and brightness while targeted, fade rate otherwise.
constexpr float HIGHLIGHT_PULSE_RATE = 8.0f;
constexpr float HIGHLIGHT_BRIGHTNESS = 1.5f;
constexpr float HIGHLIGHT_FADE_RATE = 4.0f;
// Burning: level growth per second and the model's darkening per level.
constexpr float BURN_RATE = 3.0f;
constexpr float BURN_DARKENING = 0.1f;
// The drop ray of DropToFloor starts this far above (the player higher) and ends below.
constexpr float DROP_RAY_ABOVE = 10.0f;
constexpr float DROP_RAY_ABOVE_PLAYER = 20.0f;
constexpr float DROP_RAY_BELOW = 50.0f;

float SmoothingDelta(float scale)
{
    // The step comes from the global timer, not from the dt given to Update, so Update(0) still
    // moves the smoothed pose. A hitch of 0.25 s at scale 1 counts as 0.1 s, which keeps the pose
    // from jumping.
    const float d = CTimer::GetInstance().m_fDelta.load() * scale;
    return d < MAX_SMOOTHING_STEP ? d : MAX_SMOOTHING_STEP;
}

// The yaw of a horizontal direction, as the models turn.
float YawOf(const CVector3D& direction)
{
    return std::atan2(direction.x, direction.z);
}
} // namespace

namespace
{
uint32_t g_nextEntitySerial = 0;
} // namespace

CBaseEntity::CBaseEntity() : serial(++g_nextEntitySerial)
{
    typeName = "";
    name = "";
    userName = "";
    useTargetName = "";
    useActions = "";
    itemClass = "";
    throwerName = "";
    attachName = "";
    lookAtName = "";
}

CBaseEntity::~CBaseEntity()
{
    if (model && device)
        device->DeleteModel(model);
    model = nullptr;
    delete actions;
    actions = nullptr;
    delete ai;
    ai = nullptr;
    // No cell may keep a pointer to a deleted occupant.
    for (auto* p = cells.GetHead(); p; p = p->next)
        p->value->RemoveOccupant(this);
    cells.Clear();
}

int CBaseEntity::GetCellIndex(const CVector3D& point)
{
    // Far off the grid, or no number at all, is no cell; the test also keeps the conversions
    // to int below defined.
    const float fColumn = (point.x - CTile::GRID_ORIGIN) / CTile::SIZE;
    const float fRow = (point.z - CTile::GRID_ORIGIN) / CTile::SIZE;
    // The lower bound is -1 and not 0 because the truncation below turns -0.4 into 0: a point less
    // than one cell before the origin still belongs to the first column or row.
    if (!(fColumn > -1.0f && fColumn < float(CTile::GRID_SIZE) && fRow > -1.0f &&
          fRow < float(CTile::GRID_SIZE)))
        return -1;
    // Truncation toward zero, as the grid has always counted.
    const int column = static_cast<int>(fColumn);
    const int row = static_cast<int>(fRow);
    if (column < 0 || column >= CTile::GRID_SIZE || row < 0 || row >= CTile::GRID_SIZE)
        return -1;
    return column + CTile::GRID_SIZE * row;
}

// --- Virtual operations ---------------------------------------------------------------------

float CBaseEntity::GetUpdateInterval()
{
    return -1.0f;
}

void CBaseEntity::UpdateBurning(float dt)
{
    if (!burning)
        return;
    // The level has no upper limit, only the darkening has: from level 0 the factor reaches 1 at
    // level 10, after about 3.3 seconds.
    burnLevel += BURN_RATE * dt;
    if (model)
    {
        const float factor = BURN_DARKENING * burnLevel;
        model->SetBurningFactor(factor < 1.0f ? factor : 1.0f);
    }
}

void CBaseEntity::UpdateHighlight(float dt)
{
    if (!usable || !model)
        return;
    // This and the returns below leave the phase and the model's brightness as they last were.
    if (CGameStateManager::GetInstance()->m_state < STORY_STATE_OUTBREAK)
        return;
    const CTimeLine* pTimeLine = CTimeLineManager::GetInstance()->GetCurrent();
    if (pTimeLine && pTimeLine->m_hideHighlights)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->GetPlayerEntity())
        return;
    if (pWorld->IsPlayersUseTarget(this))
    {
        highlightPhase += HIGHLIGHT_PULSE_RATE * dt;
        // The sine swings the brightness between -1.5 and 1.5, and one full pulse takes about 0.79
        // seconds.
        model->SetExtraBrightness(std::sin(highlightPhase) * HIGHLIGHT_BRIGHTNESS);
        return;
    }
    // The phase grows far past 1 while pulsing, so it is cut to 1 before fading: a phase of 20 and
    // a dt of 0.05 give 0.8, and the glow is gone at most a quarter of a second after the target
    // is lost.
    const float phase = (highlightPhase < 1.0f ? highlightPhase : 1.0f) - HIGHLIGHT_FADE_RATE * dt;
    highlightPhase = phase > 0.0f ? phase : 0.0f;
    model->SetExtraBrightness(highlightPhase);
}

void CBaseEntity::UpdateTimers()
{
    // A negative value means the timer is off. A running one is held at exactly 0 when it ends,
    // which the equality tests below rely on.
    if (timer >= 0.0f)
        timer = timer - frameTime > 0.0f ? timer - frameTime : 0.0f;
    if (lifetime >= 0.0f)
        lifetime = lifetime - frameTime > 0.0f ? lifetime - frameTime : 0.0f;
    if (useSuspension >= 0.0f)
        useSuspension = useSuspension - frameTime > 0.0f ? useSuspension - frameTime : 0.0f;
    if (lifetime == 0.0f)
        Kill();
    if (useSuspension == 0.0f)
    {
        // Usable once again, then the suspension is off: a later SetUsable(false) holds.
        useSuspension = -1.0f;
        SetUsable(true);
    }
}

void CBaseEntity::UpdateMovement()
{
    SetPosition(position);
    SetRotation(rotation);
}

void CBaseEntity::UpdateModelRotation()
{
    // Turning follows the world's time scale, while UpdateModelPosition moves in unscaled time.
    const float d = SmoothingDelta(CGameWorld::GetInstance()->timeScale);
    if (attachName.GetLength() > 0)
    {
        // The carrier is looked up by name at each update, so a carrier that is gone gives null
        // and ends the attachment instead of leaving a dangling pointer.
        CBaseEntity* pCarrier = CGameWorld::GetInstance()->FindEntity(attachName.GetText(), false);
        if (!pCarrier)
        {
            AttachTo("");
            return;
        }
        rotation = pCarrier->rotation + attachOffsetRotation;
        renderedRotation = rotation;
        if (model)
            model->SetRotation(&renderedRotation);
        // The facing follows the carrier too, so after a detach the turning starts from the
        // direction last shown.
        facing = CVector3D(std::sin(rotation.y), 0.0f, std::cos(rotation.y));
        renderedFacing = facing;
        return;
    }
    if (flying)
    {
        // In flight all three axes follow rotation and the facing is not used.
        renderedRotation = LerpVector(renderedRotation, rotation, turnSpeed * d);
        if (model)
            model->SetRotation(&renderedRotation);
        return;
    }
    // A reference of 0 or less leaves the plain step. Otherwise the frame time counts once more: a
    // d of 0.02 and a reference of 0.063 give 1, and a d of 0.04 gives 2.
    const float k =
        smoothingReference > 0.0f ? ROTATION_REFERENCE_SCALE * d / smoothingReference : 1.0f;
    // Modes 0 and 1 take the yaw from facing and overwrite rotation.y, with and without smoothing;
    // mode 2 glides towards rotation and any other value jumps to it.
    switch (rotationMode)
    {
    case 0:
    {
        CVector3D target = facing;
        target.Normalize();
        CVector3D half = (target + renderedFacing) / 2.0f;
        half.Normalize();
        // When the model looks straight away from its target the sum is zero and has no direction.
        // For a facing of (0, 0, 1) the turn then aims at (-1, 0, 0), so it goes round the side.
        if (half.GetMagnitude() < HALF_FACING_EPSILON)
            half = CVector3D(-facing.z, 0.0f, facing.x);
        renderedFacing = LerpVector(renderedFacing, half, turnSpeed * d * k);
        renderedFacing.Normalize();
        rotation.y = YawOf(facing);
        renderedRotation.y = YawOf(renderedFacing);
        if (model)
            model->SetRotation(&renderedRotation);
        break;
    }
    case 1:
        renderedFacing = facing;
        rotation.y = YawOf(facing);
        SetRotationNow(rotation);
        break;
    case 2:
        renderedRotation = LerpVector(renderedRotation, rotation, turnSpeed * d * k);
        if (model)
            model->SetRotation(&renderedRotation);
        break;
    default:
        SetRotationNow(rotation);
        break;
    }
}

void CBaseEntity::UpdateModelPosition()
{
    const float d = SmoothingDelta(1.0f);
    if (attachName.GetLength() > 0)
    {
        CBaseEntity* pCarrier = CGameWorld::GetInstance()->FindEntity(attachName.GetText(), false);
        if (!pCarrier)
        {
            AttachTo("");
            return;
        }
        CVector3D world;
        // The offset is in the carrier's frame, so LocalToWorld turns and places it, and the
        // entity follows without smoothing.
        pCarrier->LocalToWorld(world, attachOffsetPosition);
        position = world;
        renderedPosition = world;
        if (model)
            model->SetPosition(&renderedPosition);
        return;
    }
    if (renderedPositionSnaps)
    {
        renderedPosition = position;
    }
    else
    {
        const float k =
            smoothingReference > 0.0f ? POSITION_REFERENCE_SCALE * d / smoothingReference : 1.0f;
        renderedPosition = LerpVector(renderedPosition, position, positionSpeed * d * k);
    }
    if (model)
        model->SetPosition(&renderedPosition);
}

void CBaseEntity::Think() {}

void CBaseEntity::LateUpdate() {}

void CBaseEntity::StopEffects()
{
    if (fireEffect >= 0 && device)
        if (IFXManager* pEffects = device->GetFXManager())
            pEffects->KillEffect(fireEffect);
    // -1 means no effect, so a second call finds nothing to kill.
    fireEffect = -1;
}

void CBaseEntity::OnBlockedByDoor(CBaseEntity* pDoor) {}

void CBaseEntity::OnPushedBy(CBaseEntity* pPusher) {}

void CBaseEntity::OnPushing(CBaseEntity* pPushed) {}

void CBaseEntity::LocalToWorld(CVector3D& out, const CVector3D& local)
{
    // Without a model or a matrix the result is the world's origin, not the point passed in.
    if (!model)
    {
        out = CVector3D(0.0f, 0.0f, 0.0f);
        return;
    }
    const CMatrix4x4* pWorld = model->GetWorldMatrix();
    out = pWorld ? local * *pWorld : CVector3D(0.0f, 0.0f, 0.0f);
}

void CBaseEntity::Init(const char* pszTypeName)
{
    typeName = pszTypeName ? pszTypeName : "";
    char szPath[512];
    std::snprintf(szPath, sizeof(szPath), MODEL_PATH_FORMAT, typeName.GetText(),
                  typeName.GetText());
    const CVector3D origin(0.0f, 0.0f, 0.0f);
    // Without a type name there is no model folder to ask for (the pooled effects start so).
    if (device && typeName.GetLength() > 0)
        model = device->CreateModel(szPath, &origin, &origin);
    // A missing model is not checked: the other operations skip their model calls.
    if (model)
        model->Prepare();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // A floor set before Init is kept. An entity of a floor other than the current one still gets
    // its model, but is taken out of the scene at once.
    if (!floor)
        floor = pWorld->currentScenario;
    if (floor != pWorld->currentScenario)
        RemoveFromScene();
}

void CBaseEntity::LoadModelFile(const char* path)
{
    const CVector3D origin(0.0f, 0.0f, 0.0f);
    if (device && !model)
        model = device->CreateModel(path, &origin, &origin);
    if (model)
        model->Prepare();
}

void CBaseEntity::Kill()
{
    if (killed)
        return;
    // Raised before the clean-up, so a call that comes back here returns at once and the clean-up
    // runs only once.
    killed = true;
    StopEffects();
    LeaveTiles();
    if (CSoundGroupManager::HasInstance() && name.GetLength() > 0)
        CSoundGroupManager::GetInstance()->GetTimeStamps().Remove(name.GetText());
    // The caster flag goes first, so the requested shadow update no longer includes this model.
    if (castsStaticShadow && model)
    {
        model->SetStaticShadowCaster(false);
        if (device)
            device->RequestStaticShadowUpdate();
    }
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (fromFloorFile && !pWorld->editorEnabled)
    {
        // Kept registered so that a checkpoint restart brings it back.
        RemoveFromScene();
        // Tells RestoreSpawnState that the tiles were given up and must be occupied again.
        hidden = true;
        return;
    }
    pWorld->DeleteEntity(this);
}

void CBaseEntity::SetLifetime(float seconds)
{
    // -1 means no lifetime yet. The first call wins: later ones are ignored until
    // RestoreSpawnState puts the value back to -1.
    if (killed || lifetime > -1.0f)
        return;
    lifetime = seconds;
}

// The order matters. The spawn state is saved before anything here can move the entity, Think
// decides before the movement, and the rendered pose then follows the new position. The shake
// comes after the pose because it displaces the model just placed.
void CBaseEntity::Update(float dt)
{
    SaveSpawnState();
    frameTime = dt;
    UpdateTimers();
    UpdatePassThrough();
    Think();
    if (flying)
        UpdateFlight();
    else
        UpdateMovement();
    UpdateModelPosition();
    UpdateModelRotation();
    UpdateShake();
    LateUpdate();
    if (actions)
        actions->Update(frameTime);
    UpdateBurning(dt);
    UpdateHighlight(dt);
}

void CBaseEntity::UpdateShake()
{
    if (shakeTime <= 0.0f)
        return;
    shakeTime -= frameTime;
    if (shakeTime <= 0.0f)
    {
        shakeTime = 0.0f;
        return;
    }
    if (!model)
        return;
    const CVector3D* pAt = model->GetPosition();
    const CVector3D at = pAt ? *pAt : renderedPosition;
    // Only the model is displaced, up to the amplitude on each axis; position and renderedPosition
    // stay untouched, so the offsets do not add up.
    const CVector3D shaken(at.x + RandomFloat(-shakeAmplitude, shakeAmplitude),
                           at.y + RandomFloat(-shakeAmplitude, shakeAmplitude),
                           at.z + RandomFloat(-shakeAmplitude, shakeAmplitude));
    model->SetPosition(&shaken);
}

void CBaseEntity::Draw(float dt) {}

bool CBaseEntity::IsPushableBy(CBaseEntity* pEntity)
{
    return actions && actions->current ? actions->current->pushable : true;
}

bool CBaseEntity::IgnoresCollisionWith(CBaseEntity* pEntity)
{
    // Doors are tested first, so they block even an entity with noCollision or passThrough set.
    if (pEntity && pEntity->kind == EEntityKind::Door)
        return false;
    if (noCollision || passThrough)
        return true;
    return actions && actions->current ? actions->current->noCollision : false;
}

bool CBaseEntity::IsActionLocked()
{
    return actions && actions->current ? actions->current->locked : false;
}

float CBaseEntity::GetActionSpeedFactor()
{
    if (!actions || !actions->current)
        return 1.0f;
    // An action that forbids moving gives 0 whatever its speedFactor; without an action the factor
    // is 1.
    return actions->current->moves ? actions->current->speedFactor : 0.0f;
}

bool CBaseEntity::IsActionMoving()
{
    return actions && actions->current ? actions->current->moves : true;
}

bool CBaseEntity::CanInteract()
{
    return false;
}

void CBaseEntity::BeginInteract() {}

void CBaseEntity::Interact() {}

void CBaseEntity::InteractBy(CBaseEntity* pUser) {}

CKvoString CBaseEntity::GetInteractAction(CBaseEntity* pUser)
{
    return CKvoString("");
}

void CBaseEntity::BreakIntoPieces()
{
    SpawnDebris(DebrisSpawner::GetInstance(), typeName, position);
}

void CBaseEntity::SetForce(const CVector3D& value)
{
    force = value;
}

void CBaseEntity::SetDirection(const CVector3D& value)
{
    // Only the logical facing changes here; in mode 0 the model turns towards it over the next
    // updates.
    facing = value;
    facing.Normalize();
}

void CBaseEntity::FaceDirection(const CVector3D& value)
{
    facing = value;
    // Both facings and the yaw are set together, so no smooth turn follows. The value is kept at
    // its given length, which the yaw does not depend on.
    renderedFacing = value;
    rotation.y = YawOf(value);
    SetRotationNow(rotation);
}

void CBaseEntity::SetPosition(const CVector3D& value)
{
    position = value;
}

void CBaseEntity::SetPositionNow(const CVector3D& value)
{
    position = value;
    renderedPosition = value;
    if (model)
        model->SetPosition(&renderedPosition);
}

void CBaseEntity::SetRotation(const CVector3D& value)
{
    rotation = value;
}

void CBaseEntity::SetRotationNow(const CVector3D& value)
{
    rotation = value;
    renderedRotation = value;
    if (model)
        model->SetRotation(&renderedRotation);
}

float CBaseEntity::GetRadius()
{
    return radius;
}

void CBaseEntity::OnActionFrame(const char* pszAction, int frame) {}

void CBaseEntity::OnActionChanged(const char* pszOldAction, const char* pszNewAction) {}

void CBaseEntity::PlaySound(const char* pszName, int first, int count, bool loop)
{
    const CBaseEntity* pListener = CGameWorld::GetInstance()->GetListener();
    if (!pListener)
        return;
    CKvoString played;
    float gain = 0.0f;
    if (!ChooseSound(pszName, first, count, pListener->position, played, gain))
        return;
    CSoundManager* pSound = CSoundManager::GetInstance();
    pSound->SetListener(CVector3D(0.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f),
                        pListener->position, CVector3D(0.0f, 1.0f, 0.0f));
    pSound->Play(position, played.GetText(), gain, loop);
}

bool CBaseEntity::ChooseSound(const char* pszName, int first, int count, const CVector3D& listener,
                              CKvoString& played, float& gain) const
{
    if (!pszName)
        return false;
    const float d2 = CVector3D::SqrDist(position, listener);
    if (d2 >= SOUND_RANGE_SQUARED)
        return false;
    // The gain falls with the squared distance: 1 at the listener, 0.75 at half the range, 0 at
    // its edge.
    gain = 1.0f - d2 / SOUND_RANGE_SQUARED;
    // A count of 0 must not reach the remainder below. A first equal to count, such as 1 and 1,
    // also plays the plain name without a number.
    if (first == count || count <= 0)
    {
        played = pszName;
        return true;
    }
    char szVariant[256];
    // With "step", first 1 and count 3 the remainder is 0 to 2, which gives "step01" to "step03".
    std::snprintf(szVariant, sizeof(szVariant), "%s%02i", pszName, first + KvoRand() % count);
    played = szVariant;
    return true;
}

void CBaseEntity::OnDealtHit(CBaseEntity* pVictim, float damage) {}

void CBaseEntity::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) {}

void CBaseEntity::SetHealth(float value)
{
    // Only the lower end is limited; a value above maxHealth is kept.
    health = value > 0.0f ? value : 0.0f;
}

void CBaseEntity::UpdateNoiseLevel() {}

void CBaseEntity::ResetForPool() {}

void CBaseEntity::ApplyWeaponDefinition()
{
    // When no definition is loaded the entity is neither made usable nor moved, so the editor can
    // call this on every copy.
    if (!LoadWeaponDefinition(typeName.GetText()))
        return;
    SetUsable(true);
    CVector3D grounded;
    AdjustToFloor(position, grounded);
    SetPositionNow(grounded);
}

void CBaseEntity::ReleaseLinks() {}

void CBaseEntity::DrawDebugTiles(bool blocked) {}

void CBaseEntity::AlignToTile() {}

void CBaseEntity::OnDropped(CBaseEntity* pHolder) {}

void CBaseEntity::Activate()
{
    AddToScene();
}

void CBaseEntity::Deactivate()
{
    RemoveFromScene();
}

void CBaseEntity::AddToScene()
{
    if (!device || !model)
        return;
    device->AddModel(model);
    // RemoveFromScene switches both shadow flags off, so they are set again from the entity's own
    // settings.
    model->SetShadowCaster(castsShadow);
    model->SetStaticShadowCaster(castsStaticShadow);
}

void CBaseEntity::RemoveFromScene()
{
    StopEffects();
    if (!device || !model)
        return;
    device->RemoveModel(model);
    model->SetShadowCaster(false);
    model->SetStaticShadowCaster(false);
}

void CBaseEntity::RestoreSpawnState()
{
    if (spawnSaved)
    {
        SetPositionNow(spawnPosition);
        if (rotationMode == 0 || rotationMode == 1)
            FaceDirection(spawnFacing);
        else
            SetRotationNow(spawnRotation);
        floor = spawnFloor;
    }
    flying = false;
    force = CVector3D(0.0f, 0.0f, 0.0f);
    SetHealth(maxHealth);
    // An entity of another floor gets its state back but stays out of the scene.
    if (floor && floor == CGameWorld::GetInstance()->currentScenario)
    {
        AddToScene();
        if (castsStaticShadow && model)
        {
            model->SetStaticShadowCaster(true);
            if (device)
                device->RequestStaticShadowUpdate();
        }
    }
    // An entity hidden by Kill gave up its tiles, so the flag is read here before it is cleared.
    if (hidden)
        OccupyCurrentTile();
    hidden = false;
    // -1 lets SetLifetime work again; a lifetime left at 0 would kill the entity in its next
    // update.
    lifetime = -1.0f;
    killed = false;
}

void CBaseEntity::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                            const CVector3D& direction)
{
}

// --- Plain operations -------------------------------------------------------------------------

void CBaseEntity::SaveSpawnState()
{
    if (spawnSaved)
        return;
    spawnSaved = true;
    spawnPosition = position;
    spawnRotation = rotation;
    if (rotationMode == 0 || rotationMode == 1)
    {
        if (facing != CVector3D(0.0f, 0.0f, 0.0f))
            spawnFacing = facing;
        else
            spawnSaved = false; // no facing yet: tried again at the next update
    }
    spawnFloor = floor;
}

void CBaseEntity::ShakeCamera(float amplitude, float seconds)
{
    // The view shakes only while this entity's model is in sight.
    if (!model || !model->IsInFrustum())
        return;
    CGameWorld::GetInstance()->ShakeView(amplitude, seconds);
}

void CBaseEntity::SetOnFire(bool on, float initialLevel)
{
    // Lighting a burning entity again would overwrite fireEffect and leave the first effect with
    // no handle to stop it.
    if (burning == on)
        return;
    burning = on;
    if (on)
    {
        const CVector3D above(0.0f, FIRE_EFFECT_HEIGHT, 0.0f);
        fireEffect = CGameWorld::GetInstance()->SpawnEffect(above, EFFECT_BURNING, 1.0f, model,
                                                            nullptr, nullptr);
        burnLevel = initialLevel;
        return;
    }
    burnLevel = 0.0f;
    StopEffects();
}

CBaseEntity* CBaseEntity::GetThrower() const
{
    if (!CGameWorld::GetInstance()->currentScenario || throwerName.GetLength() == 0)
        return nullptr;
    // The thrower is kept by name, so one that was deleted meanwhile gives null.
    return CGameWorld::GetInstance()->FindEntity(throwerName.GetText(), false);
}

CBaseEntity* CBaseEntity::GetLookAtEntity() const
{
    if (!CGameWorld::GetInstance()->currentScenario || lookAtName.GetLength() == 0)
        return nullptr;
    return CGameWorld::GetInstance()->FindEntity(lookAtName.GetText(), false);
}

void CBaseEntity::DropToFloor()
{
    CScenario* pFloor = floor ? floor : CGameWorld::GetInstance()->currentScenario;
    if (!CGameWorld::GetInstance()->currentScenario || !pFloor)
        return;
    // The ray starts above the entity so that one sunk into the floor is lifted out. At height 5
    // it runs from 15 down to -45, for the player from 25; without a hit nothing moves.
    const float above = kind == EEntityKind::Player ? DROP_RAY_ABOVE_PLAYER : DROP_RAY_ABOVE;
    CVector3D hit;
    if (pFloor->RayCast(position + CVector3D(0.0f, above, 0.0f),
                        position - CVector3D(0.0f, DROP_RAY_BELOW, 0.0f), &hit, nullptr, true,
                        CScenario::SURFACE_ALL, nullptr))
        SetPositionNow(hit + CVector3D(0.0f, heightOffset, 0.0f));
}

void CBaseEntity::AttachTo(const char* pszName)
{
    const char* pszWanted = pszName ? pszName : "";
    if (attachName == pszWanted)
        return;
    CBaseEntity* pCarrier =
        pszWanted[0] ? CGameWorld::GetInstance()->FindEntity(pszWanted, false) : nullptr;
    // An empty or unknown name means letting go of the present carrier, if there is one.
    if (!pCarrier)
    {
        if (attachName.GetLength() > 0)
            Detach();
        return;
    }
    // A carrier of another kind is left alone.
    if (pCarrier->kind != EEntityKind::DynamicCollision)
        return;
    // The old carrier lets go first, so it no longer moves this entity.
    if (attachName.GetLength() > 0)
        Detach();
    // Set before the carrier is told, so a call back with the same name ends at the first test.
    attachName = pszWanted;
    if (auto* pCollider = dynamic_cast<CDynamicCollisionEntity*>(pCarrier))
        pCollider->AttachEntity(name);
    // The offset is kept in the carrier's own frame: undo its yaw.
    CMatrix4x4 unturn;
    unturn.RotaY(-pCarrier->rotation.y);
    // With the carrier turned by a quarter and the entity 10 units from it along +x, the offset is
    // (0, 0, 10); UpdateModelPosition turns it back through the carrier's LocalToWorld.
    attachOffsetPosition = (position - pCarrier->position) * unturn;
    attachOffsetRotation = rotation - pCarrier->rotation;
}

void CBaseEntity::Detach()
{
    if (attachName.GetLength() == 0)
        return;
    // The name goes first: the carrier's forgetting calls back here.
    const CKvoString carrierName = attachName;
    attachName = "";
    // An entity can let go when there is no world, and GetInstance is not called then.
    CGameWorld* pWorld = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    CBaseEntity* pCarrier = pWorld ? pWorld->FindEntity(carrierName.GetText(), false) : nullptr;
    if (pCarrier && pCarrier->kind == EEntityKind::DynamicCollision)
        if (auto* pCollider = dynamic_cast<CDynamicCollisionEntity*>(pCarrier))
            pCollider->DetachEntity(name);
    // Position and rotation stay as they are, so the entity remains where the carrier left it.
    attachOffsetPosition = CVector3D(0.0f, 0.0f, 0.0f);
    attachOffsetRotation = CVector3D(0.0f, 0.0f, 0.0f);
}
