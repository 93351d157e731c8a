#pragma once
// The table camera: the group that holds the whole table and moves and scales it so the longest
// column stays on the screen. It scrolls up one stacking offset per extra row, then, once it has
// scrolled as far as it may, shrinks the table; it comes back as the columns shorten. A banner at
// the top moves the table down. One game's: its play session builds it into the screen.

#include "game/table_model.h"

#include "engine/anim/tween.h"
#include "engine/display/display.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

// What follows a scroll once it ends.
enum class ScrollFollowUp { None, ZoomToFit, ResetZoom };

class TableCamera : public engine::Group {
  public:
    // At the screen centre, scale 1, with its zoom table built, for the columns of `model`; a
    // challenge leaves room below the columns for its time bar.
    TableCamera(const TableModel& model, bool challenge);

    int rowStartScroll = 0; // rows that fit without scrolling
    int rowMaxScroll = 0;   // rows up to which the camera scrolls instead of shrinking
    std::optional<int> atRow;
    bool isMoving = false;  // a scroll runs
    bool maybeMove = false; // a re-evaluation was asked for during a scroll
    double adOffset = 0;    // banner height + 6 once the banner reported it
    std::array<double, 53> zoomTable{};
    int zoomIndex = 0;
    bool blocking = false; // a scroll followed by a zoom runs: card touches are ignored
    int fitRows = 0;       // the longest column the pending zoom to fit was asked for

    // Re-evaluates the camera's place for the columns as they now are.
    void cameraMaybeMove();
    // The banner's height is known: the table moves down by `offset`.
    void cameraMoveForAds(double offset);
    void scrollToRow(int row, ScrollFollowUp followUp = ScrollFollowUp::None);
    void zoomTo(int index);
    // The pan that brings the home cells to the middle of the screen after a win.
    void cameraWinPan(std::function<void()> onDone = {});
    // Stops the scroll, the zoom and the pan.
    void stop();

    // The current scale.
    double currentScale() const { return zoomTable[zoomIndex]; }
    // A table position on the screen, through the camera.
    engine::Point screenPosition(engine::Point tablePoint) const {
        return worldMatrix().apply(tablePoint);
    }

  private:
    double availableHeight(double offset) const;
    void computeRowBounds();
    void buildZoomTable();
    // A move has ended: one asked for meanwhile runs now.
    void settle();
    // The camera as its tweens' completions hold it: gone with its screen.
    engine::Weak<TableCamera> weakSelf();

    const TableModel& model_;
    bool challenge_;
    engine::Tween scrollTween_, zoomTween_, panTween_;
};
