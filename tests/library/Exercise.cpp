/*
 * Puts a shape through the calls of its classes and records what each gave. `Exercise` hands the
 * shape to an `Exerciser`, which tries a cast to each class in a fixed list and runs the matching
 * `Use` for each cast that succeeds. The `Use` overloads take their arguments from one shared
 * `Inputs` and append to one list of results, with points, numbers and answers stored as mesh
 * positions. What runs therefore decides both how many arguments are taken and where each result
 * lands in the list.
 */
#include "library/Exercise.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "support/Tessellated.h"
#include "vek/Vek.h"

namespace VEK::Objects::Testing {
namespace {

// Two kinds of shape take up to a million vertices when their input is odd. That is a bound, but
// too much to repeat for every case of a sweep, so only `VastShapesEnd` draws them to their end.

/// Such as a curve whose weights give it a pole, which the sampler follows as far as it may.
template <class T>
bool IsVast(const NurbsCurve<T>* curve) {
    static constexpr int kLimit = 1000;
    // Breaks off the sampling by throwing from the builder. The check comes before the add, so
    // 1000 positions are accepted and the next one throws; a curve of exactly 1000 does not count
    // as vast.
    struct Impatient : RecordingVertexBuilder {
        using RecordingVertexBuilder::AddPosition;
        using RecordingVertexBuilder::RecordingVertexBuilder;
        void AddPosition(const vec3<float>& position) override {
            if (VertexCount() == kLimit) throw std::length_error("vast");
            RecordingVertexBuilder::AddPosition(position);
        }
    };
    RecordedMesh mesh;
    Impatient vb(mesh);
    try {
        // A null curve, which is what the cast gives for a shape of another class, draws nothing
        // and is not vast.
        if (curve) curve->SamplePoints(&vb, nullptr, ListOfInts(), nullptr);
        return false;
    } catch (const std::length_error&) {
        return true;
    }
}

template <class T>
bool HasVastHatch(const XPlane<T>* plane) {
    // A range of NaN fails the comparison and so counts as not vast, while an infinite one passes
    // it.
    return plane && plane->Range() > 1e4;
}

/// Has a `Use` for each class, with the calls that the class adds to those of its bases.
template <class T>
class Exerciser {
public:
    // Keeps a reference, so `in` has to outlive this object.
    explicit Exerciser(Inputs<T>& in) : mIn(in) {}

    // For one use, as the results are moved out at the end. A null shape fails each cast below and
    // gives an empty list.
    Results Run(ARefCounted* shape) {
        // Leaves before an argument is taken, so a vast curve adds nothing to what `in` has used
        // up so far.
        if (IsVast(dynamic_cast<NurbsCurve<T>*>(shape))) return {};
        // A shape runs once for each class here that it is or derives from, in this order. A new
        // class needs its own `Use` besides its entry: without one, the call could bind to the
        // overload of a base and merely repeat that.
        UseAs<APrimitive, Curve<T>, CurveSegment<T>, BezierCurve<T>, LineSegment<T>, Ray<T>,
              XLine<T>, Circle<T>, CircleArc<T>, ListOfCurves<T>, Surface<T>, SurfacePatch<T>,
              BoundedPlane<T>, XPlane<T>, XPlaneSet<T>, Sphere<T>, Torus<T>, Box<T>,
              TruncatedCone<T>, Cylinder<T>, ArrowHead2D<T>, ArrowHead3D<T>, Tripod<T>, Image<T>>(
            shape);
        return std::move(mResults);
    }

private:
    using Test = IntersectionTest<T>;

    template <class... Classes>
    void UseAs(ARefCounted* shape) {
        // `found` has the static type of the class asked for, and this picks the overload. Passing
        // `shape` itself on would lose that.
        const auto use = [this](auto* found) {
            if (found) this->Use(*found);
        };
        (use(dynamic_cast<Classes*>(shape)), ...);
    }

    // Arguments

    vec3<T> AnyPoint() { return mIn.Vector(2, 1, 2); }
    vec3<double> AnyOffset() { return vec3<double>(AnyPoint()); }
    // Braces evaluate from left to right, so the first vector is always taken from the input
    // before the second.
    Ray<T> AnyRay() { return {mIn.Vector(-4, 1, 3), mIn.Vector(5, 1, 0.5)}; }
    Sphere<T> AnySphere() { return {AnyPoint(), mIn.Length(2)}; }
    Circle<T> AnyCircle() { return {mIn.Vector(3, 0, 4), mIn.Length(2), mIn.Vector(1, 2, 2)}; }
    XPlane<T> AnyPlane() { return {mIn.Vector(1, 1, 0), AnyPoint()}; }
    SBox3 AnyBox() {
        return {vec3<double>(mIn.Vector(0, 0, 0)), vec3<double>(mIn.Vector(3, 4, 5))};
    }

    /// A large factor, or a negative one with a negative count, rightly asks for more vertices than
    /// a test can wait for.
    float AnyScale() { return std::clamp(static_cast<float>(mIn.Number(1.5)), 0.0f, 3.0f); }

    // Results

    void Keep(const char* call, const auto& points, const ListOfInts& indices = {}) {
        // Positions are floats, so points in double are narrowed here, and later comparisons see
        // no difference finer than that.
        RecordedMesh mesh;
        for (const auto& point : points) mesh.positions.emplace_back(point);
        mesh.indices.assign(indices.begin(), indices.end());
        mResults.push_back({call, std::move(mesh)});
    }

    void KeepPoints(const char* call, std::initializer_list<vec3<T>> points) { Keep(call, points); }

    // Each answer becomes the x of a point of its own: {2, 0} is kept as (2, 0, 0) and (0, 0, 0).
    // Truth values go in as 0 or 1.
    void KeepAnswers(const char* call, std::initializer_list<int> answers) {
        std::vector<vec3<T>> points;
        for (const int answer : answers) points.emplace_back(answer, 0, 0);
        Keep(call, points);
    }

    /// `measure` may write two distances.
    void KeepDistances(const char* call, auto measure) {
        // Both start at zero, so that a call that finds nothing and writes nothing still leaves a
        // defined value to keep. What `measure` answers is not recorded, only the distances.
        T first = 0, second = 0;
        measure(first, second);
        KeepPoints(call, {{first, second, 0}});
    }

    void KeepBox(const SBox3& box) { Keep("BoundingBox", std::array{box.Min(), box.Max()}); }

    void KeepDrawing(const char* call, auto draw) {
        // A fresh recorder for each call, so the indices of one drawing never mix with the
        // vertices of another. Whatever `draw` returns is dropped.
        Recorder out;
        draw(&out.vb, &out.ib);
        mResults.push_back({call, std::move(out.mesh)});
    }

    void KeepOutline(const auto& shape) {
        ListOfCurves<T> curves;
        shape.GetSampleCurves(curves, mIn.Count(2));
        mResults.push_back({"GetSampleCurves", Tessellated(curves, {.detail = 0})});
    }

    void KeepClosestPoint(const auto& curve) {
        vec3<T> closest;
        curve.ClosestPointTo(AnyPoint(), closest);
        KeepPoints("ClosestPointTo", {closest});
    }

    void KeepEvaluation(const auto& shape, const auto& parameter) {
        ListOfPoints3D<T> derivatives;
        // The list evaluates in order, and the second call fills `derivatives` before they are
        // kept below. Both calls get the same parameter, since the caller took it from the input
        // once.
        KeepPoints("EvaluatePosition",
                   {shape.EvaluatePosition(parameter),
                    shape.EvaluatePosition(parameter, mIn.Code(3), derivatives)});
        Keep("EvaluatePosition's derivatives", derivatives);
    }

    // What several classes have under the same names

    void UseAsLine(const auto& line) {
        // Only one distance is asked for, so the second stays zero in the result.
        KeepDistances("ClosestPointTo", [&](T& t, T&) { line.ClosestPointTo(AnyPoint(), t); });
        KeepDistances("ClosestPointTo a ray",
                      [&](T& s, T& t) { line.ClosestPointTo(AnyRay(), s, t); });
    }

    void UseAsUnboundedLine(const auto& line) {
        UseAsLine(line);
        KeepDistances("against a plane", [&](T& t, T&) { Test::Intersect(line, AnyPlane(), t); });
    }

    void UseAsRound(const auto& curve) {
        KeepClosestPoint(curve);
        KeepAnswers("contacts",
                    {curve.Intersect(AnyCircle()), Test::Intersect(curve, AnySphere())});
    }

    void UseAsSolid(const auto& solid) {
        KeepDistances("against a ray",
                      [&](T& near, T& far) { solid.Intersect(AnyRay(), near, far); });
        KeepAnswers("against a sphere", {solid.Intersect(AnySphere())});
    }

    void UseAgainstVolumes(const auto& shape) {
        // Taken once, ahead of the calls, so that the four answers concern the same two volumes
        // and the input gives two lengths rather than four.
        const T halfHeight = mIn.Length(4), radius = mIn.Length(3);
        const SBox3 box = AnyBox();
        KeepAnswers("contacts", {shape.Intersect(halfHeight, radius), shape.Intersect(box),
                                 shape.ContainedIn(halfHeight, radius), shape.ContainedIn(box)});
    }

    void UseAsArrows(const auto& arrows) {
        KeepBox(arrows.BoundingBox());
        KeepOutline(arrows);
        KeepDrawing("GetSamplePoints", [&](auto* vb, auto* ib) {
            arrows.GetSamplePoints(vb, ib, mIn.Count(4), mIn.Count(2), AnyOffset(), false);
        });
    }

    // The classes

    void Use(APrimitive& shape) {
        KeepBox(shape.BoundingBox());
        const int detail = mIn.Code(APrimitiveContext::kDefaultLOD);
        // Only the first mode comes from the input. The other two are fixed, so an odd code cannot
        // keep them from being drawn.
        for (const ETessellateMode mode : {mIn.Code(kFilled), kWireframe, kWireGrid}) {
            mResults.push_back(
                {"SamplePoints", Tessellated(shape, {.mode = mode, .detail = detail})});
        }

        const Request request{.counts = {mIn.Count(4), mIn.Count(3)}, .offset = AnyOffset()};
        // The second drawing finds the builder already filled. If the first left 10 vertices, the
        // second must write its index 0 as 10; a shape that counted from zero would name the first
        // drawing's vertices instead.
        Recorder shared;
        TessellateInto(shared, shape, request);
        TessellateInto(shared, shape, request);
        mResults.push_back({"SamplePoints, twice into one builder", std::move(shared.mesh)});

        if (shape.IsSharable()) mResults.push_back({"instancing", Instanced(shape, request)});
    }

    void Use(Curve<T>& curve) {
        KeepEvaluation(curve, mIn.Number(0.3));
        KeepDrawing("GetSamplePoints", [&](auto* vb, auto* ib) {
            curve.GetSamplePoints(vb, ib, AnyScale(), vec3<double>());
        });
        ListOfPoints3D<T> points;
        curve.GetSamplePoints(mIn.Count(4), points, nullptr);
        Keep("GetSamplePoints into a list", points);

        ListOfCurves<T> list;
        list.Add(&curve);
        // Narrows the list to the middle half of its interval, so that it has to begin and end
        // inside its only member. These bounds are fixed and take nothing from the input.
        list.Interval().LowerUpper(0.25, 0.75);
        mResults.push_back({"as a member of a list", Tessellated(list)});
    }

    void Use(CurveSegment<T>& curve) {
        const T t = mIn.Number(0.6);
        KeepPoints("the frame", {curve.Tangent(t), curve.Normal(t), curve.Binormal(t)});
        KeepPoints("PositionDDD", {curve.PositionDDD(t)});
        KeepPoints("Curvature", {{curve.Curvature(t), 0, 0}});
    }

    void Use(BezierCurve<T>& curve) { KeepClosestPoint(curve); }
    void Use(LineSegment<T>& line) { UseAsLine(line); }
    void Use(Ray<T>& line) { UseAsUnboundedLine(line); }
    void Use(XLine<T>& line) { UseAsUnboundedLine(line); }
    void Use(Circle<T>& circle) { UseAsRound(circle); }
    void Use(CircleArc<T>& arc) { UseAsRound(arc); }

    void Use(ListOfCurves<T>& list) {
        ListOfPoints3D<T> points;
        ListOfInts indices;
        list.GetSampleLines(points, indices);
        Keep("GetSampleLines", points, indices);
    }

    void Use(Surface<T>& surface) {
        KeepEvaluation(surface, vec2<T>{mIn.Number(0.3), mIn.Number(0.6)});
        // For a surface that is no plane the cast gives null, and the outline is kept. Skipping it
        // also skips the count that `KeepOutline` takes, so later arguments move up by one.
        if (!HasVastHatch(dynamic_cast<XPlane<T>*>(&surface))) KeepOutline(surface);
        KeepDrawing("GetSamplePoints", [&](auto* vb, auto* ib) {
            surface.GetSamplePoints(vb, ib, AnyScale(), vec3<double>(), false);
        });
    }

    void Use(SurfacePatch<T>& patch) {
        const T u = mIn.Number(0.3), v = mIn.Number(0.6);
        KeepPoints("derivatives",
                   {patch.Normal(u, v), patch.DUU(u, v), patch.DUV(u, v), patch.DVV(u, v)});
    }

    void Use(BoundedPlane<T>& patch) {
        UseAgainstVolumes(patch);
        // Shared by the shape's own tests and those of `IntersectionTest`, so that both answer
        // about the same sphere and circle.
        const Sphere<T> sphere = AnySphere();
        const Circle<T> circle = AnyCircle();
        KeepAnswers("contacts", {patch.Intersect(sphere), patch.ContainedIn(sphere),
                                 patch.Intersect(circle), Test::Intersect(patch, sphere),
                                 Test::Intersect(patch, circle), Test::Intersect(patch, AnyBox())});
        KeepDistances("against a line",
                      [&](T& t, T&) { Test::Intersect(patch, AnyRay().Inner(), t); });
    }

    void Use(XPlane<T>& plane) {
        const SBox3 box = AnyBox();
        KeepAnswers("contacts", {plane.Intersect(box), Test::Intersect(box, plane),
                                 plane.Intersect(mIn.Length(4), mIn.Length(3))});
        ListOfPoints3D<T> polygon;
        plane.IntersectWithBox(box, polygon);
        Keep("IntersectWithBox", polygon);
    }

    void Use(XPlaneSet<T>& set) {
        KeepAnswers("FarthestCorners", {set.FarthestCorners()[0]});
        KeepDistances("against a ray",
                      [&](T& near, T& far) { Test::Intersect(AnyRay(), set, near, far); });
        const AutoPtr moved = set.TransformLocale(nullptr, nullptr);
        // May be null, in which case no result is added and the list is one shorter.
        const AutoPtr combined = APlaneSetBase::CombinePlanes(&set, moved.Get());
        if (combined) KeepAnswers("CombinePlanes", {combined->PlaneCount()});
    }

    void Use(Sphere<T>& sphere) {
        UseAsSolid(sphere);
        UseAgainstVolumes(sphere);
        KeepAnswers("contacts", {sphere.Intersect(AnyPlane()), sphere.Contain(AnyBox())});
    }

    void Use(Torus<T>& torus) {
        const Sphere<T> sphere = AnySphere();
        KeepAnswers("contacts", {torus.Intersect(sphere), torus.ContainedIn(sphere)});
    }

    void Use(Box<T>& box) {
        UseAsSolid(box);
        KeepOutline(box);
        const SBox3 aligned = AnyBox();
        KeepAnswers("contacts", {box.Intersect(aligned), box.ContainedIn(aligned),
                                 box.ContainedIn(AnySphere())});
        ListOfPoints3D<T> corners;
        box.GetVertices(corners);
        Keep("GetVertices", corners);
    }

    void Use(TruncatedCone<T>& cone) {
        UseAsSolid(cone);
        KeepAnswers("contacts", {cone.Contained(AnySphere())});
    }

    void Use(Cylinder<T>& cylinder) {
        UseAsSolid(cylinder);
        KeepAnswers("contacts",
                    {cylinder.ContainedIn(AnySphere()), Test::Intersect(cylinder, AnyPlane())});
    }

    void Use(ArrowHead2D<T>& head) {
        KeepBox(head.BoundingBox());
        KeepPoints("ConnectionPoint", {head.ConnectionPoint()});
        KeepDrawing("Acquire", [&](auto* vb, auto* ib) {
            // `Acquire` takes lists of builders; each gets one entry here, both writing to the
            // same recorder.
            _ArrayList<IVertexBufferBuilder*> vertexBuilders;
            _ArrayList<IIndexBufferBuilder*> indexBuilders;
            vertexBuilders.Add(vb);
            indexBuilders.Add(ib);
            head.Acquire(vertexBuilders, indexBuilders);
        });
    }

    void Use(ArrowHead3D<T>& arrow) { UseAsArrows(arrow); }
    void Use(Tripod<T>& tripod) { UseAsArrows(tripod); }

    void Use(Image<T>& image) {
        KeepBox(image.BoundingBox());
        KeepOutline(image);
        KeepDrawing("GetSamplePoints", [&](auto* vb, auto* ib) {
            image.GetSamplePoints(vb, ib, AnyScale(), AnyOffset());
        });
        ListOfPoints3D<T> points;
        image.GetSamplePoints(mIn.Count(4), points);
        Keep("GetSamplePoints into a list", points);
    }

    Inputs<T>& mIn;
    Results mResults;
};

}  // namespace

template <class T>
Results Exercise(const AnyShape& shape, Inputs<T>& in) {
    // `in` is used by reference, so the caller can read afterwards how many arguments were taken.
    return Exerciser<T>(in).Run(shape.Get());
}

// The template's body is visible only in this file, so these two lines are what other files link
// to. Another precision needs a line of its own.
template Results Exercise(const AnyShape&, Inputs<float>&);
template Results Exercise(const AnyShape&, Inputs<double>&);

// Compares element by element and in order, with no tolerance. A position or normal with a NaN is
// unequal even to itself, while 0 equals -0. `call` is ignored, so whoever compares two lists has
// to pair the results by their place.
bool operator==(const Result& a, const Result& b) {
    const auto same = [](const vec3<float>& p, const vec3<float>& q) { return all(p == q); };
    return std::ranges::equal(a.mesh.positions, b.mesh.positions, same) &&
           std::ranges::equal(a.mesh.normals, b.mesh.normals, same) &&
           a.mesh.indices == b.mesh.indices;
}

}  // namespace VEK::Objects::Testing
