# The resource pack "dat" that the game loads at launch: the authored res/ of the source tree
# together with the pictures, fonts and sounds the art step generates, packed by
# `pipwick pack`. It lands in ${PIPWICK_RESOURCE_DIR}, the build's resource folder: a host
# puts that folder on its resource search paths and the game finds "dat" there.
#
# The two sources are staged into one res/ folder first (cmake/StageResources.cmake): the
# files the art step lists in its manifest, then the authored ones, which win over a
# generated one of the same name, so a hand-made picture can replace a generated one.
set(PIPWICK_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources CACHE INTERNAL "folder of the pack")
set(PIPWICK_PACK ${PIPWICK_RESOURCE_DIR}/dat CACHE INTERNAL "the resource pack")
set(_stage ${CMAKE_BINARY_DIR}/res-stage)

file(GLOB_RECURSE _authored CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*)
# The list of authored files, rewritten only when it changes: a file removed from res/ makes
# the pack again too.
list(SORT _authored)
string(REPLACE ";" "\n" _authored_text "${_authored}")
file(WRITE ${CMAKE_BINARY_DIR}/res-authored.txt.new "${_authored_text}\n")
configure_file(${CMAKE_BINARY_DIR}/res-authored.txt.new ${CMAKE_BINARY_DIR}/res-authored.txt
               COPYONLY)
add_custom_command(
  OUTPUT ${PIPWICK_PACK}
  COMMAND ${CMAKE_COMMAND} -DART=${PIPWICK_ART_DIR} -DMANIFEST=${PIPWICK_ART_STAMP}
          -DAUTHORED=${PROJECT_SOURCE_DIR}/res -DSTAGE=${_stage}
          -P ${CMAKE_CURRENT_LIST_DIR}/StageResources.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PIPWICK_RESOURCE_DIR}
  COMMAND $<TARGET_FILE:pipwick> pack --in ${_stage}/res --out ${PIPWICK_PACK}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}
  DEPENDS pipwick ${_authored} ${CMAKE_BINARY_DIR}/res-authored.txt ${PIPWICK_ART_STAMP}
          ${CMAKE_CURRENT_LIST_DIR}/StageResources.cmake
  COMMENT "Packing res/ and the generated art into ${PIPWICK_PACK}"
  VERBATIM)
add_custom_target(pack ALL DEPENDS ${PIPWICK_PACK})
add_dependencies(pack art)

# Programs that boot the game from the pack need it built first. A ThreadSanitizer build that
# asks for one test program alone (the bridge's thread tests) skips the art and pack steps,
# which would otherwise run the generators under the sanitizer; the default target still
# makes the pack.
foreach(_user game_tests hosts_tests pipwick_bench pipwick-desktop desktop_tests pipwick_jni)
  if(TARGET ${_user})
    if(NOT PIPWICK_SANITIZE MATCHES "thread")
      add_dependencies(${_user} pack)
    endif()
    target_compile_definitions(${_user} PRIVATE PIPWICK_PACK_FILE="${PIPWICK_PACK}")
  endif()
endforeach()
