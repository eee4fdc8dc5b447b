// The office worker's look: which variants of its body parts' sub-meshes are shown, its faces,
// moods and blinking. Names the model lacks are ignored by the model.
#include "ai/workers/Pawn.h"

#include "V7R/IModel.h"
#include "shared/Random.h"

#include <cstdio>
#include <initializer_list>

namespace
{
// Variant numbers start at 0, so these counts bound both the hiding loops and the values a setter
// can usefully take: skins run 0 to 3, expressions 0 to 2. A mesh numbered past its count would
// never be hidden again by these loops.
constexpr int SKINS = 4;
constexpr int EXPRESSIONS = 3;
constexpr int HAIRS = 5;
constexpr int EYEBROW_STATES = 2; // not shared: level or frowning
constexpr int MOUSTACHES = 4;
constexpr int VARIANTS = 4; // body, legs, shoes
constexpr int FACE_REDRAWS = 10;
constexpr float BLINK_SECONDS = 0.2f;
// Skin 1 only goes with these two hair styles.
constexpr int SKIN_WITH_OWN_HAIR = 1;
// Hair 4 shares the eyebrows of hair 1.
constexpr int HAIR_WITH_BORROWED_EYEBROWS = 4;

// The pattern takes one or two numbers. With a single %i the second argument is simply ignored by
// snprintf, so one helper serves "body%i" as well as "face%i%i".
void Show(IModel* pModel, bool bVisible, const char* pszPattern, int a, int b = 0)
{
    if (!pModel)
        return;
    char szMesh[32];
    std::snprintf(szMesh, sizeof(szMesh), pszPattern, a, b);
    pModel->SetMeshVisible(szMesh, bVisible);
}
} // namespace

// Everything of all four skins is hidden first, so the call works whatever was shown before. The
// expression carries over: skin 2 with expression 1 shows "face21".
void CPawn::SetSkin(int nSkin)
{
    for (int i = 0; i < SKINS; ++i)
    {
        for (const char* pszPattern :
             {"fistL%i", "fistR%i", "handL%i", "handR%i", "eyeR%i", "eyeL%i"})
            Show(model, false, pszPattern, i);
        for (int j = 0; j < EXPRESSIONS; ++j)
            Show(model, false, "face%i%i", i, j);
    }
    skin = nSkin;
    Show(model, true, "face%i%i", skin, faceExpression);
    // The fists show whatever the fists flag says, until the next SetFists change.
    for (const char* pszPattern : {"fistL%i", "fistR%i", "eyeR%i", "eyeL%i"})
        Show(model, true, pszPattern, skin);
}

void CPawn::SetFaceExpression(int nExpression)
{
    // Only the current skin's faces need hiding, because SetSkin has already hidden those of the
    // other skins.
    for (int j = 0; j < EXPRESSIONS; ++j)
        Show(model, false, "face%i%i", skin, j);
    faceExpression = nExpression;
    Show(model, true, "face%i%i", skin, faceExpression);
}

void CPawn::SetEyebrows(int nState)
{
    for (int j = 0; j < EYEBROW_STATES; ++j)
        Show(model, false, "eyebrows%i%i", hair, j);
    eyebrows = nState;
    Show(model, true, "eyebrows%i%i", hair, eyebrows);
}

// Call this after SetSkin, since the skin can overrule the requested hair. The eyebrows belong to
// the hair style and are switched with it, keeping their present state.
void CPawn::SetHair(int nHair)
{
    for (int i = 0; i < HAIRS; ++i)
    {
        Show(model, false, "hair%i", i);
        for (int j = 0; j < EYEBROW_STATES; ++j)
            Show(model, false, "eyebrows%i%i", i, j);
    }
    // The argument is dropped here and a fresh draw picks style 1 or 3, which uses up one more
    // random number.
    if (skin == SKIN_WITH_OWN_HAIR)
        nHair = KvoRand() % 2 == 1 ? 1 : 3;
    hair = nHair;
    Show(model, true, "hair%i", hair);
    // Hair 4 with frowning eyebrows (state 1) shows "eyebrows11".
    Show(model, true, "eyebrows%i%i", hair == HAIR_WITH_BORROWED_EYEBROWS ? 1 : hair, eyebrows);
    for (int i = 0; i < MOUSTACHES; ++i)
        for (int j = 0; j < EYEBROW_STATES; ++j)
            Show(model, false, "moustache%i%i", i, j);
}

void CPawn::SetBody(int nBody)
{
    for (int k = 0; k < VARIANTS; ++k)
        Show(model, false, "body%i", k);
    body = nBody;
    Show(model, true, "body%i", body);
}

void CPawn::SetLegs(int nLegs)
{
    // Both legs and the seat change together, so that the lower body always comes from one
    // variant.
    for (const char* pszPattern : {"legL%i", "legR%i", "butt%i"})
        for (int k = 0; k < VARIANTS; ++k)
            Show(model, false, pszPattern, k);
    legs = nLegs;
    for (const char* pszPattern : {"legL%i", "legR%i", "butt%i"})
        Show(model, true, pszPattern, legs);
}

void CPawn::SetShoes(int nShoes)
{
    for (const char* pszPattern : {"shoeL%i", "shoeR%i"})
        for (int k = 0; k < VARIANTS; ++k)
            Show(model, false, pszPattern, k);
    shoes = nShoes;
    for (const char* pszPattern : {"shoeL%i", "shoeR%i"})
        Show(model, true, pszPattern, shoes);
}

void CPawn::SetFists(bool bClenched)
{
    if (bClenched == fistsClenched)
        return;
    fistsClenched = bClenched;
    // Walking over all skins leaves one pair of hands at most: with skin 2 and clenched fists,
    // "fistL2" and "fistR2" are shown and every open hand is hidden.
    for (int i = 0; i < SKINS; ++i)
    {
        for (const char* pszPattern : {"fistL%i", "fistR%i"})
            Show(model, i == skin && bClenched, pszPattern, i);
        for (const char* pszPattern : {"handL%i", "handR%i"})
            Show(model, i == skin && !bClenched, pszPattern, i);
    }
}

void CPawn::PickRandomEyebrows()
{
    SetEyebrows(KvoRand() % EYEBROW_STATES);
}

void CPawn::PickRandomFace()
{
    int nFace = KvoRand() % EXPRESSIONS;
    // Draws again while the face equals the last random one. The cap of 10 redraws guarantees an
    // end, so a repeat remains possible, though rare.
    for (int redraws = 0; nFace == lastRandomFace && redraws < FACE_REDRAWS; ++redraws)
        nFace = KvoRand() % EXPRESSIONS;
    // Only random picks are remembered; a face set by SetMood doesn't count as the last one.
    lastRandomFace = nFace;
    SetFaceExpression(nFace);
}

void CPawn::SetMood(int nMood, float fSeconds)
{
    // Mood: {eyebrows, expression}; the calm mood 0 keeps the mood time.
    switch (nMood)
    {
    case 0:
        SetEyebrows(0);
        SetFaceExpression(0);
        return;
    case 1:
        SetEyebrows(1);
        SetFaceExpression(1);
        break;
    case 3:
        SetEyebrows(0);
        SetFaceExpression(1);
        break;
    // Any other mood leaves the face as it is but still sets the mood time below.
    default:
        break;
    }
    moodTime = fSeconds;
}

void CPawn::Blink()
{
    if (!model)
        return;
    // The eyes of every skin get the blink material, so the current skin needn't be looked up.
    for (int i = 0; i < SKINS; ++i)
        for (const char* pszPattern : {"eyeR%i", "eyeL%i"})
        {
            char szMesh[16];
            std::snprintf(szMesh, sizeof(szMesh), pszPattern, i);
            model->SetMeshMaterial(blinkMaterial, szMesh, BLINK_SECONDS);
        }
}
