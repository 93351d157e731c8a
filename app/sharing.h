#pragma once
// Posting a picture of a screen: to Facebook (paid with coins) and to Twitter.

#include <string>

// Posts the picture `fileName` of the temporary folder to Facebook and pays `coins` for it.
void facebookPostPicture(const std::string& fileName, int coins);
// Opens the Twitter composer with the picture `fileName` of the temporary folder and `message`.
void twitterShow(const std::string& fileName, const std::string& message);
