// CBatchRenderer: the batches and the sprite queue come with the immediate-drawing work.
#include "batch/BatchRenderer.h"

void CBatchRenderer::Init(int geometryVertices, int lineVertices, int otherVertices) {}
