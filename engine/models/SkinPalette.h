/*
 * The matrix palette of a skeleton instance as the skinned programs read it
 * ("skinMatrixPalete"): one 4 x 4 matrix of 16 floats per bone, in palette order.
 */
#pragma once

class CSkeletonInstance;

// The instance's palette and its number of matrices; null and 0 for a null instance or one
// without bones.
const float* GetSkinPalette(const CSkeletonInstance* skeleton, int* matrixCount);
