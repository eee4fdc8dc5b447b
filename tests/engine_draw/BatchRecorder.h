// A batch drawer that records what would be drawn, in order, with the projection mode it would
// be drawn in, so that the batch renderer's choices run without OpenGL.
#pragma once

#include "batch/GeometryBatch.h"

#include <string>
#include <vector>

// Holds one call made to the recording drawer below, which appends a record for each draw and for
// each start or end of the colour batches. Draw records are stamped with the projection mode last
// set, so a test can check order and projection together. Fields that a kind of call doesn't
// supply keep their defaults: a sprite leaves slot and primitive at -1 and vertices at 0.
struct STDrawRecord
{
    std::string what; // "geometry", "colour", "sprite", "begin colours", "end colours"
    int slot = -1;
    int skin = -1;
    int program = -1;
    int primitive = -1;
    int vertices = 0;
    int projection = -1;
    float colour[4] = {};
    float alpha = 0.0f;
    std::vector<float> positions;
};

class CBatchRecorder : public IBatchDrawer
{
  public:
    // The two flags are not recorded, so a test can't tell how they were passed.
    void DrawGeometry(const CGeometryBatch& batch, bool applySkin, bool resetColour) override
    {
        STDrawRecord r;
        r.what = "geometry";
        r.slot = batch.GetSlot();
        r.skin = batch.GetSkin();
        r.program = batch.GetProgram();
        r.primitive = batch.GetPrimitive();
        r.vertices = batch.GetVertexCount();
        r.projection = m_nProjection;
        for (int i = 0; i < 4; ++i)
            r.colour[i] = batch.GetColour()[i];
        // Copied out, so the record survives the batch being emptied and refilled. Three floats
        // per vertex: 20 vertices give 60.
        r.positions.assign(batch.GetPositions(), batch.GetPositions() + 3 * r.vertices);
        records.push_back(r);
    }
    void DrawColourLines(const CColourBatch& batch) override
    {
        STDrawRecord r;
        r.what = "colour";
        r.vertices = batch.GetVertexCount();
        r.projection = m_nProjection;
        for (int i = 0; i < 4; ++i)
            r.colour[i] = batch.GetColour()[i];
        records.push_back(r);
    }
    void DrawSprite(const STQueuedSprite& sprite) override
    {
        STDrawRecord r;
        r.what = "sprite";
        r.skin = sprite.skin;
        r.program = sprite.program;
        r.alpha = sprite.alpha;
        r.projection = m_nProjection;
        records.push_back(r);
    }
    int GetProjectionMode() override { return m_nProjection; }
    void SetProjectionMode(int mode) override { m_nProjection = mode; }
    int GetCameraProjectionMode() override { return cameraProjection; }
    // Only the text is given, so projection stays -1 even when a mode is set.
    void BeginColourBatches() override { records.push_back({"begin colours"}); }
    void EndColourBatches() override { records.push_back({"end colours"}); }
    // Kept outside the records, as is the skin count, so neither changes the record counts that
    // tests compare.
    void SetPolygonMode(int mode) override { polygonMode = mode; }
    void ForgetCurrentSkin() override { ++skinsForgotten; }

    // The records of one kind, in order.
    std::vector<STDrawRecord> Of(const std::string& what) const
    {
        // Matches the whole text, so "colour" doesn't pick up "begin colours".
        std::vector<STDrawRecord> out;
        for (const STDrawRecord& r : records)
            if (r.what == what)
                out.push_back(r);
        return out;
    }

    // Grows until the test clears it.
    std::vector<STDrawRecord> records;
    // Set by the test, independently of the current mode below.
    int cameraProjection = 0;
    int polygonMode = -1;
    int skinsForgotten = 0;

  private:
    int m_nProjection = 0;
};
