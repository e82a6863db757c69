#include "forms/jpeg_image.h"

#include <QBuffer>
#include <QImageReader>
#include <string>

#include "forms/errors.h"

namespace forms {
namespace {

// Every complete JPEG file ends with the end-of-image marker. The toolkit's
// reader takes libjpeg's "premature end of file" for a warning and fills
// the missing rows with grey; a picture in a window description is either
// intact or broken, so a file cut short is refused before it is decoded.
bool EndsWithEndOfImage(const QByteArray& bytes) { return bytes.endsWith(QByteArrayLiteral("\xFF\xD9")); }

}  // namespace

void TJPEGImage::LoadFromBytes(const QByteArray& bytes) {
    if (!EndsWithEndOfImage(bytes)) throw EJPEG("JPEG error: the file ends before its end-of-image marker");
    QBuffer buffer;
    buffer.setData(bytes);
    // The JPEG reader alone, whatever the bytes look like, and the pixels as
    // stored: an orientation tag does not turn the picture.
    QImageReader reader(&buffer, QByteArrayLiteral("jpeg"));
    reader.setAutoTransform(false);
    QImage decoded;
    if (!reader.read(&decoded)) throw EJPEG("JPEG error: " + reader.errorString().toStdString());
    image_ = decoded.convertToFormat(QImage::Format_RGB32);
}

void RegisterJpegImage() {
    RegisterGraphicClass({TJPEGImage::kClassName, [] { return std::make_unique<TJPEGImage>(); }});
}

void UnregisterJpegImage() { UnregisterGraphicClass(TJPEGImage::kClassName); }

}  // namespace forms
