/*
 * Holds one process-wide callback in a function-local static and calls it when it is set.
 */
#include "progress/SaveListener.h"

#include <utility>

namespace ld {

namespace {
std::function<void()>& listener() {
    static std::function<void()> l;
    return l;
}
} // namespace

void setSaveListener(std::function<void()> l) { listener() = std::move(l); }

void notifySaved() {
    if (auto& l = listener()) l();
}

} // namespace ld
