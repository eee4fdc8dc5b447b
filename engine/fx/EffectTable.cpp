// The effect table and the building of its recipes. Colours are red, green, blue, alpha; blend
// pairs are the OpenGL source and destination factors of the effect's material.
#include "fx/EffectTable.h"

#include "fx/AnimatedParticle.h"
#include "fx/BezierParticle.h"
#include "fx/FXEmitter.h"
#include "fx/ResizingParticle.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

namespace
{

using Spawn = CFXEmitterFunctors;
using Update = CParticleFunctors;

// Maps an effect type id to one or two recipes and turns a recipe into a live effect. Small
// builders fill the recipes, MakeTable lists them by id, and Table keeps that list for the rest of
// the program, with TableById as an index of pointers into it. FindEffectType looks an id up in
// the index; BuildEffect takes a single recipe, draws its ranges and texture variant, and
// constructs the matching class. GetEffectTextureNames walks the same list, so a texture added to
// a recipe is reported without further work. The list never changes once built, so randomness
// belongs to each built effect and not to the table.
struct STColour4
{
    float r, g, b, a;
};

// Sizes the id index and bounds the lookup. It must be at least the largest id in MakeTable,
// because TableById writes at type.id without a check.
constexpr int kHighestType = 62;

// A fixed vector: equal ends in y make Draw return the value without taking a random number.
STFXVector Vec(float x, float y, float z)
{
    return {x, {y, y}, z, false};
}

STFXVector Zero()
{
    return Vec(0.0f, 0.0f, 0.0f);
}

// (0, R(lo, hi), 0).
STFXVector RisingBetween(float lo, float hi)
{
    return {0.0f, {lo, hi}, 0.0f, false};
}

// The zeros are placeholders; Resolve looks at the flag first and ignores them.
STFXVector CallersVector()
{
    return {0.0f, {0.0f, 0.0f}, 0.0f, true};
}

void SetColour(STFXRecipe& r, const STColour4& c)
{
    r.colour[0] = c.r;
    r.colour[1] = c.g;
    r.colour[2] = c.b;
    r.colour[3] = c.a;
}

// Parameters run in the order the table rows use: rate in particles per second, then particle life
// in seconds, then size. A row with 500, 0.15f, 400 emits up to 500 a second, each living around
// 0.15 s at a size around 400, so roughly 75 are alive together.
STFXRecipe Emitter(const char* texture, STColour4 colour, float rate, float particleLife,
                   float particleSize, STFXVector velocity, STFXVector acceleration, int source,
                   int destination, FXSpawnCallback spawn, FXParticleCallback update,
                   EFXModelUse model = FX_MODEL_NONE)
{
    STFXRecipe r;
    r.kind = FX_RECIPE_EMITTER;
    r.texture = texture;
    SetColour(r, colour);
    r.rate = rate;
    r.particleLife = particleLife;
    // Equal ends, so an emitter's particle size is fixed here; the variation from particle to
    // particle comes from the spawn callback.
    r.size = {particleSize, particleSize};
    r.velocity = velocity;
    r.acceleration = acceleration;
    r.blendSource = source;
    r.blendDestination = destination;
    r.spawn = spawn;
    r.update = update;
    r.model = model;
    return r;
}

// The same emitter living a fixed time instead of the caller's duration.
STFXRecipe Living(float seconds, STFXRecipe r)
{
    // A positive value overrides the caller's duration, even a negative one, so such an emitter
    // cannot be endless.
    r.fixedLife = seconds;
    return r;
}

// The texture must contain "%i" when variants is above 0 and is taken literally when it is 0. The
// strip plays for frames / framesPerSecond: 16 frames at 60 a second last about 0.27 s, unless the
// effect's life is shorter.
STFXRecipe Animated(const char* texture, int variants, STColour4 colour, STFXRange size, int frames,
                    float atlasWidth, int framesPerSecond, int source = GL_SRC_ALPHA,
                    int destination = GL_ONE_MINUS_SRC_ALPHA)
{
    STFXRecipe r;
    r.kind = FX_RECIPE_ANIMATED;
    r.texture = texture;
    r.variants = variants;
    SetColour(r, colour);
    r.size = size;
    r.frames = frames;
    r.atlasWidth = atlasWidth;
    r.framesPerSecond = framesPerSecond;
    r.blendSource = source;
    r.blendDestination = destination;
    // AnimateFrames casts its particle to CAnimatedParticle, so this callback belongs with
    // FX_RECIPE_ANIMATED only.
    r.update = &Update::AnimateFrames;
    return r;
}

// Shorthand for a single size; the range form is for effects whose size differs each time they are
// made.
STFXRecipe Animated(const char* texture, int variants, STColour4 colour, float size, int frames,
                    float atlasWidth, int framesPerSecond, int source = GL_SRC_ALPHA,
                    int destination = GL_ONE_MINUS_SRC_ALPHA)
{
    return Animated(texture, variants, colour, STFXRange{size, size}, frames, atlasWidth,
                    framesPerSecond, source, destination);
}

// The size range is left at 0, so the particle starts from nothing and GrowAndFade eases it
// towards targetSize.
STFXRecipe Resizing(const char* texture, STColour4 colour, float targetSize,
                    int source = GL_SRC_ALPHA, int destination = GL_ONE_MINUS_SRC_ALPHA)
{
    STFXRecipe r;
    r.kind = FX_RECIPE_RESIZING;
    r.texture = texture;
    SetColour(r, colour);
    r.targetSize = targetSize;
    r.blendSource = source;
    r.blendDestination = destination;
    // GrowAndFade casts to CResizingParticle, so kind and callback must change together.
    r.update = &Update::GrowAndFade;
    return r;
}

// The start size stays 0 here as well, and FollowBezier computes the size from targetSize as the
// drop flies.
STFXRecipe Bezier(const char* texture, STColour4 colour, float maximumSize)
{
    STFXRecipe r;
    r.kind = FX_RECIPE_BEZIER;
    r.texture = texture;
    SetColour(r, colour);
    r.targetSize = maximumSize;
    r.blendSource = GL_SRC_ALPHA;
    r.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    // FollowBezier needs the curve fields of CBezierParticle, which FX_RECIPE_BEZIER builds.
    r.update = &Update::FollowBezier;
    return r;
}

// Patterns for numbered variants. The number follows a literal 0, so variant 3 gives
// fireball03.tga, and a variant count above 9 would produce names such as fireball010.tga.
const char* const kFireball = "Textures/FX/fireball0%i.tga";
const char* const kSmoke = "Textures/FX/smoke0%i.tga";
const char* const kBlood = "Textures/FX/blood0%i.tga";

// The big fireball with its burst of flares (types 5 and 62).
STFXEffectType Fireball(int id, STFXRange size, float flareSize)
{
    // Both recipes are built at the same place: one animated ball, and an emitter that lives 0.1
    // s. At 200 particles a second the interval is 0.005 s, so the burst comes to about 20 flares
    // at most.
    return {id, Animated(kFireball, 3, {1, 1, 1, 1}, size, 16, 1024, 60),
            Living(0.1f, Emitter("Textures/FX/fireflare.tga", {1, 0.7f, 0.1f, 1}, 200, 0.5f,
                                 flareSize, Zero(), Vec(0, 100, 0), GL_ONE, GL_ONE,
                                 &Spawn::SpawnBurst, &Update::ShrinkAndMove))};
}

// Runs once, from Table. Entries may stand in any order because lookup goes by id, but two entries
// with one id would leave only the later one reachable through FindEffectType.
std::vector<STFXEffectType> MakeTable()
{
    // Short names keep the rows readable. ONE with ONE adds the quad to the screen, so it can only
    // brighten; ONE with INV_SRC_COLOR also adds but dims what is behind by the quad's own colour;
    // SRC_ALPHA with INV_SRC_ALPHA is ordinary transparency.
    const int ONE = GL_ONE;
    const int SRC_COLOR = GL_SRC_COLOR;
    const int INV_SRC_COLOR = GL_ONE_MINUS_SRC_COLOR;
    const int SRC_ALPHA = GL_SRC_ALPHA;
    const int INV_SRC_ALPHA = GL_ONE_MINUS_SRC_ALPHA;
    const STFXVector up100 = Vec(0, 100, 0);
    const STFXVector up200 = Vec(0, 200, 0);
    const char* glow = "Textures/FX/glow.tga";
    const char* Glow = "Textures/FX/Glow.tga";
    const char* smokeTexture = "Textures/FX/explosionsmoke.tga";
    const char* flare = "Textures/FX/fireflare.tga";
    const char* fire = "Textures/FX/fire.tga";
    const char* ring = "Textures/FX/explosionring.tga";

    // Ids 0, 1, 7, 10 to 18, 22 to 25 and 30 have no row, so FindEffectType returns null for them.
    // Types 5, 44 and 62 carry two recipes and the rest one. Rows with a FX_MODEL_FOLLOW mode and
    // an attached or ring spawn emit nothing until their model has been read.
    std::vector<STFXEffectType> t = {
        {2, Emitter("Textures/FX/fireflare2.tga", {0.5f, 0.5f, 0.5f, 1}, 200, 0.05f, 30,
                    CallersVector(), Zero(), ONE, ONE, &Spawn::SpawnTrail, &Update::ShrinkAndMove)},
        {3, Emitter(glow, {0.1f, 0.1f, 0.1f, 1}, 200, 0.5f, 20, CallersVector(),
                    RisingBetween(50, 200), ONE, ONE, &Spawn::SpawnTrail, &Update::ShrinkAndMove)},
        {4, Emitter(glow, {0.1f, 0.1f, 0.1f, 1}, 100, 0.5f, 50, CallersVector(), Vec(0, 1, 0),
                    SRC_COLOR, ONE, &Spawn::SpawnTrail, &Update::ShrinkAndMove)},
        Fireball(5, {48, 48}, 15),
        {6, Animated("Textures/FX/smoke01.tga", 0, {1, 1, 1, 0.9f}, 40, 8, 1024, 24)},
        {8, Animated(kFireball, 3, {1, 1, 1, 1}, 12, 16, 1024, 120, ONE, ONE)},
        {9, Animated(kFireball, 3, {1, 1, 1, 1}, 16, 16, 1024, 120)},
        {19, Animated(kBlood, 6, {0.8f, 0.8f, 0.8f, 0.8f}, 40, 8, 1024, 24)},
        {20, Animated("Textures/FX/blood05.tga", 0, {1, 1, 1, 1}, 20, 8, 1024, 24)},
        {21,
         Emitter(smokeTexture, {0.2f, 0.25f, 0.25f, 1}, 50, 0.5f, 20, Vec(0, 2, 0), Vec(0, 1, 0),
                 ONE, INV_SRC_COLOR, &Spawn::SpawnTrail, &Update::ShrinkMoveAndSettle)},
        {26, Emitter(Glow, {1, 0.2f, 1, 1}, 500, 0.15f, 400, up100, up200, ONE, ONE,
                     &Spawn::SpawnAttached, &Update::ShrinkMoveAndSettle, FX_MODEL_FOLLOW)},
        {27, Emitter(Glow, {0.8f, 0.8f, 0.8f, 1}, 500, 0.7f, 4, Zero(), Zero(), ONE, ONE,
                     &Spawn::SpawnAttached, &Update::ShrinkMoveAndSettle, FX_MODEL_FOLLOW)},
        {28, Emitter("Textures/FX/foam.tga", {1, 1, 1, 0.5f}, 500, 0.3f, 8, Zero(), Zero(),
                     SRC_ALPHA, INV_SRC_ALPHA, &Spawn::SpawnAttachedGrowing,
                     &Update::ShrinkMoveAndSettle, FX_MODEL_FOLLOW)},
        {29, Animated(kSmoke, 3, {1, 1, 1, 0.8f}, 25, 8, 1024, 24)},
        // The star sky keeps the caller's model without using it.
        {31, Emitter("Textures/FX/Stars_00.bmp", {1, 1, 1, 1}, 200, 2.5f, 100, Zero(), Zero(), ONE,
                     ONE, &Spawn::SpawnSkyStar, &Update::Pulse, FX_MODEL_FOLLOW)},
        {32, Emitter(Glow, {1, 0.2f, 1, 1}, 400, 1, 100, up100, up200, ONE, ONE, &Spawn::SpawnBurst,
                     &Update::ShrinkMoveAndSettle)},
        {33, Emitter(Glow, {1, 0.8f, 0, 1}, 400, 1, 100, up100, up200, ONE, ONE, &Spawn::SpawnBurst,
                     &Update::ShrinkMoveAndSettle)},
        {34, Emitter(Glow, {0.8f, 0.7f, 0.2f, 1}, 400, 1, 100, up100, up200, ONE, ONE,
                     &Spawn::SpawnBurst, &Update::ShrinkMoveAndSettle)},
        {35, Animated(kSmoke, 3, {1, 1, 1, 0.4f}, 20, 8, 1024, 24)},
        {36, Animated("Textures/FX/smoke03.tga", 0, {0.6f, 0.6f, 0.6f, 0.4f}, 10, 8, 1024, 30)},
        {37, Animated("Textures/FX/smoke01.tga", 0, {1, 1, 1, 1}, 40, 8, 1024, 24)},
        {38, Animated("Textures/FX/smoke03.tga", 0, {1, 1, 1, 0.6f}, 50, 8, 1024, 24)},
        {39, Emitter(Glow, {0.3f, 0.3f, 0.9f, 1}, 300, 0.15f, 400, up100, up200, ONE, ONE,
                     &Spawn::SpawnAttached, &Update::ShrinkMoveAndSettle, FX_MODEL_FOLLOW)},
        {40, Emitter(flare, {1, 0.8f, 0, 1}, 50, 0.15f, 60, up100, up200, ONE, ONE,
                     &Spawn::SpawnBurstSlow, &Update::ShrinkMoveAndSettle)},
        {41, Emitter(Glow, {1, 1, 1, 1}, 300, 0.5f, 200, up100, up200, ONE, ONE,
                     &Spawn::SpawnBurstSlow, &Update::ShrinkMoveAndSettle)},
        {42, Emitter(glow, {1, 0.8f, 0, 1}, 300, 0.25f, 200, Zero(), Zero(), ONE, ONE,
                     &Spawn::SpawnRing, &Update::Shrink, FX_MODEL_FOLLOW)},
        {43, Emitter(flare, {0.6f, 0.6f, 0.6f, 1}, 500, 0.25f, 500, up100, up200, ONE, ONE,
                     &Spawn::SpawnAttached, &Update::ShrinkMoveAndSettle, FX_MODEL_FOLLOW)},
        {44,
         Emitter("Textures/FX/fire3.tga", {0.065f, 0.06f, 0, 1}, 150, 2, 28, Vec(0, 30, 0), Zero(),
                 ONE, ONE, &Spawn::SpawnAround, &Update::ShrinkMoveAndSettle),
         Emitter("Textures/FX/fire3.tga", {0.2f, 0, 0, 1}, 50, 1, 15, Vec(0, 20, 0), Zero(), ONE,
                 ONE, &Spawn::SpawnScattered, &Update::ShrinkMoveAndSettle)},
        {45,
         Emitter(fire, {0.2f, 0.2f, 0, 1}, 80, 1.5f, 20, Vec(10, 50, 0), Vec(0, 50, 0), ONE, ONE,
                 &Spawn::SpawnAttached, &Update::ShrinkMoveAndSettle, FX_MODEL_FOLLOW_OFFSET)},
        {46, Resizing(ring, {1, 1, 1, 0.5f}, 2200)},
        {47, Resizing(ring, {1, 1, 1, 0.5f}, 200)},
        {48, Resizing("Textures/FX/firering.tga", {1, 1, 1, 1}, 1500)},
        {49, Emitter(smokeTexture, {0.21f, 0.2f, 0.2f, 0.4f}, 3, 10, 400, RisingBetween(100, 150),
                     RisingBetween(200, 250), ONE, INV_SRC_COLOR, &Spawn::SpawnScatteredWide,
                     &Update::ShrinkMoveAndSettle)},
        {50, Emitter(smokeTexture, {0.15f, 0.15f, 0.15f, 0.15f}, 5, 5, 500, RisingBetween(50, 100),
                     RisingBetween(200, 250), SRC_COLOR, INV_SRC_COLOR, &Spawn::SpawnScatteredWide,
                     &Update::ShrinkMoveAndSettle)},
        {51, Bezier("Textures/FX/bloodtrail.tga", {1, 1, 1, 0.6f}, 4)},
        {52, Emitter(smokeTexture, {0.1f, 0.1f, 0.1f, 1}, 20, 3, 10, CallersVector(), Vec(0, 10, 0),
                     ONE, ONE, &Spawn::SpawnRising, &Update::PuffAndDrift)},
        {53, Emitter(smokeTexture, {0.5f, 0.5f, 0.5f, 1}, 25, 1, 20, CallersVector(), Vec(0, 30, 0),
                     ONE, INV_SRC_COLOR, &Spawn::SpawnRisingScattered, &Update::PuffAndSpread)},
        {54, Animated(kSmoke, 3, {0.8f, 0.8f, 0.8f, 0.25f}, 40, 8, 1024, 24)},
        {55, Emitter(glow, {0.1f, 0.1f, 0.1f, 1}, 10, 1, 10, CallersVector(), Vec(0, 0.5f, 0), ONE,
                     INV_SRC_COLOR, &Spawn::SpawnRising, &Update::ShrinkAndSway)},
        {56, Emitter(fire, {0.2f, 0.2f, 0, 1}, 50, 0.5f, 7, Vec(0, 1, 0), Vec(0, 1, 0), ONE,
                     INV_SRC_COLOR, &Spawn::SpawnRising, &Update::ShrinkAndSway)},
        {57, Animated("Textures/FX/lighterfire.tga", 0, {1, 1, 1, 1}, STFXRange{2, 4}, 2, 128, 15)},
        {58, Emitter(flare, {0.33f, 0.3f, 0.25f, 1}, 20, 0.15f, 4, Zero(), Zero(), ONE,
                     INV_SRC_COLOR, &Spawn::SpawnTrail, &Update::PuffAndDrift)},
        {59, Emitter(glow, {0.5f, 0.5f, 0.5f, 1}, 10, 1, 10, CallersVector(), Vec(0, 0.5f, 0), ONE,
                     INV_SRC_COLOR, &Spawn::SpawnRising, &Update::ShrinkAndSway)},
        {60, Animated("Textures/FX/whisky.tga", 0, {1, 1, 1, 1}, 50, 8, 1024, 24)},
        {61, Resizing(ring, {0.2f, 0.5f, 1, 0.1f}, 25, ONE, ONE)},
        Fireball(62, {128, 192}, 100),
    };
    return t;
}

// Built on first use instead of at program start, so it does not depend on the order in which
// static objects of other files are initialised.
const std::vector<STFXEffectType>& Table()
{
    // Const and never resized, which keeps the addresses stored by TableById valid.
    static const std::vector<STFXEffectType> s_Table = MakeTable();
    return s_Table;
}

// Turns the list into a direct lookup by id, so finding a type needs no search.
const std::array<const STFXEffectType*, kHighestType + 1>& TableById()
{
    static const std::array<const STFXEffectType*, kHighestType + 1> s_ById = []
    {
        // The braces set each slot to null, and ids without a row keep that null.
        std::array<const STFXEffectType*, kHighestType + 1> byId{};
        // Must iterate by reference: the address of a copy would dangle after the loop.
        for (const STFXEffectType& type : Table())
            byId[type.id] = &type;
        return byId;
    }();
    return s_ById;
}

// Skips RandomFloat when the ends are equal, so fixed values do not advance the random sequence.
float Draw(const STFXRange& range)
{
    return range.min == range.max ? range.min : RandomFloat(range.min, range.max);
}

// Only y can be a range; x and z are taken as written. A row that wants the caller's vector gets
// zero when none was passed, which leaves the particles without that motion but still builds the
// effect.
CVector3D Resolve(const STFXVector& v, const CVector3D* callers)
{
    if (v.fromCaller)
        return callers ? *callers : CVector3D(0.0f, 0.0f, 0.0f);
    return CVector3D(v.x, Draw(v.y), v.z);
}

} // namespace

// The returned pointer refers to the static table, so the caller must not delete it.
const STFXEffectType* FindEffectType(int id)
{
    // Both ends are tested because the id is used directly as an array index; 62 is the last one
    // accepted.
    if (id < 0 || id > kHighestType)
        return nullptr;
    return TableById()[id];
}

// Makes one object for one recipe, so a type with two recipes needs two calls. The result comes
// from new and belongs to the caller. Ranges and the variant are drawn afresh on each call, so two
// effects of one type can differ.
IFXEffect* BuildEffect(const STFXRecipe& recipe, const CVector3D* position, float duration,
                       IModel* model, const CVector3D* vector)
{
    // For the flare burst this gives 0.1 s whatever duration is passed; other recipes have 0 here
    // and use the duration.
    const float life = recipe.fixedLife > 0.0f ? recipe.fixedLife : duration;
    // A local buffer is enough: the emitter copies the name, and the other classes use it during
    // construction to fetch their material.
    char texture[128];
    // With 3 variants the remainder is 0 to 2, and adding 1 gives the file numbers 1 to 3.
    if (recipe.variants > 0)
        std::snprintf(texture, sizeof(texture), recipe.texture, KvoRand() % recipe.variants + 1);
    else
        std::snprintf(texture, sizeof(texture), "%s", recipe.texture);

    // Covers the object and whatever its constructor allocates. Other exceptions pass through to
    // the caller.
    try
    {
        switch (recipe.kind)
        {
        case FX_RECIPE_EMITTER:
        {
            // Velocity is resolved before acceleration, in separate statements, so their random
            // draws have a fixed order. For type 49 the first gives y in 100 to 150 and the second
            // y in 200 to 250.
            const CVector3D velocity = Resolve(recipe.velocity, vector);
            const CVector3D acceleration = Resolve(recipe.acceleration, vector);
            // A model passed for a type that does not follow one is dropped here, so the emitter
            // holds no pointer to it.
            IModel* followed = recipe.model == FX_MODEL_NONE ? nullptr : model;
            // The caller's vector has two possible uses: through Resolve as a motion, or here as a
            // point in the model's frame. Type 45 uses only the second, as its velocity and
            // acceleration are fixed.
            const CVector3D* offset = recipe.model == FX_MODEL_FOLLOW_OFFSET ? vector : nullptr;
            return new CFXEmitter(life, texture, position, &velocity, &acceleration, recipe.rate,
                                  recipe.colour, recipe.particleLife, Draw(recipe.size),
                                  recipe.blendSource, recipe.blendDestination, recipe.spawn,
                                  recipe.update, followed, offset);
        }
        case FX_RECIPE_ANIMATED:
            return new CAnimatedParticle(texture, position, recipe.colour, Draw(recipe.size), life,
                                         recipe.blendSource, recipe.blendDestination, recipe.update,
                                         recipe.frames, recipe.atlasWidth, recipe.framesPerSecond);
        case FX_RECIPE_RESIZING:
            // The drawn size is 0 for the recipes Resizing makes, and targetSize is what the
            // particle grows to.
            return new CResizingParticle(texture, position, recipe.colour, Draw(recipe.size),
                                         recipe.targetSize, life, recipe.blendSource,
                                         recipe.blendDestination, recipe.update);
        case FX_RECIPE_BEZIER:
            return new CBezierParticle(texture, position, recipe.colour, Draw(recipe.size),
                                       recipe.targetSize, life, recipe.blendSource,
                                       recipe.blendDestination, recipe.update);
        // The second recipe of a type made of one effect ends up here and yields null, the same
        // result as running out of memory.
        case FX_RECIPE_NONE:
            break;
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    return nullptr;
}

// Lists names in order of first use, without duplicates. It must expand variants exactly as
// BuildEffect does, or a texture could be chosen that the list lacks.
std::vector<std::string> GetEffectTextureNames()
{
    std::vector<std::string> names;
    auto add = [&](const STFXRecipe& r)
    {
        // Skips the empty second recipe, whose texture is null and must not reach snprintf.
        if (r.kind == FX_RECIPE_NONE)
            return;
        // A recipe without variants still passes through the loop once, for its plain name.
        const int count = r.variants > 0 ? r.variants : 1;
        for (int i = 1; i <= count; ++i)
        {
            char name[128];
            if (r.variants > 0)
                std::snprintf(name, sizeof(name), r.texture, i);
            else
                std::snprintf(name, sizeof(name), "%s", r.texture);
            // Several recipes share textures: smoke01.tga is named directly by type 6 and again as
            // variant 1 of type 29, yet is listed once. The comparison is case-sensitive, so
            // glow.tga and Glow.tga both appear.
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    };
    for (const STFXEffectType& type : Table())
    {
        add(type.first);
        add(type.second);
    }
    return names;
}
