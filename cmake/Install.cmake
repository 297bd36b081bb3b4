# Where `cmake --install` puts the programs and what a desktop needs to offer them: the menu
# entry, the icon in the hicolor theme, the AppStream metadata and the manual page.
include(GNUInstallDirs)

set(PARVENEL_APP_ID org.example.parvenel)
set(PARVENEL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The manual page and the AppStream metadata carry the project's version.
configure_file(${PARVENEL_PACKAGING_DIR}/parvenel-cli.1.in ${PROJECT_BINARY_DIR}/parvenel-cli.1 @ONLY)
configure_file(${PARVENEL_PACKAGING_DIR}/${PARVENEL_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${PARVENEL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS parvenel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian keeps manual pages compressed; -n leaves the time out, so the file is the same each build.
set(PARVENEL_MANUAL ${PROJECT_BINARY_DIR}/parvenel-cli.1.gz)
add_custom_command(OUTPUT ${PARVENEL_MANUAL}
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/parvenel-cli.1 > ${PARVENEL_MANUAL}
  DEPENDS ${PROJECT_BINARY_DIR}/parvenel-cli.1
  VERBATIM)
add_custom_target(parvenel-manual ALL DEPENDS ${PARVENEL_MANUAL})
install(FILES ${PARVENEL_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Everything the install rules take from the build, for a build that makes only these.
add_custom_target(parvenel-installed DEPENDS parvenel-cli parvenel-manual)

if(TARGET parvenel)
  install(TARGETS parvenel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_dependencies(parvenel-installed parvenel)
  install(FILES ${PARVENEL_PACKAGING_DIR}/${PARVENEL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/${PARVENEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The window's own icon files, one per size, named <size>.png by the picture program.
  file(GLOB PARVENEL_ICONS ${PROJECT_SOURCE_DIR}/src/ui/resources/icon/*.png)
  foreach(icon IN LISTS PARVENEL_ICONS)
    get_filename_component(size ${icon} NAME_WE)
    install(FILES ${icon} RENAME ${PARVENEL_APP_ID}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
