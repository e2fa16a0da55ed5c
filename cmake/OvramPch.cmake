# Precompiled headers. Nearly every source parses the same standard headers,
# and every source above the window bases the same kit headers; parsing them
# (and instantiating their templates, which clang does once into the
# precompiled header) took more than half of each compile. Each library and
# test executable precompiles them once.
#
# Nothing here changes how a source is written: a source still includes what
# it uses, and a folder's headers are chosen by its layer (cmake/layers.txt),
# so no source sees a header its layer may not use. The generated resource id
# headers stay out: an id added to a resource file rebuilds only the sources
# that include its header, not the precompiled header of every folder.
set(OVRAM_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <functional> <map> <memory> <mutex> <optional> <span> <string> <string_view> <thread>
    <utility> <vector>)
# The window layer's own sources: the toolkit's widget headers.
set(OVRAM_PCH_platform <QApplication> <QPainter> <QWidget> <QString>)
# Folders on the window bases (app and every folder that uses it).
set(OVRAM_PCH_KIT [["core/DataStore.h"]] [["kit/BaseHost.h"]] [["app/ManagerApp.h"]] [["kit/KDialog.h"]])
# Their tests, besides: the test framework's support.
set(OVRAM_PCH_KIT_TESTS [["platform/TestDriver.h"]] [["tests/support/TestSupport.h"]])
set(OVRAM_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <filesystem>)

# True in <out> when <folder> uses app/, directly or through the folders it uses.
function(_ovram_uses_app folder out)
  set(seen "")
  set(todo ${folder})
  set(found OFF)
  while(todo)
    list(POP_FRONT todo f)
    string(REGEX REPLACE "/.*" "" f "${f}")
    if(f IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${f})
    if(f STREQUAL "app")
      set(found ON)
      break()
    endif()
    list(APPEND todo ${OVRAM_LAYER_${f}})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# ovram_precompile(<target> <folder> [TEST]): the precompiled headers of a
# folder's library, or with TEST of the folder's test executable.
function(ovram_precompile target folder)
  cmake_parse_arguments(P "TEST" "" "" ${ARGN})
  set(headers ${OVRAM_PCH_STD})
  _ovram_uses_app(${folder} kit)
  if(P_TEST)
    list(APPEND headers ${OVRAM_PCH_TESTS})
    if(kit)
      list(APPEND headers ${OVRAM_PCH_KIT} ${OVRAM_PCH_KIT_TESTS})
    endif()
  elseif(kit)
    list(APPEND headers ${OVRAM_PCH_KIT})
  elseif(DEFINED OVRAM_PCH_${folder})
    list(APPEND headers ${OVRAM_PCH_${folder}})
  endif()
  # The folders on the window bases precompile the same headers with the same
  # options (their libraries alike, and their tests alike): the first one
  # precompiles them and the others reuse it, instead of each parsing them
  # again. The libraries the fuzzers cover are compiled with other options and
  # none of them uses the kit.
  if(kit)
    set(kind LIB)
    if(P_TEST)
      set(kind TEST)
    endif()
    get_property(owner GLOBAL PROPERTY OVRAM_PCH_KIT_${kind})
    if(owner)
      target_precompile_headers(${target} REUSE_FROM ${owner})
      return()
    endif()
    set_property(GLOBAL PROPERTY OVRAM_PCH_KIT_${kind} ${target})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
