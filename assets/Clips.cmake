# lumo_add_clips(MANIFEST <file> [TARGET <name>])
#
# Generates the clips of a clip manifest (see assets/clips/manifest.tsv for the
# format) into ${LUMO_RESOURCE_DIR}/clips/<name>.wav (or .ogg for music), where
# the sound player finds them by name. Each clip is its own build step, so the
# build renders them in parallel and only re-renders a clip whose manifest line
# (or score, or the generator) changed. Editing a manifest re-runs CMake, which
# rewrites only the recipes that changed.
#
# The clips hang off TARGET (default: clips_<folder name>), which is built by
# ALL. A clip name may be defined by only one manifest in the whole build.

include_guard(GLOBAL)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(LUMO_SOX sox REQUIRED)
find_program(LUMO_ESPEAK espeak-ng REQUIRED)
# Cached, so that the function works from any folder of the build.
set(LUMO_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "")
get_filename_component(LUMO_CLIPS_TOOL ${CMAKE_CURRENT_LIST_DIR}/../scripts/assets/lumo_clips.py ABSOLUTE)
set(LUMO_CLIPS_TOOL ${LUMO_CLIPS_TOOL} CACHE INTERNAL "")

function(lumo_add_clips)
  cmake_parse_arguments(ARG "" "MANIFEST;TARGET" "" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "lumo_add_clips: MANIFEST is required")
  endif()
  get_filename_component(manifest ${ARG_MANIFEST} ABSOLUTE)
  if(NOT ARG_TARGET)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(ARG_TARGET clips_${folder})
  endif()

  # One recipe folder per manifest, under the caller's build folder.
  string(MD5 key "${manifest}")
  string(SUBSTRING ${key} 0 8 key)
  set(recipes ${CMAKE_CURRENT_BINARY_DIR}/clip-recipes-${key})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest} ${LUMO_CLIPS_TOOL})
  execute_process(
    COMMAND ${LUMO_PYTHON} ${LUMO_CLIPS_TOOL} split ${manifest} ${recipes}
    OUTPUT_VARIABLE listing ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lumo_add_clips: ${manifest}:\n${err}")
  endif()

  set(outputs "")
  get_property(taken GLOBAL PROPERTY LUMO_CLIP_NAMES)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "|" ";" cols "${line}")
    list(GET cols 0 name)
    list(GET cols 1 ext)
    list(GET cols 2 extra)
    if("${name}" IN_LIST taken)
      message(FATAL_ERROR "lumo_add_clips: clip \"${name}\" of ${manifest} is already defined by another manifest")
    endif()
    list(APPEND taken "${name}")
    set(out "${LUMO_RESOURCE_DIR}/clips/${name}${ext}")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${LUMO_PYTHON} ${LUMO_CLIPS_TOOL} build "${recipes}/${name}.recipe" "${out}"
      DEPENDS "${recipes}/${name}.recipe" ${LUMO_CLIPS_TOOL} ${extra}
      COMMENT "Clip ${name}${ext}"
      VERBATIM)
    list(APPEND outputs "${out}")
  endforeach()
  set_property(GLOBAL PROPERTY LUMO_CLIP_NAMES "${taken}")

  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
  set_property(TARGET ${ARG_TARGET} PROPERTY LUMO_CLIP_FILES "${outputs}")
endfunction()
