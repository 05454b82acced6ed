# cmake -DMANIFEST=file -DSTAGE=folder -DTOP=name -DOUTPUT=tarball -P make_package.cmake
# Copies every "source<TAB>destination" line of MANIFEST into STAGE/TOP and
# writes STAGE/TOP as the gzipped tarball OUTPUT.
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/${TOP}/inst")
file(STRINGS "${MANIFEST}" entries)
foreach(entry IN LISTS entries)
  string(REPLACE "\t" ";" fields "${entry}")
  list(GET fields 0 from)
  list(GET fields 1 to)
  configure_file("${from}" "${STAGE}/${TOP}/${to}" COPYONLY)
endforeach()
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${OUTPUT}" "${TOP}"
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${OUTPUT}")
endif()
