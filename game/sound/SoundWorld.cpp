/*
 * The default answers of the sound code's view of the world, used until the game world
 * installs its own: nothing pending, no player, the camera at the origin looking along +z.
 */
#include "sound/ISoundWorld.h"

#include "shared/Timer.h"

namespace
{
constexpr double SECONDS_PER_DAY = 86400.0;

class CDefaultSoundWorld : public ISoundWorld
{
  public:
    bool IsFloorChangePending() override { return false; }
    bool IsFading() override { return false; }
    bool GetPlayer(CVector3D&, const CScenario*&) override { return false; }
    void GetCamera(CVector3D& position, CVector3D& direction) override
    {
        position = CVector3D(0, 0, 0);
        direction = CVector3D(0, 0, 1);
    }
    CKvoString GetModeName() override { return CKvoString(""); }
};

CDefaultSoundWorld g_DefaultWorld;
ISoundWorld* g_pWorld = nullptr;
} // namespace

double ISoundWorld::GetSeconds()
{
    // The frame clock's value counts a minute as 100 and an hour as 10000; throttling needs
    // plain seconds, so the clock is read back as hours, minutes and seconds. The fraction of
    // the current second is what the clock value holds beyond its whole seconds.
    const CTimer& timer = CTimer::GetInstance();
    const double hours = timer.GetHours(), minutes = timer.GetMinutes();
    const double seconds = timer.GetSeconds();
    double fraction = double(timer.m_fClock.load()) - (hours * 10000 + minutes * 100 + seconds);
    if (fraction < 0.0 || fraction >= 1.0)
        fraction = 0.0;
    return hours * 3600 + minutes * 60 + seconds + fraction;
}

ISoundWorld* GetSoundWorld()
{
    return g_pWorld ? g_pWorld : &g_DefaultWorld;
}

void SetSoundWorld(ISoundWorld* world)
{
    g_pWorld = world;
}

double SoundSecondsSince(double now, double earlier)
{
    const double since = now - earlier;
    return since < 0.0 ? since + SECONDS_PER_DAY : since;
}
