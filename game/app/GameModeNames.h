/*
 * The names of the game modes, in one list. Code asks for a mode with
 * CGameWorld::RequestMode(GameModeName::...); the world switches after the frame is drawn.
 */
#pragma once

namespace GameModeName
{
constexpr const char* INTRO_TITLE = "INTROTITLE";                              // intro and title
constexpr const char* INGAME = "INGAME";                                       // play
constexpr const char* INGAME_MENU = "INGAMEMENU";                              // pause menu
constexpr const char* OPTIONS_MENU = "OPTIONSMENU";                            // options list
constexpr const char* GAMEPLAY_OPTIONS_MENU = "GAMEPLAYOPTIONSMENU";           // gameplay options
constexpr const char* GRAPHICS_OPTIONS_MENU = "GRAPHICSOPTIONSMENU";           // graphics options
constexpr const char* SOUND_OPTIONS_MENU = "SOUNDOPTIONSMENU";                 // sound options
constexpr const char* VIEW_CONTROLS = "VIEWCONTROLS";                          // controls screen
constexpr const char* CONFIG_PAD = "CONFIGPAD";                                // pad set-up
constexpr const char* CREDITS = "CREDITS";                                     // after the story
constexpr const char* CONFIRM_RESTART_CHECKPOINT = "CONFIRMRESTARTCHECKPOINT"; // yes-or-no dialog
constexpr const char* CONFIRM_START_NEW_GAME = "CONFIRMSTARTNEWGAME";          // yes-or-no dialog
constexpr const char* CONFIRM_EXIT_GAME = "CONFIRMEXITGAME";                   // yes-or-no dialog
constexpr const char* EXIT_GAME = "EXITGAME"; // no mode: the exit fade ends the program
constexpr const char* MAIN_MENU = "MAINMENU"; // no mode here; play still fades in after it
} // namespace GameModeName
