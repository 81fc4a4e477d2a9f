/*
 * Paints the cards once from the saved progress, then turns pages and opens the large view from
 * that snapshot. start() fills found_, which isFound() and tapEntry() rely on, so progress saved
 * later does not show until start() runs again. The arrows go through turnTo(), which leaves the
 * range check to showPage(). open_ links tapEntry() and closeView(): it decides whether there is
 * anything to close.
 */
#include "shell/FishBookController.h"

#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Tween.h"
#include "core/UIGraphic.h"
#include "core/UIImage.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"

#include <algorithm>

namespace ld {

namespace {

constexpr const char* kBackTag = "BackButton";

void setTag(const Ref<GameObject>& o, const char* tag) {
    if (o) o->tag = tag;
}

GameObject* part(const Ref<GameObject>& card, int index) { return card ? card->child(index) : nullptr; }

} // namespace

std::string FishBookController::voicePath(int character, const std::string& key) {
    return "Sound_Info_" + std::to_string(character) + "/" + key;
}

void FishBookController::start() {
    // The file is read as it is, without repairing or rewriting it: a damaged one still
    // shows the names that could be read from it.
    const HiddenObjectsRead read = HiddenObjectsFile::read(Engine::current().dataFolder());
    const std::vector<std::string>& objects = read.status == HiddenObjectsRead::Status::Ok ? read.names : read.readable;

    found_.assign(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = entries[i].key;
        // The key decides where to look: one that parses as a hidden object's number, such as
        // "hidden_3", is searched for in the file's names, while "fish3" is looked up in the saved
        // keys.
        const bool isObject = parseHiddenObjectNumber(key).has_value();
        found_[i] = isObject ? std::find(objects.begin(), objects.end(), key) != objects.end()
                             : prefs().getString(keys::fish(key)) == keys::kFishOk;
        if (GameObject* picture = part(entries[i].card, 0))
            if (auto* g = picture->getComponent<Graphic>()) g->color = found_[i] ? Color::white() : silhouette;
        if (GameObject* name = part(entries[i].card, 1)) name->setActive(found_[i]);
        if (GameObject* unknown = part(entries[i].card, 2)) unknown->setActive(!found_[i]);
    }
    if (bigView) bigView->setActive(false);
    showPage(0);
}

void FishBookController::showPage(int page) {
    if (pages.empty()) return;
    // With five pages, 7 becomes 4 and -1 becomes 0. The return above is needed: without pages the
    // upper bound would be -1, below the lower one, which std::clamp does not allow.
    page_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->setActive(static_cast<int>(i) == page_);
    if (title && page_ < static_cast<int>(pageTitles.size())) title->text = pageTitles[static_cast<size_t>(page_)];
    if (previousButton) previousButton->setActive(page_ > 0);
    if (nextButton) nextButton->setActive(page_ + 1 < static_cast<int>(pages.size()));
    if (dots)
        for (int i = 0; i < dots->childCount(); ++i)
            if (GameObject* fill = dots->child(i) ? dots->child(i)->child(0) : nullptr) fill->setActive(i == page_);
}

void FishBookController::turnTo(int page) {
    const int before = page_;
    showPage(page);
    // Turning past the last page is clamped back to the same page, so nothing is spoken. A page
    // without a voice entry turns silently.
    if (page_ != before && page_ < static_cast<int>(pageVoices.size()))
        playVoiceLine(pageVoices[static_cast<size_t>(page_)]);
}

bool FishBookController::isFound(int entry) const {
    // Before start() found_ is empty, so every entry counts as not found.
    return entry >= 0 && entry < static_cast<int>(found_.size()) && found_[static_cast<size_t>(entry)];
}

void FishBookController::tapEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(entries.size())) return;
    const Entry& e = entries[static_cast<size_t>(entry)];
    if (!isFound(entry)) {
        // Still to be found: it says so by a wiggle, and nothing about itself.
        if (e.card) Tween::shakeScale(e.card.get(), {0.12f, 0.12f, 0}, 0.4f);
        return;
    }
    if (bigView) {
        if (GameObject* picture = part(e.card, 0))
            if (auto* from = picture->getComponent<Image>(); from && bigPicture) bigPicture->sprite = from->sprite;
        if (GameObject* name = part(e.card, 1))
            if (auto* from = name->getComponent<Text>(); from && bigName) bigName->text = from->text;
        bigView->setActive(true);
        bigView->setLocalScale({0.6f, 0.6f, 1});
        Tween::scaleTo(bigView.get(), {1, 1, 1}, {.time = 0.35f, .easing = Ease::easeOutBack});
        // The tag leaves one button before the other gets it, so the two never carry it together;
        // closeView() keeps the same order.
        setTag(backButton, "Untagged");
        setTag(closeButton, kBackTag);
    }
    // Set even when there is no large view, so that closeView() can still stop the fish's line.
    open_ = entry;
    // Only fish talk; an object is shown large without a line.
    if (parseHiddenObjectNumber(e.key)) return;
    GameObject* voice = findObject("Sound&MusicManager");
    if (!voice || !soundIsOn()) return;
    if (auto* src = voice->getComponent<AudioSource>()) {
        src->clip = loadClip(voicePath(prefs().getInt(std::string(keys::kGameCharacter)), e.key));
        src->play();
    }
}

void FishBookController::closeView() {
    // With nothing open the tags stay as they are, and a sound playing on the voice source is not
    // cut off.
    if (open_ < 0) return;
    open_ = -1;
    if (bigView) bigView->setActive(false);
    setTag(closeButton, "Untagged");
    setTag(backButton, kBackTag);
    // The lines stop with the picture.
    if (GameObject* voice = findObject("Sound&MusicManager"))
        if (auto* src = voice->getComponent<AudioSource>()) src->stop();
}

} // namespace ld
