# axo_embed_version(<target> [VERSION <major.minor.build.revision>])
# Compiles into <target> a record of its version in the ELF section that the
# version reader (platform/version) looks for. The version defaults to the
# one of project(AXO VERSION ...) in the top CMakeLists.txt; tests give their
# own.
function(axo_embed_version target)
  cmake_parse_arguments(ARG "" "VERSION" "" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION ${AXO_VERSION})
  endif()
  if(NOT ARG_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "axo_embed_version(${target}): '${ARG_VERSION}' is not four numbers")
  endif()
  set(parts ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  foreach(part ${parts})
    if(part GREATER 65535)
      message(FATAL_ERROR "axo_embed_version(${target}): ${part} does not fit 16 bits")
    endif()
  endforeach()
  list(JOIN parts ", " numbers)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [=[
// Written by the build (axo_embed_version): the version that this file carries.
#include "platform/version/VersionRecord.h"

namespace {
[[gnu::used, gnu::section(AXO_VERSION_SECTION)]] constexpr auto kVersionRecord =
    axo::version::encodeVersionRecord({@numbers@});
}  // namespace
]=] @ONLY)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
