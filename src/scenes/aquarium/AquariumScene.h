// The "Aquarium" scene: the child's own tank of water and sand, where the discovered fish
// swim and the shelf's items are placed.
//
// Tree, in order:
//   SoundAndMusic
//   Main Camera        Camera, SceneLoader
//   Backdrop           the water and the sand, wide enough for 21:9
//   AquariumCanvas     AquariumObjects (the placed items, twice their size on the shelf),
//                      Trash (the bin, drawn over the items)
//   Canvas             Scroll View (the shelf: Content with the entries, ShelfTab below
//                      it), CoinDisplay (the store), BackButton (also the pause button),
//                      Panels (pausePanel, infoBG)
//   AquariumFish       StaticFish (the fish that stand still, hidden until discovered)
//                      and the moving spawners Spawner0.. (fish that swim across)
//   UIAnimController
//   Loading
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ld {

class Scene;

// A decoration that the scene itself puts on the shelf.
struct ShelfItem {
    std::string_view name;   // the item name; never containing "_drag" or "_item"
    std::string_view sprite; // its picture
    float width, height;     // on the shelf, UI pixels
    int price;               // coins; 0 for an item that is free from the start
};

// The scene's entries in shelf order.
const std::vector<ShelfItem>& shelfItems();

void buildAquarium(Scene& s);

} // namespace ld
