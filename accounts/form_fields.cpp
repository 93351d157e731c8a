#include "accounts/form_fields.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/sound.h"

#include "engine/ui/alert.h"

namespace {
constexpr double NATIVE_HEIGHT = 100;
constexpr double EMULATED_WIDTH = 600, EMULATED_HEIGHT = 70;
constexpr double LABEL_GAP = 8;
} // namespace

std::shared_ptr<easyTextField::Field> addFormField(engine::Group& view, const FormFieldPlace& place,
                                                   double nativeWidth) {
    double middle = Global.screenWidth / 2;
    bool emulated = easyTextField::usesEmulatedFields();
    double fieldHeight = emulated ? EMULATED_HEIGHT : NATIVE_HEIGHT;
    auto label = createText(&view, place.label, place.labelSize, FONT5, middle, place.labelY,
                            Align::Center, "W");
    // The label keeps a gap above its field rather than touching its frame.
    double labelBottom = label->y + label->height * label->yScale / 2;
    double room = place.fieldY - fieldHeight / 2 - LABEL_GAP;
    if (labelBottom > room) label->y -= labelBottom - room;
    easyTextField::Options options;
    options.isSecure = place.secure;
    options.maxLength = place.maxLength;
    options.fill = {1, 1, 1, 1};
    options.selStroke = {0, 1, 0, 1};
    options.selStrokeWidth = 4;
    auto field = easyTextField::create(
        &view, middle, place.fieldY, emulated ? EMULATED_WIDTH : nativeWidth, fieldHeight, options);
    field->name = place.label;
    return field;
}

void linkFieldRing(const FormFields& fields, std::function<void()> submit) {
    if (fields.empty()) return;
    fields.back()->onReturn = std::move(submit);
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& next = fields[(i + 1) % fields.size()];
        const auto& previous = fields[(i + fields.size() - 1) % fields.size()];
        if (fields[i]->native()) {
            fields[i]->native()->nextByTab = next->native();
            fields[i]->native()->previousByTab = previous->native();
        } else {
            fields[i]->setNextField(next);
            fields[i]->setPrevField(previous);
        }
    }
    if (fields.front()->fake) easyTextField::setKeyboardFocus(fields.front());
}

void showFields(const FormFields& fields, bool shown) {
    for (const auto& field : fields)
        field->isVisible = shown;
}

void formError(const std::string& message) {
    engine::ui::showAlert(ERROR, message, {OK});
}

bool startFormRequest(const FormFields& fields, const std::string& overlayText,
                      const FormBusy& busy) {
    if (*busy) return false;
    if (!isNetworkOn()) {
        formError(NO_NET + "?");
        return false;
    }
    *busy = true;
    showLoading(overlayText, {}, true);
    showFields(fields, false);
    easyTextField::setKeyboardFocus(nullptr);
    return true;
}

void failFormRequest(const FormFields& fields, const std::string& message, const FormBusy& busy) {
    *busy = false;
    removeLoading();
    if (!message.empty()) formError(firstToUpper(message));
    showFields(fields, true);
}
