# What `cmake --install` puts where. Only the programs and their data are
# installed: tests, benchmarks, fuzzers and tools stay in the build folder.
# Every destination is relative to the prefix, so the prefix can be chosen at
# install time.

# Gzips a file at build time (-n: no name or time stamp, so that the package
# is reproducible) and installs the result into `destination`.
# Files of one name (a manual page and its translation) go to folders of
# their own, named after the destination.
function(ledger_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  string(MAKE_C_IDENTIFIER "${destination}/${name}" id)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/gz/${id})
  set(gzipped ${folder}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9 -n -c ${source} > ${gzipped}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(gzip_${id} ALL DEPENDS ${gzipped})
  install(FILES ${gzipped} DESTINATION ${destination})
endfunction()

# Installs a relative symbolic link `name` -> `target` into `destination`.
function(ledger_install_link name target destination)
  string(MAKE_C_IDENTIFIER "${destination}" id)
  set(link ${CMAKE_CURRENT_BINARY_DIR}/links/${id}/${name})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/links/${id})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${destination})
endfunction()

set(ledger_mandir ${CMAKE_INSTALL_MANDIR}/man1)
set(ledger_mandir_ru ${CMAKE_INSTALL_MANDIR}/ru/man1)

if(LEDGER_WINDOWS)
  install(TARGETS Ledgerow Ledgeone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(id ${LEDGEROW_ID} ${LEDGEONE_ID})
    install(FILES desktop/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES desktop/${id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES desktop/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endforeach()
  ledger_install_gzipped(${PROJECT_SOURCE_DIR}/man/Ledgerow.1 ${ledger_mandir})
  ledger_install_gzipped(${PROJECT_SOURCE_DIR}/man/Ledgeone.1 ${ledger_mandir})
  ledger_install_gzipped(${PROJECT_SOURCE_DIR}/man/ru/Ledgerow.1 ${ledger_mandir_ru})
  ledger_install_gzipped(${PROJECT_SOURCE_DIR}/man/ru/Ledgeone.1 ${ledger_mandir_ru})
  # Lower-case commands, as programs' names are typed on Debian, with their
  # manual pages: links to the capitalised ones.
  foreach(program Ledgerow Ledgeone)
    string(TOLOWER ${program} command)
    ledger_install_link(${command} ${program} ${CMAKE_INSTALL_BINDIR})
    ledger_install_link(${command}.1.gz ${program}.1.gz ${ledger_mandir})
    ledger_install_link(${command}.1.gz ${program}.1.gz ${ledger_mandir_ru})
  endforeach()
endif()

if(TARGET bankfile)
  install(TARGETS bankfile RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  ledger_install_gzipped(${PROJECT_SOURCE_DIR}/man/bankfile.1 ${ledger_mandir})
  ledger_install_gzipped(${PROJECT_SOURCE_DIR}/man/ru/bankfile.1 ${ledger_mandir_ru})
endif()

install(FILES examples/Banks.txt examples/Banks.csv DESTINATION ${LEDGER_DATADIR}/examples)

# Debian's names: the licence as "copyright", and the changelog of a package
# built by its own developers as "changelog.gz".
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
ledger_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})
