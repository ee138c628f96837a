# The desktop program on Windows, with its manifest and the user guide beside it.
add_executable(spotwise WIN32
    ${CMAKE_CURRENT_LIST_DIR}/windows_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows/spotwise.rc)
target_link_libraries(spotwise PRIVATE spotwise_platform_win32 spotwise_core spotwise_host
                                       spotwise_program_version)
if(MSVC)
    # The manifest comes from the resource file; the linker must not add a second one.
    target_link_options(spotwise PRIVATE /MANIFEST:NO)
endif()

# The link label opens the guide from docs\ beside the program.
add_custom_command(TARGET spotwise POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:spotwise>/docs
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SPOTWISE_GUIDE} $<TARGET_FILE_DIR:spotwise>/docs/
    VERBATIM)
install(TARGETS spotwise RUNTIME DESTINATION .)
install(FILES ${SPOTWISE_GUIDE} DESTINATION docs)
