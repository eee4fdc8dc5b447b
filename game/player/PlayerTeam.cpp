// The player's followers: asking an office worker to team up and his answer, joining and
// leaving (with the hint that he was lost), the checks that drop followers left behind, the
// regroup call and the name markers over the followers (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "V7R/ISprite.h"
#include "ai/core/AIBase.h"
#include "ai/workers/AIPawn.h"
#include "ai/core/AIBehaviour.h"
#include "ai/workers/Pawn.h"
#include "player/GameCamera.h"
#include "props/Building.h"
#include "shared/Functor.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float ASK_INPUT_LOCK = 0.5f;
// A worker answers when he stands nearer than this when the question ends.
constexpr float ANSWER_REACH_SQUARED = 80.0f * 80.0f;
// Followers farther than this are dropped before a floor change.
constexpr float TEAM_REACH_SQUARED = 200.0f * 200.0f;
// A follower farther than this that is not following (or has followed too long) strays.
constexpr float STRAY_DISTANCE_SQUARED = 100.0f * 100.0f;
// Compared with the time since the follow behaviour began, on the same clock as PlayClock().
constexpr float STRAY_FOLLOW_CLOCK = 10.0f;
// Zombies this near make the regroup call a call for help.
constexpr float HELP_REACH_SQUARED = 50.0f * 50.0f;
constexpr float LOST_HINT_SECONDS = 2.0f;
// Markers: the name's width per character at 256 pixels, and its scale.
constexpr float MARKER_CHARACTER_WIDTH = 0.04f;
constexpr float MARKER_SCALE = 0.9f;
// A share of the screen height, not pixels: on a screen 720 high the name sits 72 pixels above the
// head.
constexpr float MARKER_RAISE = 0.1f;
constexpr float MARKER_ALPHA = 0.5f;

// The random picks use these arrays' lengths as plain numbers, % 3 here and % 5 for the answers,
// so a line added or removed needs its number changed too.
const char* const ASK_LINES[] = {"Let's team up!", "Come with me!", "Join me!"};
const char* const ANSWER_LINES[] = {"Yeah, let's go!", "  Sure!  ", "Let's go!",
                                    "Let's kick some zombie ass!", "Count on me!"};

// Leaves the teamMates list alone; the callers take the pawn out themselves. The flag and the
// blocker mask are reset before TakeDecision, so the new decision is made as an ordinary worker.
void StopFollowing(CPawn* pPawn)
{
    pPawn->teamMember = false;
    if (pPawn->ai)
    {
        pPawn->ai->blockerMask = CTile::WORKER_MASK;
        pPawn->ai->TakeDecision();
    }
}

CKvoString Joined(const char* a, const CKvoString& b, const char* c)
{
    CKvoString text(a);
    text += b;
    text += c;
    return text;
}
} // namespace

// First half of teaming up: both stop, the player turns to the worker and asks. Nobody joins yet;
// OnTeamUpAsked does that when the question has been spoken.
void CPlayer::AskToTeamUp(CPawn* pWorker)
{
    if (!pWorker)
        return;
    timer = ASK_INPUT_LOCK;
    CVector3D toWorker = pWorker->position - position;
    toWorker.Normalize();
    moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    SetDirection(toWorker);
    heading = toWorker;
    pWorker->currentSpeed = 0.0f;
    // The worker is remembered by name, not by pointer, and looked up again after the question, so
    // one who has gone in the meantime is simply not found.
    teamUpName = pWorker->name;
    CGameCamera::GetInstance()->targetName = pWorker->name;
    Say(ASK_LINES[KvoRand() % 3], teamUpName, new CFunctor<CPlayer>(&CPlayer::OnTeamUpAsked, this),
        false, 0.0f, 0.0f);
}

void CPlayer::OnTeamUpAsked()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (floor)
    {
        auto* pWorker = dynamic_cast<CPawn*>(pWorld->FindEntity(teamUpName.GetText(), false));
        // The order matters: AddTeamMate runs before the distance test, so a worker farther off
        // than the answer reach still joins, only without a reply. A full team or an existing
        // member gives no reply either.
        if (pWorker && AddTeamMate(pWorker) &&
            FlatSquaredDistance(pWorker->position, position) < ANSWER_REACH_SQUARED)
            pWorker->Say(ANSWER_LINES[KvoRand() % 5], name, nullptr, false, 0.0f, 0.0f);
    }
    // Cleared on every path, also when nobody joined, so the camera does not keep the worker as
    // its target.
    CGameCamera::GetInstance()->targetName = "";
    teamUpName = "";
}

// Refuses null, a full team and a pawn already in it, so the list holds neither nulls nor
// duplicates. True means he was added by this very call.
bool CPlayer::AddTeamMate(CPawn* pPawn)
{
    if (!pPawn || teamMates.GetCount() >= MAX_TEAM_MATES || IsTeamMate(pPawn))
        return false;
    teamMates.PushBack(pPawn);
    pPawn->teamMember = true;
    if (pPawn->ai)
    {
        pPawn->ai->blockerMask = CTile::FOLLOWER_MASK;
        pPawn->ai->TeamFollowPlayer();
    }
    return true;
}

// Does nothing for a pawn outside the team, null included. He leaves the list first, so IsTeamMate
// is already false when StopFollowing makes him decide anew.
void CPlayer::RemoveTeamMate(CPawn* pPawn)
{
    if (!IsTeamMate(pPawn))
        return;
    teamMates.Remove(pPawn);
    // No hint while a timeline plays. Otherwise his health picks the text: above 0 he is lost, at
    // 0 or below he is dead.
    if (!CTimeLineManager::GetInstance()->GetCurrent())
    {
        const CKvoString hint = pPawn->health > 0.0f
                                    ? Joined("Orrin has lost |", pPawn->firstName, "|.")
                                    : Joined("|", pPawn->firstName, "| is dead.");
        CGameWorld* pWorld = CGameWorld::GetInstance();
        // A hint already showing the same text keeps its running time instead of starting over.
        if (!(pWorld->hintText == hint))
        {
            pWorld->hintText = hint;
            pWorld->hintDuration = LOST_HINT_SECONDS;
            pWorld->hintElapsed = 0.0f;
        }
    }
    StopFollowing(pPawn);
}

// Releases everybody at once without the lost hints of RemoveTeamMate. The list is emptied only
// after the walk, since clearing it earlier would take away the nodes being visited.
void CPlayer::DisbandTeam()
{
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
        StopFollowing(pNode->value);
    teamMates.Clear();
}

bool CPlayer::IsTeamMate(CPawn* pPawn) const
{
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value == pPawn)
            return true;
    return false;
}

bool CPlayer::IsAnyTeamMateTalking() const
{
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->speech.timeLeft > 0.0f)
            return true;
    return false;
}

// Also drops members whose teamMember flag was cleared elsewhere, however near they are. They are
// gathered first because RemoveTeamMate changes the list, which must not happen while it is
// walked.
void CPlayer::DropDistantTeamMates()
{
    std::vector<CPawn*> dropped;
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
        if (FlatSquaredDistance(pNode->value->position, position) > TEAM_REACH_SQUARED ||
            !pNode->value->teamMember)
            dropped.push_back(pNode->value);
    for (CPawn* pPawn : dropped)
        RemoveTeamMate(pPawn);
}

// Called from Update, so a follower is dropped in the first ordinary frame in which his floor
// differs from the player's. As above, gathering comes before removing.
void CPlayer::RemoveTeamMatesOnOtherFloors()
{
    std::vector<CPawn*> dropped;
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->floor != floor)
            dropped.push_back(pNode->value);
    for (CPawn* pPawn : dropped)
        RemoveTeamMate(pPawn);
}

// Goes by the tile under each follower on his own floor: it must be a lift tile and belong to this
// very lift. A follower without a floor does not count.
bool CPlayer::IsTeamMateInLift(CBaseEntity* pLift) const
{
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
    {
        CPawn* pPawn = pNode->value;
        const CTile* pTile = pPawn->floor ? pPawn->floor->GetTileAt(pPawn->position) : nullptr;
        if (pTile && pTile->liftTile && static_cast<CBaseEntity*>(pTile->lift) == pLift)
            return true;
    }
    return false;
}

bool CPlayer::HasStrayTeamMates() const
{
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
    {
        CPawn* pPawn = pNode->value;
        // Near followers are never strays, nor are those without an AI. At a distance of 120
        // (14400 against 10000) a pawn following for 4 on the clock is fine, but at 11 he counts
        // as stray.
        if (FlatSquaredDistance(pPawn->position, position) <= STRAY_DISTANCE_SQUARED || !pPawn->ai)
            continue;
        const CAIBehaviour* pBehaviour = pPawn->ai->currentBehaviour;
        if (!pBehaviour || pBehaviour->type != EBehaviourType::TeamFollowPlayer ||
            PlayClock() - pPawn->ai->behaviourStartTime > STRAY_FOLLOW_CLOCK)
            return true;
    }
    return false;
}

// Restarts the following even when the player is already talking; only the spoken call is left out
// then.
void CPlayer::Regroup()
{
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
    {
        CPawn* pPawn = pNode->value;
        // Following starts again from the player, stamped with the clock.
        if (auto* pAi = dynamic_cast<CAIPawn*>(pPawn->ai); pAi && pPawn->teamMember)
            pAi->RestartTeamFollow();
    }
    if (speech.timeLeft > 0.0f)
        return;

    int nearZombies = 0;
    if (floor)
        for (auto* pEntry = floor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pZombie = pEntry->value;
            if (pZombie->health > 0.0f && !pZombie->hidden &&
                CVector3D::SqrDist(pZombie->renderedPosition, position) < HELP_REACH_SQUARED)
                ++nearZombies;
        }
    // A single follower is called by his first name. With none or several, buddy stays empty and
    // the general lines are used.
    const bool one = teamMates.GetCount() == 1;
    const CKvoString buddy = one ? teamMates.GetHead()->value->firstName : CKvoString("");
    CKvoString line;
    if (nearZombies > 0)
        switch (KvoRand() % 4)
        {
        case 0:
            line = "A little help here!";
            break;
        case 1:
            line = "I could use some help!";
            break;
        case 2:
            line = one ? Joined("", buddy, "! HELP!") : CKvoString(" Over here! ");
            break;
        default:
            line = " Some assistance! ";
            break;
        }
    else
        switch (KvoRand() % 4)
        {
        case 0:
            line = "Hey! I'm here!";
            break;
        case 1:
            line = one ? Joined("Come on ", buddy, "!") : CKvoString("Come on guys!");
            break;
        case 2:
            line = one ? Joined("Over here ", buddy, "!") : CKvoString("Over here guys!");
            break;
        default:
            line = one ? Joined("", buddy, "! Stay close!") : CKvoString("Stick together!");
        }
    Say(line, "", nullptr, false, 0.0f, 0.0f);
}

// Draws nothing during a fade, a pending floor change or a timeline. Followers who are speaking or
// out of team reach get no marker.
void CPlayer::DrawFollowerMarkers()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!device || device->GetFadePower() != pWorld->fadeTarget || pWorld->IsFloorChangePending() ||
        CTimeLineManager::GetInstance()->GetCurrent())
        return;
    float W = 0.0f, H = 0.0f;
    if (!GetScreenSize(W, H))
        return;
    for (auto* pNode = teamMates.GetHead(); pNode; pNode = pNode->next)
    {
        CPawn* pPawn = pNode->value;
        if (pPawn->speech.timeLeft > 0.0f ||
            CVector3D::SqrDist(pPawn->position, position) > TEAM_REACH_SQUARED)
            continue;
        const CKvoString& text = pPawn->firstName;
        // Width as a share of the screen: 5 characters at W = 1024 give 5 * 0.04 * 0.25 * 0.9 =
        // 0.045. It serves to centre the name and to keep its right end on the screen.
        const float width =
            float(text.GetLength()) * MARKER_CHARACTER_WIDTH * (256.0f / W) * MARKER_SCALE;
        CVector3D head(0.0f, 0.0f, 0.0f);
        if (pPawn->model)
        {
            CMatrix4x4 bone;
            pPawn->model->GetBoneMatrix(&bone, "head");
            pPawn->LocalToWorld(head, bone.GetTranslation());
        }
        int pixel[2] = {0, 0};
        device->WorldToScreen(&head, pixel);
        const float ax = float(pixel[0]) / W, ay = float(pixel[1]) / H - MARKER_RAISE;
        float left = ax - width / 2.0f, top = ay - 15.0f / H;
        const float wantedLeft = left, wantedTop = top;
        // Keeps a margin of 16 pixels at the sides and top and 32 at the bottom. The inner max
        // stops the upper bound from falling below the lower one for a very wide name, which
        // std::clamp does not allow.
        left = std::clamp(left, 16.0f / W, std::max(16.0f / W, 1.0f - 16.0f / W - width));
        top = std::clamp(top, 16.0f / H, std::max(16.0f / H, 1.0f - 32.0f / H));
        const float px = 1.0f / W, py = 1.0f / H;
        // Four black copies, each one pixel off, form the outline; the yellow name must come after
        // them to lie on top.
        const float offsets[4][2] = {{-px, 0.0f}, {px, 0.0f}, {0.0f, -py}, {0.0f, py}};
        for (const auto& o : offsets)
            device->PrintTextScaled(0, left + o[0], top + o[1], 0.0f, 0.0f, 0.0f, MARKER_ALPHA,
                                    MARKER_SCALE, "%s", text.GetText());
        device->PrintTextScaled(0, left, top, 1.0f, 1.0f, 0.0f, MARKER_ALPHA, MARKER_SCALE, "%s",
                                text.GetText());
        if (!targetArrow)
            continue;
        // The name was pushed in from the screen edge, so the arrow turns toward where it would
        // have been.
        if (left != wantedLeft || top != wantedTop)
        {
            CVector3D toTrue(wantedLeft - left, wantedTop - top, 0.0f);
            toTrue.Normalize();
            // Screen y grows downward, so straight down is angle 0. A target to the left gives
            // acos(0), a positive quarter turn, and one to the right the same turn made negative.
            float angle = std::acos(std::clamp(toTrue.y, -1.0f, 1.0f));
            if (toTrue.x >= 0.0f)
                angle = -angle;
            targetArrow->SetRotation(angle);
        }
        // The arrow is centred under the name, 15 pixels below its top.
        targetArrow->SetPosition(left + width / 2.0f - targetArrow->GetWidth() / 2.0f,
                                 top + 15.0f / H);
        targetArrow->Draw(false);
    }
}
