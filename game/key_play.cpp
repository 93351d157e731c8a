#include "game/key_play.h"

#include "app/globals.h"
#include "game/captions.h"
#include "game/layout.h"
#include "game/rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double FRAME_MARGIN = 8;
constexpr double FRAME_STROKE = 6;
// What is held is framed in white.
constexpr engine::Color HELD_COLOUR{1, 1, 1, 0.9};

engine::Point pilePosition(Pile pile) {
    switch (pile.area) {
    case Area::FreeCell:
        return freeCellPosition(pile.idx);
    case Area::HomeCell:
        return homeCellPosition(pile.idx);
    default:
        return cardPosition(pile.idx, 1);
    }
}

// The top row as it lies on the screen, left to right.
std::array<Pile, 8> topRow() {
    std::array<Pile, 8> row{};
    for (int i = 1; i <= 4; ++i) {
        row[i - 1] = {Area::FreeCell, i};
        row[i + 3] = {Area::HomeCell, i};
    }
    std::sort(row.begin(), row.end(),
              [](Pile a, Pile b) { return pilePosition(a).x < pilePosition(b).x; });
    return row;
}

// Every pile in Tab's order: the top row, then the columns, left to right.
std::array<Pile, 16> tabOrder() {
    std::array<Pile, 16> order{};
    auto row = topRow();
    std::copy(row.begin(), row.end(), order.begin());
    for (int c = 1; c <= 8; ++c)
        order[7 + c] = {Area::Column, c};
    return order;
}

// The pile of `candidates` that lies nearest above or below x.
template <size_t N> Pile nearestTo(double x, const std::array<Pile, N>& candidates) {
    return *std::min_element(candidates.begin(), candidates.end(), [x](Pile a, Pile b) {
        return std::abs(pilePosition(a).x - x) < std::abs(pilePosition(b).x - x);
    });
}

std::shared_ptr<engine::Rect> makeFrame(engine::Group& group, engine::Color colour) {
    auto frame = group.add<engine::Rect>(cardSettings.width, cardSettings.height);
    frame->fill = {0, 0, 0, 0};
    frame->stroke = colour;
    frame->strokeWidth = FRAME_STROKE;
    frame->isVisible = false;
    frame->isHitTestable = false;
    return frame;
}

} // namespace

KeyPlay::KeyPlay(TableState& table, CardInput& input, const PlayHooks& hooks)
    : table_(table), input_(input), hooks_(hooks) {}

bool KeyPlay::onKey(const engine::KeyEvent& event) {
    if (hooks_.keysHeld && hooks_.keysHeld()) return false;
    const std::string& key = event.keyName;
    bool ours = key == "left" || key == "right" || key == "up" || key == "down" || key == "tab" ||
                key == "enter" || key == "space" || key == "h";
    if (!ours) return false;
    if (event.phase != engine::KeyEvent::Phase::Down) return true;
    if (!shown_) {
        // The first key after a touch only brings the focus back where it was.
        show();
        return true;
    }
    if (key == "left" || key == "right")
        moveAlong(key == "left" ? -1 : 1);
    else if (key == "up" || key == "down")
        moveAcross(key == "down");
    else if (key == "tab")
        walk(event.isShiftDown ? -1 : 1);
    else if (key == "h")
        sendHome();
    else
        pickUpOrPutDown();
    refresh();
    return true;
}

void KeyPlay::show() {
    shown_ = true;
    span_ = movableRun();
    refresh();
}

void KeyPlay::hide() {
    shown_ = false;
    held_ = 0;
    refresh();
}

void KeyPlay::focusOn(Pile pile) {
    focus_ = pile;
    span_ = movableRun();
}

void KeyPlay::moveAlong(int step) {
    if (focus_.area == Area::Column) {
        focusOn({Area::Column, (focus_.idx - 1 + step + 8) % 8 + 1});
        return;
    }
    auto row = topRow();
    int at = static_cast<int>(std::find(row.begin(), row.end(), focus_) - row.begin());
    focusOn(row[(at + step + 8) % 8]);
}

// On a column Up first grows the run, then leaves for the top row; Down shrinks it.
void KeyPlay::moveAcross(bool down) {
    if (focus_.area != Area::Column) {
        if (!down) return;
        std::array<Pile, 8> columns{};
        for (int c = 1; c <= 8; ++c)
            columns[c - 1] = {Area::Column, c};
        focusOn(nearestTo(pilePosition(focus_).x, columns));
        return;
    }
    if (down) {
        if (!held_ && span_ > 1) --span_;
        return;
    }
    if (!held_ && span_ < longestRun()) {
        ++span_;
        return;
    }
    focusOn(nearestTo(pilePosition(focus_).x, topRow()));
}

void KeyPlay::walk(int step) {
    auto order = tabOrder();
    int at = static_cast<int>(std::find(order.begin(), order.end(), focus_) - order.begin());
    focusOn(order[(at + step + 16) % 16]);
}

int KeyPlay::longestRun() const {
    if (focus_.area != Area::Column) return 1;
    const auto& cards = table_.model.columns[focus_.idx];
    int run = 0;
    for (int k = static_cast<int>(cards.size()) - 1; k >= 0 && runLength(table_.model, cards[k]);
         --k)
        ++run;
    return std::max(run, 1);
}

int KeyPlay::movableRun() const {
    return std::min(longestRun(), moveCapacity(table_.model));
}

int KeyPlay::cardUnderFocus() const {
    if (focus_.area != Area::Column) return cardInCell(table_.model, focus_);
    const auto& cards = table_.model.columns[focus_.idx];
    if (cards.empty()) return 0;
    return cards[cards.size() - std::min<size_t>(span_, cards.size())];
}

void KeyPlay::pickUpOrPutDown() {
    if (held_) {
        putDown();
        return;
    }
    int card = cardUnderFocus();
    if (card && focus_.area != Area::HomeCell && runLength(table_.model, card)) held_ = card;
}

// The held run goes onto the focused pile if the rules let it; else it springs back.
void KeyPlay::putDown() {
    const TableModel& model = table_.model;
    if (model.busy) return;
    int card = std::exchange(held_, 0);
    Pile from = model.spots[card].pile;
    int run = runLength(model, card);
    if (focus_ == from || run == 0) return;
    if (run > moveCapacity(model)) {
        printFall2("NOT ENOUGH FREECELLS!", {.yOffset = CAPTION_TOP, .colour = CaptionColour::Red});
        return;
    }
    bool fits = false;
    switch (focus_.area) {
    case Area::Column: {
        int top = columnTop(model, focus_.idx);
        fits = top == 0 || canStackOn(model, card, top);
        break;
    }
    case Area::FreeCell:
        fits = run == 1 && cardInCell(model, focus_) == 0;
        break;
    case Area::HomeCell:
        fits = run == 1 && canGoHome(model, card, focus_.idx);
        break;
    default:
        break;
    }
    if (fits) input_.sendByKeys(table_.cards[card], focus_);
}

void KeyPlay::sendHome() {
    held_ = 0;
    int card = focus_.area == Area::Column     ? columnTop(table_.model, focus_.idx)
               : focus_.area == Area::FreeCell ? cardInCell(table_.model, focus_)
                                               : 0;
    if (card) input_.tapByKeys(table_.cards[card]);
}

void KeyPlay::refresh() {
    // Made at the first key, in the table group that is built after play's objects.
    if (!frame_) {
        if (!shown_ || !table_.group) return;
        heldFrame_ = makeFrame(*table_.group, HELD_COLOUR);
        heldFrame_->name = "heldFrame";
        frame_ = makeFrame(*table_.group, FOCUS_COLOUR);
        frame_->name = "focusFrame";
    }
    if (shown_) span_ = std::clamp(span_, 1, longestRun());
    frame_->isVisible = shown_;
    heldFrame_->isVisible = shown_ && held_ != 0;
    if (!shown_) return;
    place(*frame_, focus_, focus_.area == Area::Column ? span_ : 1);
    if (held_) {
        const Spot& at = table_.model.spots[held_];
        int count = at.pile.area == Area::Column
                        ? static_cast<int>(table_.model.columns[at.pile.idx].size()) - at.row + 1
                        : 1;
        place(*heldFrame_, at.pile, count);
        heldFrame_->toFront();
    }
    frame_->toFront();
}

void KeyPlay::place(engine::Rect& frame, Pile pile, int cards) const {
    engine::Point first = pilePosition(pile), last = first;
    if (pile.area == Area::Column) {
        int length = static_cast<int>(table_.model.columns[pile.idx].size());
        if (length > 0) {
            first = cardPosition(pile.idx, std::max(1, length - cards + 1));
            last = cardPosition(pile.idx, length);
        }
    }
    frame.x = first.x;
    frame.y = (first.y + last.y) / 2;
    frame.width = cardSettings.width + 2 * FRAME_MARGIN;
    frame.height = last.y - first.y + cardSettings.height + 2 * FRAME_MARGIN;
}
