// emberhold-assetgen OUTDIR: draws every image the game loads into OUTDIR, plus
// contact_sheet.png, a labelled overview of all of them for review.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "art.h"
#include "palette.h"

namespace assetgen {

// Lays a smaller core over a wide ellipse so the shadow deepens towards the middle: radii of 10
// and 4 give a core of 7 by 2.6. The same strength goes to both colours.
void draw_shadow(Image& img, float cx, float cy, float rx, float ry, float strength) {
    img.blend_ellipse(cx, cy, rx, ry, pal::SHADOW.with_alpha(strength));
    img.blend_ellipse(cx, cy, rx * 0.7f, ry * 0.65f, pal::SHADOW_CORE.with_alpha(strength));
}

void shaded_stroke(Image& img, Vec a, Vec b, float width, const Ramp& ramp) {
    Vec d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A stroke without length has no direction, and dividing by len would give NaN.
    if (len <= 0) return;
    Vec n{-d.y / len, d.x / len};
    // With y growing downwards, a negative sum points up or left. A stroke to the right has n =
    // (0, 1), which is flipped to (0, -1), upwards.
    if (n.x + n.y > 0) n = n * -1.0f;  // towards the light
    img.stroke(a, b, width, ramp.lo);
    img.stroke(a + n * 0.45f, b + n * 0.45f, std::max(1.0f, width - 1.0f), ramp.mid);
    // Thinner strokes have no room for a highlight. At width 4 the offset is 2 - 0.9 = 1.1, so the
    // one-pixel line spans 0.6 to 1.6 and stays inside the edge at 2.
    if (width >= 2.5f)
        img.stroke(a + n * (width * 0.5f - 0.9f), b + n * (width * 0.5f - 0.9f), 1.0f, ramp.hi);
}

namespace {

namespace fs = std::filesystem;

// Returns a new surface that the caller must destroy.
cairo_surface_t* to_surface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width(), img.height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot allocate an image");
    // Cairo needs a flush before its pixels are written directly and a mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height(); ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is found through
        // it.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < img.width(); ++x) {
            Color c = img.get(x, y);
            // ARGB32 stores colours premultiplied by alpha. Adding 127 rounds to the nearest
            // value: 201 at alpha 128 is 25728 / 255, about 100.9, and gives 101 instead of 100.
            auto pre = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
            row[x] = (static_cast<uint32_t>(c.a) << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Creates missing parent folders first and turns failures into exceptions. The surface still
// belongs to the caller, also after a throw.
void write_png(cairo_surface_t* s, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " + ec.message());
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string() + ": " + cairo_status_to_string(st));
}

void write_image(const Image& img, const fs::path& path) {
    cairo_surface_t* s = to_surface(img);
    // Cairo surfaces have no destructor, so this one is released on both the failing and the
    // normal path.
    try {
        write_png(s, path);
    } catch (...) {
        cairo_surface_destroy(s);
        throw;
    }
    cairo_surface_destroy(s);
}

// "player_anim/idle_0.png" gives "player_anim"; a file outside any folder gives an empty string.
std::string folder_of(const std::string& path) {
    size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Small sprites are enlarged by whole factors so their pixels read; the
// backgrounds are shrunk to a preview.
double sheet_scale(const Image& img) {
    int longest = std::max(img.width(), img.height());
    if (longest > 400) return 620.0 / img.width();
    // Whole-number division: a longest side of 64 gives 3, 32 gives 6 and is held to 4, and 300
    // gives 0 and is raised to 1. The image must not be empty, as its size is the divisor.
    return std::clamp(200 / longest, 1, 4);
}

// Works in two passes: the cells are laid out in rows first, since the sheet's height must be
// known before its surface is created, and then drawn.
void write_contact_sheet(const AssetSet& set, const fs::path& path) {
    constexpr int SHEET_W = 2200, PAD = 12, LABEL_H = 16, MIN_CELL = 196;
    struct Cell {
        // Points into the set, which must stay unchanged while the cells are in use.
        const Asset* asset;
        double scale;
        int x, y, w, h;
    };
    std::vector<Cell> cells;
    int x = PAD, y = PAD, row_h = 0;
    std::string group = "\x01";
    for (const Asset& a : set.all()) {
        double s = sheet_scale(a.image);
        int w = std::max(MIN_CELL, static_cast<int>(std::ceil(a.image.width() * s)));
        int h = static_cast<int>(std::ceil(a.image.height() * s)) + LABEL_H;
        // Wide images count as one group whatever their folder, so neighbouring previews can share
        // a row.
        std::string g = a.image.width() > 400 ? "*" : folder_of(a.path);
        // A change of group starts a new row unless the current one is still empty; so does a cell
        // that would cross the right margin.
        if ((g != group && x > PAD) || x + w > SHEET_W - PAD) {
            x = PAD;
            y += row_h + PAD;
            row_h = 0;
        }
        group = g;
        cells.push_back({&a, s, x, y, w, h});
        x += w + PAD;
        row_h = std::max(row_h, h);
    }
    int sheet_h = y + row_h + PAD;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, SHEET_W, sheet_h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
    cairo_paint(cr);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (const Cell& c : cells) {
        const Image& img = c.asset->image;
        int iw = static_cast<int>(std::ceil(img.width() * c.scale));
        int ih = static_cast<int>(std::ceil(img.height() * c.scale));
        // The lighter panel shows the image's full extent where its pixels are transparent.
        cairo_set_source_rgb(cr, 0.19, 0.19, 0.22);
        cairo_rectangle(cr, c.x, c.y, iw, ih);
        cairo_fill(cr);
        cairo_surface_t* s = to_surface(img);
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, c.scale, c.scale);
        cairo_set_source_surface(cr, s, 0, 0);
        // Enlarged sprites keep hard pixel edges, while shrunken backgrounds are smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 c.scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        // Undoes the shift and scale, because the label is placed in sheet coordinates.
        cairo_restore(cr);
        cairo_surface_destroy(s);
        char label[160];
        // A long path is cut to fit the buffer, with its terminator kept.
        std::snprintf(label, sizeof label, "%s %dx%d", c.asset->path.c_str(), img.width(), img.height());
        cairo_set_source_rgb(cr, 0.78, 0.78, 0.8);
        cairo_move_to(cr, c.x, c.y + ih + 12);
        cairo_show_text(cr, label);
    }
    cairo_destroy(cr);
    try {
        write_png(sheet, path);
    } catch (...) {
        cairo_surface_destroy(sheet);
        throw;
    }
    cairo_surface_destroy(sheet);
}

int run(const fs::path& out_dir) {
    AssetSet set;
    // The order of these calls is also the order on the contact sheet.
    add_terrain(set);
    add_structures(set);
    add_characters(set);
    add_items(set);
    add_icon(set);

    std::set<std::string> seen;
    for (const Asset& a : set.all()) {
        // A repeated path would overwrite the earlier picture, so the run stops; images written
        // before that stay on disk.
        if (!seen.insert(a.path).second) throw std::runtime_error("drawn twice: " + a.path);
        write_image(a.image, out_dir / a.path);
    }
    write_contact_sheet(set, out_dir / "contact_sheet.png");
    std::printf("assetgen: wrote %zu images and contact_sheet.png to %s\n", set.all().size(),
                out_dir.c_str());
    return 0;
}

}  // namespace
}  // namespace assetgen

// Exits with 0 on success, 1 when drawing or writing throws, and 2 on a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "emberhold-assetgen");
        return 2;
    }
    try {
        return assetgen::run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
