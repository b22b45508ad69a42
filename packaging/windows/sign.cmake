# Signs a Windows file (an .exe or an .msi) in place with osslsigncode (Authenticode, SHA-256),
# where a certificate is given; otherwise leaves it as it is and says so:
#   cmake -D FILE=<file> -P sign.cmake
# The certificate and its key come from the PKCS#12 file named by VEBRA_SIGN_PKCS12, whose
# password is read from VEBRA_SIGN_PASSWORD through a pipe: it is never on a command line, in a
# file or in the output. Run by the install (vebra.exe), by makensis for the uninstaller it writes,
# and by cpack after the installer and the MSI are made.
if(NOT FILE)
  message(FATAL_ERROR "usage: cmake -D FILE=<file> -P sign.cmake")
endif()
get_filename_component(name "${FILE}" NAME)
string(REGEX REPLACE "[.]partial$" "" name "${name}")  # a file made aside, before it is moved
if("$ENV{VEBRA_SIGN_PKCS12}" STREQUAL "")
  message(STATUS "Not signed: ${name} (no certificate: VEBRA_SIGN_PKCS12 is not set)")
  return()
endif()
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
find_program(PRINTENV printenv REQUIRED)
file(REMOVE "${FILE}.signed")
execute_process(COMMAND "${PRINTENV}" VEBRA_SIGN_PASSWORD
                COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "$ENV{VEBRA_SIGN_PKCS12}"
                        -readpass /dev/stdin -h sha256 -n Vebra -in "${FILE}" -out "${FILE}.signed"
                RESULT_VARIABLE signing OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT signing EQUAL 0 OR NOT EXISTS "${FILE}.signed")
  file(REMOVE "${FILE}.signed")
  message(FATAL_ERROR "Signing ${name} with $ENV{VEBRA_SIGN_PKCS12} failed:\n${output}")
endif()
file(RENAME "${FILE}.signed" "${FILE}")
message(STATUS "Signed: ${name}")
