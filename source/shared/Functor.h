/*
 * Callbacks made of one object and one of its member functions. GUI controls, triggers,
 * scripted sequences, AI behaviours, the repair mini-game, the shader manager and the sorted
 * draw list hold them through the interfaces and delete them when they are replaced or when
 * their holder goes. Invoke and Call are one behaviour under two names; a functor bound to a
 * null object does nothing (a predicate answers false).
 *
 * Arguments are template types, so pointers keep their full width.
 */
#pragma once

class IFunctor
{
  public:
    virtual void Invoke() = 0;
    virtual void Call() = 0;
    // Holders delete functors through this interface.
    virtual ~IFunctor() = default;
};

template <class P> class IParamFunctor
{
  public:
    virtual void Invoke(P param) = 0;
    virtual void Call(P param) = 0;
    virtual ~IParamFunctor() = default;
};

template <class A> class IBinaryPredicateFunctor
{
  public:
    virtual bool Invoke(A a, A b) = 0;
    virtual bool Call(A a, A b) = 0;
    virtual ~IBinaryPredicateFunctor() = default;
};

template <class T> class CFunctor : public IFunctor
{
  public:
    typedef void (T::*PFN)();

    CFunctor(PFN pfn, T* pObject) : m_pfn(pfn), m_pObject(pObject) {}

    void Invoke() override
    {
        if (m_pObject && m_pfn)
            (m_pObject->*m_pfn)();
    }
    void Call() override { Invoke(); }

  private:
    PFN m_pfn;
    T* m_pObject;
};

template <class T, class P> class CParamFunctor : public IParamFunctor<P>
{
  public:
    typedef void (T::*PFN)(P);

    CParamFunctor(PFN pfn, T* pObject) : m_pfn(pfn), m_pObject(pObject) {}

    void Invoke(P param) override
    {
        if (m_pObject && m_pfn)
            (m_pObject->*m_pfn)(param);
    }
    void Call(P param) override { Invoke(param); }

  private:
    PFN m_pfn;
    T* m_pObject;
};

template <class T, class A> class CBinaryPredicateFunctor : public IBinaryPredicateFunctor<A>
{
  public:
    typedef bool (T::*PFN)(A, A);

    CBinaryPredicateFunctor(PFN pfn, T* pObject) : m_pfn(pfn), m_pObject(pObject) {}

    bool Invoke(A a, A b) override
    {
        if (m_pObject && m_pfn)
            return (m_pObject->*m_pfn)(a, b);
        return false;
    }
    bool Call(A a, A b) override { return Invoke(a, b); }

  private:
    PFN m_pfn;
    T* m_pObject;
};
