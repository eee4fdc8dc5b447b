// Functors and singleton bases, the shared random generator and the diagnostic hook.
#include "shared/Diagnostics.h"
#include "shared/Functor.h"
#include "shared/Random.h"
#include "shared/Singleton.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Exercises four small shared helpers through objects that record what happens to them. The
// functor tests bind members of a local target and read its fields afterwards to see whether the
// calls arrived. The singleton tests use one manager held by pointer and destroyed by hand, and
// one reached by reference. The random test seeds a shared sequence, so its expectations depend on
// the last seed and the number of draws since. The diagnostics test reads its reports from a
// capture object made before the checks run.
class CTarget
{
  public:
    void Poke() { ++m_nPokes; }
    void Take(CTarget* p) { m_pLast = p; }
    bool Less(int a, int b) { return a < b; }

    int m_nPokes = 0;
    CTarget* m_pLast = nullptr;
};
} // namespace

TEST(Functor, InvokeAndCallRunTheBoundMember)
{
    CTarget target;
    IFunctor* f = new CFunctor<CTarget>(&CTarget::Poke, &target);
    f->Invoke();
    f->Call();
    EXPECT_EQ(target.m_nPokes, 2);
    // Deleted through the interface pointer; the target is a local, so the next functor can bind
    // the same one.
    delete f;

    IParamFunctor<CTarget*>* pf = new CParamFunctor<CTarget, CTarget*>(&CTarget::Take, &target);
    pf->Invoke(&target);
    EXPECT_EQ(target.m_pLast, &target);
    // The target's own address was stored just before, so reading null afterwards shows that Call
    // passes its argument on too.
    pf->Call(nullptr);
    EXPECT_EQ(target.m_pLast, nullptr);
    delete pf;

    IBinaryPredicateFunctor<int>* bf =
        new CBinaryPredicateFunctor<CTarget, int>(&CTarget::Less, &target);
    EXPECT_TRUE(bf->Invoke(1, 2));
    EXPECT_FALSE(bf->Call(2, 1));
    EXPECT_EQ(bf->Invoke(1, 2), bf->Call(1, 2));
    delete bf;
}

TEST(Functor, NullObjectIsANoOpAndAPredicateAnswersFalse)
{
    CFunctor<CTarget> f(&CTarget::Poke, nullptr);
    f.Invoke();
    f.Call();
    CParamFunctor<CTarget, CTarget*> pf(&CTarget::Take, nullptr);
    pf.Invoke(nullptr);
    CBinaryPredicateFunctor<CTarget, int> bf(&CTarget::Less, nullptr);
    EXPECT_FALSE(bf.Invoke(1, 2));
    EXPECT_FALSE(bf.Call(1, 2));
}

namespace
{
class CLazyManager : public ISingleton<CLazyManager>
{
  public:
    int m_nValue = 0;
};

class CStaticManager : public ISingletonStatic<CStaticManager>
{
  public:
    int m_nValue = 0;
};
} // namespace

TEST(Singleton, LazyInstanceIsCreatedOnFirstUseAndRecreatedAfterDestruction)
{
    EXPECT_FALSE(CLazyManager::HasInstance());
    CLazyManager* p = CLazyManager::GetInstance();
    EXPECT_EQ(CLazyManager::GetInstance(), p);
    p->m_nValue = 5;
    CLazyManager::DestroyInstance();
    EXPECT_FALSE(CLazyManager::HasInstance());
    // The destroyed instance held 5, so 0 here means a newly constructed object. That look-up made
    // an instance again, hence the second destroy.
    EXPECT_EQ(CLazyManager::GetInstance()->m_nValue, 0);
    CLazyManager::DestroyInstance();

    CStaticManager::GetInstance().m_nValue = 3;
    EXPECT_EQ(CStaticManager::GetInstance().m_nValue, 3);
    EXPECT_EQ(&CStaticManager::GetInstance(), &CStaticManager::GetInstance());
}

TEST(Random, FollowsTheWindowsSequenceAndRange)
{
    // The first numbers of the Windows C runtime after srand(1).
    KvoSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected)
        EXPECT_EQ(KvoRand(), e);

    KvoSrand(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i)
    {
        const int r = KvoRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, KVO_RAND_MAX);
        first.push_back(r);
    }
    KvoSrand(12345);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(KvoRand(), first[i]);
    EXPECT_EQ(KVO_RAND_MAX, 32767);
}

TEST(Diagnostics, ChecksReportTheConditionAndSourceAndGoOn)
{
    CDiagnosticCapture capture;
    int reached = 0;
    const int value = 3;
    KVO_CHECK(value == 3, "ShaderManager");
    // value is 3, so the check before this one adds nothing and this one becomes report 0.
    KVO_CHECK(value == 4, "ShaderManager");
    ++reached;
    KVO_CHECK_AT(false, "Texture not found", "Include\\TextureFileLoader", 12);
    ++reached;
    EXPECT_EQ(reached, 2);
    ASSERT_EQ(capture.GetReports().size(), 2u);
    EXPECT_EQ(capture.GetReports()[0].condition, "value == 4");
    EXPECT_EQ(capture.GetReports()[0].source, "ShaderManager");
    // This check was given no line number, so only a positive one is asked for; the next report
    // must carry the 12 passed to it.
    EXPECT_GT(capture.GetReports()[0].line, 0);
    EXPECT_EQ(capture.GetReports()[1].condition, "Texture not found");
    EXPECT_EQ(capture.GetReports()[1].source, "Include\\TextureFileLoader");
    EXPECT_EQ(capture.GetReports()[1].line, 12);
}
