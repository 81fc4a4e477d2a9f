#include "moregames/MoreGamesChecker.h"

#include "core/EncodedImage.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/TurkishUpper.h"
#include "core/UI.h"
#include "core/Utf8.h"
#include "moregames/InternetProbe.h"
#include "moregames/MoreGamesSettings.h"

#include <nlohmann/json.hpp>

namespace ld {

namespace {

// The address as JSON text, as the log shows it: quoted, control characters escaped.
std::string jsonText(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// At most `limit` characters of text; a longer one keeps limit - 1 and ends in "…".
std::string shortened(const std::string& text, std::size_t limit) {
    if (limit == 0) return {};
    std::size_t end = 0, n = 0, cut = 0;
    while (end < text.size()) {
        utf8::next(text, end);
        if (++n == limit - 1) cut = end;
        if (n > limit) return text.substr(0, cut) + "\xE2\x80\xA6";
    }
    return text;
}

bool usableIcon(Download& icon, int maxSide) {
    if (!icon.succeeded()) return false;
    const std::string& bytes = icon.text();
    int w = 0, h = 0;
    if (!encodedImageSize(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), w, h)) return false;
    return w <= maxSide && h <= maxSide;
}

} // namespace

void MoreGamesChecker::start() {
    if (probeUrl.empty() || probeMarker.empty() || listUrl.empty()) {
        const MoreGamesSettings settings = MoreGamesSettings::load(Engine::current().dataFolder());
        if (probeUrl.empty()) probeUrl = settings.probeUrl;
        if (probeMarker.empty()) probeMarker = settings.probeMarker;
        if (listUrl.empty()) listUrl = settings.listUrl();
    }
    if (moreButton) moreButton->setActive(false);
    startSequence(InternetCheck());
}

Sequence MoreGamesChecker::InternetCheck() {
    stage_ = Stage::checking;
    DownloadHandle probe = Engine::current().http().getText(probeUrl, probeOptions);
    co_await waitFor(probe);
    const std::string page = probePageText(probe->response());
    if (!probeShowsMarker(page, probeMarker)) {
        stage_ = Stage::noInternet;
        co_return;
    }
    if (moreButton) moreButton->setActive(true);
    startSequence(CheckMoreGames());
}

Sequence MoreGamesChecker::CheckMoreGames() {
    stage_ = Stage::loadingList;
    DownloadHandle download = Engine::current().http().getText(listUrl, listOptions);
    co_await waitFor(download);
    obj_ = download->succeeded() ? readMoreGamesList(download->text(), {gameID, maxElements}) : MoreGamesList{};
    if (obj_.length == 0) {
        stage_ = Stage::done;
        co_return;
    }
    debugLog(std::to_string(obj_.length));
    for (int id : obj_.ids) debugLog(std::to_string(id));
    for (const MoreGame& game : obj_.games) fillEntry(game);
    // An id that was no number ended the list: what was made stays, and no icons come.
    if (obj_.stoppedAtBadId) {
        stage_ = Stage::done;
        co_return;
    }
    startSequence(ImageDownloader());
}

void MoreGamesChecker::fillEntry(const MoreGame& game) {
    ++uiObjectsIndex;
    const auto index = static_cast<std::size_t>(uiObjectsIndex);
    if (index == uiObjects.size()) {
        GameObject* copy = uiPrefab && uiPanel ? Engine::current().instantiate(*uiPrefab, uiPanel.get()) : nullptr;
        uiObjects.emplace_back(copy);
    }
    GameObject* entry = uiObjects[index].get();
    shown_.emplace_back(entry);
    if (!entry) return;
    // Prepared entries are renamed too: the name is how a press finds its game.
    entry->name = std::to_string(game.position);
    entry->setActive(true);
    if (auto* button = entry->getComponent<Button>()) {
        Ref<MoreGamesChecker> self(this);
        button->addListener([self] {
            if (self) self->OpenLink();
        });
    }
    GameObject* frame = entry->child(0);
    if (auto* icon = frame && frame->child(0) ? frame->child(0)->getComponent<RawImage>() : nullptr)
        icon->texture = defImage ? defImage->texture : nullptr;
    if (auto* title = entry->child(1) ? entry->child(1)->getComponent<Text>() : nullptr)
        title->text = shortened(turkishUpper(game.name), maxTitleCharacters);
}

Sequence MoreGamesChecker::ImageDownloader() {
    stage_ = Stage::loadingIcons;
    // The icons of the list the entries were made from: fetching the list a second time
    // could bring another list, and put icons and links on the wrong games.
    for (std::size_t i = 0; i < obj_.games.size(); ++i) {
        DownloadHandle icon = Engine::current().http().getImage(obj_.games[i].icon, iconOptions);
        co_await waitFor(icon);
        // No picture, or one too large to decode safely: the placeholder stays.
        if (!usableIcon(*icon, maxIconSide)) continue;
        GameObject* entry = i < shown_.size() ? shown_[i].get() : nullptr;
        GameObject* frame = entry ? entry->child(0) : nullptr;
        if (auto* image = frame && frame->child(0) ? frame->child(0)->getComponent<RawImage>() : nullptr)
            image->texture = icon->sprite();
    }
    stage_ = Stage::done;
}

void MoreGamesChecker::OpenLink() {
    GameObject* pressed = Engine::current().ui().selectedObject();
    if (!pressed) return;
    debugLog(pressed->name);
    const auto position = parseDecimal(pressed->name);
    const MoreGame* game = position ? obj_.gameAt(*position) : nullptr;
    if (!game) return;
    debugLog("Game Link ANDROID: " + jsonText(game->android));
    if (!isHttpUrl(game->android)) {
        debugLog("more games: the store link is not an http or https address; not opened");
        return;
    }
    if (auto& open = Engine::current().urlOpener) open(game->android);
}

} // namespace ld
