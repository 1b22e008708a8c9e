#pragma once

// The SDL names the window headers mention, declared as SDL declares them, so
// that code using those headers does not take in all of SDL. The window's
// sources include <SDL.h> as well, where a declaration that no longer
// matches SDL's is a compile error.
#include <cstdint>

struct SDL_Window;
struct SDL_ControllerAxisEvent;
struct SDL_TouchFingerEvent;
union SDL_Event;
typedef void* SDL_GLContext;
typedef std::int32_t SDL_Keycode;
typedef std::int32_t SDL_JoystickID;
typedef std::int64_t SDL_TouchID;
typedef std::int64_t SDL_FingerID;
// NOLINTNEXTLINE(bugprone-reserved-identifier): SDL's own name for the type
typedef struct _SDL_GameController SDL_GameController;
