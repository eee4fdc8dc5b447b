// CKvoString: the null/empty distinction, case-blind equality, concatenation and appending
// (short, long and onto itself), and Split.
#include "shared/KvoString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Each piece as text, with null pieces shown as "<null>".
std::vector<std::string> Pieces(const char* text, const char* delimiter)
{
    CKvoList<CKvoString> out;
    CKvoString::Split(text, delimiter, out);
    std::vector<std::string> pieces;
    // A std::string cannot be built from a null pointer, so a marker text is used, which also
    // keeps a null piece apart from an empty one when results are compared.
    for (auto* p = out.GetHead(); p; p = p->next)
        pieces.push_back(p->value.m_pText ? p->value.m_pText : "<null>");
    return pieces;
}
} // namespace

TEST(KvoString, NullAndEmptyAreDifferentValues)
{
    const CKvoString null1, null2;
    const CKvoString empty("");
    EXPECT_EQ(null1.m_pText, nullptr);
    ASSERT_NE(empty.m_pText, nullptr);
    EXPECT_STREQ(empty.m_pText, "");
    EXPECT_FALSE(null1 == "");
    EXPECT_TRUE(null1 != "");
    EXPECT_TRUE(null1 == null2);
    // The cast makes the operand a null text of type const char*, so this compares with a text and
    // not with another CKvoString.
    EXPECT_TRUE(null1 == static_cast<const char*>(nullptr));
    EXPECT_FALSE(null1 == empty);
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(empty == CKvoString(""));
    EXPECT_FALSE(empty == static_cast<const char*>(nullptr));
    // Both lengths are 0, so the length cannot tell null from empty; only m_pText or a comparison
    // can.
    EXPECT_EQ(null1.GetLength(), 0);
    EXPECT_EQ(empty.GetLength(), 0);

    // Copies keep the distinction; so does assignment.
    EXPECT_EQ(CKvoString(null1).m_pText, nullptr);
    EXPECT_STREQ(CKvoString(empty).m_pText, "");
    CKvoString s("text");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.m_pText, nullptr);
    // Assigning the empty text after null must give a real buffer again, so that the null
    // assignment below has something to clear.
    s = "";
    ASSERT_NE(s.m_pText, nullptr);
    s = null1;
    EXPECT_EQ(s.m_pText, nullptr);
    s.Set(nullptr, 3); // a null text with a length: the empty text
    EXPECT_STREQ(s.m_pText, "");
}

TEST(KvoString, EqualityIgnoresCase)
{
    const char* const forms[] = {"Relax", "relax", "RELAX"};
    for (const char* a : forms)
    {
        for (const char* b : forms)
        {
            EXPECT_TRUE(CKvoString(a) == CKvoString(b)) << a << " " << b;
            EXPECT_TRUE(CKvoString(a) == b);
            EXPECT_FALSE(CKvoString(a) != CKvoString(b));
            EXPECT_FALSE(CKvoString(a) != b);
        }
    }
    EXPECT_FALSE(CKvoString("Relax") == "Relaxed");
    EXPECT_TRUE(CKvoString("Relax") != "Relaxed");
    // '[' and '{' differ by 32, just as 'A' and 'a' do, so folding by that bit without testing for
    // a letter would make these equal.
    EXPECT_FALSE(CKvoString("a[") == "A{"); // only letters fold
    // These two bytes are also 32 apart, but lie outside A to Z and must stay different.
    EXPECT_FALSE(CKvoString("\xc9") == "\xe9");
}

TEST(KvoString, AssigningItsOwnTextIsSafe)
{
    CKvoString s("gui_back01");
    // Kept only to compare addresses; it must not be read once the assignment from inside the
    // buffer has replaced the text.
    const char* buffer = s.m_pText;
    s = s.m_pText; // the same pointer: nothing changes
    EXPECT_EQ(s.m_pText, buffer);
    s = s;
    EXPECT_EQ(s.m_pText, buffer);
    s = s.m_pText + 4; // a text inside the buffer is copied before the buffer goes
    EXPECT_STREQ(s.m_pText, "back01");
    // The source lies in the string's own buffer and does not end after three characters: from
    // "back01", offset 1 and length 3 give "ack".
    s.Set(s.m_pText + 1, 3);
    EXPECT_STREQ(s.m_pText, "ack");
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(KvoString, Concatenation)
{
    const CKvoString a("a"), null, empty("");
    EXPECT_STREQ((a + null).m_pText, "a");
    EXPECT_STREQ((null + a).m_pText, "a");
    EXPECT_EQ((null + null).m_pText, nullptr);
    EXPECT_EQ((empty + empty).m_pText, nullptr); // two empty texts give nothing
    // Concatenation does not keep the null/empty distinction, so a caller may get a null m_pText
    // even when neither operand was null.
    EXPECT_EQ((empty + "").m_pText, nullptr);
    EXPECT_STREQ((a + "bc").m_pText, "abc");
    EXPECT_STREQ(("xy" + a).m_pText, "xya");
    EXPECT_STREQ((a + static_cast<const char*>(nullptr)).m_pText, "a");
    EXPECT_STREQ((CKvoString("Anm/") + CKvoString("walk") + ".anm").m_pText, "Anm/walk.anm");
}

TEST(KvoString, Appending)
{
    CKvoString null;
    null += "";
    // The length decides, not the text: 0 appends nothing, and the string stays null instead of
    // becoming empty.
    null.Append("abc", 0);
    null += CKvoString();
    EXPECT_EQ(null.m_pText, nullptr); // nothing appended: still null

    CKvoString s("ab");
    s += "";
    // A negative length is treated like 0 and leaves the text alone.
    s.Append("zz", -1);
    EXPECT_STREQ(s.m_pText, "ab");
    s += 'c';
    s += CKvoString("de");
    s.Append("fgh", 2);
    EXPECT_STREQ(s.m_pText, "abcdefg");

    CKvoString fromNull;
    fromNull += 'x';
    EXPECT_STREQ(fromNull.m_pText, "x");

    // The long path: 300 characters and more.
    std::string expected(300, 'L');
    CKvoString longText(expected.c_str());
    longText += "tail";
    // The reference text follows every append: 304 characters here, and twice that after the
    // string is appended to itself below.
    expected += "tail";
    EXPECT_EQ(longText.GetLength(), 304);
    EXPECT_EQ(std::string(longText.m_pText), expected);

    // Appending a string to itself, short and long.
    CKvoString twice("ab");
    // Source and destination are the same buffer, so the old text must still be readable while the
    // longer one is built.
    twice += twice;
    EXPECT_STREQ(twice.m_pText, "abab");
    // The same with a part of the text: two characters from offset 1 of "abab" are "ba", giving
    // "ababba".
    twice.Append(twice.m_pText + 1, 2);
    EXPECT_STREQ(twice.m_pText, "ababba");
    longText += longText;
    EXPECT_EQ(std::string(longText.m_pText), expected + expected);
}

TEST(KvoString, SplitCases)
{
    struct Case
    {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    };
    // A leading or doubled delimiter yields an empty piece, but a final one does not open another:
    // "a|b|" gives two pieces, and "||" gives two, not three. A null or empty text gives no
    // pieces, while a null or empty delimiter gives the whole text as one.
    const Case cases[] = {
        {"a|b|c", "|", {"a", "b", "c"}},
        {"a||b", "|", {"a", "", "b"}},
        {"a|b|", "|", {"a", "b"}},
        {"|a", "|", {"", "a"}},
        {"||", "|", {"", ""}},
        {"", "|", {}},
        {nullptr, "|", {}},
        {"abc", "|", {"abc"}},
        {"1280 x 720", " x ", {"1280", "720"}},
        {"Textures/FX/spark.dds", "/", {"Textures", "FX", "spark.dds"}},
        {"abc", "", {"abc"}},
        {"abc", nullptr, {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pieces(c.text, c.delimiter), c.pieces)
            << (c.text ? c.text : "<null>") << " by " << (c.delimiter ? c.delimiter : "<null>");

    // Pieces go to the tail of what the list already holds.
    CKvoList<CKvoString> out;
    out.PushBack("first");
    CKvoString::Split("x|y", "|", out);
    // One piece was already there and two were added; a Split that cleared the list first would
    // leave 2.
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_TRUE(out.GetTail()->value == "y");
}
