# The application icon, rendered from packaging/org.vebra.Vebra.svg once for the whole build, at
# every size a target uses: the window icon built into the program, and the Windows .ico.
# The target vebra_icon_pngs makes them; vebra_icon_pngs(<var> SIZES ...) names the files.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(VEBRA_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(vebra_icon_svg ${PROJECT_SOURCE_DIR}/packaging/org.vebra.Vebra.svg)
set(vebra_icon_sizes 16 20 24 32 40 48 64 128 192 256 512)

set(vebra_icon_outputs)
foreach(size IN LISTS vebra_icon_sizes)
  set(png ${VEBRA_ICON_DIR}/${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VEBRA_ICON_DIR}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${vebra_icon_svg}
    DEPENDS ${vebra_icon_svg} VERBATIM)
  list(APPEND vebra_icon_outputs ${png})
endforeach()
add_custom_target(vebra_icon_pngs DEPENDS ${vebra_icon_outputs})

# Sets <var> to the rendered PNG files of the given sizes; a size not rendered is an error.
# A target whose sources include them must depend on vebra_icon_pngs.
function(vebra_icon_pngs var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" SIZES)
  set(files)
  foreach(size IN LISTS arg_SIZES)
    if(NOT size IN_LIST vebra_icon_sizes)
      message(FATAL_ERROR "The icon is not rendered at ${size} pixels (cmake/icon.cmake)")
    endif()
    list(APPEND files ${VEBRA_ICON_DIR}/${size}.png)
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
