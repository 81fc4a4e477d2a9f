// GoldController: the coin counter of the status bar. It shows the coins owned, the
// stored "coinCount", and stores each new coin at once, so leaving the level (or the
// app being killed) never loses one.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/UIText.h"

namespace ld {

class GoldController : public Behaviour {
    LD_COMPONENT(GoldController)
public:
    int coinCount = 0;
    Ref<Text> coinText;

    void start() override;
    void updateCollectedCoin();
};

} // namespace ld
