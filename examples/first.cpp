/*
 * Tessellates a sphere and intersects it with a ray; the inner block ends the AutoPtrs before the
 * library is released.
 */
#include <vek/Vek.h>

#include <cstdio>

using namespace VEK;
using namespace VEK::Objects;

int main() {
    ObjModel::Initialize();
    {
        const AutoPtr sphere = New<Sphere<double>>(vec3<double>(0, 0, 5), 2.0);

        ListOfPoints3D<float> points;
        PositionBufferBuilder<float> vertices(points);
        SimpleIndexBufferBuilder indices;
        sphere->GetSamplePoints(&vertices, &indices, 32, 16, vec3<double>(0, 0, 0), false);
        std::printf("%d vertices, %d triangles\n", points.Count(), indices.IndexCount() / 3);

        double enter = 0, leave = 0;
        const AutoPtr ray = New<Ray<double>>(vec3<double>(0, 0, 0), vec3<double>(0, 0, 1));
        // The sphere is centred at z = 5 with radius 2, so the ray enters at 3 and leaves at 7.
        if (sphere->Intersect(*ray, enter, leave)) std::printf("hit from %g to %g\n", enter, leave);
    }
    ObjModel::Release();
}
