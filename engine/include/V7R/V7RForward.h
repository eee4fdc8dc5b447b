/*
 * Names the engine's public interfaces pass by pointer or reference. The shared library's
 * maths and containers define them; the game includes those headers itself where it needs the
 * full types, so the engine's contract stays free of them.
 */
#pragma once

class CVector3D;
class CMatrix4x4;
class CPlane;
class CObb;
class CRay;
class CKvoString;
template <class T> class CKvoList;

// Engine-side objects the game only holds by pointer.
class CModel;
class CBone;
