#include "core/Tween.h"

namespace ld {
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;
void TweenSystem::advance(float) {}
} // namespace ld
