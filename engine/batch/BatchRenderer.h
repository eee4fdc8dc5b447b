/*
 * CBatchRenderer: the engine's immediate-draw batches (geometry grouped by skin and program) and
 * the ordered queue of 2D quads drawn at the end of a frame. Created on first use, initialised
 * by the device, deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CBatchRenderer : public ISingleton<CBatchRenderer>
{
public:
    // Room per batch: screen and scene geometry, lines, and the other kinds.
    void Init(int geometryVertices, int lineVertices, int otherVertices);

    // 12 filled, 10 wire frame.
    void SetPolygonMode(int mode) { m_nPolygonMode = mode; }
    int GetPolygonMode() const { return m_nPolygonMode; }

private:
    int m_nPolygonMode = 12;
};
