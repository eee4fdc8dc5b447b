// The byte cursor and writer: values round trip little-endian, and a read past the end fails,
// keeps failing and says where.
#include "shared/ByteCursor.h"

#include <gtest/gtest.h>

// Writes values with CByteWriter and reads them back through CByteCursor, then gives the cursor
// short arrays that run out or carry a bad length. The bytes hold no type marks, so reads must
// follow the order and widths of the writes. A cursor's first failure is final, which is why each
// failing case gets a cursor of its own.
TEST(ByteCursor, ValuesWrittenAreReadBackLittleEndian)
{
    CByteWriter writer;
    writer.WriteU32(0x01020304u);
    writer.WriteI32(-2);
    writer.WriteU16(0xa0b0);
    writer.WriteFloat(-1.5f);
    writer.WriteFixedString("abc", 5);
    EXPECT_TRUE(writer.WriteCountedString("desk1", 255));
    const std::vector<unsigned char>& bytes = writer.Bytes();
    // 26 bytes in all. The fixed string fills its 5 bytes whatever its text, and the counted one
    // takes a 2-byte length plus 5 characters. The check is fatal because the lines below index
    // into the bytes.
    ASSERT_EQ(bytes.size(), 4u + 4 + 2 + 4 + 5 + 2 + 5);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    // The uint16 starts at offset 8, after two 4-byte values, with its low byte first.
    EXPECT_EQ(bytes[8], 0xb0);

    CByteCursor cursor(bytes.data(), bytes.size());
    uint32_t u32 = 0;
    int32_t i32 = 0;
    uint16_t u16 = 0;
    float f = 0.0f;
    std::string fixed, counted;
    EXPECT_TRUE(cursor.ReadU32(&u32) && cursor.ReadI32(&i32) && cursor.ReadU16(&u16) &&
                cursor.ReadFloat(&f) && cursor.ReadFixedString(5, &fixed) &&
                cursor.ReadCountedString(&counted, 255));
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u16, 0xa0b0);
    EXPECT_EQ(f, -1.5f);
    EXPECT_EQ(fixed, "abc");
    EXPECT_EQ(counted, "desk1");
    // Nothing left over shows that every read took as many bytes as its write produced.
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_FALSE(cursor.Failed());
}

TEST(ByteCursor, AShortReadFailsLeavesItsOutputAndEveryLaterReadFails)
{
    const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
    CByteCursor cursor(bytes, sizeof(bytes));
    uint32_t value = 7;
    ASSERT_TRUE(cursor.ReadU32(&value));
    // The first read used 4 of the 6 bytes, so 2 remain. The output still holds 0x04030201 from
    // that read.
    EXPECT_FALSE(cursor.ReadU32(&value));
    EXPECT_EQ(value, 0x04030201u);
    EXPECT_EQ(cursor.Error(), "at byte 4: a uint32 needs 4 bytes, 2 left");
    uint16_t small = 9;
    EXPECT_FALSE(cursor.ReadU16(&small)); // would fit, but the cursor has failed
    EXPECT_EQ(small, 9);
    // The message is still that of the first failure, not one about the uint16.
    EXPECT_EQ(cursor.Error(), "at byte 4: a uint32 needs 4 bytes, 2 left");

    // A null pointer counts as no bytes, whatever size is passed with it.
    CByteCursor empty(nullptr, 100);
    EXPECT_EQ(empty.Remaining(), 0u);
    EXPECT_FALSE(empty.Skip(1));
}

TEST(ByteCursor, CountedStringsAreBoundedOnBothSides)
{
    CByteWriter writer;
    // The writer reports the overlong string but still writes it cut to the limit: a 2-byte length
    // and 255 characters.
    EXPECT_FALSE(writer.WriteCountedString(std::string(300, 'x'), 255));
    EXPECT_EQ(writer.Bytes().size(), 2u + 255);

    // A length above the limit fails where the length stands, before its bytes are read.
    const unsigned char tooLong[] = {0, 0, 0x2c, 0x01, 'x'};
    CByteCursor cursor(tooLong, sizeof(tooLong));
    std::string value = "kept";
    ASSERT_TRUE(cursor.Skip(2));
    EXPECT_FALSE(cursor.ReadCountedString(&value, 255));
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(cursor.Error(), "at byte 2: a string length of 300 is above 255");
    // The cursor stays in front of the length bytes 0x2c 0x01 (300) instead of moving past them.
    EXPECT_EQ(cursor.Position(), 2u);

    const unsigned char cut[] = {3, 0, 'a', 'b'};
    CByteCursor cutCursor(cut, sizeof(cut));
    EXPECT_FALSE(cutCursor.ReadCountedString(&value, 255));
    // Here the length 3 is acceptable and is consumed, so the error stands at byte 2, where the
    // characters begin.
    EXPECT_EQ(cutCursor.Error(), "at byte 2: a string needs 3 bytes, 2 left");
}

TEST(ByteCursor, ViewsAndSeeksStayInsideTheBytes)
{
    const unsigned char bytes[] = {9, 1, 2, 3, 4};
    CByteCursor cursor(bytes, sizeof(bytes));
    uint8_t first = 0;
    const unsigned char* view = nullptr;
    ASSERT_TRUE(cursor.ReadU8(&first) && cursor.View(3, &view));
    EXPECT_EQ(first, 9);
    EXPECT_EQ(view, bytes + 1); // in place, not copied
    // Seek takes a position from the start and may go backwards: the cursor was at 4, and from 1
    // there are 4 bytes left.
    ASSERT_TRUE(cursor.Seek(1));
    EXPECT_EQ(cursor.Remaining(), 4u);
    ASSERT_TRUE(cursor.Seek(sizeof(bytes))); // the end itself is a place

    CByteCursor far(bytes, sizeof(bytes));
    ASSERT_TRUE(far.Skip(2));
    EXPECT_FALSE(far.Seek(6));
    // The message gives both the place the cursor stood and the place it was asked to go.
    EXPECT_EQ(far.Error(), "at byte 2: byte 6 lies past the end of 5 bytes");
    CByteCursor cut(bytes, sizeof(bytes));
    EXPECT_FALSE(cut.View(6, &view));
    EXPECT_EQ(cut.Error(), "at byte 0: a block needs 6 bytes, 5 left");
}
