#pragma once
// The saved login: restored on start and resume.

void parseSessionTokenLoad();
