// The game program is built without diagnostics: the same container code then reports nothing
// and behaves the same. Element types here are used by no other test file, so these template
// instances are this file's own.
#undef MRVN_DIAGNOSTICS
#define MRVN_DIAGNOSTICS 0
#include "shared/KvoHash.h"
#include "shared/KvoVector.h"

#include <gtest/gtest.h>

TEST(DiagnosticsOff, ContainersBehaveTheSameWithoutReports)
{
    CDiagnosticCapture capture;
    CKvoVector<short> fixed(2, 2, false);
    fixed.At(5) = 5;
    EXPECT_EQ(fixed.GetCapacity(), 6u);
    CKvoHash<short> hash;
    hash.Add("key", 1);
    hash.Add("key", 2);
    EXPECT_EQ(hash.GetCount(), 2u);
    EXPECT_EQ(hash.Find("key")->value, 1);
    KVO_CHECK(false, "Game");
    EXPECT_TRUE(capture.GetReports().empty());
}
