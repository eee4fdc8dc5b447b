/*
 * Debug shapes queued into the batch renderer: the wire sphere of the device's debug drawing.
 */
#pragma once

class CBatchRenderer;
class CVector3D;

// A sphere of meridians and rings as coloured lines (program 0, world geometry), queued one
// vertex at a time: for each of the `segments` meridians, its `rings` - 1 inner points are
// joined to the point above and to the same point of the meridian before, and its last point
// to the bottom pole, so segments x (2 x rings - 1) lines in all. Nothing for a radius of 0
// or less or no segments; rings 0 takes the segment count.
void QueueWireSphere(CBatchRenderer& batch, const CVector3D& centre, float radius,
                     const float* colour, int segments, int rings);
