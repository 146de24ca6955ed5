/*
 * Turns the engine's drawing calls into SDL renderer calls. Shapes are transformed to screen space
 * into shared point buffers, built into triangles by the stroke or fan helper, and sent off at
 * once by _flush. Images are loaded on first use and cached by key; upright ones go out as
 * rectangle copies where possible and as textured quads otherwise, and text lines take the same
 * path. Transform, tint and clip are state that later calls read, and begin_frame resets them, so
 * it has to come first in each frame.
 */
#include "platform/sdl_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/world.h"

namespace eh {

namespace {

// Rounds to the nearest step instead of truncating: 0.5 gives 128. Values outside 0 to 1 are
// clamped, which is why over-bright tints need extra passes.
Uint8 to_byte(float v) {
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color to_sdl(Color c) {
    return SDL_Color{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

// Joins sharper than this are cut to keep mitres from shooting out.
constexpr float MITER_LIMIT = 4.0f;
// Over-bright tints are built from at most this many additive passes.
constexpr int MAX_BRIGHT_PASSES = 3;

// An exact comparison on purpose: the slightest scale or rotation turns off the snapping of text
// to whole pixels.
bool is_unit_basis(const Transform2D& t) {
    return t.x == Vec2(1, 0) && t.y == Vec2(0, 1);
}

// Half a segment per pixel of radius, between 8 and 96, but never fewer than requested. With 24
// requested, a radius of 100 gives 50 and a radius of 10 gives 24.
int circle_segments(int requested, float screen_radius) {
    return std::max({requested, 8, std::min(96, int(screen_radius * 0.5f))});
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const AssetLocator& assets, std::shared_ptr<FontLibrary> fonts)
    : _renderer(renderer), _assets(assets), _text(renderer, std::move(fonts)) {
    // These buffers are reused by every draw call and cleared without giving up their memory, so
    // drawing rarely allocates.
    _verts.reserve(1024);
    _indices.reserve(1536);
    _pts.reserve(256);
    _offsets.reserve(256);
    if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    set_clip(std::nullopt);  // copies land only where they show, known from here on
    SDL_RendererInfo info{};
    // Only a software renderer with a window gets its format from here. A renderer without a
    // window needs set_target_format instead.
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        if (SDL_Window* window = SDL_RenderGetWindow(_renderer))
            _target_format = SDL_GetWindowPixelFormat(window);
}

// Textures are destroyed through their renderer, so the canvas has to go while the renderer is
// still alive.
SdlCanvas::~SdlCanvas() {
    _text.clear();
    clear_texture_cache();
}

void SdlCanvas::clear_texture_cache() {
    for (Image& img : _images)
        if (img.texture) SDL_DestroyTexture(img.texture);
    // Dropping the entries also drops their loaded marks, so the next use of an image reads it
    // from disk again.
    _images.clear();
}

void SdlCanvas::begin_frame() {
    _transform = Transform2D{};
    _modulate = colors::WHITE;
    set_clip(std::nullopt);
    float sx = 1, sy = 1;
    if (_renderer) SDL_RenderGetScale(_renderer, &sx, &sy);
    // Text is rasterised at the output resolution so a scaled-up window keeps it sharp.
    const float s = std::min(sx, sy);
    // A window twice the logical size gives 2, so a size 16 font is rasterised at 32. A zero or
    // non-finite scale falls back to 1, and the clamp bounds the size of the glyph textures.
    _text_scale = std::isfinite(s) && s > 0 ? std::clamp(s, 0.5f, 4.0f) : 1.0f;
    if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// --- images ------------------------------------------------------------------------------------

namespace {

// Every pixel opaque: such an image is copied without blending, which the software renderer does
// several times faster and with the same result.
bool all_opaque(SDL_Surface* s) {
    if (!s->format->Amask && !SDL_HasColorKey(s)) return true;
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, so alpha is the fourth byte of
    // each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Answering "not opaque" is the cautious way out: blending draws an opaque image correctly
    // too, only slower.
    if (!rgba) return false;
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            if (row[size_t(x) * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return opaque;
}

// The format to keep an image in for a software target of format `target`: the target's own for
// opaque art (a plain copy), else the same layout with alpha; unknown leaves SDL to choose.
Uint32 image_format(Uint32 target, bool opaque) {
    // Only targets of 24 or 32 bits are matched. For an RGB888 target, opaque art is kept as
    // RGB888 and art with transparency as ARGB8888, the same layout with the spare byte used for
    // alpha.
    if (target == SDL_PIXELFORMAT_UNKNOWN ||
        (SDL_BITSPERPIXEL(target) != 24 && SDL_BITSPERPIXEL(target) != 32))
        return SDL_PIXELFORMAT_UNKNOWN;
    if (opaque || SDL_ISPIXELFORMAT_ALPHA(target)) return target;
    if (target == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_ARGB8888;
    if (target == SDL_PIXELFORMAT_BGR888) return SDL_PIXELFORMAT_ABGR8888;
    return SDL_PIXELFORMAT_UNKNOWN;
}

}  // namespace

// Returns the cache entry for a key, loading the image the first time. An invalid key or a failed
// load yields an entry without a texture, which callers test before drawing.
const SdlCanvas::Image& SdlCanvas::_image(TextureKey key) {
    static const Image none;
    if (!key.valid()) return none;
    if (key.index() >= _images.size()) _images.resize(size_t(key.index()) + 1);
    Image& img = _images[key.index()];
    if (img.loaded) return img;
    // Set before loading, so a missing or broken file is tried and reported once and not on every
    // frame.
    img.loaded = true;
    const std::string& path = key.path();
    const std::filesystem::path file = _assets.resolve(path);
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
        img.opaque = all_opaque(s);
        if (const Uint32 want = image_format(_target_format, img.opaque);
            want != SDL_PIXELFORMAT_UNKNOWN && want != s->format->format) {
            // If the conversion fails the surface is kept as loaded; the texture is then made from
            // that.
            if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, want, 0)) {
                SDL_FreeSurface(s);
                s = converted;
            }
        }
        img.texture = _renderer ? SDL_CreateTextureFromSurface(_renderer, s) : nullptr;
        img.w = s->w;
        img.h = s->h;
        SDL_FreeSurface(s);
        if (img.texture) {
            SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeNearest);
        } else {
            std::cerr << "emberhold: cannot make a texture of " << path << ": " << SDL_GetError() << "\n";
            // Clears the size and opacity as well, so the entry looks like any other failed image,
            // while the loaded mark still prevents another try.
            img = {};
            img.loaded = true;
        }
    } else {
        std::cerr << "emberhold: cannot load image " << path << " (" << file.string()
                  << "): " << IMG_GetError() << "\n";
    }
    return img;
}

Vec2 SdlCanvas::texture_size(TextureKey key) {
    const Image& img = _image(key);
    // An image that could not be loaded measures zero.
    return img.texture ? Vec2(float(img.w), float(img.h)) : Vec2{};
}

void SdlCanvas::draw_texture(TextureKey key, Vec2 offset, bool centered, bool flip_h, Color tint,
                             std::optional<Rect> src, float density) {
    const Color c = tint * _modulate;
    if (_skip(c)) return;
    const Image& img = _image(key);
    if (!img.texture) return;
    const Rect s = src.value_or(Rect(0, 0, float(img.w), float(img.h)));
    // Density is source pixels per local unit: a 64 pixel wide image at density 2 is drawn 32
    // units wide. Zero or a negative density means one unit per pixel.
    const Vec2 size = density > 0 ? s.size / density : s.size;
    const Vec2 top_left = centered ? offset - size * 0.5f : offset;
    _draw_image(img.texture, img.w, img.h, img.opaque, s, Rect(top_left, size), flip_h, c);
}

void SdlCanvas::draw_texture_rect(TextureKey key, Rect rect, Color tint) {
    const Color c = tint * _modulate;
    if (_skip(c)) return;
    const Image& img = _image(key);
    if (!img.texture) return;
    _draw_image(img.texture, img.w, img.h, img.opaque, Rect(0, 0, float(img.w), float(img.h)), rect, false,
                c);
}

// Draws the part src of a texture, in texels, into the rectangle local. With _direct set it first
// tries a plain copy; when _copy declines, the same image goes out as two triangles.
void SdlCanvas::_draw_image(SDL_Texture* tex, int tex_w, int tex_h, bool opaque, Rect src, Rect local,
                            bool flip_h, Color c) {
    if (_skip(c)) return;
    if (_direct && _copy(tex, opaque, src, local, flip_h, c)) return;
    const float w = float(tex_w), h = float(tex_h);
    float u0 = src.position.x / w, u1 = src.end().x / w;
    const float v0 = src.position.y / h, v1 = src.end().y / h;
    // Swapping the left and right texture coordinates mirrors the picture without moving the quad.
    if (flip_h) std::swap(u0, u1);
    // An earlier _copy may have left its tint on this texture. The quad carries the tint in its
    // vertices, so a leftover one would be applied twice.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    _textured_quad(tex, local, u0, v0, u1, v1, c);
}

// Returns true when the image is dealt with, which includes having nothing to show, and false when
// the caller must use triangles. It handles scaling, mirroring and moving only; any rotation or
// skew makes it decline.
bool SdlCanvas::_copy(SDL_Texture* tex, bool opaque, Rect src, Rect local, bool flip_h, Color c) {
    const Transform2D& t = _transform;
    if (t.x.y != 0.0f || t.y.x != 0.0f || !_renderer) return false;
    // Whole texels of the source; a fractional source goes through triangles.
    const int sx = int(std::lround(src.position.x)), sy = int(std::lround(src.position.y));
    const int sw = int(std::lround(src.size.x)), sh = int(std::lround(src.size.y));
    // Source edges may be off whole texels by a thousandth at most, which absorbs float error.
    // Being positive also matters later, where cut divides by the source size.
    if (sw <= 0 || sh <= 0 || std::fabs(float(sx) - src.position.x) > 1e-3f ||
        std::fabs(float(sy) - src.position.y) > 1e-3f || std::fabs(float(sw) - src.size.x) > 1e-3f ||
        std::fabs(float(sh) - src.size.y) > 1e-3f)
        return false;
    // Screen edges of the image; a negative scale mirrors it.
    float x0 = t.x.x * local.position.x + t.origin.x, x1 = t.x.x * local.end().x + t.origin.x;
    float y0 = t.y.y * local.position.y + t.origin.y, y1 = t.y.y * local.end().y + t.origin.y;
    bool flip_v = false;
    if (x1 < x0) {
        std::swap(x0, x1);
        // Toggled, not set: an image that was already flipped and is mirrored by the transform
        // comes out the right way round.
        flip_h = !flip_h;
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        flip_v = true;
    }
    SDL_Rect s{sx, sy, sw, sh};
    // The software renderer places a rectangle on whole pixels by truncating its corner and size;
    // doing the same here keeps every image where it was when it went through triangles.
    SDL_Rect d{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    // Less than one whole pixel in either direction shows nothing, and that counts as handled.
    if (d.w <= 0 || d.h <= 0) return true;
    SDL_Rect shown;
    if (!SDL_IntersectRect(&d, &_visible, &shown)) return true;
    // Partly outside and enlarged a whole number of times: only the visible texels are scaled,
    // not the whole image (the renderer would scale all of it into a scratch surface first).
    auto cut = [](int& p, int& len, int& s0, int& slen, int v0, int v1, bool mirrored) {
        // Nothing is cut when the span is already inside, when it is not scaled, or when its scale
        // is not whole, since dropping texels would then shift the remaining ones.
        if ((p >= v0 && p + len <= v1) || len % slen != 0 || len == slen) return;
        const int k = len / slen;
        // Finds the first and last texel that touch the visible span. With 32 texels drawn 320
        // wide at -100 and 0 to 220 visible, k is 10, first is 10 and last is 31, so the copy
        // becomes 22 texels drawn 220 wide at 0.
        const int first = std::max(0, (v0 - p) / k), last = std::min(slen - 1, (v1 - 1 - p) / k);
        if (last < first) return;
        p += first * k;
        len = (last - first + 1) * k;
        // In a mirrored image the left side of the screen shows the right end of the source, so
        // the texels skipped at the start are those after the last: above, s0 moves by 0 instead
        // of 10.
        s0 += mirrored ? slen - 1 - last : first;
        slen = last - first + 1;
    };
    cut(d.x, d.w, s.x, s.w, shown.x, shown.x + shown.w, flip_h);
    cut(d.y, d.h, s.y, s.h, shown.y, shown.y + shown.h, flip_v);

    const SDL_FRect fd{float(d.x), float(d.y), float(d.w), float(d.h)};
    const SDL_RendererFlip flip =
        SDL_RendererFlip((flip_h ? SDL_FLIP_HORIZONTAL : 0) | (flip_v ? SDL_FLIP_VERTICAL : 0));
    auto blit = [&](Color col, SDL_BlendMode mode) {
        const SDL_Color sc = to_sdl(col);
        // Tint and blend mode belong to the texture and outlast the call, so each pass sets all of
        // them.
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_SetTextureBlendMode(tex, mode);
        ++_calls.copies;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(_renderer, tex, &s, &fd);
        else
            SDL_RenderCopyExF(_renderer, tex, &s, &fd, 0.0, nullptr, flip);
    };
    // Skipping the blend needs both an opaque image and a tint whose alpha rounds to 255; a faded
    // image still has to mix with what lies behind it.
    blit(c, opaque && to_byte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Components above 1: the normal pass tops out at the texture's colour, so add the rest.
    Color extra(c.r - 1.0f, c.g - 1.0f, c.b - 1.0f, c.a);
    for (int pass = 0; pass < MAX_BRIGHT_PASSES && std::max({extra.r, extra.g, extra.b}) > 0.5f / 255.0f;
         ++pass) {
        blit(extra, SDL_BLENDMODE_ADD);
        // Each pass adds at most one full measure. A red of 2.5 takes the normal pass for 1, a
        // first addition for 1 and a second for 0.5. Components that fall below zero are clamped
        // to nothing, and three additions cap the brightness at four times the texture.
        extra = Color(extra.r - 1.0f, extra.g - 1.0f, extra.b - 1.0f, extra.a);
    }
    // The quad path relies on finding the texture in normal blend mode.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return true;
}

// Draws one textured rectangle under any transform, rotation and skew included, by transforming
// its four corners clockwise from the top left and splitting it along the diagonal.
void SdlCanvas::_textured_quad(SDL_Texture* tex, Rect local, float u0, float v0, float u1, float v1,
                               Color c) {
    if (_skip(c)) return;
    const Vec2 p0 = _transform.xform(local.position);
    const Vec2 p1 = _transform.xform(Vec2(local.end().x, local.position.y));
    const Vec2 p2 = _transform.xform(local.end());
    const Vec2 p3 = _transform.xform(Vec2(local.position.x, local.end().y));
    auto quad = [&](Color col) {
        const SDL_Color sc = to_sdl(col);
        _push(p0, sc, u0, v0);
        _push(p1, sc, u1, v0);
        _push(p2, sc, u1, v1);
        _push(p3, sc, u0, v1);
        _indices.insert(_indices.end(), {0, 1, 2, 0, 2, 3});
        // Sent per quad, because the blend mode changes between the normal and the additive passes
        // and must apply to the right one.
        _flush(tex);
    };
    quad(c);
    // Components above 1: the normal pass tops out at the texture's colour, so add the rest.
    Color extra(c.r - 1.0f, c.g - 1.0f, c.b - 1.0f, c.a);
    bool added = false;
    for (int pass = 0; pass < MAX_BRIGHT_PASSES && std::max({extra.r, extra.g, extra.b}) > 0.5f / 255.0f;
         ++pass) {
        if (!added) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
        added = true;
        quad(extra);
        extra = Color(extra.r - 1.0f, extra.g - 1.0f, extra.b - 1.0f, extra.a);
    }
    if (added) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// --- geometry -----------------------------------------------------------------------------------

void SdlCanvas::_push(Vec2 p, SDL_Color c, float u, float v) {
    _verts.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{u, v}});
}

// Submits the gathered triangles and empties both buffers, even without a renderer. Callers write
// indices counted from zero, so the buffers must be empty when the next shape begins.
void SdlCanvas::_flush(SDL_Texture* tex) {
    if (!_verts.empty() && _renderer) ++_calls.triangle_batches;
    if (!_verts.empty() && _renderer)
        SDL_RenderGeometry(_renderer, tex, _verts.data(), int(_verts.size()),
                           _indices.empty() ? nullptr : _indices.data(), int(_indices.size()));
    _verts.clear();
    _indices.clear();
}

// The root of the determinant is the average scale of the transform: a width of 3 under a scale of
// 2 becomes 6, and a scale of 4 by 1 also counts as 2.
float SdlCanvas::_screen_width(float width) const {
    const float det = std::fabs(_transform.x.cross(_transform.y));
    // Anything thinner than a pixel would vanish in the rasteriser; draw it as a hairline.
    return std::max(1.0f, width * std::sqrt(det));
}

// Turns the screen points in _pts into a ribbon of the given width. Every point gets an offset to
// both sides, and neighbouring pairs are joined by two triangles, so segments share their corners
// without gaps or overlaps.
void SdlCanvas::_stroke_screen(bool closed, Color c, float width) {
    auto& p = _pts;
    // Repeated points go first, since a segment of no length has no direction to take a normal
    // from.
    p.erase(std::unique(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.distance_squared_to(b) < 1e-8f; }),
            p.end());
    // A closed outline may repeat its first point at the end; the wrap-around already joins them,
    // so the copy is removed.
    if (closed && p.size() > 2 && p.front().distance_squared_to(p.back()) < 1e-8f) p.pop_back();
    const size_t n = p.size();
    if (n < 2) return;
    // Two points make a single segment, and closing it would only run back over the same line.
    if (n == 2) closed = false;
    const float hw = width * 0.5f;
    auto normal = [](Vec2 a, Vec2 b) {
        const Vec2 d = (b - a).normalized();
        return Vec2(-d.y, d.x);
    };
    _offsets.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const bool has_prev = closed || i > 0;
        const bool has_next = closed || i + 1 < n;
        const Vec2 n_prev = has_prev ? normal(p[(i + n - 1) % n], p[i]) : Vec2{};
        const Vec2 n_next = has_next ? normal(p[i], p[(i + 1) % n]) : Vec2{};
        // The ends of an open line have one neighbour only, so they are cut square to that
        // segment.
        if (!has_prev || !has_next) {
            _offsets[i] = (has_prev ? n_prev : n_next) * hw;
            continue;
        }
        Vec2 m = (n_prev + n_next).normalized();
        // Where the line turns straight back the two normals cancel out, and the next segment's
        // normal stands in.
        if (m.is_zero()) m = n_next;
        // The offset grows as the corner sharpens, so that both edges stay at the full width. At a
        // right angle the cosine is 0.707, so half a width of 2 becomes 2.83. The lower bound of
        // 0.25 holds the offset to four times the half width.
        const float cos_half = std::max(m.dot(n_next), 1.0f / MITER_LIMIT);
        _offsets[i] = m * (hw / cos_half);
    }
    const SDL_Color sc = to_sdl(c);
    for (size_t i = 0; i < n; ++i) {
        _push(p[i] + _offsets[i], sc);
        _push(p[i] - _offsets[i], sc);
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        // Point i owns vertices 2i and 2i + 1. The modulo leads the last segment of a closed
        // outline back to the start: with four points, segment 3 joins vertices 6 and 7 to 0 and
        // 1.
        const int a = int(2 * s), b = int(2 * ((s + 1) % n));
        _indices.insert(_indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
    _flush();
}

// Fills _pts with triangles that all share point 0. With close_ring, point 0 is the centre of a
// rim and one more triangle joins the last rim point to the first: a centre and four rim points
// give four triangles. Without it the points are the outline itself.
void SdlCanvas::_fan_screen(Color c, bool close_ring) {
    const size_t n = _pts.size();
    if (n < 3) return;
    const SDL_Color sc = to_sdl(c);
    for (Vec2 v : _pts) _push(v, sc);
    for (int i = 1; i + 1 < int(n); ++i) _indices.insert(_indices.end(), {0, i, i + 1});
    if (close_ring && n > 3) _indices.insert(_indices.end(), {0, int(n) - 1, 1});
    _flush();
}

void SdlCanvas::draw_line(Vec2 a, Vec2 b, Color color, float width) {
    const Color c = color * _modulate;
    if (_skip(c)) return;
    _pts.clear();
    // Transformed before stroking, so that the line has the same width in every direction even
    // under an uneven scale.
    _pts.push_back(_transform.xform(a));
    _pts.push_back(_transform.xform(b));
    _stroke_screen(false, c, _screen_width(width));
}

void SdlCanvas::draw_polyline(const std::vector<Vec2>& points, Color color, float width) {
    const Color c = color * _modulate;
    if (_skip(c) || points.size() < 2) return;
    _pts.clear();
    for (Vec2 v : points) _pts.push_back(_transform.xform(v));
    _stroke_screen(false, c, _screen_width(width));
}

void SdlCanvas::draw_circle(Vec2 center, float radius, Color color, int points) {
    const Color c = color * _modulate;
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones.
    if (_skip(c) || !(radius > 0)) return;
    const int n = circle_segments(points, radius * std::sqrt(std::fabs(_transform.x.cross(_transform.y))));
    _pts.clear();
    _pts.push_back(_transform.xform(center));
    for (int i = 0; i < n; ++i)
        _pts.push_back(_transform.xform(center + Vec2::from_angle(2 * PI * float(i) / float(n)) * radius));
    // The centre was pushed first and the rim stops one step short of a full turn, so the fan has
    // to close the ring.
    _fan_screen(c, true);
}

void SdlCanvas::draw_circle_outline(Vec2 center, float radius, Color color, float width, int points) {
    const Color c = color * _modulate;
    if (_skip(c) || !(radius > 0)) return;
    const int n = circle_segments(points, radius * std::sqrt(std::fabs(_transform.x.cross(_transform.y))));
    _pts.clear();
    for (int i = 0; i < n; ++i)
        _pts.push_back(_transform.xform(center + Vec2::from_angle(2 * PI * float(i) / float(n)) * radius));
    _stroke_screen(true, c, _screen_width(width));
}

void SdlCanvas::draw_arc(Vec2 center, float radius, float start, float end, int points, Color color,
                         float width) {
    const Color c = color * _modulate;
    if (_skip(c) || !(radius > 0)) return;
    // Both ends are included, so n points make n - 1 steps: 5 points over half a turn lie 45
    // degrees apart.
    const int n = std::max(points, 2);
    _pts.clear();
    for (int i = 0; i < n; ++i) {
        const float t = start + (end - start) * float(i) / float(n - 1);
        _pts.push_back(_transform.xform(center + Vec2::from_angle(t) * radius));
    }
    // A full turn closes on itself without a notch at the seam.
    const bool full = std::fabs(end - start) >= 2 * PI - 1e-4f;
    // After exactly one turn the last point falls on the first, and the stroke drops that copy
    // once the outline is closed.
    _stroke_screen(full, c, _screen_width(width));
}

void SdlCanvas::draw_rect(Rect rect, Color color, bool filled, float width) {
    const Color c = color * _modulate;
    if (_skip(c)) return;
    // The corners go round the rectangle in order, which both the fan and the stroke need. An
    // outline is centred on the edge, half of its width outside.
    _pts.clear();
    _pts.push_back(_transform.xform(rect.position));
    _pts.push_back(_transform.xform(Vec2(rect.end().x, rect.position.y)));
    _pts.push_back(_transform.xform(rect.end()));
    _pts.push_back(_transform.xform(Vec2(rect.position.x, rect.end().y)));
    if (filled)
        _fan_screen(c, false);
    else
        _stroke_screen(true, c, _screen_width(width));
}

void SdlCanvas::draw_rounded_rect(Rect rect, float radius, Color color) {
    const Color c = color * _modulate;
    if (_skip(c)) return;
    // The radius stops at half the shorter side, where the ends become half circles: a 100 x 20
    // rectangle takes at most 10.
    const float r = std::clamp(radius, 0.0f, std::min(std::fabs(rect.size.x), std::fabs(rect.size.y)) * 0.5f);
    if (r < 0.5f) {
        draw_rect(rect, color, true);
        return;
    }
    const float screen_r = r * std::sqrt(std::fabs(_transform.x.cross(_transform.y)));
    // Segments per corner, from the radius on screen: 16 pixels give 8, with 3 as the least and 12
    // as the most.
    const int seg = std::clamp(int(screen_r * 0.5f), 3, 12);
    const Vec2 lo = rect.position, hi = rect.end();
    // The order follows the angle in the loop below: corner k covers the quarter turn that starts
    // at k times 90 degrees, beginning at the corner with the largest x and y. Reordering them
    // would make the outline cross itself.
    const Vec2 centers[4] = {
        {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}};
    _pts.clear();
    _pts.push_back(_transform.xform(rect.center()));
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= seg; ++i) {
            // Each quarter includes both of its ends, so the straight sides appear as the step
            // from one corner's last point to the next corner's first.
            const float a = (float(k) + float(i) / float(seg)) * (PI * 0.5f);
            _pts.push_back(_transform.xform(centers[k] + Vec2::from_angle(a) * r));
        }
    _fan_screen(c, true);
}

void SdlCanvas::draw_polygon(const std::vector<Vec2>& points, Color color) {
    const Color c = color * _modulate;
    if (_skip(c) || points.size() < 3) return;
    _pts.clear();
    for (Vec2 v : points) _pts.push_back(_transform.xform(v));
    // The fan starts at the first point, so the outline should be convex, or at least have every
    // part in straight view of that point.
    _fan_screen(c, false);
}

void SdlCanvas::draw_triangles(const std::vector<Vec2>& vertices, const std::vector<Color>& colors) {
    if (_clip_empty) return;
    // One or two vertices left over at the end are ignored: 8 vertices draw two triangles.
    const size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        // Fewer colours than vertices: the last one carries on (a single colour fills all).
        const Color base = colors.empty() ? colors::WHITE : colors[std::min(i, colors.size() - 1)];
        _push(_transform.xform(vertices[i]), to_sdl(base * _modulate));
    }
    // No indices were added, so every three vertices in a row form a triangle.
    _flush();
}

// --- text -----------------------------------------------------------------------------------------

Vec2 SdlCanvas::measure_text(std::string_view text, int size) {
    return _text.fonts().measure(text, size);
}

// Draws each line as a texture rasterised at output resolution and scaled back to local units, the
// outline beneath the fill. Position and line spacing come from the unscaled size, so the layout
// holds when the window grows.
void SdlCanvas::draw_text(std::string_view text, Vec2 pos, const TextStyle& style) {
    if (_clip_empty || text.empty()) return;
    FontLibrary& fonts = _text.fonts();
    if (!fonts.available()) return;
    const Color fill = style.color * _modulate;
    const Color edge = style.outline_color * _modulate;
    if (fill.a <= 0 && (style.outline <= 0 || edge.a <= 0)) return;

    // Size 16 at a text scale of 1.5 is rasterised at 24, and k below is then 16 / 24, which
    // brings the texture back to size 16.
    const int raster = std::max(1, int(std::lround(float(style.size) * _text_scale)));
    const int outline =
        style.outline > 0 ? std::max(1, int(std::lround(float(style.outline) * _text_scale))) : 0;
    const float k = float(std::max(style.size, 1)) / float(raster);  // local units per raster pixel
    const float advance = float(fonts.line_skip(style.size));

    // Unscaled, unrotated text lands on whole output pixels so it stays crisp.
    if (is_unit_basis(_transform)) {
        const Vec2 screen = _transform.xform(pos);
        const Vec2 snapped(std::round(screen.x * _text_scale) / _text_scale,
                           std::round(screen.y * _text_scale) / _text_scale);
        // With no scale or rotation a shift on screen equals the same shift in local units. At a
        // text scale of 2, an x of 10.3 is rounded as 20.6 to 21 and lands on 10.5.
        pos += snapped - screen;
    }

    float y = pos.y;
    size_t start = 0;
    // An equal start is allowed for a text that ends in a line break; it gives an empty last line,
    // and start then passes the end. Empty lines draw nothing but still move y down.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(start, nl - start);
        if (!line.empty()) {
            if (const TextLine* l = _text.line(line, raster, outline)) {
                const Vec2 tl(pos.x, y);
                if (l->outline && edge.a > 0) {
                    // The outline picture is larger by its width on every side, so it starts that
                    // far up and to the left to sit around the fill.
                    const float o = float(l->outline_px) * k;
                    _draw_image(l->outline, l->outline_w, l->outline_h, false,
                                Rect(0, 0, float(l->outline_w), float(l->outline_h)),
                                Rect(tl - Vec2(o, o), Vec2(float(l->outline_w), float(l->outline_h)) * k),
                                false, edge);
                }
                if (fill.a > 0)
                    _draw_image(l->fill, l->fill_w, l->fill_h, false,
                                Rect(0, 0, float(l->fill_w), float(l->fill_h)),
                                Rect(tl, Vec2(float(l->fill_w), float(l->fill_h)) * k), false, fill);
            }
        }
        y += advance;
        start = nl + 1;
    }
}

// --- clipping ---------------------------------------------------------------------------------------

void SdlCanvas::set_clip(std::optional<Rect> rect) {
    // Limits drawing to a rectangle given in local units under the transform in force now; later
    // transform changes do not move it. A rotated rectangle is widened to the upright box around
    // its corners.
    _clip_empty = false;
    if (!_renderer) return;
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(_renderer, &view);
    // Clip and drawing coordinates are counted from the viewport's corner, so only its size is
    // kept.
    view.x = view.y = 0;
    _visible = view;
    if (!rect) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Vec2 corners[4] = {
        _transform.xform(rect->position), _transform.xform(Vec2(rect->end().x, rect->position.y)),
        _transform.xform(rect->end()), _transform.xform(Vec2(rect->position.x, rect->end().y))};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = Vec2(std::min(lo.x, c.x), std::min(lo.y, c.y));
        hi = Vec2(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    // Rounded outwards so that partly covered pixels stay in: 10.2 to 20.1 becomes 10 to 21.
    const int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
    const int x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
    if (x1 <= x0 || y1 <= y0) {
        // SDL treats an empty clip rectangle as "no clipping"; here it means "draw nothing".
        _clip_empty = true;
        // SDL's own clip is left as it was, so from here it is _clip_empty that must stop the
        // drawing, as draw_text and draw_triangles check.
        return;
    }
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(_renderer, &r);
    // A clip wholly outside the view leaves an empty visible area, and _copy then skips its
    // images.
    if (!SDL_IntersectRect(&view, &r, &_visible)) _visible = SDL_Rect{0, 0, 0, 0};
}

}  // namespace eh
