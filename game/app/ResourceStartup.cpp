/*
 * Archives, sound groups and named sounds at start-up.
 */
#include "app/ResourceStartup.h"

#include <cstdio>

#include "app/ArchiveSet.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"

namespace
{
// Index = ESoundGroup (SoundGroups.h). Intervals: entity, then group (seconds).
const STSoundGroupInfo k_Groups[SOUND_GROUP_COUNT] = {
    {"metalhit", 5, 0.2f, 0.2f},
    {"bottlebreak", 3, 0.2f, 0.2f},
    {"chairhit", 4, 0.2f, 0.2f},
    {"generichit", 9, 0.2f, 0.2f},
    {"dickheadwalk", 2, 0.15f, 0.1f},
    {"dickhead", 3, 0.5f, 0.5f},
    {"fleshimpact", 3, 0.2f, 0.2f},
    {"headcrush", 3, 0.2f, 0.2f},
    {"dooropen", 1, 0.2f, 0.2f},
    {"doorclose", 1, 0.2f, 0.2f},
    {"doorslam", 1, 0.05f, 0.05f},
    {"windowclose", 2, 0.1f, 0.025f},
    {"explosion", 4, 0.1f, 0.025f},
    {"pawnkeyboard", 4, 1.0f, 0.5f},
    {"zombiekeyboard", 3, 0.5f, 0.2f},
    {"zombieworking", 4, 3.5f, 0.5f},
    {"swing", 6, 0.2f, 0.2f},
    {"furniturebreak", 2, 0.2f, 0.2f},
    {"glassbreak", 2, 0.2f, 0.2f},
    {"pawnimpact", 5, 0.2f, 0.2f},
    {"wpawnimpact", 3, 0.2f, 0.2f},
    {"pawnattack", 2, 0.2f, 0.2f},
    {"wpawnattack", 2, 0.2f, 0.2f},
    {"zombieimpact", 5, 1.0f, 1.0f},
    {"wzombieimpact", 4, 1.0f, 1.0f},
    {"zombiegrowl", 7, 5.0f, 1.0f},
    {"zombiecatch", 8, 5.0f, 2.0f},
    {"wzombiegrowl", 4, 7.0f, 2.0f},
    {"zombiecatch", 8, 0.5f, 0.5f},
    {"orrinimpact", 6, 3.0f, 3.0f},
    {"orrindeath", 4, 0.2f, 0.2f},
    {"orrineffort", 5, 3.0f, 3.0f},
    {"bodyfall", 5, 0.2f, 0.2f},
    {"impactfloor", 5, 0.1f, 0.1f},
    {"physicsimpactmetal", 5, 0.1f, 0.1f},
    {"can", 2, 0.2f, 0.2f},
    {"cup", 2, 0.2f, 0.2f},
    {"scream", 4, 5.0f, 1.0f},
    {"wscream", 3, 5.0f, 1.0f},
    {"bite", 3, 0.1f, 0.05f},
    {"clothes", 5, 0.2f, 0.2f},
    {"wastebin", 2, 0.2f, 0.2f},
    {"chair", 3, 0.1f, 0.05f},
    {"footsteps", 5, 0.2f, 0.05f},
    {"bootsteps", 3, 0.2f, 0.05f},
    {"footstepsblood", 2, 0.2f, 0.05f},
    {"fireext", 3, 0.1f, 0.1f},
    {"choppershot", 2, 0.05f, 0.05f},
    {"ricochet", 3, 0.05f, 0.05f},
    {"fireloop", 3, 0.2f, 0.2f},
    {"sparks", 2, 0.2f, 0.2f},
    {"rubber", 2, 0.2f, 0.2f},
    {"stealthenter", 2, 0.2f, 0.2f},
    {"stealthslide", 2, 0.2f, 0.2f},
};

// Loaded in this order. The last one, the menus' closing click, is played by several screens.
const char* const k_NamedSounds[] = {
    "vanbrake",
    "vanloop",
    "labdoorscanloop",
    "labdoording",
    "labdoorfail",
    "labdoorclose",
    "labdooropen",
    "liftclose",
    "liftding",
    "liftloop",
    "liftopen",
    "fireburst",
    "sodamachine",
    "coffeemachine",
    "coffeeboost",
    "energyboost",
    "weaponshot",
    "arnoldshot",
    "fredrage",
    "bradgrowl",
    "coffeetablebreak",
    "ambientbattlepanicloop",
    "fanfare",
    "impactfall",
    "lighter",
    "dynamitesparks",
    "bradexplosion",
    "cupboard",
    "chopperloop",
    "ricochet01",
    "ricochet02",
    "ricochet03",
    "fireextloop",
    "poweroff",
    "headpop",
    "slip",
    "buildingcollapse",
    "buildingexplosion",
    "dead",
    "vandooropen",
    "entrancedoorclose",
    "finalsurprise",
    "fingercrack",
    "gui_select01",
    "gui_accept01",
    "gui_slide01",
    "gui_back01",
    "menu_off",
};
// The count is derived from the table, so adding or removing a name needs no second edit here.
constexpr int NAMED_SOUND_COUNT = int(sizeof(k_NamedSounds) / sizeof(k_NamedSounds[0]));
} // namespace

// The index is not checked: a group outside 0..53 would read past the table. The reference points
// into constant static data, so callers may keep it for the life of the program.
const STSoundGroupInfo& CResourceStartup::GetGroupInfo(int group)
{
    return k_Groups[group];
}

// Variants count from 0 but file numbers from 1, so group 0 ("metalhit"), variant 4 gives
// "metalhit05.wav". Neither argument is checked against the table. Base names are not unique keys:
// groups 26 and 28 are both "zombiecatch" and yield the same eight files, differing only in their
// intervals.
CKvoString CResourceStartup::GetVariantFile(int group, int variant)
{
    const STSoundGroupInfo& info = k_Groups[group];
    char name[128];
    // A group with a single variant carries no number in its file name, and the variant argument
    // is then ignored: group 8 gives "dooropen.wav".
    if (info.variants == 1)
        std::snprintf(name, sizeof(name), "%s.wav", info.baseName);
    else
        std::snprintf(name, sizeof(name), "%s%02d.wav", info.baseName, variant + 1);
    return CKvoString(name);
}

int CResourceStartup::GetNamedSoundCount()
{
    return NAMED_SOUND_COUNT;
}

// An index outside the table yields null, unlike the unchecked group lookups above, so a caller
// can also walk the names until null comes back.
const char* CResourceStartup::GetNamedSound(int index)
{
    return index >= 0 && index < NAMED_SOUND_COUNT ? k_NamedSounds[index] : nullptr;
}

// Walks the table by group number, so the table's order decides which sounds a number stands for;
// inserting a row in the middle would renumber every later group. Nothing is cleared first, so a
// second call would hand each variant to AddVariant again.
void CResourceStartup::FillSoundGroups()
{
    CSoundGroupManager* groups = CSoundGroupManager::GetInstance();
    for (int g = 0; g < SOUND_GROUP_COUNT; ++g)
    {
        // Variants are added in ascending file number. Group 11 adds "windowclose01.wav" and
        // "windowclose02.wav", then sets 0.1 s per entity and 0.025 s for the group. These names
        // carry no folder, whereas the named sounds below are given a full "sounds/" path.
        for (int v = 0; v < k_Groups[g].variants; ++v)
            groups->AddVariant(g, GetVariantFile(g, v).GetText());
        groups->SetIntervals(g, k_Groups[g].entityInterval, k_Groups[g].groupInterval);
    }
}

// The bare name is the key and the path is built from it: "gui_back01" is loaded from
// "sounds/gui_back01.wav". A failed load is left out of the count and the loop goes on with the
// next name.
int CResourceStartup::LoadNamedSounds()
{
    CSoundManager* sounds = CSoundManager::GetInstance();
    int loaded = 0;
    for (const char* name : k_NamedSounds)
    {
        char path[160];
        std::snprintf(path, sizeof(path), "sounds/%s.wav", name);
        if (sounds->Load(name, path))
            ++loaded;
    }
    return loaded;
}

// The archives are opened before any sound is registered or loaded; keep that order when adding a
// step.
void CResourceStartup::Run()
{
    CArchiveSet* archives = CArchiveSet::GetInstance();
    archives->OpenMusic();
    archives->OpenSounds();
    archives->OpenResources();
    FillSoundGroups();
    // The count of loaded sounds is dropped here, since a missing sound must not stop the
    // start-up.
    LoadNamedSounds();
}
