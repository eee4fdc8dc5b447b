/*
 * The two kinds of long-lived managers.
 *
 * ISingleton<T>: created with new on first use behind one pointer per class; the owner's
 * shutdown deletes it (DestroyInstance), after which the next use creates a fresh one. Creation
 * takes no lock: use it from one thread. Each deliverable has its own pointer.
 *
 * ISingletonStatic<T>: one object per deliverable that lives until the process ends and is
 * destroyed at exit in reverse order of construction. It is built the first time it is reached,
 * so no static object depends on the order in which others were built.
 */
#pragma once

template <class T> class ISingleton
{
  public:
    static T* GetInstance()
    {
        if (!s_pInstance)
            s_pInstance = new T;
        return s_pInstance;
    }
    static bool HasInstance() { return s_pInstance != nullptr; }
    static void DestroyInstance()
    {
        delete s_pInstance;
        s_pInstance = nullptr;
    }

  private:
    static inline T* s_pInstance = nullptr;
};

template <class T> class ISingletonStatic
{
  public:
    virtual ~ISingletonStatic() = default;

    static T& GetInstance()
    {
        static T s_Instance;
        return s_Instance;
    }
};
