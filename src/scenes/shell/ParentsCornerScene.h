// The grown-ups' corner, its gate, and the calm "see you later" screen that the
// play-time limit ends on.
#pragma once

#include <functional>

namespace ld {

class GameObject;
class GrownUpGate;
class Scene;

void buildParentsCorner(Scene& s);
void buildSeeYouLater(Scene& s);

// The gate on a canvas of its own over the scene, closed; `onPassed` runs once both
// questions have been answered right.
GrownUpGate* addGrownUpGate(Scene& s, std::function<void()> onPassed);

} // namespace ld
