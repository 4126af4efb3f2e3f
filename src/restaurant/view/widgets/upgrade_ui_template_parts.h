#pragma once

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
class InGameUpgradeUI;

// Parts of the machine panel's template: the buy button's looks and the animated value texts
// the panel resets when it hides.
namespace UpgradeUITemplateParts {

// Gives the buy button its "Normal", "Pressed" and "Disabled" states; add it before the
// button's hold-to-repeat component, which finds the animator when it starts.
void AddButtonStates(engine::SceneObject& button);
// Makes label an animated value text of the panel.
void AddValueAnim(InGameUpgradeUI& ui, engine::Text& label);

}  // namespace UpgradeUITemplateParts
