#include "game/card_input.h"

#include "app/globals.h"
#include "app/shop_catalogue.h"
#include "game/camera.h"
#include "game/deal.h"
#include "game/effects.h"
#include "game/layout.h"
#include "game/play_hooks.h"
#include "game/play_sounds.h"
#include "game/scoring.h"

#include "engine/runtime.h"

#include <cmath>
#include <utility>

Pile closestCard;
Pile forcedReturn;
QueuedTouch cardTouched;

namespace {

// The touch that lifted a card and drags it.
struct Drag {
    TableCardRef card;
    int run = 0;
    engine::Millis start = 0;
    double homeX = 0, homeY = 0;
    double shadowY = 0;
    engine::Tween scale, shadow;
};

Drag drag;
bool touchedYet = false;

constexpr double LIFT_SCALE = 1.1;
constexpr engine::Millis LIFT_TIME = 300;
constexpr engine::Millis DROP_TIME = 200;

engine::Color targetTint() {
    const ShopItem& chosen = chosenTable();
    return {chosen.sR / 255.0, chosen.sG / 255.0, chosen.sB / 255.0, 1};
}

void setTint(engine::DisplayObject* object, bool on) {
    if (object) object->tint = on ? targetTint() : engine::Color{};
}

// Takes the card off its place and brings it to the front; with `highlight` an empty-column
// marker it leaves is tinted as the current target.
void pickUp(const TableCardRef& m, bool highlight) {
    closestCard = liftCard(table.model, m->cardIndex);
    m->toFront();
    if (highlight && closestCard.area == Area::Column && !table.topCard(closestCard.idx))
        tintTarget(closestCard, true);
}

// The carried cards leave the moving group for the table again, stacked below the card.
void putBackCarried(const TableCard& m) {
    const auto& lifted = table.model.lifted.cards;
    for (size_t k = 1; k < lifted.size(); ++k) {
        const TableCardRef& carried = table.cards[lifted[k]];
        table.group->insert(carried);
        carried->x = m.x;
        carried->y = m.y + stackOffset(static_cast<int>(k));
        carried->rotation = 0;
    }
}

// A card went home: its sound, a burst of its suit, a turn, its points caption; a king grows its
// suit's emblem, and the fourth starts the celebration.
void celebrateHome(const TableCardRef& m, const Placement& placed) {
    playGameSound(GameSound::Home);
    engine::Point onScreen = screenPosition({m->x, m->y});
    particleScale(m->suit, cameraScale());
    particleEmitter(onScreen.x, onScreen.y, m->suit);
    keepTableTween(engine::tweenTo(
        m,
        {.to = {{engine::Prop::Rotation, 360}}, .time = 800, .easing = engine::Easing::OutExpo}));
    printFall("+" + std::to_string(table.model.cardsHome), onScreen.x, onScreen.y);
    if (placed.suitDone && playHooks.suitCompleted) playHooks.suitCompleted(m);
    if (placed.gameWon && playHooks.startWinSequence) playHooks.startWinSequence();
}

// The target's position on the table: a column's top card, else its marker or the cell; and
// where a card put onto it comes to lie.
engine::Point targetPosition(Pile target) {
    if (target.area == Area::Column)
        if (auto top = table.topCard(target.idx)) return {top->x, top->y};
    if (Place* place = table.placeOf(target); place && place->image)
        return {place->image->x, place->image->y};
    return {};
}

engine::Point landingPosition(Pile target) {
    engine::Point at = targetPosition(target);
    if (target.area == Area::Column && table.topCard(target.idx)) at.y += stackOffset(1);
    return at;
}

void flyTo(const TableCardRef& m, engine::Point at, std::optional<double> turn, engine::Millis time,
           std::function<void()> landed) {
    engine::TweenSettings settings{.to = {{engine::Prop::X, at.x},
                                          {engine::Prop::Y, at.y},
                                          {engine::Prop::XScale, 1},
                                          {engine::Prop::YScale, 1}},
                                   .time = time,
                                   .easing = engine::Easing::OutExpo,
                                   .onComplete = std::move(landed)};
    if (turn) settings.to.emplace_back(engine::Prop::Rotation, *turn);
    keepTableTween(engine::tweenTo(m, std::move(settings)));
}

// The run on the touched card moves into its group, stacked downwards, all of it straightened.
void gatherRun(const TableCardRef& m) {
    m->rotation = 0;
    int k = 1;
    for (int index : cardsOn(table.model, m->cardIndex)) {
        const TableCardRef& carried = table.cards[index];
        m->insert(carried);
        carried->x = 0;
        carried->y = stackOffset(k++);
        carried->rotation = 0;
    }
}

void castShadow(const TableCardRef& m, int run) {
    auto& shadow = table.shadow;
    if (!shadow) return;
    drag.shadow.cancel();
    m->insert(0, shadow);
    shadow->isVisible = true;
    shadow->alpha = 0.8;
    shadow->x = 0;
    RunShadow under = runShadow(run);
    shadow->y = under.y;
    shadow->height = under.height;
    drag.shadowY = shadow->y;
    drag.shadow = engine::tweenTo(shadow, {.to = {{engine::Prop::Alpha, 0.6},
                                                  {engine::Prop::X, 10},
                                                  {engine::Prop::Y, shadow->y + 14}},
                                           .time = LIFT_TIME});
}

void dropShadow() {
    auto shadow = table.shadow;
    if (!shadow) return;
    drag.shadow.cancel();
    engine::Weak<engine::Image> weak = shadow;
    drag.shadow = engine::tweenTo(
        shadow,
        {.to = {{engine::Prop::X, 0}, {engine::Prop::Y, drag.shadowY}, {engine::Prop::Alpha, 0.8}},
         .time = DROP_TIME,
         .easing = engine::Easing::OutExpo,
         .onComplete = [weak] {
             auto s = weak.lock();
             if (!s || !table.group) return;
             s->isVisible = false;
             table.group->insert(0, s);
         }});
}

void began(const TableCardRef& m) {
    TableModel& model = table.model;
    if (model.busy) {
        cardTouched = {m, engine::now(), std::nullopt};
        return;
    }
    int run = runLength(model, m->cardIndex);
    if (inHomeCell(model, m->cardIndex) || run == 0) return;
    playGameSound(GameSound::CardTap);
    model.busy = true;
    engine::runtime().stage().setFocus(m->face);
    drag.card = m;
    drag.run = run;
    drag.start = engine::now();
    forcedReturn = {};
    if (run > moveCapacity(model)) {
        printFall2("NOT ENOUGH FREECELLS!", {.yOffset = CAPTION_TOP, .colour = CaptionColour::Red});
        forcedReturn = model.spots[m->cardIndex].pile;
    }
    gatherRun(m);
    castShadow(m, run);
    drag.scale = engine::tweenTo(
        m, {.to = {{engine::Prop::XScale, LIFT_SCALE}, {engine::Prop::YScale, LIFT_SCALE}},
            .time = LIFT_TIME});
    drag.homeX = m->x;
    drag.homeY = m->y;
    pickUp(m, true);
}

void moved(const engine::TouchEvent& e) {
    TableCard& m = *drag.card;
    double s = cameraScale();
    m.x = drag.homeX + (e.x - e.xStart) / s;
    m.y = drag.homeY + (e.y - e.yStart) / s;
    Pile target = findDropTarget(m);
    if (target == closestCard) return;
    tintTarget(target, true);
    tintTarget(closestCard, false);
    closestCard = target;
}

void ended(const engine::TouchEvent& e) {
    TableCardRef m = std::exchange(drag.card, nullptr);
    engine::runtime().stage().setFocus(nullptr);
    double travel = std::hypot(e.x - e.xStart, e.y - e.yStart);
    drag.scale.cancel();
    engine::Point at = landingPosition(closestCard);
    at.y += dealJitter();
    std::optional<double> turn;
    if (drag.run == 1) turn = dealJitter();
    int run = drag.run;
    engine::Millis start = drag.start;
    flyTo(m, at, turn, DROP_TIME, [m, run, start, travel] {
        bool tap = engine::now() - start < TAP_TIME && travel < TAP_TRAVEL && run < TAP_RUN;
        if (tap)
            onCardTouchEnd(m);
        else
            commitMove(m);
    });
    dropShadow();
    tintTarget(closestCard, false);
}

} // namespace

void startCardInput() {
    stopCardInput();
    table.model.busy = true;
    touchedYet = false;
}

void unlockCardInput() {
    table.model.busy = false;
}

void stopCardInput() {
    drag.scale.cancel();
    drag.shadow.cancel();
    drag = Drag{};
    forcedReturn = {};
    cardTouched = {};
    closestCard = {};
}

void attachCardTouch(const TableCardRef& card) {
    engine::Weak<TableCard> weak = card;
    card->face->addTouchListener([weak](engine::TouchEvent& event) {
        auto c = weak.lock();
        return c ? onCardTouch(c, event) : true;
    });
}

bool onCardTouch(const TableCardRef& card, engine::TouchEvent& event) {
    if (camera && camera->blocking) return true;
    if (!touchedYet) {
        touchedYet = true;
        if (playHooks.firstCardTouch) playHooks.firstCardTouch();
    }
    if (event.phase == engine::TouchPhase::Ended && cardTouched.card == card)
        cardTouched.end = engine::now();
    bool dragging = drag.card == card;
    switch (event.phase) {
    case engine::TouchPhase::Began:
        began(card);
        break;
    case engine::TouchPhase::Moved:
        if (dragging) moved(event);
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
        // A touch the platform takes away ends like a release, so no card stays lifted.
        if (dragging) ended(event);
        break;
    }
    return true;
}

bool onCardTouchBegan(const TableCardRef& card) {
    TableModel& model = table.model;
    if (inHomeCell(model, card->cardIndex) || runLength(model, card->cardIndex) != 1) return false;
    model.busy = true;
    pickUp(card, false);
    return true;
}

void onCardTouchEnd(const TableCardRef& m) {
    Pile cell = tapTarget(table.model);
    if (!cell) {
        commitMove(m);
        return;
    }
    closestCard = cell;
    playGameSound(GameSound::TapMove);
    engine::Millis time = table.model.cardsHome > 39 ? 10 : 100;
    flyTo(m, targetPosition(closestCard), std::nullopt, time, [m] { commitMove(m); });
}

Pile findDropTarget(const TableCard& m) {
    if (forcedReturn) return forcedReturn;
    return chooseDropTarget(table.model, [&m](Pile target) {
        engine::Point at = targetPosition(target);
        return std::hypot(at.x - m.x, at.y - m.y);
    });
}

void commitMove(const TableCardRef& m) {
    // The home cell's old top card may still wear the target's tint.
    if (closestCard.area == Area::HomeCell)
        setTint(table.cardIn(table.homeCells[closestCard.idx]).get(), false);
    putBackCarried(*m);
    Placement placed = placeCard(table.model, std::exchange(closestCard, {}));
    if (placed.wentHome) {
        bookHomeMove();
        celebrateHome(m, placed);
    }
    cameraMaybeMove();
    if (playHooks.menuMaybeMove) playHooks.menuMaybeMove();
    table.model.busy = false;
    carryOutQueuedTap();
}

void tintTarget(Pile target, bool on) {
    if (target.area == Area::Column) {
        if (auto top = table.topCard(target.idx)) {
            setTint(top.get(), on);
            return;
        }
    }
    Place* place = table.placeOf(target);
    if (!place) return;
    setTint(place->image.get(), on);
    setTint(table.cardIn(*place).get(), on);
}

void carryOutQueuedTap() {
    if (!cardTouched.card) return;
    QueuedTouch queued = std::exchange(cardTouched, {});
    if (!queued.end || *queued.end - queued.start >= TAP_TIME) return;
    if (onCardTouchBegan(queued.card)) onCardTouchEnd(queued.card);
}
