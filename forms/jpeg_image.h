#pragma once
// TJPEGImage: JPEG pictures, decoded by the toolkit's JPEG reader (libjpeg
// underneath).

#include "forms/picture.h"

namespace forms {

class TJPEGImage : public TGraphic {
public:
    static constexpr const char* kClassName = "TJPEGImage";

    // Throws EJPEG with the reader's message when the bytes are not a whole
    // JPEG file that it can decode.
    void LoadFromBytes(const QByteArray& bytes) override;
    const QImage& Image() const noexcept override { return image_; }

private:
    QImage image_;
};

// Registers TJPEGImage, the class the window description names for its picture.
void RegisterJpegImage();
void UnregisterJpegImage();

}  // namespace forms
