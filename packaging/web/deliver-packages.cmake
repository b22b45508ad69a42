# Run by cpack once the browser build's zip is made (the folder as vebra/, with the Brotli and gzip
# copies, for web servers that send them): makes beside it the zip for course platforms, the same
# folder without the copies (a platform's file area serves files as they are, so the copies would
# only take room and count against its upload limit), and delivers both where the site is.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  file(COPY_FILE "${package}" "${CPACK_VEBRA_PACKAGES}/${name}")
  message(STATUS "Delivered ${CPACK_VEBRA_PACKAGES}/${name}")

  set(plain "${CPACK_TOPLEVEL_DIRECTORY}/course-platform")
  file(REMOVE_RECURSE "${plain}")
  file(COPY "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}" DESTINATION "${plain}"
       PATTERN "*.br" EXCLUDE PATTERN "*.gz" EXCLUDE)
  get_filename_component(folder "${CPACK_PACKAGING_INSTALL_PREFIX}" NAME)
  string(REGEX REPLACE "\\.zip$" "-course-platform.zip" plain_name "${name}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${CPACK_VEBRA_PACKAGES}/${plain_name}"
                          --format=zip "${folder}"
                  WORKING_DIRECTORY "${plain}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${plain}")
  message(STATUS "Delivered ${CPACK_VEBRA_PACKAGES}/${plain_name}")
endforeach()
