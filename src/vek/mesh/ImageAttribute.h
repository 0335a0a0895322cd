#pragma once

#include <cstddef>

#include "vek/core/ARefCounted.h"
#include "vek/core/Identity.h"
#include "vek/core/NetObjectCount.h"
#include "vek/math/Vector.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

// The host defines the values of these; the library only stores and compares them.
enum EFormat : int {};
enum ETextureType : int {};
enum ETextureFilter : int {};

/// Describes the texture of an `Image` to the host, by the name of a file or by its pixels.
class VEK_API ImageAttribute : public ARefCounted, public NetObjectCountImpl<ImageAttribute> {
    VEK_IDENTITY(ImageAttribute, ARefCounted)
    VEK_LIVE_COUNT()

public:
    ImageAttribute() = default;

    /// A texture that the host loads from a file.
    ImageAttribute(UString* imageName, UString* fileName, bool transparentAlpha, bool decal,
                   bool modulate);

    /// Copies `height` rows of `rowPitch` bytes from `data`, whatever the depth. There are no
    /// pixels when `data` is null, either number is below 1, or memory runs out. Brightness and
    /// contrast start at 50 and the fade at 0, where the other constructors start all three at 1.
    ImageAttribute(UString* imageName, ETextureType type, int width, int height, int depth,
                   EFormat format, const void* data, bool transparentAlpha, bool decal,
                   bool modulate, int rowPitch);

    /// A copy has pixels of its own. Without memory for them a new attribute has none, and an
    /// assigned one stays as it was.
    ImageAttribute(const ImageAttribute& other);
    ImageAttribute& operator=(const ImageAttribute& other);

    /// Compares the image name, the three flags, the texture type, the width, the height and the
    /// format, and nothing else.
    virtual bool operator==(const ImageAttribute& other) const;

    int Width() const { return mFields.width; }
    int Height() const { return mFields.height; }
    int Depth() const { return mFields.depth; }
    EFormat ImageFormat() const { return mFields.format; }
    ETextureType TextureType() const { return mFields.textureType; }

    /// The attribute's own copy, or null.
    void* ImageData() const { return mPixels.get(); }

    UString* ImageFileName() const { return mFields.fileName; }
    UString* ImageName() const { return mFields.imageName; }

    bool HasTransparentAlpha() const { return mFields.transparentAlpha; }
    void HasTransparentAlpha(bool transparent) { mFields.transparentAlpha = transparent; }
    bool Decal() const { return mFields.decal; }
    void Decal(bool decal) { mFields.decal = decal; }
    bool Modulate() const { return mFields.modulate; }
    void Modulate(bool modulate) { mFields.modulate = modulate; }

    float Brightness() const { return mFields.brightness; }
    void Brightness(float brightness) { mFields.brightness = brightness; }
    float Contrast() const { return mFields.contrast; }
    void Contrast(float contrast) { mFields.contrast = contrast; }
    float Fade() const { return mFields.fade; }
    void Fade(float fade) { mFields.fade = fade; }
    float Opacity() const { return mFields.opacity; }
    void Opacity(float opacity) { mFields.opacity = opacity; }

    vec3<float> BaseColor() const { return mFields.baseColor; }
    void BaseColor(vec3<float> color) { mFields.baseColor = color; }
    vec3<float> BackgroundColor() const { return mFields.backgroundColor; }
    void BackgroundColor(vec3<float> color) { mFields.backgroundColor = color; }

    ETextureFilter ImageFilter() const { return mFields.filter; }
    void ImageFilter(ETextureFilter filter) { mFields.filter = filter; }

protected:
    ~ImageAttribute() override = default;

private:
    /// Everything but the pixels.
    struct Fields {
        int width = 0;
        int height = 0;
        int depth = 0;
        EFormat format{};
        int rowPitch = 0;
        ETextureType textureType{};
        bool transparentAlpha = false;
        bool decal = false;
        bool modulate = false;
        UString* fileName = nullptr;
        UString* imageName = nullptr;
        float brightness = 1;
        float contrast = 1;
        float fade = 1;
        float opacity = 1;
        vec3<float> baseColor{1, 1, 1};
        vec3<float> backgroundColor{};
        ETextureFilter filter{};
    };

    /// A copy of as many bytes from `data` as this attribute's pixels take.
    OwnedArray<std::byte> CopyPixels(const void* data) const;

    Fields mFields;
    OwnedArray<std::byte> mPixels;
};

}  // namespace VEK::Objects
