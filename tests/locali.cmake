# Generates it_IT.UTF-8 and de_DE.UTF-8 into CARTELLA for the regional-settings
# tests (LOCPATH=CARTELLA): no system locale is needed or changed. localedef
# reads the sources of the Debian package "locales".
foreach(locale it_IT de_DE)
  set(uscita ${CARTELLA}/${locale}.UTF-8)
  if(EXISTS ${uscita}/LC_NUMERIC)
    continue()
  endif()
  file(MAKE_DIRECTORY ${CARTELLA})
  execute_process(COMMAND localedef -i ${locale} -f UTF-8 ${uscita}.tmp
                  RESULT_VARIABLE esito OUTPUT_VARIABLE testo ERROR_VARIABLE testo)
  if(NOT EXISTS ${uscita}.tmp/LC_NUMERIC)
    message(FATAL_ERROR "localedef could not make ${locale}.UTF-8 (${esito}): ${testo}\n"
                        "Its sources come with the Debian package \"locales\" (scripts/install-deps.sh).")
  endif()
  file(RENAME ${uscita}.tmp ${uscita})
endforeach()
