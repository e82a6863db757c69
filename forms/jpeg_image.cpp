#include "forms/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <string>

#include "forms/errors.h"

namespace forms {
namespace {

// libjpeg's default error handler prints and calls exit(). This one jumps
// back to the decoder, which then throws from C++ code only: an exception
// never unwinds through libjpeg's C frames.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// libjpeg reports corrupt data (a truncated file, a bad Huffman code) as a
// warning and goes on with grey or garbage pixels. A picture in a window
// description is either intact or broken, so those count as errors too;
// trace messages (level > 0) are ignored.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) OnError(info);
}

// Decodes into rgb; returns false (with the message filled) on any error.
// Holds no C++ objects with destructors, so the long jump is safe.
bool Decode(const QByteArray& bytes, QImage& rgb, ErrorManager& errors) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    rgb = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
    if (rgb.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "Picture of %ux%u pixels is too large",
                      info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

void TJPEGImage::LoadFromBytes(const QByteArray& bytes) {
    ErrorManager errors{};
    QImage rgb;
    if (!Decode(bytes, rgb, errors)) throw EJPEG(std::string("JPEG error: ") + errors.message);
    image_ = rgb.convertToFormat(QImage::Format_RGB32);
}

void RegisterJpegImage() {
    RegisterGraphicClass({TJPEGImage::kClassName, [] { return std::make_unique<TJPEGImage>(); }});
}

void UnregisterJpegImage() { UnregisterGraphicClass(TJPEGImage::kClassName); }

}  // namespace forms
