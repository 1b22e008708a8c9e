#pragma once

#include <string>

namespace engine {
class FrontEnd;
class GameWindow;
class Scene;
class Text;
}  // namespace engine

namespace busdrive {

/// A screen over everything else in `scene` that says the game could not
/// be saved and why; returns its message text.
engine::Text& BuildSaveFailureNotice(engine::Scene& scene, const std::string& reason);

/// Shows the notice in the window until the player clicks, presses Escape,
/// Return or Space, closes the window again, or a minute passes.
void ShowSaveFailure(engine::FrontEnd& frontEnd, engine::GameWindow& window,
                     const std::string& reason);

}  // namespace busdrive
