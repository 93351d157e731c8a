#include "game/win_sequence.h"

#include "app/constants.h"
#include "app/device.h"
#include "app/globals.h"
#include "app/sound.h"
#include "game/effects.h"
#include "game/layout.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"

#include <algorithm>

namespace {

const char* const emblemNames[] = {"", "spade", "heart", "diamond", "club"};
const SoundHandle victoryMusic{AUDIO_DIR + "victory.mp3", true};

void playVictoryMusic() {
    // Either setting silences the victory music, and then the game music is not faded out either.
    bool muted = settings[SETTINGS_MUTE_ALL] == 1 || settings[SETTINGS_MUTE_MUSIC] == 1;
    if (muted) return;
    auto& audio = engine::audio();
    audio.stop(CNL_VICTORY);
    // Back to full volume, so that an earlier level on this channel does not carry over.
    audio.setVolume(CNL_VICTORY, 1);
    audio.fadeVolume(CNL_MUSIC, 0, 1000);
    playSound(victoryMusic, {CNL_VICTORY, -1, 1000});
}

} // namespace

// Kept in steps_ so that clearWinSequence can cancel actions that have not run yet; they capture
// `this`.
void WinSequence::after(engine::Millis delay, std::function<void()> action) {
    steps_.keep(engine::performWithDelay(delay, std::move(action)));
}

// The first touch that begins anywhere on the screen ends the game.
void WinSequence::armWinListener() {
    if (!hooks_.listenerParent) return;
    // Wider than the screen by visakX on each side, and higher by visakY above and below.
    auto veil = hooks_.listenerParent->add<engine::Rect>(Global.screenWidth + 2 * Global.visakX,
                                                         Global.screenHeight + 2 * Global.visakY);
    veil->name = "winListener";
    veil->x = Global.screenWidth / 2;
    veil->y = Global.screenHeight / 2;
    veil->alpha = 0;
    // The veil is fully transparent, yet has to receive touches.
    veil->isHitTestable = true;
    veil->coversScreen = true;
    // A plain pointer, because a shared_ptr captured in the veil's own listener would keep the
    // veil alive.
    engine::Rect* self = veil.get();
    veil->addTouchListener([this, self](engine::TouchEvent& event) {
        if (event.phase != engine::TouchPhase::Began) return true;
        // Taking the veil away first keeps a second touch from calling endGame again.
        self->removeSelf();
        if (hooks_.endGame) hooks_.endGame();
        return true;
    });
    winListener_ = veil;
}

// The home cells are left alone, since the emblems and finished piles are still on show there.
void WinSequence::fadeOutPlaces() {
    auto fade = [this](const std::shared_ptr<engine::Image>& image) {
        if (image) keep(engine::tweenTo(image, {.to = {{engine::Prop::Alpha, 0}}, .time = 2000}));
    };
    for (int i = 1; i <= 4; ++i)
        fade(table_.freeCells[i].image);
    for (int c = 1; c <= 8; ++c)
        fade(table_.columnSlots[c].image);
}

// Kings first; within a rank in home-cell order (hearts, clubs, diamonds, spades).
std::vector<TableCardRef> WinSequence::fallOrder() const {
    std::vector<TableCardRef> cards;
    if (!table_.group) return cards;
    // The group also holds the place pictures, the shadow and the emblems; the cast picks out the
    // cards.
    for (auto& child : table_.group->children())
        if (auto c = std::dynamic_pointer_cast<TableCard>(child)) cards.push_back(c);
    std::stable_sort(cards.begin(), cards.end(), [](const TableCardRef& a, const TableCardRef& b) {
        if (a->gameValue != b->gameValue) return a->gameValue > b->gameValue;
        return homeCellOf(a->suit) < homeCellOf(b->suit);
    });
    return cards;
}

// Each card starts 50 ms after the one before it, so with all 52 on the table the last one sets
// off after 50 * 51 = 2550 ms.
void WinSequence::cardFall() {
    double bottom = Global.screenHeight + 100;
    auto cards = fallOrder();
    for (size_t k = 0; k < cards.size(); ++k)
        keep(engine::tweenTo(cards[k], {.to = {{engine::Prop::Y, bottom}},
                                        .time = 20000,
                                        .delay = static_cast<engine::Millis>(50 * k),
                                        .easing = engine::Easing::OutExpo}));
}

// Emblem `cell` waits 200 ms and shrinks away; the next follows, and after the fourth the cards
// fall.
void WinSequence::shrinkEmblem(int cell) {
    if (cell > 4) {
        cardFall();
        return;
    }
    auto next = [this, cell] { shrinkEmblem(cell + 1); };
    auto emblem = emblems_[cell].lock();
    // A missing emblem is skipped at once, so the chain still reaches cardFall.
    if (!emblem || emblem->isRemoved()) {
        next();
        return;
    }
    // The last emblem may still be growing, and that tween would work on the same scale as this
    // one.
    engine::cancelTweensOf(emblem.get());
    // 200 ms of waiting and 300 ms of shrinking make 500 ms an emblem, so four take 2 seconds
    // before the cards fall.
    keep(engine::tweenTo(emblem,
                         {.to = {{engine::Prop::XScale, 0.00001}, {engine::Prop::YScale, 0.00001}},
                          .time = 300,
                          .delay = 200,
                          .easing = engine::Easing::OutCubic,
                          .onComplete = next}));
}

void WinSequence::afterPan() {
    double homeHeight = cardSettings.height + 20;
    printFall2("CONGRATULATIONS!", {.yOffset = captionAboveMiddle(0.85 * homeHeight),
                                    .outDelay = CAPTION_STAYS,
                                    .colour = CaptionColour::Green,
                                    .scale = 1.3});
    shrinkEmblem(1);
}

void WinSequence::stageTwo() {
    playVictoryMusic();
    // Armed before the pan, so the player can leave without waiting for the rest.
    armWinListener();
    fadeOutPlaces();
    camera_.cameraWinPan([this] { afterPan(); });
}

void WinSequence::prepareWinSequence(WinSequenceHooks hooks) {
    // Clearing empties hooks_, so the new hooks can only be stored after it.
    clearWinSequence();
    hooks_ = std::move(hooks);
}

void WinSequence::clearWinSequence() {
    // Pending steps go first, so that none can start the snow or add a veil after the cleanup.
    steps_.cancelAll();
    snow_.cleanUp();
    for (auto& weak : emblems_) {
        if (auto emblem = weak.lock()) emblem->removeSelf();
        weak.reset();
    }
    if (auto veil = winListener_.lock()) veil->removeSelf();
    winListener_.reset();
    hooks_ = {};
    started_ = false;
}

void WinSequence::suitCompleted(const TableCardRef& king) {
    // Two numberings meet here: emblems_ goes by home cell, emblemNames by suit number. The king
    // of hearts has cell 1 but suit number 2, which names "heart.png".
    int cell = homeCellOf(king->suit);
    if (!table_.group || cell == 0) return;
    double size = 0.8 * cardSettings.width;
    auto emblem = table_.group->add<engine::Image>(
        std::string("images/rest/") + emblemNames[suitNumber(king->suit)] + ".png", size, size);
    engine::Point at = homeCellPosition(cell);
    emblem->x = at.x;
    emblem->y = at.y;
    // Starts almost at nothing, waits 1200 ms and reaches full size 3200 ms after the call.
    emblem->setScale(0.00001);
    emblems_[cell] = emblem;
    keep(engine::tweenTo(emblem, {.to = {{engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}},
                                  .time = 2000,
                                  .delay = 1200,
                                  .easing = engine::Easing::OutExpo}));
}

void WinSequence::suitTakenBack(Suit suit) {
    int cell = homeCellOf(suit);
    if (cell == 0) return;
    if (auto emblem = emblems_[cell].lock()) emblem->removeSelf();
    emblems_[cell] = {};
}

void WinSequence::startWinSequence() {
    // A repeated call must not set the timers twice; clearWinSequence allows a new start.
    if (started_) return;
    started_ = true;
    if (hooks_.hideMenuButton) hooks_.hideMenuButton();
    if (auto bar = scoring_.challengeTimeBar()) bar->isVisible = false;
    // Keeps a challenge from running out of time during the celebration, and freezes gameClock for
    // the results.
    scoring_.removeClockTimer();
    after(WIN_STAGE_TWO, [this] { stageTwo(); });
    after(WIN_SNOW, [this] {
        // The rate starts around 7.5, stays within 5 to 10 from the first change on, and changes
        // by up to 4 every 10 seconds.
        snow_.init(5, 10, 4, 10000);
        snow_.start();
    });
    after(WIN_CONTINUE_CAPTION, [] {
        std::string prompt = std::string(device.isDesktop ? "CLICK" : "TAP") + " TO CONTINUE";
        printFall2(prompt, {.yOffset = captionAboveMiddle(-(Global.screenHeight / 2) + 50),
                            .outDelay = 4000,
                            .scale = 1.3,
                            .fromBelow = true});
    });
}
