#pragma once
// The screen kit: the loading overlay, the back button, buttons, texts, boxes, the saving notice,
// the two background pictures, and the text, number and colour helpers every screen uses.

#include "engine/anim/stash.h"
#include "engine/display/display.h"
#include "engine/fx/bitmap_text.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The bitmap font of captions and the loading overlay, and the player-name font.
inline const std::string FONT2 = "FONT2";
inline const std::string FONT3 = "FONT3";

// The one loading overlay (a veil and its text), or none; it belongs to no screen.
extern engine::Weak<engine::Group> loadingPage;

// Shows the overlay unless one exists (a fading one too). Every touch on it is swallowed; it runs
// `onTouch` when given, else removes the overlay when `touchCloses` is set.
void showLoading(const std::string& text = "LOADING...", std::function<void()> onTouch = {},
                 bool touchCloses = false);
// Fades the overlay out over 500 ms; it exists until the fade ends.
void removeLoading();
void hideLoading();
void unHideLoading();
void removeLoadingText();

// "SAVING" flies in at the top of the screen and away again.
void printSaving();

// The back button at the screen's top-left corner; it works once.
class BackButton : public engine::Image {
  public:
    using engine::Image::Image;
    bool isDisabled = false;
};
std::shared_ptr<BackButton> createBtnBack(std::function<void()> action, double alpha = 1);

// A group spanning (0, 0) to (width, height): the picture stretched to the box, the caption in
// FONT7 centred on it. `darkText` gives a black caption. No touch handling.
std::shared_ptr<engine::Group> createButton(const std::string& caption, double width, double height,
                                            double size, const std::string& image = "",
                                            std::optional<double> alpha = {}, bool darkText = false,
                                            double imageRotation = 0, double captionRotation = 0);
// As createButton, but centred on the group's origin with a white caption, and `rotation` turns
// the whole button about its centre.
std::shared_ptr<engine::Group> createButtonG(const std::string& caption, double width,
                                             double height, double size,
                                             const std::string& image = "",
                                             std::optional<double> alpha = {},
                                             bool darkText = false, double rotation = 0);

// A picture that grows in and then breathes; its tweens go into the screen's `list`.
class PictureButton : public engine::Image {
  public:
    using engine::Image::Image;
    bool done = false; // set to end the breathing
};
struct PictureButtonOptions {
    std::optional<engine::Millis> period; // absent: random 600 to 900
    bool pulse = true;
    std::optional<engine::Millis> delay; // absent: random 0 to 500
    engine::Millis growTime = 800;
};
std::shared_ptr<PictureButton> createPictureButton(engine::Stash& list, engine::Group* parent,
                                                   engine::TouchListener onTouch,
                                                   const std::string& image, double width,
                                                   double height, double x, double y,
                                                   const PictureButtonOptions& options = {});

// Where a text stands against its x: its left edge, its right edge or its centre.
enum class Align : char { Left = 'L', Right = 'R', Center = 'C' };

// A text at (x, y), placed by `align`.
// Colour codes: "B", "W", "G", "G2", "R", "R2", "O", "S"; absent is "W"; an unknown code keeps the
// font's own colour.
std::shared_ptr<engine::Text> createText(engine::Group* parent, const std::string& text,
                                         double size, const std::string& font, double x, double y,
                                         Align align = Align::Center,
                                         std::optional<std::string> colour = {});

// A box of the given fill (0-255 components) with a black outline, centred on the group's origin,
// with one caption in FONT5, or two at a third and two thirds of its height.
std::shared_ptr<engine::Group> createBox(const std::string& caption, double width, double height,
                                         double size, int r, int g, int b, double strokeWidth,
                                         bool darkText = false, const std::string& caption2 = "");

// The shared menu background: made once by the main menu, behind every scene for the rest of the
// run.
extern engine::Weak<engine::Image> globalBackGround;

// The menu and table backgrounds, screen-sized and centred, put behind every screen (a table
// stays in front of the shared menu background).
std::shared_ptr<engine::Image> createBackgroudMeni();
std::shared_ptr<engine::Image> createBackGroundGame();

// Every character outside the player-name font's set becomes "?", byte by byte.
std::string checkTextFont3(const std::string& text);
std::string firstToUpper(const std::string& text);
std::string trim(const std::string& text);
// A name shown in at most `characters` characters: a longer one is cut at a whole character and
// ends in "...".
std::string shortName(const std::string& name, size_t characters);
// Upper case of the letters of a text, accented Latin ones too (the bitmap font's Ä, Ö, Ü).
std::string upperText(const std::string& text);
// Half upward: floor(x * 10^places + 0.5) / 10^places. Where <cmath> is seen, a call with one
// argument is ambiguous on purpose: the C library's round goes half away from zero.
double round(double x, int places = 0);

engine::Color color(double r, double g, double b);
engine::Color color3(double r, double g, double b);
engine::Color color4(double r, double g, double b, double a);

// Anchor points of a display object.
namespace anchor {
void TopLeft(engine::DisplayObject& o);
void TopCenter(engine::DisplayObject& o);
void TopRight(engine::DisplayObject& o);
void CenterLeft(engine::DisplayObject& o);
void Center(engine::DisplayObject& o);
void CenterRight(engine::DisplayObject& o);
void BottomLeft(engine::DisplayObject& o);
void BottomCenter(engine::DisplayObject& o);
void BottomRight(engine::DisplayObject& o);
} // namespace anchor

// Prints a value to the console, one line a key, nested values indented.
void print_r(const nlohmann::json& value);
