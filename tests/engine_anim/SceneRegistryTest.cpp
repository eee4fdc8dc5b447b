// The scene registry's lists: creating, listing, unlisting and deleting models, the highlight
// list, and which models each frame pass draws. Models are model objects whose frustum answer
// and drawing are recorded.
#include "../engine_models/ModelFixture.h"

#include "modelobj/ModelObj.h"
#include "scene/SceneRegistry.h"
#include "shared/maths/Vector3D.h"

#include <string>
#include <vector>

namespace
{

// Names in the order the calls came, so the tests check the order of drawing and deletion as well
// as the set of models.
struct STLog
{
    std::vector<std::string> rendered;
    std::vector<std::string> updated;
    std::vector<std::string> deleted;
};

// A model object that writes its name to a log instead of drawing, and whose frustum answer is
// fixed at construction. Pass selection can then be tested without a camera or any geometry.
class CRecordedModel : public CModelObj
{
  public:
    CRecordedModel(STLog* log, const char* name, bool inFrustum)
        : CModelObj("models/none/none.cds"), m_pLog(log), m_Name(name), m_bInFrustum(inFrustum)
    {
        const CVector3D away(5, 0, 5); // not at the origin, so not exempt from culling
        SetPosition(&away);
    }
    // The destructor writes to the log too, so the log must outlive the model.
    ~CRecordedModel() override { m_pLog->deleted.push_back(m_Name); }
    bool IsInFrustum() override { return m_bInFrustum; }
    void Render() override { m_pLog->rendered.push_back(m_Name); }
    void UpdateMaterialTimers() override { m_pLog->updated.push_back(m_Name); }

  private:
    STLog* m_pLog;
    std::string m_Name;
    bool m_bInFrustum;
};

using Names = std::vector<std::string>;

class SceneRegistry : public ModelTest
{
  protected:
    // The registry goes first: its end deletes the models still listed, and their destructors
    // write to the fixture's log, which is still alive here.
    void TearDown() override
    {
        CSceneRegistry::DestroyInstance();
        ModelTest::TearDown();
    }

    static CSceneRegistry* Scene() { return CSceneRegistry::GetInstance(); }

    // The registry takes the new model over. A test that unlists it has to pass it to DeleteModel
    // itself, or it leaks.
    CRecordedModel* Listed(const char* name, bool inFrustum = true)
    {
        CRecordedModel* model = new CRecordedModel(&log, name, inFrustum);
        Scene()->AddModel(model);
        return model;
    }

    STLog log;
};

TEST_F(SceneRegistry, CreatesModelsOnlyOfModelFilesAndDrawsThemFromTheNextFrame)
{
    const CVector3D origin(0, 0, 0), turn(0, 1.5f, 0);
    // The ending must be exactly ".cds": another extension, a null path and the upper-case form
    // are all refused.
    EXPECT_EQ(Scene()->CreateModel("models/crate/crate.txt", &origin, &turn), nullptr);
    EXPECT_EQ(Scene()->CreateModel(nullptr, &origin, &turn), nullptr);
    EXPECT_EQ(Scene()->CreateModel("models/crate/crate.CDS", &origin, &turn), nullptr);
    EXPECT_EQ(Scene()->GetModelCount(), 0u);
    // The refusals come before any loading, so the model manager has not gained an entry either.
    EXPECT_EQ(CModelManager::GetInstance()->GetModelCount(), 0);

    WriteModel("models/box/box.cds", "box", {Material("box_m")}, {Quad("quad", "box_m")});
    const CVector3D where(3, 4, 5);
    // Creating through the device puts the model on the same registry list, as the next checks
    // show.
    IModel* box = CV7REngineOGL::GetInstance()->CreateModel("models/box/box.cds", &where, &turn);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Scene()->GetModel(0), box);
    EXPECT_EQ(*box->GetPosition(), where);
    EXPECT_EQ(*box->GetRotation(), turn);
    // Exempting the box keeps its draw from depending on where the camera looks. Its single quad
    // then makes exactly one draw.
    box->SetCullingExempt(true);
    Scene()->RenderAll();
    ASSERT_EQ(m_Backend.draws.size(), 1u);
    CV7REngineOGL::GetInstance()->DeleteModel(box);
    EXPECT_EQ(Scene()->GetModelCount(), 0u);
}

TEST_F(SceneRegistry, ListsModelsOnceAndDeletesThemListedOrNot)
{
    CRecordedModel* a = Listed("a");
    CRecordedModel* b = Listed("b");
    // Listing a model again or listing null changes nothing. A double entry would make the
    // registry delete the same object twice at its end.
    Scene()->AddModel(a);
    Scene()->AddModel(nullptr);
    EXPECT_EQ(Scene()->GetModelCount(), 2u);

    // A removed model is neither drawn nor updated, but still deleted by DeleteModel.
    Scene()->RemoveModel(a);
    // Unlisting a second time is harmless, and the model stays alive: the log shows no deletion
    // until DeleteModel below.
    Scene()->RemoveModel(a);
    Scene()->UpdateModels();
    Scene()->RenderAll();
    EXPECT_EQ(log.updated, Names{"b"});
    EXPECT_EQ(log.rendered, Names{"b"});
    Scene()->DeleteModel(a);
    Scene()->DeleteModel(nullptr);
    EXPECT_EQ(log.deleted, Names{"a"});
    EXPECT_EQ(Scene()->GetModel(0), b);

    // The registry's end deletes what it still lists.
    Listed("c");
    // Only "b" and "c" are still listed and they go in list order. "a" was deleted earlier and
    // must not appear twice.
    CSceneRegistry::DestroyInstance();
    EXPECT_EQ(log.deleted, (Names{"a", "b", "c"}));
}

TEST_F(SceneRegistry, TheHighlightListKeepsTheFlagsOfItsModels)
{
    CRecordedModel* a = Listed("a");
    CRecordedModel* b = Listed("b");
    CRecordedModel* c = Listed("c");
    Scene()->AddHighlight(a);
    Scene()->AddHighlight(a);
    Scene()->AddHighlight(b);
    Scene()->AddHighlight(nullptr);
    EXPECT_TRUE(Scene()->HasHighlighted());
    EXPECT_EQ(Scene()->GetHighlightCount(), 2u);
    EXPECT_TRUE(a->IsHighlighted());

    // Taking the highlight from a model that has none clears its flag and nothing else.
    c->SetHighlighted(true);
    // The flag of "c" was set directly, without listing it, so the list must still hold "a" and
    // "b" afterwards.
    Scene()->RemoveHighlight(c);
    EXPECT_FALSE(c->IsHighlighted());
    EXPECT_EQ(Scene()->GetHighlightCount(), 2u);
    Scene()->RemoveHighlight(a);
    EXPECT_FALSE(a->IsHighlighted());
    // With "a" gone, "b" moves up to index 0.
    EXPECT_EQ(Scene()->GetHighlighted(0), b);

    // A deleted model leaves the highlight list with it.
    Scene()->DeleteModel(b);
    // If the entry of the deleted "b" stayed, the next highlight pass would use a dangling
    // pointer.
    EXPECT_FALSE(Scene()->HasHighlighted());

    Scene()->AddHighlight(a);
    Scene()->AddHighlight(c);
    Scene()->ClearHighlights();
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_FALSE(c->IsHighlighted());
    EXPECT_FALSE(Scene()->HasHighlighted());
}

TEST_F(SceneRegistry, EachPassDrawsItsModels)
{
    Listed("seen");
    CRecordedModel* hidden = Listed("outside", false);
    CRecordedModel* exempt = Listed("exempt", false);
    exempt->SetCullingExempt(true);
    CRecordedModel* lit = Listed("lit outside", false);
    CRecordedModel* litSeen = Listed("lit inside");
    Scene()->AddHighlight(lit);
    Scene()->AddHighlight(litSeen);

    // The highlight pass still culls: "lit outside" is on the highlight list but answers no to the
    // frustum question, so only "lit inside" is drawn.
    Scene()->RenderHighlighted();
    EXPECT_EQ(log.rendered, Names{"lit inside"});
    log.rendered.clear();
    // In the main pass a highlighted model is drawn even outside the frustum, just like an exempt
    // one. Only "outside", which is neither, is left out, and the rest follow in listing order.
    Scene()->RenderAll();
    EXPECT_EQ(log.rendered, (Names{"seen", "exempt", "lit outside", "lit inside"}));
    (void)hidden;
}

TEST_F(SceneRegistry, SpritesOffTheListAreLeftAlone)
{
    // Removing a sprite that is not listed changes nothing; deleting one deletes it anyway.
    struct CCountedMesh : public IMesh
    {
        explicit CCountedMesh(int* deleted) : m_pDeleted(deleted) {}
        ~CCountedMesh() override { ++*m_pDeleted; }
        void Render() override {}
        void RenderDepth() override {}
        int* m_pDeleted;
    };
    int deleted = 0;
    // The mesh counts its own deletion, which tells the two calls apart: were it freed by
    // RemoveSprite, DeleteSprite would then work on a dead object.
    CCountedMesh* loose = new CCountedMesh(&deleted);
    Scene()->RemoveSprite(loose);
    Scene()->RemoveSprite(nullptr);
    EXPECT_EQ(Scene()->GetSpriteCount(), 0);
    Scene()->DeleteSprite(loose);
    Scene()->DeleteSprite(nullptr);
    // One deletion in total: RemoveSprite left the mesh to the caller, and the null calls did
    // nothing.
    EXPECT_EQ(deleted, 1);
}

} // namespace
