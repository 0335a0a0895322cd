#include "vek/mesh/Image.h"

#include <numeric>
#include <utility>
#include <vector>

#include "support/Matchers.h"
#include "support/ProbeShapes.h"
#include "support/Tessellated.h"
#include "support/TestAllocator.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pointwise;

using Bytes = std::vector<unsigned char>;

Bytes Ramp(size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), 1);
    return bytes;
}

/// The arguments of the constructor that takes pixels.
struct Texture {
    const wchar_t* name = L"bricks";
    int type = 2, width = 5, height = 4, depth = 3, format = 7;
    const void* data = nullptr;
    bool transparentAlpha = true, decal = false, modulate = true;
    int rowPitch = 16;

    AutoPtr<ImageAttribute> Make() const {
        return New<ImageAttribute>(Intern(name), ETextureType(type), width, height, depth,
                                   EFormat(format), data, transparentAlpha, decal, modulate,
                                   rowPitch);
    }
};

Bytes PixelsOf(const ImageAttribute& attribute, size_t size) {
    const auto* const data = static_cast<const unsigned char*>(attribute.ImageData());
    return data ? Bytes(data, data + size) : Bytes();
}

std::vector<float> Adjustments(const ImageAttribute& a) {
    return {a.Brightness(), a.Contrast(), a.Fade(), a.Opacity()};
}

TEST(ImageAttributeTest, EachConstructorHasItsOwnDefaults) {
    const AutoPtr plain = New<ImageAttribute>();
    EXPECT_THAT(Adjustments(*plain), ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(plain->ClassName(), Intern(L"ImageAttribute"));

    const AutoPtr file = New<ImageAttribute>(Intern(L"a"), Intern(L"a.png"), false, true, false);
    EXPECT_THAT(Adjustments(*file), ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(file->ImageName(), Intern(L"a"));
    EXPECT_EQ(file->ImageFileName(), Intern(L"a.png"));
    EXPECT_TRUE(!file->HasTransparentAlpha() && file->Decal() && !file->Modulate());
    EXPECT_EQ(file->ImageData(), nullptr);

    const auto raw = Texture().Make();
    EXPECT_THAT(Adjustments(*raw), ElementsAre(50, 50, 0, 1));
    EXPECT_THAT((std::vector<int>{raw->TextureType(), raw->Width(), raw->Height(), raw->Depth(),
                                  raw->ImageFormat()}),
                ElementsAre(2, 5, 4, 3, 7));
    EXPECT_TRUE(raw->HasTransparentAlpha() && !raw->Decal() && raw->Modulate());
    EXPECT_THAT(raw->BaseColor(), Near(vec3<float>(1, 1, 1), 0));
    EXPECT_THAT(raw->BackgroundColor(), Near(vec3<float>(), 0));
    EXPECT_EQ(raw->ImageFileName(), nullptr);
}

TEST(ImageAttributeTest, EveryCopyOwnsItsPixels) {
    const int before = ImageAttribute::NetObjectCount();
    {
        Bytes pixels = Ramp(64);
        auto source = Texture{.data = pixels.data()}.Make();
        source->Opacity(0.5);
        const auto assigned = Texture{.height = 1, .data = pixels.data()}.Make();
        pixels.assign(64, 0);

        const AutoPtr copy = New<ImageAttribute>(*source);
        *assigned = *source;
        source = nullptr;
        *assigned = std::as_const(*assigned);
        for (const auto& attribute : {copy, assigned}) {
            EXPECT_EQ(PixelsOf(*attribute, 64), Ramp(64));
            EXPECT_EQ(attribute->Opacity(), 0.5);
        }
        EXPECT_EQ(copy->CurObjectCount(), before + 2);

        *assigned = *Texture().Make();
        EXPECT_EQ(assigned->ImageData(), nullptr);
    }
    EXPECT_EQ(ImageAttribute::NetObjectCount(), before);
}

TEST(ImageAttributeTest, HasNoPixelsWithoutDataOrAPositiveSize) {
    EXPECT_EQ(Texture().Make()->ImageData(), nullptr);
    const char byte = 0;
    for (const auto& [height, pitch] : {std::pair{0, 16}, {4, 0}, {-4, 16}, {4, -16}, {-4, -16}}) {
        EXPECT_EQ((Texture{.height = height, .data = &byte, .rowPitch = pitch}.Make()->ImageData()),
                  nullptr);
    }
}

TEST(ImageAttributeTest, ThePixelSizeDoesNotWrap) {
    const char byte = 0;
    const Texture huge{.height = 0x10001, .data = &byte, .rowPitch = 0x10000};
    Intern(huge.name);
    TestAllocator allocator;
    allocator.FailNth(2);
    EXPECT_EQ(huge.Make()->ImageData(), nullptr);
    EXPECT_GE(allocator.LastSize(), 0x1'0001'0000u);
}

TEST(ImageAttributeTest, AFailedAssignmentChangesNothing) {
    const Bytes pixels = Ramp(64);
    const auto source = Texture{.data = pixels.data()}.Make();
    const auto target = Texture{.height = 1, .data = &pixels[48]}.Make();
    TestAllocator allocator;
    allocator.FailAll(Failure::kNull);
    *target = *source;
    allocator.FailAll(Failure::kThrow);
    EXPECT_THROW(*target = *source, std::bad_alloc);
    EXPECT_EQ(target->Height(), 1);
    EXPECT_EQ(PixelsOf(*target, 16), Bytes(pixels.begin() + 48, pixels.end()));
}

TEST(ImageAttributeTest, EqualityLooksAtEightFields) {
    const auto reference = Texture().Make();
    for (const Texture& different : {Texture{.name = L"tiles"},
                                     {.type = 0},
                                     {.width = 0},
                                     {.height = 0},
                                     {.format = 0},
                                     {.transparentAlpha = false},
                                     {.decal = true},
                                     {.modulate = false}}) {
        EXPECT_FALSE(*different.Make() == *reference);
    }

    const Bytes pixels = Ramp(4);
    const auto same = Texture{.depth = 9, .data = pixels.data(), .rowPitch = 1}.Make();
    same->Brightness(2);
    same->Contrast(3);
    same->Fade(4);
    same->Opacity(5);
    same->BaseColor({1, 0, 0});
    same->BackgroundColor({0, 1, 0});
    same->ImageFilter(ETextureFilter{6});
    EXPECT_TRUE(*same == *reference);
}

/// Outlines itself with as many curves as it is asked for, and tags its box.
template <class T>
struct OutlinedSurface : ProbeSurface<T> {
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override {
        for (int i = 0; i < count; ++i) curves.template AddNew<ProbeCurve<T>>();
    }

    SBox3 BoundingBox() const override {
        SBox3 box = ProbeSurface<T>::BoundingBox();
        box.Tag(&box);
        return box;
    }
};

template <class T>
class ImageTest : public testing::Test {
protected:
    ImageTest() {
        curves.template AddNew<ProbeCurve<T>>();
        points.Add({});
    }

    const AutoPtr<Curve<T>> curve = New<ProbeCurve<T>>(vec3<T>(5, 0, 0));
    const AutoPtr<Surface<T>> surface = New<OutlinedSurface<T>>();
    const AutoPtr<ImageAttribute> attribute = New<ImageAttribute>();
    const AutoPtr<Image<T>> image = New<Image<T>>(surface.Get(), attribute.Get());

    // Each holds one entry to begin with.
    ListOfCurves<T> curves;
    ListOfPoints3D<T> points;

    Recorder out;
    const vec3<double> offset{1, 2, 3};
};
TYPED_TEST_SUITE(ImageTest, Precisions);

TYPED_TEST(ImageTest, AnswersAsItsSurface) {
    const Image<TypeParam>& image = *this->image;
    EXPECT_THAT(image.BoundingBox().Min(), Near(vec3<double>(-1, -1, -1), 0));
    EXPECT_EQ(image.BoundingBox().Tag(), nullptr);
    image.GetSampleCurves(this->curves, 9);
    EXPECT_EQ(this->curves.Count(), 4);
    EXPECT_FALSE(image.GetSamplePoints(5, this->points));
    EXPECT_EQ(this->points.Count(), 1);

    EXPECT_TRUE(image.GetSamplePoints(&this->out.vb, &this->out.ib, 0.25, this->offset));
    const RecordedMesh expected =
        Tessellated(*this->surface, {.counts = {8, 8}, .offset = this->offset, .leftHanded = true});
    EXPECT_THAT(this->out.mesh.positions, Pointwise(Near(0), expected.positions));
    EXPECT_EQ(this->out.mesh.indices, expected.indices);
}

TYPED_TEST(ImageTest, ACurveWinsOverTheSurface) {
    Image<TypeParam>& image = *this->image;
    image.CurveModel(this->curve.Get());
    EXPECT_THAT(image.BoundingBox().Min(), Near(vec3<double>(5, 0, 0), 0));
    image.GetSampleCurves(this->curves, 9);
    EXPECT_THAT(this->curves, ElementsAre(this->curve.Get()));
    EXPECT_TRUE(image.GetSamplePoints(3, this->points));
    EXPECT_EQ(this->points.Count(), 3);
    EXPECT_THAT(this->points[1], Near(vec3<double>(5.5, 0, 0), 0));

    EXPECT_TRUE(image.GetSamplePoints(&this->out.vb, &this->out.ib, 0.25, this->offset));
    const RecordedMesh expected =
        Tessellated(*this->curve, {.counts = {16}, .offset = this->offset});
    EXPECT_THAT(this->out.mesh.positions, Pointwise(Near(0), expected.positions));
}

TYPED_TEST(ImageTest, IsNeutralWithoutAModel) {
    Image<TypeParam>& image = *this->image;
    image.SurfaceModel(nullptr);
    EXPECT_TRUE(image.BoundingBox().IsEmpty());
    image.GetSampleCurves(this->curves, 4);
    EXPECT_EQ(this->curves.Count(), 0);
    EXPECT_FALSE(image.GetSamplePoints(&this->out.vb, &this->out.ib, 1, this->offset));
    EXPECT_FALSE(this->out.mesh.type);
}

TYPED_TEST(ImageTest, HoldsOneReferenceToEachPart) {
    const auto references = [&] {
        return std::vector{this->curve->RefCount(), this->surface->RefCount(),
                           this->attribute->RefCount()};
    };
    const int before = this->image->CurObjectCount();
    EXPECT_THAT(references(), ElementsAre(1, 2, 2));
    {
        const AutoPtr copy = New<Image<TypeParam>>(*this->image);
        const AutoPtr ofCurve = New<Image<TypeParam>>(this->curve.Get(), nullptr);
        EXPECT_THAT(references(), ElementsAre(2, 3, 3));
        *copy = *ofCurve;
        EXPECT_THAT(references(), ElementsAre(3, 2, 2));
        EXPECT_EQ(copy->CurObjectCount(), before + 2);
    }
    EXPECT_THAT(references(), ElementsAre(1, 2, 2));
    EXPECT_EQ(this->image->CurObjectCount(), before);
}

}  // namespace
}  // namespace VEK::Objects
