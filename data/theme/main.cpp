// pellora-theme: draws the skin, the mouse pictures, the program icon and the toolkit's
// scroll-bar thumbs. Run by the build; the same inputs always give the same bytes.
//
//   pellora-theme --app DIR --resources DIR --font-semibold TTF --font-bold TTF
//                 [--contact-sheet FILE] [--preview FILE] [--hicolor DIR --icon-name NAME]
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "contact_sheet.h"
#include "draw.h"
#include "hicolor_icons.h"
#include "preview.h"

namespace fs = std::filesystem;
using namespace pellora::theme;

namespace {

// Draws a layout's frames side by side on one surface. Frame i is moved to x = i * frame_width and
// clipped to its own cell; for example, frame 2 of 40-pixel frames covers x 80 to 119. The caller
// owns the returned surface and must destroy it.
cairo_surface_t* RenderStrip(const ImageLayout& layout, const FrameDrawer& draw) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width(), layout.height);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < layout.frames; ++i) {
        // Saving and restoring around each frame undoes the translation and the clip, so the next
        // frame starts again from the origin.
        cairo_save(cr);
        cairo_translate(cr, i * layout.frame_width, 0);
        cairo_rectangle(cr, 0, 0, layout.frame_width, layout.height);
        cairo_clip(cr);
        draw(cr, i, layout.frame_width, layout.height);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return surface;
}

bool WritePng(cairo_surface_t* surface, const fs::path& path) {
    std::error_code ec;
    // A folder-creation error is not reported on its own; it shows up as the PNG write failure
    // below.
    fs::create_directories(path.parent_path(), ec);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "pellora-theme: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Stream callback for cairo's PNG writer: appends each chunk to the byte vector passed as the
// closure and always reports success.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Writes the low bytes of value, least significant first; for example, 0x0102 with two bytes gives
// 02 01.
void PutLe(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
}

// An icon file whose images are all PNG-compressed, as icon files have allowed since 2006.
bool WriteIconFile(const fs::path& path) {
    // Every size is encoded to PNG in memory first, because the directory ahead of the image data
    // needs each image's length.
    std::vector<std::vector<unsigned char>> images;
    for (int size : kIconSizes) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(s);
        DrawProgramIcon(cr, size);
        cairo_destroy(cr);
        images.emplace_back();
        cairo_surface_write_to_png_stream(s, AppendBytes, &images.back());
        cairo_surface_destroy(s);
    }
    std::vector<unsigned char> out;
    // Six-byte header: a reserved zero, type 1 for an icon, then the number of images.
    PutLe(out, 0, 2);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<unsigned>(images.size()), 2);
    // The first image starts after the header and one 16-byte entry per image; for example, four
    // sizes put it at 6 + 64 = 70, and each later offset adds the length of the image before it.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = kIconSizes[i];
        // Width and height take one byte each, where 0 means 256, so sizes of 256 or more are
        // written as 0.
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        out.push_back(0);  // no palette
        out.push_back(0);
        PutLe(out, 1, 2);   // planes
        PutLe(out, 32, 2);  // bits per pixel
        PutLe(out, static_cast<unsigned>(images[i].size()), 4);
        PutLe(out, offset, 4);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const auto& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The stream's state after the write is the result, so a failed open and a failed write both
    // return false.
    return static_cast<bool>(file);
}

struct Options {
    fs::path app, resources, contact_sheet, preview, hicolor;
    std::string semibold, bold, icon_name;
};

bool Parse(int argc, char** argv, Options& o) {
    // Arguments are read as key and value pairs. A trailing key without a value ends the loop
    // unread, and the argc parity check below then rejects the whole command line.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--app") {
            o.app = value;
        } else if (key == "--resources") {
            o.resources = value;
        } else if (key == "--font-semibold") {
            o.semibold = value;
        } else if (key == "--font-bold") {
            o.bold = value;
        } else if (key == "--contact-sheet") {
            o.contact_sheet = value;
        } else if (key == "--preview") {
            o.preview = value;
        } else if (key == "--hicolor") {
            o.hicolor = value;
        } else if (key == "--icon-name") {
            o.icon_name = value;
        } else {
            return false;
        }
    }
    // Succeeds only when app, resources and both fonts are set, and --hicolor and --icon-name are
    // either both given or both absent; a repeated key keeps its last value.
    return argc % 2 == 1 && !o.app.empty() && !o.resources.empty() && !o.bold.empty() &&
           !o.semibold.empty() && o.hicolor.empty() == o.icon_name.empty();
}

int Run(const Options& o) {
    if (!SetFontFiles(o.semibold, o.bold)) {
        std::fprintf(stderr, "pellora-theme: cannot load the fonts %s, %s\n", o.semibold.c_str(),
                     o.bold.c_str());
        return 1;
    }
    // The Add calls fill a registry that maps image names to drawers; a layout with no drawer is
    // reported and skipped, which fails the run without stopping it.
    Registry registry;
    AddPanelPictures(registry);
    AddControlPictures(registry);
    AddIconPictures(registry);
    AddMousePictures(registry);
    AddExtraPictures(registry);

    const fs::path theme = o.app / "skins" / "theme1";
    bool ok = true;
    std::vector<SheetEntry> sheet;
    auto render = [&](const ImageLayout& layout, std::vector<fs::path> targets) {
        auto found = registry.find(layout.name);
        if (found == registry.end()) {
            std::fprintf(stderr, "pellora-theme: nothing draws %s\n", layout.name);
            ok = false;
            return;
        }
        cairo_surface_t* surface = RenderStrip(layout, found->second);
        for (const auto& target : targets) {
            ok = WritePng(surface, target) && ok;
        }
        // Surfaces stay in sheet so the contact sheet and preview can reuse them, and they are
        // destroyed only at the end of Run.
        sheet.push_back({layout, surface});
    };
    for (const ImageLayout& layout : kThemeImages) {
        render(layout, {theme / layout.name});
    }
    for (const ImageLayout& layout : kMousePictures) {
        // The device list reads the app folder's copy, the key page the skin's.
        render(layout, {o.app / "device" / layout.name, theme / "device" / layout.name});
    }
    for (const ScrollPicture& picture : kScrollPictures) {
        cairo_surface_t* s =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
        cairo_t* cr = cairo_create(s);
        DrawScrollPicture(cr, picture);
        cairo_destroy(cr);
        ok = WritePng(s, o.resources / picture.name) && ok;
        // A scroll thumb enters the sheet as a single-frame layout of the picture's own size.
        sheet.push_back({{picture.name, 1, picture.width, picture.height}, s});
    }
    // Each remaining step also uses the form step && ok, so every output is still attempted after
    // a failure and the exit status reflects all of them.
    ok = WriteIconFile(theme / kIconFile) && ok;
    if (!o.contact_sheet.empty()) {
        ok = WriteContactSheet(sheet, o.contact_sheet) && ok;
    }
    if (!o.preview.empty()) {
        ok = WritePreview(sheet, o.preview) && ok;
    }
    if (!o.hicolor.empty()) {
        ok = WriteHicolorIcons(o.hicolor, o.icon_name) && ok;
    }
    for (auto& entry : sheet) {
        cairo_surface_destroy(entry.surface);
    }
    // Fonts are released only after all drawing is done, including the contact sheet, the preview
    // and the hicolor icons.
    ReleaseFonts();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: pellora-theme --app DIR --resources DIR --font-semibold TTF "
                     "--font-bold TTF [--contact-sheet FILE] [--preview FILE] "
                     "[--hicolor DIR --icon-name NAME]\n");
        // Status 2 marks a usage error, apart from the status 1 that Run returns when an output
        // fails.
        return 2;
    }
    return Run(options);
}
