/*
 * What the character tests share: a model that records what a character does to it (meshes
 * shown, materials, bone rotations, animation times) and answers animation lengths per name;
 * a character that counts the overridable steps it reaches; and a fixture with a current
 * floor on the fake device, a seeded generator and a fixed frame clock.
 */
#pragma once

#include "GameHarness.h"
#include "StubModel.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterEntity.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CRecordingModel : public CStubModel
{
  public:
    CRecordingModel() { m_World.Identity(); }

    void SetPosition(const CVector3D* p) override { m_Position = *p; }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    CObb* GetOBB() override { return nullptr; }
    void SetCullingExempt(bool) override {}
    bool CastsShadow() override { return false; }
    void SetCastsShadow(bool) override {}
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }
    bool IsInFrustum() override { return inFrustum; }

    // Animations: the length of each named one; unknown names have none (-1).
    void SetAnimationLength(const std::string& name, float seconds) { lengths[name] = seconds; }
    float GetAnimationStart(const char* name) override
    {
        return lengths.count(name) ? 0.0f : -1.0f;
    }
    float GetAnimationEnd(const char* name) override
    {
        auto it = lengths.find(name);
        return it == lengths.end() ? -1.0f : it->second;
    }
    int LoadAnimation(const char* name) override
    {
        loaded.push_back(name);
        return 0;
    }
    void SetAnimation(const char* name, float time) override
    {
        animation = name;
        animationTime = time;
    }

    void SetMeshVisible(const char* mesh, bool visible) override { meshVisible[mesh] = visible; }
    bool IsMeshVisible(const char* mesh) override
    {
        auto it = meshVisible.find(mesh);
        return it == meshVisible.end() || it->second;
    }
    void SetMeshMaterial(int material, const char* mesh, float) override
    {
        meshMaterial[mesh] = material;
    }
    void SetBoneRotation(const char* bone, const CVector3D* angles) override
    {
        boneRotation[bone] = *angles;
    }
    CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char* bone) override
    {
        auto it = boneMatrix.find(bone);
        if (it != boneMatrix.end())
            *out = it->second;
        else
            out->Identity();
        return out;
    }
    void SetReceiveShadowFactor(float f) override { receiveShadow = f; }
    void SetOutlineWidth(float w) override { outline = w; }
    void SetMeshOutlineWidth(const char* mesh, float w) override { meshOutline[mesh] = w; }
    void SetRootTranslation(const CVector3D* t) override { rootTranslation = *t; }

    bool inFrustum = true;
    std::map<std::string, float> lengths;
    std::vector<std::string> loaded; // LoadAnimation calls in order
    std::string animation;
    float animationTime = 0.0f;
    std::map<std::string, bool> meshVisible;
    std::map<std::string, int> meshMaterial;
    std::map<std::string, CVector3D> boneRotation;
    std::map<std::string, CMatrix4x4> boneMatrix;
    std::map<std::string, float> meshOutline;
    float receiveShadow = 0.0f;
    float outline = 0.0f;
    CVector3D rootTranslation;

  private:
    CVector3D m_Position;
    CVector3D m_Rotation;
    CMatrix4x4 m_World;
};

// A character that counts the steps its update reaches and can be given a fixed interval.
class CTestCharacter : public CCharacterEntity
{
  public:
    float GetUpdateInterval() override
    {
        return useFixedInterval ? fixedInterval : CCharacterEntity::GetUpdateInterval();
    }
    void Think() override
    {
        ++thinks;
        thinkFrameTimes.push_back(frameTime);
    }
    void UpdateCorpse(float dt) override { ++corpseUpdates; }
    void UpdateDialogue() override
    {
        ++dialogueUpdates;
        CCharacterEntity::UpdateDialogue();
    }
    void SetMood(int nMood, float fSeconds) override { ++moodCalls; }
    void Blink() override { ++blinks; }
    void MeleeStrike() override { ++strikes; }
    bool TryFinisher() override
    {
        ++finisherTries;
        return false;
    }
    void PickUpTarget() override { ++pickUps; }
    int ResolveCatchStruggle() override { return struggleResult; }
    void AdjustToFloor(const CVector3D& in, CVector3D& out) override
    {
        ++groundings;
        CCharacterEntity::AdjustToFloor(in, out);
    }

    bool useFixedInterval = false;
    float fixedInterval = -1.0f;
    int thinks = 0;
    std::vector<float> thinkFrameTimes;
    int corpseUpdates = 0;
    int dialogueUpdates = 0;
    int moodCalls = 0;
    int blinks = 0;
    int strikes = 0;
    int finisherTries = 0;
    int pickUps = 0;
    int struggleResult = 0;
    int groundings = 0;
};

// Locomotion animations long enough for every foot frame the code waits for.
inline void AddLocomotionAnimations(CRecordingModel& model)
{
    size_t count = 0;
    const STActionRow* rows = GetCharacterActionRows(&count);
    for (size_t i = 0; i < count; ++i)
        model.SetAnimationLength(rows[i].name, 2.0f);
    for (const char* name : {"run", "runstick", "runchair"})
        model.SetAnimationLength(name, 25.0f / 30.0f);
    for (const char* name : {"walk", "walkstick"})
        model.SetAnimationLength(name, 30.0f / 30.0f);
    model.SetAnimationLength("sprint", 25.0f / 30.0f);
}

// A device that hands out one prepared model, for the set-up test.
class CModelDevice : public CFakeRenderDevice
{
  public:
    IModel* CreateModel(const char* file, const CVector3D*, const CVector3D*) override
    {
        files.push_back(file);
        return model;
    }
    int GetTexturedMaterial(const char* name, const char* texture, int shaderId) override
    {
        materials.push_back(std::string(name) + " " + texture + " " + std::to_string(shaderId));
        return 42;
    }

    IModel* model = nullptr;
    std::vector<std::string> files;
    std::vector<std::string> materials;
};

class CharacterTest : public ::testing::Test
{
  protected:
    static constexpr float FRAME = 1.0f / 30.0f;

    void SetUp() override
    {
        KvoSrand(7);
        CTimer::GetInstance().m_fDelta = FRAME;
        CTimer::GetInstance().m_fMinFrameTime = -1.0f;
        world = CGameWorld::GetInstance();
        world->currentScenario = &floor;
        AddLocomotionAnimations(model);
    }

    void TearDown() override
    {
        // The test owns its characters and models; the world only looked them up.
        for (auto& c : characters)
        {
            c->model = nullptr;
            c->device = nullptr;
        }
        world->pendingEntities.Clear();
        world->currentScenario = nullptr;
        world->player = nullptr;
    }

    // Deletes what the game made during the test and left pending (thrown items, debris,
    // dynamite): everything pending that is neither one of the test's characters nor in
    // `ownedByTest`. Fixtures whose tests let the game make entities call it in TearDown.
    void FreePendingMadeByTheGame(const std::vector<const CBaseEntity*>& ownedByTest = {})
    {
        std::vector<CBaseEntity*> made;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        {
            CBaseEntity* pEntity = p->value;
            bool owned =
                std::find(ownedByTest.begin(), ownedByTest.end(), pEntity) != ownedByTest.end();
            for (const auto& c : characters)
                owned = owned || c.get() == pEntity;
            if (!owned && !pEntity->pool)
                made.push_back(pEntity);
        }
        for (CBaseEntity* pEntity : made)
            if (world->pendingEntities.RemoveFirst(pEntity))
                delete pEntity;
    }

    // A character with the test's model and the base action set, findable by its name.
    CTestCharacter* MakeCharacter(const char* name, CRecordingModel* pModel = nullptr)
    {
        auto character = std::make_unique<CTestCharacter>();
        character->name = name;
        character->model = pModel ? pModel : &model;
        character->floor = &floor;
        character->CreateActions();
        world->AddEntity(character.get());
        characters.push_back(std::move(character));
        return characters.back().get();
    }

    // Advances the character's current action by whole frames, one frame per update.
    static void PlayFrames(CCharacterEntity* c, int frames)
    {
        for (int i = 0; i < frames; ++i)
            c->actions->Update(FRAME);
    }

    CGameHarness game;
    CGameWorld* world = nullptr;
    CScenario floor;
    CRecordingModel model;
    std::vector<std::unique_ptr<CTestCharacter>> characters;
};
