// The picture story: how the little diver sets out to explore the sea. It lies, hidden,
// over the level chooser on its own canvas "Story", and the first area's page opens it;
// its last tap opens "GamePlay1" through the SceneLoader of the main camera.
//
//   Page3    the reef under water: child 0 the diver (swims in on step 3's tap),
//            child 1 the greeting (shown on that tap), child 2 the caption,
//            child 3 the "go" sign shown once the diver has arrived
//   Page1    the sea from the shore: child 0 the backdrop (child 2 the gull that flies
//            off on tap 3), child 1 the words (child 1 the second line, tap 2),
//            child 2 the spyglass (child 0 a question mark, tap 1; child 1 the fish it
//            finds, tap 2; it zooms on tap 3)
//   Page2    the boat far out and the diver's dive; slides down over page 1 on tap 3
//   StoryTap the full-screen tap target (CinematicController.next)
//   TapHint, SkipStory (only once the story has been seen: "StorySeen" = 1)
//
// What moves the story on where a tap does not: page 2 landing after its slide calls
// closePage (page 1 fades away beneath it, page 3 takes its place); the diver arriving
// on page 3 calls closePanel, stores "StorySeen" = 1 and shows the "go" sign.
#pragma once

namespace ld {

class GameObject;
class Scene;

// Builds the overlay (inactive); activate the returned object to start the story.
GameObject* buildStory(Scene& s);

} // namespace ld
