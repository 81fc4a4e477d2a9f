// FishNameCard: the level's information background `infoBG` used as a fish's name card.
// When a fish is touched, the card shows the fish's picture and name for a while: as
// long as the fish talks, or, with sound off, a moment (at most `silentSeconds`). A
// child who cannot hear the fish still sees what it is.
//
// The card lives in the panel container, which is hidden unless a panel is open; the
// card shows the container without its dimming backdrop and without taking presses, and
// hides it again when it goes, unless a panel has opened meanwhile. An opening panel
// takes the card's place.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <map>
#include <string>

namespace ld {

class Image;
class Text;

class FishNameCard : public Behaviour {
    LD_COMPONENT(FishNameCard)
public:
    Ref<Image> picture;
    Ref<Text> label;
    std::map<std::string, std::string> names; // fish key -> the name the card shows
    std::string picturePrefix = "MiniGames/"; // + fish key: the whole fish's picture
    float silentSeconds = 2.5f;

    // Shows the card for fish `key` for `seconds` of scaled time.
    void show(const std::string& key, float seconds);
    // Hides the card if it shows fish `key` (any fish when `key` is empty).
    void hide(const std::string& key = {});
    // The fish the card shows; empty while hidden.
    const std::string& showing() const { return key_; }

    void onNotification(const Notification& n) override;

private:
    Sequence hideAfter(float seconds);
    void restoreContainer();

    std::string key_;
    bool openedContainer_ = false;
    float backdropAlpha_ = 1;
    bool backdropHits_ = true;
};

// The name card of a fish's `infoBG`, or null.
FishNameCard* nameCardOf(GameObject* infoBG);

} // namespace ld
