/*
 * The coroutine reads seconds once as it begins, so later changes don't move the removal.
 */
#include "collectibles/RemoveAfter.h"

#include "core/Engine.h"

namespace ld {

void RemoveAfter::start() { startSequence(removeLater()); }

Sequence RemoveAfter::removeLater() {
    co_await wait(seconds);
    Engine::current().destroy(&gameObject());
}

} // namespace ld
