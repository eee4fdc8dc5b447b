// The action lint against the game's own registrations: every character model of the action
// table is made as a character on the fake device with a model that records the animations
// its action set asks for, and every recorded name must exist in the built content for that
// model, at least as long as the table's minimum.
#include "ActionLint.h"
#include "ActionTable.h"
#include "FakeRenderDevice.h"
#include "StubModel.h"
#include "entities/CharacterEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

const std::string TABLE =
    std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/characters/actions.txt";
const std::string ARCHIVE = std::string(MRVN_RUN_DIR) + "/Resources.cvk";

class CRecordingModel : public CStubModel
{
  public:
    CRecordingModel() { m_World.Identity(); }
    int LoadAnimation(const char* name) override
    {
        animations.push_back(name);
        return 1;
    }
    void SetPosition(const CVector3D* position) override { m_Position = *position; }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    CObb* GetOBB() override { return nullptr; }
    void SetCullingExempt(bool) override {}
    bool CastsShadow() override { return false; }
    void SetCastsShadow(bool) override {}
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }

    std::vector<std::string> animations;

  private:
    CVector3D m_Position, m_Rotation;
    CMatrix4x4 m_World;
};

class CRecordingDevice : public CFakeRenderDevice
{
  public:
    IModel* CreateModel(const char* file, const CVector3D*, const CVector3D*) override
    {
        files.push_back(file);
        models.push_back(std::make_unique<CRecordingModel>());
        return models.back().get();
    }
    std::vector<std::string> files;
    std::vector<std::unique_ptr<CRecordingModel>> models;
};

TEST(ActionRegistration, EveryNameACharacterRegistersHasItsAnimation)
{
    CActionTable table;
    std::string why;
    ASSERT_TRUE(table.Load(TABLE, &why)) << why;
    CActionLint lint;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    for (const STCharacterModel& model : table.GetModels())
    {
        CRecordingDevice device;
        {
            CCharacterEntity character;
            character.device = &device;
            character.Init(model.name.c_str());
            character.model = nullptr; // the device owns it
        }
        ASSERT_EQ(device.files.size(), 1u) << model.name;
        EXPECT_EQ(device.files[0], "models/" + model.name + "/" + model.name + ".cds");
        const std::vector<std::string>& names = device.models[0]->animations;
        EXPECT_FALSE(names.empty()) << model.name;
        std::string problems;
        for (const std::string& problem : lint.CheckNames(table, model.name, names))
            problems += problem + "\n";
        EXPECT_EQ(problems, "") << model.name;
        // The character base registers exactly the table's base set.
        std::set<std::string> registered(names.begin(), names.end());
        const std::vector<std::string>& base = table.GetSets().at("base");
        EXPECT_EQ(registered, std::set<std::string>(base.begin(), base.end())) << model.name;
    }
}

} // namespace
