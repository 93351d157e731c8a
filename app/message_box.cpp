#include "app/message_box.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "engine/ui/icons.h"
#include "engine/ui/window.h"

void closeConfirm() {
    Global.captured = false;
    engine::ui::destroyWindow(MSGBOX);
}

void msgBox(const std::string& title, const std::string& text, const OkOrAnswer& okOrAnswer,
            const std::string& height, const std::string& width) {
    if (engine::ui::findWindow(MSGBOX)) {
        closeConfirm();
        removeLoading();
    }
    const auto* answer = std::get_if<std::function<void(int)>>(&okOrAnswer);
    engine::ui::ConfirmOptions options;
    options.name = MSGBOX;
    options.title = title;
    options.caption = text;
    options.scale = 2;
    options.width = width;
    options.height = height;
    // The kind of alternative decides, not its content: any string gives one button, and a
    // function, even an empty one, gives two.
    if (answer)
        options.buttons = {{YES, engine::ui::ICON_CHECK}, {NO, engine::ui::ICON_CROSS}};
    else
        options.buttons = {{OK, 0}};
    std::function<void(int)> then = answer ? *answer : nullptr;
    options.onPress = [then](int button) {
        playSound(Sound.sndClick[4]);
        // Closing comes first, since the answer may open a new box under the same name, which
        // closing afterwards would destroy.
        closeConfirm();
        if (then) then(button);
    };
    engine::ui::showConfirm(options);
}

void confirmYesNo(const std::string& name, const std::string& title, const std::string& caption,
                  const std::string& width, std::function<void()> onYes) {
    engine::ui::ConfirmOptions options;
    options.name = name;
    options.title = title;
    options.caption = caption;
    options.buttons = {{YES, engine::ui::ICON_CHECK}, {NO, engine::ui::ICON_CROSS}};
    options.scale = 2;
    options.width = width;
    options.onPress = [name, onYes = std::move(onYes)](int button) {
        playSound(Sound.sndClick[4]);
        engine::ui::destroyWindow(name);
        if (button == 1) onYes();
    };
    engine::ui::showConfirm(options);
}
