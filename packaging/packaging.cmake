# What a desktop, a software centre and Debian read about Brivo beside the
# program: icons, the AppStream metainfo, the manual page, the copyright and
# changelog files, and the package `cpack -G DEB` makes from the installation.

# The release PROJECT_VERSION names, as the metainfo and the changelog date it.
set(BRIVO_RELEASE_DATE 2026-12-22)
set(BRIVO_HOMEPAGE https://github.com/brivo/brivo)
set(BRIVO_SCREENSHOT_URL https://raw.githubusercontent.com/brivo/brivo/main/docs/screenshot.png)
set(BRIVO_MAINTAINER "Quorvel Ltd. <brivo@example.com>")

find_program(BRIVO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BRIVO_GZIP gzip REQUIRED)
set(BRIVO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
# Directories the installation makes on its own way get the usual modes,
# whatever the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Icons: the scalable one and bitmaps rendered from it for desktops that want
# a fixed size.
set(BRIVO_ICON_SVG ${CMAKE_SOURCE_DIR}/res/icons/brivo.svg)
set(BRIVO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(BRIVO_ICON_PNGS)
foreach(size ${BRIVO_ICON_SIZES})
  set(dir ${BRIVO_PACKAGING_OUT}/icons/${size}x${size})
  add_custom_command(OUTPUT ${dir}/brivo.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                     COMMAND ${BRIVO_RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/brivo.png ${BRIVO_ICON_SVG}
                     DEPENDS ${BRIVO_ICON_SVG} VERBATIM)
  list(APPEND BRIVO_ICON_PNGS ${dir}/brivo.png)
  install(FILES ${dir}/brivo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${BRIVO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The metainfo and the manual page carry the version and the release date.
configure_file(${CMAKE_SOURCE_DIR}/res/${BRIVO_APP_ID}.metainfo.xml.in
               ${BRIVO_PACKAGING_OUT}/${BRIVO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${BRIVO_PACKAGING_OUT}/${BRIVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/res/brivo.1.in ${BRIVO_PACKAGING_OUT}/brivo.1 @ONLY)

# Debian wants the changelog in its own format, dated as mail is.
execute_process(COMMAND date -u -R -d ${BRIVO_RELEASE_DATE}
                OUTPUT_VARIABLE BRIVO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${BRIVO_PACKAGING_OUT}/changelog @ONLY)

# The copyright file holds the terms of LICENSE, in Debian's machine-readable
# form: the holder line apart, the terms indented, blank lines as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line followed by its terms")
endif()
set(BRIVO_COPYRIGHT ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n" "\n " terms " ${terms}")
string(REPLACE "\n \n" "\n .\n" BRIVO_LICENSE_TERMS "${terms}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${BRIVO_PACKAGING_OUT}/copyright @ONLY)

# Debian compresses manual pages and changelogs, without a time stamp.
set(BRIVO_GZIPPED)
foreach(name brivo.1 changelog)
  add_custom_command(OUTPUT ${BRIVO_PACKAGING_OUT}/${name}.gz
                     COMMAND ${BRIVO_GZIP} -9 -n -k -f ${BRIVO_PACKAGING_OUT}/${name}
                     DEPENDS ${BRIVO_PACKAGING_OUT}/${name} VERBATIM)
  list(APPEND BRIVO_GZIPPED ${BRIVO_PACKAGING_OUT}/${name}.gz)
endforeach()
install(FILES ${BRIVO_PACKAGING_OUT}/brivo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian names the folder after the package, not after the project.
install(FILES ${BRIVO_PACKAGING_OUT}/changelog.gz ${BRIVO_PACKAGING_OUT}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brivo)
add_custom_target(brivo_packaging_files ALL DEPENDS ${BRIVO_ICON_PNGS} ${BRIVO_GZIPPED})

# The Debian package: `cpack -G DEB` in a release build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvel Ltd.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program for BMP pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "Brivo is a small raster paint program for the mouse, a pen on a tablet or
a finger on a touch screen. It starts on a blank white picture or opens a
BMP file, and saves the picture back as a BMP file with the depth, colour
table and layout it came with.

It paints with ten tools: rectangular selection, eraser, colour picker,
magnifier, pencil, brush, line, rectangle, rounded rectangle and ellipse.
It shows the picture at zoom 1, 2 or 4, undoes the last step and resizes
the picture.

The menus are in Chinese under a Chinese locale and in English under any
other.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRIVO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRIVO_HOMEPAGE})
# The libraries come from the binary; the Chinese menus need a CJK font and
# WebP and TIFF need Qt's image plugins, which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-image-formats-plugins")
# F1 hands the help document to the desktop's opener; under a Chinese
# locale Qt's own buttons and file dialogs take Qt's Chinese translation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
include(CPack)
