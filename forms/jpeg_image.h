#pragma once
// TJPEGImage: JPEG pictures, decoded with libjpeg.

#include "forms/picture.h"

namespace forms {

class TJPEGImage : public TGraphic {
public:
    static constexpr const char* kClassName = "TJPEGImage";

    // Throws EJPEG with libjpeg's message when the bytes are not a JPEG file
    // it can decode; never lets libjpeg end the process.
    void LoadFromBytes(const QByteArray& bytes) override;
    const QImage& Image() const noexcept override { return image_; }

private:
    QImage image_;
};

// Registers TJPEGImage, the class the window description names for its picture.
void RegisterJpegImage();
void UnregisterJpegImage();

}  // namespace forms
