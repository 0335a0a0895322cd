#include "library/Shapes.h"

#include <cmath>
#include <vector>

#include "vek/Vek.h"

namespace VEK::Objects::Testing {
namespace {

/// A host's mesh, which draws its faces as triangles.
template <class T>
class HostMesh : public VekMesh<T> {
public:
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts&,
                      const APrimitiveContext* ctx) const override {
        ListOfPoints3D<T> points;
        ListOfInts indices;
        const bool isWhole = this->GetSampleTriangles(points, indices);
        const VertexWriter out(*vb, this->ActiveGeometryOffset(ctx));
        for (const vec3<T>& point : points) out.Add(point);
        for (const int index : indices) ib->AddIndex(out.FirstIndex() + index);
        ib->SetPrimitiveType(kTriangles);
        return isWhole;
    }
};

/// A new shape with its intervals and counts from `in`, which has also been copied and assigned.
template <template <class> class Class, class T, class... Args>
AutoPtr<Class<T>> Made(Inputs<T>& in, Args&&... args) {
    using Shape = Class<T>;
    const AutoPtr<Shape> shape = New<Shape>(std::forward<Args>(args)...);
    if (!shape) return shape;
    if constexpr (std::derived_from<Shape, Curve<T>>) {
        in.Bend(shape->Interval());
        shape->SamplingCount(in.Count(5));
    } else if constexpr (std::derived_from<Shape, Surface<T>>) {
        in.Bend(shape->IntervalU());
        in.Bend(shape->IntervalV());
        shape->SamplingCountU(in.Count(3));
        shape->SamplingCountV(in.Count(2));
    } else if constexpr (std::derived_from<Shape, ASolid<T>>) {
        shape->SamplingCount({in.Count(3), in.Count(2), in.Count(2)});
    }
    if (const AutoPtr<Shape> copy = New<Shape>(*shape)) *copy = *shape;
    return shape;
}

template <class T>
vec3<T> Center(Inputs<T>& in) {
    return in.Vector(1, 2, 3);
}

/// Three axes that are perpendicular to one another.
template <class T>
vec3<T> AxisU(Inputs<T>& in) {
    return in.Vector(2, -2, 1);
}

template <class T>
vec3<T> AxisV(Inputs<T>& in) {
    return in.Vector(2, 1, -2);
}

template <class T>
vec3<T> Normal(Inputs<T>& in) {
    return in.Vector(1, 2, 2);
}

/// Along a helix. Only the first few are arguments, so that their number stays small.
template <class T>
std::vector<vec3<T>> Points(Inputs<T>& in, int count) {
    constexpr int kArguments = 4;
    const T radius = in.Length(1);
    std::vector<vec3<T>> points;
    for (int i = 0; i < count; ++i) {
        const vec3<double> p(std::cos(i), std::sin(i), i / 4.0);
        points.push_back(i < kArguments ? in.Vector(p.x, p.y, p.z) : radius * vec3<T>(p));
    }
    return points;
}

template <class T>
ListOfPoints3D<T> PointList(Inputs<T>& in) {
    ListOfPoints3D<T> list;
    for (const vec3<T>& point : Points(in, in.Count(4))) list.Add(point);
    return list;
}

/// Weights or knots.
template <class T>
std::vector<T> Rising(Inputs<T>& in, int count) {
    std::vector<T> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(in.Number(1 + i / 2.0));
    return numbers;
}

/// How many elements an array must have for a count that may be negative.
int AtLeastZero(int count) { return std::max(count, 0); }

template <class T>
AutoPtr<Circle<T>> MakeCircle(Inputs<T>& in) {
    return Made<Circle>(in, Center(in), in.Length(2), Normal(in));
}

template <class T>
AutoPtr<BoundedPlane<T>> MakeBoundedPlane(Inputs<T>& in) {
    return Made<BoundedPlane>(in, Center(in), AxisU(in), AxisV(in), Normal(in));
}

/// Through three points.
template <template <class> class Class, class T>
AnyShape MakeThrough(Inputs<T>& in) {
    const auto points = Points(in, 3);
    return Made<Class>(in, points[0], points[1], points[2]);
}

template <template <class> class Class, class T>
AnyShape MakeLine(Inputs<T>& in) {
    return Made<Class>(in, Center(in), Normal(in));
}

template <class T>
AnyShape MakePieArc(Inputs<T>& in) {
    const auto arc = Made<CircleArc>(in, Center(in), in.Vector(3, 0, 4), Normal(in), in.Length(2),
                                     in.Number(0.5), in.Number(4));
    if (arc) arc->ArcType(in.Code(kPieArc));
    return arc;
}

template <class T>
AnyShape MakeBezierCurve(Inputs<T>& in) {
    const int degree = in.Count(3);
    return Made<BezierCurve>(in, degree, Points(in, degree + 1).data());
}

template <class T>
AnyShape MakeBSplineCurve(Inputs<T>& in) {
    const int count = in.Count(5);
    return Made<BSplineCurve>(in, in.Code(3), Points(in, count).data(), count,
                              in.Code(BSplineCurve<T>::kPeriodic));
}

template <class T>
AnyShape MakeBSplineCurveWithTangents(Inputs<T>& in) {
    const int count = in.Count(4);
    return Made<BSplineCurve>(in, in.Code(3), Points(in, count).data(), count,
                              in.Code(BSplineCurve<T>::kOpen), AxisU(in), AxisV(in));
}

template <class T>
AnyShape MakeRationalBSplineCurve(Inputs<T>& in) {
    const int count = in.Count(4);
    return Made<RationalBSplineCurve>(in, in.Code(2), Points(in, count).data(),
                                      Rising(in, count).data(), count,
                                      in.Code(BSplineCurve<T>::kOpen));
}

/// Over four control points, seven knots make a quadratic open and five make it periodic.
template <class T, int kKnots>
AnyShape MakeNurbsCurve(Inputs<T>& in) {
    const int count = in.Count(4);
    const int knots = in.Count(kKnots);
    return Made<NurbsCurve>(in, in.Code(2), count, Points(in, count).data(), knots,
                            Rising(in, knots).data(), true, Rising(in, count).data(),
                            in.Number(1e-6));
}

template <class T>
AnyShape MakeInterpolatingCurve(Inputs<T>& in) {
    const int count = in.Count(4);
    const vec3<T> startTangent = AxisU(in);
    return Made<NurbsCurve>(in, count, Points(in, count).data(), in.Code(kChordLengthKnots),
                            &startTangent, nullptr, in.Number(1e-6));
}

template <class T>
AnyShape MakeListOfCurves(Inputs<T>& in) {
    const auto list = Made<ListOfCurves>(in);
    const AutoPtr<Curve<T>> members[] = {MakeCircle(in),
                                         Made<LineSegment>(in, Center(in), AxisU(in)),
                                         Made<Polyline>(in, PointList(in), false)};
    for (const auto& member : members) {
        if (list && member) list->Add(member.Get());
    }
    return list;
}

template <class T>
AnyShape MakeXPlane(Inputs<T>& in) {
    const auto plane = Made<XPlane>(in, Normal(in), Center(in));
    const SBox3 world(vec3<double>(in.Vector(0, 0, 0)), vec3<double>(in.Vector(3, 4, 5)));
    if (plane) plane->SetWorldBox(world);
    return plane;
}

template <class T>
AnyShape MakeXPlaneSet(Inputs<T>& in) {
    const XPlane<T> planes[APlaneSetBase::kMaxPlanes] = {{Normal(in), in.Length(1)},
                                                         {AxisU(in), Center(in)}};
    return Made<XPlaneSet>(in, in.Code(2), planes);
}

template <class T>
AnyShape MakeBezierSurface(Inputs<T>& in) {
    const int degreeU = in.Count(2);
    const int degreeV = in.Count(1);
    const int size = AtLeastZero(degreeU + 1) * AtLeastZero(degreeV + 1);
    return Made<BezierSurface>(in, degreeU, degreeV, Points(in, size).data());
}

/// What the B-spline surfaces are made from.
template <class T>
struct Net {
    Inputs<T>& in;
    int degreeU = in.Code(2);
    int degreeV = in.Code(1);
    int countU = in.Count(3);
    int countV = in.Count(2);
    int size = AtLeastZero(countU) * AtLeastZero(countV);
    std::vector<vec3<T>> points = Points(in, size);
    typename BSplineCurve<T>::EBSplineType type = in.Code(BSplineCurve<T>::kOpen);
};

template <class T>
AnyShape MakeBSplineSurface(Inputs<T>& in) {
    const Net<T> net{in};
    return Made<BSplineSurface>(in, net.degreeU, net.degreeV, net.points.data(), net.countU,
                                net.countV, net.type);
}

template <class T>
AnyShape MakeRationalBSplineSurface(Inputs<T>& in) {
    const Net<T> net{in};
    return Made<RationalBSplineSurface>(in, net.degreeU, net.degreeV, net.points.data(),
                                        Rising(in, net.size).data(), net.countU, net.countV,
                                        net.type);
}

template <class T>
AnyShape MakeNurbsSurface(Inputs<T>& in) {
    const Net<T> net{in};
    const int knotsU = in.Count(6);
    const int knotsV = in.Count(4);
    return Made<NurbsSurface>(in, net.degreeU, net.degreeV, net.countU, net.countV,
                              net.points.data(), knotsU, knotsV, Rising(in, knotsU).data(),
                              Rising(in, knotsV).data(), true, Rising(in, net.size).data(),
                              net.type);
}

template <template <class> class Class, class T>
AnyShape MakeRoundSolid(Inputs<T>& in) {
    return Made<Class>(in, Center(in), Normal(in), in.Length(3), in.Length(2));
}

template <class T, EArrowType kStyle>
AnyShape MakeArrowHead2D(Inputs<T>& in) {
    return Made<ArrowHead2D>(in, Center(in), in.Vector(3, 0, 4), Normal(in), in.Code(kStyle));
}

template <class T>
AutoPtr<ArrowHead3D<T>> MakeArrowHead3D(Inputs<T>& in) {
    return Made<ArrowHead3D>(in, Center(in), Normal(in), in.Length(2), in.Length(1), in.Length(0.2),
                             in.Length(0.4));
}

template <class T>
AnyShape MakeTripod(Inputs<T>& in) {
    const auto tripod = Made<Tripod>(in);
    const auto arrow = MakeArrowHead3D(in);
    if (tripod) tripod->YAxis(arrow.Get());
    return tripod;
}

template <class T>
AnyShape MakePointArray(Inputs<T>& in) {
    PointArray<T> array;
    const int count = in.Count(3);
    array.AddPoints(count, Points(in, count).data());
    return Made<PointArray>(in, array);
}

template <class T>
AnyShape MakeMesh(Inputs<T>& in) {
    HostMesh<T> mesh;
    mesh.ControlPoints().Append(PointList(in));
    for (const int corners : {in.Count(3), in.Count(4)}) {
        std::vector<int> indices;
        for (int i = 0; i < corners; ++i) indices.push_back(in.Code(i));
        mesh.AddFace(indices.data(), corners);
    }
    return Made<HostMesh>(in, mesh);
}

template <class T>
AnyShape MakeImage(Inputs<T>& in, const auto& model) {
    const int height = in.Count(2);
    const int pitch = in.Count(8);
    const std::vector<char> pixels(AtLeastZero(height) * AtLeastZero(pitch));
    const AutoPtr attribute =
        New<ImageAttribute>(nullptr, ETextureType{}, in.Code(2), height, in.Code(1), EFormat{},
                            pixels.data(), false, false, false, pitch);
    return Made<Image>(in, model.Get(), attribute.Get());
}

}  // namespace

template <class T>
std::span<const ShapeMaker<T>> ShapeMakers() {
    using In = Inputs<T>;
    static constexpr ShapeMaker<T> kMakers[] = {
        {"LineSegment", MakeLine<LineSegment>},
        {"Ray", MakeLine<Ray>},
        {"XLine", MakeLine<XLine>},
        {"Polyline", [](In& in) -> AnyShape { return Made<Polyline>(in, PointList(in), false); }},
        {"ClipPolyline",
         [](In& in) -> AnyShape { return Made<ClipPolyline>(in, PointList(in), true); }},
        {"Circle", [](In& in) -> AnyShape { return MakeCircle(in); }},
        {"CircleThroughPoints", MakeThrough<Circle>},
        {"PieArc", MakePieArc},
        {"ArcThroughPoints", MakeThrough<CircleArc>},
        {"ArcFromPoint",
         [](In& in) -> AnyShape {
             return Made<CircleArc>(in, Center(in), in.Vector(3, 0, 4), Normal(in), in.Number(2));
         }},
        {"Ellipse",
         [](In& in) -> AnyShape {
             return Made<Ellipse>(in, Center(in), AxisU(in), AxisV(in), in.Length(3), in.Length(2));
         }},
        {"EllipseArc",
         [](In& in) -> AnyShape {
             return Made<EllipseArc>(in, Center(in), AxisU(in), AxisV(in), in.Length(3),
                                     in.Length(2), in.Number(0.5), in.Number(4),
                                     in.Code(kChordArc));
         }},
        {"BezierCurve", MakeBezierCurve},
        {"BSplineCurve", MakeBSplineCurve},
        {"BSplineCurveWithTangents", MakeBSplineCurveWithTangents},
        {"RationalBSplineCurve", MakeRationalBSplineCurve},
        {"NurbsCurve", MakeNurbsCurve<T, 7>},
        {"PeriodicNurbsCurve", MakeNurbsCurve<T, 5>},
        {"InterpolatingNurbsCurve", MakeInterpolatingCurve},
        {"ListOfCurves", MakeListOfCurves},
        {"BoundedPlane", [](In& in) -> AnyShape { return MakeBoundedPlane(in); }},
        {"XPlane", MakeXPlane},
        {"XPlaneSet", MakeXPlaneSet},
        {"Disk",
         [](In& in) -> AnyShape { return Made<Disk>(in, Center(in), in.Length(2), Normal(in)); }},
        {"DiskThroughPoints", MakeThrough<Disk>},
        {"Sphere", [](In& in) -> AnyShape { return Made<Sphere>(in, Center(in), in.Length(2)); }},
        {"Torus",
         [](In& in) -> AnyShape {
             return Made<Torus>(in, Center(in), in.Length(3), in.Length(1), in.Vector(0, 0.6, 0.8));
         }},
        {"BezierSurface", MakeBezierSurface},
        {"BSplineSurface", MakeBSplineSurface},
        {"RationalBSplineSurface", MakeRationalBSplineSurface},
        {"NurbsSurface", MakeNurbsSurface},
        {"Box",
         [](In& in) -> AnyShape {
             return Made<Box>(in, Center(in), AxisU(in), AxisV(in), Normal(in), in.Length(1),
                              in.Length(2), in.Length(3));
         }},
        {"TruncatedCone",
         [](In& in) -> AnyShape {
             return Made<TruncatedCone>(in, in.Length(1), in.Length(2), in.Length(3), Normal(in),
                                        Center(in));
         }},
        {"Cone", MakeRoundSolid<Cone>},
        {"Cylinder", MakeRoundSolid<Cylinder>},
        {"DotArrowHead", MakeArrowHead2D<T, Dot>},
        {"DiamondArrowHead", MakeArrowHead2D<T, DiamondBlank>},
        {"ArrowHead3D", [](In& in) -> AnyShape { return MakeArrowHead3D(in); }},
        {"Tripod", MakeTripod},
        {"Point", [](In& in) -> AnyShape { return Made<Point>(in, Center(in)); }},
        {"PointArray", MakePointArray},
        {"Mesh", MakeMesh},
        {"ImageOnCurve", [](In& in) { return MakeImage(in, MakeCircle(in)); }},
        {"ImageOnSurface", [](In& in) { return MakeImage(in, MakeBoundedPlane(in)); }},
    };
    return kMakers;
}

template std::span<const ShapeMaker<float>> ShapeMakers();
template std::span<const ShapeMaker<double>> ShapeMakers();

}  // namespace VEK::Objects::Testing
