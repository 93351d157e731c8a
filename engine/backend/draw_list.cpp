#include "engine/backend/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// More rectangles than this cost more in passes over the list than they save in pixels.
constexpr std::size_t MOST_RECTS = 8;
// Damage over more than this share of the screen is the whole screen.
constexpr double MOST_SHARE = 0.6;

template <class T> bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::size_t lookHash(const DrawCommand& c) {
    std::size_t h = std::hash<std::uint64_t>{}(c.textureSerial);
    auto mix = [&h](long long v) { h = h * 1000003u ^ std::hash<long long>{}(v); };
    mix(static_cast<int>(c.op));
    mix(c.bounds.x0), mix(c.bounds.y0), mix(c.bounds.x1), mix(c.bounds.y1);
    mix((c.color.r << 24) | (c.color.g << 16) | (c.color.b << 8) | c.color.a);
    return h;
}

// The positions in `sequence` of a longest increasing run of its values (not contiguous).
std::vector<bool> longestIncreasing(const std::vector<int>& sequence) {
    std::vector<int> tails, tailAt, before(sequence.size(), -1);
    for (int i = 0; i < static_cast<int>(sequence.size()); ++i) {
        auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i]) - tails.begin();
        if (at > 0) before[i] = tailAt[at - 1];
        if (at == static_cast<long>(tails.size())) {
            tails.push_back(sequence[i]);
            tailAt.push_back(i);
        } else {
            tails[at] = sequence[i];
            tailAt[at] = i;
        }
    }
    std::vector<bool> kept(sequence.size(), false);
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = before[i])
        kept[i] = true;
    return kept;
}

// What changed, as it comes: the bounds of every call that went, came or moved in the order.
std::vector<PixelRect> changedBounds(const std::vector<DrawCommand>& before,
                                     const std::vector<DrawCommand>& after) {
    std::unordered_map<std::size_t, std::vector<int>> byLook;
    for (int i = 0; i < static_cast<int>(before.size()); ++i)
        byLook[lookHash(before[i])].push_back(i);
    std::vector<bool> used(before.size(), false);
    std::vector<int> matchedOld, matchedNew;
    std::vector<PixelRect> changed;
    for (int j = 0; j < static_cast<int>(after.size()); ++j) {
        int match = -1;
        if (auto it = byLook.find(lookHash(after[j])); it != byLook.end()) {
            for (int i : it->second) {
                if (!used[i] && before[i].sameAs(after[j])) {
                    match = i;
                    break;
                }
            }
        }
        if (match < 0) {
            changed.push_back(after[j].bounds);
            continue;
        }
        used[match] = true;
        matchedOld.push_back(match);
        matchedNew.push_back(j);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!used[i]) changed.push_back(before[i].bounds);
    // Calls that kept their look but changed places with others: of any two that swapped, one
    // lies outside the longest run kept in order, and redrawing it redraws where they overlap.
    auto kept = longestIncreasing(matchedOld);
    for (std::size_t k = 0; k < kept.size(); ++k)
        if (!kept[k]) changed.push_back(after[matchedNew[k]].bounds);
    return changed;
}

bool mergeOverlapping(std::vector<PixelRect>& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (!rects[i].intersects(rects[j])) continue;
            rects[i] = rects[i].unite(rects[j]);
            rects.erase(rects.begin() + static_cast<long>(j));
            return true;
        }
    }
    return false;
}

// Merges the two rectangles whose union adds the fewest pixels.
void mergeClosest(std::vector<PixelRect>& rects) {
    std::size_t bestI = 0, bestJ = 1;
    long long bestWaste = -1;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            long long waste = rects[i].unite(rects[j]).area() - rects[i].area() - rects[j].area();
            if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, bestI = i, bestJ = j;
        }
    }
    rects[bestI] = rects[bestI].unite(rects[bestJ]);
    rects.erase(rects.begin() + static_cast<long>(bestJ));
}

// Grows rectangles over the inexact calls they cut; answers whether one grew.
bool holdInexactWhole(std::vector<PixelRect>& rects, const std::vector<DrawCommand>& after) {
    bool grew = false;
    for (auto& command : after) {
        if (command.exactWhenCut()) continue;
        for (auto& rect : rects) {
            if (rect.intersects(command.bounds) && !rect.contains(command.bounds)) {
                rect = rect.unite(command.bounds);
                grew = true;
            }
        }
    }
    return grew;
}

} // namespace

PixelRect PixelRect::meet(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool DrawCommand::exactWhenCut() const {
    switch (op) {
    case Op::Fill:
    case Op::CopyTurned:
        return true;
    case Op::Copy:
        return static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h;
    case Op::Triangles:
        return false;
    }
    return false;
}

bool DrawCommand::sameAs(const DrawCommand& o) const {
    if (op != o.op || nearest != o.nearest || blend != o.blend ||
        textureSerial != o.textureSerial || !(bounds == o.bounds) || !sameBits(color, o.color) ||
        !sameBits(dst, o.dst) || !sameBits(degrees, o.degrees))
        return false;
    if (op == Op::Copy || op == Op::CopyTurned) return sameBits(src, o.src);
    if (op == Op::Triangles) return sameBits(vertices, o.vertices);
    return true;
}

void settleBounds(DrawCommand& c, const PixelRect& clip) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, margin = 1;
    auto include = [&](double x, double y, bool first) {
        if (first) x0 = x1 = x, y0 = y1 = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    switch (c.op) {
    case DrawCommand::Op::Fill:
    case DrawCommand::Op::Copy:
        include(c.dst.x, c.dst.y, true);
        include(c.dst.x + c.dst.w, c.dst.y + c.dst.h, false);
        break;
    case DrawCommand::Op::CopyTurned: {
        // The renderer turns into a copy of its own, placed to whole pixels: a little slack.
        double r = c.degrees * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
        const double w = c.dst.w, h = c.dst.h, corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        for (int i = 0; i < 4; ++i) {
            double u = corners[i][0], v = corners[i][1];
            include(c.dst.x + cs * u - sn * v, c.dst.y + sn * u + cs * v, i == 0);
        }
        margin = 3;
        break;
    }
    case DrawCommand::Op::Triangles:
        for (int i = 0; i < 4; ++i)
            include(c.vertices[i].position.x, c.vertices[i].position.y, i == 0);
        margin = 2;
        break;
    }
    if (!std::isfinite(x0 + x1 + y0 + y1)) {
        c.bounds = clip;
        return;
    }
    auto low = [margin](double v) {
        return static_cast<int>(std::max(-1e9, std::floor(v) - margin));
    };
    auto high = [margin](double v) {
        return static_cast<int>(std::min(1e9, std::ceil(v) + margin));
    };
    c.bounds = PixelRect{low(x0), low(y0), high(x1), high(y1)}.meet(clip);
}

void DrawRecorder::begin(const PixelRect& screen) {
    calls.clear();
    screen_ = screen;
}

void DrawRecorder::add(DrawCommand command, SDL_Texture* texture) {
    command.texture = texture;
    if (texture) {
        auto [it, added] = serials_.try_emplace(texture, 0);
        if (added) it->second = ++nextSerial_;
        command.textureSerial = it->second;
        SDL_GetTextureBlendMode(texture, &command.blend);
    }
    settleBounds(command, screen_);
    if (!command.bounds.empty()) calls.push_back(command);
}

void DrawRecorder::adopt(SDL_Texture* texture) {
    if (texture) serials_[texture] = ++nextSerial_;
}

void DrawRecorder::release(SDL_Texture* texture) {
    serials_.erase(texture);
}

std::vector<PixelRect> damageBetween(const std::vector<DrawCommand>& before,
                                     const std::vector<DrawCommand>& after,
                                     const PixelRect& screen) {
    std::vector<PixelRect> rects;
    for (auto& r : changedBounds(before, after))
        if (auto kept = r.meet(screen); !kept.empty()) rects.push_back(kept);
    bool changed = true;
    while (changed) {
        changed = holdInexactWhole(rects, after);
        while (mergeOverlapping(rects))
            changed = true;
        if (rects.size() > MOST_RECTS) {
            mergeClosest(rects);
            changed = true;
        }
    }
    long long area = 0;
    for (auto& r : rects)
        area += r.area();
    if (area > MOST_SHARE * static_cast<double>(screen.area())) return {screen};
    return rects;
}

} // namespace engine
