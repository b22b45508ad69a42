# The installer's texts in each of its languages, as NSIS LangStrings: English as written in
# installer_texts.h, Russian as translations/vebra_ru.ts translates it (context "Installer").
# Configuring fails where a text has no translation there, so that the installer never shows a
# text the translation does not hold.
#   vebra_installer_texts(<output.nsh> NAME "English text" NAME "English text"...)
function(vebra_installer_texts output)
  set(ts ${PROJECT_SOURCE_DIR}/translations/vebra_ru.ts)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ts})
  file(READ ${ts} translations)
  string(REGEX MATCH "<name>Installer</name>.*</context>" installer "${translations}")
  string(FIND "${installer}" "</context>" end)
  string(SUBSTRING "${installer}" 0 ${end} installer)
  set(lines "")
  while(ARGN)
    list(POP_FRONT ARGN name english)
    # The .ts escapes what XML must; the texts here hold none of it but quotes.
    string(REPLACE "\"" "&quot;" escaped "${english}")
    string(REPLACE "$" "[$]" pattern "<source>${escaped}</source>")
    string(REPLACE "." "[.]" pattern "${pattern}")
    if(NOT installer MATCHES "${pattern}[ \n]*<translation>([^<]*)</translation>")
      message(FATAL_ERROR "${ts} has no Russian for the installer's text \"${english}\"")
    endif()
    string(REPLACE "&quot;" "\"" russian "${CMAKE_MATCH_1}")
    string(APPEND lines "LangString ${name} \${LANG_ENGLISH} \"${english}\"\n"
                        "LangString ${name} \${LANG_RUSSIAN} \"${russian}\"\n")
  endwhile()
  file(WRITE ${output} "; Made by the build from translations/vebra_ru.ts.\n${lines}")
endfunction()
