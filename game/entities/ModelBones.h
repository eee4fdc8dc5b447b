/*
 * Where a named bone of a model is: in the model's own space (the origin without a model), or in
 * the world, the bone's matrix taken through the model's world matrix (a missing model answers
 * the fallback point).
 */
#pragma once

#include "V7R/IModel.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Vector3D.h"

inline CVector3D BoneWorldPoint(IModel* pModel, const char* pszBone, const CVector3D& fallback)
{
    if (!pModel)
        return fallback;
    CMatrix4x4 mBone;
    mBone.Identity();
    pModel->GetBoneMatrix(&mBone, pszBone);
    CMatrix4x4 mWorld;
    mWorld.Identity();
    if (const CMatrix4x4* pWorld = pModel->GetWorldMatrix())
        mWorld = *pWorld;
    return (mBone * mWorld).GetTranslation();
}

inline CVector3D BoneModelPoint(IModel* pModel, const char* pszBone)
{
    CMatrix4x4 mBone;
    mBone.Identity();
    if (pModel)
        pModel->GetBoneMatrix(&mBone, pszBone);
    return mBone.GetTranslation();
}
