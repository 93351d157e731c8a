#include "game/camera.h"

#include "app/globals.h"
#include "game/layout.h"
#include "game/rules.h"
#include "game/table.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TableCamera> camera;

namespace {

bool cameraIsChallenge = false;

double availableHeight(double adOffset) {
    return columnAreaBottom(cameraIsChallenge) - columnAreaTop() - adOffset;
}

void computeRowBounds(TableCamera& cam) {
    double a = availableHeight(cam.adOffset);
    double yO = cardSettings.yO;
    cam.rowStartScroll = static_cast<int>(a / yO);
    cam.rowMaxScroll =
        cam.rowStartScroll +
        static_cast<int>(std::floor((Global.screenHeight / 2 + homeCellPosition(1).y) / yO)) + 1;
}

void buildZoomTable(TableCamera& cam) {
    double a = availableHeight(0);
    cam.zoomTable[0] = 1;
    for (int i = 1; i < static_cast<int>(cam.zoomTable.size()); ++i)
        cam.zoomTable[i] = 1 - i * (1 - a / (a + cardSettings.yO * cam.zoomTable[i - 1] * 1.2));
}

// A move has ended: one asked for meanwhile runs now.
void settle(TableCamera& cam) {
    cam.isMoving = false;
    if (cam.maybeMove) {
        cam.maybeMove = false;
        cameraMaybeMove();
    }
}

} // namespace

std::shared_ptr<TableCamera> buildCamera(engine::Group& parent, bool challenge) {
    removeCamera();
    cameraIsChallenge = challenge;
    camera = parent.add<TableCamera>();
    engine::Point home = cameraHomePosition();
    camera->x = home.x;
    camera->y = home.y;
    computeRowBounds(*camera);
    buildZoomTable(*camera);
    return camera;
}

void removeCamera() {
    if (!camera) return;
    camera->scrollTween.cancel();
    camera->zoomTween.cancel();
    camera->panTween.cancel();
    camera.reset();
}

void cameraMaybeMove() {
    if (!camera || camera->isRemoved()) return;
    TableCamera& cam = *camera;
    if (cam.isMoving) {
        cam.maybeMove = true;
        return;
    }
    int maxRow = longestColumn(table.model);
    cam.fitRows = maxRow;
    if (maxRow <= cam.rowMaxScroll) {
        if (cam.zoomTable[cam.zoomIndex] < 1) {
            if (maxRow < cam.rowMaxScroll)
                scrollToRow(maxRow - cam.rowStartScroll, ScrollFollowUp::ResetZoom);
            else
                zoomTo(0);
        } else {
            scrollToRow(maxRow - cam.rowStartScroll);
        }
    } else if (cam.atRow.value_or(0) < cam.rowMaxScroll - cam.rowStartScroll) {
        scrollToRow(cam.rowMaxScroll - cam.rowStartScroll, ScrollFollowUp::ZoomToFit);
    } else {
        zoomTo(maxRow - cam.rowMaxScroll);
    }
}

void cameraMoveForAds(double offset) {
    if (!camera) return;
    camera->adOffset = offset;
    computeRowBounds(*camera);
    // The same row now lies elsewhere on the screen, so the next scroll must move.
    camera->atRow.reset();
    cameraMaybeMove();
}

void scrollToRow(int row, ScrollFollowUp followUp) {
    if (!camera) return;
    TableCamera& cam = *camera;
    row = std::max(row, 0);
    if (cam.atRow == row) return;
    if (followUp != ScrollFollowUp::None) cam.blocking = true;
    cam.atRow = row;
    cam.isMoving = true;
    double y = cameraHomePosition().y - cardSettings.yO * row + cam.adOffset;
    int fitIndex = cam.fitRows - cam.rowMaxScroll;
    cam.scrollTween.cancel();
    cam.scrollTween = engine::tweenTo(camera, {.to = {{engine::Prop::Y, y}},
                                               .time = 800,
                                               .easing = engine::Easing::OutQuart,
                                               .onComplete = [followUp, fitIndex] {
                                                   if (!camera) return;
                                                   if (followUp == ScrollFollowUp::ZoomToFit)
                                                       zoomTo(fitIndex);
                                                   else if (followUp == ScrollFollowUp::ResetZoom)
                                                       zoomTo(0);
                                                   else
                                                       settle(*camera);
                                               }});
}

void zoomTo(int index) {
    if (!camera) return;
    TableCamera& cam = *camera;
    cam.zoomIndex = std::clamp(index, 0, static_cast<int>(cam.zoomTable.size()) - 1);
    double scale = cam.zoomTable[cam.zoomIndex];
    cam.zoomTween.cancel();
    cam.zoomTween = engine::tweenTo(
        camera, {.to = {{engine::Prop::XScale, scale}, {engine::Prop::YScale, scale}},
                 .time = 800,
                 .easing = engine::Easing::InOutExpo,
                 .onComplete = [] {
                     if (!camera) return;
                     camera->blocking = false;
                     settle(*camera);
                 }});
}

void cameraWinPan(std::function<void()> onDone) {
    if (!camera) return;
    double x = (homeCellPosition(2).x + homeCellPosition(3).x) / 2;
    double y = camera->y - homeCellPosition(2).y;
    camera->panTween = engine::tweenTo(camera, {.to = {{engine::Prop::X, x}, {engine::Prop::Y, y}},
                                                .time = 2000,
                                                .easing = engine::Easing::OutCubic,
                                                .onComplete = std::move(onDone)});
}

double cameraScale() {
    return camera ? camera->zoomTable[camera->zoomIndex] : 1;
}

engine::Point screenPosition(engine::Point tablePoint) {
    return camera ? camera->worldMatrix().apply(tablePoint) : tablePoint;
}
