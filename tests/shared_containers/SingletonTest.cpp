// The managers' singletons: made on first use, destroyed by the owner, and a manager brought
// back during a teardown that already destroyed it is said once per teardown.
#include "shared/Singleton.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct CTestManager : ISingleton<CTestManager>
{
    int value = 7;
};
} // namespace

TEST(Singleton, AManagerMadeAgainDuringTeardownIsSaidOnce)
{
    CTestManager::GetInstance()->value = 9;
    testing::internal::CaptureStderr();
    BeginSingletonTeardown();
    CTestManager::DestroyInstance();
    EXPECT_FALSE(CTestManager::HasInstance());
    EXPECT_EQ(CTestManager::GetInstance()->value, 7); // a fresh one
    CTestManager::DestroyInstance();
    CTestManager::GetInstance();
    EndSingletonTeardown();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("shutdown: a manager was made again after shutdown destroyed it"), 0u)
        << said;
    EXPECT_NE(said.find("CTestManager"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;

    // Outside a teardown, and in a later teardown that did not destroy it, nothing is said.
    testing::internal::CaptureStderr();
    CTestManager::DestroyInstance();
    CTestManager::GetInstance();
    BeginSingletonTeardown();
    CTestManager::GetInstance();
    EndSingletonTeardown();
    CTestManager::DestroyInstance();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
