/*
 * The character action set as the tests expect it, written out family by family: each family's
 * eight locomotion actions from its suffix and its two speed factors, then its item actions.
 * The production table is a flat list; this one is built differently so that a slip in either
 * shows up.
 */
#pragma once

#include <string>
#include <vector>

// One row of the expected table. The rows are built from brace lists by position, so a field added
// or moved here means changing every push_back below.
struct STExpectedAction
{
    std::string name;
    // Action that follows when this one ends; empty when the row names none.
    std::string next;
    bool loop;
    int priority;
    float speed;
    bool locked;
    bool noCollision;
    bool pushable;
};

// Builds the rows in the order the production table registers them. The order is part of the
// expectation, because the test compares the names with the order in which the model loaded its
// animations.
inline std::vector<STExpectedAction> ExpectedCharacterActions()
{
    std::vector<STExpectedAction> rows;
    // Appends the eight rows of one family, with s as the name suffix. For "stick" they begin with
    // relaxstick, walkstick and walkinitstick, which leads on to walkstick.
    auto locomotion = [&](const std::string& s, float run, float runEnd)
    {
        // The family without a suffix differs in two ways: its stopping actions name "relax" as
        // the next one, where the others name none, and its walkend speed is 0.1 instead of 0.125.
        const bool bare = s.empty();
        const std::string stop = bare ? "relax" : "";
        rows.push_back({"relax" + s, "", true, 0, 0.0f, false, false, true});
        rows.push_back({"walk" + s, "", true, 0, 0.5f, false, false, true});
        rows.push_back({"walkinit" + s, "walk" + s, false, 1, 0.25f, false, false, true});
        rows.push_back({"walkend" + s, stop, false, 1, bare ? 0.1f : 0.125f, false, false, true});
        rows.push_back({"run" + s, "", true, 0, run, false, false, true});
        rows.push_back({"runinit" + s, "run" + s, false, 1, run, false, false, true});
        // The side comes after the suffix, giving "runendstickleft", or "runendleft" for the bare
        // family.
        rows.push_back({"runend" + s + "left", stop, false, 1, runEnd, false, false, true});
        rows.push_back({"runend" + s + "right", stop, false, 1, runEnd, false, false, true});
    };
    // Attacks have priority 2, picks, leaves and throws 3; leaves and throws go back to "relax".
    auto attack = [&](const std::string& n, float speed, const std::string& next = "") {
        rows.push_back({n, next, false, 2, speed, false, false, true});
    };
    auto pick = [&](const std::string& n, const std::string& next = "") {
        rows.push_back({n, next, false, 3, 0.0f, false, false, true});
    };
    // Only leavedrink passes true for locked; every other leave and throw keeps the default.
    auto release = [&](const std::string& n, float speed, bool locked = false) {
        rows.push_back({n, "relax", false, 3, speed, locked, false, true});
    };

    locomotion("", 1.0f, 0.25f);

    locomotion("stick", 1.0f, 0.2f);
    attack("attackwstick", 0.3f);
    attack("attackw2stick", 0.2f);
    attack("attackdstick", 0.7f);
    // These two name "relax" as their next action, unlike the other attacks with the stick.
    attack("attackdstick3", 0.9f, "relax");
    attack("attackdstick4", 0.9f, "relax");
    pick("pickstick");
    release("leavestick", 0.2f);
    release("throwstick", 0.1f);

    locomotion("plank", 1.0f, 0.25f);
    attack("attackwplank", 0.2f);
    attack("attackw2plank", 0.1f);
    attack("attackdplank", 0.8f);
    attack("attackdplank2", 0.8f);
    pick("pickplank");
    release("leaveplank", 0.0f);
    release("throwplank", 0.1f);

    locomotion("chair", 0.9f, 0.2f);
    attack("attackwchair", 0.3f);
    attack("attackw2chair", 0.1f);
    attack("attackdchair", 0.8f);
    pick("pickchair");
    release("leavechair", 0.0f);
    release("throwchair", 0.1f);

    // Written out by hand because it is locked and has no next action, which none of the helpers
    // above produces. It stands before its family's locomotion rows, and that order counts.
    rows.push_back({"drink", "", false, 3, 0.0f, true, false, true});
    locomotion("drink", 0.9f, 0.2f);
    pick("pickdrink");
    release("leavedrink", 0.0f, true);
    release("throwdrink", 0.1f);

    locomotion("wastebin", 0.9f, 0.2f);
    attack("attackwwastebin", 0.3f);
    attack("attackw2wastebin", 0.1f);
    attack("attackdwastebin", 0.8f);
    pick("pickwastebin");
    release("leavewastebin", 0.0f);
    release("throwwastebin", 0.1f);

    locomotion("picture", 1.0f, 0.25f);
    attack("attackwpicture", 0.2f);
    attack("attackw2picture", 0.1f);
    attack("attackdpicture", 0.8f);
    pick("pickpicture");
    pick("pickpicturefloor");
    release("leavepicture", 0.0f);
    release("throwpicture", 0.1f);

    // Without an item in the name, attacks and picks all go back to "relax".
    attack("attackw", 0.2f, "relax");
    attack("attackw2", 0.1f, "relax");
    attack("attackd", 0.7f, "relax");
    pick("pick", "relax");
    pick("pickbottle", "relax");

    // Catches: speed 0, no loop, priority 3, locked.
    auto scene = [&](const std::string& n, const std::string& next, bool noCollision = false,
                     bool pushable = false) {
        rows.push_back({n, next, false, 3, 0.0f, true, noCollision, pushable});
    };
    // The pose a failed catch ends in: it loops at priority 0, without collision, and cannot be
    // pushed.
    auto deathPose = [&](const std::string& n) {
        rows.push_back({n, "", true, 0, 0.0f, false, true, false});
    };
    // These nine share every value, so only their order needs care.
    for (const char* n :
         {"catchstick1", "catchstick2", "catchstick2_2", "catchstick3", "catchstick4", "catchchair",
          "catchwastebin", "catchplank1", "catchplank2"})
        scene(n, "relax");
    scene("zombiecatchfront", "");
    scene("zombiecatchfrontwin", "");
    // The failed front and back catches switch collision off and can be pushed, unlike the other
    // scenes.
    scene("zombiecatchfrontfail", "deathpose1", true, true);
    deathPose("deathpose1");
    scene("zombiecatchfront2", "");
    scene("zombiecatchfront2win", "");
    scene("zombiecatchfront2fail", "deathpose2", true, true);
    deathPose("deathpose2");
    scene("zombiecatchback", "");
    scene("zombiecatchbackchair", "");
    scene("zombiecatchbackwin", "");
    scene("zombiecatchbackfail", "deathpose3", true, true);
    deathPose("deathpose3");
    scene("zombiecatchfloor", "");
    scene("zombiecatchfloorwin", "");
    // This failure and the one of zombiecatchdickhead keep the default flags.
    scene("zombiecatchfloorfail", "deathpose4");
    deathPose("deathpose4");
    scene("zombiecatchdickhead", "zombiecatchdickheadwin");
    scene("zombiecatchdickheadwin", "relax");
    // Shares deathpose4 with the floor catch, so no pose row follows; a second one would break the
    // test that every name is unique.
    scene("zombiecatchdickheadfail", "deathpose4");
    // Locked like the catches but with priority 2, so it does not go through the scene helper.
    rows.push_back({"crashweapon", "relax", false, 2, 0.0f, true, false, false});
    scene("interact", "");
    scene("place", "relax");
    scene("interactchair", "");
    return rows;
}
