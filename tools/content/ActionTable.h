// The character action table ("characters/actions.txt" of the content sources): key poses of
// the one humanoid rig, the animations made from them (frame count, loop flag, the least
// length the game's frame events need, the keys), the sets of action names and the character
// models with their colours and the sets they carry. The character family writes every
// model's animations from it; the action lint checks the built files against it. The file's
// own header describes the syntax.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

constexpr int ACTION_FRAMES_PER_SECOND = 30;

// Euler angles of a bone in degrees, about x, y and z in this order.
using BoneAngles = std::array<float, 3>;
using RGBColour = std::array<unsigned char, 3>;

struct STPose
{
    std::map<std::string, BoneAngles> bones; // bones not named keep the bind pose
};

struct STPoseKey
{
    int frame = 0;
    STPose pose;
};

struct STActionRecipe
{
    std::string name;
    std::string variant;         // empty: every model that has no variant of its own
    int frames = 0;              // the animation's length at 30 frames per second
    bool loop = false;           // whether the game plays it looping (kept for the record)
    int minimumFrames = 0;       // the least length the frame events of the game need
    std::vector<STPoseKey> keys; // ascending frames, the first at 0, the last at `frames`
    int line = 0;
};

struct STCharacterModel
{
    std::string name;
    std::string variant;
    std::vector<std::string> sets;
    std::map<std::string, RGBColour> colours; // "shirt", "trousers", "skin", "hair", "shoes"...
    std::string hairStyle = "short";
    bool shortSleeves = false;
    std::vector<std::string> extraMeshes;
    std::string blinkTexture; // a picture beside the model, empty for none
    // "plain": one body, head and four faces; "worker": the office workers' families of
    // numbered parts (skins, hair, bodies, legs, shoes), one of each shown by the game;
    // "zombie": the workers' families with the zombie faces and necks.
    std::string look = "plain";
};

class CActionTable
{
  public:
    // Reads the table's text; `file` names it in messages. False with *why (file and line).
    bool Parse(const std::string& text, const std::string& file, std::string* why);
    bool Load(const std::string& path, std::string* why);

    // The recipe a model of that variant plays under the name: its variant's own, else the
    // plain one; null when there is neither.
    const STActionRecipe* FindAction(const std::string& name, const std::string& variant) const;
    // The action names a model carries, its sets in order, each name once.
    std::vector<std::string> ActionsOf(const STCharacterModel& model) const;

    const STPose* FindPose(const std::string& name) const;
    const std::vector<STCharacterModel>& GetModels() const { return m_Models; }
    const STCharacterModel* FindModel(const std::string& name) const;
    const std::map<std::string, std::vector<std::string>>& GetSets() const { return m_Sets; }

  private:
    bool ParseLine(const std::vector<std::string>& words, std::string* why);
    bool ParsePose(const std::vector<std::string>& words, std::string* why);
    bool ParseSequence(const std::vector<std::string>& words, std::string* why);
    bool ParseAction(const std::vector<std::string>& words, std::string* why);
    bool ParseModel(const std::vector<std::string>& words, std::string* why);
    bool Check(std::string* why) const;

    std::map<std::string, STPose> m_Poses;
    struct STSequence
    {
        int frames = 0;
        std::vector<std::pair<int, std::string>> keys;
    };
    std::map<std::string, STSequence> m_Sequences;
    std::map<std::string, STActionRecipe> m_Actions; // keyed "<name>" or "<name>/<variant>"
    std::map<std::string, std::vector<std::string>> m_Sets;
    std::vector<STCharacterModel> m_Models;
    int m_nLine = 0;
};

// The pose with `overlay`'s bones put over it.
STPose OverlayPose(const STPose& base, const STPose& overlay);
