/*
 * CModelManager: the cache of shared model resources, one per ".cds" path exactly as asked
 * (letter case counts), each loaded on the first request. A model that failed to load is
 * cached all the same, empty. The manager owns the models and deletes them in the order they
 * were made.
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/KvoHash.h"
#include "shared/KvoList.h"
#include "shared/Singleton.h"

class CModel;

class CModelManager : public ISingleton<CModelManager>
{
  public:
    CModelManager();
    ~CModelManager();
    CModelManager(const CModelManager&) = delete;
    CModelManager& operator=(const CModelManager&) = delete;

    // The model of that path, loaded when first asked for; null only for a null path.
    CModel* GetModel(const char* path);
    // Loads an animation file, used as given, into the model's animation library (loading the
    // model when needed); 0 when the model has no skeleton or the file does not load.
    int LoadAnimation(const char* modelPath, const char* animationPath);

    int GetModelCount() const { return m_Order.GetCount(); }

  private:
    struct STLongPath
    {
        char* path;
        CModel* model;
    };

    CKvoHash<CModel*> m_Models{101};
    // Paths longer than the 127 characters a hash key holds, looked up one by one.
    CKvoList<STLongPath> m_LongPaths;
    // Every model in the order it was made: the order they are deleted in.
    CKvoList<CModel*> m_Order;
};
