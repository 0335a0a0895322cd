/*
 * Builds the demo's meshes by creating each shape, letting it write into a fresh pair of builders,
 * and keeping the finished Mesh. Primitives go through Tessellate, which asks for counts under a
 * context; the arrow heads and the tripod have sampling calls of their own, but all of them end in
 * MeshBuilders::Finish. A shape is held only while it is being tessellated, and its Mesh owns
 * copies of the data, so the result outlives the library objects. The order of the Add calls is
 * the order of the cells in the output files.
 */
#include "Gallery.h"

#include <cmath>

namespace Demo {
namespace {

using Vec = vec3<double>;

constexpr Vec kOrigin(0, 0, 0), kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

std::string NameOf(const IBaseInterface& object) {
    const std::wstring_view name = object.ClassName()->Buffer();
    return {name.begin(), name.end()};  // class names are ASCII
}

/// The way of every primitive: ask for its counts under a context, then let it write.
Mesh Tessellate(const AutoPtr<APrimitive>& shape, const char* name = nullptr) {
    const AutoPtr context = New<APrimitiveContext>();
    context->GeomLOD(4);  // half of each shape's own counts
    context->IsLeftHanded(false);
    context->IsOverrideOffset(true);  // world coordinates, not each shape's own origin

    ListOfInts counts;
    MeshBuilders out;
    // The counts come first and under the same context, since SamplePoints takes both.
    shape->ActiveSamplingCount(counts, context.Get());
    shape->SamplePoints(out.Vertices(), out.Indices(), counts, context.Get());
    // The vertices and indices do not say how they join up, so Finish needs the primitive type to
    // split them into triangles or lines.
    return out.Finish(name ? name : NameOf(*shape), shape->BoundingBox(),
                      shape->PrimitiveType(context.Get()));
}

template <template <class> class Shape, class... Args>
void Add(std::vector<Mesh>& gallery, const Args&... args) {
    // Arrays are deduced as references and decay to pointers only in the constructor call, so
    // callers can pass `zigzag` as it is.
    gallery.push_back(Tessellate(New<Shape<double>>(args...)));
}

void AddCurves(std::vector<Mesh>& gallery) {
    const Vec zigzag[] = {
        {-1.2, -1, 0}, {-0.8, 0, 1.2}, {0, -1, -0.8}, {0.6, 1, 1}, {1.2, 1, -0.4}};
    ListOfPoints3D<double> corners;
    corners.Append(5, zigzag);

    Add<LineSegment>(gallery, Vec(-1, -1, -0.5), Vec(1, 1, 0.5));
    Add<Polyline>(gallery, corners, false);
    Add<Circle>(gallery, kOrigin, 1.2, kZ);
    Add<CircleArc>(gallery, kOrigin, 1.2 * kX, kZ, 4.5);
    Add<Ellipse>(gallery, kOrigin, kX, kZ, 1.4, 0.7);
    Add<EllipseArc>(gallery, kOrigin, kX, kZ, 1.4, 1.0, 0.6, 5.6, kPieArc);
    // Degree 4 takes 4 + 1 = 5 control points, exactly the length of `zigzag`.
    Add<BezierCurve>(gallery, 4, zigzag);
    Add<BSplineCurve>(gallery, 2, zigzag, 5, BSplineCurve<double>::kOpen);
    // One weight for each point of `zigzag`; the larger ones draw the curve towards the three
    // middle points.
    const double weights[] = {1, 4, 4, 4, 1};
    Add<RationalBSplineCurve>(gallery, 3, zigzag, weights, 5, BSplineCurve<double>::kOpen);

    Vec helix[17];
    // The points are one radian apart, so 16 steps make about two and a half turns, while z climbs
    // from -1 to 16 / 8 - 1 = 1.
    for (int i = 0; i < 17; ++i) helix[i] = {std::cos(i * 1.0), std::sin(i * 1.0), i / 8.0 - 1};
    Add<NurbsCurve>(gallery, 17, helix, kChordLengthKnots, nullptr, nullptr, 1e-10);
}

/// A vase: a profile swept along the nine control points of an exact circle.
void AddVase(std::vector<Mesh>& gallery) {
    // Each pair is a radius and a height: x scales the ring and y becomes z.
    const vec2<double> profile[] = {{0.4, -1.2}, {1.6, -0.7}, {0.5, 0.3}, {0.2, 0.8}, {0.7, 1.2}};
    // The corners and edge midpoints of a square around the unit circle. The first point is
    // repeated at the end to close the ring.
    const vec2<double> ring[] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    // 12 knots for 9 points of degree 2 (9 + 2 + 1). Each doubled inner knot marks the joint
    // between two quarter arcs.
    const double ringKnots[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    // 9 knots for 5 points of degree 3 (5 + 3 + 1).
    const double profileKnots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};

    std::vector<Vec> points;
    std::vector<double> weights;
    for (const vec2<double>& around : ring) {
        for (const vec2<double>& along : profile) {
            points.emplace_back(along.x * around.x, along.x * around.y, along.y);
            // Midpoints have length 1 and weight 1; corners have length √2 and weight about 0.707,
            // the cosine of 45 degrees that makes each quarter an exact arc.
            weights.push_back(1 / length(around));
        }
    }
    // The ring is the outer loop above, so its degree, count and knots come before the profile's.
    Add<NurbsSurface>(gallery, 2, 3, 9, 5, points.data(), 12, 9, ringKnots, profileKnots, true,
                      weights.data(), BSplineCurve<double>::kOpen);
}

void AddSurfaces(std::vector<Mesh>& gallery) {
    Add<BoundedPlane>(gallery, Vec(-1, -1, 0), 2.0 * kX, 2.0 * kY, kZ);
    Add<Disk>(gallery, kOrigin, 1.2, kZ);
    Add<Sphere>(gallery, kOrigin, 1.2);
    Add<Torus>(gallery, kOrigin, 1.0, 0.4, kZ);

    const AutoPtr plane = New<XPlane<double>>(NormalizeVec3(Vec(0, -1, 2)), kOrigin);
    // An infinite plane is drawn as a square a hundred times the size of the world.
    plane->SetWorldBox(SBox3(Vec(-0.008, -0.008, -0.008), Vec(0.008, 0.008, 0.008)));
    // The world box has to be set by now, because the size of the drawn square depends on it.
    gallery.push_back(Tessellate(plane));

    std::vector<Vec> net;
    for (const double x : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
        for (const double y : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
            net.emplace_back(x, y, 0.8 * std::cos(3 * x) * std::cos(3 * y));
        }
    }
    // Degree 4 both ways uses the whole net of 5 x 5 points.
    Add<BezierSurface>(gallery, 4, 4, net.data());
    Add<BSplineSurface>(gallery, 2, 2, net.data(), 5, 5, BSplineCurve<double>::kOpen);
    std::vector<double> weights(net.size(), 1);
    // 25 / 2 = 12 is the middle of the net, the point at x = 0 and y = 0. Its weight of 8 pulls
    // the surface up towards it.
    weights[net.size() / 2] = 8;
    Add<RationalBSplineSurface>(gallery, 2, 2, net.data(), weights.data(), 5, 5,
                                BSplineCurve<double>::kOpen);
    AddVase(gallery);
}

void AddSolids(std::vector<Mesh>& gallery) {
    Add<Box>(gallery, kOrigin, kX, kY, kZ, 1.0, 0.8, 0.6);
    Add<Cylinder>(gallery, -kZ, kZ, 2.0, 0.8);
    Add<Cone>(gallery, -kZ, kZ, 2.2, 1.0);
    Add<TruncatedCone>(gallery, 0.5, 1.1, 1.8, kZ, -kZ);
}

/// The library keeps a mesh's faces, and leaves to the host how they are drawn.
class Polyhedron : public VekMesh<double> {
public:
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts&,
                      const APrimitiveContext* ctx) const override {
        ListOfPoints3D<double> points;
        ListOfInts indices;
        // Fails before anything has been written, so the builders stay as they were.
        if (!GetSampleTriangles(points, indices)) return false;
        const VertexWriter out(*vb, ActiveGeometryOffset(ctx));
        // The corners surround the origin, so the direction from there to a corner serves as an
        // outward normal. A corner at the origin itself would have no direction to normalize.
        for (const Vec& point : points) out.Add(point, NormalizeVec3(point));
        ib->SetPrimitiveType(kTriangles);
        // The indices count from this mesh's own first point, so they are shifted to where its
        // vertices begin in the buffer.
        for (const int index : indices) ib->AddIndex(out.FirstIndex() + index);
        return true;
    }
};

void AddPyramid(std::vector<Mesh>& gallery) {
    const Vec corners[] = {{-1, -1, -0.6}, {1, -1, -0.6}, {1, 1, -0.6}, {-1, 1, -0.6}, {0, 0, 1.2}};
    // Each face runs counterclockwise when seen from outside, which is why the base lists its
    // corners in falling order.
    const std::vector<int> faces[] = {{3, 2, 1, 0}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};

    const AutoPtr pyramid = New<Polyhedron>();
    // The faces refer to these points by index.
    pyramid->ControlPoints().Append(5, corners);
    for (const auto& face : faces) pyramid->AddFace(face.data(), static_cast<int>(face.size()));
    gallery.push_back(Tessellate(pyramid, "VekMesh<double>"));
}

template <class Marker>
Mesh TessellateSolidMarker(const Marker& marker) {
    MeshBuilders out;
    // There is no context on this route: the counts are passed directly, and the type below is
    // stated instead of asked for.
    marker.GetSamplePoints(out.Vertices(), out.Indices(), 13, 2, kOrigin, false);
    return out.Finish(NameOf(marker), marker.BoundingBox(), kTriangles);
}

void AddMarkers(std::vector<Mesh>& gallery) {
    const auto arrow = [](const Vec& from, const Vec& direction) -> AutoPtr<ArrowHead3D<double>> {
        return New<ArrowHead3D<double>>(from, direction, 1.4, 0.7, 0.12, 0.3);
    };
    gallery.push_back(TessellateSolidMarker(*arrow(-kZ, kZ)));

    const Vec corner(-0.7, -0.7, -0.7);
    const AutoPtr tripod = New<Tripod<double>>(arrow(corner, kX).Get(), arrow(corner, kY).Get(),
                                               arrow(corner, kZ).Get());
    gallery.push_back(TessellateSolidMarker(*tripod));

    // Indexed by the enum's value, so the names must keep the order of EArrowType, with ArrowNone
    // at 0 and no gaps up to BoxBlank.
    const char* const styles[] = {"ArrowNone", "ClosedFilled",  "ClosedBlank",  "Dot",
                                  "DotBlank",  "Open",          "Open90",       "Open30",
                                  "Oblique",   "DiamondFilled", "DiamondBlank", "BoxFilled",
                                  "BoxBlank"};
    for (int style = ArrowNone; style <= BoxBlank; ++style) {
        const AutoPtr head =
            New<ArrowHead2D<double>>(-0.7 * kX, 0.7 * kX, -kY, static_cast<EArrowType>(style));
        MeshBuilders out;
        // Acquire takes lists of builders. These hold plain pointers into `out`, which is declared
        // first and so outlives them.
        _ArrayList<IVertexBufferBuilder*> vertexBuilders;
        _ArrayList<IIndexBufferBuilder*> indexBuilders;
        vertexBuilders.Add(out.Vertices());
        indexBuilders.Add(out.Indices());
        head->Acquire(vertexBuilders, indexBuilders);
        // The type is read back from the index builder after Acquire. The style goes last in the
        // name because the SVG caption keeps only the last word.
        gallery.push_back(out.Finish(NameOf(*head) + " " + styles[style], head->BoundingBox(),
                                     out.Indices()->PrimitiveType()));
    }
}

}  // namespace

std::vector<Mesh> Gallery() {
    std::vector<Mesh> gallery;
    AddCurves(gallery);
    AddSurfaces(gallery);
    AddSolids(gallery);
    AddPyramid(gallery);
    AddMarkers(gallery);
    return gallery;
}

}  // namespace Demo
