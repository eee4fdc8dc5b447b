// Effect slots and the effect table: creation results at the slot limit and for the ids that
// make nothing, kills out of range, blood trails, the capped time step, pausing, effects that
// follow a model, and the materials the effects register.
#include "FxFixture.h"

#include "fx/AnimatedParticle.h"
#include "fx/BezierParticle.h"
#include "fx/FXEmitter.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// Shared by the tests as the creation point, so a position that differs from it comes from an
// offset, a model or movement.
const CVector3D kOrigin(0.0f, 0.0f, 0.0f);

// Type 6 is a single smoke particle: one slot per call.
void FillSlots(CFXManager* fx, int count)
{
    // ASSERT_GE returns from the function it stands in, which is why this helper is void. A
    // failure here ends the filling but not the calling test, whose count check then reports the
    // shortfall.
    for (int i = 0; i < count; ++i)
        ASSERT_GE(fx->CreateEffect(6, &kOrigin, 10.0f, nullptr, nullptr, nullptr), 0);
}
} // namespace

TEST_F(FxTest, CreationAtTheSlotLimit)
{
    FillSlots(m_pFX, CFXManager::MAX_EFFECTS);
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 256);

    // Marker values no slot can have: they show which entries CreateEffect wrote. With all 256
    // slots taken, both the one-effect type 6 and the two-effect type 5 leave the array as it was.
    int out[2] = {77, 88};
    EXPECT_EQ(m_pFX->CreateEffect(6, &kOrigin, 10.0f, nullptr, nullptr, out), -1);
    EXPECT_EQ(m_pFX->CreateEffect(5, &kOrigin, 10.0f, nullptr, nullptr, out), -1);
    EXPECT_EQ(out[0], 77);
    EXPECT_EQ(out[1], 88);
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 256);

    // A two-effect type with a single free slot makes its first effect there and reports -1.
    m_pFX->KillEffect(100);
    EXPECT_EQ(m_pFX->CreateEffect(5, &kOrigin, 10.0f, nullptr, nullptr, out), -1);
    // The first entry now holds -1 although its effect does live in slot 100, so a caller cannot
    // find that effect through the array. The second entry is not written, and the count is back
    // at 256.
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], 88);
    EXPECT_NE(dynamic_cast<CAnimatedParticle*>(m_pFX->GetEffect(100)), nullptr);
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 256);

    // With room, both slots are reported and the second is the result.
    m_pFX->Clear();
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 0);
    // Type 5 makes an animated particle first and an emitter second. The return value names only
    // the emitter, so a caller that wants to kill both needs the array.
    const int second = m_pFX->CreateEffect(5, &kOrigin, 10.0f, nullptr, nullptr, out);
    EXPECT_EQ(second, out[1]);
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(dynamic_cast<CAnimatedParticle*>(m_pFX->GetEffect(out[0])), nullptr);
    EXPECT_NE(dynamic_cast<CFXEmitter*>(m_pFX->GetEffect(out[1])), nullptr);
}

TEST_F(FxTest, IdsWithoutAnEffectReturnAnEmptySlot)
{
    // The list mixes gaps inside the table with ids outside it, such as -1, 63 and 1000. For these
    // a result of 0 or more does not prove that an effect exists: the slot is reported but stays
    // empty, and only the first array entry is written.
    for (int type : {7, 10, 18, 22, 25, 30, 0, 1, 63, -1, 1000})
    {
        int out[2] = {-5, -5};
        const int slot = m_pFX->CreateEffect(type, &kOrigin, 1.0f, nullptr, nullptr, out);
        ASSERT_GE(slot, 0) << "type " << type;
        EXPECT_EQ(out[0], slot) << "type " << type;
        EXPECT_EQ(out[1], -5) << "type " << type;
        EXPECT_EQ(m_pFX->GetEffect(slot), nullptr) << "type " << type;
    }
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 0);
}

TEST_F(FxTest, KillsOutOfRangeOrOfEmptySlotsAreHarmless)
{
    FillSlots(m_pFX, 3);
    // 256 is the first index past the end, while 200 is in range but empty. None of these may
    // change the count of three.
    for (int slot : {-1, 256, 300, 200, -100000})
        m_pFX->KillEffect(slot);
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 3);
    m_pFX->KillEffect(1);
    EXPECT_EQ(m_pFX->GetEffect(1), nullptr);
    EXPECT_EQ(m_pFX->GetLiveEffectCount(), 2);
}

TEST_F(FxTest, BloodTrailFillsOneSlotPerDrop)
{
    const CVector3D at(10.0f, 20.0f, 30.0f);
    // The manager is fresh, so the three drops land in slots 0 to 2 and can be read by index.
    m_pFX->SpawnBloodTrail(&at, 3);
    ASSERT_EQ(m_pFX->GetLiveEffectCount(), 3);
    for (int slot = 0; slot < 3; ++slot)
    {
        auto* drop = dynamic_cast<CBezierParticle*>(m_pFX->GetEffect(slot));
        ASSERT_NE(drop, nullptr);
        EXPECT_FLOAT_EQ(drop->m_fLife, 1.0f);
        EXPECT_EQ(drop->m_Start, at);
    }
}

TEST_F(FxTest, LongStepsAreCappedAndPausedEffectsWait)
{
    const int slot = m_pFX->CreateEffect(6, &kOrigin, 10.0f, nullptr, nullptr, nullptr);
    auto* smoke = dynamic_cast<CAnimatedParticle*>(m_pFX->GetEffect(slot));
    ASSERT_NE(smoke, nullptr);

    // Half a second is cut to 1/30 s, so the life falls from 10 to about 9.967 instead of 9.5.
    m_pFX->Step(0.5f);
    EXPECT_FLOAT_EQ(smoke->m_fLife, 10.0f - 0.033333335f);
    EXPECT_EQ(QuadsInCaches(), 1);

    m_pFX->Pause();
    m_pFX->Step(0.01f);
    EXPECT_FLOAT_EQ(smoke->m_fLife, 10.0f - 0.033333335f);
    m_pFX->Draw();
    EXPECT_EQ(s_nDrawnQuads, 0) << "nothing is drawn while paused";

    m_pFX->Resume();
    // Time spent paused is not made up: only this 0.01 s comes off the life.
    m_pFX->Step(0.01f);
    EXPECT_FLOAT_EQ(smoke->m_fLife, 10.0f - 0.033333335f - 0.01f);
    // The recorder's count adds up over the whole test. It was still 0 after the paused draw, so 1
    // means exactly this draw.
    m_pFX->Draw();
    EXPECT_EQ(s_nDrawnQuads, 1);

    // The effects switch of the settings stops them the same way.
    CEngineSettings::GetInstance()->m_bEffects = false;
    // The cache still held a quad from the last pass. Finding none afterwards shows that a pass
    // with the effects off leaves no old quads to draw.
    m_pFX->Step(0.01f);
    EXPECT_EQ(QuadsInCaches(), 0);
}

TEST_F(FxTest, DrawingTwiceInAFrameShowsTheEffectsBothTimes)
{
    m_pFX->CreateEffect(6, &kOrigin, 10.0f, nullptr, nullptr, nullptr);
    m_pFX->Step(0.01f);
    m_pFX->Draw(); // the highlight target's draw
    m_pFX->Draw(); // the scene's
    // One quad counted twice: Draw must leave the caches filled, since the second draw has no pass
    // before it.
    EXPECT_EQ(s_nDrawnQuads, 2);
    // The next pass builds the caches anew rather than adding to them.
    m_pFX->Step(0.01f);
    EXPECT_EQ(QuadsInCaches(), 1);
}

TEST_F(FxTest, EndlessFireFollowsItsModelUntilKilled)
{
    CFakeModel model;
    model.MoveTo(100.0f, 0.0f, 0.0f);
    const CVector3D offset(0.0f, 50.0f, 0.0f);
    // A negative life makes the emitter endless, so only a kill ends it.
    const int slot = m_pFX->CreateEffect(45, &kOrigin, -1.0f, &model, &offset, nullptr);
    ASSERT_GE(slot, 0);

    // The attach point is the offset carried into the world; particles start within 8 of it.
    auto nearModel = [&](float x)
    {
        int near = 0;
        // Walks the whole pool, as live particles can sit at any index. Entries with no life left
        // are skipped, and the limit of 12 leaves some room for drift beyond the starting distance
        // of 8.
        for (int i = 0; i < CFXManager::MAX_PARTICLES; ++i)
        {
            CParticle* p = static_cast<CParticle*>(m_pFX->GetParticle(i));
            const CVector3D* at = p->GetPosition();
            if (p->m_fLife > 0.0f && std::abs(at->x - x) < 12.0f && std::abs(at->y - 50.0f) < 12.0f)
                ++near;
        }
        return near;
    };
    // 300 steps of 1/30 s, each just within the cap, make 10 seconds of effect time.
    for (int i = 0; i < 300; ++i)
        m_pFX->Step(1.0f / 30.0f);
    EXPECT_NE(m_pFX->GetEffect(slot), nullptr) << "an endless fire outlives any duration";
    EXPECT_GT(nearModel(100.0f), 0);

    model.MoveTo(-400.0f, 0.0f, 0.0f);
    // A single step must do: the emitter has to take up the model's new place before it emits in
    // the same pass.
    m_pFX->Step(1.0f / 30.0f);
    EXPECT_GT(nearModel(-400.0f), 0);

    m_pFX->KillEffect(slot);
    EXPECT_EQ(m_pFX->GetEffect(slot), nullptr);
}

TEST_F(FxTest, AForgottenModelIsNeverReadAgain)
{
    // What the scene does before it deletes a model that effects follow.
    struct CCountedModel : CFakeModel
    {
        int reads = 0;
        // Counts each call and passes it on, so the model behaves as usual while the test sees
        // whether the effects still ask for its position.
        CVector3D* GetPosition() override
        {
            ++reads;
            return CFakeModel::GetPosition();
        }
    } model;
    const CVector3D offset(0.0f, 50.0f, 0.0f);
    const int fire = m_pFX->CreateEffect(45, &kOrigin, -1.0f, &model, &offset, nullptr);
    const int attached = m_pFX->CreateEffect(26, &kOrigin, -1.0f, &model, nullptr, nullptr);
    ASSERT_GE(fire, 0);
    ASSERT_GE(attached, 0);
    m_pFX->Step(1.0f / 30.0f);
    // Without at least one read before the model is forgotten, the equality below would hold for
    // effects that never followed it.
    ASSERT_GT(model.reads, 0);

    m_pFX->ForgetModel(&model);
    const int readsBefore = model.reads;
    for (int i = 0; i < 30; ++i)
        m_pFX->Step(1.0f / 30.0f);
    EXPECT_EQ(model.reads, readsBefore);
    EXPECT_NE(m_pFX->GetEffect(fire), nullptr) << "the endless fire burns on where it was";
}

TEST_F(FxTest, AttachedTypesWithoutAModelEmitNothingAndEnd)
{
    for (int type : {26, 28, 42})
    {
        const int slot = m_pFX->CreateEffect(type, &kOrigin, 0.1f, nullptr, nullptr, nullptr);
        // Ten steps of 0.02 s make 0.2 s, twice the life given, so the emitter must have run out
        // even though it never emitted.
        for (int i = 0; i < 10; ++i)
            m_pFX->Step(0.02f);
        EXPECT_EQ(m_pFX->GetLiveParticleCount(), 0) << "type " << type;
        EXPECT_EQ(m_pFX->GetEffect(slot), nullptr) << "type " << type;
    }
}

TEST_F(FxTest, TypesSharingATextureKeepTheirOwnBlend)
{
    // 8 and 9 are the same fireballs, additive and alpha-blended.
    std::vector<std::pair<int, int>> made; // type, slot
    for (int i = 0; i < 20; ++i)
    {
        const int type = i % 2 == 0 ? 8 : 9;
        made.push_back(
            {type, m_pFX->CreateEffect(type, &kOrigin, 10.0f, nullptr, nullptr, nullptr)});
    }
    CMaterialManager* materials = CMaterialManager::GetInstance();
    // Checked only after all twenty are made, so a later creation that changed the blend of a
    // material already in use would show up here.
    for (auto [type, slot] : made)
    {
        auto* fireball = dynamic_cast<CAnimatedParticle*>(m_pFX->GetEffect(slot));
        ASSERT_NE(fireball, nullptr);
        const CMaterial* material = materials->GetMaterial(fireball->m_nMaterial);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->m_nBlendSource, type == 8 ? GL_ONE : GL_SRC_ALPHA) << "type " << type;
        EXPECT_EQ(material->m_nBlendDestination, type == 8 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA)
            << "type " << type;
        EXPECT_EQ(material->m_nShaderId, 6);
    }
    // Three fireball textures, two blends.
    EXPECT_EQ(m_pFX->GetMaterials().GetCount(), 6);
}

TEST_F(FxTest, MaterialsStayBoundedOverManyEffects)
{
    const CVector3D velocity(0.0f, 1.0f, 0.0f);
    CFakeModel model;
    int countAtHalf = 0;
    for (int i = 0; i < 10000; ++i)
    {
        // For a non-negative random number this gives ids 2 to 62, among them ids that make no
        // effect.
        const int type = 2 + KvoRand() % 61;
        m_pFX->CreateEffect(type, &kOrigin, 0.5f, &model, &velocity, nullptr);
        // Clearing after every 200 creations frees the slots, so that effects go on being made
        // through all 10,000 calls. The registered materials are meant to stay and be reused.
        if (i % 200 == 199)
            m_pFX->Clear();
        // Taken after 5,000 creations, when the materials in use should all have been registered.
        // The second 5,000 must then add none.
        if (i == 4999)
            countAtHalf = CMaterialManager::GetInstance()->GetMaterialCount();
    }
    const int count = CMaterialManager::GetInstance()->GetMaterialCount();
    EXPECT_EQ(count, countAtHalf);
    EXPECT_EQ(count, m_pFX->GetMaterials().GetCount()) << "one registry entry per effect material";
    EXPECT_LT(count, 100);
    EXPECT_LT(count, MATERIAL_NONE);
}
