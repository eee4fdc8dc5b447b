/*
 * IMesh: what every drawable object of the scene exposes (sprites, billboards, grass), and
 * IDynamicMesh for the ones that carry their own transform. IMesh is a virtual base, so an
 * object that reaches it along several paths has one tag and one flag.
 *
 * The numbered stubs keep their places in the table; none of the engine's objects gives them a
 * body of its own. Stub12 is the ray test a mesh picker asks its candidates (the ray, and the
 * hit point written on a hit); every object answers that it was not hit.
 */
#pragma once

#include "V7R/V7RForward.h"

class IMesh
{
  public:
    IMesh() = default;
    virtual ~IMesh() = default;

    virtual bool Stub1(int) { return false; }
    virtual void Render() = 0;
    virtual void RenderDepth() = 0;
    virtual unsigned char GetFlag() { return m_nFlag; }
    virtual void SetFlag(unsigned char flag) { m_nFlag = flag; }
    // The tag is the owner's: sprites keep the shader program they are drawn with in it.
    virtual void SetTag(int tag) { m_nTag = tag; }
    virtual int GetTag() { return m_nTag; }
    virtual bool HitTest(int x, int y) { return false; }
    virtual void Translate(const CVector3D* offset) {}
    virtual void ScrollUV(float du, float dv) {}
    virtual void Stub11(int) {}
    virtual bool Stub12(const CRay* ray, CVector3D* hit) { return false; }
    virtual int Stub13(int, int) { return 0; }
    virtual void Stub14(int, int) {}
    virtual void Stub15(int, int, int) {}
    virtual void Stub16() {}
    virtual void Stub17(int) {}

    int m_nTag = 0;
    unsigned char m_nFlag = 1;
};

class IDynamicMesh : public virtual IMesh
{
  public:
    using IMesh::Translate;

    virtual void Transform(const CMatrix4x4* m) = 0;
    virtual void RotateBy(float x, float y, float z) = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void SetRotation(float x, float y, float z) = 0;
    virtual CMatrix4x4* GetTransformMatrix() = 0;
    virtual void Translate(float x, float y, float z) = 0;
    virtual void SetScale(float x, float y, float z) = 0;
    virtual void Stub7(int) = 0;
    // The box around the untransformed geometry, along the unit axes.
    virtual void ComputeOBB(CObb* out) = 0;
};
