# cmake --install of the C++ library: lib/librux.a, include/rux/ and the
# package files in lib/cmake/rux/, so that find_package(rux) and
# target_link_libraries(app rux::rux) work in other projects.
include(CMakePackageConfigHelpers)

set(RUX_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/rux" CACHE STRING
    "Folder under the prefix for rux's CMake package files")

install(TARGETS rux_generator EXPORT ruxTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/generator/include/rux ${RUX_GENERATED_INCLUDE_DIR}/rux
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(EXPORT ruxTargets NAMESPACE rux:: DESTINATION ${RUX_INSTALL_CMAKEDIR})

# The packages that the library's link interface names.
set(RUX_CONFIG_DEPENDENCIES "")
get_target_property(rux_links rux_generator LINK_LIBRARIES)
if("Threads::Threads" IN_LIST rux_links)
  string(APPEND RUX_CONFIG_DEPENDENCIES "find_dependency(Threads)\n")
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ruxConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ruxConfig.cmake INSTALL_DESTINATION ${RUX_INSTALL_CMAKEDIR})
# Before 1.0 a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ruxConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ruxConfig.cmake ${PROJECT_BINARY_DIR}/ruxConfigVersion.cmake
        DESTINATION ${RUX_INSTALL_CMAKEDIR})
