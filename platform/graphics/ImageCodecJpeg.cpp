#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

// jpeglib.h first: the codes jerror.h lists depend on the library's configuration it includes.
#include <jpeglib.h>
#include <jerror.h>

#include "graphics/ImageCodec.h"
#include "graphics/PixelBufferPool.h"

namespace gfx {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return; ours longjmps back to the
// setjmp in the small C-style function that made the libjpeg call. Those functions hold no C++ objects
// with destructors, and every libjpeg struct lives in an RAII owner one frame further out, so the jump
// skips nothing that needs cleaning up.

constexpr J_COLOR_SPACE nativeColorSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE nativeInputSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct JpegErrorState {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole state
    std::jmp_buf jump;
};

JpegErrorState& errorState(j_common_ptr info) { return *reinterpret_cast<JpegErrorState*>(info->err); }

[[noreturn]] void jpegErrorExit(j_common_ptr info) { std::longjmp(errorState(info).jump, 1); }

// libjpeg only warns of damaged data and goes on, filling what it could not read with grey; a hostile
// file declaring a huge picture with a scan cut short would decode for seconds into a grey page. Every
// such warning ends the decode. Harmless ones (an unknown JFIF version, an odd Adobe or ICC marker) stay
// warnings.
bool isCorruptDataWarning(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_TOO_MUCH_DATA:
    case JWRN_EXTRANEOUS_DATA:
        return true;
    default:
        return false;
    }
}

void jpegEmitMessage(j_common_ptr info, int level) {
    if (level < 0) {
        ++info->err->num_warnings;
        if (isCorruptDataWarning(info->err->msg_code)) {
            jpegErrorExit(info);
        }
    }
}

// Progressive files may carry any number of scans, each a full pass over the picture: a hostile file
// with thousands would take minutes. Real encoders write at most a few dozen.
constexpr int maximumScans = 100;

// Entropy-coded data never holds 0xFF followed by 0xDA (a data 0xFF is stuffed with 0x00), so every such
// pair is a start-of-scan marker. Counting them up front bounds the work whatever the progress monitor sees.
int scanMarkerCount(std::span<const std::uint8_t> bytes) {
    int count = 0;
    for (std::size_t index = 0; index + 1 < bytes.size(); ++index) {
        if (bytes[index] == 0xFF && bytes[index + 1] == 0xDA) {
            ++count;
        }
    }
    return count;
}

void jpegProgress(j_common_ptr info) {
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maximumScans) {
        ERREXIT(info, JERR_NOT_COMPILED);
    }
}

void installErrorHandlers(JpegErrorState& state) {
    jpeg_std_error(&state.manager);
    state.manager.error_exit = jpegErrorExit;
    state.manager.emit_message = jpegEmitMessage;
}

class JpegDecompressor {
public:
    JpegDecompressor() {
        installErrorHandlers(error);
        info.err = &error.manager;
        progress.progress_monitor = jpegProgress;
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&info); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    jpeg_decompress_struct info{};
    JpegErrorState error{};
    jpeg_progress_mgr progress{};
};

bool readJpegHeader(JpegDecompressor& decoder, const std::uint8_t* bytes, std::size_t length) {
    if (setjmp(decoder.error.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&decoder.info);
    decoder.info.progress = &decoder.progress;
    jpeg_mem_src(&decoder.info, bytes, static_cast<unsigned long>(length));
    jpeg_save_markers(&decoder.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&decoder.info, TRUE);
    return true;
}

// The rows are appended one by one to storage reserved up front, so a file that fails early has touched
// only the memory of the rows it really held.
bool readJpegPixels(JpegDecompressor& decoder, std::vector<std::uint32_t>& pixels) {
    if (setjmp(decoder.error.jump) != 0) {
        return false;
    }
    decoder.info.out_color_space = nativeColorSpace;
    jpeg_start_decompress(&decoder.info);
    const std::size_t width = decoder.info.output_width;
    while (decoder.info.output_scanline < decoder.info.output_height) {
        const std::size_t start = pixels.size();
        pixels.resize(start + width);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + start);
        jpeg_read_scanlines(&decoder.info, &row, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation({marker->data, marker->data_length});
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

foundation::ErrorPtr jpegError(ImageError code, const char* text) {
    return foundation::SimpleError::make(imageErrorDomain, static_cast<int>(code), text);
}

/// Collects libjpeg's output in a growing byte vector.
struct VectorDestination {
    jpeg_destination_mgr manager;  // first, as with the error state
    foundation::Data* out;
};

constexpr std::size_t initialOutputLength = 64 * 1024;

VectorDestination& destinationOf(j_compress_ptr info) { return *reinterpret_cast<VectorDestination*>(info->dest); }

bool grow(foundation::Data& out, std::size_t length) {
    try {
        out.resize(length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void initDestination(j_compress_ptr info) {
    VectorDestination& destination = destinationOf(info);
    if (!grow(*destination.out, initialOutputLength)) {
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    }
    destination.manager.next_output_byte = destination.out->data();
    destination.manager.free_in_buffer = destination.out->size();
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    VectorDestination& destination = destinationOf(info);
    const std::size_t used = destination.out->size();
    if (!grow(*destination.out, used * 2)) {
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    }
    destination.manager.next_output_byte = destination.out->data() + used;
    destination.manager.free_in_buffer = destination.out->size() - used;
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    VectorDestination& destination = destinationOf(info);
    destination.out->resize(destination.out->size() - destination.manager.free_in_buffer);
}

class JpegCompressor {
public:
    JpegCompressor() {
        installErrorHandlers(error);
        info.err = &error.manager;
        destination.manager.init_destination = initDestination;
        destination.manager.empty_output_buffer = emptyOutputBuffer;
        destination.manager.term_destination = termDestination;
        destination.out = &out;
    }
    ~JpegCompressor() { jpeg_destroy_compress(&info); }
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    jpeg_compress_struct info{};
    JpegErrorState error{};
    VectorDestination destination{};
    foundation::Data out;
};

bool writeJpeg(JpegCompressor& encoder, const std::uint32_t* pixels, int width, int height, int quality) {
    if (setjmp(encoder.error.jump) != 0) {
        return false;
    }
    jpeg_create_compress(&encoder.info);
    encoder.info.dest = &encoder.destination.manager;
    encoder.info.image_width = static_cast<JDIMENSION>(width);
    encoder.info.image_height = static_cast<JDIMENSION>(height);
    encoder.info.input_components = 4;
    encoder.info.in_color_space = nativeInputSpace;
    jpeg_set_defaults(&encoder.info);
    jpeg_set_quality(&encoder.info, quality, TRUE);
    jpeg_start_compress(&encoder.info, TRUE);
    while (encoder.info.next_scanline < encoder.info.image_height) {
        // libjpeg's row type is not const, but it only reads the input rows.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(pixels + std::size_t{encoder.info.next_scanline} * encoder.info.image_width));
        jpeg_write_scanlines(&encoder.info, &row, 1);
    }
    jpeg_finish_compress(&encoder.info);
    return true;
}

} // namespace

foundation::Result<Image> decodeJPEG(std::span<const std::uint8_t> bytes, double scale, const DecodeLimits& limits) {
    JpegDecompressor decoder;
    if (!readJpegHeader(decoder, bytes.data(), bytes.size())) {
        return jpegError(ImageError::corrupt, "The JPEG picture is damaged and cannot be read.");
    }
    const jpeg_decompress_struct& info = decoder.info;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        return jpegError(ImageError::unsupported, "CMYK JPEG pictures are not supported.");
    }
    const auto side = static_cast<JDIMENSION>(std::max(limits.maxSide, 0));
    if (info.image_width > side || info.image_height > side ||
        std::int64_t{info.image_width} * std::int64_t{info.image_height} > limits.maxPixels) {
        return jpegError(ImageError::tooLarge, "The JPEG picture is too large to open.");
    }
    if (scanMarkerCount(bytes) > maximumScans) {
        return jpegError(ImageError::corrupt, "The JPEG picture is damaged and cannot be read.");
    }
    // Saved markers live in libjpeg's per-image memory, which finishing the decode releases.
    const int orientation = orientationOf(info);
    auto pixels = PixelBufferPool::reserved(std::size_t{info.image_width} * info.image_height);
    if (!readJpegPixels(decoder, pixels)) {
        return jpegError(ImageError::corrupt, "The JPEG picture is damaged and cannot be read.");
    }
    const Image image = Image::fromPremultipliedPixels(static_cast<int>(info.image_width),
                                                       static_cast<int>(info.image_height), std::move(pixels), scale);
    return applyingExifOrientation(image, orientation);
}

foundation::Result<foundation::Data> encodeJPEG(const Image& image, double quality) {
    if (image.isEmpty()) {
        return jpegError(ImageError::encodingFailed, "An empty picture has no JPEG form.");
    }
    const double clamped = std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
    JpegCompressor encoder;
    if (!writeJpeg(encoder, image.pixels().data(), image.pixelWidth(), image.pixelHeight(),
                   static_cast<int>(std::lround(clamped * 100.0)))) {
        return jpegError(ImageError::encodingFailed, "The picture could not be written as JPEG.");
    }
    return std::move(encoder.out);
}

} // namespace gfx
