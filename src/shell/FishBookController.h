// FishBookController: the fish book, a picture book of every creature of the sea areas
// and of the hidden objects. It only reads the saved progress (the fish keys and the
// hidden-objects file); it writes no key and no file.
//
// Each entry is a card whose child 0 is its picture, child 1 its name and child 2 a "?".
// Before the first frame every entry is painted from the progress: a discovered fish (its
// key holds "OK") or a found object (its name is in the file) in its own colours with its
// name; any other one as its own picture in `silhouette` colour with the "?". A tap on a
// discovered fish opens the large view and speaks the fish's lines ("Sound_Info_" +
// character + "/" + key) on the voice source while sound is on; a tap on an undiscovered
// one only wiggles it.
//
// The large view (`bigView`) shows the card's picture in `bigPicture` and its name in
// `bigName`. While it is open `closeButton` carries the tag "BackButton" in place of
// `backButton`, so the back key closes the view before it leaves the book.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/UIImage.h"
#include "core/UIText.h"

#include <string>
#include <vector>

namespace ld {

class FishBookController : public Behaviour {
    LD_COMPONENT(FishBookController)
public:
    struct Entry {
        std::string key; // "fish" + N, or "hidden_" + N for an object
        int page = 0;    // index into pages
        Ref<GameObject> card;
    };
    std::vector<Entry> entries;
    std::vector<Ref<GameObject>> pages;  // one shown at a time
    std::vector<std::string> pageTitles; // one per page, shown in `title`
    // One per page: the voice line that says the title as the page is turned to, a path
    // to which the character index is added ("Sounds_Intro/book_page1_").
    std::vector<std::string> pageVoices;
    Ref<Text> title;
    Ref<GameObject> previousButton, nextButton; // hidden on the first and the last page
    Ref<GameObject> dots;                       // child i lit on page i (its child 0 shown)
    Ref<GameObject> bigView;
    Ref<Image> bigPicture;
    Ref<Text> bigName;
    Ref<GameObject> backButton;
    Ref<GameObject> closeButton; // on the large view
    Color silhouette = Color::rgb(0x0B1A26);

    void start() override;

    int page() const { return page_; }
    // Shows a page without a word (the first one, as the book opens).
    void showPage(int page);
    // The arrows: the page turns, and its title is spoken.
    void nextPage() { turnTo(page_ + 1); }
    void previousPage() { turnTo(page_ - 1); }

    // What the progress said before the first frame.
    bool isFound(int entry) const;
    // A tap on entry i (an index into entries).
    void tapEntry(int entry);
    void closeView();
    // The entry the large view shows, or -1.
    int openEntry() const { return open_; }

    // "Sound_Info_" + character + "/" + key.
    static std::string voicePath(int character, const std::string& key);

private:
    void turnTo(int page);

    std::vector<bool> found_;
    int page_ = 0;
    int open_ = -1;
};

} // namespace ld
