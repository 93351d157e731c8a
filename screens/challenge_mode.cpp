#include "screens/challenge_mode.h"

#include "accounts/session.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/countdown.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "game/deck.h"
#include "online/answer_values.h"
#include "online/challenge_requests.h"
#include "online/offline_games.h"
#include "online/open_leaderboard.h"
#include "protocol/deck_text.h"
#include "protocol/refusal.h"
#include "screens/declare_winner.h"

#include "engine/ui/alert.h"
#include "engine/ui/utf8.h"

#include <algorithm>

namespace {

using nlohmann::json;

constexpr engine::Millis LEAVE_FADE_MS = 250;
constexpr engine::Millis GAME_FADE_MS = 100;
constexpr engine::Millis PULSE_MS = 300;
constexpr engine::Millis SLIDE_OUT_MS = 300;
constexpr double PULSE_SCALE = 0.07;
// The game screen's parameter that makes it play a challenge.
const std::string IS_CHALLANGE = "isChallange";
const std::string COUNTDOWN_TEXT = "Challenge starts in";
constexpr int COUNTDOWN_SECONDS = 3;

constexpr double HEADS_Y = 125;
constexpr double LIST_TOP = 150;
constexpr double ROW_STEP = 60;
constexpr double BUTTON_H = 70, BUTTON_GAP = 12;
// The list ends 90 above the bottom of the screen, 8 above the place where the buttons are put.
constexpr double BOTTOM_SPACE = BUTTON_H + 20;
constexpr std::size_t DATE_LENGTH = 10;
constexpr std::size_t NAME_LENGTH = 23;
constexpr double FLAG_W = 65, FLAG_H = 42;
constexpr double EYE_SIZE = 88;
const std::string EYE = "images/icons/eye.png";

// Column places as parts of the screen width.
constexpr double DATE_X = 0.1, OPPONENT_X = 0.2, FLAG_X = 0.6, STATE_X = 0.74, EYE_X = 0.91;

void goToMainMenu() {
    // A countdown still running would otherwise open the game after the player has left.
    countDownCancel();
    engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, LEAVE_FADE_MS, {}});
}

void alert(const std::string& title, const std::string& message) {
    engine::ui::showAlert(title, message, {OK});
}

} // namespace

bool ChallengeMode::isCurrent() const {
    return engine::scenes().current() == this;
}

void ChallengeMode::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit(goToMainMenu);
    Global.loginScene.reset();
    me.status = 0;

    auto background = createBackgroudMeni();
    screen.insert(background);
    addHeaderBar(screen, PLAY_CHALLENGE, "html/challengeMode", PLAY_CHALLENGE,
                 [this] { return starting_; });
    back_ = createBtnBack(goToMainMenu);
    screen.insert(back_);

    engine::ui::ScrollViewOptions options;
    options.width = Global.screenWidth;
    options.height = Global.screenHeight - LIST_TOP - BOTTOM_SPACE;
    // The header gets a check it can call at the time of a tap, as `starting_` changes long after
    // this call.
    options.cullPartial = true;
    list_ = screen.add<engine::ui::ScrollView>(options);
    list_->name = "list";
    list_->x = 0;
    list_->y = LIST_TOP;
    addColumnHeads(screen);
    addButtons(screen);
    // Results the server hasn't accepted yet are sent again on each creation of the lobby.
    checkOfflineGames();
}

void ChallengeMode::addColumnHeads(engine::Group& screen) {
    double w = Global.screenWidth;
    struct Head {
        const char* text;
        double x;
        Align align;
    };
    for (const Head& head :
         {Head{"date", DATE_X, Align::Center}, Head{"opponent", OPPONENT_X, Align::Left},
          Head{"status", STATE_X, Align::Center}, Head{"details", EYE_X, Align::Center}})
        createText(&screen, head.text, 24, FONT7, w * head.x, HEADS_Y, head.align, "O");
}

void ChallengeMode::addButtons(engine::Group& screen) {
    double w = Global.screenWidth;
    // The gaps are one more than the buttons, as both edges have one: five buttons on a width of
    // 1000 get (1000 - 6 * 12) / 5 = 185.6 each.
    double width = (w - BUTTON_GAP * (LOBBY_BUTTONS.size() + 1)) / LOBBY_BUTTONS.size();
    double y = Global.screenHeight - BUTTON_H - 12;
    double x = BUTTON_GAP;
    for (const auto& caption : LOBBY_BUTTONS) {
        // Buttons start out locked; onList unlocks them once the games are known, so no challenge
        // can start before `oppNot_` is set.
        Button button{createButton(caption, width, BUTTON_H, 26), false};
        button.group->name = caption;
        button.group->x = x;
        button.group->y = y;
        button.group->alpha = caption == "Log Out" ? 0.5 : 1;
        screen.insert(button.group);
        // The index this button is about to get. It is captured instead of a reference, because
        // the vector may move its elements while it grows.
        std::size_t index = buttons_.size();
        makePressable(
            *button.group, Sound.sndClick[1], [this, caption] { press(caption); },
            [this, index] { return !buttons_[index].enabled; });
        buttons_.push_back(button);
        x += width + BUTTON_GAP;
    }
}

void ChallengeMode::setButtonsEnabled(bool enabled) {
    for (auto& button : buttons_) {
        button.enabled = enabled;
        button.group->alpha = enabled ? 1 : 0.5;
    }
}

void ChallengeMode::press(const std::string& caption) {
    // Logging out comes before the connection check, so it also works offline.
    if (caption == "Log Out") {
        parseLogout(goToMainMenu);
        return;
    }
    if (!isNetworkOn()) {
        msgBox(ERROR, NO_NET + "?", OK);
        return;
    }
    if (caption == "Leaderboard") {
        openLeaderboard(1);
    } else if (caption == "Me") {
        engine::scenes().gotoScene(SCENE_ONLINE_ME, {ANIM_FADE, LEAVE_FADE_MS, {}});
    } else if (caption == "START GAME") {
        startGame();
    } else if (caption == "Refresh") {
        // Locked until onList has read the new answer, so taps can't pile up requests.
        setButtonsEnabled(false);
        loadList();
    }
}

void ChallengeMode::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
    loadList();
}

void ChallengeMode::exit() {
    countDownCancel();
    hostDeal_.stop();
    clearLocalTransitionsStash(tweens_);
    // The list leaves to the right while the next screen comes in.
    std::weak_ptr<engine::ui::ScrollView> list = list_;
    engine::tweenTo(list_, {{{engine::Prop::X, Global.screenWidth + Global.visakX}},
                            SLIDE_OUT_MS,
                            0,
                            engine::Easing::InOutQuad,
                            [list] {
                                if (auto gone = list.lock()) gone->removeSelf();
                            }});
}

void ChallengeMode::destroy() {
    removeGlobalClockTimer();
}

void ChallengeMode::loadList() {
    // Drops the games at once, though their rows stay on screen until the next drawing; taps on
    // those rows then find no game.
    games_.clear();
    showLoading(CONNECTING);
    // This weak pointer expires with the scene. It must be tested before anything that uses
    // `this`, including isCurrent().
    std::weak_ptr<bool> alive = alive_;
    requestGameList(me.id.value_or(""), [this, alive](const GameListAnswer& answer) {
        // Comes before the check, so that the loading overlay goes away even when the player has
        // left the lobby.
        removeLoading();
        if (alive.expired() || !isCurrent()) return;
        onList(answer);
    });
}

void ChallengeMode::onList(const GameListAnswer& answer) {
    if (answer.kind == Answer::TransportFailure) {
        engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, LEAVE_FADE_MS, {}});
        alert(ERROR, NETWORK_ERROR);
        return;
    }
    if (answer.kind == Answer::Refused) {
        alertRefusal(answer.code);
        return;
    }
    auto games = answer.kind == Answer::Accepted ? readChallengeGames(answer.rows) : std::nullopt;
    if (!games) {
        alert(ERROR, SERVER_DOWN_TEXT);
        return;
    }
    setButtonsEnabled(true);
    oppNot_ = avoidedOpponent(*games);
    for (auto& game : *games)
        games_.push_back(std::make_shared<ChallengeGame>(std::move(game)));
    if (!games_.empty()) {
        auto first = makeTempResult(*games_.front(), me)["rows"][0];
        if (auto rating = answerInt(first.value("ELO", json()))) me.ELO = *rating;
    }
    drawList();
}

void ChallengeMode::drawList() {
    // The pulses are stopped before the words they move are removed.
    clearLocalTransitionsStash(tweens_);
    auto& content = list_->content();
    content.removeAll();
    if (games_.empty()) {
        auto text = createText(&content, NO_GAMES_TEXT, 30, FONT7, Global.screenWidth / 2, 40);
        text->name = NO_GAMES_TEXT;
        list_->setScrollHeight(0);
        return;
    }
    for (std::size_t i = 0; i < games_.size(); ++i)
        addRow(content, games_[i], EYE_SIZE / 2 + ROW_STEP * static_cast<double>(i));
    // Room for the last row's icon, which is taller than a row.
    list_->setScrollHeight(ROW_STEP * static_cast<double>(games_.size()) - 10 + EYE_SIZE -
                           ROW_STEP);
}

void ChallengeMode::addRow(engine::Group& list, const std::shared_ptr<ChallengeGame>& game,
                           double y) {
    double w = Global.screenWidth;
    auto row = list.add<engine::Group>();
    row->name = "row";
    createText(row.get(), engine::ui::firstCharacters(game->matchDate, DATE_LENGTH), 24, FONT5,
               w * DATE_X, y);
    // The player-name font has no "?", which stands for an unknown opponent.
    auto name = createText(row.get(), shortName(shownOpponent(*game), NAME_LENGTH), 28, FONT7,
                           w * OPPONENT_X, y, Align::Left);
    name->name = "opponent";
    double room = w * (FLAG_X - OPPONENT_X) - FLAG_W;
    if (name->width * name->xScale > room) name->xScale = room / name->width;
    auto flag = row->add<engine::Image>(flagPicture(textOf(game->opponentCountry)), FLAG_W, FLAG_H);
    flag->name = "flag";
    flag->x = w * FLAG_X;
    flag->y = y;

    StateWord state = stateWord(*game);
    auto word = createText(row.get(), state.word, 28, FONT7, w * STATE_X, y);
    word->name = "state";
    word->color = color(state.r, state.g, state.b);
    if (state.pulses) pulse(word, word->xScale, word->yScale, true);

    auto eye = row->add<engine::Image>(EYE, EYE_SIZE, EYE_SIZE);
    eye->name = "eye";
    eye->x = w * EYE_X;
    eye->y = y;
    std::weak_ptr<ChallengeGame> weakGame = game;
    eye->addTouchListener([this, weakGame](engine::TouchEvent& event) {
        if (event.phase != engine::TouchPhase::Began) return list_->handOver(event);
        auto tapped = weakGame.lock();
        return tapped && onEyeTouch(event, tapped);
    });
}

// Grows and shrinks by 7 % about its own scale in turn, for as long as the word is shown.
void ChallengeMode::pulse(const std::shared_ptr<engine::DisplayObject>& word, double baseX,
                          double baseY, bool grow) {
    // A weak reference, so the running tween's handler doesn't keep a removed word alive; once the
    // word is gone, the chain ends.
    std::weak_ptr<engine::DisplayObject> weak = word;
    // From a base of 1, the word goes to 1.07, then 0.93, then 1.07 again, as each end handler
    // flips `grow`.
    double factor = grow ? 1 + PULSE_SCALE : 1 - PULSE_SCALE;
    tweens_.keep(engine::tweenTo(
        word, {{{engine::Prop::XScale, baseX * factor}, {engine::Prop::YScale, baseY * factor}},
               PULSE_MS,
               0,
               engine::Easing::InOutQuad,
               [this, weak, baseX, baseY, grow] {
                   if (auto shown = weak.lock()) pulse(shown, baseX, baseY, !grow);
               }}));
}

bool ChallengeMode::onEyeTouch(engine::TouchEvent&, const std::shared_ptr<ChallengeGame>& game) {
    // During the countdown the touch is swallowed, so the player can't open a result while a game
    // is about to start.
    if (starting_) return true;
    // The rows of the last drawing stay while the list loads again.
    if (std::find(games_.begin(), games_.end(), game) == games_.end()) return true;
    // Filled before the scene change, so the result is in place when the next screen is built.
    tempResult = makeTempResult(*game, me);
    engine::scenes().gotoScene(SCENE_DECLARE_WINNER, {ANIM_FADE, LEAVE_FADE_MS, {}});
    return true;
}

void ChallengeMode::startGame() {
    setButtonsEnabled(false);
    showLoading(CONNECTING);
    drawHostDeal();
}

// No challenge is lost to the deal: the shuffle a host would deal is drawn again until the solver
// has won it.
void ChallengeMode::drawHostDeal() {
    makeDeck();
    shuffle(protocol::DECK_SIZE);
    protocol::Deck deck = pileAsDeck();
    std::weak_ptr<bool> alive = alive_;
    hostDeal_.judge(deck, [this, alive, deck](Verdict verdict) {
        if (alive.expired()) return;
        if (verdict != Verdict::Winnable) {
            drawHostDeal();
            return;
        }
        dealText_ = protocol::encodeDeck(deck);
        insertGame();
    });
}

void ChallengeMode::insertGame() {
    std::weak_ptr<bool> alive = alive_;
    requestInsertGame(me.id.value_or(""), me.username.value_or(""), dealText_, oppNot_,
                      [this, alive](const InsertGameAnswer& answer) {
                          removeLoading();
                          // The player may have tapped the overlay away and left.
                          if (alive.expired() || !isCurrent()) return;
                          onInsertGame(answer);
                      });
}

void ChallengeMode::onInsertGame(const InsertGameAnswer& answer) {
    if (answer.kind == Answer::TransportFailure) {
        alert(ERROR, NETWORK_ERROR);
        setButtonsEnabled(true);
        return;
    }
    // Covers refusals as well as answers that couldn't be read. Here, as after a transport
    // failure, the buttons are unlocked so the player can try again.
    if (answer.kind != Answer::Accepted) {
        alertRefusal(answer.code);
        setButtonsEnabled(true);
        return;
    }
    // The guest must play the host's deal, since both results are compared on the same cards; the
    // host's pile already holds the deck that was sent.
    if (!answer.isHost) setPileFromDeck(answer.hostDeck);
    me.isHost = answer.isHost ? 1 : 0;
    me.gameID = answer.gameID;
    startChallenge();
}

void ChallengeMode::startChallenge() {
    // The lobby's buttons are still locked from startGame, so the flag and the back button cover
    // the remaining controls.
    starting_ = true;
    back_->isDisabled = true;
    me.status = P_PLAYING;
    // The handler captures nothing from the scene; leaving the lobby cancels the countdown in
    // exit().
    countDown(COUNTDOWN_TEXT, COUNTDOWN_SECONDS, [] {
        engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, GAME_FADE_MS, {{IS_CHALLANGE, true}}});
    });
}
