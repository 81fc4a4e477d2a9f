// "Showcase": one screen that shows the drawing and input paths side by side, for
// reviewing a build on a new screen or platform. It is reached only with --scene.
//
//   world sprites   fish, a fish turned by 30 degrees, a mirrored fish, bubbles, a chest
//   Canvas/Title    a label in Turkish capitals ("ÇİZGİ IŞIK"), drawn with the game font
//   ShowcaseButton  counts its presses in its label "Count", turns yellow on odd presses,
//                   shows its child "Pressed" from the first press on, and writes
//                   "ShowcaseButton pressed N" to the debug log
//   Corner*         one image in each corner of the screen, placed by SetUIForScreen
#pragma once

namespace ld {
class Scene;
void buildShowcase(Scene& s);
} // namespace ld
