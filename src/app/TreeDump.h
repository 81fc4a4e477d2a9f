// The --dump-tree text: what a run ends with, for tests, replays and bug reports.
#pragma once

#include <string>

namespace ld {

class Engine;

// "scene NAME", then every object of the active scene, then "persistent" and the objects
// that survive scene changes; one object a line, indented two spaces per depth:
//   name [tag] on|off (x, y, z)
//   name [tag] on|off (x, y, z) rect X Y W H
// (x, y, z) is the world position. The rectangle is where the object shows on screen, in
// whole window pixels with the origin at the top-left and y down, as a replay's taps:
// for a UI element (an object on a canvas) its rectangle, for anything else the box around
// the sprites and sprite-mesh skins it draws itself. It may lie partly or wholly outside
// the window. There is none for an object that is not shown (off, or below an object that
// is off), that draws nothing and is no UI element with a size, or without a main camera.
// Canvases are placed over the camera first, as drawing a frame would.
//
// Then come "sounds" and, one a line, every audio source that holds a clip, in tree order:
//   name clip PATH playing|stopped
// PATH is the clip's resource path ("Sound_Info_1/fish3"); a clip made in code that has
// no file gives its name.
//
// Last come "texts" and one line per shown text label of the active scene that says
// something: its path of names from the root, joined by "/", and its text in quotes:
//   GateCanvas/GrownUpGate/GatePanel/GateBox/Question "23 + 45"
std::string dumpTree(Engine& engine);

} // namespace ld
