// The action lint: keeps the game's action names and the built character content in step. An
// action whose animation is missing never advances, and a frame event past an animation's end
// never fires; both would pass silently in play. Every message names the model, the action and
// what is wrong (missing, damaged, or its length against the least it needs).
#pragma once

#include "ActionTable.h"
#include "CharacterClassTable.h"

#include "BuiltArchive.h"

#include <string>
#include <vector>

// The bones and item meshes the game asks every character model for by name.
const std::vector<std::string>& CharacterBonesUsed();

// An action the scripted sequences play on a model and wait on: the model's sets must hold it,
// at least `minimumFrames` long (the last frame a sequence reads, jumps to or waits through,
// plus one). The characters' rows of the story's table of actions (story/StoryNames.h).
struct STCharacterActionUse
{
    const char* model;
    const char* action;
    int minimumFrames;
};
const std::vector<STCharacterActionUse>& CharacterActionsUsed();

class CActionLint
{
  public:
    // Reads the built archive ("Resources.cvk" of a run folder). False with *why when it
    // cannot be opened.
    bool Open(const std::string& archivePath, std::string* why)
    {
        return m_Archive.Open(archivePath, why);
    }

    // Every action of every model's sets: present, sound for the model's skeleton and at
    // least as long as the table's minimum and the sequences' (CharacterActionsUsed); and
    // every action the sequences use held by its model's sets.
    std::vector<std::string> CheckTable(const CActionTable& table);
    // The last part on other rows: each row's model in the table and the action in its sets.
    std::vector<std::string> CheckUses(const CActionTable& table,
                                       const std::vector<STCharacterActionUse>& uses);
    // Names a model registers in play (for example recorded from its action set-up): each
    // must exist for that model and be at least as long as the table's minimum for it.
    std::vector<std::string> CheckNames(const CActionTable& table, const std::string& model,
                                        const std::vector<std::string>& names);
    // The model file, skeleton and pictures of every model: the sub-meshes its classes' rows
    // name present and those they forbid absent, every bone the game uses present, the blink
    // picture where the table names one; every model has a class row of its own.
    std::vector<std::string> CheckModels(const CActionTable& table);
    // The same against other class rows.
    std::vector<std::string> CheckModels(const CActionTable& table,
                                         const std::vector<STCharacterClassRow>& rows);

  private:
    bool Read(const std::string& name, std::vector<char>* data) const
    {
        return m_Archive.Read(name, data);
    }
    int BoneCount(const std::string& model);
    void CheckAction(const CActionTable& table, const STCharacterModel& model,
                     const std::string& action, std::vector<std::string>* problems);

    CBuiltArchive m_Archive;
};
