/*
 * CGrassManager: the grass patches of the current floor, one list per ground cell. A new patch
 * goes into the list of the cell found straight below it by the picker.
 *
 * Until a picker and its cells are given there is nowhere to put a patch, and CreateGrass
 * refuses every one. Created on first use; deleted, with every patch, by the device's shutdown
 * and when a level is unloaded.
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/Singleton.h"

class CGrass;
class CMeshPicker;
class CVector3D;

class CGrassManager : public ISingleton<CGrassManager>
{
  public:
    static constexpr int NONE = 0xffff;

    CGrassManager();
    ~CGrassManager();
    CGrassManager(const CGrassManager&) = delete;
    CGrassManager& operator=(const CGrassManager&) = delete;

    // A patch in the cell below the position: 0, or NONE (and nothing made) when there is no
    // picker or no cell of this manager below.
    int CreateGrass(const CVector3D* position, float width, float height, const char* texture,
                    float uMin, float vMin, float uMax, float vMax, int mode);
    // Deletes every patch and every cell list.
    void Clear();

    // Takes the picker (the manager deletes it) and makes cellCount empty cell lists, numbered
    // as the picker's candidates name them. Any earlier patches are deleted.
    void SetPicker(CMeshPicker* picker, int cellCount);

    int GetCellCount() const { return m_nCellCount; }
    // The patches of a cell; null for a cell the manager does not have.
    CKvoVector<CGrass*>* GetCell(int cell) const;

  private:
    CKvoVector<CGrass*>** m_ppCells = nullptr;
    int m_nCellCount = 0;
    CMeshPicker* m_pPicker = nullptr;
};
