#include "app/widget_theme.h"

#include "app/screen_kit_setup.h"
#include "app/sound.h"
#include "engine/ui/theme.h"

void loadWidgetTheme() {
    engine::ui::Theme theme;
    theme.font = FONT5;
    theme.captionSize = 24;
    theme.widgetSize = 20;
    // The toolkit's own sounds play on the channel reserved for them.
    theme.playClick = [] { playSound(Sound.sndClick[4], {.channel = CNL_WIDGET}); };
    engine::ui::setTheme(std::move(theme));
}
