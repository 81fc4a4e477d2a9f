/*
 * Both presses meet in select(), which sets isClicked before it stores or loads anything, so a
 * second press cannot overwrite the choice even without a SceneLoader.
 */
#include "shell/CharacterChooser.h"

#include "core/Engine.h"
#include "progress/Keys.h"
#include "shell/SceneLoader.h"

namespace ld {

void CharacterChooser::selectBOY() { select(0); }

void CharacterChooser::selectGIRL() { select(1); }

void CharacterChooser::select(int character) {
    if (isClicked) return;
    isClicked = true;
    prefs().setInt(std::string(keys::kGameCharacter), character);
    if (auto* loader = gameObject().getComponent<SceneLoader>()) loader->openScene("LevelChooser");
}

} // namespace ld
