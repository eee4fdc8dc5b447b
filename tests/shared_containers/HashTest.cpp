// CKvoHash and CKvoDictionary: the hash function, insertion order, duplicates, case rules and
// the bucket bookkeeping that later code walks directly.
#include "shared/KvoDictionary.h"
#include "shared/KvoHash.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Drives the string-keyed hash and the dictionary through adds, look-ups, removals and clears, and
// checks two views of the same entries. One view is the linked list from head to tail, which keeps
// insertion order across buckets; the helper here walks it and collects the keys. The other is the
// bucket table, where an entry's slot is its hash modulo the bucket count. Hash values are
// compared with a second implementation of the formula, in both case modes.
template <class H> std::vector<std::string> Keys(const H& hash)
{
    std::vector<std::string> out;
    for (auto* p = hash.GetHead(); p; p = p->next)
        out.push_back(p->key);
    return out;
}

// The hash written out independently: h = h ^ (c ^ (h << 5)) over signed bytes.
uint32_t ReferenceHash(const char* text, bool fold)
{
    uint32_t h = 0;
    for (const char* p = text; *p; ++p)
    {
        // The cast fixes the sign whatever plain char is on the platform. Byte 0x80 becomes -128
        // and widens to 0xffffff80; read as unsigned it would give 0x80 and a different hash.
        int c = static_cast<signed char>(*p);
        // Only A to Z fold: 'A' is 65 and becomes 97. Bytes above 127 are negative here and pass
        // through unchanged.
        if (fold && c >= 'A' && c <= 'Z')
            c += 32;
        // The arithmetic is unsigned, so bits shifted past the top simply drop out. For "ab", h is
        // 97 after the first byte, then 97 ^ (98 ^ 3104) = 3107.
        h = h ^ (static_cast<uint32_t>(c) ^ (h << 5));
    }
    return h;
}
} // namespace

TEST(KvoHash, HashKeyFoldsCharactersAsSignedBytes)
{
    CKvoHash<int> sensitive;
    CKvoHash<int> blind;
    blind.SetCaseSensitive(false);
    EXPECT_EQ(sensitive.HashKey(""), 0u);
    EXPECT_EQ(sensitive.HashKey("a"), 97u);
    EXPECT_EQ(sensitive.HashKey("ab"), 97u ^ (98u ^ (97u << 5)));
    for (const char* key : {"Player", "floor7", "Sounds/Gui_Back01.wav", "\xe9t\xe9", "ZZZ"})
    {
        EXPECT_EQ(sensitive.HashKey(key), ReferenceHash(key, false)) << key;
        EXPECT_EQ(blind.HashKey(key), ReferenceHash(key, true)) << key;
    }
    EXPECT_EQ(blind.HashKey("MiXeD"), blind.HashKey("mixed"));
    EXPECT_NE(sensitive.HashKey("MiXeD"), sensitive.HashKey("mixed"));
    // Characters above 127 widen as negative numbers.
    EXPECT_EQ(sensitive.HashKey("\x80"), 0xffffff80u);
}

TEST(KvoHash, DuplicatesAreKeptInInsertionOrderAndFindGivesTheFirst)
{
    CDiagnosticCapture capture;
    CKvoHash<int> hash;
    hash.Add("door", 1);
    hash.Add("lift", 2);
    EXPECT_TRUE(capture.GetReports().empty());
    // A duplicate is reported but still stored, which is why the count below is 3 and not 2.
    hash.Add("door", 3);
    ASSERT_EQ(capture.GetReports().size(), 1u);
    EXPECT_EQ(capture.GetReports()[0].condition, "Key already added");
    EXPECT_EQ(capture.GetReports()[0].source, "KvoHash");
    EXPECT_EQ(capture.GetReports()[0].line, 158);

    EXPECT_EQ(hash.GetCount(), 3u);
    EXPECT_EQ(Keys(hash), (std::vector<std::string>{"door", "lift", "door"}));
    ASSERT_NE(hash.Find("door"), nullptr);
    EXPECT_EQ(hash.Find("door")->value, 1);
    hash.Remove("door"); // only the first
    EXPECT_EQ(hash.GetCount(), 2u);
    EXPECT_EQ(hash.Find("door")->value, 3);
    EXPECT_EQ(Keys(hash), (std::vector<std::string>{"lift", "door"}));
    // The former head was removed, so its successor must have had its back link cleared.
    EXPECT_EQ(hash.GetHead()->prev, nullptr);
    EXPECT_EQ(hash.GetTail()->value, 3);
    hash.Remove("absent");
    EXPECT_EQ(hash.GetCount(), 2u);
}

TEST(KvoHash, CaseRulesOfLookUp)
{
    CKvoHash<int> sensitive;
    CKvoHash<int> blind;
    blind.SetCaseSensitive(false);
    sensitive.Add("Textures/Fx/Spark.dds", 1);
    blind.Add("Textures/Fx/Spark.dds", 1);
    EXPECT_EQ(sensitive.Find("TEXTURES/FX/SPARK.DDS"), nullptr);
    EXPECT_NE(sensitive.Find("Textures/Fx/Spark.dds"), nullptr);
    ASSERT_NE(blind.Find("TEXTURES/FX/SPARK.DDS"), nullptr);
    // Ignoring case affects hashing and comparison only; the stored key keeps the spelling it was
    // added with.
    EXPECT_STREQ(blind.Find("textures/fx/spark.dds")->key, "Textures/Fx/Spark.dds");
    blind.Remove("TEXTURES/FX/SPARK.DDS");
    EXPECT_EQ(blind.GetCount(), 0u);

    // A rule changed on a filled table keeps every entry reachable.
    CKvoHash<int> late;
    late.Add("Alpha", 1);
    late.Add("beta", 2);
    // "Alpha" went in under a hash that counted its capital letter, while look-ups from now on
    // hash the folded text. An entry left in its old slot could be missed, so the change of rule
    // has to keep the buckets in step, without disturbing the list order.
    late.SetCaseSensitive(false);
    ASSERT_NE(late.Find("ALPHA"), nullptr);
    EXPECT_EQ(late.Find("BETA")->value, 2);
    EXPECT_EQ(Keys(late), (std::vector<std::string>{"Alpha", "beta"}));
}

TEST(KvoHash, RemovingEveryEntryLeavesAnEmptyTable)
{
    // 7 is already prime, so it is kept as the bucket count. Twenty keys in seven buckets make
    // collisions certain.
    CKvoHash<int> hash(7);
    EXPECT_EQ(hash.GetBucketCount(), 7u);
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i)
        keys.push_back("entity" + std::to_string(i));
    for (size_t i = 0; i < keys.size(); ++i)
        hash.Add(keys[i].c_str(), static_cast<int>(i));
    EXPECT_EQ(hash.GetCount(), 20u);
    const unsigned int inUse = hash.GetBucketsInUse();
    EXPECT_GT(inUse, 1u);
    EXPECT_LE(inUse, 7u);

    // Removing the last entry of a bucket nulls its slot.
    const unsigned int slot = hash.HashKey("entity3") % 7;
    // Read before the removals, because the slot's bucket pointer is null once they are done.
    const int inSlot = hash.GetBucket(slot)->GetCount();
    // Each key that maps to this slot goes, so the last removal empties the bucket and the number
    // in use drops by exactly one.
    for (const std::string& k : keys)
        if (hash.HashKey(k.c_str()) % 7 == slot)
            hash.Remove(k.c_str());
    EXPECT_EQ(hash.GetBucket(slot), nullptr);
    EXPECT_EQ(hash.GetBucketsInUse(), inUse - 1);
    EXPECT_EQ(hash.GetCount(), 20u - static_cast<unsigned int>(inSlot));

    // The keys of the emptied slot are already gone, so this loop also removes absent keys from a
    // null bucket, which must do nothing.
    for (const std::string& k : keys)
        hash.Remove(k.c_str());
    EXPECT_EQ(hash.GetCount(), 0u);
    EXPECT_EQ(hash.GetHead(), nullptr);
    EXPECT_EQ(hash.GetTail(), nullptr);
    EXPECT_EQ(hash.GetBucketsInUse(), 0u);
    for (unsigned int s = 0; s < 7; ++s)
        EXPECT_EQ(hash.GetBucket(s), nullptr);

    hash.Add("again", 1); // still usable
    EXPECT_EQ(hash.Find("again")->value, 1);
    hash.Clear();
    EXPECT_EQ(hash.GetCount(), 0u);
    EXPECT_EQ(hash.GetBucketsInUse(), 0u);
    EXPECT_EQ(hash.GetHead(), nullptr);
}

TEST(KvoHash, KeysAreLimitedTo127Characters)
{
    CDiagnosticCapture capture;
    CKvoHash<int> hash;
    const std::string longest(127, 'k');
    const std::string tooLong(128, 'k');
    hash.Add(longest.c_str(), 1);
    hash.Add(tooLong.c_str(), 2);
    // A null key is refused like the overlong one, so only the 127-character key is counted.
    // Looking up either refused key gives null.
    hash.Add(nullptr, 3);
    EXPECT_EQ(hash.GetCount(), 1u);
    EXPECT_EQ(hash.Find(longest.c_str())->value, 1);
    EXPECT_EQ(hash.Find(tooLong.c_str()), nullptr);
    EXPECT_EQ(hash.Find(nullptr), nullptr);
    ASSERT_FALSE(capture.GetReports().empty());
    // Only the first report's text is checked; whether the null key or the look-ups add others is
    // left open.
    EXPECT_EQ(capture.GetReports()[0].condition, "Key too long");
}

TEST(KvoHash, ClassValuesAreCopiedInAndDestroyedOnRemoval)
{
    CKvoHash<CKvoString> hash;
    {
        // The value goes out of scope before the entry is read, so the hash must hold a copy of
        // its own.
        CKvoString value("first");
        hash.Add("k", value);
    }
    EXPECT_TRUE(hash.Find("k")->value == "FIRST");
    hash.Add("j", CKvoString("second"));
    hash.Remove("k");
    EXPECT_TRUE(hash.Find("j")->value == "second");
} // the sanitizer build catches a leak or double free here

namespace
{
enum ETestLine
{
    LINE_A = 0,
    LINE_B = 101, // same slot as LINE_A with 101 buckets
    LINE_C = 7,
};
} // namespace

TEST(KvoDictionary, EnumerationKeysShareSlotsModuloTheBucketCount)
{
    CKvoDictionary<ETestLine, int> dict;
    EXPECT_EQ(dict.GetBucketCount(), 101u);
    dict.Add(LINE_A, 1);
    dict.Add(LINE_B, 2);
    dict.Add(LINE_C, 3);
    dict.Add(LINE_A, 4);
    // LINE_A and LINE_B both fall in slot 0, since 101 % 101 is 0, and LINE_C falls in slot 7:
    // four entries, two buckets.
    EXPECT_EQ(dict.GetBucketsInUse(), 2u);
    EXPECT_EQ(dict.GetCount(), 4u);
    EXPECT_EQ(dict.Find(LINE_A)->value, 1);
    EXPECT_EQ(dict.Find(LINE_B)->value, 2);
    // 5 names no enumerator but lies within the range this enumeration can hold, so the cast is
    // well defined.
    EXPECT_EQ(dict.Find(static_cast<ETestLine>(5)), nullptr);
    std::vector<int> order;
    for (auto* p = dict.GetHead(); p; p = p->next)
        order.push_back(p->value);
    // The walk follows insertion, not slots: the second LINE_A comes last although it shares a
    // bucket with the first.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    dict.Clear();
    EXPECT_EQ(dict.GetCount(), 0u);
    EXPECT_EQ(dict.GetBucketsInUse(), 0u);
    EXPECT_EQ(dict.GetHead(), nullptr);
    EXPECT_EQ(dict.GetTail(), nullptr);
}

TEST(KvoDictionary, PointerKeysCompareTheWholePointer)
{
    // Two addresses with the same low 32 bits land in one bucket but stay distinct keys.
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "needs 64-bit pointers";
    char* const a = reinterpret_cast<char*>(uintptr_t{0x1000});
    // Both addresses have 0x1000 in their low 32 bits and differ only in bit 40. They serve as
    // keys only; the test never reads through them.
    char* const b = reinterpret_cast<char*>((uintptr_t{1} << 40) | 0x1000);
    CKvoDictionary<char*, int> dict;
    dict.Add(a, 1);
    dict.Add(b, 2);
    EXPECT_EQ(dict.GetBucketsInUse(), 1u);
    EXPECT_EQ(dict.Find(a)->value, 1);
    EXPECT_EQ(dict.Find(b)->value, 2);
}
