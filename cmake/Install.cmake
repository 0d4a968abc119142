# What `cmake --install` puts under the prefix: the program, its two tools and
# the menu entry's launcher, their manual pages, and the desktop integration
# (menu entry, AppStream metainfo, icons). Help pages and the splash picture
# are compiled into the program, so it needs nothing else from the source or
# build tree. Benchmarks, tests and make-splash-picture stay in the build tree.
include(GNUInstallDirs)

set(QUILLMOOR_APP_ID io.github.quillmoor.Quillmoor)

install(TARGETS quillmoor quillmoor-catalogue quillmoor-exif RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The launcher finds quillmoor and quillmoor-catalogue beside itself.
install(PROGRAMS scripts/quillmoor-launcher DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/quillmoor.1 man/quillmoor-catalogue.1 man/quillmoor-exif.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES dist/${QUILLMOOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${QUILLMOOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY dist/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
