// Posing a skeleton instance: key interpolation, time wrapping, the transition blend between
// animations, bone overrides and the palette.
#include "SkeletonFixture.h"

#include <cmath>

using namespace anim_test;

namespace
{

class SkelPose : public testing::Test
{
  protected:
    void SetUp() override
    {
        library = LoadLibrary(SkeletonBytes(Arm()));
        ASSERT_EQ(library->GetBoneCount(), 3);
        instance = std::make_unique<CSkeletonInstance>(library.get());
    }

    CBone* Root() { return instance->GetRootBone(); }

    std::unique_ptr<CAnimationLibrary> library;
    std::unique_ptr<CSkeletonInstance> instance;
};

const CQuat K0 = Euler(0.0f, 0.0f, 0.0f);
const CQuat K1 = Euler(0.0f, 0.0f, 1.0f);
const CQuat K2 = Euler(0.5f, 0.0f, 0.4f);

TEST_F(SkelPose, RootRotationBetweenKeysAtTheEndsAndAfterWrapping)
{
    // Only the root turns; the keys lie at 0, 0.5 and 0.8 of a length of 1.
    Load(library.get(), AnimationBytes("swing", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f), Key(0.5f, 0.0f, 0.0f, 1.0f),
                                         Key(0.8f, 0.5f, 0.0f, 0.4f)},
                                        {Key(0.0f, 0.0f)},
                                        {Key(0.0f, 0.0f)}}));
    struct Case
    {
        float time;
        CQuat expected;
    } cases[] = {
        {0.25f, Mix(K0, K1, 0.5f)}, // half way between the first two keys
        {0.5f, K1},
        {1.0f, K0},                 // at the length the wrap has come round to the first key
        {0.9f, Mix(K2, K0, 0.5f)},  // half way from the last key round to the first
        {2.5f, K1},                 // posed at 0.5
        {0.25f, Mix(K0, K1, 0.5f)}, // back again after the cached pair moved on
    };
    for (const Case& c : cases)
    {
        library->SetAnimation("swing", c.time, instance.get());
        SCOPED_TRACE(c.time);
        ExpectMatrixNear(Root()->m_Animated, Posed(c.expected, CVector3D(0, 1, 0), nullptr));
    }
}

TEST_F(SkelPose, ChildrenFollowTheirParents)
{
    Load(library.get(),
         AnimationBytes(
             "bend", 0.0f, 1.0f,
             {{Key(0.0f, 0.0f, 0.0f, 0.3f)}, {Key(0.0f, 0.0f, 0.0f, 0.7f)}, {Key(0.0f, 0.2f)}}));
    library->SetAnimation("bend", 0.5f, instance.get());
    const CMatrix4x4 hips = Posed(Euler(0, 0, 0.3f), CVector3D(0, 1, 0), nullptr);
    const CMatrix4x4 spine = Posed(Euler(0, 0, 0.7f), CVector3D(0, 2, 0), &hips);
    const CMatrix4x4 arm = Posed(Euler(0.2f, 0, 0), CVector3D(1, 0, 0), &spine);
    ExpectMatrixNear(Root()->GetChild(0)->GetChild(0)->m_Animated, arm);

    // The palette entry of the arm takes a bind-pose point of the arm to its posed place.
    const CVector3D bindJoint(1.0f, 3.0f, 0.0f); // where the arm's joint is in the bind pose
    CMatrix4x4 skin;
    for (int i = 0; i < 16; ++i)
        skin.m[i] = instance->GetPalette()[2 * 16 + i];
    const CVector3D posed = skin * bindJoint;
    const CVector3D expected = arm * CVector3D(0, 0, 0);
    EXPECT_NEAR(posed.x, expected.x, 1e-5f);
    EXPECT_NEAR(posed.y, expected.y, 1e-5f);
    EXPECT_NEAR(posed.z, expected.z, 1e-5f);
}

TEST_F(SkelPose, TimesOutsideTheKeysAndDegenerateLengths)
{
    // Keys at 0.2 and 0.8: before the first key the pose holds it (the wrap formula would
    // give a factor of -3.5 there).
    Load(library.get(), AnimationBytes("late", 0.0f, 1.0f,
                                       {{Key(0.2f, 0.0f, 0.0f, 1.0f), Key(0.8f, 0.0f)},
                                        {Key(0.0f, 0.0f)},
                                        {Key(0.0f, 0.0f)}}));
    library->SetAnimation("late", 0.1f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));

    // A last key exactly at the length, posed at the length, holds the last key.
    Load(library.get(), AnimationBytes("full", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f), Key(1.0f, 0.0f, 0.0f, 1.0f)},
                                        {Key(0.0f, 0.0f)},
                                        {Key(0.0f, 0.0f)}}));
    library->SetAnimation("full", 1.0f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));

    // A length of 0 poses at 0 and returns, whatever the time; so does a time far beyond a
    // short length.
    Load(library.get(),
         AnimationBytes("still", 0.0f, 0.0f,
                        {{Key(0.0f, 0.0f, 0.0f, 1.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    library->SetAnimation("still", 3.0f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));
    library->SetAnimation("late", 1.0e9f, instance.get());

    EXPECT_EQ(CAnimationLibrary::WrapTime(2.5f, 1.0f), 0.5f);
    EXPECT_EQ(CAnimationLibrary::WrapTime(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(CAnimationLibrary::WrapTime(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(CAnimationLibrary::WrapTime(3.0f, 0.0f), 0.0f);
    EXPECT_EQ(CAnimationLibrary::WrapTime(0.3f, -1.0f), -1.0f);
    const float far = CAnimationLibrary::WrapTime(1.0e9f, 0.1f);
    EXPECT_GT(far, 0.0f);
    EXPECT_LE(far, 0.1f);

    // Unknown names change nothing.
    const CMatrix4x4 before = Root()->m_Animated;
    library->SetAnimation("nothing", 0.5f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, before, 0.0f);
}

TEST_F(SkelPose, BlendsIntoANewAnimationOnceArmed)
{
    Load(library.get(), AnimationBytes("walk", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    Load(library.get(),
         AnimationBytes("run", 0.0f, 1.0f,
                        {{Key(0.0f, 0.0f, 0.0f, 1.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    // Settled in "walk" (a pose after the blend time makes the bones blend-ready).
    library->SetAnimation("walk", 0.5f, instance.get());
    instance->ResetBlend();
    library->SetAnimation("run", 0.06f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(Mix(K0, K1, 0.5f), CVector3D(0, 1, 0), nullptr));
    // Past the blend time the new rotation holds, and going back without a new reset does
    // not blend again.
    library->SetAnimation("run", 0.5f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));
    library->SetAnimation("run", 0.06f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));

    // A fresh instance has shown no settled pose: it starts the new animation unblended.
    CSkeletonInstance fresh(library.get());
    fresh.ResetBlend();
    library->SetAnimation("run", 0.06f, &fresh);
    ExpectMatrixNear(fresh.GetRootBone()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));
}

TEST_F(SkelPose, ShortAnimationsFinishTheirBlendAndDoNotBlendAgainWhenTheyComeRound)
{
    Load(library.get(), AnimationBytes("walk", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    Load(library.get(),
         AnimationBytes("twitch", 0.0f, 0.1f,
                        {{Key(0.0f, 0.0f, 0.0f, 1.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    library->SetAnimation("walk", 0.5f, instance.get());
    instance->ResetBlend();
    library->SetAnimation("twitch", 0.05f, instance.get()); // half of its length
    ExpectMatrixNear(Root()->m_Animated, Posed(Mix(K0, K1, 0.5f), CVector3D(0, 1, 0), nullptr));
    library->SetAnimation("twitch", 0.099f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(Mix(K0, K1, 0.99f), CVector3D(0, 1, 0), nullptr));
    library->SetAnimation("twitch", 0.12f, instance.get()); // came round to 0.02
    ExpectMatrixNear(Root()->m_Animated, Posed(K1, CVector3D(0, 1, 0), nullptr));
}

TEST_F(SkelPose, OneKeyTracksBlendFromTheirOwnInstancesRotation)
{
    // Two objects of one model: what one instance last showed must not leak into the other.
    Load(library.get(), AnimationBytes("wave", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f), Key(1.0f, 0.0f, 0.0f, 2.0f)},
                                        {Key(0.0f, 0.0f)},
                                        {Key(0.0f, 0.0f)}}));
    Load(library.get(),
         AnimationBytes("hold", 0.0f, 1.0f,
                        {{Key(0.0f, 0.0f, 0.0f, 1.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    Load(library.get(), AnimationBytes("rest", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    CSkeletonInstance other(library.get());
    library->SetAnimation("wave", 0.5f, &other);
    library->SetAnimation("hold", 0.5f, instance.get());
    instance->ResetBlend();
    library->SetAnimation("rest", 0.06f, instance.get());
    ExpectMatrixNear(Root()->m_Animated, Posed(Mix(K1, K0, 0.5f), CVector3D(0, 1, 0), nullptr));
}

TEST_F(SkelPose, FreshInstanceHasAnIdentityPaletteEvenWithBindRotations)
{
    STSkeletonFileBone root = Arm();
    root.rotation[0] = 0.3f;
    root.children[0].rotation[1] = -1.1f;
    root.children[0].children[0].rotation[2] = 2.0f;
    std::unique_ptr<CAnimationLibrary> turned = LoadLibrary(SkeletonBytes(root));
    CSkeletonInstance fresh(turned.get());
    CMatrix4x4 identity;
    identity.Identity();
    for (int bone = 0; bone < 3; ++bone)
        ExpectMatrixNear(fresh.GetPalette() + 16 * bone, identity.m);
}

TEST_F(SkelPose, BoneRotationTurnsTheBoneAndEverythingBelowIt)
{
    const CVector3D angles(0.0f, 0.8f, 0.0f);
    instance->SetBoneRotation("spine", &angles);
    CMatrix4x4 turn;
    turn.RotaZXY(0.0f, 0.8f, 0.0f);
    CMatrix4x4 identity;
    identity.Identity();
    ExpectMatrixNear(instance->GetPalette(), identity.m); // not built yet
    instance->BuildPalette();
    ExpectMatrixNear(instance->GetPalette(), identity.m);  // hips: untouched
    ExpectMatrixNear(instance->GetPalette() + 16, turn.m); // spine
    ExpectMatrixNear(instance->GetPalette() + 32, turn.m); // arm, below it

    CMatrix4x4 out;
    EXPECT_TRUE(instance->GetBoneMatrix("arm", &out));
    ExpectMatrixNear(out, Root()->GetChild(0)->GetChild(0)->m_Animated * turn);
    EXPECT_FALSE(instance->GetBoneMatrix("Arm", &out)); // names are case-sensitive
    ExpectMatrixNear(out, identity, 0.0f);

    const CVector3D none(0.0f, 0.0f, 0.0f);
    instance->SetBoneRotation("spine", &none);
    instance->BuildPalette();
    ExpectMatrixNear(instance->GetPalette() + 32, identity.m, 0.0f);

    // A matrix set on a bone shows in the next palette build.
    CMatrix4x4 moved = Root()->m_Animated;
    moved.m[12] += 5.0f;
    EXPECT_TRUE(instance->SetBoneMatrix("hips", &moved));
    instance->BuildPalette();
    EXPECT_NEAR(instance->GetPalette()[12], 5.0f, 1e-6f);
}

TEST_F(SkelPose, RootTranslationMovesTheWholeSkeleton)
{
    Load(library.get(), AnimationBytes("idle", 0.0f, 1.0f,
                                       {{Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}, {Key(0.0f, 0.0f)}}));
    instance->SetRootTranslation(CVector3D(0.0f, 0.0f, 4.0f));
    library->SetAnimation("idle", 0.5f, instance.get());
    for (int bone = 0; bone < 3; ++bone)
    {
        EXPECT_NEAR(instance->GetPalette()[16 * bone + 14], 4.0f, 1e-6f);
        EXPECT_NEAR(instance->GetPalette()[16 * bone + 12], 0.0f, 1e-6f);
    }
}

} // namespace
