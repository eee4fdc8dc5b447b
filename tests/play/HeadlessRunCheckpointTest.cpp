// The checkpoint file in play, headless at full speed, each run with a documents folder of its
// own: play continues from the record in the save folder, the script's `checkpoint` restarts
// play where it says and leaves its record behind, and a short file is refused with one message
// while play begins as a new game.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include "story/ProgressFile.h"
#include "story/ProgressFileRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{
constexpr const char* SCRIPT = MRVN_PLAY_SCRIPTS "/story_checkpoint.play";

std::string Record(const CVector3D& position, int floor, int state,
                   const CGameStateManager& fields = CGameStateManager())
{
    STProgressPlace place;
    place.position = position;
    place.floor = floor;
    place.state = state;
    const std::vector<unsigned char> bytes = EncodeProgress(place, fields);
    return std::string(bytes.begin(), bytes.end());
}

int LinesNaming(const std::string& text, const std::string& name)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(name) != std::string::npos;
    return count;
}

float Distance(const std::string& point, const CVector3D& to)
{
    return std::sqrt(CVector3D::SqrDist(ProbePoint(point), to));
}
} // namespace

TEST(HeadlessRunCheckpoint, PlayContinuesFromTheSavedRecordAndTheScriptsCheckpointRestartsThere)
{
    const CVector3D saved(-140.0f, 0.0f, 280.0f), checkpoint(-100.0f, 0.0f, -120.0f);
    const STRun run = RunHeadless(SCRIPT, {}, false, {{PROGRESS_FILE_NAME, Record(saved, 2, 1)}});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    const std::string &continued = run.probes[0], &restarted = run.probes[1];
    EXPECT_EQ(ProbeField(continued, "state"), "1") << continued;
    EXPECT_EQ(ProbeField(continued, "floor"), "floor2.ssd") << continued;
    EXPECT_LE(Distance(ProbeField(continued, "player"), saved), 40.0f) << continued;
    EXPECT_EQ(ProbeField(restarted, "state"), "10") << restarted;
    EXPECT_EQ(ProbeField(restarted, "floor"), "floor5.ssd") << restarted;
    EXPECT_LE(Distance(ProbeField(restarted, "player"), checkpoint), 40.0f) << restarted;

    const auto file = run.saveFiles.find(PROGRESS_FILE_NAME);
    ASSERT_NE(file, run.saveFiles.end());
    const std::string& bytes = file->second;
    STProgressPlace place;
    CGameStateManager fields;
    std::string why;
    ASSERT_TRUE(DecodeProgress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                               &place, &fields, &why))
        << why;
    EXPECT_EQ(place.floor, 5);
    EXPECT_EQ(place.state, 10);
    EXPECT_EQ(fields.m_mikeCount, 2);
    EXPECT_EQ(bytes[32], 1) << "mikeMet";
    // Nothing else: the fields not named are 0, the point is the script's.
    CGameStateManager named;
    named.m_mikeCount = 2;
    named.m_mikeMet = true;
    EXPECT_EQ(bytes, Record(checkpoint, 5, 10, named));
}

TEST(HeadlessRunCheckpoint, AShortFileIsRefusedWithOneMessageAndPlayBeginsAsANewGame)
{
    const std::string shortFile = Record(CVector3D(-140.0f, 0.0f, 280.0f), 3, 12).substr(0, 31);
    const STRun run = RunHeadless(SCRIPT, {}, false, {{PROGRESS_FILE_NAME, shortFile}});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesNaming(run.err, PROGRESS_FILE_NAME), 1) << run.err;
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    EXPECT_EQ(ProbeField(run.probes[0], "state"), "0") << run.probes[0];
    EXPECT_EQ(ProbeField(run.probes[0], "floor"), "floor2.ssd") << run.probes[0];
}
