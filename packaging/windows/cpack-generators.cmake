# Read by cpack once per generator: the names of the Windows packages as delivered. The zip holds
# the folder as "Vebra", so that it unpacks to Vebra\vebra.exe.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME vebra-${CPACK_PACKAGE_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /Vebra)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME vebra-${CPACK_PACKAGE_VERSION}-setup)
endif()
