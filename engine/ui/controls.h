#pragma once
// The toolkit's controls: label, on/off switch and a slider that moves in steps.

#include "engine/display/display.h"

#include <functional>
#include <string>

namespace engine::ui {

struct LabelOptions {
    std::string text;
    double scale = 1;
    TextAlign align = TextAlign::Left; // Left: x is the left edge; Right: the right edge
    Color color{1, 1, 1, 1};
};

// A single-line label in the theme's widget font, vertically centred on y.
std::shared_ptr<Text> makeLabel(Group& parent, double x, double y, const LabelOptions& options);

class Switch : public Group {
  public:
    // `width` is the whole control; the toggle sits at its left end, its state text beside it.
    Switch(double width, bool on, double scale = 1);
    bool isOn() const { return on_; }
    // Sets the state without calling onChange.
    void setOn(bool on);
    std::function<void(bool)> onChange;

  private:
    void show();
    bool on_;
    std::shared_ptr<Rect> track_, knob_;
    std::shared_ptr<Text> state_;
    double trackWidth_;
};

struct SliderOptions {
    double length = 300;
    bool vertical = false; // vertical sliders grow downwards
    double minimum = 0, maximum = 100, step = 1;
    double value = 0;
    double scale = 1;
};

class Slider : public Group {
  public:
    explicit Slider(const SliderOptions& options);
    double value() const { return value_; }
    // Snaps to the steps and the range; does not call onChange.
    void setValue(double value);
    // Called while dragging, once for each new value.
    std::function<void(double)> onChange;

  private:
    double snap(double value) const;
    void show();
    void follow(const TouchEvent& event);
    SliderOptions options_;
    double value_;
    std::shared_ptr<Rect> fill_;
    std::shared_ptr<Group> knob_;
};

} // namespace engine::ui
