# Writes the asset manifest "AssetManifest.json": a JSON object whose keys are the resource
# paths of the given resource files (".qrc"), without the leading "/" ("assets/json/scale.json"),
# in the order the files list them, each with the list of its variants (only itself).
#
#   cmake -DOUTPUT=<json file> [-DQRC_OUTPUT=<qrc file>] "-DQRC_FILES=<a.qrc;b.qrc>"
#         -P cmake/AssetManifest.cmake
#
# With QRC_OUTPUT it also writes the resource file that compiles the manifest in at
# ":/AssetManifest.json" (the manifest beside it).
#
# Run at build time (src/CMakeLists.txt), so a new asset is in the manifest at the next build.

if(NOT OUTPUT OR NOT QRC_FILES)
  message(FATAL_ERROR "AssetManifest.cmake needs OUTPUT and QRC_FILES")
endif()

function(asset_manifest_escape text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(body "")
foreach(qrc IN LISTS QRC_FILES)
  file(READ "${qrc}" text)
  # The resource blocks and their files, in the order they stand.
  string(REGEX MATCHALL "<qresource[^>]*>|<file[^>]*>[^<]*</file>" tokens "${text}")
  set(prefix "")
  foreach(token IN LISTS tokens)
    if(token MATCHES "^<qresource")
      set(prefix "")
      if(token MATCHES "prefix=\"([^\"]*)\"")
        set(prefix "${CMAKE_MATCH_1}")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "^<file[^>]*>([^<]*)</file>$" "\\1" path "${token}")
    string(STRIP "${path}" path)
    # An alias is the name the resource answers to.
    if(token MATCHES "alias=\"([^\"]*)\"")
      set(path "${CMAKE_MATCH_1}")
    endif()
    set(key "${prefix}/${path}")
    string(REGEX REPLACE "^/+" "" key "${key}")
    string(REGEX REPLACE "/+" "/" key "${key}")
    asset_manifest_escape("${key}" key)
    if(NOT body STREQUAL "")
      string(APPEND body ",")
    endif()
    string(APPEND body "\"${key}\":[\"${key}\"]")
  endforeach()
endforeach()

if(QRC_OUTPUT AND NOT EXISTS "${QRC_OUTPUT}")
  file(WRITE "${QRC_OUTPUT}"
    "<RCC>\n  <qresource prefix=\"/\">\n    <file>AssetManifest.json</file>\n  </qresource>\n</RCC>\n")
endif()

set(json "{${body}}")
# Rewritten only when it changes, so the resource is compiled again only then.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL json)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${json}")
