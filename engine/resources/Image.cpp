// PNG decoding and encoding on libpng. bench/bench_resources compares it with libspng and
// stb_image on 2048 x 2048 atlases: stb_image is about 1.5 times faster on flat art and
// about 1.1 times slower on detailed art, libspng is a little slower than libpng on both.
// libpng was kept because it checks chunk CRCs and the zlib checksum (stb_image decodes
// damaged files as if whole), and decoding runs on the loader thread anyway. The classic reading API is used because the simplified one gamma-converts
// 16-bit images instead of scaling them.
#include "resources/Image.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

#include "base/Log.h"

namespace engine {

namespace {

// Larger images are refused before allocating: no atlas of the game comes near this.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;

struct Reader {
    const uint8_t* data;
    size_t size, at;
    char error[160];
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->size - r->at < n) png_error(png, "file is truncated");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

void onError(png_structp png, png_const_charp msg) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", msg);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Every colour type and depth to 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
    png_byte type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

}  // namespace

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& nameForLog) {
    if (!data || size == 0) {
        log("Image: %s: empty file", nameForLog.c_str());
        return std::nullopt;
    }
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        log("Image: %s: not a PNG file", nameForLog.c_str());
        return std::nullopt;
    }
    Reader reader{data, size, 0, {}};
    Image out;
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("Image: %s: out of memory", nameForLog.c_str());
        return std::nullopt;
    }
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, readBytes);
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_read_info(png, info);
        png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        if (uint64_t(w) * h > kMaxPixels) png_error(png, "image too large");
        requestRgba8(png, info);
        out.width = int(w);
        out.height = int(h);
        out.rgba.resize(size_t(w) * h * 4);
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + size_t(y) * w * 4;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        log("Image: %s: corrupt PNG (%s)", nameForLog.c_str(), reader.error);
        return std::nullopt;
    }
    return out;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        log("Image: %s: nothing to write (%dx%d)", path.c_str(), width, height);
        return false;
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, rgba, 0, nullptr)) {
        log("Image: %s: cannot write PNG (%s)", path.c_str(), img.message);
        png_image_free(&img);
        return false;
    }
    return true;
}

}  // namespace engine
