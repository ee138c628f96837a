# The one version number from project(), for the commands' --version and the user guide.
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_version.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/main/program_version.h @ONLY)
add_library(spotwise_program_version INTERFACE)
target_include_directories(spotwise_program_version INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/generated)

# The user guide as shipped: docs/user-guide.html with its version filled in.
set(SPOTWISE_GUIDE ${CMAKE_CURRENT_BINARY_DIR}/generated/user-guide.html)
configure_file(${PROJECT_SOURCE_DIR}/docs/user-guide.html ${SPOTWISE_GUIDE} @ONLY)
