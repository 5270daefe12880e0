# Installs Tintbox from the build tree to a fresh prefix, checks what a user of the package finds
# there, then builds examples/tintbox-host against that prefix alone and runs its demo.
#
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DHOST_SOURCE=... -DEXPECTED=... -DGENERATOR=...
#       -DCXX_COMPILER=... -DLIBDIR=... -DINCLUDEDIR=... -DPLUGIN_DIR=... -P TintboxInstallTest.cmake
# PLUGIN_DIR is empty when the Designer plugin is not built.

foreach(var BUILD_DIR WORK_DIR HOST_SOURCE EXPECTED GENERATOR CXX_COMPILER LIBDIR INCLUDEDIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(host_build ${WORK_DIR}/host-build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${rc}): ${command}\n${output}")
  endif()
endfunction()

# The folder, symlinks resolved, from which the loader takes libtintbox.so.1 for binary.
function(tintbox_loaded_from binary out)
  execute_process(COMMAND ldd ${binary} OUTPUT_VARIABLE deps)
  string(REGEX MATCH "libtintbox\\.so\\.1 => ([^ ]*)" _ "${deps}")
  set(dir "")
  if(CMAKE_MATCH_1)
    get_filename_component(dir "${CMAKE_MATCH_1}" DIRECTORY)
    file(REAL_PATH ${dir} dir)
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

# Only Tintbox's own components: whatever else the project installs is not this test's business.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component tintbox)
if(PLUGIN_DIR)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component tintbox_designer)
endif()

# The library with its soname and links, the headers, the CMake package and the pkg-config file.
foreach(f ${LIBDIR}/libtintbox.so.1.0.0 ${LIBDIR}/libtintbox.so.1 ${LIBDIR}/libtintbox.so
          ${INCLUDEDIR}/tintbox/ControlColour.h ${INCLUDEDIR}/tintbox/EventCodes.h ${INCLUDEDIR}/tintbox/TintboxIdentity.h
          ${INCLUDEDIR}/tintbox/tintbox_export.h
          ${LIBDIR}/cmake/Tintbox/TintboxConfig.cmake ${LIBDIR}/cmake/Tintbox/TintboxConfigVersion.cmake
          ${LIBDIR}/pkgconfig/tintbox.pc)
  expect_file(${f})
endforeach()
file(READ_SYMLINK ${prefix}/${LIBDIR}/libtintbox.so.1 soname_link)
file(READ_SYMLINK ${prefix}/${LIBDIR}/libtintbox.so dev_link)
if(NOT soname_link STREQUAL "libtintbox.so.1.0.0" OR NOT dev_link STREQUAL "libtintbox.so.1")
  message(FATAL_ERROR "wrong links: libtintbox.so.1 -> ${soname_link}, libtintbox.so -> ${dev_link}")
endif()
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${prefix}/${LIBDIR}/libtintbox.so.1.0.0 OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "SONAME\\)[^\n]*\\[libtintbox\\.so\\.1\\]")
  message(FATAL_ERROR "libtintbox.so.1.0.0 lacks the soname libtintbox.so.1:\n${dynamic}")
endif()

find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --modversion tintbox OUTPUT_VARIABLE pc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs tintbox OUTPUT_VARIABLE pc_flags RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT pc_version STREQUAL "1.0.0")
  message(FATAL_ERROR "pkg-config does not know tintbox 1.0.0: '${pc_version}' ${pc_flags}")
endif()
# Relocatable: the flags must lead into this prefix, wherever it is.
string(REGEX MATCH "-I([^ \n]*/tintbox)" _ "${pc_flags}")
set(pc_include ${CMAKE_MATCH_1})
string(REGEX MATCH "-L([^ \n]*)" _ "${pc_flags}")
set(pc_libdir ${CMAKE_MATCH_1})
if(NOT pc_flags MATCHES "-ltintbox" OR NOT EXISTS "${pc_include}/ControlColour.h"
   OR NOT EXISTS "${pc_libdir}/libtintbox.so")
  message(FATAL_ERROR "pkg-config flags do not lead into the prefix: ${pc_flags}")
endif()

file(REAL_PATH ${prefix}/${LIBDIR} real_libdir)

# The Designer plugin finds the library beside it in the prefix, not the one of the build tree.
if(PLUGIN_DIR)
  set(plugin ${prefix}/${PLUGIN_DIR}/libtintbox_designer.so)
  expect_file(${PLUGIN_DIR}/libtintbox_designer.so)
  tintbox_loaded_from(${plugin} found_dir)
  if(NOT found_dir STREQUAL real_libdir)
    message(FATAL_ERROR "the installed plugin takes libtintbox.so.1 from '${found_dir}'")
  endif()
endif()

# A host that knows nothing but the installed package.
run(${CMAKE_COMMAND} -S ${HOST_SOURCE} -B ${host_build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH=${prefix})
file(STRINGS ${host_build}/CMakeCache.txt tintbox_dir REGEX "^Tintbox_DIR:")
string(REGEX REPLACE "^Tintbox_DIR:[A-Z]*=" "" tintbox_dir "${tintbox_dir}")
file(REAL_PATH "${tintbox_dir}" tintbox_dir)
if(NOT tintbox_dir STREQUAL "${real_libdir}/cmake/Tintbox")
  message(FATAL_ERROR "the host found another Tintbox: ${tintbox_dir}")
endif()
run(${CMAKE_COMMAND} --build ${host_build})

set(host ${host_build}/tintbox-host)
tintbox_loaded_from(${host} found_dir)
if(NOT found_dir STREQUAL real_libdir)
  message(FATAL_ERROR "the host takes libtintbox.so.1 from '${found_dir}', not from the prefix")
endif()

execute_process(COMMAND ${host} --demo RESULT_VARIABLE rc OUTPUT_VARIABLE actual ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tintbox-host --demo failed (${rc}):\n${actual}\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORK_DIR}/actual.txt "${actual}")
  message(FATAL_ERROR "tintbox-host printed something else than ${EXPECTED}; "
                      "see ${WORK_DIR}/actual.txt:\n${actual}")
endif()
message(STATUS "tintbox-host built against ${prefix} and printed the expected events")
