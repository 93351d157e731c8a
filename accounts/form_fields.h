#pragma once
// The labelled input fields of the login and account forms, and what the forms do with all of
// their fields at once.

#include "accounts/easy_text_field.h"

#include "engine/display/display.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct FormFieldPlace {
    std::string label;
    double labelSize = 55;
    double labelY = 0, fieldY = 0;
    bool secure = false;
    size_t maxLength = engine::ui::TextFieldOptions{}.maxLength; // characters
};

// What the forms' fields hold: a user name the server takes (at most 100 bytes), a password of
// any sensible length (only its digest is sent).
constexpr size_t USERNAME_MAX_LENGTH = 100;
constexpr size_t PASSWORD_MAX_LENGTH = 128;

// The label, and under it a field centred across the screen: `nativeWidth` x 100 for the native
// kind, 600 x 70 for the emulated one (white, with a green frame when focused).
std::shared_ptr<easyTextField::Field> addFormField(engine::Group& view, const FormFieldPlace& place,
                                                   double nativeWidth);

using FormFields = std::vector<std::shared_ptr<easyTextField::Field>>;

// Tab goes round the fields in order and Shift-Tab back, and return in the last field runs
// `submit`. Emulated fields: the first one gets the keyboard at once. Native fields keep return
// in the others as the form sets it.
void linkFieldRing(const FormFields& fields, std::function<void()> submit);
// While a request runs the fields are hidden (a native field would be drawn above the overlay).
void showFields(const FormFields& fields, bool shown);

// Whether a form's request is in flight. A tap takes the overlay away but not the request, so the
// form's button is pressed again with the first still on its way: a form sends one at a time.
using FormBusy = std::shared_ptr<bool>;

// Before a form's request: while one is in flight answers false; without a connection says so and
// answers false (nothing would ever answer); otherwise marks the form busy, shows the overlay,
// hides the fields and drops the keyboard.
bool startFormRequest(const FormFields& fields, const std::string& overlayText,
                      const FormBusy& busy);
// A request that failed: the form is free again, the overlay goes, the message (if any; the
// request may have alerted already) is shown with its first letter upper-cased, and the fields
// come back.
void failFormRequest(const FormFields& fields, const std::string& message, const FormBusy& busy);
// The forms' own refusal before anything is sent.
void formError(const std::string& message);
