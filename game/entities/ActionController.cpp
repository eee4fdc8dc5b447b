// The action controller (see ActionController.h).
#include "entities/ActionController.h"

#include "V7R/IModel.h"
#include "entities/BaseEntity.h"

#include <cmath>
#include <cstring>

// Keeps an entity's named actions, chooses which one plays and advances it in time. PlayAction
// looks up a name and applies the priority test, SetAction makes the switch and tells the owner,
// and Update poses the model, reports the frames passed and chains through SetAction. The owner's
// hooks run inside SetAction and Update and may switch again, so the current action and its time
// are updated before they are called. Actions can be added only once the owner has its model.
CActionController::CActionController(CBaseEntity* pOwner) : owner(pOwner), actions(ACTION_BUCKETS)
{
    defaultName = "";
}

CActionController::~CActionController()
{
    for (auto* pEntry = actions.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    actions.Clear();
    current = nullptr;
}

CAction* CActionController::AddAction(const char* name, const char* nextName, int loop,
                                      int priority, float speedFactor, bool locked,
                                      bool noCollision, bool pushable)
{
    if (!owner || !owner->model || !name)
        return nullptr;
    // The model builds the file name from its own folder; a missing file leaves the action
    // without an animation, and such an action never advances.
    owner->model->LoadAnimation(name);
    CAction* pAction = new CAction();
    pAction->name = name;
    pAction->nextName = nextName ? nextName : "";
    pAction->loop = loop;
    pAction->priority = priority;
    pAction->speedFactor = speedFactor;
    pAction->locked = locked;
    pAction->noCollision = noCollision;
    pAction->pushable = pushable;
    actions.Add(name, pAction);
    return pAction;
}

CAction* CActionController::GetAction(const char* name) const
{
    if (!name)
        return nullptr;
    auto* pEntry = actions.Find(name);
    return pEntry ? pEntry->value : nullptr;
}

void CActionController::SetAction(CAction* pAction)
{
    if (!pAction)
        return;
    // Names are compared, so asking for the running action again does not restart it.
    if (current && current->name == pAction->name)
        return;
    CKvoString oldName;
    if (current)
    {
        oldName = current->name;
        current->elapsed = 0.0f;
    }
    // Without a model the old action stays current (only its time went back to 0).
    if (owner && owner->model)
    {
        current = pAction;
        owner->OnActionChanged(oldName.GetText(), pAction->name.GetText());
    }
}

void CActionController::PlayAction(const char* name, bool force)
{
    if (!owner)
        return;
    CAction* pAction = GetAction(name);
    if (!pAction)
        return;
    // Equal priority is enough to take over: a current action of priority 2 yields to 2 and 3, and
    // to 1 only by force.
    if (!current || ((force || pAction->priority >= current->priority) && pAction != current))
        SetAction(pAction);
}

void CActionController::PlayDefaultAction(bool force)
{
    PlayAction(defaultName.GetText(), force);
}

bool CActionController::IsPlaying(const char* name) const
{
    if (!name)
        return false;
    CAction* pAction = GetAction(name);
    if (!pAction)
        return current == nullptr;
    return pAction == current;
}

bool CActionController::IsPlayingLike(const char* text) const
{
    if (!current || !text || !current->name.GetText())
        return false;
    return std::strstr(current->name.GetText(), text) != nullptr;
}

int CActionController::GetFrame() const
{
    return current ? static_cast<int>(current->elapsed * FRAMES_PER_SECOND) : 0;
}

int CActionController::GetFrameCount() const
{
    if (!current || !owner || !owner->model)
        return 0;
    return static_cast<int>(owner->model->GetAnimationEnd(current->name.GetText()) *
                            FRAMES_PER_SECOND);
}

void CActionController::SetFrame(int frame)
{
    // Frame 15 becomes 0.5 s. Update counts on from there, so the frames jumped over are not
    // reported.
    if (current)
        current->elapsed = static_cast<float>(frame) / FRAMES_PER_SECOND;
}

CKvoString CActionController::GetAnimationName() const
{
    if (!owner || !owner->model)
        return CKvoString("");
    const char* pszName = owner->model->GetAnimationName();
    return CKvoString(pszName ? pszName : "");
}

void CActionController::Update(float dt)
{
    if (paused)
        return;
    const float speed = owner ? owner->animationSpeed : 1.0f;
    // At most one frame of animation time per update at normal speed.
    const float maxStep = speed / FRAMES_PER_SECOND;
    // The speed counts twice, in this limit and in the step below: at speed 2 a long dt becomes
    // 1/15 s and the action moves 2/15 s, four frames, so the loop below can report several.
    if (dt > maxStep)
        dt = maxStep;
    if (!current || !owner || !owner->model)
        return;

    CAction* pAction = current;
    const char* pszName = pAction->name.GetText();
    IModel* pModel = owner->model;
    // The model shows the time before this update's step; timeScale changes only the pose, not the
    // frames counted.
    pModel->SetAnimation(pszName, pAction->elapsed * pAction->timeScale);
    const float start = pModel->GetAnimationStart(pszName);
    const float end = pModel->GetAnimationEnd(pszName);
    if (end < 0.0f || start < 0.0f)
        return; // the model lacks the animation: the action never advances

    const int oldFrame = static_cast<int>(pAction->elapsed * FRAMES_PER_SECOND);
    const float newElapsed = pAction->elapsed + speed * dt;
    const int newFrame = static_cast<int>(newElapsed * FRAMES_PER_SECOND);
    // The last frame that starts before the end.
    const int lastFrame = static_cast<int>(std::ceil(end * FRAMES_PER_SECOND)) - 1;
    // Past the end the time restarts at 0 and the overshoot is dropped; newFrame keeps the value
    // from before, so the chaining test below still sees the end.
    pAction->elapsed = newElapsed <= end ? newElapsed : 0.0f;
    if (newFrame == oldFrame)
        return;

    // With an end of 1 s lastFrame is 29: going from frame 28 to 30 reports 29 alone.
    const int lastReported = newFrame < lastFrame ? newFrame : lastFrame;
    for (int i = oldFrame + 1; i <= lastReported; ++i)
    {
        // The owner may switch actions inside the hook; each call names the current one.
        const char* pszCurrent = current ? current->name.GetText() : pszName;
        owner->OnActionFrame(pszCurrent, i);
    }

    if (current != pAction || newFrame < lastFrame || pAction->loop)
        return;
    const char* pszNext =
        pAction->nextName.GetLength() > 0 ? pAction->nextName.GetText() : defaultName.GetText();
    CAction* pNext = GetAction(pszNext);
    // SetAction skips the priority test, so a finished action can chain to one of lower priority.
    // Without a next action the current one starts over from 0 once past its end.
    if (owner && pNext && pNext != current)
        SetAction(pNext);
}
