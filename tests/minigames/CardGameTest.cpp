// The memory card game of the first area, played by taps on the cards.
#include "MiniGameFixture.h"

#include "core/ModalPanels.h"
#include "minigames/CardController.h"
#include "minigames/CardGameFlowController.h"
#include "minigames/CardItem.h"

#include <map>
#include <set>

namespace ld::test {
namespace {

using Status = CardItem::CardStatus;

// Plays the game by taps on the cards and reads the outcome from the flow, the current board and
// its cards. The flow's gameStatus picks the board, so board(), cards() and pairs() follow the
// game from one board to the next. Pointers taken from them belong to the board of that moment and
// have to be fetched again after a win.
struct CardGameTest : MiniGameFixture {
    void SetUp() override {
        MiniGameFixture::SetUp();
        // Unlocked before the level is entered, so that the level finds its game open from the
        // start.
        unlock("GamePlay1");
        enter("GamePlay1");
    }
    CardGameFlowController* flow() { return findAny("CardGame")->getComponent<CardGameFlowController>(); }
    CardController* board() {
        GameObject* b = findAny("CardGame")->child(flow()->gameStatus);
        return b->getComponent<CardController>();
    }
    std::vector<CardItem*> cards() {
        std::vector<CardItem*> out;
        for (auto& c : board()->gameObject().children()) out.push_back(c->getComponent<CardItem>());
        return out;
    }
    // The two cards of each pair, by pair number.
    std::map<int, std::vector<CardItem*>> pairs() {
        // A snapshot sorted by pair number. Tests use it to choose a match, p[0][0] with p[0][1],
        // or a mismatch, p[0][0] with p[1][0], whatever the order on the table.
        std::map<int, std::vector<CardItem*>> out;
        for (CardItem* c : cards()) out[c->cardID].push_back(c);
        return out;
    }
    void tap(CardItem* c) { tapUI(c->gameObject()); }
    bool faceShown(CardItem* c) { return c->gameObject().child(1)->activeSelf(); }
    std::string picture(CardItem* c) {
        auto& s = c->gameObject().child(1)->getComponent<Image>()->sprite;
        return s ? s->name : "";
    }
    // Finds every pair of the board, one pair a turn.
    void winBoard() {
        // The pairs are gathered once, before the first tap. The 0.6 seconds cover the half second
        // the second card takes to turn up; a tap before that would be ignored, as two cards are
        // still open.
        for (auto& [id, two] : pairs()) {
            tap(two[0]);
            tap(two[1]);
            seconds(0.6f);
        }
    }
    std::vector<std::string> dealtLines() {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.starts_with("Card")) out.push_back(l);
        return out;
    }
};

TEST_F(CardGameTest, TheFourBoardsComeInOrderEachDealtInPairsOfDifferentPictures) {
    openGame();
    const int sizes[] = {4, 6, 8, 10};
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        ASSERT_EQ(flow()->gameStatus, b);
        EXPECT_TRUE(board()->gameObject().activeInHierarchy());
        ASSERT_EQ(board()->gameType, sizes[b]);
        // Counts the pairs still to be found: 2 on the board of four cards, and one less with each
        // match.
        EXPECT_EQ(board()->totalGameScore, sizes[b] / 2);
        EXPECT_EQ(music(), "Music/minigame");
        // Pair numbers from gameType / 2 - 1 down to 0, each on exactly two face-down cards
        // that share a picture no other pair has.
        std::set<std::string> pictures;
        auto p = pairs();
        ASSERT_EQ(static_cast<int>(p.size()), sizes[b] / 2);
        for (int id = 0; id < sizes[b] / 2; ++id) {
            // Asking the map for a missing number adds an empty entry, so a gap in the numbering
            // shows here as size 0.
            ASSERT_EQ(p[id].size(), 2u) << "pair " << id;
            EXPECT_EQ(picture(p[id][0]), picture(p[id][1]));
            EXPECT_NE(picture(p[id][0]), "");
            pictures.insert(picture(p[id][0]));
            for (CardItem* c : p[id]) {
                EXPECT_EQ(c->cardStatus, Status::idle);
                EXPECT_FALSE(faceShown(c));
            }
        }
        // A picture shared by two pairs would make this set too small: ten cards need five
        // different ones.
        EXPECT_EQ(static_cast<int>(pictures.size()), sizes[b] / 2);
        // Each card dealt says so: its name, then 0 or 1 for the first or second of its pair.
        auto lines = dealtLines();
        ASSERT_EQ(static_cast<int>(lines.size()), sizes[b]);
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].ends_with(i % 2 ? "-1" : "-0")) << lines[i];
        // Emptied before the next board is dealt, so that the lines counted in the next round are
        // that board's own.
        log.clear();
        // Winning the last board leads to the try-again panel instead of another board; a separate
        // test covers that.
        if (b == 3) break;
        winBoard();
        EXPECT_EQ(effect(), "Effects/card_match");
        seconds(0.5f);
    }
}

TEST_F(CardGameTest, AMismatchStaysUpHalfASecondThenTurnsBackAndTheNextTurnStartsAfresh) {
    openGame();
    auto p = pairs();
    CardItem* a = p[0][0];
    CardItem* b = p[1][0];
    // The partner of b. If this tap were accepted during the wait it could complete a pair, so
    // ignoring it matters.
    CardItem* third = p[1][1];
    tap(a);
    EXPECT_EQ(effect(), "Effects/card_flip");
    EXPECT_EQ(board()->cardID, 0) << "the first card of the turn";
    tap(b);
    // b finishes turning up 0.5 s after its click.
    seconds(0.45f);
    EXPECT_EQ(b->cardStatus, Status::processing);
    seconds(0.1f);
    EXPECT_EQ(a->cardStatus, Status::open);
    EXPECT_EQ(b->cardStatus, Status::open);
    EXPECT_TRUE(faceShown(a) && faceShown(b));
    // A third card while the two wait is ignored.
    tap(third);
    EXPECT_EQ(third->cardStatus, Status::idle);
    EXPECT_EQ(board()->openedCardCount, 2);
    // Up for 0.5 s, then both turn back together.
    seconds(0.25f);
    EXPECT_EQ(a->cardStatus, Status::open);
    seconds(0.2f);
    EXPECT_EQ(a->cardStatus, Status::processing);
    EXPECT_EQ(b->cardStatus, Status::processing);
    EXPECT_EQ(effect(), "Effects/card_mismatch");
    tap(third);
    EXPECT_EQ(third->cardStatus, Status::idle) << "still ignored while they turn back";
    seconds(0.5f);
    for (CardItem* c : {a, b}) {
        EXPECT_EQ(c->cardStatus, Status::idle);
        EXPECT_FALSE(faceShown(c));
    }
    // No first card is marked by -1, because 0 is a real pair number.
    EXPECT_EQ(board()->cardID, -1);
    EXPECT_EQ(board()->openedCardCount, 0);
    EXPECT_FALSE(board()->processingPairFlag);
    tap(third);
    EXPECT_EQ(third->cardStatus, Status::processing) << "a new turn";
    EXPECT_EQ(board()->cardID, 1);
}

TEST_F(CardGameTest, TheSameCardTwiceCountsOnceAndAMatchLeavesTheNextClickFree) {
    openGame();
    auto p = pairs();
    tap(p[1][0]);
    // Were this counted, the card would be compared with itself and pass as a match.
    tap(p[1][0]);
    EXPECT_EQ(board()->openedCardCount, 1);
    tap(p[1][1]);
    seconds(0.6f);
    EXPECT_EQ(p[1][0]->cardStatus, Status::final);
    EXPECT_EQ(p[1][1]->cardStatus, Status::final);
    EXPECT_TRUE(faceShown(p[1][0]) && faceShown(p[1][1]));
    EXPECT_EQ(board()->totalGameScore, 1);
    EXPECT_EQ(board()->openedCardCount, 0);
    tap(p[1][0]);
    EXPECT_EQ(p[1][0]->cardStatus, Status::final) << "a found pair stays";
    // Straight after the match, with no waiting: unlike a mismatch, a found pair does not block
    // the next turn.
    tap(p[0][0]);
    EXPECT_EQ(p[0][0]->cardStatus, Status::processing);
}

TEST_F(CardGameTest, WinningABoardClosesAndReopensTheGameOnTheNextHalfASecondLater) {
    openGame();
    auto p = pairs();
    tap(p[0][0]);
    tap(p[0][1]);
    seconds(0.6f);
    tap(p[1][0]);
    tap(p[1][1]);
    // Just past the half second of turning up: the pair is found, but the flow still waits before
    // it moves on.
    seconds(0.55f); // the last pair is found
    EXPECT_EQ(flow()->gameStatus, 0);
    seconds(0.5f);
    EXPECT_EQ(flow()->gameStatus, 1);
    EXPECT_TRUE(flow()->isShown());
    EXPECT_EQ(music(), "Music/minigame");
    EXPECT_FALSE(engine.find("Board0"));
    EXPECT_TRUE(engine.find("Board1"));
    // The game closes and opens again between boards, yet the diver must not be left free to move.
    EXPECT_FALSE(move()->enabled());
}

TEST_F(CardGameTest, TheLastBoardEndsInTheTryAgainPanelWithPlayAgainAndLeave) {
    openGame();
    for (int b = 0; b < 3; ++b) {
        winBoard();
        seconds(0.5f);
    }
    ASSERT_EQ(flow()->gameStatus, 3);
    auto p = pairs();
    for (auto& [id, two] : p) {
        // Played by hand instead of through winBoard(), with a shorter wait after each pair, so
        // that the steps after the last one can be checked. From its click the pair is found at
        // 0.5 seconds, the cards are turning back at about 1.05 and the panel is up by 1.55.
        tap(two[0]);
        tap(two[1]);
        seconds(0.55f);
    }
    // Every card turns back first, then the panel comes with time stopped.
    seconds(0.5f);
    for (CardItem* c : cards()) EXPECT_EQ(c->cardStatus, Status::processing);
    EXPECT_EQ(engine.find("miniGameTry"), nullptr);
    seconds(0.5f);
    GameObject* panel = engine.find("miniGameTry");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    // Play again: board 3 anew, the game still showing and the back button still away.
    log.clear();
    // Child 3 of the panel plays again and child 2, tapped further down, leaves. Both must set
    // time running again.
    tapUI(*panel->child(3));
    EXPECT_EQ(engine.find("miniGameTry"), nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(flow()->gameStatus, 3);
    EXPECT_TRUE(flow()->isShown());
    EXPECT_EQ(static_cast<int>(dealtLines().size()), 10);
    EXPECT_EQ(board()->totalGameScore, 5);
    for (CardItem* c : cards()) {
        EXPECT_EQ(c->cardStatus, Status::idle);
        EXPECT_FALSE(faceShown(c));
    }
    EXPECT_EQ(engine.find("PauseButton"), nullptr);
    EXPECT_FALSE(move()->enabled());
    // Won again, and left: the level is the diver's again.
    winBoard();
    // With the 0.6 seconds at the end of winBoard() this makes 1.8, past the 1.55 by which the
    // panel came the first time. It is looked up anew, as the first one was closed.
    seconds(1.2f);
    panel = engine.find("miniGameTry");
    ASSERT_NE(panel, nullptr);
    tapUI(*panel->child(2));
    EXPECT_FALSE(flow()->isShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(move()->enabled());
    EXPECT_NE(engine.find("PauseButton"), nullptr);
    seconds(0.1f);
    EXPECT_EQ(music(), "Music/main");
    // Reopened, the game deals the last board again.
    openGame();
    EXPECT_EQ(flow()->gameStatus, 3);
    EXPECT_EQ(board()->gameType, 10);
}

TEST_F(CardGameTest, ClosingInTheMiddleOfATurnDealsTheSameBoardCleanlyOnReturn) {
    openGame();
    auto p = pairs();
    tap(p[0][0]);
    tap(p[1][0]);
    // Between 0.5, when the second card is up, and 1.0, when both would turn back, so the game
    // closes with a step still pending.
    seconds(0.7f); // mismatched, waiting to turn back
    tapUI(*engine.find("CloseGame"));
    EXPECT_FALSE(flow()->isShown());
    EXPECT_EQ(effect(), "Effects/click");
    EXPECT_TRUE(move()->enabled());
    // Longer than the rest of the broken-off turn, which gets its chance to disturb the closed
    // game.
    seconds(1.0f);
    openGame();
    EXPECT_EQ(flow()->gameStatus, 0);
    for (CardItem* c : cards()) {
        EXPECT_EQ(c->cardStatus, Status::idle);
        EXPECT_FALSE(faceShown(c));
        // A card stopped halfway through its turn would keep a slanted rotation even if its status
        // had been reset.
        EXPECT_EQ(c->gameObject().localRotation(), Quat::identity());
    }
    // As long as a whole mismatched turn: 0.5 up, 0.5 waiting and 0.5 back. Anything left over
    // from the old turn would show by then.
    seconds(1.5f);
    for (CardItem* c : cards()) EXPECT_FALSE(faceShown(c)) << "nothing of the old turn turns up later";
    EXPECT_EQ(board()->openedCardCount, 0);
    EXPECT_EQ(board()->cardID, -1);
}

} // namespace
} // namespace ld::test
