/*
 * The effect table: what each effect type id of IFXManager::CreateEffect builds. A type is one
 * recipe (an emitter or a single particle) or two, each built into its own slot. Values written
 * as a range are drawn once, when the effect is made.
 */
#pragma once

#include "fx/FXFunctors.h"

#include <string>
#include <vector>

class CVector3D;
class IFXEffect;
class IModel;

enum EFXRecipeKind
{
    FX_RECIPE_NONE,
    FX_RECIPE_EMITTER,
    FX_RECIPE_ANIMATED,
    FX_RECIPE_RESIZING,
    FX_RECIPE_BEZIER,
};

// What an emitter does with the caller's model and vector.
enum EFXModelUse
{
    FX_MODEL_NONE,          // neither is kept
    FX_MODEL_FOLLOW,        // follows the model's origin
    FX_MODEL_FOLLOW_OFFSET, // follows the point the caller's vector gives in the model's frame
};

// A value, or RandomFloat (min, max) when the two differ.
struct STFXRange
{
    float min;
    float max;
};

struct STFXVector
{
    float x;
    STFXRange y;
    float z;
    // The caller's vector instead ((0, 0, 0) without one).
    bool fromCaller;
};

struct STFXRecipe
{
    EFXRecipeKind kind = FX_RECIPE_NONE;
    // With "%i" when variants is above 0: the number is rand() % variants + 1.
    const char* texture = nullptr;
    int variants = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int blendSource = 0;
    int blendDestination = 0;
    // Emitters: particles per second, particle life and size; single particles: the size.
    float rate = 0.0f;
    float particleLife = 0.0f;
    STFXRange size = {0.0f, 0.0f};
    STFXVector velocity = {};
    STFXVector acceleration = {};
    FXSpawnCallback spawn = nullptr;
    FXParticleCallback update = nullptr;
    EFXModelUse model = FX_MODEL_NONE;
    // The life in seconds when positive; the caller's duration otherwise.
    float fixedLife = 0.0f;
    // Animated particles.
    int frames = 0;
    float atlasWidth = 0.0f;
    int framesPerSecond = 0;
    // Resizing particles: the target size; Bezier particles: the size at the end of the arc.
    float targetSize = 0.0f;
};

struct STFXEffectType
{
    STFXEffectType(int typeId, const STFXRecipe& one, const STFXRecipe& two = STFXRecipe())
        : id(typeId), first(one), second(two)
    {
    }

    int id;
    STFXRecipe first;
    // FX_RECIPE_NONE for the types made of one effect.
    STFXRecipe second;
};

// The entry of a type id; null for the ids that make nothing.
const STFXEffectType* FindEffectType(int id);

// Builds one recipe at the position (main thread). The duration is the life of what is made
// (an emitter with a negative one emits until stopped). Null when its memory cannot be had.
IFXEffect* BuildEffect(const STFXRecipe& recipe, const CVector3D* position, float duration,
                       IModel* model, const CVector3D* vector);

// Every texture file the table may name, with each numbered variant spelt out.
std::vector<std::string> GetEffectTextureNames();
