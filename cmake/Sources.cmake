# The one way the project's CMakeLists files list their sources.

# pipwick_sources(VAR DIR...) collects the .cpp files of the given folders (relative to the
# calling CMakeLists.txt). A listed folder that does not exist stops the configure step, so a
# renamed or misspelt folder cannot silently drop its sources from the build.
function(pipwick_sources var)
  set(_all "")
  foreach(dir ${ARGN})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "pipwick_sources: the folder '${dir}' listed in "
                          "${CMAKE_CURRENT_LIST_FILE} does not exist")
    endif()
    file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND _all ${_found})
  endforeach()
  set(${var} ${_all} PARENT_SCOPE)
endfunction()
