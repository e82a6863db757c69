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

// Registers TJPEGImage for "jpeg" and "jpg" as "JPEG Image File".
void RegisterJpegImage();
void UnregisterJpegImage();

}  // namespace forms
