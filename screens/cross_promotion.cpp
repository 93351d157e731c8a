#include "screens/cross_promotion.h"

#include "app/back_key.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "online/answer_values.h"

#include "engine/anim/stash.h"
#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/ui/scroll_view.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

std::vector<PromotedGame> ourGames;

namespace {

using engine::Easing;
using engine::Prop;

constexpr engine::Millis LAYER_FADE_MS = 500;
constexpr double LIST_TOP = 100;
constexpr double ROW_STEP = 150, ROW_HEIGHT = 145, PICTURE_SIZE = 114;
constexpr double LOGO_W = 200, LOGO_H = 136;
constexpr double BACK_SIZE = 100;

// One open list: its layer and what is still running for it.
struct OpenList {
    engine::Weak<engine::Group> layer;
    std::shared_ptr<engine::ui::ScrollView> scroller;
    engine::Stash tweens;
    engine::HttpHandle request;
    std::vector<engine::HttpHandle> downloads;
    bool closing = false;
};
std::unique_ptr<OpenList> list;

void close() {
    if (!list) return;
    clearLocalTransitionsStash(list->tweens);
    list->request.cancel();
    for (auto& download : list->downloads)
        download.cancel();
    if (auto layer = list->layer.lock()) layer->removeSelf();
    list.reset();
    ourGames.clear();
    setLayerBackAction({});
}

// The back button and the back key: the layer fades out, then the list closes.
void fadeOut() {
    if (!list || list->closing) return;
    auto shown = list->layer.lock();
    if (!shown) {
        close();
        return;
    }
    list->closing = true;
    list->tweens.keep(
        engine::tweenTo(shown, {{{Prop::Alpha, 0}}, LAYER_FADE_MS, 0, Easing::Linear, close}));
}

// The system number the promotion service lists games for.
int systemNumber() {
    // The Apple test comes first, so storeID matters only on other devices; a store not named here
    // gets 1.
    if (device.isApple) return 3;
    if (storeID == STORE_BLACKBERRY) return 2;
    if (storeID == STORE_SLIDE_ME) return 4;
    return 1;
}

// The folder of the service's address, where the pictures' paths start.
std::string promotionFolder() {
    std::string url = config.get("promo_url");
    // Keeps the last slash: "folder/list.php" gives "folder/". Without a slash rfind returns npos,
    // npos + 1 wraps to 0, and the result is empty.
    return url.substr(0, url.rfind('/') + 1);
}

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Press takes the focus; release (while it is held) plays the click and acts. A vertical move of
// a tile hands the touch over to the list's scroll view.
void makeListControl(engine::DisplayObject& object, std::function<void()> action,
                     engine::ui::ScrollView* scroller = nullptr) {
    // A raw pointer, because the listener is held by this very object; a shared pointer here would
    // make the object keep itself alive.
    engine::DisplayObject* self = &object;
    object.addTouchListener([self, action, scroller](engine::TouchEvent& event) {
        engine::Stage& stage = engine::runtime().stage();
        bool focused = stage.focus().get() == self;
        switch (event.phase) {
        case engine::TouchPhase::Began:
            stage.setFocus(self->shared_from_this());
            return true;
        case engine::TouchPhase::Moved:
            if (focused && scroller) scroller->handOver(event);
            return focused;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!focused) return false;
            // The focus is given up before the action runs, and on a cancelled touch too, where
            // the action is skipped. Otherwise later touches would still go to this control.
            stage.setFocus(nullptr);
            if (event.phase == engine::TouchPhase::Ended) {
                playSound(Sound.sndClick[1]);
                action();
            }
            return true;
        }
        return false;
    });
}

void showPicture(int row, const std::filesystem::path& file) {
    // A picture that does not decode leaves the row as it is.
    if (!list || !engine::pictureSize(file.string())) return;
    auto picture =
        list->scroller->content().add<engine::Image>(file.string(), PICTURE_SIZE, PICTURE_SIZE);
    picture->x = 77;
    picture->y = ROW_STEP * row - 70;
    engine::runtime().invalidate();
}

void addRows() {
    auto& content = list->scroller->content();
    double visibleWidth = Global.screenWidth + 2 * Global.visakX;
    for (int i = 1; i <= static_cast<int>(ourGames.size()); ++i) {
        const PromotedGame& game = ourGames[i - 1];
        double y = ROW_STEP * i - 70;
        auto tile = content.add<engine::Image>(LEADERBOARDTILE, visibleWidth - 10, ROW_HEIGHT);
        tile->name = "tile" + std::to_string(i);
        tile->setAnchor(0, 0.5);
        tile->x = 5;
        tile->y = y;
        makeListControl(
            *tile,
            [game] {
                logEvent("Our wall - " + game.title);
                engine::openURL(game.urlApp);
            },
            list->scroller.get());
        createText(&content, game.title, 32, FONT5, 150, y - 30, Align::Left);
        auto desc = createText(&content, game.desc, 28, FONT5, 150, y + 20, Align::Left);
        desc->color = {1, 1, 0, 1};

        auto file = engine::pathFor("picFB" + std::to_string(i), engine::Folder::Temporary);
        list->downloads.push_back(engine::httpDownload(
            promotionFolder() + game.urlImg, file, [i, file](const engine::HttpResponse& answer) {
                if (!answer.failed() && answer.status / 100 == 2) showPicture(i, file);
            }));
    }
    list->scroller->setScrollHeight(120 + ROW_STEP * static_cast<double>(ourGames.size()));
}

void fetchGames() {
    engine::FormFields form = {{"appID", config.get("promo_app_id")},
                               {"os", std::to_string(systemNumber())},
                               {"order", "1"}};
    list->request =
        engine::httpPostForm(config.get("promo_url"), form, [](const engine::HttpResponse& answer) {
            if (!list) return;
            ourGames = answer.failed() || answer.status != 200 ? std::vector<PromotedGame>{}
                                                               : readOurGames(answer.body);
            // A game is listed to be opened: one without a store page (the address comes from
            // the network, so only a web page counts) would lead nowhere.
            std::erase_if(ourGames,
                          [](const PromotedGame& game) { return !isWebAddress(game.urlApp); });
            addRows();
        });
}

void addBackButton(engine::Group& layer) {
    auto back = layer.add<engine::Image>("images/buttons/backButton.png", BACK_SIZE, BACK_SIZE);
    back->name = "back";
    back->x = 50 - Global.visakX;
    back->y = 50 - Global.visakY;
    back->setScale(0.000001);
    list->tweens.keep(engine::tweenTo(
        back, {{{Prop::XScale, 1}, {Prop::YScale, 1}}, 800, 1000, Easing::InOutQuad, {}}));
    makeListControl(*back, fadeOut);
}

// The logo drops in with a turn; then it and the heading move up out of the list's way and the
// list shows.
void animateTitle(const std::shared_ptr<engine::Image>& logo,
                  const std::shared_ptr<engine::Text>& heading,
                  const std::shared_ptr<engine::Rect>& cover) {
    double w = Global.screenWidth, h = Global.screenHeight;
    list->tweens.keep(
        engine::tweenTo(heading, {{{Prop::Alpha, 1}}, 1500, 500, Easing::InOutExpo, {}}));
    engine::Weak<engine::Image> weakLogo = logo;
    engine::Weak<engine::Text> weakHeading = heading;
    engine::Weak<engine::Rect> weakCover = cover;
    // Runs when the logo has landed, 3200 ms after the start. The list becomes visible under the
    // cover, which then fades for 2000 ms while logo and heading move into the strip above.
    auto settle = [weakLogo, weakHeading, weakCover, w] {
        if (!list) return;
        list->scroller->isVisible = true;
        double top = -Global.visakY;
        // At 0.55 the logo measures 110 by about 75, so it fits the strip of LIST_TOP = 100 and
        // ends 25 short of the right edge.
        list->tweens.keep(engine::tweenTo(weakLogo.lock(), {{{Prop::XScale, 0.55},
                                                             {Prop::YScale, 0.55},
                                                             {Prop::X, w + Global.visakX - 80},
                                                             {Prop::Y, top + 50}},
                                                            700,
                                                            0,
                                                            Easing::InOutExpo,
                                                            {}}));
        list->tweens.keep(engine::tweenTo(
            weakHeading.lock(),
            {{{Prop::X, w / 2}, {Prop::Y, top + 50}}, 700, 0, Easing::InOutExpo, {}}));
        list->tweens.keep(
            engine::tweenTo(weakCover.lock(), {{{Prop::Alpha, 0}}, 2000, 0, Easing::Linear, {}}));
    };
    list->tweens.keep(
        engine::tweenTo(logo, {{{Prop::X, w / 2}, {Prop::Y, h / 2 - 50}, {Prop::Rotation, 360}},
                               2000,
                               1200,
                               Easing::OutElastic,
                               settle}));
}

} // namespace

std::vector<PromotedGame> readOurGames(const std::string& answer) {
    // Bounded in depth as every answer is: a list nested thousands deep would overflow the stack.
    auto parsed = parseAnswer(answer);
    if (!parsed.is_array()) return {};
    std::vector<PromotedGame> games;
    for (const auto& entry : parsed) {
        if (!entry.is_array() || entry.size() < 4) return {};
        for (int field = 0; field < 4; ++field)
            if (!entry[field].is_string()) return {};
        games.push_back({entry[0].get<std::string>(), entry[1].get<std::string>(),
                         entry[2].get<std::string>(), entry[3].get<std::string>()});
    }
    return games;
}

namespace myCrossPromotion {

void show() {
    if (list && !list->layer.expired()) return;
    // A list whose layer went with the whole display tree is closed.
    close();
    list = std::make_unique<OpenList>();
    setLayerBackAction(fadeOut);
    double w = Global.screenWidth, h = Global.screenHeight;
    double vx = Global.visakX, vy = Global.visakY;
    double fullW = w + 2 * vx, fullH = h + 2 * vy;

    auto layer = engine::runtime().stage().top()->add<engine::Group>();
    layer->name = "myCrossPromotion";
    layer->alpha = 0;
    list->layer = layer;
    list->tweens.keep(
        engine::tweenTo(layer, {{{Prop::Alpha, 1}}, LAYER_FADE_MS, 0, Easing::Linear, {}}));

    auto white = layer->add<engine::Rect>(fullW, fullH);
    white->x = w / 2;
    white->y = h / 2;
    white->addTouchListener([](engine::TouchEvent&) { return true; });
    addBackButton(*layer);

    engine::ui::ScrollViewOptions options;
    options.width = fullW;
    options.height = fullH - LIST_TOP;
    options.scrollHeight = 2000;
    options.friction = 0.96;
    auto scroller = layer->add<engine::ui::ScrollView>(options);
    scroller->name = "list";
    scroller->x = -vx;
    scroller->y = LIST_TOP - vy;
    scroller->isVisible = false;
    list->scroller = scroller;

    auto cover = layer->add<engine::Rect>(fullW, fullH - LIST_TOP);
    cover->setAnchor(0, 0);
    cover->x = -vx;
    cover->y = LIST_TOP - vy;

    auto logo = layer->add<engine::Image>("images/rest/quorrel.png", LOGO_W, LOGO_H);
    logo->name = "logo";
    logo->x = w / 2;
    logo->y = -vy - LOGO_H;
    // The logo opens the maker's site, when there is one to open; otherwise it only shows.
    if (isConfigured("homepage"))
        makeListControl(*logo, [] { engine::openURL(config.get("homepage")); });

    auto heading = createText(layer.get(), "More games by", 45, FONT5, w / 2, h / 2 - 160);
    heading->color = color(14, 62, 114);
    heading->alpha = 0;

    animateTitle(logo, heading, cover);
    fetchGames();
}

} // namespace myCrossPromotion
