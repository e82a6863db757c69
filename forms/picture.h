#pragma once
// Pictures stored in a window description, and the registry of the picture
// classes that can decode them.
//
// A stored picture is framed as: one byte n, the picture class name in n
// bytes (for example "TJPEGImage"), a 32-bit little-endian byte count, then
// that many bytes of the picture file. The class name is looked up among the
// registered picture classes, which decodes the bytes.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class TGraphic {
public:
    virtual ~TGraphic() = default;
    // Decodes a picture file; throws EInvalidGraphic (or a subclass).
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;
    virtual const QImage& Image() const noexcept = 0;
    int Width() const noexcept { return Image().width(); }
    int Height() const noexcept { return Image().height(); }
};

// A picture class a description may name, and how to make one.
struct GraphicClass {
    std::string class_name;  // "TJPEGImage"
    std::function<std::unique_ptr<TGraphic>()> create;
};

// The process-wide registry of picture classes.
void RegisterGraphicClass(GraphicClass graphic_class);
void UnregisterGraphicClass(const std::string& class_name);
const GraphicClass* FindGraphicClass(const std::string& class_name);

// Decodes a framed picture; throws EInvalidGraphic when the framing is
// broken or the class is not registered, or the class's own exception.
std::unique_ptr<TGraphic> ReadFramedPicture(const QByteArray& framed);

// Frames a picture file under a class name (for tools and tests).
QByteArray FramePicture(const std::string& class_name, const QByteArray& file);

}  // namespace forms
