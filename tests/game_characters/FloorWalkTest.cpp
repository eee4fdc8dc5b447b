// A character walking on a floor made of the content's own pieces: it moves where its input
// points, stands on the floor slabs and slides along a wall instead of passing it.
#include "CharacterTestKit.h"

#include "entities/CharacterText.h"
#include "entities/DynamicCollisionEntity.h"
#include "floor/Tile.h"

#include <algorithm>
#include <filesystem>

namespace
{
// A character whose movement step is the walking step, as the player's and the AI's are.
class CWalker : public CTestCharacter
{
  public:
    void UpdateMovement() override
    {
        UpdateLocomotion();
        MoveStep();
    }
};

// The content's floor slabs are 64 x 64 with their top at y = 0; a wall piece is 32 long
// along x and 4 deep, standing on its origin.
constexpr float SLAB = 64.0f;
constexpr float WALL_LENGTH = 32.0f;
constexpr float WALL_Z = 48.0f;
constexpr float WALL_HALF_DEPTH = 2.0f;
} // namespace

class FloorWalkTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        floor.BuildTiles();
        world->editorEnabled = false;
        // The pieces read their collision meshes from the built content.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(MRVN_RUN_DIR);
        for (int i = -2; i < 2; ++i)
            for (int j = -2; j < 2; ++j)
                Place("floor", CVector3D((i + 0.5f) * SLAB, 0.0f, (j + 0.5f) * SLAB));
        for (int i = -3; i < 3; ++i)
            Place("wallx2_1", CVector3D((i + 0.5f) * WALL_LENGTH, 0.0f, WALL_Z));
        std::filesystem::current_path(previous);
        floor.BuildCollisionTree();

        walker = new CWalker;
        walker->name = "walker";
        walker->model = &model;
        walker->floor = &floor;
        walker->CreateActions();
        walker->radius = 5.0f;
        walker->heightOffset = 10.0f;
        walker->moveSpeed = 60.0f;
        walker->health = 50.0f;
        walker->updateAccumulator = 0.0f;
        walker->SetPositionNow(CVector3D(0.0f, 10.0f, 0.0f));
        walker->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        world->AddEntity(walker);
        characters.emplace_back(walker);
    }

    void TearDown() override
    {
        pieces.clear();
        floor.polygons.Clear();
        CharacterTest::TearDown();
    }

    void Place(const char* type, const CVector3D& at)
    {
        auto piece = std::make_unique<CDynamicCollisionEntity>();
        piece->floor = &floor;
        piece->name = std::string(type + std::to_string(pieces.size())).c_str();
        piece->Init(type);
        ASSERT_FALSE(piece->collisionPolygons.GetCount() == 0) << type << " has no mesh";
        piece->SetPositionNow(at);
        pieces.push_back(std::move(piece));
    }

    void Walk(const CVector3D& input, int frames)
    {
        walker->moveInput = input;
        walker->heading = input;
        for (int i = 0; i < frames; ++i)
            walker->Update(FRAME);
    }

    std::filesystem::path previous;
    std::vector<std::unique_ptr<CDynamicCollisionEntity>> pieces;
    CWalker* walker = nullptr;
};

TEST_F(FloorWalkTest, AWalkerMovesAlongItsInputAndStandsOnTheFloor)
{
    Walk(CVector3D(0.0f, 0.0f, 1.0f), 30);
    EXPECT_GT(walker->position.z, 5.0f);
    EXPECT_NEAR(walker->position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(walker->position.y, walker->heightOffset, 1e-3f);
    EXPECT_TRUE(Contains(TextOf(walker->actions->current->name), "walk"));
}

TEST_F(FloorWalkTest, AWalkerSlidesAlongAWallInsteadOfPassingIt)
{
    // Diagonally into the wall, long enough to reach it and go on along it up to its end. Each
    // step is tested where it ends as well as where it starts, so the body never sinks into
    // the wall, even by a step shorter than its radius.
    const CVector3D diagonal(0.6f, 0.0f, 0.8f);
    const float face = WALL_Z - WALL_HALF_DEPTH;
    const float touching = face - walker->radius;
    const float wallEnd = 3.0f * WALL_LENGTH;
    Walk(diagonal, 150);
    EXPECT_GT(walker->position.z, touching - 1.0f); // it got to the wall
    const float xAtWall = walker->position.x;
    float deepest = 0.0f;
    for (int i = 0; i < 90 && walker->position.x < wallEnd - walker->radius; ++i)
    {
        Walk(diagonal, 1);
        deepest = std::max(deepest, walker->position.z);
        EXPECT_NEAR(walker->position.y, walker->heightOffset, 1e-3f);
    }
    EXPECT_LE(deepest, touching + 1e-3f);           // never into it
    EXPECT_GT(walker->position.x, xAtWall + 10.0f); // along it
    EXPECT_GT(walker->position.z, touching - 1.0f);
}
