// Refuses each allocation of each further call that a host makes on containers, meshes, drawing
// builders, curves, surfaces, plane sets, matrices, named mutexes and joined texts. A call answers
// its failure with its object as it was, or succeeds with the whole result; nothing leaks, and the
// object works afterwards.

#include <gmock/gmock.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "support/TestAllocator.h"
#include "vek/Vek.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

using Position = std::array<double, 3>;

// Brings float and double vectors to one type that compares with ==. Widening a float to double is
// exact, so equal positions mean equal components.
template <class T>
Position PositionOf(const vec3<T>& p) {
    return {double(p.x), double(p.y), double(p.z)};
}

template <class T>
std::vector<Position> PositionsOf(const ListOfPoints3D<T>& points) {
    std::vector<Position> positions;
    for (const vec3<T>& p : points) positions.push_back(PositionOf(p));
    return positions;
}

template <class T>
std::vector<Position> PositionsOf(const PointArray<T>& points) {
    std::vector<Position> positions;
    for (const Point<T>& p : points) positions.push_back(PositionOf(p.GeometryOffset()));
    return positions;
}

// PointsOf(3) is (0,0,1), (1,1,1), (2,4,1). No two points are alike, so a lost, doubled or swapped
// one shows in a comparison.
ListOfPoints3D<float> PointsOf(int count) {
    ListOfPoints3D<float> points;
    for (int i = 0; i < count; ++i) points.Add({float(i), float(i * i), 1.0f});
    return points;
}

// Rows of five: point 7 is (2, 1, 1), from 7 % 5, 7 / 5 and 7 % 3. The 20 points that the surfaces
// use are four full rows, and the curves take the first 12 or fewer.
std::vector<vec3<float>> Net(int count) {
    std::vector<vec3<float>> net;
    for (int i = 0; i < count; ++i) net.push_back({float(i % 5), float(i / 5), float(i % 3)});
    return net;
}

/// A copy made under a refusal: whole, or `isMissing` (the form that the header gives a copy that
/// could not be whole); anything else is a short copy.
bool IsWholeOrMissing(bool isWhole, bool isMissing) {
    EXPECT_TRUE(isWhole || isMissing) << "a copy that is neither whole nor missing";
    // A missing copy passes the check but returns false, which a sweep takes as the call's answer
    // that it failed. True is kept for the whole result.
    return isWhole;
}

// Containers.

TEST(RefusedAllocationMore, HashTables) {
    // A map cannot be copied, so it is filled where it is built.
    static constexpr auto SlotValue = [](int i) {
        // The 1 keeps the values apart from null: entry 0 holds address 1. They are compared as
        // plain numbers and not followed.
        return reinterpret_cast<void*>(std::uintptr_t(i + 1));
    };
    struct Map : StringToObjHash {
        Map() {
            for (int i = 0; i < 30; ++i) Add(Intern(KString(i + 100).Buffer()), SlotValue(i));
        }
    };
    // Returning the temporary builds the map directly in the caller's object, so no copy or move
    // constructor is needed.
    const auto map = [] { return Map(); };
    const auto state = [](const Map& m) {
        std::vector<std::pair<std::wstring, const void*>> entries;
        for (int i = 0; i < m.Count(); ++i)
            entries.emplace_back(m.KeyAt(i)->Buffer(), *m.ValueAt(i));
        // The entries are taken in index order and the capacity goes with them, so a failed call
        // may not reorder the map or leave it with other buckets.
        return std::pair(entries, m.Capacity());
    };
    // Interned ahead of the sweeps, so that the refusals fall on the map and not on the making of
    // its key.
    UString* const added = Intern(L"added");
    SweepCall(
        map,
        [&](Map& m) {
            // The assignment goes through whatever operator[] refers to, even when the entry found
            // no memory. Success is therefore judged by looking the key up again and comparing its
            // value.
            m[added] = SlotValue(99);
            return m.Find(added) && *m.Find(added) == SlotValue(99);
        },
        state);
    SweepCall(
        map,
        [&](Map& m) {
            m.FindOrAdd(added, SlotValue(99));
            return m.Find(added) != nullptr;
        },
        state);
    // Asks for 13 buckets if the map has 97 and for 97 otherwise, so the request differs from what
    // is there and the call has work to do.
    SweepCall(
        map, [](Map& m) { return m.SetCapacity(m.Capacity() == 97 ? 13 : 97); }, state);
    // The copy constructor: whole, or without buckets and entries.
    SweepCall(
        map,
        [&](const Map& m) {
            const _HashMap<void*, UString*> copy(&m);
            // Both numbers must match, or both must be zero. Buckets without their entries, or
            // some of the entries, fail the check.
            return IsWholeOrMissing(copy.Capacity() == m.Capacity() && copy.Count() == m.Count(),
                                    copy.Capacity() == 0 && copy.Count() == 0);
        },
        state);
    SweepCall(
        map,
        [](const Map& m) {
            const std::unique_ptr<IClone> clone(m.Clone());
            // dynamic_cast passes a null clone through as null, so the one test below covers a
            // refused clone. A clone that exists must hold the full count.
            const auto* const copy = dynamic_cast<const _HashMap<void*, UString*>*>(clone.get());
            if (!copy) return false;
            EXPECT_EQ(copy->Count(), m.Count()) << "a clone that is not whole";
            return true;
        },
        state);
}

TEST(RefusedAllocationMore, BagsFixedListsAndSegments) {
    int values[3] = {};
    const auto fixed = [&] {
        FixedList list;
        // Filled exactly to the capacity that it asks for, so that the Add under test meets a full
        // list. The entries are addresses that are compared and not read through.
        list.SetCapacity(2);
        list.Add(&values[0]);
        list.Add(&values[1]);
        return list;
    };
    const auto fixedState = [](const FixedList& l) {
        return std::vector<void*>(l.begin(), l.end());
    };
    SweepCall(
        fixed, [&](FixedList& l) { return l.Add(&values[2]) >= 0; }, fixedState);
    const auto bag = [&] {
        Bag b;
        // The same setup as for the fixed list: one place, already taken, so that the second entry
        // needs more room.
        b.SetCapacity(1);
        b.Add(&values[0]);
        return b;
    };
    SweepCall(
        bag, [&](Bag& b) { return b.Add(&values[1]); },
        [](const Bag& b) { return std::vector<void*>(b.begin(), b.end()); });
    const auto segments = [] {
        SegmentIndexDescList list;
        list.SetCapacity(1);
        list.Add({1, 2, 3});
        return list;
    };
    SweepCall(
        segments,
        [](SegmentIndexDescList& l) {
            return l.Add({4, 5, -1});
        },
        [](const SegmentIndexDescList& l) {
            // Flattens the segments into plain integers, three for each, since vectors of int
            // compare with ==. The starting list reads 1, 2, 3.
            std::vector<int> state;
            for (const SegmentIndexDesc& s : l)
                state.insert(state.end(), {s.first, s.second, s.third});
            return state;
        });
}

// Points, meshes and the pictures' pixels.

TEST(RefusedAllocationMore, ListsOfPoints) {
    const auto list = [] { return PointsOf(6); };
    const auto state = [](const ListOfPoints3D<float>& l) {
        // The capacity belongs to the state: an Append that raised it and then failed would not
        // have left the list as it was.
        return std::pair(PositionsOf(l), l.Capacity());
    };
    // Made before the sweep, so that the points to append are there in full and just the list's
    // own growth can be refused.
    const std::vector<vec3<float>> more = Net(40);
    SweepCall(
        list, [&](ListOfPoints3D<float>& l) { return l.Append(int(more.size()), more.data()); },
        state);
    // The points may be the list's own.
    SweepCall(
        list, [](ListOfPoints3D<float>& l) { return l.Append(l); }, state);
    SweepCall(
        list,
        [](const ListOfPoints3D<float>& l) {
            const ListOfPoints3D<float> copy(l);
            return IsWholeOrMissing(PositionsOf(copy) == PositionsOf(l), copy.Count() == 0);
        },
        state);
    const ListOfPoints3D<float> source = PointsOf(30);
    // Assignment empties the list when memory is refused, as every list's does.
    SweepCall([] { return 0; },
              [&](int) {
                  // The target lives inside the call, and the swept object is a dummy 0. A refused
                  // assignment empties its target, so the target could not pass as an object that
                  // is still as it was. The sweeps below that start from 0 work in the same way.
                  ListOfPoints3D<float> target = WithPlentyOfMemory([] { return PointsOf(3); });
                  target = source;
                  return IsWholeOrMissing(PositionsOf(target) == PositionsOf(source),
                                          target.Count() == 0);
              },
              [](int) { return 0; });
}

TEST(RefusedAllocationMore, PointArrays) {
    const auto array = [] {
        PointArray<float> a;
        for (int i = 0; i < 6; ++i) a.AddPoint(float(i), 2, 3);
        return a;
    };
    const auto state = [](const PointArray<float>& a) { return PositionsOf(a); };
    SweepCall(
        array, [](PointArray<float>& a) { return a.AddPoint(9, 9, 9); }, state);
    // It keeps the points that it added before the one that found no memory, as it says.
    const std::vector<vec3<float>> more = Net(20);
    SweepCall(
        array,
        [&](PointArray<float>& a) {
            // The count before the call separates the array's own six points from the added ones,
            // whose number depends on where memory ran out.
            const int count = a.Count();
            const bool added = a.AddPoints(int(more.size()), more.data());
            // True exactly when all 20 points are in. An answer of true after a partial addition
            // fails, and so does false after a complete one.
            EXPECT_EQ(added, a.Count() == count + int(more.size()));
            const std::vector<Position> positions = PositionsOf(a);
            for (size_t i = count; i < positions.size(); ++i) {
                // Added points must be the first ones of `more`, in order. If memory ran out after
                // 8, places 6 to 13 hold more[0] to more[7].
                EXPECT_EQ(positions[i], PositionOf(more[i - count])) << "a point out of order";
            }
            return added;
        },
        [](const PointArray<float>& a) {
            std::vector<Position> positions = PositionsOf(a);
            // Cuts the state back to the six points of the start, because the call may keep some
            // of the added ones. Should a point be lost, resize fills up with (0, 0, 0), which
            // differs from the start's points, whose y is 2 and z is 3.
            positions.resize(6);
            return positions;
        });
    SweepCall(
        array,
        [](const PointArray<float>& a) {
            // Kept as a raw pointer besides the cast one, to tell two cases apart: null is the
            // answer to a refusal, while a clone of another type must fail the EXPECT.
            IClone* const clone = a.Clone();
            const AutoPtr copy(dynamic_cast<PointArray<float>*>(clone));
            if (!clone) return false;
            EXPECT_TRUE(copy && PositionsOf(*copy) == PositionsOf(a)) << "a clone not whole";
            return true;
        },
        state);
}

/// A mesh whose faces a test can see.
struct Mesh : VekMesh<float> {
    using VekMesh<float>::Faces;
    using VekMesh<float>::Indices;
    bool SamplePoints(IVertexBufferBuilder*, IIndexBufferBuilder*, const ListOfInts&,
                      const APrimitiveContext*) const override {
        return false;
    }
    bool ActiveSamplingCount(ListOfInts&, const APrimitiveContext*) const override { return false; }
};

// Gives 4 + `faces` points and quads over four neighbouring points. MeshOf(6) has points 0 to 9
// and its last quad is 5, 6, 7, 8, so no index goes past the points.
Mesh MeshOf(int faces) {
    Mesh mesh;
    for (int i = 0; i < 4 + faces; ++i) mesh.ControlPoints().Add({float(i), float(i % 2), 0});
    for (int i = 0; i < faces; ++i) {
        const int quad[] = {i, i + 1, i + 2, i + 3};
        mesh.AddFace(quad, 4);
    }
    return mesh;
}

// Puts a mesh into two vectors that compare with ==: the points, and one run of integers with the
// indices first and then three numbers for each face. Stray indices without a face show up as well
// as a face without indices.
std::pair<std::vector<Position>, std::vector<int>> MeshState(const Mesh& mesh) {
    std::vector<int> faces(mesh.Indices().begin(), mesh.Indices().end());
    for (const Face<float>& face : mesh.Faces()) {
        faces.push_back(face.First());
        faces.push_back(face.Count());
        // Each face refers to its own mesh's points.
        faces.push_back(face.Points() == &mesh.ControlPoints() ? 1 : 0);
    }
    return {PositionsOf(mesh.ControlPoints()), faces};
}

TEST(RefusedAllocationMore, Meshes) {
    // Both of its lists are full.
    const auto mesh = [] { return MeshOf(6); };
    SweepCall(
        mesh,
        [](Mesh& m) {
            // Eight corners, with indices up to 9, the last point of this mesh. The call has to
            // extend the indices and the faces together: if one list grew and the other could not,
            // the state would show it.
            const int face[] = {0, 2, 4, 6, 8, 9, 7, 5};
            return m.AddFace(face, 8);
        },
        MeshState);
    SweepCall(
        mesh,
        [](const Mesh& m) {
            Mesh copy(m);
            // Missing means equal to a mesh that has just been made, so points without faces, or
            // faces without points, are not accepted.
            return IsWholeOrMissing(MeshState(copy) == MeshState(m),
                                    MeshState(copy) == MeshState(Mesh()));
        },
        MeshState);
    const Mesh source = MeshOf(12);
    SweepCall([] { return MeshOf(1); },
              [&](Mesh& target) {
                  // Here the target is the swept object itself. Unlike an assigned list, an
                  // assigned mesh must keep its former points and faces when memory is refused.
                  target = source;
                  return MeshState(target) == MeshState(source);
              },
              MeshState);
    // Without memory it keeps the points and the triangles that it appended before, and says so.
    using Lists = std::pair<ListOfPoints3D<float>, ListOfInts>;
    // Cuts off what the lists held before the call, by the counts in `from`, and leaves the part
    // that the call appended.
    const auto appended = [](const Lists& lists, const Lists& from) {
        const std::vector<Position> points = PositionsOf(lists.first);
        return std::pair(
            std::vector<Position>(points.begin() + from.first.Count(), points.end()),
            std::vector<int>(lists.second.begin() + from.second.Count(), lists.second.end()));
    };
    const auto whole = WithPlentyOfMemory([&] {
        Lists lists;
        EXPECT_TRUE(source.GetSampleTriangles(lists.first, lists.second));
        return appended(lists, Lists());
    });
    SweepCall(
        [] {
            Lists lists;
            // One marked entry in both lists: a call that replaced the contents instead of
            // appending would lose them, and the state below reads exactly these two.
            lists.first.Add({7, 7, 7});
            lists.second.Add(99);
            return lists;
        },
        [&](Lists& lists) {
            // Copied with memory to spare, because a refusal here would be counted against the
            // call under test.
            const Lists before = WithPlentyOfMemory([&] { return lists; });
            const bool done = source.GetSampleTriangles(lists.first, lists.second);
            const auto [points, indices] = appended(lists, before);
            EXPECT_TRUE(std::equal(points.begin(), points.end(), whole.first.begin()) &&
                        std::equal(indices.begin(), indices.end(), whole.second.begin()))
                << "what it appended is not the start of the triangles";
            // The indices must equal those made for empty lists although a point already stands in
            // this one, so they are not shifted by what was there before.
            return done && points == whole.first && indices == whole.second;
        },
        [](const Lists& lists) { return std::pair(PositionOf(lists.first[0]), lists.second[0]); });
}

TEST(RefusedAllocationMore, ImagePixels) {
    constexpr int kWidth = 16, kHeight = 8, kPitch = 64;
    // 8 rows of 64 bytes make 512, and a row has no padding: 16 pixels of 4 bytes fill the pitch.
    std::vector<unsigned char> pixels(kHeight * kPitch);
    // The pattern wraps at 256: byte 37 is 259 - 256 = 3. Neighbouring bytes differ, so pixels
    // that were shifted or left unwritten do not compare equal.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    const auto samePixels = [&](const ImageAttribute& a) {
        const auto* const data = static_cast<const unsigned char*>(a.ImageData());
        // A picture without pixels answers false here instead of being read through a null
        // pointer.
        return data && std::equal(pixels.begin(), pixels.end(), data);
    };
    const auto make = [&] {
        return AutoPtr(New<ImageAttribute>(Intern(L"picture"), ETextureType{}, kWidth, kHeight, 4,
                                           EFormat{}, pixels.data(), false, false, true, kPitch));
    };
    const auto state = [&](const AutoPtr<ImageAttribute>& a) { return samePixels(*a); };
    // The constructor: the pixels whole, or none.
    SweepCall([] { return 0; },
              [&](int) {
                  const AutoPtr<ImageAttribute> a = make();
                  // A refusal can strike at two places: the object itself, which gives null, or
                  // its pixels, which gives a picture without data. Both are failures, and a
                  // picture with some of its pixels is neither.
                  if (!a) return false;
                  return IsWholeOrMissing(samePixels(*a), a->ImageData() == nullptr);
              },
              [](int) { return 0; });
    SweepCall([&] { return WithPlentyOfMemory(make); },
              [&](const AutoPtr<ImageAttribute>& a) {
                  // Copies a picture that was made with memory to spare, so the refusals fall on
                  // the new object and on its own pixels. The state then checks that the original
                  // kept its pixels.
                  const AutoPtr<ImageAttribute> copy(New<ImageAttribute>(*a));
                  if (!copy) return false;
                  return IsWholeOrMissing(samePixels(*copy), copy->ImageData() == nullptr);
              },
              state);
    const AutoPtr<ImageAttribute> source = make();
    SweepCall([] { return AutoPtr(New<ImageAttribute>()); },
              [&](AutoPtr<ImageAttribute>& target) {
                  *target = *source;
                  // The target starts without pixels, and the state looks at nothing else: a
                  // refused assignment must leave it with none.
                  return samePixels(*target);
              },
              [](const AutoPtr<ImageAttribute>& a) { return a->ImageData() != nullptr; });
}

// The drawing's builders.

TEST(RefusedAllocationMore, IndexBuilders) {
    const auto builder = [] {
        SimpleIndexBufferBuilder b;
        // 64 entries that are multiples of 3, so a value tells its place and an entry that moved
        // is noticed.
        for (unsigned i = 0; i < 64; ++i) b.AddIndex(i * 3);
        return b;
    };
    const auto state = [](const SimpleIndexBufferBuilder& b) {
        std::vector<unsigned> entries;
        for (int i = 0; i < b.IndexCount(); ++i) entries.push_back(b.Index(i));
        // With the capacity in the state, a failed growth may not leave a larger buffer behind,
        // even if the entries are right.
        return std::pair(entries, b.Capacity());
    };
    SweepCall(
        builder, [](SimpleIndexBufferBuilder& b) { return b.AddIndex(5); }, state);
    // Three indices go in with one call. The state after a refusal must have none of them, since
    // one or two would shift the triangles that follow.
    SweepCall(
        builder, [](SimpleIndexBufferBuilder& b) { return b.AddTriangle(1, 2, 3); }, state);
    // Asks for 100 places more than there are, whatever the builder has at the time, so the call
    // needs a new buffer.
    SweepCall(
        builder, [](SimpleIndexBufferBuilder& b) { return b.SetCapacity(b.Capacity() + 100); },
        state);
    SweepCall(
        builder, [](SimpleIndexBufferBuilder& b) { return b.Reserve(b.IndexCount(), 300); }, state);
    // 150 indices against the 64 that the builder holds, made outside the sweep so that their own
    // memory is not refused.
    const std::vector<unsigned> more(150, 4);
    SweepCall(
        builder,
        [&](SimpleIndexBufferBuilder& b) {
            return b.AddIndices(0, int(more.size()), more.data(), 10);
        },
        state);
    // Indices may be taken from the builder's own entries.
    SweepCall(
        builder,
        [](SimpleIndexBufferBuilder& b) {
            // The source pointer leads into the very buffer that the growth replaces. The old
            // entries must be read before that buffer goes, or the copied indices come from freed
            // memory.
            return b.AddIndices(0, b.IndexCount(), b.Indices32(0), 1);
        },
        state);
    SweepCall(
        builder,
        [&](const SimpleIndexBufferBuilder& b) {
            const SimpleIndexBufferBuilder copy(b);
            // Just the entries are compared: a copy is whole with a different capacity.
            return IsWholeOrMissing(state(copy).first == state(b).first, copy.IndexCount() == 0);
        },
        state);
    SweepCall(
        builder,
        [&](const SimpleIndexBufferBuilder& b) {
            const std::unique_ptr<IClone> clone(b.Clone());
            const auto* const copy = dynamic_cast<const SimpleIndexBufferBuilder*>(clone.get());
            if (!clone) return false;
            // A clone that exists must be of the same class and hold the same entries. A null one
            // has already been answered above as a refusal.
            EXPECT_TRUE(copy && state(*copy).first == state(b).first) << "a clone not whole";
            return true;
        },
        state);
    // Built by a lambda that is called on the spot, so the builder can be filled in a loop and
    // still be const. Its 200 entries are more than the target's 64.
    const SimpleIndexBufferBuilder source = [] {
        SimpleIndexBufferBuilder b;
        for (unsigned i = 0; i < 200; ++i) b.AddIndex(i);
        return b;
    }();
    SweepCall(
        builder,
        [&](SimpleIndexBufferBuilder& target) {
            target = source;
            // The target is swept as an object that must stay as it was: after a refusal it has
            // its 64 entries and its capacity, and is not emptied.
            return state(target).first == state(source).first;
        },
        state);
}

// Curves.

template <class CurveType>
std::vector<Position> SamplesOf(const CurveType& curve) {
    std::vector<Position> samples;
    // Nine positions at parameters 0, 1/8 and so on up to 1. Eighths are exact in a float, so two
    // equal curves are asked at the same places and the results can be compared with ==.
    for (int i = 0; i <= 8; ++i) samples.push_back(PositionOf(curve.EvaluatePosition(i / 8.0f)));
    return samples;
}

/// Whether the curve draws, and the points that it draws.
template <class CurveType>
std::pair<bool, std::vector<Position>> DrawingOf(const CurveType& curve) {
    // Drawing is how the tests look at a curve and not the call that they sweep, so it gets its
    // memory. A missing curve then shows by its own refusal to draw and not by a shortage during
    // the drawing.
    return WithPlentyOfMemory([&] {
        ListOfPoints3D<float> points;
        PositionBufferBuilder<float> vb(points);
        SimpleIndexBufferBuilder ib;
        const bool drawn = curve.GetSamplePoints(&vb, &ib, 12, vec3<double>());
        // What a failed drawing may have written is dropped, so that two curves that do not draw
        // compare equal.
        return std::pair(drawn, drawn ? PositionsOf(points) : std::vector<Position>());
    });
}

TEST(RefusedAllocationMore, Polylines) {
    const ListOfPoints3D<float> points = PointsOf(20);
    // The constructor: all the points, or none.
    const auto whole = SamplesOf(Polyline<float>(points, false));
    SweepCall([] { return 0; },
              [&](int) {
                  const Polyline<float> line(points, false);
                  // Both arguments are worked out before the check is made, so SamplesOf also
                  // evaluates a line that found no memory for its points. Such a line must bear
                  // that and must not draw.
                  return IsWholeOrMissing(SamplesOf(line) == whole, !DrawingOf(line).first);
              },
              [](int) { return 0; });
    const auto line = [&] {
        // Closed, while the line above is open, so the copies below also have to carry that
        // setting to draw the same.
        return WithPlentyOfMemory([&] { return Polyline<float>(points, true); });
    };
    const auto state = [](const Polyline<float>& l) { return DrawingOf(l); };
    SweepCall(
        line,
        [](const Polyline<float>& l) {
            const Polyline<float> copy(l);
            return IsWholeOrMissing(DrawingOf(copy) == DrawingOf(l), !DrawingOf(copy).first);
        },
        state);
    // An assigned polyline, too, has no points when there is no memory for all of them.
    const Polyline<float> source(PointsOf(40), false);
    SweepCall([] { return 0; },
              [&](int) {
                  // The target has 20 points and is closed; the source has 40 and is open. A
                  // target that kept its old points would draw, but not as the source does, and so
                  // would be neither whole nor missing.
                  Polyline<float> target = line();
                  target = source;
                  return IsWholeOrMissing(DrawingOf(target) == DrawingOf(source),
                                          !DrawingOf(target).first);
              },
              [](int) { return 0; });
}

TEST(RefusedAllocationMore, SplineCurves) {
    const std::vector<vec3<float>> net = Net(12);
    std::vector<float> knots;
    // Gives 0 0 0 0 1 2 and so on to 8, then 9 9 9 9. These are 16 knots, as many as 12 control
    // points of degree 3 need: 12 + 3 + 1.
    for (int i = 0; i < 16; ++i) knots.push_back(float(std::clamp(i - 3, 0, 9)));
    const std::vector<float> weights(12, 2.0f);
    const auto nurbs = [&] {
        return NurbsCurve<float>(3, 12, net.data(), 16, knots.data(), true, weights.data(), 1e-6f);
    };
    // `nurbs` by itself allocates under whatever rule is in force. This form is for curves that a
    // test needs as its starting point or for comparison.
    const auto nurbsWithMemory = [&] { return WithPlentyOfMemory(nurbs); };
    const auto state = [](const auto& curve) { return DrawingOf(curve); };
    const auto expected = DrawingOf(nurbsWithMemory());
    // Needed by the checks below: if the curve did not draw even with memory, whole and missing
    // would look the same and the sweep would prove nothing.
    ASSERT_TRUE(expected.first);
    // A curve that found no memory for its arrays does not draw.
    SweepCall([] { return 0; },
              [&](int) {
                  // The curve is built as an argument, before DrawingOf lets memory flow again, so
                  // the refusals fall on its constructor and the drawing shows what came of it.
                  const auto drawing = DrawingOf(nurbs());
                  return IsWholeOrMissing(drawing == expected, !drawing.first);
              },
              [](int) { return 0; });
    SweepCall(
        [] { return 0; },
        [&](int) {
            // This constructor gets points without knots and has to work the knots out itself, so
            // it is swept apart from the one above, which gets them from the caller.
            const NurbsCurve<float> fit(12, net.data(), kChordLengthKnots, nullptr, nullptr, 1e-6f);
            const auto drawing = DrawingOf(fit);
            const auto whole = WithPlentyOfMemory([&] {
                return DrawingOf(
                    NurbsCurve<float>(12, net.data(), kChordLengthKnots, nullptr, nullptr, 1e-6f));
            });
            return IsWholeOrMissing(drawing == whole, !drawing.first);
        },
        [](int) { return 0; });
    SweepCall(
        nurbsWithMemory,
        [](const NurbsCurve<float>& c) {
            // The source must draw as before once the copy has been tried, which the state checks:
            // a copy may not take arrays away from the curve that it reads.
            const NurbsCurve<float> copy(c);
            return IsWholeOrMissing(DrawingOf(copy) == DrawingOf(c), !DrawingOf(copy).first);
        },
        state);
    // An assignment that could not be whole leaves a curve that does not draw, as its arrays say.
    const NurbsCurve<float> other(2, 5, net.data(), 8, knots.data(), false, nullptr, 1e-6f);
    SweepCall([] { return 0; },
              [&](int) {
                  // The curve assigned here has degree 2, 5 points and the first 8 knots (5 + 2 +
                  // 1), against degree 3 and 12 points in the target. A mixture of old and new
                  // arrays would therefore draw something else, or read past the shorter ones.
                  NurbsCurve<float> target = nurbsWithMemory();
                  target = other;
                  return IsWholeOrMissing(DrawingOf(target) == DrawingOf(other),
                                          !DrawingOf(target).first);
              },
              [](int) { return 0; });

    const auto bspline = [&] {
        return BSplineCurve<float>(3, net.data(), 12, BSplineCurve<float>::kOpen);
    };
    const auto bsplineExpected = WithPlentyOfMemory([&] { return DrawingOf(bspline()); });
    // The same guard as for the curve with knots: a missing curve can be told from a whole one
    // only if the whole one draws.
    ASSERT_TRUE(bsplineExpected.first);
    SweepCall([] { return 0; },
              [&](int) {
                  const auto drawing = DrawingOf(bspline());
                  return IsWholeOrMissing(drawing == bsplineExpected, !drawing.first);
              },
              [](int) { return 0; });
    SweepCall([&] { return WithPlentyOfMemory(bspline); },
              [](const BSplineCurve<float>& c) {
                  // Copying is swept apart from building, since the source here has its arrays in
                  // full and just the copy can lack them.
                  const BSplineCurve<float> copy(c);
                  return IsWholeOrMissing(DrawingOf(copy) == DrawingOf(c), !DrawingOf(copy).first);
              },
              state);
}

TEST(RefusedAllocationMore, ListsOfCurves) {
    const auto list = [] {
        ListOfCurves<float> l;
        // Two places for two curves, so the third one needs both a curve and a longer list. If the
        // list cannot grow, the new curve has to be freed again and the answer is null.
        l.SetCapacity(2);
        l.AddNew<LineSegment<float>>(vec3<float>(0, 0, 0), vec3<float>(1, 0, 0));
        l.AddNew<LineSegment<float>>(vec3<float>(1, 0, 0), vec3<float>(1, 1, 0));
        return l;
    };
    const auto state = [](const ListOfCurves<float>& l) {
        return std::pair(l.Count(), l.Capacity());
    };
    SweepCall(
        list,
        [](ListOfCurves<float>& l) {
            return l.AddNew<LineSegment<float>>(vec3<float>(1, 1, 0), vec3<float>(0, 1, 0)) !=
                   nullptr;
        },
        state);
    SweepCall(
        list,
        [&](const ListOfCurves<float>& l) {
            const ListOfCurves<float> copy(l);
            // The lists hold pointers, so equal elements mean that the copy refers to the very
            // same curves and not to others with the same shape.
            return IsWholeOrMissing(std::equal(l.begin(), l.end(), copy.begin(), copy.end()),
                                    copy.Count() == 0);
        },
        state);
    // An assigned list, as any list, is empty when there is no memory for all of it.
    SweepCall([] { return 0; },
              [&](int) {
                  const ListOfCurves<float> source = WithPlentyOfMemory(list);
                  ListOfCurves<float> target = WithPlentyOfMemory([] {
                      ListOfCurves<float> l;
                      // One curve of its own in the target, so that a refused assignment has
                      // something to empty. A target that still held it would be neither whole nor
                      // missing.
                      l.AddNew<LineSegment<float>>();
                      return l;
                  });
                  target = source;
                  return IsWholeOrMissing(
                      std::equal(source.begin(), source.end(), target.begin(), target.end()),
                      target.Count() == 0);
              },
              [](int) { return 0; });
}

// Surfaces and plane sets.

TEST(RefusedAllocationMore, SplineSurfaces) {
    // Twenty points for nets of 4 by 5, the size that both kinds of surface below are given.
    const std::vector<vec3<float>> net = Net(20);
    // The counterpart of DrawingOf for surfaces: memory is free while it looks, and the points
    // count only if the surface says that it drew.
    const auto drawing = [](const Surface<float>& surface) {
        return WithPlentyOfMemory([&] {
            ListOfPoints3D<float> points;
            PositionBufferBuilder<float> vb(points);
            SimpleIndexBufferBuilder ib;
            const bool drawn = surface.GetSamplePoints(&vb, &ib, 6, 6, vec3<double>(), false);
            return std::pair(drawn, drawn ? PositionsOf(points) : std::vector<Position>());
        });
    };
    const auto bspline = [&] {
        return BSplineSurface<float>(3, 2, net.data(), 4, 5, BSplineCurve<float>::kOpen);
    };
    const auto expected = WithPlentyOfMemory([&] { return drawing(bspline()); });
    // Without a surface that draws, the sweep could not tell a whole result from a missing one.
    ASSERT_TRUE(expected.first);
    SweepCall([] { return 0; },
              [&](int) {
                  const auto drawn = drawing(bspline());
                  return IsWholeOrMissing(drawn == expected, !drawn.first);
              },
              [](int) { return 0; });
    SweepCall([&] { return WithPlentyOfMemory(bspline); },
              [&](const BSplineSurface<float>& s) {
                  // The copy is made under the refusals; `drawing` then inspects both surfaces
                  // with memory to spare.
                  const BSplineSurface<float> copy(s);
                  return IsWholeOrMissing(drawing(copy) == drawing(s), !drawing(copy).first);
              },
              [&](const BSplineSurface<float>& s) { return drawing(s); });

    const std::vector<float> knotsU = {0, 0, 0, 0, 1, 1, 1, 1};
    // Eight knots in both directions: 4 points of degree 3 need 4 + 3 + 1, and 5 points of degree
    // 2 need 5 + 2 + 1. The weights below are one for each of the 20 points.
    const std::vector<float> knotsV = {0, 0, 0, 0.5f, 1, 1, 1, 1};
    const std::vector<float> weights(20, 1.5f);
    const auto nurbs = [&] {
        return NurbsSurface<float>(3, 2, 4, 5, net.data(), 8, 8, knotsU.data(), knotsV.data(), true,
                                   weights.data(), BSplineCurve<float>::kOpen);
    };
    const auto nurbsExpected = WithPlentyOfMemory([&] { return drawing(nurbs()); });
    ASSERT_TRUE(nurbsExpected.first);
    SweepCall([] { return 0; },
              [&](int) {
                  const auto drawn = drawing(nurbs());
                  return IsWholeOrMissing(drawn == nurbsExpected, !drawn.first);
              },
              [](int) { return 0; });
}

TEST(RefusedAllocationMore, PlaneSets) {
    const auto set = [] {
        std::array<XPlane<float>, 3> planes;
        return AutoPtr(New<XPlaneSet<float>>(3, planes.data()));
    };
    // The number of planes is what the sweep watches: neither moving a set nor joining it may
    // change the set that it starts from.
    const auto state = [](const AutoPtr<XPlaneSet<float>>& s) { return s->PlaneCount(); };
    SweepCall([&] { return WithPlentyOfMemory(set); },
              [](const AutoPtr<XPlaneSet<float>>& s) {
                  const AutoPtr<XPlaneSet<float>> moved(s->TransformLocale(nullptr, nullptr));
                  // Null is the answer to a refusal. A set that comes back with fewer planes also
                  // returns false here, so it cannot pass as a success.
                  return moved && moved->PlaneCount() == s->PlaneCount();
              },
              state);
    SweepCall(
        [&] { return WithPlentyOfMemory(set); },
        [&](const AutoPtr<XPlaneSet<float>>& s) {
            // The second set is made with memory to spare, so that the refusals fall on the
            // joining. Three planes from each set make the 6 below.
            const AutoPtr<XPlaneSet<float>> other = WithPlentyOfMemory(set);
            const AutoPtr<APlaneSetBase> joined(APlaneSetBase::CombinePlanes(s.Get(), other.Get()));
            return joined && joined->PlaneCount() == 6;
        },
        state);
}

// Matrices, named mutexes and joined texts.

TEST(RefusedAllocationMore, MatricesMutexesAndJoinedTexts) {
    SweepCall(
        [] {
            AutoPtr<SharedMatrix> m(New<SharedMatrix>());
            // One marked element stands for the whole matrix: the clone must carry the 5, and the
            // state reads it to see that the source was not disturbed.
            m->Matrix()[1][2] = 5;
            return m;
        },
        [](const AutoPtr<SharedMatrix>& m) {
            IClone* const clone = m->Clone();
            const AutoPtr copy(dynamic_cast<SharedMatrix*>(clone));
            if (!clone) return false;
            EXPECT_TRUE(copy && copy->Matrix()[1][2] == 5);
            return true;
        },
        [](const AutoPtr<SharedMatrix>& m) { return m->Matrix()[1][2]; });

    UString* const name = Intern(L"refused-allocation-mutex");
    SweepCall(
        [] { return std::make_unique<Threads::MutexCache>(); },
        [&](std::unique_ptr<Threads::MutexCache>& cache) {
            Threads::AMutex* mutex = nullptr;
            const bool acquired = cache->AcquireMutex(name, mutex);
            // Whether a mutex came back must agree with the answer. The state of the cache is what
            // Release answers: if a refused call left the name counted as in use, Release would
            // find a use to give back and the state would differ.
            EXPECT_EQ(acquired, mutex != nullptr);
            // Each use is given back at once, so the cache looks the same afterwards.
            if (acquired) {
                EXPECT_TRUE(cache->Release(name));
            }
            return acquired;
        },
        [&](const std::unique_ptr<Threads::MutexCache>& cache) { return cache->Release(name); });

    const std::string first(100, 'f'), second(200, 's');
    // A null entry in the middle of the list belongs to the input on purpose: the joining must go
    // on to the third text.
    const char* const texts[] = {first.c_str(), nullptr, second.c_str()};
    const auto text = [](const StringBuilderArrayToStr& s) {
        // Reads by Count, not up to a terminator, and gives a target without a buffer a text of
        // its own, so that a missing buffer is not taken for an empty text.
        return s.Buffer() ? std::string(s.Buffer(), s.Count()) : std::string("#null");
    };
    const auto joined = [&] {
        StringBuilderArrayToStr s;
        s.AssembleStrings(texts, 3);
        return s;
    };
    SweepCall([&] { return WithPlentyOfMemory(joined); },
              [&](const StringBuilderArrayToStr& s) {
                  const StringBuilderArrayToStr copy(s);
                  return IsWholeOrMissing(text(copy) == text(s), copy.Buffer() == nullptr);
              },
              text);
    // Joining is one allocation: when that fails, the target is left without a buffer, as the
    // class says.
    const StringBuilderArrayToStr source = joined();
    SweepCall([] { return 0; },
              [&](int) {
                  StringBuilderArrayToStr target;
                  const char* const kept[] = {"kept"};
                  // The target first gets a text, with memory to spare. After a refused assignment
                  // it must have no buffer at all; still holding "kept" would be neither the
                  // source's text nor missing.
                  WithPlentyOfMemory([&] { target.AssembleStrings(kept, 1); });
                  target = source;
                  return IsWholeOrMissing(text(target) == text(source), target.Buffer() == nullptr);
              },
              [](int) { return 0; });
}

TEST(RefusedAllocationMore, ContextsAndLocales) {
    const auto context = [] {
        AutoPtr<APrimitiveContext> ctx(New<APrimitiveContext>());
        // An offset and a level of detail are set, so that a clone with the values of a new
        // context would not compare equal.
        ctx->Offset({1, 2, 3});
        ctx->GeomLOD(6);
        return ctx;
    };
    const auto state = [](const AutoPtr<APrimitiveContext>& ctx) {
        return std::pair(PositionOf(ctx->Offset()), ctx->GeomLOD());
    };
    SweepCall(
        context,
        [&](const AutoPtr<APrimitiveContext>& ctx) {
            IClone* const clone = ctx->Clone();
            const AutoPtr copy(dynamic_cast<APrimitiveContext*>(clone));
            if (!clone) return false;
            EXPECT_TRUE(copy && state(copy) == state(ctx)) << "a clone not whole";
            return true;
        },
        state);
    SweepCall(
        context,
        [&](const AutoPtr<APrimitiveContext>& ctx) {
            // The new context takes its offset from the call and the rest from `ctx`: the 6 must
            // come across, and the offset must be marked as overriding. The state checks that
            // `ctx` itself keeps 1, 2, 3.
            const AutoPtr<APrimitiveContext> moved = ContextWithOffset(ctx.Get(), {4, 5, 6});
            if (!moved) return false;
            EXPECT_EQ(moved->GeomLOD(), 6);
            return moved->IsOverrideOffset() && PositionOf(moved->Offset()) == Position{4, 5, 6};
        },
        state);
    SweepCall([] { return ADevMatrix(mat4<float>::Identity()); },
              [](const ADevMatrix& m) {
                  const std::unique_ptr<IClone> clone(m.Clone());
                  const auto* const copy = dynamic_cast<const ADevMatrix*>(clone.get());
                  if (!clone) return false;
                  // The matrix is an identity, so this diagonal element is 1 in a clone that was
                  // filled.
                  EXPECT_TRUE(copy && copy->Matrix()[2][2] == 1);
                  return true;
              },
              [](const ADevMatrix& m) { return m.Matrix()[2][2]; });

    using Strategy = std::unique_ptr<GridLocaleStrategy, decltype([](IDelete* s) { s->Delete(); })>;
    SweepCall([] { return 0; },
              [](int) {
                  // Strategy's deleter calls Delete, so the object is freed by its own means and
                  // not by a delete expression. A null pointer from a refused call is not passed
                  // to the deleter.
                  const Strategy strategy(GridLocaleStrategy::MakeStrategy(500));
                  if (!strategy) return false;
                  EXPECT_EQ(strategy->CellSize(), 500);
                  return true;
              },
              [](int) { return 0; });
    // Cells of 10000 centred on the world's origin: the point lies in the cell centred at 10000.
    const vec3<double> point(12345, -200, 4000);
    const auto grid = [] { return Strategy(GridLocaleStrategy::MakeStrategy()); };
    const auto gridState = [&](const Strategy& strategy) {
        return WithPlentyOfMemory([&] {
            const ALocale* const locale = strategy->GetLocale(point);
            // The -1s stand for "no locale". A cell's centre lies on a multiple of 10000, so no
            // real origin can be mistaken for it.
            return locale ? PositionOf(locale->LocaleOrigin()) : Position{-1, -1, -1};
        });
    };
    SweepCall(
        grid,
        [&](const Strategy& strategy) {
            const ALocale* const locale = strategy->GetLocale(point);
            // 12345 lies between 5000 and 15000, so its centre is 10000. -200 and 4000 lie between
            // -5000 and 5000, so theirs is 0.
            return locale && PositionOf(locale->LocaleOrigin()) == Position{10000, 0, 0};
        },
        gridState);
    SweepCall(
        grid,
        [&](const Strategy& strategy) {
            // The mirrored point lies in the cell centred at -10000, so the two locales differ and
            // the transform has a real shift to make.
            const auto [from, to] = WithPlentyOfMemory(
                [&] { return std::pair(strategy->GetLocale(point), strategy->GetLocale(-point)); });
            const AutoPtr<SharedMatrix> m = WithPlentyOfMemory([] { return New<SharedMatrix>(); });
            const AutoPtr<SharedMatrix> moved(
                ALocaleStrategy::CalculateTransform(m.Get(), from, to));
            // A result that is `m` itself would mean that nothing was moved, so it does not count
            // as success. Null is the refusal.
            return moved && moved.Get() != m.Get();
        },
        gridState);
}

TEST(RefusedAllocationMore, MutexPools) {
    // A pool without memory still answers one lock for every address.
    SweepCall([] { return 0; },
              [](int) {
                  // Made under the refusals, so the pool may have to do without the mutexes that
                  // it was asked for. The lines below use it in the same state.
                  const Threads::MutexPool<Threads::SpinMutex> pool(2);
                  int a = 0, b = 0;
                  Threads::SpinMutex& first = pool.Mutex(&a);
                  // One address must lead to one mutex each time, or two threads that guard the
                  // same object would hold different ones. The lock in the next line shows that
                  // this mutex can be taken and given back.
                  EXPECT_EQ(&first, &pool.Mutex(&a));
                  { const Threads::SpinLock lock(first); }
                  return &pool.Mutex(&b) != nullptr;
              },
              [](int) { return 0; });
}

TEST(RefusedAllocationMore, CurveSamples) {
    const ListOfPoints3D<float> corners = PointsOf(5);
    const Polyline<float> line(corners, false);
    const auto lineSamples = [&](ListOfPoints3D<float>& points) {
        // Asks for points alone, through the overload that fills a list, and not for a drawing
        // through builders as the polyline sweeps do.
        return line.GetSamplePoints(40, points, nullptr);
    };
    const std::vector<Position> whole = WithPlentyOfMemory([&] {
        ListOfPoints3D<float> points;
        EXPECT_TRUE(lineSamples(points));
        return PositionsOf(points);
    });
    // The samples replace what the list held; true only with all of them.
    SweepCall([] { return 0; },
              [&](int) {
                  // Two points stand in the list beforehand. Since the samples replace them, a
                  // call that appended would not match `whole`.
                  ListOfPoints3D<float> points = WithPlentyOfMemory([] { return PointsOf(2); });
                  const bool sampled = lineSamples(points);
                  // Checks one direction: true needs the complete samples, while after false the
                  // list's contents are left open.
                  EXPECT_TRUE(!sampled || PositionsOf(points) == whole)
                      << "true without all samples";
                  return sampled;
              },
              [](int) { return 0; });

    const auto curves = [] {
        ListOfCurves<float> list;
        list.AddNew<LineSegment<float>>(vec3<float>(0, 0, 0), vec3<float>(1, 0, 0));
        // A straight segment and a closed polyline, so that the members give lines of different
        // kinds and one can be left out while the other stays.
        list.AddNew<Polyline<float>>(PointsOf(4), true);
        return list;
    };
    using Lists = std::pair<ListOfPoints3D<float>, ListOfInts>;
    const auto linesOf = [](const Lists& lists) {
        return std::pair(PositionsOf(lists.first),
                         std::vector<int>(lists.second.begin(), lists.second.end()));
    };
    const auto lines = WithPlentyOfMemory([&] {
        Lists lists;
        curves().GetSampleLines(lists.first, lists.second);
        return linesOf(lists);
    });
    // Without any lines to expect, the comparisons below would hold for an empty result.
    ASSERT_FALSE(lines.first.empty());
    // Each member's lines, made from a list that holds just this member and with memory to spare.
    // They are the units that a shortage may leave out but not cut.
    std::vector<std::vector<Position>> memberLines;
    WithPlentyOfMemory([&] {
        for (Curve<float>* member : curves()) {
            ListOfCurves<float> one;
            one.Add(member);
            Lists lists;
            one.GetSampleLines(lists.first, lists.second);
            memberLines.push_back(PositionsOf(lists.first));
        }
    });
    SweepCall([&] { return WithPlentyOfMemory(curves); },
              [&](const ListOfCurves<float>& list) {
                  Lists lists;
                  WithPlentyOfMemory([&] {
                      // A marker in both lists, so that the call has something to preserve: the
                      // new lines must follow it, and a call that fails must leave the lists with
                      // nothing else.
                      lists.first.Add({7, 7, 7});
                      lists.second.Add(99);
                  });
                  const Lists before = WithPlentyOfMemory([&] { return lists; });
                  const bool done = list.GetSampleLines(lists.first, lists.second);
                  const auto [points, indices] = linesOf(lists);
                  if (done) {
                      // A member whose own samples found no memory is left out, as it says; the
                      // points kept are those of the others, whole.
                      std::vector<Position> kept = {Position{7, 7, 7}};
                      size_t keptMembers = 0;
                      for (const auto& member : memberLines) {
                          // Walks the members in order and takes one as kept if its whole run of
                          // points stands at the current place. A member that does not match is
                          // passed over and the place stays, so the next one is tried there.
                          const size_t at = kept.size();
                          if (points.size() >= at + member.size() &&
                              std::equal(member.begin(), member.end(), points.begin() + at)) {
                              kept.insert(kept.end(), member.begin(), member.end());
                              ++keptMembers;
                          }
                      }
                      // A cut member leaves points behind that no run accounts for, so the two
                      // sequences differ.
                      EXPECT_EQ(points, kept) << "true with a member cut short";
                      // A line of k points has k - 1 pieces with two indices each. If two members
                      // gave 12 and 20 points, the list would hold 33 with the marker, and the
                      // indices would be 1 + 2 * (33 - 1 - 2) = 61.
                      EXPECT_EQ(indices.size(), 1 + 2 * (points.size() - 1 - keptMembers))
                          << "pairs that do not join the points";
                  } else {
                      // A false answer goes with lists that are exactly as before: points without
                      // indices, or the reverse, would show here.
                      EXPECT_EQ(linesOf(lists), linesOf(before)) << "false with lines";
                  }
                  return done;
              },
              [](const ListOfCurves<float>& list) { return list.Count(); });
}

TEST(RefusedAllocationMore, TextStoresAndSpinMutexes) {
    // The copies that it made before stay where they are.
    struct Store {
        // Kept behind a pointer, so that Store can be moved while the text store itself stays in
        // its place, and `first` with it.
        std::unique_ptr<detail::TextStore<wchar_t>> texts =
            std::make_unique<detail::TextStore<wchar_t>>(detail::kDefaultAllocator, 16);
        // Declared after `texts`, because members are initialised in the order of their
        // declaration and this one already calls into the store.
        const wchar_t* first = texts->Add(L"first");
    };
    const std::wstring text(100, L't');
    SweepCall([] { return Store(); },
              [&](const Store& store) {
                  const wchar_t* const copy = store.texts->Add(text);
                  // Null is tested first, since comparing a null pointer with a string would read
                  // through it. The state then reads the first text by its old address, which
                  // fails if the store moved it to make room.
                  return copy && copy == text;
              },
              [](const Store& store) { return std::wstring(store.first); });
    UString* const name = Intern(L"refused-allocation-spin-mutex");
    SweepCall(
        [] { return std::make_unique<Threads::MutexCache>(); },
        [&](std::unique_ptr<Threads::MutexCache>& cache) {
            Threads::AMutex* mutex = nullptr;
            const bool acquired = cache->AcquireSpinMutex(name, mutex);
            // One cast checks two things: it gives null for a refused mutex and for one of another
            // kind, so true requires a spin mutex.
            EXPECT_EQ(acquired, dynamic_cast<Threads::SpinMutex*>(mutex) != nullptr);
            if (acquired) {
                // Given back at once, as in the sweep of AcquireMutex: the state asks Release
                // again and must find no use left over.
                EXPECT_TRUE(cache->Release(name));
            }
            return acquired;
        },
        [&](const std::unique_ptr<Threads::MutexCache>& cache) { return cache->Release(name); });
}

}  // namespace
}  // namespace VEK::Objects
