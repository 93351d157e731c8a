#pragma once
// The table camera: the group that holds the whole table and moves and scales it so the longest
// column stays on the screen. It scrolls up one stacking offset per extra row, then, once it has
// scrolled as far as it may, shrinks the table; it comes back as the columns shorten. A banner at
// the top moves the table down.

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
    engine::Tween scrollTween, zoomTween, panTween;
};

extern std::shared_ptr<TableCamera> camera;

// Puts the camera into `parent` at the screen centre, scale 1, and builds its zoom table.
std::shared_ptr<TableCamera> buildCamera(engine::Group& parent, bool challenge);
// Stops the camera's moves and forgets it (its display object goes with its parent).
void removeCamera();

// Re-evaluates the camera's place for the columns as they now are.
void cameraMaybeMove();
// The banner's height is known: the table moves down by `offset`.
void cameraMoveForAds(double offset);
void scrollToRow(int row, ScrollFollowUp followUp = ScrollFollowUp::None);
void zoomTo(int index);
// The pan that brings the home cells to the middle of the screen after a win.
void cameraWinPan(std::function<void()> onDone = {});

// The camera's current scale (1 without a camera).
double cameraScale();
// A table position on the screen, through the camera.
engine::Point screenPosition(engine::Point tablePoint);
