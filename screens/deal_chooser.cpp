#include "screens/deal_chooser.h"

#include "app/constants.h"
#include "app/input_box.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/quick_deal.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "protocol/deal_number.h"

#include "engine/scene/scene.h"
#include "engine/ui/text_field.h"

namespace {

constexpr engine::Millis GAME_FADE_MS = 250;
constexpr double BUTTON_H = DEAL_ROW_HEIGHT, CAPTION_SIZE = 30;
constexpr double PLAY_W = 150, GAP = 10, FIELD_W = DEAL_CHOOSER_WIDTH - GAP - PLAY_W;

std::shared_ptr<engine::Group> addButton(engine::Group& screen, const std::string& caption,
                                         double width, double x, double y,
                                         std::function<void()> action) {
    auto button =
        createButtonG(caption, width, BUTTON_H, CAPTION_SIZE, "images/buttons/button1.png", 0.7);
    button->name = caption;
    button->x = x;
    button->y = y;
    std::static_pointer_cast<engine::Image>(button->child(0))->tint = {0.25, 0.25, 0.25, 1};
    screen.insert(button);
    makePressable(*button, Sound.sndClick[1], std::move(action));
    return button;
}

void playDeal(int number) {
    quickDeal.chosen = number;
    engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, GAME_FADE_MS, {}});
}

} // namespace

void addReplayDealButton(engine::Group& screen, double x, double y) {
    int number = quickDeal.number;
    if (number <= 0) return;
    addButton(screen, "REPLAY DEAL #" + std::to_string(number), REPLAY_DEAL_WIDTH, x, y,
              [number] { playDeal(number); });
}

void addDealChooser(engine::Group& screen, double x, double y) {
    double left = x - (FIELD_W + GAP + PLAY_W) / 2;
    auto field = createInputBox(FIELD_W, BUTTON_H - 10, left + FIELD_W / 2, y, false, &screen,
                                nullptr, "DEAL #");
    field->name = "dealNumberField";
    engine::Weak<engine::ui::TextField> typed = field;
    field->listener = [](engine::ui::TextField& f, const engine::ui::TextFieldEvent& event) {
        if (event.phase == engine::ui::TextFieldPhase::Submitted) playDealNamed(f.text());
    };
    addButton(screen, "PLAY DEAL", PLAY_W, left + FIELD_W + GAP + PLAY_W / 2, y, [typed] {
        if (auto f = typed.lock()) playDealNamed(f->text());
    });
}

void playDealNamed(const std::string& typed) {
    engine::ui::setKeyboardFocus(nullptr);
    if (auto number = protocol::parseDealNumber(typed)) {
        playDeal(*number);
        return;
    }
    msgBox("DEAL NUMBER", DEAL_NUMBER_WRONG, OK);
}
