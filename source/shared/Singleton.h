/*
 * The two kinds of long-lived managers.
 *
 * ISingleton<T>: created with new on first use behind one pointer per class; the owner's
 * shutdown deletes it (DestroyInstance), after which the next use creates a fresh one. Creation
 * takes no lock: use it from one thread. Each deliverable has its own pointer.
 *
 * A deliverable's teardown runs between BeginSingletonTeardown and EndSingletonTeardown. A
 * singleton destroyed there and then reached again (a later destructor asking for a manager
 * that is already gone) is made anew and would outlive the teardown: that is said once on
 * stderr, naming the class.
 *
 * ISingletonStatic<T>: one object per deliverable that lives until the process ends and is
 * destroyed at exit in reverse order of construction. It is built the first time it is reached,
 * so no static object depends on the order in which others were built.
 */
#pragma once

void BeginSingletonTeardown();
void EndSingletonTeardown();
// The number of the teardown under way; 0 outside one.
int CurrentSingletonTeardown();
// Says once per teardown that the class (a compiler's function signature naming it) was made
// again after that teardown destroyed it.
void ReportSingletonRemade(const char* pszSignature);

template <class T> class ISingleton
{
  public:
    static T* GetInstance()
    {
        if (!s_pInstance)
        {
            const int teardown = CurrentSingletonTeardown();
            if (teardown != 0 && s_nDestroyedInTeardown == teardown &&
                s_nReportedTeardown != teardown)
            {
                s_nReportedTeardown = teardown;
                ReportSingletonRemade(__PRETTY_FUNCTION__);
            }
            s_pInstance = new T;
        }
        return s_pInstance;
    }
    static bool HasInstance() { return s_pInstance != nullptr; }
    static void DestroyInstance()
    {
        if (s_pInstance)
            s_nDestroyedInTeardown = CurrentSingletonTeardown();
        delete s_pInstance;
        s_pInstance = nullptr;
    }

  private:
    static inline T* s_pInstance = nullptr;
    static inline int s_nDestroyedInTeardown = 0;
    static inline int s_nReportedTeardown = 0;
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
