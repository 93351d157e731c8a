#pragma once
// The bridge between litehtml and the display tree: litehtml lays a page out and asks this
// container to measure text and to draw; every draw call becomes a display object in `target`.

#include "engine/display/display.h"

#include <litehtml/litehtml.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::ui {

class PageContainer : public litehtml::document_container {
  public:
    PageContainer();
    ~PageContainer();

    // Parses the page; `folder` is where its relative links and images are found.
    void parse(const std::string& html, const std::filesystem::path& folder);
    // Lays the page out for a window of `width` x `height` and draws it into `target`. Returns
    // the page's height.
    double render(Group& target, double width, double height);
    litehtml::document* document() { return document_.get(); }
    const std::string& caption() const { return caption_; }
    std::function<void(const std::string&)> onAnchorClick;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& size) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius,
                  bool valid_x, bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
                   const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

  private:
    struct Font {
        std::string file;
        int size;
        unsigned int decoration;
        int spaceWidth;
    };
    std::filesystem::path resolve(const std::string& src, const char* baseurl) const;
    void addRect(double x, double y, double w, double h, litehtml::web_color color);

    litehtml::context context_;
    litehtml::document::ptr document_;
    std::filesystem::path folder_;
    std::string caption_;
    std::map<std::string, litehtml::size> imageSizes_;
    Group* target_ = nullptr;
    int width_ = 0, height_ = 0;
    // The text drawn last, which adjacent words of the same style are appended to.
    std::shared_ptr<Text> run_;
    litehtml::uint_ptr runFont_ = 0;
    int runEnd_ = 0, runY_ = 0;
    litehtml::web_color runColor_;
};

} // namespace engine::ui
