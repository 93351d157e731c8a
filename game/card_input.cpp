#include "game/card_input.h"

#include "app/globals.h"
#include "app/shop_catalogue.h"
#include "game/deal.h"
#include "game/effects.h"
#include "game/layout.h"
#include "game/play_sounds.h"

#include "engine/runtime.h"

#include <cmath>
#include <utility>

// The pile the lifted card would go to now. It starts as the pile the card came from, so a card
// that finds no other target returns there; it is empty when nothing is lifted.
Pile closestCard;

namespace {

constexpr double LIFT_SCALE = 1.1;
constexpr engine::Millis LIFT_TIME = 300;
constexpr engine::Millis DROP_TIME = 200;

engine::Color targetTint() {
    const ShopItem& chosen = chosenTable();
    return {chosen.sR / 255.0, chosen.sG / 255.0, chosen.sB / 255.0, 1};
}

// Accepts null, so callers can pass an empty cell's card unchecked. The default colour stands for
// no tint.
void setTint(engine::DisplayObject* object, bool on) {
    if (object) object->tint = on ? targetTint() : engine::Color{};
}

// Tints a target (and the card a cell holds) as the current one, or clears that tint.
void tintTarget(TableState& table, Pile target, bool on) {
    // In a filled column the top card alone takes the tint; an empty column falls through to its
    // marker.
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

// The carried cards leave the moving group for the table again, stacked below the card.
void putBackCarried(TableState& table, const TableCard& m) {
    // Entry 0 is the touched card itself, so the carried ones start at 1. Their positions change
    // from card-relative back to table coordinates.
    const auto& lifted = table.model.lifted.cards;
    for (size_t k = 1; k < lifted.size(); ++k) {
        const TableCardRef& carried = table.cards[lifted[k]];
        table.group->insert(carried);
        carried->x = m.x;
        carried->y = m.y + stackOffset(static_cast<int>(k));
        carried->rotation = 0;
    }
}

// The target's position on the table: a column's top card, else its marker or the cell; and
// where a card put onto it comes to lie.
engine::Point targetPosition(TableState& table, Pile target) {
    if (target.area == Area::Column)
        if (auto top = table.topCard(target.idx)) return {top->x, top->y};
    if (Place* place = table.placeOf(target); place && place->image)
        return {place->image->x, place->image->y};
    return {};
}

// On a filled column the card comes to lie one stacking step below the top card; on an empty
// column or a cell it lies exactly on the place.
engine::Point landingPosition(TableState& table, Pile target) {
    engine::Point at = targetPosition(table, target);
    if (target.area == Area::Column && table.topCard(target.idx)) at.y += stackOffset(1);
    return at;
}

void flyTo(TableState& table, const TableCardRef& m, engine::Point at, std::optional<double> turn,
           engine::Millis time, std::function<void()> landed) {
    // The scale goes back to 1 here because a dragged card was enlarged. Rotation is animated when
    // `turn` is given and otherwise left alone.
    engine::TweenSettings settings{.to = {{engine::Prop::X, at.x},
                                          {engine::Prop::Y, at.y},
                                          {engine::Prop::XScale, 1},
                                          {engine::Prop::YScale, 1}},
                                   .time = time,
                                   .easing = engine::Easing::OutExpo,
                                   .onComplete = std::move(landed)};
    if (turn) settings.to.emplace_back(engine::Prop::Rotation, *turn);
    table.moves.keep(engine::tweenTo(m, std::move(settings)));
}

// The run on the touched card moves into its group, stacked downwards, all of it straightened.
void gatherRun(TableState& table, const TableCardRef& m) {
    // The carried cards become children and would turn with this card, so its own tilt goes first.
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

} // namespace

CardInput::CardInput(TableState& table, const TableCamera& camera, const PlayHooks& hooks,
                     const Deal& deal, std::function<void(const TableCardRef&)> commit)
    : table_(table), camera_(camera), hooks_(hooks), deal_(deal), commit_(std::move(commit)) {}

// Takes the card off its place and brings it to the front; with `highlight` an empty-column
// marker it leaves is tinted as the current target.
void CardInput::pickUp(const TableCardRef& m, bool highlight) {
    // After the lift, topCard gives the card that lay beneath, which is how the check below
    // recognises a column left empty.
    closestCard = liftCard(table_.model, m->cardIndex);
    m->toFront();
    if (highlight && closestCard.area == Area::Column && !table_.topCard(closestCard.idx))
        tintTarget(table_, closestCard, true);
}

void CardInput::castShadow(const TableCardRef& m, int run) {
    auto& shadow = table_.shadow;
    if (!shadow) return;
    // The table has one shadow, and a drop from the previous move may still be animating it.
    drag_.shadow.cancel();
    // At index 0 of the card's group the shadow is drawn beneath the card and its run, and travels
    // with them.
    m->insert(0, shadow);
    shadow->isVisible = true;
    shadow->alpha = 0.8;
    shadow->x = 0;
    RunShadow under = runShadow(run);
    shadow->y = under.y;
    shadow->height = under.height;
    drag_.shadowY = shadow->y;
    drag_.shadow = engine::tweenTo(shadow, {.to = {{engine::Prop::Alpha, 0.6},
                                                   {engine::Prop::X, 10},
                                                   {engine::Prop::Y, shadow->y + 14}},
                                            .time = LIFT_TIME});
}

void CardInput::dropShadow() {
    auto shadow = table_.shadow;
    if (!shadow) return;
    drag_.shadow.cancel();
    // When the drop ends the shadow is hidden and returned to the table's group, so it no longer
    // hangs on the card.
    engine::Weak<engine::Image> weak = shadow;
    drag_.shadow = engine::tweenTo(
        shadow,
        {.to = {{engine::Prop::X, 0}, {engine::Prop::Y, drag_.shadowY}, {engine::Prop::Alpha, 0.8}},
         .time = DROP_TIME,
         .easing = engine::Easing::OutExpo,
         .onComplete = [this, weak] {
             auto s = weak.lock();
             if (!s || !table_.group) return;
             s->isVisible = false;
             table_.group->insert(0, s);
         }});
}

void CardInput::began(const TableCardRef& m) {
    TableModel& model = table_.model;
    if (model.busy) {
        cardTouched_ = {m, engine::now(), std::nullopt};
        // The rest of the touch comes to this card, so a drag can take over when input is free.
        engine::runtime().stage().setFocus(m->face);
        return;
    }
    int run = runLength(model, m->cardIndex);
    if (inHomeCell(model, m->cardIndex) || run == 0) return;
    playGameSound(GameSound::CardTap);
    model.busy = true;
    engine::runtime().stage().setFocus(m->face);
    drag_.card = m;
    drag_.run = run;
    drag_.start = engine::now();
    forcedReturn_ = {};
    if (run > moveCapacity(model)) {
        printFall2("NOT ENOUGH FREECELLS!", {.yOffset = CAPTION_TOP, .colour = CaptionColour::Red});
        forcedReturn_ = model.spots[m->cardIndex].pile;
    }
    gatherRun(table_, m);
    castShadow(m, run);
    drag_.scale = engine::tweenTo(
        m, {.to = {{engine::Prop::XScale, LIFT_SCALE}, {engine::Prop::YScale, LIFT_SCALE}},
            .time = LIFT_TIME});
    drag_.homeX = m->x;
    drag_.homeY = m->y;
    pickUp(m, true);
}

void CardInput::moved(const engine::TouchEvent& e) {
    TableCard& m = *drag_.card;
    double s = camera_.currentScale();
    // Finger travel is in screen units and the card's position in table units: at scale 0.8, 40
    // units of travel move the card 50. Counting from the start of the touch keeps rounding from
    // adding up.
    m.x = drag_.homeX + (e.x - e.xStart) / s;
    m.y = drag_.homeY + (e.y - e.yStart) / s;
    Pile target = findDropTarget(m);
    if (target == closestCard) return;
    tintTarget(table_, target, true);
    tintTarget(table_, closestCard, false);
    closestCard = target;
}

void CardInput::ended(const engine::TouchEvent& e) {
    TableCardRef m = std::exchange(drag_.card, nullptr);
    engine::runtime().stage().setFocus(nullptr);
    double travel = std::hypot(e.x - e.xStart, e.y - e.yStart);
    drag_.scale.cancel();
    engine::Point at = landingPosition(table_, closestCard);
    at.y += deal_.dealJitter();
    std::optional<double> turn;
    if (drag_.run == 1) turn = deal_.dealJitter();
    int run = drag_.run;
    engine::Millis start = drag_.start;
    flyTo(table_, m, at, turn, DROP_TIME, [this, m, run, start, travel] {
        bool tap = engine::now() - start < TAP_TIME && travel < TAP_TRAVEL && run < TAP_RUN;
        if (tap)
            onCardTouchEnd(m);
        else
            commit_(m);
    });
    dropShadow();
    tintTarget(table_, closestCard, false);
}

// Leaves the cards locked until unlock or settle, and lets the first-touch hook fire once more.
void CardInput::start() {
    stop();
    table_.model.busy = true;
    touchedYet_ = false;
}

// Unlike settle, this does not carry out a stored tap.
void CardInput::unlock() {
    table_.model.busy = false;
}

void CardInput::stop() {
    drag_.scale.cancel();
    drag_.shadow.cancel();
    drag_ = Drag{};
    forcedReturn_ = {};
    cardTouched_ = {};
    closestCard = {};
}

// The listener holds the card weakly: the card owns the face that stores it, so a strong reference
// would keep the card alive in a cycle. It also captures `this`, so the input object must outlive
// its use.
void CardInput::attach(const TableCardRef& card) {
    engine::Weak<TableCard> weak = card;
    card->face->addTouchListener([this, weak](engine::TouchEvent& event) {
        auto c = weak.lock();
        return c ? onCardTouch(c, event) : true;
    });
}

bool CardInput::onCardTouch(const TableCardRef& card, engine::TouchEvent& event) {
    if (touched_) touched_();
    if (camera_.blocking) return true;
    firstTouch();
    if (event.phase == engine::TouchPhase::Ended && cardTouched_.card == card)
        cardTouched_.end = engine::now();
    bool dragging = drag_.card == card;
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
        if (dragging) {
            ended(event);
        } else if (engine::runtime().stage().focus() == card->face) {
            engine::runtime().stage().setFocus(nullptr); // a queued touch's end
        }
        break;
    }
    return true;
}

void CardInput::firstTouch() {
    if (touchedYet_) return;
    touchedYet_ = true;
    if (hooks_.firstCardTouch) hooks_.firstCardTouch();
}

bool CardInput::sendByKeys(const TableCardRef& m, Pile target) {
    if (table_.model.busy || camera_.blocking) return false;
    firstTouch();
    table_.model.busy = true;
    int run = runLength(table_.model, m->cardIndex);
    playGameSound(GameSound::TapMove);
    gatherRun(table_, m);
    pickUp(m, false);
    closestCard = target;
    engine::Point at = landingPosition(table_, target);
    at.y += deal_.dealJitter();
    std::optional<double> turn;
    if (run == 1) turn = deal_.dealJitter();
    flyTo(table_, m, at, turn, DROP_TIME, [this, m] { commit_(m); });
    return true;
}

bool CardInput::tapByKeys(const TableCardRef& m) {
    if (table_.model.busy || camera_.blocking) return false;
    firstTouch();
    if (!onCardTouchBegan(m)) return false;
    onCardTouchEnd(m);
    return true;
}

// Lifts a card for a stored tap, without focus, shadow or enlargement. Runs are refused, so just a
// single free card moves this way.
bool CardInput::onCardTouchBegan(const TableCardRef& card) {
    TableModel& model = table_.model;
    if (inHomeCell(model, card->cardIndex) || runLength(model, card->cardIndex) != 1) return false;
    model.busy = true;
    pickUp(card, false);
    return true;
}

void CardInput::onCardTouchEnd(const TableCardRef& m) {
    Pile cell = tapTarget(table_.model);
    // Without a tap target closestCard still names the pile the card came from, so the commit puts
    // it back.
    if (!cell) {
        commit_(m);
        return;
    }
    closestCard = cell;
    playGameSound(GameSound::TapMove);
    // From 40 cards home onwards the flight takes 10 ms instead of 100.
    engine::Millis time = table_.model.cardsHome > 39 ? 10 : 100;
    flyTo(table_, m, targetPosition(table_, closestCard), std::nullopt, time,
          [this, m] { commit_(m); });
}

Pile CardInput::findDropTarget(const TableCard& m) const {
    if (forcedReturn_) return forcedReturn_;
    return chooseDropTarget(table_.model, [this, &m](Pile target) {
        engine::Point at = targetPosition(table_, target);
        return std::hypot(at.x - m.x, at.y - m.y);
    });
}

Placement CardInput::putDown(const TableCardRef& m) {
    // The home cell's old top card may still wear the target's tint.
    if (closestCard.area == Area::HomeCell)
        setTint(table_.cardIn(table_.homeCells[closestCard.idx]).get(), false);
    // Reads the model's lifted cards, so it runs before placeCard puts them down.
    putBackCarried(table_, *m);
    return placeCard(table_.model, std::exchange(closestCard, {}));
}

void CardInput::settle() {
    // Unlocks first, because the stored tap may lift a card and set busy again.
    table_.model.busy = false;
    carryOutQueuedTap();
}

void CardInput::carryOutQueuedTap() {
    if (!cardTouched_.card) return;
    QueuedTouch queued = std::exchange(cardTouched_, {});
    // Still held: the touch becomes a drag from here on.
    if (!queued.end) {
        if (engine::runtime().stage().focus() != queued.card->face) return;
        began(queued.card);
        // A press held past the tap time is no tap when it ends, however it began.
        if (drag_.card == queued.card) drag_.start = queued.start;
        return;
    }
    if (*queued.end - queued.start >= TAP_TIME) return;
    if (onCardTouchBegan(queued.card)) onCardTouchEnd(queued.card);
}
