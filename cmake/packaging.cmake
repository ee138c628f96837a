# Packages made with CPack (`cpack` in the build folder): a .deb on Linux; on Windows a portable
# zip and a per-user installer made with NSIS. The version is project()'s.
set(SPOTWISE_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(SPOTWISE_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

set(CPACK_PACKAGE_NAME spotwise)
set(CPACK_PACKAGE_VENDOR "Spotwise developers")
set(CPACK_PACKAGE_CONTACT "Spotwise developers <dev@spotwise.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes the differences of spot-the-difference games blink")
# Lines of at most 72 characters, as Debian's package tools show them.
set(CPACK_PACKAGE_DESCRIPTION "\
Spotwise helps with spot-the-difference games. Mark once where the two
pictures of the game lie on the screen; then, while comparison is on, a
window over the first picture shows a fresh capture of the second one
every 400 ms and hides again, so that every difference blinks. Global
hotkeys switch comparison on and off while the game has the focus, and
clicks go through to the game.
.
")
if(TARGET spotwise-find)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "\
The package also holds two commands: spotwise-image applies the
program's picture operations to picture files, and spotwise-find
locates the two pictures on a screenshot and lists their differences.")
else()
    string(APPEND CPACK_PACKAGE_DESCRIPTION "\
The package also holds spotwise-image, which applies the program's
picture operations to picture files.")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_FILE_NAME spotwise-${PROJECT_VERSION}-win64)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Spotwise)
    # The installer is named apart from the zip; NSIS.template.in is our own per-user installer.
    set(CPACK_PROJECT_CONFIG_FILE ${SPOTWISE_PACKAGING}/windows/generator_settings.cmake)
    list(PREPEND CMAKE_MODULE_PATH ${SPOTWISE_PACKAGING}/windows)
    set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
    # The readme lists the commands that this build has.
    file(READ ${SPOTWISE_PACKAGING}/windows/README.txt.in readme)
    if(NOT TARGET spotwise-find)
        string(REGEX REPLACE "  spotwise-find[^\n]*\n" "" readme "${readme}")
    endif()
    string(CONFIGURE "${readme}" readme @ONLY)
    file(WRITE ${SPOTWISE_PACKAGING_OUT}/README.txt "${readme}")
    install(FILES ${SPOTWISE_PACKAGING_OUT}/README.txt DESTINATION .)
    if(SPOTWISE_TESTS)
        # Not packaged: the installer test starts and closes the installed program with it.
        add_executable(spotwise_start_and_close ${SPOTWISE_PACKAGING}/tests/start_and_close.cpp)
        target_compile_definitions(spotwise_start_and_close PRIVATE UNICODE _UNICODE)
        if(MINGW)
            target_link_options(spotwise_start_and_close PRIVATE -municode)
        endif()
    endif()
else()
    include(GNUInstallDirs)
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_SECTION x11)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The Chinese texts of the windows need a CJK font.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk")

    set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/spotwise)
    install(FILES ${SPOTWISE_PACKAGING}/debian/copyright DESTINATION ${doc_dir})
    install(FILES ${SPOTWISE_PACKAGING}/debian/doc-base RENAME spotwise-user-guide
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base)
    install(FILES ${SPOTWISE_PACKAGING}/debian/lintian-overrides RENAME spotwise
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
    # Manual pages and the changelog are installed compressed without a time stamp, so that the
    # package is the same for the same sources.
    function(spotwise_gzip_configured source installed_name destination)
        configure_file(${source} ${SPOTWISE_PACKAGING_OUT}/${installed_name} @ONLY)
        execute_process(COMMAND gzip -9 -n -c ${SPOTWISE_PACKAGING_OUT}/${installed_name}
                        OUTPUT_FILE ${SPOTWISE_PACKAGING_OUT}/${installed_name}.gz
                        COMMAND_ERROR_IS_FATAL ANY)
        install(FILES ${SPOTWISE_PACKAGING_OUT}/${installed_name}.gz DESTINATION ${destination})
    endfunction()
    spotwise_gzip_configured(${SPOTWISE_PACKAGING}/debian/changelog.in changelog ${doc_dir})
    foreach(command spotwise spotwise-image spotwise-find)
        if(TARGET ${command})
            spotwise_gzip_configured(${SPOTWISE_PACKAGING}/man/${command}.1 ${command}.1
                                     ${CMAKE_INSTALL_MANDIR}/man1)
        endif()
    endforeach()
endif()
include(CPack)
