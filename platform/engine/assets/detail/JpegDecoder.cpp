#include "platform/engine/assets/detail/ImageDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace engine::detail {

namespace {

// Progressive scans a picture may have. Each scan passes over the whole image again, so a small
// hostile file with thousands of scans would take minutes; libjpeg-turbo's own fuzzers stop at
// the same count.
constexpr int kMaxScans = 500;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back into
// DecodeJpeg. The first warning (corrupt data that libjpeg would paper over) is kept too.
struct JpegErrors {
    jpeg_error_mgr base; // first: libjpeg hands back its address
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

struct JpegScanLimit {
    jpeg_progress_mgr base; // first: libjpeg hands back its address
};

JpegErrors& ErrorsOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void OnFatalError(j_common_ptr info) {
    JpegErrors& errors = ErrorsOf(info);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) {
        return; // trace messages
    }
    JpegErrors& errors = ErrorsOf(info);
    if (errors.base.num_warnings++ == 0) {
        (*info->err->format_message)(info, errors.message);
    }
}

void OnProgress(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        JpegErrors& errors = ErrorsOf(info);
        std::snprintf(errors.message, sizeof errors.message, "more than %d scans", kMaxScans);
        std::longjmp(errors.jump, 1);
    }
}

enum class Outcome { Decoded, Damaged, Refused };

// Only trivially destructible objects live in this frame, so that a jump back from libjpeg skips
// no destructor; what outlives a jump (the image, the errors) belongs to the caller.
Outcome Decode(std::span<const std::uint8_t> bytes, int maxSide, DecodedImage& image,
               JpegErrors& errors, long long (&size)[2]) {
    jpeg_decompress_struct info{};
    JpegScanLimit scanLimit{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnFatalError;
    errors.base.emit_message = OnMessage;
    scanLimit.base.progress_monitor = OnProgress;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return Outcome::Damaged;
    }
    jpeg_create_decompress(&info);
    info.progress = &scanLimit.base;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    size[0] = info.image_width;
    size[1] = info.image_height;
    if (RefuseSize(size[0], size[1], maxSide)) {
        jpeg_destroy_decompress(&info);
        return Outcome::Refused;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    try {
        image.rgba.resize(stride * static_cast<std::size_t>(image.height));
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A warning means damaged data that libjpeg filled in (a truncated file gives grey rows):
    // such a picture is refused like any other damaged one.
    return errors.base.num_warnings > 0 ? Outcome::Damaged : Outcome::Decoded;
}

} // namespace

std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::string& error) {
    DecodedImage image;
    JpegErrors errors{};
    long long size[2] = {0, 0};
    switch (Decode(bytes, maxSide, image, errors, size)) {
    case Outcome::Decoded:
        return image;
    case Outcome::Refused:
        error = *RefuseSize(size[0], size[1], maxSide);
        return std::nullopt;
    case Outcome::Damaged:
        break;
    }
    error = std::string("damaged image: ") + errors.message;
    return std::nullopt;
}

} // namespace engine::detail
