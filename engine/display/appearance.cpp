#include "engine/display/appearance.h"

#include <cstring>
#include <type_traits>

namespace engine {
namespace {

class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) { out_.clear(); }

    template <class T> void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    void put(const std::string& text) {
        put(text.size());
        out_.append(text);
    }
    void put(const Color& c) { put(c.r), put(c.g), put(c.b), put(c.a); }

    void object(const DisplayObject& o) {
        put(o.kind());
        put(o.isVisible && o.alpha > 0);
        if (!o.isVisible || o.alpha <= 0) return;
        put(o.x), put(o.y), put(o.width), put(o.height), put(o.anchorX), put(o.anchorY);
        put(o.xScale), put(o.yScale), put(o.rotation), put(o.alpha), put(o.tint);
        put(o.coversScreen);
        switch (o.kind()) {
        case DisplayObject::Kind::Group: {
            auto& children = static_cast<const Group&>(o).children();
            put(children.size());
            for (auto& child : children)
                object(*child);
            break;
        }
        case DisplayObject::Kind::Image: {
            auto& image = static_cast<const Image&>(o);
            put(image.path), put(image.srcX), put(image.srcY), put(image.srcW), put(image.srcH);
            put(image.filtersTurns);
            break;
        }
        case DisplayObject::Kind::Rect: {
            auto& rect = static_cast<const Rect&>(o);
            put(rect.fill), put(rect.stroke), put(rect.strokeWidth);
            break;
        }
        case DisplayObject::Kind::Text: {
            auto& text = static_cast<const Text&>(o);
            put(text.text()), put(text.font), put(text.fontSize), put(text.color);
            put(text.align), put(text.wrapWidth);
            break;
        }
        }
    }

  private:
    std::string& out_;
};

} // namespace

void describeAppearance(Stage& stage, const ContentArea& area, std::string& out) {
    Writer writer(out);
    writer.put(area.width), writer.put(area.height);
    writer.put(area.pixelWidth), writer.put(area.pixelHeight);
    writer.put(area.scale), writer.put(area.offsetX), writer.put(area.offsetY);
    writer.object(stage.root());
}

} // namespace engine
