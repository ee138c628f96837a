# The one version number from project(), for the commands' --version and the user guide.
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_version.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/main/program_version.h @ONLY)
add_library(spotwise_program_version INTERFACE)
target_include_directories(spotwise_program_version INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/generated)

# The user guides as shipped, one per language (docs/user-guide.html for the Chinese windows,
# docs/user-guide-en.html for the English ones), with the version filled in.
set(SPOTWISE_GUIDE)
foreach(guide user-guide.html user-guide-en.html)
    configure_file(${PROJECT_SOURCE_DIR}/docs/${guide} ${CMAKE_CURRENT_BINARY_DIR}/generated/${guide}
                   @ONLY)
    list(APPEND SPOTWISE_GUIDE ${CMAKE_CURRENT_BINARY_DIR}/generated/${guide})
endforeach()
