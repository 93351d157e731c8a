// What turned, scaled and faded pictures cost in software, the way the particles (the menu's suit
// particles, the win's snow and bursts) are drawn: 40 suit pictures of 256x256 pixels at a random
// turn, a scale from 0.4 to 0.9 and an alpha from 0.5 to 1, into a 1920x1080 frame. SDL's software
// renderer (SDL_RenderCopyEx, as the canvas draws them, without filtering) against pixman
// compositing the same pictures through an affine transform, stepped and filtered.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080, PICTURES = 40;

struct Placed {
    double x, y, degrees, scale, alpha;
};

std::vector<Placed> placements() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Placed> placed;
    for (int i = 0; i < PICTURES; ++i)
        placed.push_back({unit(random) * (WIDTH - 256), unit(random) * (HEIGHT - 256),
                          unit(random) * 360, 0.4 + 0.5 * unit(random), 0.5 + 0.5 * unit(random)});
    return placed;
}

SDL_Surface* picture() {
    std::string path = std::string(BRINDLE_RESOURCE_DIR) + "/images/rest/particleHeart2.png";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

void BM_TurnedBySdl(benchmark::State& state) {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_Surface* source = picture();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    auto placed = placements();
    for (auto _ : state) {
        for (auto& p : placed) {
            SDL_SetTextureAlphaMod(texture, Uint8(p.alpha * 255));
            SDL_FRect dst{float(p.x), float(p.y), float(source->w * p.scale),
                          float(source->h * p.scale)};
            SDL_FPoint pivot{0, 0};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, p.degrees, &pivot, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(source);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_TurnedBySdl)->Unit(benchmark::kMillisecond);

// pixman composites premultiplied colour; the picture is premultiplied once.
pixman_image_t* premultiplied(SDL_Surface* s) {
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, s->w, s->h, nullptr, 0);
    SDL_PremultiplyAlpha(s->w, s->h, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch,
                         SDL_PIXELFORMAT_ARGB8888, pixman_image_get_data(image),
                         pixman_image_get_stride(image));
    return image;
}

void BM_TurnedByPixman(benchmark::State& state) {
    bool filtered = state.range(0) != 0;
    pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, WIDTH, HEIGHT, nullptr, 0);
    SDL_Surface* source = picture();
    pixman_image_t* image = premultiplied(source);
    pixman_image_set_filter(image, filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                            nullptr, 0);
    auto placed = placements();
    for (auto _ : state) {
        for (auto& p : placed) {
            // From the frame's pixels back into the picture's: the inverse of turn-then-scale.
            double r = p.degrees * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
            double k = 1 / p.scale;
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-p.x),
                                       pixman_double_to_fixed(-p.y));
            pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(c),
                                    pixman_double_to_fixed(-s));
            pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(k),
                                   pixman_double_to_fixed(k));
            pixman_image_set_transform(image, &t);
            pixman_color_t fade{0, 0, 0, static_cast<uint16_t>(p.alpha * 0xffff)};
            pixman_image_t* mask = pixman_image_create_solid_fill(&fade);
            // The turned picture's bounds in the frame.
            double w = source->w * p.scale, h = source->h * p.scale;
            double xs[4] = {0, w * c, -h * s, w * c - h * s},
                   ys[4] = {0, w * s, h * c, w * s + h * c};
            double x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
            for (int i = 1; i < 4; ++i)
                x0 = std::min(x0, xs[i]), x1 = std::max(x1, xs[i]), y0 = std::min(y0, ys[i]),
                y1 = std::max(y1, ys[i]);
            int left = int(std::floor(p.x + x0)), top = int(std::floor(p.y + y0));
            pixman_image_composite32(PIXMAN_OP_OVER, image, mask, frame, left, top, 0, 0, left, top,
                                     int(std::ceil(x1 - x0)) + 1, int(std::ceil(y1 - y0)) + 1);
            pixman_image_unref(mask);
        }
    }
    pixman_image_unref(image);
    SDL_FreeSurface(source);
    pixman_image_unref(frame);
}
BENCHMARK(BM_TurnedByPixman)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
