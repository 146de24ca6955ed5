/*
 * Finds a font for Simplified Chinese through fontconfig, opens it with SDL_ttf at the sizes asked
 * for, and measures and rasterises text with it. FontLibrary probes one file when built and then
 * opens faces lazily in font(), which both the measuring methods and TextRenderer::line() go
 * through. TextRenderer turns a line into white textures and keeps them, stamping entries with a
 * tick so that _evict() can drop the older half. Failed opens and failed renders are stored as
 * null, so callers must expect null from font() and line(). Textures belong to the renderer passed
 * in, so a TextRenderer has to be destroyed or cleared before that renderer is.
 */
#include "platform/text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace eh {

namespace {

constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 512;
// Must stay below 256, because font() packs the outline into the low 8 bits of its cache key.
constexpr int MAX_OUTLINE = 64;

int clamp_size(int size) {
    return std::clamp(size, MIN_SIZE, MAX_SIZE);
}

size_t mix(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Lower is better. The regular names must match exactly, while "Bold" and "Italic" match anywhere,
// so "Medium Italic" ranks 2; a missing or other style such as "Light" ranks 1.
int style_rank(const char* style) {
    if (!style) return 1;
    const std::string_view s(style);
    if (s == "Regular" || s == "Book" || s == "Normal" || s == "Medium") return 0;
    if (s.find("Bold") != std::string_view::npos || s.find("Italic") != std::string_view::npos) return 2;
    return 1;
}

// Calls fn for each line of text (split on '\n'), including empty ones.
template <class Fn>
void for_each_line(std::string_view text, Fn&& fn) {
    // fn runs at least once: "" gives one empty line, and "a\n" gives "a" and then "".
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace

std::optional<FontFile> find_cjk_font() {
    // A private configuration, destroyed afterwards, so nothing of fontconfig stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    // The pattern takes its own copy of the set, so langs is still ours to destroy at the end.
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);

    std::optional<FontFile> best;
    // Above any score reachable below (at most 20 + 2), so the first entry that has a file is
    // taken.
    int best_score = 1 << 30;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* f = fonts->fonts[i];
        FcChar8* file = nullptr;
        // The strings returned here point into the font set. They are valid only until
        // FcFontSetDestroy, which is why the winner is copied into a FontFile inside the loop.
        if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        int index = 0;
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        FcChar8* family = nullptr;
        FcPatternGetString(f, FC_FAMILY, 0, &family);
        FcChar8* style = nullptr;
        FcPatternGetString(f, FC_STYLE, 0, &style);
        const std::string_view fam = family ? reinterpret_cast<const char*>(family) : "";
        // Proportional Micro Hei first, then any other family; regular weights before bold.
        int score = 20;
        if (fam == "WenQuanYi Micro Hei")
            score = 0;
        else if (fam.find("WenQuanYi") != std::string_view::npos)
            score = 10;
        // The family steps of 10 outweigh the style rank of at most 2, so family decides first.
        // Micro Hei Bold scores 0 + 2 = 2 and still beats another WenQuanYi family in Regular at
        // 10 + 0 = 10.
        score += style_rank(reinterpret_cast<const char*>(style));
        // The strict comparison keeps the font listed first when scores tie.
        if (score < best_score) {
            best_score = score;
            best = FontFile{reinterpret_cast<const char*>(file), index};
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return best;
}

// ---------------------------------------------------------------------------------------------

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        std::cerr << "emberhold: text disabled, SDL_ttf failed to start: " << TTF_GetError() << "\n";
        return;
    }
    // Set only after TTF_Init succeeded, so that the destructor calls TTF_Quit just when there is
    // an init to match.
    _ttf_ready = true;
    // An unset or empty variable goes straight to the system search; a file that cannot be opened
    // is reported by _open and then falls through to it.
    if (const char* env = std::getenv("EMBERHOLD_FONT"); env && *env) {
        if (_open(FontFile{env, 0}, true)) return;
    }
    if (auto f = find_cjk_font(); f && _open(*f, false)) return;
    std::cerr << "emberhold: no Chinese font found, text will not be drawn; install the Debian package "
                 "fonts-wqy-microhei\n";
}

FontLibrary::FontLibrary(std::optional<FontFile> file) {
    if (TTF_Init() != 0) return;
    _ttf_ready = true;
    if (file) _open(*file, false);
}

FontLibrary::~FontLibrary() {
    // Faces have to be closed before TTF_Quit. Null entries are sizes that failed to open.
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
    if (_ttf_ready) TTF_Quit();
}

std::shared_ptr<FontLibrary> FontLibrary::shared() {
    // Built by the first caller, once even with several threads. The static keeps one reference
    // until the program exits.
    static std::shared_ptr<FontLibrary> lib = std::make_shared<FontLibrary>();
    return lib;
}

bool FontLibrary::_open(const FontFile& f, bool from_env) {
    TTF_Font* probe = TTF_OpenFontIndex(f.path.c_str(), 16, f.index);
    if (!probe) {
        if (from_env)
            std::cerr << "emberhold: EMBERHOLD_FONT=" << f.path.string() << " cannot be opened ("
                      << TTF_GetError() << "); looking for a system font instead\n";
        else
            std::cerr << "emberhold: font " << f.path.string() << " cannot be opened: " << TTF_GetError()
                      << "\n";
        return false;
    }
    // Recorded only after the probe opened, so a set _file means the font was readable at least
    // once.
    _file = f;
    // The probe is kept as the face for size 16 without outline, under the same key font() would
    // compute: 16 << 8 = 4096.
    _fonts[16u << 8] = probe;
    return true;
}

TTF_Font* FontLibrary::font(int size, int outline) {
    if (!_file) return nullptr;
    size = clamp_size(size);
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    // Size 24 with outline 2 gives 24 * 256 + 2 = 6146. Clamping comes first, so sizes 600 and 512
    // share one face.
    const uint32_t key = uint32_t(size) << 8 | uint32_t(outline);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    // The outline width is state of the face itself, so a size needs a separate face per outline.
    TTF_Font* f = TTF_OpenFontIndex(_file->path.c_str(), size, _file->index);
    // A failure is remembered as null so it is not retried every frame.
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    _fonts[key] = f;
    return f;
}

int FontLibrary::line_height(int size) {
    TTF_Font* f = font(size);
    return f ? TTF_FontHeight(f) : clamp_size(size);
}

int FontLibrary::line_skip(int size) {
    TTF_Font* f = font(size);
    return f ? TTF_FontLineSkip(f) : clamp_size(size);
}

size_t FontLibrary::MeasureHash::operator()(const MeasureKeyView& k) const {
    return mix(std::hash<std::string_view>{}(k.text), size_t(k.size));
}

Vec2 FontLibrary::measure(std::string_view text, int size) {
    TTF_Font* f = font(size);
    if (!f) return TextMeasurer{}.measure(text, size);
    // Looked up only once a face exists, so the engine's estimates are not cached. The view key
    // finds an entry without building a string.
    if (auto it = _measures.find(MeasureKeyView{text, size}); it != _measures.end()) return it->second;

    int widest = 0, lines = 0;
    // SDL_ttf wants NUL-terminated text, which a slice of a string_view is not; one buffer is
    // reused for the lines.
    std::string buf;
    for_each_line(text, [&](std::string_view line) {
        ++lines;
        if (line.empty()) return;
        buf.assign(line);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, buf.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    });
    // lines is at least 1 here. Three lines with a skip of 20 and a height of 24 measure 2 * 20 +
    // 24 = 64 high.
    const Vec2 result(float(widest), float((lines - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f)));
    // A full cache is dropped whole; results are returned by value, so no caller holds a pointer
    // into it.
    if (_measures.size() >= MAX_MEASURES) _measures.clear();
    _measures.emplace(MeasureKey{std::string(text), size}, result);
    return result;
}

// ---------------------------------------------------------------------------------------------

TtfTextMeasurer::TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts) : _fonts(std::move(fonts)) {}

Vec2 TtfTextMeasurer::measure(std::string_view text, int size) const {
    if (!_fonts) return TextMeasurer::measure(text, size);
    return _fonts->measure(text, size);
}

// ---------------------------------------------------------------------------------------------

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : _renderer(renderer), _fonts(std::move(fonts)) {}

TextRenderer::~TextRenderer() {
    clear();
}

size_t TextRenderer::KeyHash::operator()(const KeyView& k) const {
    return mix(mix(std::hash<std::string_view>{}(k.text), size_t(k.size)), size_t(k.outline));
}

void TextRenderer::_destroy(TextLine& l) {
    if (l.fill) SDL_DestroyTexture(l.fill);
    if (l.outline) SDL_DestroyTexture(l.outline);
    // Resetting the handles makes a second call on the same line do nothing.
    l = {};
}

void TextRenderer::clear() {
    for (auto& [key, e] : _lines) _destroy(e.line);
    _lines.clear();
    // Has to drop to zero together with the map, since _evict subtracts each entry's share from
    // it. _rendered and _tick run on.
    _pixels = 0;
}

SDL_Texture* TextRenderer::_render(TTF_Font* font, const std::string& text, int& w, int& h) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // w and h stay as the caller set them when no surface could be made.
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void TextRenderer::_evict() {
    if (_lines.empty()) return;
    std::vector<uint64_t> stamps;
    stamps.reserve(_lines.size());
    for (auto& [key, e] : _lines) stamps.push_back(e.last_used);
    auto mid = stamps.begin() + stamps.size() / 2;
    std::nth_element(stamps.begin(), mid, stamps.end());
    // A line() call stamps at most one entry with a fresh tick, so stamps are distinct. With 768
    // entries the cutoff is the stamp at index 384, and 385 entries go; a lone entry goes too.
    const uint64_t cutoff = *mid;
    for (auto it = _lines.begin(); it != _lines.end();) {
        if (it->second.last_used <= cutoff) {
            // Must mirror the sum added in line(), or the unsigned total would wrap.
            _pixels -= size_t(it->second.line.fill_w) * it->second.line.fill_h +
                       size_t(it->second.line.outline_w) * it->second.line.outline_h;
            _destroy(it->second.line);
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
}

const TextLine* TextRenderer::line(std::string_view text, int size, int outline) {
    if (text.empty() || !_renderer) return nullptr;
    size = clamp_size(size);
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    ++_tick;
    if (auto it = _lines.find(KeyView{text, size, outline}); it != _lines.end()) {
        it->second.last_used = _tick;
        // An entry without a fill is a remembered failure, so the hit still answers null.
        return it->second.line.fill ? &it->second.line : nullptr;
    }
    TTF_Font* fill_font = _fonts->font(size);
    if (!fill_font) return nullptr;

    // Evicting before the insert keeps the new entry out of reach. The pixel limit can therefore
    // be passed by the line added last.
    if (_lines.size() >= MAX_LINES || _pixels >= MAX_PIXELS) _evict();

    ++_rendered;
    Key key{std::string(text), size, outline};
    Entry e;
    e.last_used = _tick;
    e.line.fill = _render(fill_font, key.text, e.line.fill_w, e.line.fill_h);
    if (e.line.fill && outline > 0) {
        // Without an outline face the line is still returned, with its fill only.
        if (TTF_Font* outline_font = _fonts->font(size, outline)) {
            e.line.outline = _render(outline_font, key.text, e.line.outline_w, e.line.outline_h);
            e.line.outline_px = outline;
        }
    }
    _pixels += size_t(e.line.fill_w) * e.line.fill_h + size_t(e.line.outline_w) * e.line.outline_h;
    // Failed renders are cached too (as empty) so a bad string is not retried every frame.
    auto [it, inserted] = _lines.emplace(std::move(key), e);
    return it->second.line.fill ? &it->second.line : nullptr;
}

}  // namespace eh
