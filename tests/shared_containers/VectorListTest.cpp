// Growth and count rules of CKvoVector, the lists' unlink rules, the sorted list's order and
// the prime table that sizes every hash.
#include "shared/KvoDList.h"
#include "shared/KvoList.h"
#include "shared/KvoSortedDList.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"
#include "shared/Primes.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Checks the vector, the three list types and the prime look-up by running short sequences of
// changes and comparing the full contents after them. The helper here walks a list by its next
// links and collects the values; where a list also has prev links, some tests walk it backwards to
// check those separately. Counts, heads and tails are read directly, because a wrong unlink can
// leave them stale while the forward walk still looks right. Many steps start from the state the
// previous one left, so their order matters.
template <class L> std::vector<int> Values(const L& list)
{
    std::vector<int> out;
    for (auto* p = list.GetHead(); p; p = p->next)
        out.push_back(p->value);
    return out;
}
} // namespace

TEST(NextPrime, GivesTheBucketCountsTheTablesAskFor)
{
    // Each pair is a minimum and the expected prime, the smallest one not below it, except that 1
    // gives 3 although 2 gives 2. The minimums 9, 25 and 121 are squares of primes, which a
    // divisor search that stops one step early would take for primes.
    const unsigned int cases[][2] = {{7, 7},       {51, 53},     {101, 101}, {201, 211}, {501, 503},
                                     {1001, 1009}, {2501, 2503}, {2, 2},     {3, 3},     {1, 3},
                                     {4, 5},       {9, 11},      {25, 29},   {121, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPrime(c[0]), c[1]) << "minimum " << c[0];
}

TEST(KvoVector, AtPastTheCapacityGrowsByTheStepAndRaisesTheCount)
{
    CKvoVector<int> v;
    EXPECT_EQ(v.GetCapacity(), 10u);
    EXPECT_EQ(v.GetCount(), 0u);
    // Index 25 needs 26 slots. From 10, growth in tens passes 20 and stops at 30, while the count
    // becomes the index plus one.
    v.At(25) = 7;
    EXPECT_EQ(v.GetCapacity(), 30u);
    EXPECT_EQ(v.GetCount(), 26u);
    v.At(3) = 1; // below the count: the count stays
    EXPECT_EQ(v.GetCount(), 26u);
    EXPECT_EQ(v.At(25), 7);
    EXPECT_EQ(v.At(10), 0); // new slots of plain values are zeroed

    // A read raises the count too; appending is At(count).
    CKvoVector<int> w(4, 3);
    (void)w.At(5);
    // Starting at 4 with a step of 3, one step to 7 is enough for index 5.
    EXPECT_EQ(w.GetCount(), 6u);
    EXPECT_EQ(w.GetCapacity(), 7u);
    // The count, 6, is read before At runs, so this writes just past the last element and raises
    // the count to 7 without growing.
    w.At(w.GetCount()) = 9;
    EXPECT_EQ(w.GetCount(), 7u);
    EXPECT_EQ(w.At(6), 9);
}

TEST(KvoVector, GrowthKeepsClassElements)
{
    CKvoVector<CKvoString> v(2, 2);
    v.At(0) = "zero";
    v.At(1) = "one";
    // Index 6 is far past the capacity of 2, so storage grows while two strings are live; they
    // must arrive in the new slots with their text intact.
    v.At(6) = "six";
    EXPECT_TRUE(v.At(0) == "zero");
    EXPECT_TRUE(v.At(1) == "one");
    EXPECT_TRUE(v.At(6) == "six");
    EXPECT_EQ(v.At(3).m_pText, nullptr); // default-constructed
}

TEST(KvoVector, SetSizeAndAssignment)
{
    CKvoVector<int> v;
    // Within the capacity only the count changes; the 10 slots stay.
    v.SetSize(4);
    EXPECT_EQ(v.GetCount(), 4u);
    EXPECT_EQ(v.GetCapacity(), 10u);
    v.At(2) = 5;
    v.SetSize(13); // beyond the capacity: exactly 13 slots, old elements kept
    EXPECT_EQ(v.GetCapacity(), 13u);
    EXPECT_EQ(v.GetCount(), 13u);
    EXPECT_EQ(v.At(2), 5);

    CKvoVector<int> source;
    // Index 10 passes the default capacity, so the source has already grown by the time it is
    // copied.
    for (int i = 0; i < 12; ++i)
        source.At(i) = i * i;
    CKvoVector<int> copy;
    copy = source;
    EXPECT_EQ(copy.GetCount(), 12u);
    // The loop stops at the count because At with a higher index would raise the count of the
    // vector being read.
    for (unsigned int i = 0; i < 12; ++i)
        EXPECT_EQ(copy.At(i), source.At(i));
    copy = copy; // self-assignment changes nothing
    EXPECT_EQ(copy.GetCount(), 12u);
    EXPECT_EQ(copy.At(11), 121);
}

TEST(KvoVector, OverflowOfAFixedVectorIsReportedAndStillGrows)
{
    CDiagnosticCapture capture;
    CKvoVector<int> fixed(2, 2, false);
    // Index 1 is the last slot of a capacity of 2, so nothing is reported yet; index 2 is the
    // first overflow.
    fixed.At(1) = 1;
    EXPECT_TRUE(capture.GetReports().empty());
    fixed.At(2) = 2;
    ASSERT_EQ(capture.GetReports().size(), 1u);
    EXPECT_EQ(capture.GetReports()[0].condition, "Vector overflow");
    EXPECT_EQ(capture.GetReports()[0].source, "KvoVector");
    EXPECT_EQ(capture.GetReports()[0].line, 71);
    // The report does not stop the growth: one step of 2 takes the capacity from 2 to 4, and the
    // element is stored.
    EXPECT_EQ(fixed.GetCapacity(), 4u);
    EXPECT_EQ(fixed.At(2), 2);
}

TEST(KvoList, EraseReturnsThePredecessorOrTheNewHead)
{
    CKvoList<int> one;
    auto* pOnly = one.PushBack(1);
    EXPECT_EQ(one.Erase(pOnly), nullptr);
    EXPECT_EQ(one.GetHead(), nullptr);
    EXPECT_EQ(one.GetTail(), nullptr);
    EXPECT_EQ(one.GetCount(), 0);

    CKvoList<int> list;
    auto* p1 = list.PushBack(1);
    auto* p2 = list.PushBack(2);
    auto* p3 = list.PushBack(3);
    CKvoList<int> other;
    // This node holds 1, as p1 does, so Erase must recognise its nodes by identity and not by
    // value.
    auto* pForeign = other.PushBack(1);
    EXPECT_EQ(list.Erase(pForeign), nullptr); // not ours: nothing changes
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(other.GetCount(), 1);

    EXPECT_EQ(list.Erase(p3), p2); // the tail: predecessor becomes the tail
    EXPECT_EQ(list.GetTail(), p2);
    EXPECT_EQ(list.Erase(p1), p2); // the head: the new head
    EXPECT_EQ(list.GetHead(), p2);
    EXPECT_EQ(Values(list), (std::vector<int>{2}));
}

TEST(KvoList, WalkingAndErasingVisitsEveryNode)
{
    CKvoList<int> list;
    for (int v : {1, 1, 2, 3, 3, 4, 1})
        list.PushBack(v);
    // Erase hands back a node that still has to be tested or was already kept, so the loop must
    // not step past it. Erasing the first 1 returns the new head, the second 1, which going on to
    // its next would skip. Erasing a 3 returns the 2 before it, which is even and just leads on.
    // An emptied list returns null and ends the loop.
    for (CKvoListNode<int>* p = list.GetHead(); p;)
        p = (p->value % 2) ? list.Erase(p) : p->next;
    EXPECT_EQ(Values(list), (std::vector<int>{2, 4}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetTail()->value, 4);
}

TEST(KvoList, InsertRemoveAndCopy)
{
    CKvoList<int> list;
    auto* p = list.InsertAfter(nullptr, 1); // empty list: as PushBack
    list.PushBack(3);
    list.InsertAfter(p, 2);
    list.InsertAfter(list.GetTail(), 4); // after the tail: the new tail
    EXPECT_EQ(list.GetTail()->value, 4);
    list.PushBack(2);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 2}));
    EXPECT_TRUE(list.Contains(3));
    EXPECT_FALSE(list.Contains(7));

    // Only the earlier 2 goes; the one at the tail stays.
    EXPECT_TRUE(list.RemoveFirst(2));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4, 2}));
    EXPECT_FALSE(list.RemoveFirst(9));
    // Puts a match at both ends, so that the removal below has to move the head and the tail in
    // one call.
    list.PushBack(1);
    list.Remove(1); // every match, the head and the tail among them
    EXPECT_EQ(Values(list), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(list.GetTail()->value, 2);
    // Three nodes are left, so index 5 is past the end: null comes back and nothing is removed.
    EXPECT_EQ(list.RemoveAt(5), nullptr);
    auto* pNewHead = list.RemoveAt(0);
    EXPECT_EQ(pNewHead, list.GetHead());
    EXPECT_EQ(Values(list), (std::vector<int>{4, 2}));

    CKvoList<CKvoString> names;
    names.PushBack("a");
    names.PushBack("b");
    CKvoList<CKvoString> copy(names);
    CKvoList<CKvoString> assigned;
    assigned.PushBack("old");
    assigned = names; // former contents discarded
    assigned = assigned;
    for (const CKvoList<CKvoString>* l : {&copy, &assigned})
    {
        ASSERT_EQ(l->GetCount(), 2);
        EXPECT_TRUE(l->GetHead()->value == "A"); // strings compare case-blind
        EXPECT_TRUE(l->GetTail()->value == "b");
        // Different buffer addresses show that each copied string has its own text and does not
        // share the original's.
        EXPECT_NE(l->GetHead()->value.m_pText, names.GetHead()->value.m_pText);
    }
    EXPECT_TRUE(names.Contains(CKvoString("B")));
    names.Clear();
    EXPECT_EQ(names.GetHead(), nullptr);
    EXPECT_EQ(names.GetTail(), nullptr);
    EXPECT_EQ(names.GetCount(), 0);
}

TEST(KvoDList, RemoveUnlinksTheFirstMatchAtEitherEndOrInside)
{
    CKvoDList<int> list;
    for (int v : {1, 2, 3, 2, 4})
        list.PushBack(v);
    list.PushFront(0);
    list.Remove(4); // the tail: its predecessor becomes the tail
    EXPECT_EQ(list.GetTail()->value, 2);
    EXPECT_EQ(list.GetTail()->next, nullptr);
    list.Remove(2); // the ends are tested before the inside: the tail's 2 goes
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
    list.PushBack(1);
    list.PushBack(5);
    // The list is 0, 1, 2, 3, 1, 5 and neither end matches, so the search runs from the head and
    // the later 1 stays.
    list.Remove(1); // inside: the first match from the head
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 3, 1, 5}));
    list.Remove(0);
    EXPECT_EQ(list.GetHead()->value, 2);
    EXPECT_EQ(list.GetHead()->prev, nullptr);
    list.Remove(9);
    EXPECT_EQ(list.GetCount(), 4);
    // prev links stay consistent
    std::vector<int> backwards;
    // The removals above took nodes from both ends and the inside; this walk fails if one of them
    // repaired only the next links.
    for (auto* p = list.GetTail(); p; p = p->prev)
        backwards.push_back(p->value);
    EXPECT_EQ(backwards, (std::vector<int>{5, 1, 3, 2}));

    // Positions count from 0 in 2, 3, 1, 5, so 1 is the second node and 4 is one past the end.
    EXPECT_EQ(list.GetNode(1)->value, 3);
    EXPECT_EQ(list.GetNode(4), nullptr);
    list.RemoveHead();
    list.RemoveTail();
    list.RemoveTail();
    list.RemoveTail();
    list.RemoveTail(); // empty: nothing
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);

    CKvoDList<int> source;
    source.PushBack(5);
    source.PushBack(6);
    list.PushBack(1);
    list = source;
    list = list;
    EXPECT_EQ(Values(list), (std::vector<int>{5, 6}));
}

TEST(KvoDList, InsertBeforeLinksAtTheHeadInsideOrAtTheTail)
{
    CKvoDList<int> list;
    list.InsertBefore(nullptr, 3); // empty: the tail
    list.InsertBefore(list.GetHead(), 1);
    // The tail is the 3, so the 2 goes between 1 and 3 and the tail does not move.
    list.InsertBefore(list.GetTail(), 2);
    list.InsertBefore(nullptr, 4);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    std::vector<int> backwards;
    for (auto* p = list.GetTail(); p; p = p->prev)
        backwards.push_back(p->value);
    EXPECT_EQ(backwards, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(list.GetCount(), 4);
}

namespace
{
// Only key takes part in sorting; order records when an element was inserted, so that equal keys
// can be told apart in the result.
struct STKeyed
{
    int key;
    int order;
};

class CSorter
{
  public:
    // True means the existing element stays ahead of the added one. Equal keys answer true, so {2,
    // 3} goes behind {2, 2}; {0, 4} against {1, 1} answers false and goes in front.
    bool NotLess(STKeyed existing, STKeyed added) { return !(added.key < existing.key); }
};
} // namespace

TEST(KvoSortedDList, KeepsAscendingOrderAndEqualKeysInInsertionOrder)
{
    // Declared before the list because the list's predicate points at it; locals are destroyed in
    // reverse order, so it outlives the list.
    CSorter sorter;
    CKvoSortedDList<STKeyed> list(
        new CBinaryPredicateFunctor<CSorter, STKeyed>(&CSorter::NotLess, &sorter));
    // The input covers each position: {1, 1} and {0, 4} become the head, {2, 2} and {2, 3} go
    // inside, and {3, 5} follows its equal at the tail.
    const STKeyed added[] = {{3, 0}, {1, 1}, {2, 2}, {2, 3}, {0, 4}, {3, 5}};
    for (const STKeyed& v : added)
        list.Insert(v);
    std::vector<std::pair<int, int>> got;
    for (auto* p = list.GetHead(); p; p = p->next)
        got.push_back({p->value.key, p->value.order});
    EXPECT_EQ(got,
              (std::vector<std::pair<int, int>>{{0, 4}, {1, 1}, {2, 2}, {2, 3}, {3, 0}, {3, 5}}));
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetHead()->prev, nullptr);
    EXPECT_EQ(list.GetTail()->value.order, 5);
    // The two elements with key 3 end the list in insertion order, read here through the prev
    // link.
    EXPECT_EQ(list.GetTail()->prev->value.order, 0);
}
