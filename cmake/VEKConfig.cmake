include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(TBB COMPONENTS tbb tbbmalloc)

include(${CMAKE_CURRENT_LIST_DIR}/VEKTargets.cmake)
