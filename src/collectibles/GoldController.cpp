#include "collectibles/GoldController.h"

#include "core/Engine.h"
#include "progress/Keys.h"

#include <limits>

namespace ld {

void GoldController::start() {
    coinCount = prefs().getInt(std::string(keys::kCoinCount));
    if (Text* t = coinText.get()) t->text = std::to_string(coinCount);
}

void GoldController::updateCollectedCoin() {
    // A purse that cannot grow further stays full rather than turn negative.
    if (coinCount < std::numeric_limits<int>::max()) ++coinCount;
    if (Text* t = coinText.get()) t->text = std::to_string(coinCount);
    prefs().setInt(std::string(keys::kCoinCount), coinCount);
}

} // namespace ld
