// The render-device contract between the game program and the engine library.
#pragma once
