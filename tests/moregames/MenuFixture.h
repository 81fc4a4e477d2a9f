// The real menu with its more-games corner, over an HTTP client the test chooses, with a
// stand-in for the system's URL opener and the debug log caught; and what a grown-up
// does there: open the question, answer it, press a game.
#pragma once

#include "core/Log.h"
#include "core/UI.h"
#include "moregames/MoreGamesChecker.h"
#include "moregames/MoreGamesPager.h"
#include "moregames/QuestionManager.h"
#include "shell/ShellFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ld::test {

struct MenuFixture : ShellFixture {
    std::vector<std::string> opened; // what the URL opener was handed
    std::vector<std::string> log;

    void SetUp() override {
        logging::setStderr(false);
        logging::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        engine.reset();
        logging::setSink(nullptr);
        logging::setStderr(true);
    }

    // Builds the menu over `client`; `tune` may change the checker before its first frame.
    void openMenu(std::unique_ptr<HttpClient> client, const std::function<void(MoreGamesChecker&)>& tune = {},
                  int w = 1366, int h = 768) {
        start(w, h);
        engine->setHttpClient(std::move(client));
        engine->urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        engine->loadSceneNow("Menu");
        if (tune) tune(*checker());
        frames(1);
    }

    MoreGamesChecker* checker() { return find("MoreGamesCanvas")->getComponent<MoreGamesChecker>(); }
    QuestionManager* gate() { return find("QuestionManager")->getComponent<QuestionManager>(); }
    GameObject* entries() { return checker()->uiPanel.get(); }
    // Every entry made, on whichever page.
    std::vector<std::string> entryNames() {
        std::vector<std::string> names;
        for (const auto& c : entries()->children()) names.push_back(c->name);
        return names;
    }
    bool buttonShown() {
        GameObject* b = checker()->moreButton.get();
        return b && b->activeInHierarchy();
    }
    bool gamesShown() { return gate()->moreGamesPanel->activeInHierarchy(); }

    // The answer button that holds the sum (right) or one that does not.
    GameObject* answerButton(bool right) {
        QuestionManager* q = gate();
        const std::string sum = std::to_string(q->firstNumber() + q->secondNumber());
        for (const auto& label : q->textList)
            if ((label->text == sum) == right) return label->gameObject().parent();
        return nullptr;
    }
    // Opens the question and waits until the box has slid in.
    bool openQuestion() {
        if (!tapObject("MoreGamesButton")) return false;
        seconds(1.1f);
        return true;
    }
    bool answer(bool right) {
        GameObject* b = answerButton(right);
        if (!b) return false;
        return tapObject(b->name);
    }
    // The question answered right: the list of games shows.
    bool passGate() { return openQuestion() && answer(true) && gamesShown(); }
    // Turns the pages of the list to the entry, then taps it.
    bool pressEntry(const std::string& name) {
        auto* pager = find("GamesBox")->getComponent<MoreGamesPager>();
        int index = -1;
        for (int i = 0; i < entries()->childCount(); ++i)
            if (entries()->child(i)->name == name) index = i;
        if (index < 0) {
            ADD_FAILURE() << "no entry named " << name;
            return false;
        }
        for (int turns = 0; turns < 50 && pager->page() != index / pager->perPage; ++turns)
            if (!tapObject(pager->page() < index / pager->perPage ? "NextGames" : "PreviousGames")) return false;
        // The row is arranged before a frame is drawn; no frame is drawn here.
        engine->ui().updateCanvases();
        return tapObject(name);
    }
};

} // namespace ld::test
