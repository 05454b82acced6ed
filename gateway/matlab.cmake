# rux, ruxsparse and ruxstats for a MATLAB installation on Linux or macOS, built with
# CMake's own FindMatlab and matlab_add_mex against that installation's mex.h
# and libraries, into build/matlab/ (rux.mexa64, ruxsparse.mexa64, or the
# macOS suffixes), with their help files. Asked for with -DRUX_MATLAB=ON; point Matlab_ROOT_DIR at
# the installation when it is not found by itself.

if(RUX_SANITIZE)
  message(STATUS "MATLAB MEX files: skipped, a sanitized module cannot be loaded into MATLAB")
  return()
endif()
find_package(Matlab COMPONENTS MX_LIBRARY)
if(NOT Matlab_FOUND)
  message(STATUS "MATLAB MEX files: RUX_MATLAB is ON, but CMake's FindMatlab found no MATLAB installation; "
                 "nothing is built for MATLAB (set Matlab_ROOT_DIR to the folder MATLAB is installed in)")
  return()
endif()

# MATLAB's utility library, for the pending-interrupt query; FindMatlab does
# not look for it.
find_library(RUX_MATLAB_LIBUT NAMES ut libut PATHS ${Matlab_BINARIES_DIR} ${Matlab_EXTERN_LIBRARY_DIR}
             NO_DEFAULT_PATH)
set(rux_libut "")
if(RUX_MATLAB_LIBUT)
  set(rux_libut ${RUX_MATLAB_LIBUT})
endif()
message(STATUS "MATLAB MEX files: building against ${Matlab_ROOT_DIR} (MATLAB ${Matlab_VERSION_STRING})")
foreach(name rux ruxsparse ruxstats)
  matlab_add_mex(NAME ${name}_matlab MODULE OUTPUT_NAME ${name}
                 SRC ${RUX_MEX_ENTRY_${name}} ${RUX_MEX_COMMON_SOURCES}
                 LINK_TO rux_generator rux_output ${rux_libut})
  # Ctrl-C through libut's utIsInterruptPending, when MATLAB has libut.
  target_compile_definitions(${name}_matlab PRIVATE RUX_HOST_LIBUT)
  set_target_properties(${name}_matlab PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/matlab)
  rux_exact_floating_point(${name}_matlab)
endforeach()
target_link_libraries(ruxstats_matlab PRIVATE rux_statistics)
foreach(file IN LISTS RUX_MEX_HELP_FILES)
  configure_file(${file} ${PROJECT_BINARY_DIR}/matlab COPYONLY)
endforeach()
