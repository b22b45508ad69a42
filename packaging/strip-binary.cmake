# Run by CPack once it has installed into its staging directory: strips the packaged binary the
# way Debian's dh_strip does, the compiler's .comment section and any .note section included.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/vebra")
foreach(binary IN LISTS binaries)
  execute_process(
    COMMAND "${CPACK_VEBRA_STRIP}" --remove-section=.comment --remove-section=.note "${binary}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
