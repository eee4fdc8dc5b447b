// The floor file's reader and writer: records round trip byte for byte, the empty file is
// 8 bytes, and damaged files (long names, counts the file cannot hold, cuts, numbers that are
// not finite) are refused with the place named.
#include "floor/FloorFileRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
// Checks the floor format in memory by writing records with WriteFloorFile, reading the bytes back
// with ReadFloorFile and comparing the records or the reason text. SampleFloor supplies two
// entities and one trigger, which the tests use as they are, change in a field, or damage once
// written. The layout they rely on is a four-byte entity count, the entities, a four-byte trigger
// count, then the triggers, with a two-byte length before each string. Nothing touches the disk,
// and no state passes from one test to another.
STFloorFile SampleFloor()
{
    STFloorFile file;
    STFloorEntityRecord desk;
    desk.typeName = "desk1";
    desk.name = "desk_a";
    desk.position.Set(16.0f, 0.0f, -32.5f);
    desk.heading.Set(0.0f, 0.0f, 1.0f);
    desk.facing.Set(1.0f, 0.0f, 0.0f);
    desk.rotation.Set(0.0f, 1.5707964f, 0.0f);
    desk.health = 100.0f;
    file.entities.push_back(desk);
    STFloorEntityRecord pawn = desk;
    pawn.typeName = "pawn_final";
    // An empty name is legal: it is stored as a length of 0 with no bytes after it.
    pawn.name = "";
    pawn.health = 0.25f;
    file.entities.push_back(pawn);
    STFloorTriggerRecord trigger;
    trigger.name = "trgstart";
    trigger.centre.Set(-8.0f, 25.0f, 40.0f);
    trigger.size.Set(100.0f, 50.0f, 5.0f);
    file.triggers.push_back(trigger);
    return file;
}
} // namespace

TEST(FloorFile, RecordsRoundTripByteForByte)
{
    const std::vector<unsigned char> bytes = WriteFloorFile(SampleFloor());
    // The 4 in each entity's sum is its two string lengths, and the 52 is 13 floats: three for
    // each of four vectors, and the health. That gives 4 + 67 + 66 + 4 + 34 = 175 bytes, so a
    // change to the format must change this sum too.
    ASSERT_EQ(bytes.size(), 4u + (4 + 5 + 6 + 52) + (4 + 10 + 0 + 52) + 4 + (2 + 8 + 24));
    STFloorFile read;
    std::string reason;
    ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &read, &reason)) << reason;
    ASSERT_EQ(read.entities.size(), 2u);
    ASSERT_EQ(read.triggers.size(), 1u);
    EXPECT_EQ(read.entities[0].typeName, "desk1");
    EXPECT_EQ(read.entities[0].name, "desk_a");
    EXPECT_EQ(read.entities[0].position.z, -32.5f);
    EXPECT_EQ(read.entities[0].rotation.y, 1.5707964f);
    // The 52 bytes have no room for a w, so this 1 does not come from the file.
    EXPECT_EQ(read.entities[0].rotation.w, 1.0f);
    EXPECT_EQ(read.entities[1].name, "");
    EXPECT_EQ(read.entities[1].health, 0.25f);
    EXPECT_EQ(read.triggers[0].name, "trgstart");
    EXPECT_EQ(read.triggers[0].size.z, 5.0f);
    // Writing the records again also covers the fields not compared one by one above, such as
    // heading and facing.
    EXPECT_EQ(WriteFloorFile(read), bytes);

    const std::vector<unsigned char> empty = WriteFloorFile(STFloorFile());
    EXPECT_EQ(empty, std::vector<unsigned char>(8, 0));
    // The sample floor is still in read here, so the empty lists below show that a read replaces
    // old contents and does not add to them.
    EXPECT_TRUE(ReadFloorFile(empty.data(), empty.size(), &read, &reason)) << reason;
    EXPECT_TRUE(read.entities.empty() && read.triggers.empty());
}

TEST(FloorFile, ANameAbove255BytesIsCutOnWriteAndRefusedOnRead)
{
    STFloorFile file = SampleFloor();
    file.entities[0].name = std::string(300, 'n');
    std::vector<std::string> cut;
    const std::vector<unsigned char> bytes = WriteFloorFile(file, &cut);
    // One entry for the one name that was cut, with its length from before the cut.
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size(), 300u);
    STFloorFile read;
    std::string reason;
    ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &read, &reason)) << reason;
    EXPECT_EQ(read.entities[0].name, std::string(255, 'n'));

    // Hand-made records whose stored length is 256 or 300, for a type name, a name and a
    // trigger name.
    for (const uint16_t length : {uint16_t(256), uint16_t(300)})
    {
        // The low byte of the length goes first: 256 is stored as 0x00, 0x01 and 300 as 0x2c,
        // 0x01.
        std::vector<unsigned char> typeTooLong = {
            1, 0, 0, 0, uint8_t(length), uint8_t(length >> 8)};
        // Enough filler for the rest of the record and the trigger count, so the refusal must come
        // from the length limit and not from a lack of bytes.
        typeTooLong.resize(typeTooLong.size() + length + 2 + 52 + 4, 'x');
        // No entities and one trigger, so the first string the reader meets is the trigger's name.
        std::vector<unsigned char> triggerTooLong = {
            0, 0, 0, 0, 1, 0, 0, 0, uint8_t(length), uint8_t(length >> 8)};
        triggerTooLong.resize(triggerTooLong.size() + length + 24, 'x');
        for (const auto& bad : {typeTooLong, triggerTooLong})
        {
            reason.clear();
            // Filled beforehand so that the check for empty lists proves that a refused read
            // clears its output.
            read = SampleFloor();
            EXPECT_FALSE(ReadFloorFile(bad.data(), bad.size(), &read, &reason)) << length;
            EXPECT_NE(reason.find("length of " + std::to_string(length)), std::string::npos)
                << reason;
            EXPECT_TRUE(read.entities.empty() && read.triggers.empty());
        }
    }
    // Starts from the valid file with the 255-byte name. That name's length sits at 4 for the
    // count + 2 for the type's length + 5 for "desk1" = byte 11. The reason must give the same
    // place: where the length starts, not where it ends.
    std::vector<unsigned char> nameTooLong = bytes;
    nameTooLong[4 + 2 + 5] = 0x00; // the name's length 255 becomes 256
    nameTooLong[4 + 2 + 5 + 1] = 0x01;
    EXPECT_FALSE(ReadFloorFile(nameTooLong.data(), nameTooLong.size(), &read, &reason));
    EXPECT_EQ(reason, "entity record 0, at byte 11: a string length of 256 is above 255");
}

TEST(FloorFile, CountsTheFileCannotHoldAndEveryCutAreRefusedWithTheirPlace)
{
    // A count of 0x7fffffff, low byte first, with 8 bytes after it. A reader that took it at its
    // word could try to make room for two billion records.
    const unsigned char hugeEntities[] = {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0};
    // No entities, then the same count for triggers with 3 bytes left.
    const unsigned char hugeTriggers[] = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 1, 0, 'x'};
    STFloorFile read;
    std::string reason;
    EXPECT_FALSE(ReadFloorFile(hugeEntities, sizeof(hugeEntities), &read, &reason));
    // For a count, the place given is the byte after it, where the first record would begin.
    EXPECT_EQ(reason, "at byte 4: a count of 2147483647 entities is more than the 8 bytes left "
                      "can hold");
    EXPECT_FALSE(ReadFloorFile(hugeTriggers, sizeof(hugeTriggers), &read, &reason));
    EXPECT_NE(reason.find("2147483647 triggers"), std::string::npos) << reason;

    // Cuts at 20 offsets spread over a file of entities and triggers, and a byte too many.
    const std::vector<unsigned char> bytes = WriteFloorFile(SampleFloor());
    for (size_t i = 0; i < 20; ++i)
    {
        // Spreads the sizes over 0 to 174 of the 175 bytes: i = 1 gives 174 / 19 = 9, and i = 19
        // gives 174, one byte short. The full size is never reached, so each of these reads must
        // fail.
        const size_t size = i * (bytes.size() - 1) / 19;
        reason.clear();
        EXPECT_FALSE(ReadFloorFile(bytes.data(), size, &read, &reason)) << size;
        EXPECT_NE(reason.find("at byte "), std::string::npos) << size << " " << reason;
    }
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadFloorFile(longer.data(), longer.size(), &read, &reason));
    EXPECT_EQ(reason,
              "at byte " + std::to_string(bytes.size()) + ": 1 bytes after the last record");
    // A null pointer is refused even with a size that would fit the empty file.
    EXPECT_FALSE(ReadFloorFile(nullptr, 8, &read, &reason));
}

TEST(FloorFile, ANumberThatIsNotFiniteIsRefusedNamingTheRecordAndItsField)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    struct STCase
    {
        const char* field;
        // Spoils one number of a fresh sample floor. The lambdas hold nan and endless by
        // reference, so the cases must not outlive this test.
        std::function<void(STFloorFile&)> spoil;
        const char* reason;
    };
    // NaN and both infinities appear, in different components, so a check for NaN alone or of x
    // alone would not pass. The second entity has no name, so its reason shows empty quotes and
    // the index and type tell which one it is.
    const STCase cases[] = {
        {"position", [&](STFloorFile& f) { f.entities[0].position.y = nan; },
         "entity record 0 \"desk_a\" (desk1): its position is not a finite number"},
        {"heading", [&](STFloorFile& f) { f.entities[1].heading.x = -endless; },
         "entity record 1 \"\" (pawn_final): its heading is not a finite number"},
        {"facing", [&](STFloorFile& f) { f.entities[0].facing.z = nan; },
         "entity record 0 \"desk_a\" (desk1): its facing is not a finite number"},
        {"rotation", [&](STFloorFile& f) { f.entities[0].rotation.y = endless; },
         "entity record 0 \"desk_a\" (desk1): its rotation is not a finite number"},
        {"health", [&](STFloorFile& f) { f.entities[1].health = nan; },
         "entity record 1 \"\" (pawn_final): its health is not a finite number"},
        {"centre", [&](STFloorFile& f) { f.triggers[0].centre.x = nan; },
         "trigger record 0 \"trgstart\": its centre is not a finite number"},
        {"size", [&](STFloorFile& f) { f.triggers[0].size.z = endless; },
         "trigger record 0 \"trgstart\": its size is not a finite number"},
    };
    for (const STCase& c : cases)
    {
        // The cases share the same checks, so a failure needs the field's name beside it.
        SCOPED_TRACE(c.field);
        STFloorFile file = SampleFloor();
        c.spoil(file);
        // The writer stores such numbers without complaint; it is the reader that refuses them.
        const std::vector<unsigned char> bytes = WriteFloorFile(file);
        STFloorFile read;
        std::string reason;
        EXPECT_FALSE(ReadFloorFile(bytes.data(), bytes.size(), &read, &reason));
        EXPECT_EQ(reason, c.reason);
        // The trigger cases fail after two good entities, and those must not be left in the output
        // either.
        EXPECT_TRUE(read.entities.empty());
        EXPECT_TRUE(read.triggers.empty());
    }
}
