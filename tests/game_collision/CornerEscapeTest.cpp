// Characters walked into the corners of the built floors must always walk out again. On floor 2
// the gap between the wall west of the lift lobby and the plant beside it is narrower than a
// character: walked into, the player once ended standing in both, where every step met a wall
// at its start and no stick direction moved him again. The scan walks a character into the
// corners beside every piece of furniture of the eight floors and sees him leave each.
#include "GameHarness.h"
#include "HeadlessPlay.h"

#include "entities/CharacterEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/EntityKind.h"
#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The built floors are read from the run folder, as the game reads them.
class CInRunFolder
{
  public:
    CInRunFolder() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(MRVN_RUN_DIR);
    }
    ~CInRunFolder() { std::filesystem::current_path(m_Previous); }

  private:
    std::filesystem::path m_Previous;
};

// A character's size and the player's running pace at the play's fixed step.
constexpr float BODY_RADIUS = 5.0f;
constexpr float HEIGHT_OFFSET = 10.0f;
constexpr float RUN_SPEED = 80.0f;
constexpr float STEP_SECONDS = 1.0f / 60.0f;
// Walked in this long, then given this long to get away by at least a body radius.
constexpr int STEPS_IN = 90;
constexpr int STEPS_OUT = 45;
// The walks start this far off the furniture's box.
constexpr float START_CLEARANCE = BODY_RADIUS + 10.0f;

// A character that only takes the walking step, and walks through other characters: the walls
// alone decide where it goes.
class CCornerWalker : public CCharacterEntity
{
  public:
    CCornerWalker()
    {
        name = "cornerwalker";
        kind = EEntityKind::Player;
        radius = BODY_RADIUS;
        heightOffset = HEIGHT_OFFSET;
        moveSpeed = RUN_SPEED;
        health = 100.0f;
    }
    bool IgnoresCollisionWith(CBaseEntity*) override { return true; }

    // Walks along the flat direction for that many steps; the end point.
    CVector3D Walk(const CVector3D& direction, int steps)
    {
        CVector3D d(direction.x, 0.0f, direction.z);
        d.Normalize();
        for (int i = 0; i < steps; ++i)
        {
            frameTime = STEP_SECONDS;
            moveInput = d;
            heading = d;
            MoveStep();
        }
        return position;
    }
};

float FlatDistance(const CVector3D& a, const CVector3D& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

CVector3D Towards(float x, float z)
{
    CVector3D d(x, 0.0f, z);
    d.Normalize();
    return d;
}

// The eight compass directions.
std::vector<CVector3D> CompassDirections()
{
    std::vector<CVector3D> out;
    for (int i = 0; i < 8; ++i)
    {
        const float a = float(i) * 3.14159265f / 4.0f;
        out.push_back(Towards(std::cos(a), std::sin(a)));
    }
    return out;
}

bool TouchesWalls(CScenario& floor, const CVector3D& at)
{
    std::vector<CScenario::STWallTouch> touches;
    floor.CollectTouchingWalls(at, BODY_RADIUS, touches);
    return !touches.empty();
}

// The owners of the walls touched there, with their distances, for a failure's message.
std::string WallsTouched(CScenario& floor, const CVector3D& at)
{
    std::vector<CScenario::STWallTouch> touches;
    floor.CollectTouchingWalls(at, BODY_RADIUS, touches);
    std::string out;
    for (const CScenario::STWallTouch& touch : touches)
    {
        const auto* owner = static_cast<const CBaseEntity*>(touch.polygon->GetOwner());
        out += std::string(owner ? owner->name.GetText() : "-") + " at " +
               std::to_string((at - touch.foot).GetMagnitude()) + "; ";
    }
    return out;
}

// Furniture: the collision objects that are neither building nor doors, as loaded.
bool IsFurniture(const CBaseEntity* entity)
{
    const auto* object = dynamic_cast<const CDynamicCollisionEntity*>(entity);
    return object && !object->hidden && object->collisionPolygons.GetCount() > 0 &&
           (object->kind == EEntityKind::DynamicCollision || object->kind == EEntityKind::Toilet);
}

// The furniture's footprint in floor coordinates, from its collision polygons.
void FlatBox(const CDynamicCollisionEntity& object, CVector3D& minimum, CVector3D& maximum)
{
    minimum = CVector3D(1e9f, 0.0f, 1e9f);
    maximum = CVector3D(-1e9f, 0.0f, -1e9f);
    for (auto* node = object.collisionPolygons.GetHead(); node; node = node->next)
        for (int i = 0; i < node->value->GetNumPoints(); ++i)
        {
            const CVector3D& p = node->value->GetPoints()[i];
            minimum = CVector3D(std::min(minimum.x, p.x), 0.0f, std::min(minimum.z, p.z));
            maximum = CVector3D(std::max(maximum.x, p.x), 0.0f, std::max(maximum.z, p.z));
        }
}

// One walk into a corner: where it starts and which way it goes.
struct STApproach
{
    CVector3D start;
    CVector3D direction;
};

// Toward each side of the box at 45 degrees either way, so that the walker reaches the side and
// slides along it into the corner it makes at either end, and straight at each of its corners.
std::vector<STApproach> ApproachesTo(const CVector3D& minimum, const CVector3D& maximum)
{
    const CVector3D centre = (minimum + maximum) * 0.5f;
    const CVector3D half = (maximum - minimum) * 0.5f;
    std::vector<STApproach> out;
    const CVector3D normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const CVector3D& n : normals)
    {
        const CVector3D side(-n.z, 0.0f, n.x);
        const float reach = std::fabs(n.x) * half.x + std::fabs(n.z) * half.z;
        const CVector3D start = centre + n * (reach + START_CLEARANCE);
        for (float along : {1.0f, -1.0f})
            out.push_back({start, Towards(-n.x + side.x * along, -n.z + side.z * along)});
    }
    for (float sx : {1.0f, -1.0f})
        for (float sz : {1.0f, -1.0f})
        {
            const CVector3D corner(centre.x + sx * half.x, 0.0f, centre.z + sz * half.z);
            const CVector3D out2 = Towards(sx, sz);
            out.push_back({corner + out2 * START_CLEARANCE, out2 * -1.0f});
        }
    return out;
}

class CornerEscapeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Characters with their models and actions, every animation a second long.
        game.device.makeModels = true;
        game.device.modelAnimationSeconds = 1.0f;
        world = CGameWorld::GetInstance();
        world->LoadFloors();
        world->RegisterPendingEntities();
        // The slides step by the frame's time: one frame of the play's pace.
        game.Frame();
    }

    // The walker stands on the floor, made current for the walking step's queries.
    void StandOn(CScenario* floor, const CVector3D& at)
    {
        world->currentScenario = floor;
        walker.floor = floor;
        walker.SetPositionNow(CVector3D(at.x, HEIGHT_OFFSET, at.z));
    }

    // From the point, a direction among the eight that takes him a body radius away.
    bool CanLeave(const CVector3D& from, const CVector3D& preferred)
    {
        std::vector<CVector3D> directions{preferred};
        for (const CVector3D& d : CompassDirections())
            directions.push_back(d);
        for (const CVector3D& d : directions)
        {
            walker.SetPositionNow(from);
            if (FlatDistance(walker.Walk(d, STEPS_OUT), from) >= BODY_RADIUS)
                return true;
        }
        return false;
    }

    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* world = nullptr;
    CCornerWalker walker;
};

std::string Where(const CVector3D& p)
{
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << "(" << p.x << ", " << p.z << ")";
    return out.str();
}
} // namespace

TEST_F(CornerEscapeTest, ThePlayerWalksOutOfTheGapBesideTheLobbyPlant)
{
    // Run into the corner south-west, as a player does, then back out north-east.
    const char* const scripts[] = {
        "after INGAME 1 level floor2.ssd 0 175,0,-125\n"
        "after INGAME 31 stick left -0.7 -0.7\n"
        "after INGAME 150 quit\n",
        "after INGAME 0 stick left 0.7 0.7\n"
        "after INGAME 90 quit\n",
    };
    world->modeRequest = "INGAME";
    std::vector<CVector3D> ends;
    for (const char* text : scripts)
    {
        STPlayScript script;
        std::string error;
        ASSERT_TRUE(ParsePlayScript(text, "corner.play", &script, &error)) << error;
        const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 600);
        ASSERT_TRUE(result.error.empty()) << result.error;
        ASSERT_NE(world->player, nullptr);
        ends.push_back(world->player->position);
    }
    // In the corner he stands clear of the wall and the plant; out of it he is well away.
    CScenario& floor = *world->currentScenario;
    const CVector3D corner(157.6f, 0.0f, -144.0f);
    EXPECT_LT(FlatDistance(ends[0], corner), 5.0f) << Where(ends[0]);
    EXPECT_FALSE(TouchesWalls(floor, ends[0])) << WallsTouched(floor, ends[0]);
    EXPECT_GT(FlatDistance(ends[1], corner), 40.0f) << Where(ends[1]);
}

TEST_F(CornerEscapeTest, StandingInTheWallAndThePlantHeStillWalksOut)
{
    // Where the walk once left him, a little inside the wall and the plant both, as a push can
    // leave a character anywhere. Every way that is not into one of them takes him out.
    CScenario* floor = world->FindFloor("floor2.ssd");
    ASSERT_NE(floor, nullptr);
    const CVector3D inside(157.93f, HEIGHT_OFFSET, -144.03f);
    StandOn(floor, inside);
    ASSERT_TRUE(TouchesWalls(*floor, inside));
    for (const CVector3D& way : {Towards(0, 1), Towards(1, 1), Towards(-1, 1), Towards(0, -1)})
    {
        SCOPED_TRACE(Where(way));
        walker.SetPositionNow(inside);
        const CVector3D end = walker.Walk(way, STEPS_IN);
        EXPECT_GE(FlatDistance(end, inside), BODY_RADIUS) << Where(end);
    }
    // Out to the north he ends clear of every wall.
    walker.SetPositionNow(inside);
    const CVector3D north = walker.Walk(Towards(0, 1), STEPS_IN);
    EXPECT_FALSE(TouchesWalls(*floor, north)) << WallsTouched(*floor, north);
}

class CornerScanTest : public CornerEscapeTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CornerScanTest, EveryCornerBesideFurnitureLetsTheWalkerOut)
{
    CScenario* floor = world->FindFloor(FloorFileName(GetParam()).GetText());
    ASSERT_NE(floor, nullptr);
    int walks = 0;
    std::vector<std::string> stuck;
    for (auto* entry = floor->entitiesByName.GetHead(); entry; entry = entry->next)
    {
        if (!IsFurniture(entry->value))
            continue;
        CVector3D minimum, maximum;
        FlatBox(*static_cast<CDynamicCollisionEntity*>(entry->value), minimum, maximum);
        for (const STApproach& approach : ApproachesTo(minimum, maximum))
        {
            // Only from open floor: not in a wall, not off the grid.
            if (!floor->GetTileAt(approach.start) || TouchesWalls(*floor, approach.start))
                continue;
            StandOn(floor, approach.start);
            const CVector3D end = walker.Walk(approach.direction, STEPS_IN);
            ++walks;
            if (!CanLeave(end, approach.direction * -1.0f))
                stuck.push_back(std::string(entry->value->name.GetText()) + " at " + Where(end) +
                                ", walked from " + Where(approach.start));
        }
    }
    EXPECT_GT(walks, 0);
    std::string list;
    for (const std::string& s : stuck)
        list += "\n  " + s;
    EXPECT_TRUE(stuck.empty()) << stuck.size() << " of " << walks << " walks ended held:" << list;
    std::printf("%s: %d walks into corners beside furniture\n", FloorFileName(GetParam()).GetText(),
                walks);
}

INSTANTIATE_TEST_SUITE_P(EightFloors, CornerScanTest, ::testing::Range(0, 8));
