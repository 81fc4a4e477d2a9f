/*
 * Shows a fish's picture and name until the time runs out, the fish is silenced or a panel opens.
 * If show() has to open the container itself, it saves the backdrop's alpha and hit setting, and
 * restoreContainer() puts them back. key_ names the fish shown and is empty while the card is
 * hidden, so a repeated hide() does nothing.
 */
#include "level/FishNameCard.h"

#include "core/Engine.h"
#include "core/Resources.h"
#include "core/UIImage.h"
#include "core/UIText.h"

namespace ld {

void FishNameCard::show(const std::string& key, float seconds) {
    GameObject& card = gameObject();
    GameObject* container = card.parent();
    if (container && !container->activeSelf()) {
        // No panel is open: show the container for the card alone, clear and see-through.
        if (auto* img = container->getComponent<Image>()) {
            // Skipped when the container is already open, so a second show() does not overwrite
            // the saved alpha with 0.
            backdropAlpha_ = img->color.a;
            backdropHits_ = img->raycastTarget;
            img->color.a = 0;
            img->raycastTarget = false;
        }
        container->setActive(true);
        openedContainer_ = true;
    }
    if (Image* p = picture.get()) p->sprite = loadSprite(picturePrefix + key);
    if (Text* t = label.get()) {
        auto it = names.find(key);
        t->text = it != names.end() ? it->second : std::string();
    }
    key_ = key;
    card.setActive(true);
    // Ends the previous fish's timer, which would otherwise hide this card too early.
    stopAllSequences();
    startSequence(hideAfter(seconds));
}

Sequence FishNameCard::hideAfter(float seconds) {
    co_await wait(seconds);
    hide();
}

void FishNameCard::hide(const std::string& key) {
    // An empty key hides whatever is shown; silencing "fish3" leaves a card for "fish7" alone.
    if (key_.empty() || (!key.empty() && key != key_)) return;
    key_.clear();
    stopAllSequences();
    gameObject().setActive(false);
    restoreContainer();
}

void FishNameCard::restoreContainer() {
    if (!openedContainer_) return;
    openedContainer_ = false;
    GameObject* container = gameObject().parent();
    if (!container) return;
    auto* img = container->getComponent<Image>();
    if (img) img->color.a = backdropAlpha_;
    // A panel opened while the card showed keeps the container, and its own hit rule.
    for (auto& c : container->children())
        if (c.get() != &gameObject() && c->activeSelf()) return;
    if (img) img->raycastTarget = backdropHits_;
    container->setActive(false);
}

void FishNameCard::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::panelOpened) hide();
}

FishNameCard* nameCardOf(GameObject* infoBG) { return infoBG ? infoBG->getComponent<FishNameCard>() : nullptr; }

} // namespace ld
