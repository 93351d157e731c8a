#include "game/camera.h"

#include "app/globals.h"
#include "game/layout.h"
#include "game/rules.h"

#include <algorithm>
#include <cmath>

TableCamera::TableCamera(const TableModel& model, bool challenge)
    : model_(model), challenge_(challenge) {
    engine::Point home = cameraHomePosition();
    x = home.x;
    y = home.y;
    computeRowBounds();
    buildZoomTable();
}

double TableCamera::availableHeight(double offset) const {
    return columnAreaBottom(challenge_) - columnAreaTop() - offset;
}

// With 400 units free and a stacking offset of 40, 10 rows fit unscrolled. If the home cells lie
// 80 units below the screen's top edge, the limit is 10 + 2 + 1 = 13 rows. Both depend on
// adOffset, so they are computed again when it changes.
void TableCamera::computeRowBounds() {
    double a = availableHeight(adOffset);
    double yO = cardSettings.yO;
    rowStartScroll = static_cast<int>(a / yO);
    rowMaxScroll =
        rowStartScroll +
        static_cast<int>(std::floor((Global.screenHeight / 2 + homeCellPosition(1).y) / yO)) + 1;
}

// Entry i is the scale for i rows beyond the scroll limit. Each entry uses the one before, so they
// are filled upwards: with 480 units free and an offset of 40 they run 1, 0.909, 0.833, 0.769.
void TableCamera::buildZoomTable() {
    double a = availableHeight(0);
    zoomTable[0] = 1;
    for (int i = 1; i < static_cast<int>(zoomTable.size()); ++i)
        zoomTable[i] = 1 - i * (1 - a / (a + cardSettings.yO * zoomTable[i - 1] * 1.2));
}

// Needs a shared_ptr that already owns the camera, so it cannot be called from the constructor.
engine::Weak<TableCamera> TableCamera::weakSelf() {
    return std::static_pointer_cast<TableCamera>(shared_from_this());
}

// Both flags are cleared before the new evaluation: with isMoving still set, cameraMaybeMove would
// just queue itself again.
void TableCamera::settle() {
    isMoving = false;
    if (maybeMove) {
        maybeMove = false;
        cameraMaybeMove();
    }
}

void TableCamera::stop() {
    scrollTween_.cancel();
    zoomTween_.cancel();
    panTween_.cancel();
}

void TableCamera::cameraMaybeMove() {
    if (isRemoved()) return;
    if (isMoving) {
        maybeMove = true;
        return;
    }
    // With limits of 10 and 13 rows, a longest column of 12 scrolls to row 2, and one of 15
    // scrolls to row 3 and then zooms to entry 2. Below 10 the row is negative, which scrollToRow
    // raises to 0.
    int maxRow = longestColumn(model_);
    fitRows = maxRow;
    if (maxRow <= rowMaxScroll) {
        // Still shrunk although scrolling would do. At exactly the limit the scroll position can
        // stay, so just the zoom is undone.
        if (zoomTable[zoomIndex] < 1) {
            if (maxRow < rowMaxScroll)
                scrollToRow(maxRow - rowStartScroll, ScrollFollowUp::ResetZoom);
            else
                zoomTo(0);
        } else {
            scrollToRow(maxRow - rowStartScroll);
        }
    } else if (atRow.value_or(0) < rowMaxScroll - rowStartScroll) {
        scrollToRow(rowMaxScroll - rowStartScroll, ScrollFollowUp::ZoomToFit);
    } else {
        zoomTo(maxRow - rowMaxScroll);
    }
}

void TableCamera::cameraMoveForAds(double offset) {
    adOffset = offset;
    computeRowBounds();
    // The same row now lies elsewhere on the screen, so the next scroll must move.
    atRow.reset();
    cameraMaybeMove();
}

void TableCamera::scrollToRow(int row, ScrollFollowUp followUp) {
    row = std::max(row, 0);
    // Nothing moves, so no completion will come; returning before the flags are set keeps isMoving
    // and blocking from sticking.
    if (atRow == row) return;
    if (followUp != ScrollFollowUp::None) blocking = true;
    atRow = row;
    isMoving = true;
    // Higher rows move the table up and a banner moves it down: row 3 at an offset of 40 with a
    // banner offset of 56 ends 64 units above home.
    double toY = cameraHomePosition().y - cardSettings.yO * row + adOffset;
    // Fixed at the start of the scroll. If the columns change during it, settle evaluates them
    // again after the zoom.
    int fitIndex = fitRows - rowMaxScroll;
    scrollTween_.cancel();
    scrollTween_ =
        engine::tweenTo(shared_from_this(), {.to = {{engine::Prop::Y, toY}},
                                             .time = 800,
                                             .easing = engine::Easing::OutQuart,
                                             .onComplete = [self = weakSelf(), followUp, fitIndex] {
                                                 auto cam = self.lock();
                                                 if (!cam) return;
                                                 if (followUp == ScrollFollowUp::ZoomToFit)
                                                     cam->zoomTo(fitIndex);
                                                 else if (followUp == ScrollFollowUp::ResetZoom)
                                                     cam->zoomTo(0);
                                                 else
                                                     cam->settle();
                                             }});
}

void TableCamera::zoomTo(int index) {
    // Lengths past the table's end use its last entry. The index changes at once, so currentScale
    // gives the target scale while the tween still runs.
    zoomIndex = std::clamp(index, 0, static_cast<int>(zoomTable.size()) - 1);
    double scale = zoomTable[zoomIndex];
    zoomTween_.cancel();
    zoomTween_ = engine::tweenTo(
        shared_from_this(), {.to = {{engine::Prop::XScale, scale}, {engine::Prop::YScale, scale}},
                             .time = 800,
                             .easing = engine::Easing::InOutExpo,
                             .onComplete = [self = weakSelf()] {
                                 auto cam = self.lock();
                                 if (!cam) return;
                                 // Must precede settle, which may start another scroll with a zoom
                                 // and set blocking again.
                                 cam->blocking = false;
                                 cam->settle();
                             }});
}

void TableCamera::cameraWinPan(std::function<void()> onDone) {
    // The point between home cells 2 and 3 is the middle of the four; it goes to the middle of
    // the screen at the camera's present scale.
    const engine::Point middle{(homeCellPosition(2).x + homeCellPosition(3).x) / 2,
                               homeCellPosition(2).y};
    const double toX = Global.screenWidth / 2 - xScale * middle.x;
    const double toY = Global.screenHeight / 2 - yScale * middle.y;
    panTween_ =
        engine::tweenTo(shared_from_this(), {.to = {{engine::Prop::X, toX}, {engine::Prop::Y, toY}},
                                             .time = 2000,
                                             .easing = engine::Easing::OutCubic,
                                             .onComplete = std::move(onDone)});
}
