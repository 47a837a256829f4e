#pragma once
// Moving between scenes, one concern a file:
//   MainMenu.h        the main menu "MainMenuAndro" and the cut rule
//   SectionLinks.h    section, home and back components, the device back key, the video return
//   SceneHistory.h    the scene history that survives scene loads
//   GameStartMenus.h  the game-start menus and their page exchange
//   LoadingRoutes.h   the two loading-screen routes
//   MenuParts.h       lists, pagers and small show/hide components
// Include the one you need; this header brings them all.
#include "shell/navigation/GameStartMenus.h"
#include "shell/navigation/LoadingRoutes.h"
#include "shell/navigation/MainMenu.h"
#include "shell/navigation/MenuParts.h"
#include "shell/navigation/SceneHistory.h"
#include "shell/navigation/SectionLinks.h"
