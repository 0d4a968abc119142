# The Debian package, quillmoor_<version>_<arch>.deb: what cmake/Install.cmake
# installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velmont)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of a photographer's photos")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME quillmoor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmont <quillmoor@velmont.invalid>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmoor (クイルムーア) keeps a photographer's photos in one Firebird database
file: each record holds the JPEG picture with its shooting data, contest
entries and marks. Japanese user interface.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link are found by dpkg-shlibdeps. What is loaded
# only at run time is named here: the embedded database engine, which the
# client library loads as a plugin; the Japanese font the windows ask for; the
# fonts printed lists are set in (Japanese, Arial's widths and the report
# designer's Arial stand-in); the image plugins that let the import read TIFF
# and the other non-JPEG formats.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "firebird3.0-server-core, fonts-noto-cjk, fonts-droid-fallback, fonts-urw-base35, fonts-liberation2, qt6-image-formats-plugins")

include(CPack)

# cpack and `make install` would first build every target (tests and
# benchmarks too) through the install target's dependency on `all`; the
# package needs only the three programs, so the `deb` target builds those and
# then packs: `cmake --build build --target deb` writes build/package/*.deb.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -B ${CMAKE_BINARY_DIR}/package
  COMMENT "Packing the Debian package into ${CMAKE_BINARY_DIR}/package"
  VERBATIM)
add_dependencies(deb quillmoor quillmoor-catalogue quillmoor-exif)
