// The device's debug shapes in the batch renderer.
#include "batch/DebugDraw.h"

#include "batch/BatchRenderer.h"
#include "shared/maths/Vector3D.h"

#include <cmath>

namespace
{
// Builds a debug sphere out of single line segments and queues them into a batch renderer. The
// sphere is walked meridian by meridian: each step computes a point from two angles, links it to
// the point above and to its neighbour on the meridian before, then carries it on as the start of
// the next step. Segments are queued as two one-vertex calls with the BATCH_LINES primitive, so
// the two ends have to be queued one straight after the other to pair up.
void QueueSegment(CBatchRenderer& batch, const float* a, const float* b, const float* colour)
{
    batch.QueueColoured(1, a, nullptr, 0, nullptr, colour, 0, BATCH_LINES, 3);
    batch.QueueColoured(1, b, nullptr, 0, nullptr, colour, 0, BATCH_LINES, 3);
}
} // namespace

void QueueWireSphere(CBatchRenderer& batch, const CVector3D& centre, float radius,
                     const float* colour, int segments, int rings)
{
    // A null colour is refused here too, because the pointer is handed on with each queued vertex.
    if (radius <= 0.0f || segments <= 0 || colour == nullptr)
    {
        return;
    }
    if (rings <= 0)
    {
        rings = segments;
    }
    const double pi = 3.14159265358979323846;
    const float top[3] = {centre.x, centre.y + radius, centre.z};
    const float bottom[3] = {centre.x, centre.y - radius, centre.z};
    // Point i of meridian j (angle 2 pi j / segments about y; meridian 0 is the profile in the
    // x-y plane).
    auto point = [&](int i, int j, float* out)
    {
        // Theta runs from the top pole (i = 0) to the bottom pole (i = rings). With rings = 4, i =
        // 2 gives pi / 2, the equator, where the ring is as wide as the radius.
        const double theta = static_cast<double>(i) * pi / static_cast<double>(rings);
        const double phi = 2.0 * pi * static_cast<double>(j) / static_cast<double>(segments);
        const double ring = static_cast<double>(radius) * std::sin(theta);
        out[0] = centre.x + static_cast<float>(ring * std::cos(phi));
        out[1] = centre.y + static_cast<float>(static_cast<double>(radius) * std::cos(theta));
        out[2] = centre.z - static_cast<float>(ring * std::sin(phi));
    };
    // Starting at 1 lets j - 1 reach meridian 0, and j = segments comes back round to the angle of
    // meridian 0, which closes the rings.
    for (int j = 1; j <= segments; ++j)
    {
        float previous[3] = {top[0], top[1], top[2]};
        // The poles are left out because all meridians share them. With rings = 1 this loop does
        // not run and each meridian is one line from top to bottom.
        for (int i = 1; i < rings; ++i)
        {
            float current[3], before[3];
            point(i, j, current);
            point(i, j - 1, before);
            QueueSegment(batch, previous, current, colour);
            QueueSegment(batch, current, before, colour);
            previous[0] = current[0];
            previous[1] = current[1];
            previous[2] = current[2];
        }
        QueueSegment(batch, previous, bottom, colour);
    }
}
