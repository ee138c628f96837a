# The desktop program on Linux, its user guide, desktop entry and icon.
add_executable(spotwise ${CMAKE_CURRENT_LIST_DIR}/linux_main.cpp
                        ${CMAKE_CURRENT_LIST_DIR}/large_block_new.cpp)
target_link_libraries(spotwise PRIVATE spotwise_platform_qt spotwise_core spotwise_host
                                       spotwise_program_version)

# The link label opens the guide from docs/ beside the program, in the build tree as installed.
add_custom_command(TARGET spotwise POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:spotwise>/docs
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SPOTWISE_GUIDE} $<TARGET_FILE_DIR:spotwise>/docs/
    VERBATIM)

include(GNUInstallDirs)
install(TARGETS spotwise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SPOTWISE_GUIDE} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spotwise)
install(FILES ${PROJECT_SOURCE_DIR}/data/spotwise.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/spotwise.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
