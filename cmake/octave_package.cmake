# Target octave-package: build/rux-VERSION.tar.gz in Octave's package format,
# for pkg install. It holds DESCRIPTION, COPYING (the LICENSE), INDEX, inst/
# with the help files, and src/ with the generator's, the statistics' and the
# entries' sources and a Makefile that builds rux.mex, ruxsparse.mex,
# ruxstats.mex and rux.oct with mkoctfile.
# Included after gateway/, whose MEX build lists it reads.

set(pkg_top rux-${PROJECT_VERSION})
set(pkg_output ${PROJECT_BINARY_DIR}/${pkg_top}.tar.gz)
set(pkg_dir ${PROJECT_BINARY_DIR}/octave-package)
set(pkg_templates ${CMAKE_CURRENT_LIST_DIR}/octave_package)
set(gateway_dir ${PROJECT_SOURCE_DIR}/gateway)
foreach(name RUX_MEX_ENTRY_rux RUX_MEX_ENTRY_ruxsparse RUX_MEX_ENTRY_ruxstats RUX_MEX_COMMON_SOURCES
        RUX_MEX_HELP_FILES RUX_OCTAVE_MEX_DEFINITIONS)
  get_directory_property(${name} DIRECTORY ${gateway_dir} DEFINITION ${name})
endforeach()

# Paths inside src/ are the paths inside the source tree.
function(rux_pkg_relative out)
  set(result "")
  foreach(file IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    list(APPEND result ${relative})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

list(TRANSFORM RUX_GENERATOR_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE pkg_generator)
file(GLOB pkg_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/generator/*.h ${PROJECT_SOURCE_DIR}/generator/*/*.h
     ${PROJECT_SOURCE_DIR}/generator/include/rux/*.h ${gateway_dir}/*.h
     ${PROJECT_SOURCE_DIR}/output/*.h)
file(GLOB pkg_statistics CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/statistics/*.cpp)
file(GLOB pkg_statistics_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/statistics/*.h
     ${PROJECT_SOURCE_DIR}/statistics/include/rux/*.h)
set(pkg_sources ${pkg_generator} ${RUX_MEX_ENTRY_rux} ${RUX_MEX_ENTRY_ruxsparse} ${RUX_MEX_ENTRY_ruxstats}
    ${RUX_MEX_COMMON_SOURCES} ${pkg_headers} ${gateway_dir}/mex_exports.map ${pkg_statistics}
    ${pkg_statistics_headers} ${gateway_dir}/oct_entry.cpp ${gateway_dir}/oct_exports.map)

rux_pkg_relative(generator_relative ${pkg_generator})
rux_pkg_relative(common_relative ${RUX_MEX_COMMON_SOURCES})
list(JOIN generator_relative " " RUX_PKG_GENERATOR_SOURCES)
list(JOIN common_relative " " RUX_PKG_COMMON_SOURCES)
rux_pkg_relative(statistics_relative ${pkg_statistics})
list(JOIN statistics_relative " " RUX_PKG_STATISTICS_SOURCES)
list(TRANSFORM RUX_OCTAVE_MEX_DEFINITIONS PREPEND -D OUTPUT_VARIABLE pkg_defines)
list(JOIN pkg_defines " " RUX_PKG_DEFINES)
foreach(name rux ruxsparse ruxstats)
  rux_pkg_relative(entry ${RUX_MEX_ENTRY_${name}})
  string(REGEX REPLACE "\\.cpp$" ".o" RUX_PKG_ENTRY_${name}_OBJECT ${entry})
endforeach()
string(TIMESTAMP RUX_PACKAGE_DATE "%Y-%m-%d" UTC)
configure_file(${pkg_templates}/DESCRIPTION.in ${pkg_dir}/DESCRIPTION @ONLY)
configure_file(${pkg_templates}/Makefile.in ${pkg_dir}/Makefile @ONLY)

# One "source<TAB>destination" line per file of the package.
set(manifest "${pkg_dir}/DESCRIPTION\tDESCRIPTION\n${pkg_dir}/Makefile\tsrc/Makefile\n")
string(APPEND manifest "${PROJECT_SOURCE_DIR}/LICENSE\tCOPYING\n${pkg_templates}/INDEX\tINDEX\n")
string(APPEND manifest "${RUX_GENERATED_INCLUDE_DIR}/rux/version.h\tsrc/generator/include/rux/version.h\n")
string(APPEND manifest "${PROJECT_BINARY_DIR}/gateway/oct_help.h\tsrc/gateway/oct_help.h\n")
foreach(file IN LISTS pkg_sources)
  rux_pkg_relative(relative ${file})
  string(APPEND manifest "${file}\tsrc/${relative}\n")
endforeach()
foreach(file IN LISTS RUX_MEX_HELP_FILES)
  get_filename_component(name ${file} NAME)
  string(APPEND manifest "${file}\tinst/${name}\n")
endforeach()
file(WRITE ${pkg_dir}/manifest.txt "${manifest}")

add_custom_command(OUTPUT ${pkg_output}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${pkg_dir}/manifest.txt -DSTAGE=${pkg_dir}/stage -DTOP=${pkg_top}
          -DOUTPUT=${pkg_output} -P ${pkg_templates}/make_package.cmake
  DEPENDS ${pkg_dir}/manifest.txt ${pkg_dir}/DESCRIPTION ${pkg_dir}/Makefile ${pkg_sources}
          ${RUX_MEX_HELP_FILES} ${PROJECT_SOURCE_DIR}/LICENSE ${pkg_templates}/INDEX
          ${RUX_GENERATED_INCLUDE_DIR}/rux/version.h ${PROJECT_BINARY_DIR}/gateway/oct_help.h
          ${pkg_templates}/make_package.cmake
  COMMENT "Octave package ${pkg_top}.tar.gz")
add_custom_target(octave-package ALL DEPENDS ${pkg_output})
set(RUX_OCTAVE_PACKAGE ${pkg_output})

if(RUX_BUILD_TESTS AND NOT RUX_SANITIZE)
  # Where the build has its own Octave modules, the package must build them
  # from the same sources with the same definitions.
  set(pkg_reference "")
  if(TARGET rux_mex AND TARGET ruxsparse_mex)
    foreach(name rux ruxsparse)
      list(APPEND pkg_reference
        "${name}.mex:$<JOIN:$<TARGET_PROPERTY:${name}_mex,SOURCES>, > $<JOIN:$<TARGET_PROPERTY:rux_generator,SOURCES>, >"
        "${name}.mex-definitions:$<JOIN:$<TARGET_PROPERTY:${name}_mex,COMPILE_DEFINITIONS>, >")
    endforeach()
  endif()
  add_test(NAME octave_package COMMAND ${PROJECT_SOURCE_DIR}/tests/octave/package_test.sh ${pkg_output}
           $<TARGET_FILE:rux_cli> ${PROJECT_SOURCE_DIR} ${pkg_reference})
  set_tests_properties(octave_package PROPERTIES TIMEOUT 600)
endif()
