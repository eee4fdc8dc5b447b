/*
 * Reading a probe line of the play scripts (see PlayScript.h): one key=value field, and a
 * point written as "x,y,z".
 */
#pragma once

#include "shared/maths/Vector3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The value of the field `key`; "" when the line has none.
inline std::string ProbeField(const std::string& probe, const std::string& key)
{
    const std::string tag = " " + key + "=";
    const size_t at = probe.find(tag);
    if (at == std::string::npos)
        return "";
    const size_t from = at + tag.size();
    return probe.substr(from, probe.find(' ', from) - from);
}

// "x,y,z" as a point; (0, 0, 0) when the text is not one.
inline CVector3D ProbePoint(const std::string& text)
{
    CVector3D v(0.0f, 0.0f, 0.0f);
    if (std::sscanf(text.c_str(), "%f,%f,%f", &v.x, &v.y, &v.z) != 3)
        return CVector3D(0.0f, 0.0f, 0.0f);
    return v;
}

// One loose item of the probe's "loose" field, "<type>@<x,y,z>@<flying|resting>".
struct STProbeItem
{
    std::string type;
    CVector3D position{0.0f, 0.0f, 0.0f};
    bool resting = false;
};

// The first loose item of that type; false when there is none.
inline bool FindProbeItem(const std::string& probe, const std::string& type, STProbeItem* item)
{
    const std::string loose = ProbeField(probe, "loose");
    size_t from = 0;
    while (from < loose.size())
    {
        const size_t end = std::min(loose.find(';', from), loose.size());
        const std::string entry = loose.substr(from, end - from);
        const size_t at1 = entry.find('@');
        const size_t at2 = entry.rfind('@');
        if (at1 != std::string::npos && at2 > at1 && entry.substr(0, at1) == type)
        {
            item->type = type;
            item->position = ProbePoint(entry.substr(at1 + 1, at2 - at1 - 1));
            item->resting = entry.substr(at2 + 1) == "resting";
            return true;
        }
        from = end + 1;
    }
    return false;
}

// Floor 2's play route runs north from the start into the corridor's north wall (4 units
// thick at z = 40): the player of radius 5 stays south of this, though the wall may give a
// little under him from frame to frame.
constexpr float ROUTE_WALL_STOP_Z = 35.0f;
constexpr float ROUTE_WALL_RUN = 25.0f; // at least this far north of the start

// The probe shows the player stopped by that wall: north of the start, south of the wall,
// not slid along it.
inline bool StoppedByTheCorridorWall(const std::string& probe, const CVector3D& start)
{
    const CVector3D at = ProbePoint(ProbeField(probe, "player"));
    return std::fabs(at.x - start.x) < 0.5f && at.z > start.z + ROUTE_WALL_RUN &&
           at.z < ROUTE_WALL_STOP_Z;
}
