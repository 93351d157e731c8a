#include "app/widget_theme.h"

// The widget toolkit arrives with the screen kit.
void loadWidgetTheme() {}
