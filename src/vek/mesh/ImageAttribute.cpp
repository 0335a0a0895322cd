/*
 * Builds, copies and compares the texture description of an image. The plain fields are copied as
 * one block, names included as bare pointers, so a copy refers to the same strings. Pixels go
 * through CopyPixels instead, which sizes a new buffer from the height and row pitch, so no two
 * attributes share one.
 */
#include "vek/mesh/ImageAttribute.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace VEK::Objects {

int ImageAttribute::mNetObjectCount = 0;

ImageAttribute::ImageAttribute(UString* imageName, UString* fileName, bool transparentAlpha,
                               bool decal, bool modulate)
    : mFields{.transparentAlpha = transparentAlpha,
              .decal = decal,
              .modulate = modulate,
              .fileName = fileName,
              .imageName = imageName} {}

// CopyPixels reads the height and row pitch from mFields, which works because mFields is declared,
// and so initialised, before mPixels.
ImageAttribute::ImageAttribute(UString* imageName, ETextureType type, int width, int height,
                               int depth, EFormat format, const void* data, bool transparentAlpha,
                               bool decal, bool modulate, int rowPitch)
    : mFields{.width = width,
              .height = height,
              .depth = depth,
              .format = format,
              .rowPitch = rowPitch,
              .textureType = type,
              .transparentAlpha = transparentAlpha,
              .decal = decal,
              .modulate = modulate,
              .imageName = imageName,
              .brightness = 50,
              .contrast = 50,
              .fade = 0},
      mPixels(CopyPixels(data)) {}

ImageAttribute::ImageAttribute(const ImageAttribute& other)
    : ARefCounted(other),
      NetObjectCountImpl(other),
      mFields(other.mFields),
      mPixels(CopyPixels(other.ImageData())) {}

ImageAttribute& ImageAttribute::operator=(const ImageAttribute& other) {
    if (this == &other) return *this;
    // The source makes the copy, as it has the matching height and row pitch while this object
    // still holds its old ones. Nothing here has changed yet if the allocation fails.
    OwnedArray<std::byte> pixels = other.CopyPixels(other.ImageData());
    // Null means failure only where the source has pixels. A source without them is assigned
    // normally and drops the pixels held here.
    if (other.mPixels && !pixels) return *this;
    mFields = other.mFields;
    mPixels = std::move(pixels);
    return *this;
}

bool ImageAttribute::operator==(const ImageAttribute& other) const {
    const auto compared = [](const Fields& f) {
        // The image name is compared as a pointer, by address and not by text.
        return std::tie(f.imageName, f.decal, f.modulate, f.transparentAlpha, f.textureType,
                        f.width, f.height, f.format);
    };
    return compared(mFields) == compared(other.mFields);
}

OwnedArray<std::byte> ImageAttribute::CopyPixels(const void* data) const {
    if (!data || mFields.height < 1 || mFields.rowPitch < 1) return nullptr;
    // The cast makes the product a size_t: 50000 rows of 50000 bytes are 2500000000, more than an
    // int holds. The test above keeps negative numbers from turning into huge sizes here.
    const size_t size = static_cast<size_t>(mFields.height) * mFields.rowPitch;
    OwnedArray<std::byte> pixels(NewArray<std::byte>(size));
    if (pixels) std::memcpy(pixels.get(), data, size);
    return pixels;
}

}  // namespace VEK::Objects
