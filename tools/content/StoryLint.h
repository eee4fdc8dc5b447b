// The story lint: keeps the story's vocabulary (game/story/StoryNames.h) and the built content
// in step. A door the story kills that no floor holds, a trigger nobody can walk into, a point
// inside a wall, an action shorter than the frame a step waits for or a track that was never
// built would each soft-lock the story in play without a word. Every message names the floor or
// model, the name and what is wrong.
#pragma once

#include "ActionTable.h"
#include "BuiltArchive.h"
#include "PropRig.h"

#include "story/StoryNames.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CScenario;

class CStoryLint
{
  public:
    // The loaded floor of that number (0 .. 7), or null.
    using TFloorOf = std::function<CScenario*(int floor)>;
    // The action a model's action chains into when it ends (its controller's default when it
    // names none); nothing when the model cannot be made.
    using TNextOf = std::function<std::optional<std::string>(const std::string& model,
                                                             const std::string& action)>;

    // The archives of a run folder ("Resources.cvk", "sounds.cvk", "music.cvk"). False with
    // *why when one cannot be opened.
    bool Open(const std::string& runFolder, std::string* why);
    // Only the models' archive (a copy in a test folder).
    bool OpenModels(const std::string& archivePath, std::string* why)
    {
        return m_Models.Open(archivePath, why);
    }

    // Each file entity in its floors' files with its type; each trigger in its floors' files
    // with a cell under its box that the floor's stairs arrival reaches. A walk from the
    // arrival steps as the path search links its cells, a door or a closable wall counting
    // open and the story's blocker bits not at all.
    std::vector<std::string> CheckNames(const TFloorOf& floors) const;
    std::vector<std::string> CheckNames(const TFloorOf& floors,
                                        const std::vector<STStoryName>& rows) const;
    // Each run-time type (named or not) made by the factory as an entity with a built model.
    std::vector<std::string> CheckTypes() const;
    std::vector<std::string> CheckTypes(const std::vector<std::string>& types) const;
    // Each fixed point not in the air on a cell with a floor under it that the floor's stairs
    // arrival reaches (for a point beside a wall: or within reach of a reached cell).
    std::vector<std::string> CheckPoints(const TFloorOf& floors) const;
    std::vector<std::string> CheckPoints(const TFloorOf& floors,
                                         const std::vector<STStoryPoint>& points) const;
    // Each action in its model's sets (the character table or the prop rigs), built and long
    // enough for the frame a step waits for, chaining into what the story waits for next.
    std::vector<std::string> CheckActions(const CActionTable& characters,
                                          const CPropRigTable& props, const TNextOf& next) const;
    std::vector<std::string> CheckActions(const CActionTable& characters,
                                          const CPropRigTable& props, const TNextOf& next,
                                          const std::vector<STStoryAction>& rows) const;
    // Each named sound listed by the game and built, each effect in the effect table, each
    // track built.
    std::vector<std::string> CheckSounds() const;
    std::vector<std::string> CheckSounds(const std::vector<std::string>& sounds,
                                         const std::vector<int>& effects,
                                         const std::vector<std::string>& tracks) const;

    // Story code under `folder` (its .h and .cpp files) that passes a string literal to
    // FindEntity, FindTrigger or CreateEntity instead of a name of StoryNames.h: each as
    // "file:line: ...", the file relative to the folder.
    static std::vector<std::string> CheckSources(const std::string& folder);

    // The rows of StoryNames.h as lists.
    static std::vector<STStoryName> NameRows();
    static std::vector<STStoryPoint> PointRows();
    static std::vector<STStoryAction> ActionRows();

  private:
    // The animation's length in frames; -1 when the archive lacks it or it is damaged.
    int AnimationFrames(const std::string& model, const std::string& action) const;

    CBuiltArchive m_Models;
    CBuiltArchive m_Sounds;
    CBuiltArchive m_Music;
};
