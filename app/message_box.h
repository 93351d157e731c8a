#pragma once
// The message box: one modal confirm window of the widget toolkit, named MSGBOX.

#include <functional>
#include <string>
#include <variant>

// `OK` for a box with one OK button, or a function that receives the pressed button's number
// (1 = "Yes", 2 = "No").
using OkOrAnswer = std::variant<std::string, std::function<void(int)>>;

// Height and width are percentages of the screen, given as text.
void msgBox(const std::string& title, const std::string& text, const OkOrAnswer& okOrAnswer,
            const std::string& height = "45%", const std::string& width = "65%");
// Closes the message box if there is one.
void closeConfirm();
// A Yes/No confirm window of its own name beside the message box; it closes on either button and
// then runs `onYes` for "Yes".
void confirmYesNo(const std::string& name, const std::string& title, const std::string& caption,
                  const std::string& width, std::function<void()> onYes);
