// A frame drawn only where it changed is, pixel for pixel, the frame drawn whole, over a table of
// changes; and a change damages where the object was and is, and little else.
#include "support/twin_canvases.h"

#include "engine/backend/canvas.h"
#include "engine/display/display.h"
#include "engine/display/stage.h"
#include "engine/platform/folders.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;

// A table: a background over the whole window, cards (some askew, overlapping), a caption, a
// framed panel and a few particles.
class DamageTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::setFolder(engine::Folder::Resource, BRINDLE_RESOURCE_DIR);
        ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
        engine::installFontMeasurer();
        build();
    }

    void build() {
        stage.root().removeAll();
        cards.clear(), flakes.clear();
        area = engine::computeContentArea(WIDTH, HEIGHT);
        auto& root = stage.root();
        auto background =
            root.add<engine::Image>("images/tables/casino.jpg", area.width, area.height);
        background->coversScreen = true;
        table = root.add<engine::Group>();
        for (int i = 0; i < 6; ++i) {
            auto card = table->add<engine::Image>("images/cards/back1.png", 90, 125);
            card->x = 150 + 70 * i;
            card->y = 200 + 18 * i;
            card->rotation = i % 3 == 2 ? 8.0 * i : 0;
            cards.push_back(card);
        }
        panel = root.add<engine::Rect>(220, 90);
        panel->x = 700, panel->y = 480;
        panel->fill = {0.1, 0.3, 0.6, 0.7};
        panel->stroke = {1, 1, 1, 1};
        panel->strokeWidth = 3;
        caption = root.add<engine::Text>("Tap a card to move it", "ARIALN.ttf", 30);
        caption->x = area.width / 2.0, caption->y = 60;
        for (int i = 0; i < 12; ++i) {
            auto flake = root.add<engine::Image>("images/rest/heart.png", 18, 18);
            flake->x = 80 + 67 * i, flake->y = 30 + 41 * (i % 5);
            flake->filtersTurns = false;
            flakes.push_back(flake);
        }
    }

    void drawAndCompare(const std::string& what) { EXPECT_EQ(twins.draw(stage, area), "") << what; }

    // The rectangles the partial canvas drew, in all.
    long long damagedArea() const {
        long long sum = 0;
        for (auto& r : twins.partial().damage())
            sum += r.area();
        return sum;
    }
    bool damageHolds(const engine::PixelRect& wanted) const {
        // Every pixel of `wanted` in some rectangle drawn (they do not overlap).
        long long covered = 0;
        for (auto& r : twins.partial().damage())
            covered += r.meet(wanted).area();
        return covered == wanted.area();
    }
    // Where an object lies on the screen, in whole pixels.
    engine::PixelRect onScreen(const engine::DisplayObject& object) const {
        double x0, y0, x1, y1;
        object.localBounds(x0, y0, x1, y1);
        auto px = [&](double v, double offset) { return int(v * area.scale + offset); };
        return {px(x0, area.offsetX), px(y0, area.offsetY), px(x1, area.offsetX) + 1,
                px(y1, area.offsetY) + 1};
    }

    TwinCanvases twins{WIDTH, HEIGHT};
    engine::ContentArea area;
    engine::Stage stage;
    std::shared_ptr<engine::Group> table;
    std::vector<std::shared_ptr<engine::Image>> cards, flakes;
    std::shared_ptr<engine::Rect> panel;
    std::shared_ptr<engine::Text> caption;
};

TEST_F(DamageTest, EveryFrameDrawnFromDamageIsTheFrameDrawnWhole) {
    struct Change {
        const char* what;
        std::function<void(DamageTest&, int step)> apply;
    };
    const std::vector<Change> changes = {
        {"a card moved", [](DamageTest& t, int step) { t.cards[1]->x += 23 + step; }},
        {"a card carried over the others",
         [](DamageTest& t, int step) {
             if (step == 0) t.cards[0]->toFront();
             t.cards[0]->x += 31, t.cards[0]->y += 5.5;
         }},
        {"a caption shown and hidden",
         [](DamageTest& t, int step) { t.caption->isVisible = step % 2 == 1; }},
        {"a caption that wobbles and changes",
         [](DamageTest& t, int step) {
             t.caption->rotation = step % 2 ? 3 : -3;
             t.caption->setText(step == 2 ? "Well done" : "Tap a card");
         }},
        {"particles flying, turning and fading",
         [](DamageTest& t, int step) {
             for (std::size_t i = 0; i < t.flakes.size(); ++i) {
                 auto& f = *t.flakes[i];
                 f.y += 9.3, f.x += (i % 2 ? 2.5 : -1.5);
                 f.rotation += 17 * double(i);
                 f.alpha = 1 - 0.15 * step;
             }
         }},
        {"a card turned, grown and faded",
         [](DamageTest& t, int step) {
             auto& c = *t.cards[3];
             c.rotation += 11;
             c.setScale(1 + 0.13 * (step + 1));
             c.alpha = 0.9 - 0.2 * step;
         }},
        {"a card scaled upright, and a card crossing it",
         [](DamageTest& t, int) {
             t.cards[4]->setScale(1.37);
             t.cards[5]->toFront();
             t.cards[5]->x -= 20, t.cards[5]->y -= 13;
         }},
        {"a card flipped over its edge",
         [](DamageTest& t, int step) { t.cards[1]->xScale = step == 0 ? 0.4 : -0.6; }},
        {"a tint and a panel's colour",
         [](DamageTest& t, int step) {
             t.cards[2]->tint = {1, 0.5 + 0.1 * step, 0.5, 1};
             t.panel->fill.a = 0.3 + 0.2 * step;
         }},
        {"a card removed, then one added",
         [](DamageTest& t, int step) {
             if (step == 0) t.cards[2]->removeSelf();
             if (step == 1) {
                 auto card = t.table->add<engine::Image>("images/cards/back2.png", 90, 125);
                 card->x = 400, card->y = 260;
             }
         }},
        {"a card leaving the content into the band below",
         [](DamageTest& t, int) { t.cards[0]->y += 160; }},
        {"the table group moved whole",
         [](DamageTest& t, int step) { t.table->x = step % 2 ? -7.5 : 4; }},
        {"the window resized and back",
         [](DamageTest& t, int step) {
             t.area = step == 0 ? engine::fitContentArea(t.area.width, t.area.height, 1000, 620)
                                : engine::computeContentArea(WIDTH, HEIGHT);
             if (step == 2) t.cards[1]->y += 40;
         }},
    };
    for (auto& change : changes) {
        build();
        drawAndCompare(std::string(change.what) + ", before");
        for (int step = 0; step < 3; ++step) {
            change.apply(*this, step);
            drawAndCompare(std::string(change.what) + ", step " + std::to_string(step));
            // Once more, unchanged: pictures settled into their copies must still match.
            drawAndCompare(std::string(change.what) + ", held, step " + std::to_string(step));
        }
    }
}

TEST_F(DamageTest, AChangeDamagesWhereTheObjectWasAndIsAndLittleElse) {
    // The second frame draws the askew cards from turned copies of their own.
    for (int frame = 0; frame < 3; ++frame)
        twins.draw(stage, area);
    EXPECT_TRUE(twins.partial().damage().empty()) << "nothing changed";

    auto& card = *cards[1];
    auto before = onScreen(card);
    card.x += 200;
    twins.draw(stage, area);
    auto after = onScreen(card);
    EXPECT_TRUE(damageHolds(before)) << "where the card was";
    EXPECT_TRUE(damageHolds(after)) << "where it is";
    EXPECT_LE(damagedArea(), (before.area() + after.area()) * 13 / 10);

    card.alpha = 0.5;
    twins.draw(stage, area);
    EXPECT_TRUE(damageHolds(after));
    EXPECT_LE(damagedArea(), after.area() * 13 / 10);

    auto gone = onScreen(*cards[0]);
    cards[0]->removeSelf();
    twins.draw(stage, area);
    EXPECT_TRUE(damageHolds(gone));
    EXPECT_LE(damagedArea(), gone.area() * 13 / 10);
}

} // namespace
