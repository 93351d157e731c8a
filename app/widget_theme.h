#pragma once
// Start-up step of the widget toolkit: its theme 1.

void loadWidgetTheme();
