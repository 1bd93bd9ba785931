# Install rules and the Debian package (scripts/package): the program and its command-line
# companion in bin/, the delivered application folder in share/parvenza/ (where the program
# finds it when installed), the documentation, and the desktop entry, icons and AppStream
# metadata.
include(GNUInstallDirs)

install(TARGETS parvenza parvenza-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/parvenza
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/parvenza)
# Debian wants the changelog compressed, reproducibly.
set(PARVENZA_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${PARVENZA_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${PARVENZA_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(parvenza_changelog ALL DEPENDS ${PARVENZA_CHANGELOG_GZ})
install(FILES ${PARVENZA_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/parvenza)
# The manual pages, compressed as Debian wants them.
foreach(page parvenza parvenza-cli)
  set(gz ${CMAKE_BINARY_DIR}/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/man/${page}.1 > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/${page}.1 VERBATIM)
  list(APPEND PARVENZA_MANUAL_PAGES ${gz})
endforeach()
add_custom_target(parvenza_manual ALL DEPENDS ${PARVENZA_MANUAL_PAGES})
install(FILES ${PARVENZA_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/parvenza.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/es.parvenza.Parvenza.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/parvenza.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/parvenza.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parvenza)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Parvenza")
set(CPACK_PACKAGE_CONTACT "Parvenza <soporte@parvenza.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://parvenza.invalid/")
# The libraries linked, computed by dpkg-shlibdeps, and what the program needs at run time
# besides: the SQLite driver, Qt's Spanish texts, the platform plugins and the fonts of the
# printed documents.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, qt6-translations-l10n, qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core")
# The first line is the synopsis; CPack starts every further line with a blank and makes an
# empty line the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "documentación de las instalaciones eléctricas de baja tensión
Parvenza es el programa de los instaladores autorizados de baja tensión del
País Vasco: guarda cada instalación en una base de datos local y prepara lo
que pide el Departamento de Industria: el certificado de instalación, la
memoria técnica de diseño con su previsión de cargas y sus cálculos, el
esquema unifilar, los documentos impresos y la tramitación telemática del
expediente.

Parvenza is the program of the authorised low-voltage installers of the
Basque Country: it keeps each installation in a local database and prepares
what the Industry department asks for: the installation certificate, the
technical design memory with its load forecast and calculations, the
single-line schematic, the printed documents and the electronic filing of
the expediente.")
include(CPack)
