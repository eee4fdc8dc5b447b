// CGrassManager: the grass patches of the current floor, by ground cell.
#include "objects/GrassManager.h"

#include "billboards/Grass.h"
#include "objects/MeshPicker.h"

// Patches are filed by the ground below them: CreateGrass gets a cell number from the picker, and
// GetCell turns it into a list or null. SetPicker has to come first, as it makes the lists that
// the number indexes. Clear drops the lists but keeps the picker, so CreateGrass refuses every
// patch afterwards until SetPicker is called again.
CGrassManager::CGrassManager() = default;

CGrassManager::~CGrassManager()
{
    Clear();
    delete m_pPicker;
}

int CGrassManager::CreateGrass(const CVector3D* position, float width, float height,
                               const char* texture, float uMin, float vMin, float uMax, float vMax,
                               int mode)
{
    if (m_pPicker == nullptr || position == nullptr)
    {
        return NONE;
    }
    // A miss gives the picker's NO_CELL, 0xffff, which GetCell's range check turns into null as
    // long as there are at most 65535 cells.
    CKvoVector<CGrass*>* cell = GetCell(m_pPicker->CellBelow(position));
    if (cell == nullptr)
    {
        return NONE;
    }
    // Writing at the index equal to the count appends.
    cell->At(cell->GetCount()) =
        new CGrass(position, width, height, texture, uMin, vMin, uMax, vMax, mode);
    return 0;
}

void CGrassManager::Clear()
{
    if (m_ppCells == nullptr)
    {
        return;
    }
    for (int i = 0; i < m_nCellCount; ++i)
    {
        CKvoVector<CGrass*>* cell = m_ppCells[i];
        for (unsigned int j = 0; j < cell->GetCount(); ++j)
        {
            delete cell->At(j);
        }
        delete cell;
    }
    delete[] m_ppCells;
    m_ppCells = nullptr;
    m_nCellCount = 0;
}

void CGrassManager::SetPicker(CMeshPicker* picker, int cellCount)
{
    Clear();
    // Passing the current picker again only rebuilds the cells; deleting it here would leave
    // m_pPicker dangling.
    if (picker != m_pPicker)
    {
        delete m_pPicker;
    }
    m_pPicker = picker;
    if (cellCount > 0)
    {
        m_ppCells = new CKvoVector<CGrass*>*[cellCount];
        for (int i = 0; i < cellCount; ++i)
        {
            m_ppCells[i] = new CKvoVector<CGrass*>;
        }
        m_nCellCount = cellCount;
    }
}

CKvoVector<CGrass*>* CGrassManager::GetCell(int cell) const
{
    if (m_ppCells == nullptr || cell < 0 || cell >= m_nCellCount)
    {
        return nullptr;
    }
    return m_ppCells[cell];
}
