# Run by cpack after each package is made: copies it to where the Windows build is delivered.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  file(COPY_FILE "${package}" "${CPACK_VEBRA_PACKAGES}/${name}")
  message(STATUS "Delivered ${CPACK_VEBRA_PACKAGES}/${name}")
endforeach()
