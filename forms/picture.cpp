#include "forms/picture.h"

#include <algorithm>
#include <cstdint>

#include "forms/errors.h"

namespace forms {
namespace {

std::vector<GraphicClass>& Registry() {
    static std::vector<GraphicClass> registry;
    return registry;
}

constexpr int kCountBytes = 4;

}  // namespace

void RegisterGraphicClass(GraphicClass graphic_class) { Registry().push_back(std::move(graphic_class)); }

void UnregisterGraphicClass(const std::string& class_name) {
    auto& r = Registry();
    r.erase(
        std::remove_if(r.begin(), r.end(), [&](const GraphicClass& g) { return g.class_name == class_name; }),
        r.end());
}

const GraphicClass* FindGraphicClass(const std::string& class_name) {
    for (const auto& g : Registry()) {
        if (g.class_name == class_name) return &g;
    }
    return nullptr;
}

std::unique_ptr<TGraphic> ReadFramedPicture(const QByteArray& framed) {
    if (framed.isEmpty()) throw EInvalidGraphic("Picture data is empty");
    const auto name_length = static_cast<unsigned char>(framed[0]);
    const qsizetype header = 1 + name_length + kCountBytes;
    if (framed.size() < header) throw EInvalidGraphic("Picture data is truncated");
    const std::string class_name(framed.constData() + 1, name_length);

    std::uint32_t count = 0;
    for (int i = kCountBytes - 1; i >= 0; --i) {
        count = (count << 8) | static_cast<unsigned char>(framed[1 + name_length + i]);
    }
    if (static_cast<std::uint64_t>(framed.size() - header) != count) {
        throw EInvalidGraphic("Picture data of class " + class_name + " does not hold its " +
                              std::to_string(count) + " bytes");
    }

    const GraphicClass* graphic_class = FindGraphicClass(class_name);
    if (graphic_class == nullptr) throw EInvalidGraphic("Unknown picture class " + class_name);
    std::unique_ptr<TGraphic> graphic = graphic_class->create();
    graphic->LoadFromBytes(framed.mid(header));
    return graphic;
}

QByteArray FramePicture(const std::string& class_name, const QByteArray& file) {
    QByteArray out;
    out.append(static_cast<char>(class_name.size()));
    out.append(class_name.data(), static_cast<qsizetype>(class_name.size()));
    const auto count = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < kCountBytes; ++i) out.append(static_cast<char>((count >> (8 * i)) & 0xFF));
    out.append(file);
    return out;
}

}  // namespace forms
