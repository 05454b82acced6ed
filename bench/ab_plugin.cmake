# The A/B harness: rux_ab_add_plugin(TARGET GENERATOR LABEL) builds one build
# of the generator (the static library target GENERATOR) as a plugin that
# exports only the rux_ab_* entries, and rux_ab_add_driver(TARGET) the program
# that loads two of them. Used by bench/CMakeLists.txt for this tree and by
# bench/ab/CMakeLists.txt for any other tree (bench/ab_compare.sh).
set(RUX_AB_DIR ${CMAKE_CURRENT_LIST_DIR})

function(rux_ab_add_plugin target generator label)
  add_library(${target} MODULE ${RUX_AB_DIR}/ab_plugin.cpp)
  target_link_libraries(${target} PRIVATE ${generator})
  target_compile_definitions(${target} PRIVATE "RUX_AB_LABEL=\"${label}\"")
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME rux_ab_plugin
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Everything but the entries stays inside the plugin, the generator's
  # symbols (compiled with default visibility) and the C++ library's inline
  # ones included, and the plugin binds its own references to itself.
  target_link_options(${target} PRIVATE "LINKER:--version-script=${RUX_AB_DIR}/ab_plugin.map"
                      "LINKER:-Bsymbolic" "LINKER:--exclude-libs,ALL")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${RUX_AB_DIR}/ab_plugin.map)
endfunction()

function(rux_ab_add_driver target)
  add_executable(${target} ${RUX_AB_DIR}/ab_driver.cpp)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
