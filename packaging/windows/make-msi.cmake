# Makes the MSI from the Windows folder with msitools' wixl (vebra.wxs, and the folder's files as
# wixl-heat lists them):
#   cmake -D FOLDER=<the Vebra folder> -D VERSION=<x.y.z> -D DESCRIPTION=<text> -D ICON=<.ico>
#         -D OUTPUT=<file.msi> -P make-msi.cmake
# Also run by cpack after the zip (CPACK_VEBRA_* give the same), which delivers vebra-VERSION-x64.msi
# beside the other packages.
if(CPACK_GENERATOR)
  if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
  endif()
  set(FOLDER "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(VERSION "${CPACK_PACKAGE_VERSION}")
  set(DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
  set(ICON "${CPACK_VEBRA_ICON}")
  set(OUTPUT "${CPACK_VEBRA_PACKAGES}/vebra-${VERSION}-x64.msi")
endif()
find_program(WIXL wixl REQUIRED)
find_program(WIXL_HEAT wixl-heat REQUIRED)
get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
set(work "${OUTPUT}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

file(GLOB_RECURSE files "${FOLDER}/*")
list(SORT files)
string(REPLACE ";" "\n" listing "${files}")
file(WRITE "${work}/files.txt" "${listing}\n")
execute_process(COMMAND "${WIXL_HEAT}" --prefix "${FOLDER}/" --directory-ref INSTALLDIR
                        --component-group VebraFiles --var var.SourceDir --win64
                INPUT_FILE "${work}/files.txt" OUTPUT_FILE "${work}/files.wxs"
                COMMAND_ERROR_IS_FATAL ANY)
# wixl finds the files by paths relative to its sources: the folder and the icon are linked beside.
file(CREATE_LINK "${FOLDER}" "${work}/Vebra" SYMBOLIC)
file(CREATE_LINK "${ICON}" "${work}/vebra.ico" SYMBOLIC)
file(COPY_FILE "${here}/vebra.wxs" "${work}/vebra.wxs")
execute_process(COMMAND "${WIXL}" -a x64 -D Win64=yes -D "Version=${VERSION}"
                        -D "Description=${DESCRIPTION}" -D Icon=vebra.ico -D SourceDir=Vebra
                        -o "${OUTPUT}.partial" vebra.wxs files.wxs
                WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${work}")
set(FILE "${OUTPUT}.partial")
include("${here}/sign.cmake")
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
message(STATUS "Delivered ${OUTPUT}")
