/*
 * Debris: the name table of SpawnDebris, the desk and table recipes, the three ways a piece is
 * made (loose, usable in flight, placed) and the specialised spawners built from them.
 *
 * Force ranges are written unscaled: each spawner reads the frame time once and scales the
 * forces it draws by it.
 */
#include "entities/Debris.h"

#include "V7R/RenderValues.h"
#include "sound/SoundGroupManager.h"
#include "entities/BaseEntity.h"
#include "entities/DebrisSpawner.h"
#include "props/Decor.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "story/TimeLineManager.h"
#include "supply/EntityFactory.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "story/kit/StorySettings.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
// Upper limit in radians for the random angles drawn here, just under pi.
constexpr float HALF_TURN = 3.14f;

// The whisky puddle: the ray under a broken bottle, the stairs flat enough to hold it, and how
// far above the surface the splat lies.
constexpr float PUDDLE_RAY_UP = 5.0f;
// Together with the rise above, the ray covers 15 units: from 5 above the break down to 10 below
// it.
constexpr float PUDDLE_RAY_DOWN = 10.0f;
// For a unit normal this allows a tilt of about 18 degrees, since the cosine of 18 degrees is
// about 0.95.
constexpr float PUDDLE_STAIRS_NORMAL_Y = 0.95f;
// A small gap keeps the splat out of the plane of the surface, where the two would flicker against
// each other.
constexpr float PUDDLE_LIFT = 0.01f;

// Placed pieces lie up to this far from the break.
constexpr float PLACED_SPREAD = 30.0f;
// Shared by the usable pieces that are thrown and those that are placed.
constexpr float USABLE_PIECE_RADIUS = 4.0f;
// Small pieces spread this far around the break and start this high above it.
constexpr float LOOSE_SPREAD = 8.0f;
// A fixed height, unlike the sideways spread, so pieces do not start inside the floor when the
// break is at floor level.
constexpr float LOOSE_LIFT = 5.0f;
// Above the highest bounce limit given in these spawners, which is 7 for flesh, so a piece runs
// out of bounces before this count is reached.
constexpr int NO_SETTLING = 100;
// Axis masks: 3 sets the two lowest bits for x and y, and 7 adds the third for z. The x and y mask
// also serves as the settle flags of burst pieces.
constexpr int SPIN_XY = 3;
constexpr int SPIN_XYZ = 7;

bool Equal(const CKvoString& text, const char* pszOther)
{
    return text == pszOther;
}

// Letter case ignored.
bool ContainsNoCase(const CKvoString& text, const char* pszPart)
{
    // The null test comes first because strcasestr may not be given a null text; a name without
    // text contains nothing.
    return text.GetText() && strcasestr(text.GetText(), pszPart);
}

bool ContainsExactly(const CKvoString& text, const char* pszPart)
{
    return text.GetText() && std::strstr(text.GetText(), pszPart);
}

// An empty name is how the tables and recipes say "no such piece"; the spawning helpers test for
// it before they make an entity.
bool IsEmpty(const CKvoString& text)
{
    return text.GetLength() == 0;
}

// A null spawner is accepted and gives a null device; the piece is still created.
IRenderDevice* DeviceOf(DebrisSpawner* pSpawner)
{
    return pSpawner ? pSpawner->renderDevice : nullptr;
}

// The factor that turns the unscaled force ranges into the force of one frame: at 0.02 seconds, a
// drawn 100 becomes 2.
float FrameTime()
{
    return CTimer::GetInstance().GetDelta();
}

// A vector of ranges (-x, x), [y0, y1], (-z, z), drawn x, y, z.
CVector3D Spread(float x, float y0, float y1, float z)
{
    // Drawn in separate statements because C++ does not fix the order in which constructor
    // arguments are evaluated; this keeps the random sequence at x, y, z.
    const float rx = RandomFloat(-x, x);
    const float ry = RandomFloat(y0, y1);
    const float rz = RandomFloat(-z, z);
    return CVector3D(rx, ry, rz);
}

// A start point in a square of 16 by 16 units around the break, at the fixed lift above it. Two
// random numbers are used, x before z.
CVector3D LooseOffset()
{
    const float rx = RandomFloat(-LOOSE_SPREAD, LOOSE_SPREAD);
    const float rz = RandomFloat(-LOOSE_SPREAD, LOOSE_SPREAD);
    return CVector3D(rx, LOOSE_LIFT, rz);
}

// Turns about x and y only, each from 0 to just under half a turn, with x drawn first.
CVector3D RandomTumble()
{
    const float r1 = RandomFloat(0.0f, HALF_TURN);
    const float r2 = RandomFloat(0.0f, HALF_TURN);
    return CVector3D(r1, r2, 0.0f);
}

// The optional vector is passed on as a pointer for the length of the call; the spawners that use
// it pass a drift held in a local variable.
void Effect(const CVector3D& at, int effect, float scale, const CVector3D* pExtra = nullptr)
{
    CGameWorld::GetInstance()->SpawnEffect(at, effect, scale, nullptr, pExtra, nullptr);
}

// A new entity of the piece name (plain unless one is given), handed to the world and Init'ed.
CBaseEntity* MakePiece(CBaseEntity* pPiece, DebrisSpawner* pSpawner, const CKvoString& name)
{
    // A piece made by the caller gets its device before it joins the world, and both kinds are
    // given their name by Init last. Callers set position, radius and flight afterwards, so that
    // Init cannot overwrite them.
    if (pPiece)
    {
        pPiece->device = DeviceOf(pSpawner);
        CGameWorld::GetInstance()->AddEntity(pPiece);
    }
    else
        pPiece = CEntityFactory::GetInstance()->CreatePlainEntity(true, DeviceOf(pSpawner));
    pPiece->Init(name.GetText());
    return pPiece;
}

// How a loose piece flies; it vanishes when it lands.
struct STLoose
{
    // These defaults are what a draw function leaves alone. It needs to set only what differs for
    // its kind of piece, and Fly then applies the whole set.
    float radius = 2.0f;
    float heightOffset = 2.0f;
    int spinFlags = SPIN_XY;
    CVector3D spinRates = CVector3D(0.2f, 0.05f, 0.0f);
    // Zero bounces unless a draw function raises it.
    int maxBounces = 0;
    float flightRadius = 2.0f;
    float bounceFactor = 0.5f;
    // Negative is downward. Leaves use a weaker pull of -100.
    float gravity = -500.0f;
    int settleFlags = 0;
    CVector3D settleRotation = CVector3D(0, 0, 0);
    int bouncesBeforeSettling = NO_SETTLING;
    bool hitsEntities = false;
    bool splatsOnFloor = false;
    // Unscaled, as drawn; Fly multiplies it by the frame time, so a draw function must not do so
    // itself.
    CVector3D force;
    // The time step given to the one Update that Fly runs before the throw.
    float firstUpdate = 0.0f;
    // When true, Fly turns on the piece's noCollision; when false, Fly leaves that flag as it
    // finds it.
    bool passesThrough = true;
};

// Gives a loose piece the rest of its flight and throws it.
void Fly(CBaseEntity* pPiece, const STLoose& loose, float dt)
{
    // Expects a piece that is already initialised and positioned. The flight parameters and
    // gravity go in before physics is switched on, so the first update already runs with them.
    pPiece->radius = loose.radius;
    pPiece->heightOffset = loose.heightOffset;
    pPiece->SetFlightParameters(loose.maxBounces, loose.spinFlags, loose.spinRates,
                                loose.flightRadius, loose.bounceFactor, loose.settleFlags,
                                loose.settleRotation, loose.bouncesBeforeSettling,
                                loose.hitsEntities, loose.splatsOnFloor);
    pPiece->gravity = loose.gravity;
    pPiece->SetPhysicsEnabled(true);
    // This step comes before SetForce, so the throw is not part of it and takes effect from the
    // following update.
    pPiece->Update(loose.firstUpdate);
    // The one place where a loose piece's force is scaled: a sideways draw of 50 at 0.02 seconds
    // gives 1.
    pPiece->SetForce(loose.force * dt);
    if (loose.passesThrough)
        pPiece->noCollision = true;
}

// Light pieces: a few weak bounces, passing through whatever they meet.
void DrawLight(STLoose& loose)
{
    // Gives 0 to 4, so about one piece in five gets no bounce at all.
    loose.maxBounces = KvoRand() % 5;
    loose.bounceFactor = RandomFloat(0.3f, 0.6f);
    loose.force = Spread(50.0f, 60.0f, 120.0f, 50.0f);
}

// Burst pieces: thrown harder, hitting what they meet and settling flat.
void DrawBurst(STLoose& loose)
{
    // The z rate differs from the default, but spinFlags stays at the x and y mask.
    loose.spinRates = CVector3D(0.2f, 0.05f, 0.05f);
    loose.maxBounces = 4;
    loose.bounceFactor = 0.6f;
    loose.settleFlags = SPIN_XY;
    // The resting pose has no tilt about x or z, only a random heading about y, so the pieces lie
    // flat without all pointing the same way.
    loose.settleRotation = CVector3D(0.0f, RandomFloat(0.0f, HALF_TURN), 0.0f);
    // Half of the four bounces allowed above, so settling can begin before the bounces run out.
    loose.bouncesBeforeSettling = 2;
    loose.hitsEntities = true;
    loose.force = Spread(100.0f, 100.0f, 250.0f, 100.0f);
}

// Makes a loose piece: created, placed, tumbled, then `draw` sets the rest of its flight.
template <class DRAW>
void Loose(DebrisSpawner* pSpawner, const CKvoString& name, const CVector3D& position,
           const CVector3D& offset, float dt, DRAW draw, bool crystal = false)
{
    // Lets table rows and unknown models pass an empty name. The caller's offset has already been
    // drawn by then, so even a skipped piece uses up random numbers.
    if (IsEmpty(name))
        return;
    // The new crystal piece is handed to the world inside MakePiece, so it must not be deleted
    // here.
    CBaseEntity* pPiece = MakePiece(crystal ? new CCrystalPiece : nullptr, pSpawner, name);
    STLoose loose;
    // Set before the draw function runs, so that a draw function can still replace it like the
    // other defaults.
    loose.firstUpdate = dt;
    pPiece->SetPositionNow(position + offset);
    pPiece->SetRotation(RandomTumble());
    // Must come before Fly, which reads the finished settings once and keeps no link to them.
    draw(loose);
    Fly(pPiece, loose, dt);
}

// A fresh offset is drawn for each piece, so they do not start on one spot. A count of zero makes
// nothing, which is how rows without a second kind pass through.
void LightPieces(DebrisSpawner* pSpawner, const CKvoString& name, int count,
                 const CVector3D& position, float dt)
{
    for (int i = 0; i < count; ++i)
        Loose(pSpawner, name, position, LooseOffset(), dt, DrawLight);
}

// Same start positions as the light pieces; only the draw function, and with it the flight,
// differs.
void BurstPieces(DebrisSpawner* pSpawner, const CKvoString& name, int count,
                 const CVector3D& position, float dt)
{
    for (int i = 0; i < count; ++i)
        Loose(pSpawner, name, position, LooseOffset(), dt, DrawBurst);
}

// Force ranges of a usable flying piece, before the frame time: x and z in (-side, side), y in
// [up0, up1].
struct STThrow
{
    // Used for both x and z, and for both signs: 100 means -100 to 100 on each.
    float side;
    float up0;
    float up1;
};

// At a frame time of 0.02 seconds this gives an upward force of 3 to 4.4 and a sideways one of at
// most 2.
constexpr STThrow THROW_PLANK{100.0f, 150.0f, 220.0f};
constexpr STThrow THROW_PIECE{100.0f, 120.0f, 250.0f};
constexpr STThrow THROW_CUSHION{100.0f, 100.0f, 200.0f};
constexpr STThrow THROW_CHAIR_PART{100.0f, 100.0f, 250.0f};

// A piece that flies off and lands as an item; its weapon definition gives its flight.
void UsablePiece(DebrisSpawner* pSpawner, const CKvoString& name, const CVector3D& position,
                 const CVector3D& offset, const STThrow& range, float firstUpdate, float dt,
                 const char* pszDefinition = nullptr)
{
    // Recipes leave out a part with an empty name, such as the leg of "desk2".
    if (IsEmpty(name))
        return;
    CBaseEntity* pPiece = MakePiece(nullptr, pSpawner, name);
    pPiece->SetPositionNow(position + offset);
    pPiece->radius = USABLE_PIECE_RADIUS;
    pPiece->SetRotation(CVector3D(0.0f, 0.0f, 0.0f));
    // A piece normally uses the definition of its own name; the last parameter lets it borrow
    // another's, as the cushion of "chair3" does.
    pPiece->LoadWeaponDefinition(pszDefinition ? pszDefinition : name.GetText());
    pPiece->SetPhysicsEnabled(true);
    // Table, sofa, door and plant parts pass the frame time here, while chair and computer parts
    // pass zero. The force is set after it, as for loose pieces.
    pPiece->Update(firstUpdate);
    pPiece->SetForce(Spread(range.side, range.up0, range.up1, range.side) * dt);
    // Set for the usable pieces thrown here and the placed ones alike.
    pPiece->noCollision = true;
}

void UsablePieces(DebrisSpawner* pSpawner, const CKvoString& name, int count,
                  const CVector3D& position, const STThrow& range, float dt)
{
    for (int i = 0; i < count; ++i)
        UsablePiece(pSpawner, name, position, LooseOffset(), range, dt, dt);
}

// The thrown counterpart is UsablePieces; here the parts are laid around the break with no force.
void PlacedPieces(DebrisSpawner* pSpawner, const CKvoString& name, int count,
                  const CVector3D& position)
{
    // SpawnUsablePiece does not test the name itself, so the empty names of a recipe have to stop
    // here.
    if (IsEmpty(name))
        return;
    for (int i = 0; i < count; ++i)
        SpawnUsablePiece(name, pSpawner, position);
}

// A bottle broken over a floor, or over stairs flat enough to hold it, leaves a puddle.
void SpillWhisky(const CVector3D& position)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Without a current scenario there is no geometry to cast the ray against, and the bottle
    // breaks without a puddle.
    if (!pWorld->currentScenario)
        return;
    CVector3D hit, normal;
    // The ray starts above the break so that a bottle lying on the floor, or slightly inside it,
    // still finds the surface beneath.
    CPolygon* pPolygon =
        pWorld->currentScenario->RayCast(position + CVector3D(0.0f, PUDDLE_RAY_UP, 0.0f),
                                         position - CVector3D(0.0f, PUDDLE_RAY_DOWN, 0.0f), &hit,
                                         &normal, true, CScenario::SURFACE_ALL, nullptr);
    // Both a ray that hits nothing and a polygon without an owner end here, before the owner's
    // kind is read.
    auto* pOwner = pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
    if (!pOwner)
        return;
    const bool bFloor = pOwner->kind == EEntityKind::Floor;
    // The side of a step has a normal with y near 0 and fails; a level tread has y near 1 and
    // passes. Floors are accepted whatever their normal.
    const bool bFlatStairs =
        pOwner->kind == EEntityKind::Stairs && normal.y > PUDDLE_STAIRS_NORMAL_Y;
    if (!bFloor && !bFlatStairs)
        return;
    // The ray is vertical, so x and z can come from the bottle; only the height comes from the
    // hit.
    const CVector3D at(position.x, hit.y + PUDDLE_LIFT, position.z);
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    pWorld->CreateEntity("whiskysplat", &at, &upright, nullptr);
}

// The two kinds of small piece an object name breaks into, with their counts.
struct STNameRow
{
    // Rows with one name leave the second entry null through aggregate initialisation, which is
    // why the lookup tests each pointer.
    const char* names[2]; // null-terminated alternatives of the object name
    const char* pieceA;
    int countA;
    // An empty name with a count of zero means that the object breaks into one kind only.
    const char* pieceB;
    int countB;
};

// Whole names are compared, so "desk1" does not find the row of "desk1_leg". These are mostly
// parts left by an earlier break, which is how a broken desk can be broken again into generic
// bits.
const STNameRow NAME_ROWS[] = {
    {{"chair1_cushion"}, "genericbluepiece", 3, "genericblackpiece", 2},
    {{"chair1_leg"}, "genericblackpiece", 3, "", 0},
    {{"chair1_piece"}, "genericbluepiece", 2, "genericblackpiece", 3},
    {{"chair2_cushion", "chair2_cushion2"}, "genericredpiece", 3, "genericblackpiece", 2},
    {{"chair3_cushion", "sofa_cushion"}, "genericblackpiece", 5, "", 0},
    {{"chair3_leg", "chair3_piece"}, "genericgraypiece", 5, "", 0},
    {{"desk1_leg"}, "genericbrownpiece", 3, "genericgraypiece", 2},
    {{"desk1_piece"}, "genericbrownpiece", 3, "", 0},
    {{"desk1_plank"}, "genericbrownpiece", 5, "", 0},
    {{"desk2_piece", "coffeetable_leg"}, "genericgraypiece", 3, "", 0},
    {{"sofa_leg"}, "genericgraypiece", 3, "", 0},
    {{"desk2_plank"}, "genericgraypiece", 5, "", 0},
    {{"desk3_piece"}, "genericblackpiece", 3, "", 0},
    {{"desk3_plank", "desk3_plank2"}, "genericblackpiece", 5, "", 0},
    {{"desk7_leg", "desk8_leg"}, "genericgraypiece", 3, "genericredpiece", 2},
    {{"desk7_piece"}, "genericredpiece", 3, "", 0},
    {{"desk7_plank"}, "genericredpiece", 5, "", 0},
    {{"fireext"}, "genericredpiece", 8, "genericgraypiece", 4},
};

// Kept outside the table so that its empty name is never compared; it is only what the lookup
// falls back on.
const STNameRow DEFAULT_ROW{{""}, "genericblackpiece", 3, "genericgraypiece", 2};

// Always yields a row, and the reference stays valid because the rows are constants of the whole
// program. For example, "sofa_cushion" is the second name of a row and gives five black pieces.
const STNameRow& FindNameRow(const CKvoString& objectName)
{
    for (const STNameRow& row : NAME_ROWS)
        for (const char* pszName : row.names)
            if (pszName && Equal(objectName, pszName))
                return row;
    return DEFAULT_ROW;
}

// The recipe rows, tested in order.
struct STRecipeRow
{
    // The text looked for in the model name, either inside it or as the whole of it, depending on
    // the next field.
    const char* pszTest;
    bool equals; // else a case-sensitive substring test
    const char* plank;
    const char* piece;
    const char* leg;
    const char* generic;
    int planks;
    int pieces;
    int legs;
};

// The first match wins, so a more specific substring has to stand above a shorter one it contains.
// Parts may be borrowed from another desk: "desk4" is built wholly from "desk1" parts.
const STRecipeRow RECIPE_ROWS[] = {
    {"desk1", false, "desk1_plank", "desk1_piece", "desk1_leg", "genericbrownpiece", 2, 2, 4},
    {"desk2", false, "desk2_plank", "desk2_piece", "", "genericgraypiece", 3, 3, 0},
    {"desk3", false, "desk3_plank", "desk1_plank", "desk3_plank2", "genericblackpiece", 3, 3, 2},
    {"desk4", false, "desk1_plank", "desk1_piece", "desk1_leg", "genericbrownpiece", 4, 2, 4},
    {"desk5", false, "desk2_plank", "desk2_piece", "desk2_plank", "genericgraypiece", 3, 4, 2},
    {"desk6", false, "desk3_plank", "desk3_piece", "desk3_plank2", "genericblackpiece", 3, 3, 3},
    {"desk7", false, "desk7_plank", "desk7_piece", "desk7_leg", "genericredpiece", 3, 3, 4},
    {"desk8", false, "desk7_plank", "desk7_piece", "desk8_leg", "genericredpiece", 4, 4, 2},
    {"coffeetable", false, "", "", "coffeetable_leg", "genericgraypiece", 0, 0, 4},
    {"whiskytable", true, "whiskybottlepiece1", "whiskybottlepiece2", "coffeetable_leg",
     "whiskybottlepiece3", 4, 4, 4},
};
} // namespace

// A model that matches no row leaves the recipe untouched, so the caller gets back whatever it
// passed in.
void FillDebrisRecipe(const CKvoString& modelName, STDebrisRecipe& recipe)
{
    for (const STRecipeRow& row : RECIPE_ROWS)
    {
        // The row decides the test: a name such as "desk1_old" matches "desk1" by substring, while
        // "whiskytable" must be the full name.
        const bool match =
            row.equals ? Equal(modelName, row.pszTest) : ContainsExactly(modelName, row.pszTest);
        if (!match)
            continue;
        recipe.plankCount = row.planks;
        recipe.pieceCount = row.pieces;
        recipe.legCount = row.legs;
        recipe.plankName = row.plank;
        recipe.pieceName = row.piece;
        recipe.legName = row.leg;
        recipe.genericName = row.generic;
        return;
    }
}

void SpawnDebris(DebrisSpawner* pSpawner, const CKvoString& objectName, const CVector3D& position)
{
    // Small pieces do not break any further.
    if (ContainsExactly(objectName, "generic") ||
        (objectName.GetText() && std::strcmp(objectName.GetText(), "crystalpiece") == 0))
        return;
    // Chairs and computers are handled before the name table, where they would otherwise fall to
    // the default row.
    if (Equal(objectName, "chair1") || Equal(objectName, "chair2") || Equal(objectName, "chair3"))
    {
        SpawnChairDebris(pSpawner, objectName, position);
        return;
    }
    if (Equal(objectName, "computer1") || Equal(objectName, "computer2"))
    {
        SpawnComputerDebris(pSpawner, objectName, position);
        return;
    }
    const float dt = FrameTime();
    if (Equal(objectName, "whiskybottle"))
    {
        LightPieces(pSpawner, CKvoString("whiskybottlepiece1"), 1, position, dt);
        // Drawn once for both shards, so a bottle leaves one first piece and two shards of the
        // same kind.
        const char* pszShard = KvoRand() % 2 == 0 ? "whiskybottlepiece2" : "whiskybottlepiece3";
        LightPieces(pSpawner, CKvoString(pszShard), 2, position, dt);
        Effect(position, EFFECT_WHISKY_SPLASH, 1.5f);
        // The glass and the splash appear wherever the bottle breaks; the puddle depends on the
        // surface below.
        SpillWhisky(position);
        return;
    }
    // Any name containing "picture", in any letter case, breaks like a door, with its planks, dust
    // and smoke.
    if (ContainsNoCase(objectName, "picture"))
    {
        SpawnDoorDebris(pSpawner, position);
        return;
    }
    // From here every name yields something: an unlisted one gets the default three black and two
    // gray pieces.
    const STNameRow& row = FindNameRow(objectName);
    LightPieces(pSpawner, CKvoString(row.pieceA), row.countA, position, dt);
    LightPieces(pSpawner, CKvoString(row.pieceB), row.countB, position, dt);
    // The smoke is added to the extinguisher's row of eight red and four gray pieces.
    if (Equal(objectName, "fireext"))
        Effect(position, EFFECT_SMOKE_PUFF, 1.5f);
}

void SpawnTableExplosionDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                               const CVector3D& position)
{
    // Read once, so all the parts of this break are scaled by the same frame time.
    const float dt = FrameTime();
    const CVector3D splinterDrift(0.0f, 30.0f, 0.0f);
    Effect(position + CVector3D(0.0f, 10.0f, 0.0f), EFFECT_DUST_RISING, 0.5f, &splinterDrift);
    Effect(position + CVector3D(0.0f, 50.0f, 0.0f), EFFECT_SMOKE_BURST, 1.0f);
    // For "desk1" the recipe gives 2 planks, 2 pieces and 4 legs; with the 10 burst pieces below,
    // 18 entities are made.
    STDebrisRecipe recipe;
    FillDebrisRecipe(modelName, recipe);
    // "whiskytable" needs its own test since it does not contain "coffeetable". The glass comes on
    // top of the recipe's parts.
    if (ContainsExactly(modelName, "coffeetable") || Equal(modelName, "whiskytable"))
        SpawnGlassDebris(pSpawner, position);
    UsablePieces(pSpawner, recipe.plankName, recipe.plankCount, position, THROW_PLANK, dt);
    UsablePieces(pSpawner, recipe.pieceName, recipe.pieceCount, position, THROW_PIECE, dt);
    UsablePieces(pSpawner, recipe.legName, recipe.legCount, position, THROW_PLANK, dt);
    // The number of generic pieces is fixed and does not depend on the recipe's counts.
    BurstPieces(pSpawner, recipe.genericName, 10, position, dt);
}

void SpawnTableDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position)
{
    // Uses the same recipe as the explosion, but lays the parts down without force, dust or smoke.
    STDebrisRecipe recipe;
    FillDebrisRecipe(modelName, recipe);
    // Only coffee tables add glass here, and the shards are thrown even though the other parts are
    // placed.
    if (ContainsExactly(modelName, "coffeetable"))
        SpawnGlassDebris(pSpawner, position);
    PlacedPieces(pSpawner, recipe.plankName, recipe.plankCount, position);
    PlacedPieces(pSpawner, recipe.pieceName, recipe.pieceCount, position);
    PlacedPieces(pSpawner, recipe.legName, recipe.legCount, position);
    // Generic pieces are placed like the rest here, so they too go through the weapon definition
    // steps, unlike the loose ones of an explosion.
    PlacedPieces(pSpawner, recipe.genericName, 10, position);
}

CBaseEntity* SpawnUsablePiece(const CKvoString& name, DebrisSpawner* pSpawner,
                              const CVector3D& position)
{
    // The name must not be empty; PlacedPieces tests it before calling, and direct callers have to
    // see to it themselves.
    CBaseEntity* pPiece = MakePiece(nullptr, pSpawner, name);
    const float dx = RandomFloat(-PLACED_SPREAD, PLACED_SPREAD);
    const float dz = RandomFloat(-PLACED_SPREAD, PLACED_SPREAD);
    CVector3D at = position + CVector3D(dx, 0.0f, dz);
    pPiece->SetPositionNow(at);
    // Only the heading about y varies, so the piece stays level.
    pPiece->SetRotationNow(CVector3D(0.0f, RandomFloat(0.0f, HALF_TURN), 0.0f));
    pPiece->LoadWeaponDefinition(name.GetText());
    pPiece->Activate();
    pPiece->ApplyWeaponDefinition();
    // With a definition, its height offset replaces the caller's y instead of being added to it:
    // at y 50 and an offset of 2, the piece ends at 2. Without one, the caller's height stays.
    if (const CWeaponDefinition* pDefinition =
            CGameWorld::GetInstance()->FindWeaponDefinition(name.GetText()))
    {
        at.y = pDefinition->heightOffset;
        pPiece->SetPositionNow(at);
    }
    // Set after the definition has been applied, so that this radius is the one that remains.
    pPiece->radius = USABLE_PIECE_RADIUS;
    pPiece->noCollision = true;
    return pPiece;
}

void SpawnSofaDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                     const CVector3D& position)
{
    const float dt = FrameTime();
    // Any other name counts as the larger model: 21 pieces in all, against 13 for "sofa".
    const bool bSofa = Equal(modelName, "sofa");
    UsablePieces(pSpawner, CKvoString("sofa_cushion"), bSofa ? 3 : 6, position, THROW_PLANK, dt);
    UsablePieces(pSpawner, CKvoString("chair3_cushion"), bSofa ? 2 : 3, position, THROW_PLANK, dt);
    UsablePieces(pSpawner, CKvoString("sofa_leg"), 2, position, THROW_PLANK, dt);
    BurstPieces(pSpawner, CKvoString("genericblackpiece"), bSofa ? 6 : 10, position, dt);
}

void SpawnHelicopterDebris(DebrisSpawner* pSpawner, CBaseEntity* pHelicopter)
{
    if (!pHelicopter)
        return;
    const float dt = FrameTime();
    // Places the part in the helicopter's own space, so the wreck breaks up in line with its
    // position and heading. No tumble is added, unlike in Loose, so the large parts keep the
    // rotation they have after Init.
    const auto piece = [&](const char* pszName, const CVector3D& local, float size)
    {
        CVector3D at;
        pHelicopter->LocalToWorld(at, local);
        CBaseEntity* pPiece = MakePiece(nullptr, pSpawner, CKvoString(pszName));
        pPiece->SetPositionNow(at);
        STLoose loose;
        // One size serves both the entity's radius and the radius used in flight, which otherwise
        // default to 2.
        loose.radius = size;
        loose.flightRadius = size;
        loose.maxBounces = 2;
        loose.bounceFactor = 0.3f;
        loose.force = Spread(50.0f, 60.0f, 120.0f, 50.0f);
        loose.firstUpdate = dt;
        Fly(pPiece, loose, dt);
    };
    piece("heli_piece1", CVector3D(0.0f, 30.0f, 0.0f), 10.0f);
    piece("heli_piece2", CVector3D(0.0f, 25.0f, 0.0f), 10.0f);
    piece("heli_piece3", CVector3D(0.0f, 10.0f, 50.0f), 10.0f);
    // Five small fragments are scattered through a box of 100 units a side around the helicopter's
    // origin.
    for (int i = 0; i < 5; ++i)
        piece("heli_piece4", Spread(50.0f, -50.0f, 50.0f, 50.0f), 2.0f);
}

void SpawnChairDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position)
{
    const float dt = FrameTime();
    // All the parts start at one point just above the break; their random forces alone drive them
    // apart.
    const CVector3D up(0.0f, LOOSE_LIFT, 0.0f);
    // The legs and pieces of "chair3" fly less far sideways: at most 60 instead of 100, before
    // scaling.
    constexpr STThrow THROW_CHAIR3_LEG{60.0f, 100.0f, 200.0f};
    constexpr STThrow THROW_CHAIR3_PIECE{60.0f, 100.0f, 250.0f};
    const auto usable = [&](const char* pszName, const STThrow& range, int count,
                            const char* pszDefinition = nullptr)
    {
        // The first update gets a zero time step, so no time passes for the part before its throw.
        for (int i = 0; i < count; ++i)
            UsablePiece(pSpawner, CKvoString(pszName), position, up, range, 0.0f, dt,
                        pszDefinition);
    };
    // "chair1" and "chair2" give four parts each and "chair3" gives five; any other name gives
    // none.
    if (Equal(modelName, "chair1"))
    {
        usable("chair1_cushion", THROW_CUSHION, 1);
        usable("chair1_piece", THROW_CHAIR_PART, 1);
        usable("chair1_leg", THROW_CHAIR_PART, 2);
    }
    else if (Equal(modelName, "chair2"))
    {
        usable("chair2_cushion", THROW_CUSHION, 1);
        usable("chair2_cushion2", THROW_CUSHION, 1);
        usable("chair1_leg", THROW_CHAIR_PART, 2);
    }
    else if (Equal(modelName, "chair3"))
    {
        // Shows the chair3 cushion but loads the definition of "chair2_cushion", so it flies and
        // lands with that one's values.
        usable("chair3_cushion", THROW_CUSHION, 1, "chair2_cushion");
        usable("chair3_leg", THROW_CHAIR3_LEG, 2);
        usable("chair3_piece", THROW_CHAIR3_PIECE, 2);
    }
}

void SpawnChairPieces(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position)
{
    // The parts are laid around the break at random, so no frame time is needed.
    const auto placed = [&](const char* pszName, int count)
    { PlacedPieces(pSpawner, CKvoString(pszName), count, position); };
    if (Equal(modelName, "chair1"))
    {
        placed("chair1_cushion", 1);
        placed("chair1_piece", 1);
        placed("chair1_leg", 2);
    }
    else if (Equal(modelName, "chair2"))
    {
        placed("chair2_cushion", 1);
        placed("chair2_cushion2", 1);
        placed("chair1_leg", 2);
    }
    else if (Equal(modelName, "chair3"))
    {
        placed("chair3_cushion", 1);
        // The placed set differs from the thrown one: a chair2 cushion lies here, and no
        // "chair3_piece" is laid.
        placed("chair2_cushion", 1);
        placed("chair3_leg", 2);
    }
}

void SpawnComputerDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                         const CVector3D& position)
{
    const float dt = FrameTime();
    // One flag picks all the names below, so any model other than the two must leave before it is
    // used.
    const bool bFirst = Equal(modelName, "computer1");
    if (!bFirst && !Equal(modelName, "computer2"))
        return;
    const CVector3D up(0.0f, LOOSE_LIFT, 0.0f);
    // A much weaker throw than the first part gets: at most 20 sideways, so this part drops near
    // the desk.
    constexpr STThrow THROW_KEYBOARD{20.0f, 20.0f, 100.0f};
    UsablePiece(pSpawner, CKvoString(bFirst ? "computer1_piece1" : "computer2_piece1"), position,
                up, THROW_CUSHION, 0.0f, dt);
    UsablePiece(pSpawner, CKvoString(bFirst ? "computer1_piece2" : "computer2_piece2"), position,
                up, THROW_KEYBOARD, 0.0f, dt);
    LightPieces(pSpawner, CKvoString(bFirst ? "genericblackpiece" : "genericgraypiece"), 10,
                position, dt);
}

void SpawnZombieHeadDebris(DebrisSpawner* pSpawner, int variant, const CVector3D& position)
{
    const float dt = FrameTime();
    // Only variant 1 selects the second head; every other number uses the pieces of head 0.
    const char* pszFirst = variant == 1 ? "zombiehead1_piece0" : "zombiehead0_piece0";
    const char* pszSecond = variant == 1 ? "zombiehead1_piece1" : "zombiehead0_piece1";
    const auto draw = [](STLoose& loose)
    {
        loose.maxBounces = 3;
        loose.bounceFactor = 0.6f;
        loose.splatsOnFloor = true;
        loose.force = Spread(50.0f, 100.0f, 120.0f, 50.0f);
    };
    // Each name is listed twice, giving four pieces: two of each half.
    for (const char* pszName : {pszFirst, pszFirst, pszSecond, pszSecond})
        Loose(pSpawner, CKvoString(pszName), position, LooseOffset(), dt, draw);
}

namespace
{
// Glass shards: many quick bounces, never settling.
void DrawGlass(STLoose& loose)
{
    loose.spinRates = CVector3D(0.2f, 0.1f, 0.0f);
    // Gives 0 to 3, so some shards are gone at their first landing while others skip on.
    loose.maxBounces = KvoRand() % 4;
    loose.bounceFactor = RandomFloat(0.4f, 0.9f);
    loose.force = Spread(50.0f, 60.0f, 120.0f, 50.0f);
}
} // namespace

void SpawnGlassDebris(DebrisSpawner* pSpawner, const CVector3D& position)
{
    const float dt = FrameTime();
    const CKvoString shard("crystalpiece");
    // Shards start anywhere in a box 80 units wide and deep and 30 high, about the size of a table
    // top, instead of at the usual small offset.
    for (int i = 0; i < 10; ++i)
        Loose(pSpawner, shard, position, Spread(40.0f, 0.0f, 30.0f, 40.0f), dt, DrawGlass, true);
}

void SpawnCrystalWallDebris(DebrisSpawner* pSpawner, CBaseEntity* pWall, const CVector3D& direction)
{
    if (!pWall)
        return;
    const float dt = FrameTime();
    const CKvoString shard("crystalpiece");
    for (int i = 0; i < 40; ++i)
    {
        // Points are drawn in the wall's own plane, with local z at 0, so the shards follow the
        // wall however it is turned.
        const float lx = RandomFloat(-40.0f, 40.0f);
        const float ly = RandomFloat(-15.0f, 30.0f);
        CVector3D at;
        pWall->LocalToWorld(at, CVector3D(lx, ly, 0.0f));
        const auto draw = [&](STLoose& loose)
        {
            loose.spinRates = CVector3D(0.2f, 0.1f, 0.0f);
            // The added one makes this 1 to 4, so every shard bounces at least once.
            loose.maxBounces = KvoRand() % 4 + 1;
            loose.bounceFactor = RandomFloat(0.4f, 0.9f);
            const float speed = RandomFloat(100.0f, 200.0f);
            // The speed has its full meaning only for a direction of unit length: along x, a speed
            // of 150 gives 130 to 170 on x. The spread adds the upward part and a little scatter.
            loose.force = direction * speed + Spread(20.0f, 50.0f, 100.0f, 20.0f);
        };
        // The 20 units are added in world space: for an upright wall, local heights of -15 to 30
        // become 5 to 50 above its origin.
        Loose(pSpawner, shard, at + CVector3D(0.0f, 20.0f, 0.0f), CVector3D(0, 0, 0), dt, draw,
              true);
    }
}

void SpawnMachineDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                        const CVector3D& position, const CVector3D& direction)
{
    const float dt = FrameTime();
    Effect(position + CVector3D(0.0f, 10.0f, 0.0f), EFFECT_SMOKE_BURST, 1.0f);
    // Both names stay empty for an unknown model; then only the smoke and the five black pieces at
    // the end appear.
    CKvoString part, generic;
    if (Equal(modelName, "sodamachine1"))
    {
        part = "sodamachine1_piece1";
        generic = "genericredpiece";
    }
    else if (Equal(modelName, "sodamachine2"))
    {
        part = "sodamachine2_piece1";
        generic = "genericgraypiece";
    }
    else if (Equal(modelName, "coffeemachine"))
    {
        part = "coffeemachine_piece1";
        generic = "genericbrownpiece";
    }
    // The machine's own parts are solid: they knock against what they meet.
    const auto draw = [&](STLoose& loose)
    {
        loose.spinRates = CVector3D(RandomFloat(0.05f, 0.15f), RandomFloat(0.02f, 0.05f), 0.0f);
        loose.maxBounces = 1;
        loose.bounceFactor = RandomFloat(0.2f, 0.5f);
        // The force has no spread: every part flies along the given direction, with a random
        // strength, and they differ otherwise by starting point, spin and bounce.
        loose.force = direction * RandomFloat(1.0f, 150.0f);
        loose.radius = 1.0f;
        // Makes Fly skip setting noCollision, which the other spawners here leave switched on.
        loose.passesThrough = false;
    };
    // The name test stands in the loop condition, so for an unknown model no offsets are drawn at
    // all.
    for (int i = 0; i < 15 && !IsEmpty(part); ++i)
    {
        const CVector3D offset = Spread(16.0f, 0.0f, 16.0f, 16.0f);
        Loose(pSpawner, part, position, offset, dt, draw);
    }
    // An empty name is dropped inside Loose, so no test is needed here.
    LightPieces(pSpawner, generic, 5, position, dt);
    LightPieces(pSpawner, CKvoString("genericblackpiece"), 5, position, dt);
}

void SpawnDoorPieces(DebrisSpawner* pSpawner, const CVector3D& position)
{
    for (const char* pszName : {"door_plank", "door_piece", "door_piece2"})
        for (int i = 0; i < 2; ++i)
        {
            const float dx = RandomFloat(-PLACED_SPREAD, PLACED_SPREAD);
            const float dz = RandomFloat(-PLACED_SPREAD, PLACED_SPREAD);
            // SpawnUsablePiece adds its own random offset of up to 30, so a piece can lie up to 60
            // away on each axis, though most end up nearer the middle.
            SpawnUsablePiece(CKvoString(pszName), pSpawner, position + CVector3D(dx, 0.0f, dz));
        }
}

void SpawnDoorDebris(DebrisSpawner* pSpawner, const CVector3D& position)
{
    const float dt = FrameTime();
    // Drift vector for the dust effect only; the smoke burst gets none.
    const CVector3D splinterDrift(0.0f, 30.0f, 0.0f);
    Effect(position + CVector3D(0.0f, 10.0f, 0.0f), EFFECT_DUST_RISING, 0.5f, &splinterDrift);
    Effect(position + CVector3D(0.0f, 20.0f, 0.0f), EFFECT_SMOKE_BURST, 1.0f);
    // Seven usable parts and ten burst pieces, 17 in all. Pictures go through here as well, so a
    // change affects both.
    UsablePieces(pSpawner, CKvoString("door_plank"), 3, position, THROW_PLANK, dt);
    UsablePieces(pSpawner, CKvoString("door_piece"), 2, position, THROW_PIECE, dt);
    UsablePieces(pSpawner, CKvoString("door_piece2"), 2, position, THROW_PLANK, dt);
    BurstPieces(pSpawner, CKvoString("genericbrownpiece"), 10, position, dt);
}

void SpawnLeafDebris(DebrisSpawner* pSpawner, int count, const CVector3D& position)
{
    const float dt = FrameTime();
    // Leaves drift down slowly and lie where they first touch.
    const auto draw = [](STLoose& loose)
    {
        // Adds the z axis to the spin; the z rate below belongs to it.
        loose.spinFlags = SPIN_XYZ;
        loose.spinRates = CVector3D(0.25f, 0.05f, 0.2f);
        loose.maxBounces = 0;
        loose.bounceFactor = 1.0f;
        // A fifth of the usual pull, which together with the weak throw makes the fall slow.
        loose.gravity = -100.0f;
        loose.force = Spread(30.0f, 30.0f, 40.0f, 30.0f);
    };
    // Zero or a negative count makes no leaves.
    for (int i = 0; i < count; ++i)
        Loose(pSpawner, CKvoString("leaf"), position, LooseOffset(), dt, draw);
}

void SpawnPlantDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position)
{
    // The plant broken in the first agent's scene stays whole.
    if (StorySetting(EStorySetting::PlantsStayWhole))
        return;
    const float dt = FrameTime();
    CKvoString generic;
    // Throws the parts and also records the generic name by reference, so it has to run before the
    // burst below reads it.
    const auto plant = [&](const char* pszPlank, const char* pszPiece, const char* pszGeneric)
    {
        UsablePieces(pSpawner, CKvoString(pszPlank), 2, position, THROW_PLANK, dt);
        UsablePieces(pSpawner, CKvoString(pszPiece), 2, position, THROW_PLANK, dt);
        generic = pszGeneric;
    };
    if (Equal(modelName, "plant1"))
        plant("plant1_plank", "plant1_piece", "genericblackpiece");
    else if (Equal(modelName, "plant2"))
        plant("plant2_plank", "plant2_piece", "genericgraypiece");
    // For an unknown model the name is still empty and this makes nothing; the five brown pieces
    // and four leaves appear all the same.
    BurstPieces(pSpawner, generic, 8, position, dt);
    BurstPieces(pSpawner, CKvoString("genericbrownpiece"), 5, position, dt);
    // Raised to the height of the foliage: with the usual lift of 5, leaves start 35 above the
    // given position.
    SpawnLeafDebris(pSpawner, 4, position + CVector3D(0.0f, 30.0f, 0.0f));
}

void SpawnFleshDebris(DebrisSpawner* pSpawner, const CVector3D& position)
{
    const float dt = FrameTime();
    // Silences the sound only; the flesh pieces are thrown either way.
    const bool bHelicopterHit = StorySetting(EStorySetting::FleshBurstsSilently);
    if (!bHelicopterHit && CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayBradExplosion(position);
    for (int i = 0; i < 10; ++i)
    {
        char szName[32];
        // Picks "generic_flesh0" to "generic_flesh3". The "generic" in the name also makes
        // SpawnDebris ignore these pieces, so they do not break further.
        std::snprintf(szName, sizeof(szName), "generic_flesh%i", KvoRand() % 4);
        // The first five pieces are thrown wide and the other five stay close.
        const bool bFar = i < 5;
        const auto draw = [bFar](STLoose& loose)
        {
            // Far pieces get 4 to 7 bounces, near ones exactly 4.
            loose.maxBounces = bFar ? 4 + KvoRand() % 4 : 4;
            loose.bounceFactor = 0.6f;
            loose.splatsOnFloor = true;
            loose.force = bFar ? Spread(150.0f, 200.0f, 250.0f, 150.0f)
                               : Spread(50.0f, 150.0f, 200.0f, 50.0f);
        };
        Loose(pSpawner, CKvoString(szName), position, LooseOffset(), dt, draw);
    }
}
