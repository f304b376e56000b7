# Installing and packaging. Every destination is relative to the install prefix, so the tree
# `cmake --install` lays out can be moved as a whole: the host finds data/app.so beside its own
# file, and the fonts and certificates travel inside app.so (Qt's resource system).
#
#   <prefix>/lib/velqo-pos/velqo_pos          the host
#   <prefix>/lib/velqo-pos/data/app.so        the application, its QML screens, fonts and certificates
#   <prefix>/bin/velqo_pos                    a link to the host, for the menu and the shell
#   <prefix>/share/applications/velqo-pos.desktop
#   <prefix>/share/icons/hicolor/256x256/apps/velqo-pos.png
#   <prefix>/bin/velqo_backoffice             the sandbox back office (its own package)

include(GNUInstallDirs)
set(VELQO_DESTINO_TERMINAL lib/velqo-pos)
# Only the system's libraries are linked: no search path is baked into the installed files (Qt's
# default "$ORIGIN/../lib" would point into the host's own folder for nothing).
set_target_properties(velqo_pos app velqo_backoffice PROPERTIES INSTALL_RPATH "")

install(TARGETS velqo_pos RUNTIME DESTINATION ${VELQO_DESTINO_TERMINAL} COMPONENT terminal)
install(TARGETS app LIBRARY DESTINATION ${VELQO_DESTINO_TERMINAL}/data COMPONENT terminal
                    RUNTIME DESTINATION ${VELQO_DESTINO_TERMINAL}/data COMPONENT terminal)
if(NOT WIN32)
  # A relative link, so the tree stays movable.
  install(CODE "
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${destino}\")
    file(CREATE_LINK ../${VELQO_DESTINO_TERMINAL}/velqo_pos \"\${destino}/velqo_pos\" SYMBOLIC)
  " COMPONENT terminal)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/velqo-pos.desktop DESTINATION share/applications COMPONENT terminal)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/velqo_pos.png DESTINATION share/icons/hicolor/256x256/apps
          RENAME velqo-pos.png COMPONENT terminal)
endif()
install(TARGETS velqo_backoffice RUNTIME DESTINATION bin COMPONENT sandbox)

# Two Debian packages: the terminal, and the sandbox back office it can be tried against.
set(CPACK_PACKAGE_NAME velqo-pos)
set(CPACK_PACKAGE_VENDOR "Velqo")
set(CPACK_PACKAGE_CONTACT "Velqo <soporte@velqo.pe>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description starts with its own summary line.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL terminal sandbox)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries each program links, found by dpkg-shlibdeps on the built files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME velqo-pos)
set(CPACK_DEBIAN_TERMINAL_DESCRIPTION "Velqo POS: caja de punto de venta\nLa caja táctil que sigue vendiendo sin red, guarda cada venta en SQLite\ne imprime boletas y facturas con el QR de SUNAT.")
# What no linker sees: the QML modules the screens import, and the emoji font of the icons.
set(CPACK_DEBIAN_TERMINAL_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtquick-shapes, qml6-module-qtquick-pdf, fonts-noto-color-emoji")
set(CPACK_DEBIAN_SANDBOX_PACKAGE_NAME velqo-backoffice)
set(CPACK_DEBIAN_SANDBOX_DESCRIPTION "Back office de pruebas de Velqo POS\nUn servidor HTTPS local con una empresa de demostración, para probar\nla caja sin el back office real.")
set(CPACK_DEBIAN_SANDBOX_PACKAGE_SECTION devel)
include(CPack)
