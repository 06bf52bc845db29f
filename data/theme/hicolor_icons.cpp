/*
 * Writes the program icon into a hicolor-style folder tree: one PNG for each size in kIconSizes,
 * plus an SVG drawn on a fixed 256-unit grid. Both writers create their folder first and draw with
 * DrawProgramIcon. On failure they print the path to stderr and return false. WriteHicolorIcons
 * still attempts every file after a failure and returns true only if all of them were written.
 */
#include "hicolor_icons.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "catalog.h"
#include "draw.h"

namespace fs = std::filesystem;

namespace pellora::theme {
namespace {

// The drawing's own grid: the SVG is drawn once at this size and scales from there.
constexpr int kScalableSize = 256;

bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "pellora-theme: cannot create %s\n", folder.c_str());
        return false;
    }
    return true;
}

bool WriteSizedIcon(const fs::path& root, const std::string& name, int size) {
    // Folders are named SIZExSIZE; for example, size 48 gives root/48x48/apps/NAME.png.
    const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
    const fs::path folder = root / dimension / "apps";
    if (!MakeFolder(folder)) {
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    DrawProgramIcon(cr, size);
    cairo_destroy(cr);
    const fs::path file = folder / (name + ".png");
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    // The surface is destroyed whatever the outcome, after the write status has been taken.
    cairo_surface_destroy(s);
    if (!ok) {
        std::fprintf(stderr, "pellora-theme: cannot write %s\n", file.c_str());
    }
    return ok;
}

bool WriteScalableIcon(const fs::path& root, const std::string& name) {
    const fs::path folder = root / "scalable" / "apps";
    if (!MakeFolder(folder)) {
        return false;
    }
    const fs::path file = folder / (name + ".svg");
    cairo_surface_t* s = cairo_svg_surface_create(file.c_str(), kScalableSize, kScalableSize);
    cairo_t* cr = cairo_create(s);
    DrawProgramIcon(cr, kScalableSize);
    cairo_destroy(cr);
    // Finishing the SVG surface flushes it to its file, so the status is only final after this
    // call and must be read before the surface is destroyed.
    cairo_surface_finish(s);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) {
        std::fprintf(stderr, "pellora-theme: cannot write %s\n", file.c_str());
    }
    return ok;
}

}  // namespace

bool WriteHicolorIcons(const fs::path& root, const std::string& name) {
    bool ok = true;
    for (int size : kIconSizes) {
        // The write comes before the && so every size is still attempted after an earlier failure;
        // with ok first, short-circuiting would skip the rest.
        ok = WriteSizedIcon(root, name, size) && ok;
    }
    return WriteScalableIcon(root, name) && ok;
}

}  // namespace pellora::theme
