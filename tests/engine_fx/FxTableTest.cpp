// Every row of the effect table against the table as the game's effects are designed: a typo in
// one texture, colour, rate or callback would otherwise pass every behaviour test.
#include "fx/EffectTable.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

using Spawn = CFXEmitterFunctors;
using Update = CParticleFunctors;

// Expected value of a velocity or acceleration. Either the recipe takes the vector from whoever
// creates the effect, or it has a fixed x and z and a y that may lie anywhere between yMin and
// yMax.
struct Vec
{
    // When true, the four numbers below mean nothing and are not compared.
    bool caller;
    float x, yMin, yMax, z;
};
// The zeros only fill the struct: ExpectVector returns before it reads them. An effect that must
// stand still uses ZERO instead, which does compare the numbers.
constexpr Vec CALLER = {true, 0, 0, 0, 0};
// A fixed vector is a y range of no width: V(0, 100, 0) gives yMin = yMax = 100, so a recipe whose
// y runs from 100 to 150 fails on the upper end.
constexpr Vec V(float x, float y, float z)
{
    return {false, x, y, y, z};
}
// Only y varies here; x and z must be exactly 0. R(50, 200) expects a y between 50 and 200 and
// nothing sideways.
constexpr Vec R(float lo, float hi)
{
    return {false, 0, lo, hi, 0};
}

// One expected emitter. The rows below fill it by position, so a field added or moved here shifts
// the values of every row, and neighbours of the same type, such as rate, life and size, would
// swap without a compile error.
struct EmitterRow
{
    int id;
    const char* texture;
    float colour[4];
    // An emitter has a single size in this table; ExpectEmitter holds it against both ends of the
    // recipe's size range.
    float rate, life, size;
    Vec velocity, acceleration;
    int source, destination;
    FXSpawnCallback spawn;
    FXParticleCallback update;
    EFXModelUse model;
};

// Compares where the vector comes from first, and the numbers only if the recipe itself supplies
// them.
void ExpectVector(const STFXVector& got, const Vec& want, const std::string& where)
{
    EXPECT_EQ(got.fromCaller, want.caller) << where;
    // Only the expected flag decides this. If the recipe wrongly takes the caller's vector while
    // numbers are wanted, the flag check above fails and the numbers are compared as well.
    if (want.caller)
        return;
    EXPECT_FLOAT_EQ(got.x, want.x) << where;
    EXPECT_FLOAT_EQ(got.y.min, want.yMin) << where;
    EXPECT_FLOAT_EQ(got.y.max, want.yMax) << where;
    EXPECT_FLOAT_EQ(got.z, want.z) << where;
}

// The parameter is a reference to an array of exactly four floats, so a shorter colour does not
// compile and the loop cannot run past its end.
void ExpectColour(const STFXRecipe& r, const float (&colour)[4], const std::string& where)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(r.colour[i], colour[i]) << where << " colour " << i;
}

void ExpectEmitter(const STFXRecipe& r, const EmitterRow& row, const std::string& where)
{
    // A failed ASSERT returns from this helper only. The remaining fields of a recipe of the wrong
    // kind are skipped, while the calling test carries on with its next row.
    ASSERT_EQ(r.kind, FX_RECIPE_EMITTER) << where;
    // Compares the characters, not the pointers, and upper and lower case count as different.
    EXPECT_STREQ(r.texture, row.texture) << where;
    ExpectColour(r, row.colour, where);
    EXPECT_FLOAT_EQ(r.rate, row.rate) << where;
    EXPECT_FLOAT_EQ(r.particleLife, row.life) << where;
    // Both ends must equal the one expected size: for type 2 the range has to be 30 to 30, so a
    // recipe that varies its size fails.
    EXPECT_FLOAT_EQ(r.size.min, row.size) << where;
    EXPECT_FLOAT_EQ(r.size.max, row.size) << where;
    ExpectVector(r.velocity, row.velocity, where + " velocity");
    ExpectVector(r.acceleration, row.acceleration, where + " acceleration");
    EXPECT_EQ(r.blendSource, row.source) << where;
    EXPECT_EQ(r.blendDestination, row.destination) << where;
    // The callbacks are compared for identity. A failure names the row but not the function that
    // was found, so look the type up in the effect table.
    EXPECT_TRUE(r.spawn == row.spawn) << where;
    EXPECT_TRUE(r.update == row.update) << where;
    EXPECT_EQ(r.model, row.model) << where;
}

// Blend factors come in pairs, source then destination. In OpenGL's terms ONE with ONE adds the
// particle to the picture, while SRC_ALPHA with INV_SRC_ALPHA mixes the two by the particle's
// alpha.
const int ONE = GL_ONE;
const int SRC_COLOR = GL_SRC_COLOR;
const int INV_SRC_COLOR = GL_ONE_MINUS_SRC_COLOR;
const int SRC_ALPHA = GL_SRC_ALPHA;
const int INV_SRC_ALPHA = GL_ONE_MINUS_SRC_ALPHA;
// Expects a vector fixed at zero, which is not the same as CALLER: a recipe that takes the
// caller's vector fails against it.
const Vec ZERO = V(0, 0, 0);
const Vec UP100 = V(0, 100, 0);
const Vec UP200 = V(0, 200, 0);
const char* const GLOW = "Textures/FX/glow.tga";
// Differs from GLOW only in the capital G. The rows use both spellings and the comparison minds
// case, so folding the two into one constant would make rows fail.
const char* const GLOW_CAPITAL = "Textures/FX/Glow.tga";
const char* const SMOKE = "Textures/FX/explosionsmoke.tga";
const char* const FLARE = "Textures/FX/fireflare.tga";
const char* const FIRE = "Textures/FX/fire.tga";
// Short names for the two common cases; type 45 uses a third value, FX_MODEL_FOLLOW_OFFSET,
// written out in its row.
const EFXModelUse NO = FX_MODEL_NONE;
const EFXModelUse YES = FX_MODEL_FOLLOW;

// Types made of one emitter, in order of id. The ids skipped here are in kParticles, in the
// two-slot test (5, 44 and 62) or in the list of ids that must find nothing; together they cover 0
// to 63 once each.
const EmitterRow kEmitters[] = {
    {2,
     "Textures/FX/fireflare2.tga",
     {0.5f, 0.5f, 0.5f, 1},
     200,
     0.05f,
     30,
     CALLER,
     ZERO,
     ONE,
     ONE,
     &Spawn::SpawnTrail,
     &Update::ShrinkAndMove,
     NO},
    {3,
     GLOW,
     {0.1f, 0.1f, 0.1f, 1},
     200,
     0.5f,
     20,
     CALLER,
     R(50, 200),
     ONE,
     ONE,
     &Spawn::SpawnTrail,
     &Update::ShrinkAndMove,
     NO},
    {4,
     GLOW,
     {0.1f, 0.1f, 0.1f, 1},
     100,
     0.5f,
     50,
     CALLER,
     V(0, 1, 0),
     SRC_COLOR,
     ONE,
     &Spawn::SpawnTrail,
     &Update::ShrinkAndMove,
     NO},
    {21,
     SMOKE,
     {0.2f, 0.25f, 0.25f, 1},
     50,
     0.5f,
     20,
     V(0, 2, 0),
     V(0, 1, 0),
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnTrail,
     &Update::ShrinkMoveAndSettle,
     NO},
    {26,
     GLOW_CAPITAL,
     {1, 0.2f, 1, 1},
     500,
     0.15f,
     400,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnAttached,
     &Update::ShrinkMoveAndSettle,
     YES},
    {27,
     GLOW_CAPITAL,
     {0.8f, 0.8f, 0.8f, 1},
     500,
     0.7f,
     4,
     ZERO,
     ZERO,
     ONE,
     ONE,
     &Spawn::SpawnAttached,
     &Update::ShrinkMoveAndSettle,
     YES},
    {28,
     "Textures/FX/foam.tga",
     {1, 1, 1, 0.5f},
     500,
     0.3f,
     8,
     ZERO,
     ZERO,
     SRC_ALPHA,
     INV_SRC_ALPHA,
     &Spawn::SpawnAttachedGrowing,
     &Update::ShrinkMoveAndSettle,
     YES},
    {31,
     "Textures/FX/Stars_00.bmp",
     {1, 1, 1, 1},
     200,
     2.5f,
     100,
     ZERO,
     ZERO,
     ONE,
     ONE,
     &Spawn::SpawnSkyStar,
     &Update::Pulse,
     YES},
    {32,
     GLOW_CAPITAL,
     {1, 0.2f, 1, 1},
     400,
     1,
     100,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnBurst,
     &Update::ShrinkMoveAndSettle,
     NO},
    {33,
     GLOW_CAPITAL,
     {1, 0.8f, 0, 1},
     400,
     1,
     100,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnBurst,
     &Update::ShrinkMoveAndSettle,
     NO},
    {34,
     GLOW_CAPITAL,
     {0.8f, 0.7f, 0.2f, 1},
     400,
     1,
     100,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnBurst,
     &Update::ShrinkMoveAndSettle,
     NO},
    {39,
     GLOW_CAPITAL,
     {0.3f, 0.3f, 0.9f, 1},
     300,
     0.15f,
     400,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnAttached,
     &Update::ShrinkMoveAndSettle,
     YES},
    {40,
     FLARE,
     {1, 0.8f, 0, 1},
     50,
     0.15f,
     60,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnBurstSlow,
     &Update::ShrinkMoveAndSettle,
     NO},
    {41,
     GLOW_CAPITAL,
     {1, 1, 1, 1},
     300,
     0.5f,
     200,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnBurstSlow,
     &Update::ShrinkMoveAndSettle,
     NO},
    {42,
     GLOW,
     {1, 0.8f, 0, 1},
     300,
     0.25f,
     200,
     ZERO,
     ZERO,
     ONE,
     ONE,
     &Spawn::SpawnRing,
     &Update::Shrink,
     YES},
    {43,
     FLARE,
     {0.6f, 0.6f, 0.6f, 1},
     500,
     0.25f,
     500,
     UP100,
     UP200,
     ONE,
     ONE,
     &Spawn::SpawnAttached,
     &Update::ShrinkMoveAndSettle,
     YES},
    {45,
     FIRE,
     {0.2f, 0.2f, 0, 1},
     80,
     1.5f,
     20,
     V(10, 50, 0),
     V(0, 50, 0),
     ONE,
     ONE,
     &Spawn::SpawnAttached,
     &Update::ShrinkMoveAndSettle,
     FX_MODEL_FOLLOW_OFFSET},
    {49,
     SMOKE,
     {0.21f, 0.2f, 0.2f, 0.4f},
     3,
     10,
     400,
     R(100, 150),
     R(200, 250),
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnScatteredWide,
     &Update::ShrinkMoveAndSettle,
     NO},
    {50,
     SMOKE,
     {0.15f, 0.15f, 0.15f, 0.15f},
     5,
     5,
     500,
     R(50, 100),
     R(200, 250),
     SRC_COLOR,
     INV_SRC_COLOR,
     &Spawn::SpawnScatteredWide,
     &Update::ShrinkMoveAndSettle,
     NO},
    {52,
     SMOKE,
     {0.1f, 0.1f, 0.1f, 1},
     20,
     3,
     10,
     CALLER,
     V(0, 10, 0),
     ONE,
     ONE,
     &Spawn::SpawnRising,
     &Update::PuffAndDrift,
     NO},
    {53,
     SMOKE,
     {0.5f, 0.5f, 0.5f, 1},
     25,
     1,
     20,
     CALLER,
     V(0, 30, 0),
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnRisingScattered,
     &Update::PuffAndSpread,
     NO},
    {55,
     GLOW,
     {0.1f, 0.1f, 0.1f, 1},
     10,
     1,
     10,
     CALLER,
     V(0, 0.5f, 0),
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnRising,
     &Update::ShrinkAndSway,
     NO},
    {56,
     FIRE,
     {0.2f, 0.2f, 0, 1},
     50,
     0.5f,
     7,
     V(0, 1, 0),
     V(0, 1, 0),
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnRising,
     &Update::ShrinkAndSway,
     NO},
    {58,
     FLARE,
     {0.33f, 0.3f, 0.25f, 1},
     20,
     0.15f,
     4,
     ZERO,
     ZERO,
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnTrail,
     &Update::PuffAndDrift,
     NO},
    {59,
     GLOW,
     {0.5f, 0.5f, 0.5f, 1},
     10,
     1,
     10,
     CALLER,
     V(0, 0.5f, 0),
     ONE,
     INV_SRC_COLOR,
     &Spawn::SpawnRising,
     &Update::ShrinkAndSway,
     NO},
};

// One expected particle of any of three kinds. The fields a kind does not use are 0 in its rows,
// and ExpectParticle does not compare them.
struct ParticleRow
{
    int id;
    // Selects which of the fields below are compared: frames, atlas and fps for ANIM, target for
    // the other two kinds.
    EFXRecipeKind kind;
    const char* texture;
    // Goes with the texture name: rows whose name contains %i give a count above 0, rows with a
    // plain name give 0.
    int variants;
    float colour[4];
    // Compared for every kind, so the 0 in the resizing and Bezier rows is a real expectation and
    // not filler.
    float sizeMin, sizeMax;
    int frames;   // animated particles
    float atlas;  // animated particles
    int fps;      // animated particles
    float target; // resizing and Bezier particles
    int source, destination;
};

const EFXRecipeKind ANIM = FX_RECIPE_ANIMATED;
const EFXRecipeKind GROW = FX_RECIPE_RESIZING;
// The %i is part of the expected text. The recipe must hold the pattern itself, not a name with a
// number already filled in.
const char* const FIREBALL = "Textures/FX/fireball0%i.tga";
const char* const SMOKES = "Textures/FX/smoke0%i.tga";
const char* const RING = "Textures/FX/explosionring.tga";

// Types made of a single particle, in order of id. Type 46, for instance, must have a size of 0
// and a target of 2200, with its three animation fields unused; type 57 is the one row whose size
// is a range, 2 to 4.
const ParticleRow kParticles[] = {
    {6,
     ANIM,
     "Textures/FX/smoke01.tga",
     0,
     {1, 1, 1, 0.9f},
     40,
     40,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {8, ANIM, FIREBALL, 3, {1, 1, 1, 1}, 12, 12, 16, 1024, 120, 0, ONE, ONE},
    {9, ANIM, FIREBALL, 3, {1, 1, 1, 1}, 16, 16, 16, 1024, 120, 0, SRC_ALPHA, INV_SRC_ALPHA},
    {19,
     ANIM,
     "Textures/FX/blood0%i.tga",
     6,
     {0.8f, 0.8f, 0.8f, 0.8f},
     40,
     40,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {20,
     ANIM,
     "Textures/FX/blood05.tga",
     0,
     {1, 1, 1, 1},
     20,
     20,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {29, ANIM, SMOKES, 3, {1, 1, 1, 0.8f}, 25, 25, 8, 1024, 24, 0, SRC_ALPHA, INV_SRC_ALPHA},
    {35, ANIM, SMOKES, 3, {1, 1, 1, 0.4f}, 20, 20, 8, 1024, 24, 0, SRC_ALPHA, INV_SRC_ALPHA},
    {36,
     ANIM,
     "Textures/FX/smoke03.tga",
     0,
     {0.6f, 0.6f, 0.6f, 0.4f},
     10,
     10,
     8,
     1024,
     30,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {37,
     ANIM,
     "Textures/FX/smoke01.tga",
     0,
     {1, 1, 1, 1},
     40,
     40,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {38,
     ANIM,
     "Textures/FX/smoke03.tga",
     0,
     {1, 1, 1, 0.6f},
     50,
     50,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {46, GROW, RING, 0, {1, 1, 1, 0.5f}, 0, 0, 0, 0, 0, 2200, SRC_ALPHA, INV_SRC_ALPHA},
    {47, GROW, RING, 0, {1, 1, 1, 0.5f}, 0, 0, 0, 0, 0, 200, SRC_ALPHA, INV_SRC_ALPHA},
    {48,
     GROW,
     "Textures/FX/firering.tga",
     0,
     {1, 1, 1, 1},
     0,
     0,
     0,
     0,
     0,
     1500,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {51,
     FX_RECIPE_BEZIER,
     "Textures/FX/bloodtrail.tga",
     0,
     {1, 1, 1, 0.6f},
     0,
     0,
     0,
     0,
     0,
     4,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {54,
     ANIM,
     SMOKES,
     3,
     {0.8f, 0.8f, 0.8f, 0.25f},
     40,
     40,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {57,
     ANIM,
     "Textures/FX/lighterfire.tga",
     0,
     {1, 1, 1, 1},
     2,
     4,
     2,
     128,
     15,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {60,
     ANIM,
     "Textures/FX/whisky.tga",
     0,
     {1, 1, 1, 1},
     50,
     50,
     8,
     1024,
     24,
     0,
     SRC_ALPHA,
     INV_SRC_ALPHA},
    {61, GROW, RING, 0, {0.2f, 0.5f, 1, 0.1f}, 0, 0, 0, 0, 0, 25, ONE, ONE},
};

// Checks the fields shared by all kinds, then those of the row's own kind. The update callback is
// not in the row: it follows from the kind.
void ExpectParticle(const STFXRecipe& r, const ParticleRow& row, const std::string& where)
{
    // Leaves the helper on a mismatch, because the branch below relies on the recipe being of the
    // row's kind.
    ASSERT_EQ(r.kind, row.kind) << where;
    EXPECT_STREQ(r.texture, row.texture) << where;
    EXPECT_EQ(r.variants, row.variants) << where;
    ExpectColour(r, row.colour, where);
    EXPECT_FLOAT_EQ(r.size.min, row.sizeMin) << where;
    EXPECT_FLOAT_EQ(r.size.max, row.sizeMax) << where;
    EXPECT_EQ(r.blendSource, row.source) << where;
    EXPECT_EQ(r.blendDestination, row.destination) << where;
    // An animated row's target is not looked at, just as the other kinds' frames, atlas and fps
    // are not.
    if (row.kind == ANIM)
    {
        EXPECT_EQ(r.frames, row.frames) << where;
        EXPECT_FLOAT_EQ(r.atlasWidth, row.atlas) << where;
        EXPECT_EQ(r.framesPerSecond, row.fps) << where;
        EXPECT_TRUE(r.update == &Update::AnimateFrames) << where;
    }
    else
    {
        EXPECT_FLOAT_EQ(r.targetSize, row.target) << where;
        // Whatever is neither ANIM nor GROW is expected to follow a Bezier curve, so a row of a
        // new kind needs a branch of its own here.
        EXPECT_TRUE(r.update == (row.kind == GROW ? &Update::GrowAndFade : &Update::FollowBezier))
            << where;
    }
}

} // namespace

TEST(FxTable, EveryEmitterRowMatchesItsDesign)
{
    for (const EmitterRow& row : kEmitters)
    {
        const std::string where = "type " + std::to_string(row.id);
        const STFXEffectType* type = FindEffectType(row.id);
        // Ends the whole test, not just this row, since the next lines read through the pointer.
        // One missing type therefore hides the results of the rows after it.
        ASSERT_NE(type, nullptr) << where;
        ExpectEmitter(type->first, row, where);
        // These types must leave their second slot empty; a type that gains a second recipe
        // belongs in the two-slot test below.
        EXPECT_EQ(type->second.kind, FX_RECIPE_NONE) << where;
        // Zero means no lifetime of the emitter's own. The flares of types 5 and 62 are the
        // contrast, with 0.1.
        EXPECT_FLOAT_EQ(type->first.fixedLife, 0.0f) << where << " lives for the duration";
    }
}

// Same walk as for the emitters, but each row also says which kind of recipe to expect.
TEST(FxTable, EverySingleParticleRowMatchesItsDesign)
{
    for (const ParticleRow& row : kParticles)
    {
        const std::string where = "type " + std::to_string(row.id);
        const STFXEffectType* type = FindEffectType(row.id);
        ASSERT_NE(type, nullptr) << where;
        ExpectParticle(type->first, row, where);
        EXPECT_EQ(type->second.kind, FX_RECIPE_NONE) << where;
    }
}

// Types that fill both slots cannot be rows of the tables above, whose tests demand an empty
// second slot. The expected rows are therefore built in place, one per slot.
TEST(FxTable, TheTwoSlotTypesBuildBothHalves)
{
    // 5 and 62: a fireball with a 0.1 s burst of flares; 62 is the big one.
    struct
    {
        int id;
        // The only values in which the two fireballs differ: type 5 has a fixed size of 48 and
        // flares of 15, type 62 a size from 128 to 192 and flares of 100.
        float sizeMin, sizeMax, flareSize;
    } fireballs[] = {{5, 48, 48, 15}, {62, 128, 192, 100}};
    for (const auto& f : fireballs)
    {
        const std::string where = "type " + std::to_string(f.id);
        const STFXEffectType* type = FindEffectType(f.id);
        ASSERT_NE(type, nullptr) << where;
        // The row is a temporary that lives until the call returns. Its fields go in the order of
        // ParticleRow; the 0 after the frame rate of 60 is the unused target.
        ExpectParticle(type->first,
                       {f.id,
                        ANIM,
                        FIREBALL,
                        3,
                        {1, 1, 1, 1},
                        f.sizeMin,
                        f.sizeMax,
                        16,
                        1024,
                        60,
                        0,
                        SRC_ALPHA,
                        INV_SRC_ALPHA},
                       where + " first");
        ExpectEmitter(type->second,
                      {f.id,
                       FLARE,
                       {1, 0.7f, 0.1f, 1},
                       200,
                       0.5f,
                       f.flareSize,
                       ZERO,
                       UP100,
                       ONE,
                       ONE,
                       &Spawn::SpawnBurst,
                       &Update::ShrinkAndMove,
                       NO},
                      where + " second");
        // Checked apart because EmitterRow has no field for it.
        EXPECT_FLOAT_EQ(type->second.fixedLife, 0.1f) << where;
    }

    // Type 44 is two emitters with the same texture. The second differs in colour, rate, life,
    // size, upward speed and spawn callback, so swapping the slots fails both checks.
    const STFXEffectType* fire = FindEffectType(44);
    ASSERT_NE(fire, nullptr);
    ExpectEmitter(fire->first,
                  {44,
                   "Textures/FX/fire3.tga",
                   {0.065f, 0.06f, 0, 1},
                   150,
                   2,
                   28,
                   V(0, 30, 0),
                   ZERO,
                   ONE,
                   ONE,
                   &Spawn::SpawnAround,
                   &Update::ShrinkMoveAndSettle,
                   NO},
                  "type 44 first");
    ExpectEmitter(fire->second,
                  {44,
                   "Textures/FX/fire3.tga",
                   {0.2f, 0, 0, 1},
                   50,
                   1,
                   15,
                   V(0, 20, 0),
                   ZERO,
                   ONE,
                   ONE,
                   &Spawn::SpawnScattered,
                   &Update::ShrinkMoveAndSettle,
                   NO},
                  "type 44 second");
}

// Covers ids below and above the table as well as the gaps inside it. A new type given one of
// these ids must be taken off this list and get an expected row above.
TEST(FxTable, IdsOutsideTheTableMakeNothing)
{
    for (int id : {-1, 0, 1, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 22, 23, 24, 25, 30, 63, 1000})
        EXPECT_EQ(FindEffectType(id), nullptr) << "type " << id;
}
