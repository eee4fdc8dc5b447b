// Model objects on a skinned model written into a temporary folder, with the GPU recorded:
// the skeleton that comes with the model, animation and its blend rule, transforms, mesh
// visibility, material timers, shadow lists and culling questions.
#include "../engine_models/ModelFixture.h"
#include "SkeletonFixture.h"

#include "animation/Bone.h"
#include "modelobj/ModelObj.h"
#include "models/Model.h"
#include "shadows/ShadowManager.h"

#include <cmath>
#include <cstring>

using namespace anim_test;

namespace
{

class ModelObj : public ModelTest
{
  protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        CShadowManager::DestroyInstance();
        WriteMan("man", SkinFor(2));
    }

    void TearDown() override
    {
        CShadowManager::DestroyInstance();
        ModelTest::TearDown();
    }

    // root > hips (0, 4, 0) > head (0, 3, 0); "body" follows hips and "head" the head.
    static STSkeletonFileBone Skeleton()
    {
        STSkeletonFileBone root;
        root.name = "root";
        STSkeletonFileBone hips;
        hips.name = "hips";
        hips.paletteIndex = 1;
        hips.position[1] = 4.0f;
        STSkeletonFileBone head;
        head.name = "head";
        head.paletteIndex = 2;
        head.position[1] = 3.0f;
        hips.children.push_back(head);
        root.children.push_back(hips);
        return root;
    }

    static std::vector<std::vector<STSkinRecord>> SkinFor(int meshes)
    {
        std::vector<std::vector<STSkinRecord>> skins;
        for (int m = 0; m < meshes; ++m)
        {
            const uint32_t bone = m == 0 ? 1 : 2;
            skins.push_back(std::vector<STSkinRecord>(4, {{bone, 0, 0, 0}, {1, 0, 0, 0}}));
        }
        return skins;
    }

    void WriteMan(const std::string& name, const std::vector<std::vector<STSkinRecord>>& skins)
    {
        const std::string folder = "models/" + name + "/";
        WriteModel(
            folder + name + ".cds", name.c_str(), {Material((name + "_skin").c_str())},
            {Quad("body", (name + "_skin").c_str()), Quad("head", (name + "_skin").c_str())});
        std::vector<char> skeleton;
        std::string why;
        ASSERT_TRUE(WriteSkeletonFile(name, Skeleton(), skins, &skeleton, &why)) << why;
        Write(folder + name + ".skel", skeleton.data(), skeleton.size());
        // "walk" keeps the bind pose; "run" turns the hips by 1 about z.
        const std::vector<char> walk =
            AnimationBytes("walk", 0.0f, 1.0f, {{Key(0, 0)}, {Key(0, 0)}, {Key(0, 0)}});
        Write(folder + "Anm/" + name + "_walk.anm", walk.data(), walk.size());
        const std::vector<char> run =
            AnimationBytes("run", 0.0f, 0.8f, {{Key(0, 0)}, {Key(0, 0, 0, 1.0f)}, {Key(0, 0)}});
        Write(folder + "Anm/" + name + "_run.anm", run.data(), run.size());
    }

    // The hips' rotation about z in the object's current pose.
    static float HipsTurn(CModelObj* man)
    {
        const CBone* hips = man->GetRootBone()->GetChild(0);
        return std::atan2(hips->m_Animated.m[1], hips->m_Animated.m[0]);
    }
};

TEST_F(ModelObj, TheModelsSkeletonAndAnimationsComeWithTheObject)
{
    CModelObj man("models/man/man.cds");
    ASSERT_NE(man.GetSkeleton(), nullptr);
    EXPECT_EQ(man.GetAnimationKeyRate(), 5);
    EXPECT_STREQ(man.GetRootBone()->m_szName, "root");
    EXPECT_EQ(man.GetAnimationStart("run"), -1.0f); // not loaded yet
    EXPECT_EQ(man.LoadAnimation("run"), 1);
    EXPECT_EQ(man.LoadAnimation("swim"), 0);
    EXPECT_EQ(man.GetAnimationStart("run"), 0.0f);
    EXPECT_EQ(man.GetAnimationEnd("run"), 0.8f);
    EXPECT_EQ(man.GetAnimationEnd("swim"), -1.0f);
    // The device loads an animation by the path given, for the model of a path.
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    EXPECT_EQ(device->LoadAnimation("models/man/man.cds", "models/man/Anm/man_walk.anm"), 1);
    EXPECT_EQ(device->LoadAnimation("models/man/man.cds", "models/man/Anm/man_swim.anm"), 0);
    EXPECT_EQ(man.GetAnimationEnd("walk"), 1.0f);
    // The skin data reached the meshes, which now draw with the skinned program.
    CModel* model = man.GetModel();
    EXPECT_NE(model->GetMesh(0)->GetSkinBones(), nullptr);
    EXPECT_EQ(Materials()->GetMaterial(model->GetMesh(0)->GetMaterial())->m_nShaderId,
              SKINNED_SHADER_ID);

    // A second object of the model shares the model and the library, not the pose.
    CModelObj other("models/man/man.cds");
    EXPECT_EQ(other.GetModel(), model);
    EXPECT_NE(other.GetSkeleton(), man.GetSkeleton());
    man.SetAnimation("run", 0.5f);
    EXPECT_NEAR(HipsTurn(&man), 1.0f, 1e-5f);
    EXPECT_NEAR(HipsTurn(&other), 0.0f, 1e-6f);
    EXPECT_STREQ(man.GetAnimationName(), "run");
}

TEST_F(ModelObj, SkeletonsThatDoNotFitTheModelAreLeftOut)
{
    // One skin block for a model of two meshes; a skin record naming a bone the skeleton
    // lacks; a skeleton file cut short.
    WriteMan("fewer", SkinFor(1));
    std::vector<std::vector<STSkinRecord>> skins = SkinFor(2);
    WriteMan("stray", skins);
    std::vector<char> bytes;
    std::string why;
    ASSERT_TRUE(WriteSkeletonFile("stray", Skeleton(), skins, &bytes, &why));
    const uint32_t missing = 7;
    memcpy(bytes.data() + bytes.size() - 32, &missing, 4);
    Write("models/stray/stray.skel", bytes.data(), bytes.size());
    WriteMan("cut", SkinFor(2));
    bytes.resize(SKELETON_HEADER + BONE_RECORD + 10);
    Write("models/cut/cut.skel", bytes.data(), bytes.size());

    for (const char* path : {"models/fewer/fewer.cds", "models/stray/stray.cds",
                             "models/cut/cut.cds", "models/none/none.cds"})
    {
        SCOPED_TRACE(path);
        CModelObj man(path);
        EXPECT_EQ(man.GetSkeleton(), nullptr);
        EXPECT_EQ(man.GetModel()->GetAnimationLibrary(), nullptr);
        EXPECT_EQ(man.GetAnimationKeyRate(), -1);
        EXPECT_EQ(man.LoadAnimation("run"), 0);
        EXPECT_EQ(man.GetAnimationStart("run"), -1.0f);
        EXPECT_EQ(man.GetRootBone(), nullptr);
        man.SetAnimation("run", 0.5f);
        man.ResetPose();
        EXPECT_STREQ(man.GetAnimationName(), "");
        CMatrix4x4 out;
        CMatrix4x4 identity;
        identity.Identity();
        ExpectMatrixNear(*man.GetBoneMatrix(&out, "hips"), identity, 0.0f);
    }
    // The meshes of a model without its skeleton carry no skin data.
    EXPECT_EQ(CModelManager::GetInstance()
                  ->GetModel("models/stray/stray.cds")
                  ->GetMesh(0)
                  ->GetSkinBones(),
              nullptr);
}

TEST_F(ModelObj, OnlyANewAnimationNameStartsTheTransition)
{
    CModelObj man("models/man/man.cds");
    man.LoadAnimation("walk");
    man.LoadAnimation("run");
    man.SetAnimation("walk", 0.5f); // settled
    man.SetAnimation("run", 0.06f); // half way into the run
    EXPECT_NEAR(HipsTurn(&man), 0.5f, 1e-5f);
    man.SetAnimation("run", 0.5f);
    EXPECT_NEAR(HipsTurn(&man), 1.0f, 1e-5f);
    // Replaying the name, even from an earlier time, does not blend again.
    man.SetAnimation("run", 0.06f);
    EXPECT_NEAR(HipsTurn(&man), 1.0f, 1e-5f);
    // Another name does, from the run's rotation.
    man.SetAnimation("walk", 0.06f);
    EXPECT_NEAR(HipsTurn(&man), 0.5f, 1e-5f);
    // ResetPose arms it for the name being played.
    man.SetAnimation("walk", 0.5f);
    man.ResetPose();
    EXPECT_EQ(man.GetSkeleton()->GetRootBone()->m_bPoseReset, 1);
}

TEST_F(ModelObj, TransformsMakeTheWorldMatrixOfScaleRotationAndTranslation)
{
    CModelObj man("models/man/man.cds");
    const CVector3D two(2, 2, 2), where(10, 0, -5);
    man.SetScale(&two);
    man.SetPosition(&where);
    const CMatrix4x4& world = *man.GetWorldMatrix();
    EXPECT_EQ(world.m[0], 2.0f);
    EXPECT_EQ(world.m[5], 2.0f);
    EXPECT_EQ(world.m[10], 2.0f);
    EXPECT_EQ(world.GetTranslation(), where);

    const CVector3D euler(0.3f, 1.2f, -0.4f);
    man.SetRotation(&euler);
    CMatrix4x4 s, x, y, z, t;
    s.Identity();
    s.m[0] = s.m[5] = s.m[10] = 2.0f;
    y.RotaY(1.2f);
    x.RotaX(0.3f);
    z.RotaZ(-0.4f);
    t.SetTranslation(where, true);
    ExpectMatrixNear(world, s * (y * x * z) * t, 0.0f);
    EXPECT_EQ(*man.GetRotation(), euler);

    // A rotation matrix is kept as given, with its angles.
    CMatrix4x4 yaw;
    yaw.RotaY(0.7f);
    man.SetRotationMatrix(&yaw);
    EXPECT_NEAR(man.GetRotation()->y, 0.7f, 1e-6f);
    ExpectMatrixNear(world, s * yaw * t, 0.0f);

    // The box follows the world matrix once asked for.
    const CVector3D centre = man.GetOBB()->centre;
    const CVector3D expected = (s * yaw * t) * man.GetModel()->GetBoundingBox().centre;
    EXPECT_NEAR(centre.x, expected.x, 1e-4f);
    EXPECT_NEAR(centre.z, expected.z, 1e-4f);

    // At exactly the origin an object is exempt from culling; elsewhere only when set.
    CModelObj still("models/man/man.cds");
    EXPECT_TRUE(still.IsCullingExempt());
    EXPECT_FALSE(man.IsCullingExempt());
    man.SetCullingExempt(true);
    EXPECT_TRUE(man.IsCullingExempt());
}

TEST_F(ModelObj, TemporaryMaterialsRunDownOnFrameTime)
{
    CModelObj man("models/man/man.cds");
    EXPECT_EQ(man.GetMeshMaterial("body"), MODEL_OBJ_NO_MATERIAL);
    man.SetTemporaryMaterial(7, 2.0f);
    man.SetMeshMaterial(9, "head", 1.0f);
    man.SetMeshMaterial(4, "forever", 0.0f);
    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(man.GetMeshMaterial("body"), 7);
        EXPECT_EQ(man.GetMeshMaterial("head"), 9); // a mesh's own record comes first
        man.AdvanceMaterialTimers(0.5f);
        // The mesh records wait while the model material runs.
        EXPECT_EQ(man.GetMeshMaterialRecord("head")->seconds, 1.0f);
    }
    EXPECT_EQ(man.GetModelMaterialTimer(), 0.0f);
    EXPECT_EQ(man.GetMeshMaterial("body"), MODEL_OBJ_NO_MATERIAL);
    man.AdvanceMaterialTimers(0.5f);
    EXPECT_EQ(man.GetMeshMaterial("head"), 9);
    man.AdvanceMaterialTimers(0.5f);
    EXPECT_EQ(man.GetMeshMaterialRecord("head"), nullptr);
    EXPECT_EQ(man.GetMeshMaterial("head"), MODEL_OBJ_NO_MATERIAL);
    // A record of 0 seconds stays until replaced; so does a model material of negative time.
    man.SetTemporaryMaterial(3, -1.0f);
    for (int step = 0; step < 10; ++step)
        man.AdvanceMaterialTimers(0.5f);
    EXPECT_EQ(man.GetMeshMaterial("forever"), 4);
    EXPECT_EQ(man.GetMeshMaterial("body"), 3);
    man.SetMeshMaterial(5, "forever", 0.5f);
    EXPECT_EQ(man.GetMeshMaterial("forever"), 5);
}

TEST_F(ModelObj, HiddenMeshesAreNotDrawn)
{
    CModelObj man("models/man/man.cds");
    man.SetMeshVisible("head", false);
    man.SetMeshVisible("head", false);
    EXPECT_EQ(man.GetHiddenMeshCount(), 1u);
    EXPECT_FALSE(man.IsMeshVisible("head"));
    EXPECT_TRUE(man.IsMeshVisible("body"));
    man.Render();
    CGPUMeshManager::GetInstance()->FlushQueue();
    ASSERT_EQ(m_Backend.draws.size(), 1u);
    EXPECT_EQ(m_Backend.draws[0].geometry, man.GetModel()->GetMesh(0)->GetGeometryId());

    man.SetMeshVisible("head", true);
    EXPECT_TRUE(man.IsMeshVisible("head"));
    EXPECT_EQ(man.GetHiddenMeshCount(), 0u);
    man.SetTemporaryMaterial(0, 1.0f);
    man.SetVisible(false);
    man.Render();
    CGPUMeshManager::GetInstance()->FlushQueue();
    EXPECT_EQ(m_Backend.draws.size(), 1u); // an invisible object draws nothing
    man.SetVisible(true);
    man.Render();
    CGPUMeshManager::GetInstance()->FlushQueue();
    ASSERT_EQ(m_Backend.draws.size(), 3u);
    EXPECT_EQ(m_Backend.draws[1].material, 0);
    EXPECT_EQ(m_Backend.draws[1].program, SKINNED_SHADER_ID);
}

TEST_F(ModelObj, ShadowListsHoldAnObjectOnceAndLoseItWhenItIsDeleted)
{
    CModelObj* man = new CModelObj("models/man/man.cds");
    CModelObj other("models/man/man.cds");
    CShadowManager* shadows = CShadowManager::GetInstance();
    other.SetShadowCaster(true);
    man->SetShadowCaster(true);
    man->SetShadowCaster(true);
    man->SetStaticShadowCaster(true);
    EXPECT_EQ(shadows->GetDynamicCasterCount(), 2u);
    EXPECT_EQ(shadows->GetStaticCasterCount(), 1u);
    delete man;
    EXPECT_EQ(shadows->GetDynamicCasterCount(), 1u);
    EXPECT_EQ(shadows->GetDynamicCaster(0), &other);
    EXPECT_EQ(shadows->GetStaticCasterCount(), 0u);
    other.SetShadowCaster(false);
    other.SetShadowCaster(false);
    EXPECT_EQ(shadows->GetDynamicCasterCount(), 0u);
}

} // namespace
