#include "core/UI.h"

namespace ld {
UISystem::UISystem() = default;
UISystem::~UISystem() = default;
void UISystem::processPointer() {}
} // namespace ld
