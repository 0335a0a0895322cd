# Installs the library and its headers, a CMake package (VEK) and a pkg-config file (vek-objects).

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VEK)

install(TARGETS VEKObjects EXPORT VEKTargets)
install(DIRECTORY src/vek TYPE INCLUDE FILES_MATCHING PATTERN *.h PATTERN detail EXCLUDE)
install(EXPORT VEKTargets NAMESPACE VEK:: DESTINATION ${package_dir})

write_basic_package_version_file(VEKConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/VEKConfig.cmake ${PROJECT_BINARY_DIR}/VEKConfigVersion.cmake
        DESTINATION ${package_dir})

# The file finds the headers from its own place, so that the prefix can be chosen at install time.
file(RELATIVE_PATH include_from_libdir ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/vek-objects.pc.in vek-objects.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vek-objects.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
