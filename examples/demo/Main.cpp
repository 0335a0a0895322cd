// A small host: tessellates one of each shape, lists them, and writes shapes.obj and shapes.svg.
//
// usage: demo [output directory]

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Files.h"
#include "Gallery.h"

namespace Demo {
namespace {

// A shape that writes no indices shows 0 here, although its vertices still join up in order.
void PrintTable(const std::vector<Mesh>& meshes) {
    std::printf("%-34s %8s %8s  %s\n", "class", "vertices", "indices", "box");
    for (const Mesh& mesh : meshes) {
        const vec3<double> min = mesh.box.Min(), max = mesh.box.Max();
        std::printf("%-34s %8zu %8d  (%5.2f %5.2f %5.2f) to (%5.2f %5.2f %5.2f)\n",
                    mesh.name.c_str(), mesh.positions.size(), mesh.indexCount, min.x, min.y, min.z,
                    max.x, max.y, max.z);
    }
}

bool WriteFile(const std::filesystem::path& path, const std::vector<Mesh>& meshes,
               void (*write)(std::ostream&, const std::vector<Mesh>&)) {
    std::ofstream file(path);
    write(file, meshes);
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // state tested below. A file that could not be opened is already in a failed state.
    file.close();
    std::fprintf(file ? stdout : stderr, "%s %s\n", file ? "Wrote" : "Cannot write", path.c_str());
    return file.good();
}

}  // namespace
}  // namespace Demo

int main(int argc, char** argv) {
    using namespace Demo;

    ObjModel::Initialize();
    // The shapes are created and dropped inside this call, before Release; the meshes hold their
    // own data.
    const std::vector<Mesh> meshes = Gallery();
    ObjModel::Release();

    PrintTable(meshes);
    const std::filesystem::path directory = argc > 1 ? argv[1] : ".";
    // If the first file fails, the second is not attempted. The directory must exist, as opening a
    // file does not create it.
    const bool written = WriteFile(directory / "shapes.obj", meshes, WriteObj) &&
                         WriteFile(directory / "shapes.svg", meshes, WriteSvg);
    return written ? 0 : 1;
}
