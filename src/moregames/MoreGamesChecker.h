// MoreGamesChecker: the maker's other games, on the screen that carries the more-games
// button and panel. Before its first frame it checks that the internet is really there;
// only then does it show the button, fetch the list (MoreGamesList.h), make one entry per
// game (an icon and a title) and fetch the icons one at a time. Pressing an entry opens
// that game's store page. The game leaves itself out of the list by its number, gameID.
//
// Every request runs beside the frames and ends by its own time limit, so the screen
// answers taps in every frame whatever the network does: a dead network, a server that
// never answers or drips its answer, an answer too large. Until the check has passed the
// button stays hidden; a failed check, list or icon is never reported to the child.
//
// Entry layout (uiPrefab and the prepared uiObjects): the entry carries a Button; its
// child 0 / child 0 a RawImage (the icon); its child 1 a Text (the title). An entry in
// use is named after its game's position in the server's list ("0", "1", ...), even when
// earlier games were skipped; OpenLink finds the game by that name.
//
// Debug log: the list's length and every id read (plain numbers), the pressed entry's
// name, and "Game Link ANDROID: " followed by the store address as JSON text.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Http.h"
#include "core/Ref.h"
#include "moregames/MoreGamesList.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ld {

class RawImage;

class MoreGamesChecker : public Behaviour {
    LD_COMPONENT(MoreGamesChecker)
public:
    static constexpr int gameID = 20;

    enum class Stage {
        checking,     // the probe is on its way; the button is hidden
        noInternet,   // the check failed; the button stays hidden and nothing more happens
        loadingList,  // the button is shown and the list is on its way
        loadingIcons, // the entries are made; icons arrive one at a time
        done,         // every icon has been tried, or there was nothing (more) to fetch
    };

    Ref<GameObject> uiPrefab;               // the template of one entry
    Ref<GameObject> uiPanel;                // new entries are made under it
    std::vector<Ref<GameObject>> uiObjects; // the entries, in the order they are used; may start empty
    Ref<RawImage> defImage;                 // its texture is the placeholder icon
    Ref<GameObject> moreButton;             // shown only once the check has passed

    // Where to ask. Empty when the behaviour starts: from MoreGamesSettings::load over the
    // engine's data folder.
    std::string probeUrl;
    std::string probeMarker;
    std::string listUrl;

    // The time limits are real seconds, the sizes bytes of body.
    HttpOptions probeOptions{3.0f, 5.0f, std::size_t{64} << 10, 3};
    HttpOptions listOptions{5.0f, 15.0f, std::size_t{1} << 20, 3};
    HttpOptions iconOptions{5.0f, 10.0f, std::size_t{512} << 10, 3};
    // An icon wider or taller than this (pixels) keeps the placeholder.
    int maxIconSide = 1024;
    // Elements of the list looked at, from its start.
    std::size_t maxElements = 64;
    // A longer title is cut there and ends in "…", so that it fits its entry.
    std::size_t maxTitleCharacters = 32;

    void start() override;

    // Opens the store page of the entry just pressed (the UI's selected object); the
    // click listener of every entry. Nothing is opened for an entry whose name is not the
    // position of a game in the list, or for a link that is not an http or https address.
    void OpenLink();

    Stage stage() const { return stage_; }
    // The list the entries were made from.
    const MoreGamesList& list() const { return obj_; }

private:
    Sequence InternetCheck();
    Sequence CheckMoreGames();
    Sequence ImageDownloader();
    void fillEntry(const MoreGame& game);

    Stage stage_ = Stage::checking;
    int uiObjectsIndex = -1;
    MoreGamesList obj_;
    std::vector<Ref<GameObject>> shown_; // the entry of each game of obj_, in order
};

} // namespace ld
