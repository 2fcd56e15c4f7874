# cmake -DART=DIR -DMANIFEST=FILE -DAUTHORED=DIR -DSTAGE=DIR -P StageResources.cmake
# Fills STAGE/res with the generated files the art step lists in MANIFEST (paths below ART,
# one a line), then with the authored res/ folder on top, so that an authored file replaces a
# generated one of the same name. Files the art step made once but no longer makes stay out.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/res)
file(STRINGS ${MANIFEST} _generated)
foreach(_file ${_generated})
  if(NOT _file MATCHES "^res/" OR _file MATCHES "(^|/)\\.\\.(/|$)")
    message(FATAL_ERROR "${MANIFEST}: unexpected entry '${_file}'")
  endif()
  get_filename_component(_dir ${STAGE}/${_file} DIRECTORY)
  file(COPY ${ART}/${_file} DESTINATION ${_dir})
endforeach()
file(COPY ${AUTHORED}/ DESTINATION ${STAGE}/res)
